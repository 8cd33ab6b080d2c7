#!/usr/bin/perl
# Lists the tags of a compound index with Perl's XBase::Index, dumps the
# keys of the tags named on the command line ("key<TAB>recno"), then for each
# "TAG=value" argument prints the first entry at or after the value.
use strict;
use warnings;
use XBase::Index;

my $file = shift @ARGV;
my $top = XBase::Index->new($file, type => 'C') or die XBase::Index->errstr;
print "tags ", join(' ', $top->tags), "\n";
for my $arg (@ARGV) {
    if ($arg =~ /^(\w+)=(.*)$/s) {
        my ($tag, $want) = ($1, $2);
        my $idx = XBase::Index->new($file, tag => $tag, type => 'C') or die XBase::Index->errstr;
        $idx->prepare_select_eq($want);
        my ($key, $rec) = $idx->fetch;
        print "seek $tag\t", (defined $key ? "$key\t$rec" : "EOF"), "\n";
    } else {
        my $idx = XBase::Index->new($file, tag => $arg, type => 'C') or die XBase::Index->errstr;
        print "tag $arg\n";
        $idx->prepare_select;
        while (my ($key, $rec) = $idx->fetch) { print "$key\t$rec\n"; }
        print "end\n";
    }
}
