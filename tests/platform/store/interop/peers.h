// Independent readers and writers of DBF files that the interop tests run:
// python3-dbf and python3-dbfread under /usr/bin/python3, each with a time
// limit, in the test's temporary folder.
//
// What the peers get wrong, kept here so that tests assert only what each
// peer gets right:
// - python3-dbf writes table flags 0 for tables with memos, memo blocks of
//   128 bytes, a 0-length memo block for an empty memo, no 0x1A after the
//   last record, 0 decimals for Y fields and '?' for a blank logical.
// - python3-dbf refuses the extremes of I fields (-2147483648, 2147483647).
// - python3-dbf marks code page 852 as 0x1F (0x64 elsewhere).
// - python3-dbf keeps the padding of C fields and gives None for blank numbers.
// - python3-dbf gives every field (not only the nullable ones) a bit in
//   _NullFlags, so it agrees with the platform only when every field before
//   the last nullable one is nullable too.
// - python3-dbfread takes a VFP B (double) field for a dBase binary memo and
//   asks for a memo file; the dump passes ignore_missing_memofile.
// - python3-dbfread reads V fields as C (it ignores the length bit) and has
//   no parser for Q and W fields; G memos come back as raw bytes.
// - Perl XBase writes "0x30" tables without the 263-byte backlink (not used
//   here; the store refuses such a header as damaged).
// - Perl XBase::Index reads only files ending in .cdx (a .dcx is copied) and
//   must be told the key type; it decodes character keys only.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "testkit/temp_dir.h"

namespace qel::store::peers {

inline constexpr const char* kPython = "/usr/bin/python3";
inline constexpr const char* kPerl = "/usr/bin/perl";
inline constexpr int kTimeoutSeconds = 60;

inline std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs `script` with `args`; the exit code, stdout in `out`, stderr appended to it on failure.
inline int run_python(const std::filesystem::path& dir, const std::string& script,
                      const std::vector<std::string>& args, std::string* out) {
  static int seq = 0;
  std::filesystem::path file = dir / ("peer_" + std::to_string(++seq) + ".py");
  testkit::write_file(file, script);
  std::string cmd = "cd " + quote(dir.string()) + " && " + kPython + " " + quote(file.string());
  for (const auto& a : args) cmd += " " + quote(a);
  cmd += " 2>" + quote(file.string() + ".err");
  int rc = testkit::run_command(cmd, out, kTimeoutSeconds);
  if (rc != 0 && out) *out += testkit::read_file(file.string() + ".err");
  return rc;
}

// Perl XBase::Index over a .cdx: its tag names on the first line, then
// "TAG key#recno" for every entry of each tag asked for, in index order.
inline std::string xbase_index_dump(const std::filesystem::path& dir,
                                    const std::filesystem::path& cdx,
                                    const std::vector<std::string>& tags) {
  std::filesystem::path script = dir / "xbase_index.pl";
  testkit::write_file(script, R"PL(
use strict;
use XBase::Index;
my $f = shift;
my $all = XBase::Index->new($f, 'type' => 'C') or die XBase::Index->errstr;
print join(',', $all->tags), "\n";
for my $tag (@ARGV) {
  my $idx = XBase::Index->new($f, 'tag' => $tag, 'type' => 'C') or die XBase::Index->errstr;
  $idx->prepare_select;
  while (my ($key, $rec) = $idx->fetch) { $key =~ s/\s+$//; print "$tag $key#$rec\n"; }
}
)PL");
  std::string cmd = std::string(kPerl) + " " + quote(script.string()) + " " + quote(cdx.string());
  for (const auto& t : tags) cmd += " " + quote(t);
  std::string out;
  int rc = testkit::run_command(cmd + " 2>&1", &out, kTimeoutSeconds);
  return rc == 0 ? out : "FAILED(" + std::to_string(rc) + "): " + out;
}

inline bool have_perl_xbase() {
  std::string cmd = std::string(kPerl) + " -MXBase::Index -e 1 2>/dev/null";
  return testkit::run_command(cmd, nullptr, kTimeoutSeconds) == 0;
}

inline bool have_module(const std::string& module) {
  std::string cmd = std::string(kPython) + " -c " + quote("import " + module) + " 2>/dev/null";
  return testkit::run_command(cmd, nullptr, kTimeoutSeconds) == 0;
}

// Values as both dumps print them: text escaped (\\ \n \r \|), long text as
// <len=characters sum=UTF-8 byte sum head=... tail=...>, bytes as b:hex,
// dates ISO, datetimes ISO with milliseconds, logicals T/F, no value None.
inline constexpr const char* kFormat = R"PY(
import datetime, decimal
def esc(s):
    return s.replace('\\', '\\\\').replace('\n', '\\n').replace('\r', '\\r').replace('|', '\\|')
def fmt(v):
    if v is None: return 'None'
    if isinstance(v, bool): return 'T' if v else 'F'
    if isinstance(v, (bytes, bytearray)):
        if len(v) > 64: return '<bytes len=%d sum=%d>' % (len(v), sum(v))
        return 'b:' + bytes(v).hex()
    if isinstance(v, datetime.datetime): return v.isoformat(timespec='milliseconds')
    if isinstance(v, datetime.date): return v.isoformat()
    if isinstance(v, float): return repr(v)
    if isinstance(v, decimal.Decimal): return str(v.normalize()) if v != 0 else '0'
    if isinstance(v, int): return str(v)
    s = str(v)
    if len(s) > 80:
        return '<len=%d sum=%d head=%s tail=%s>' % (len(s), sum(s.encode('utf-8')), esc(s[:10]), esc(s[-10:]))
    return esc(s)
)PY";

// dbfread: one line per record, "NAME=value|NAME=value", deleted records
// after the live ones with a leading "deleted|".
inline std::string dbfread_dump(const std::filesystem::path& dir, const std::filesystem::path& dbf,
                                bool raw = false) {
  std::string script = std::string(kFormat) + R"PY(
import sys, dbfread
t = dbfread.DBF(sys.argv[1], raw=sys.argv[2] == '1', char_decode_errors='strict',
                ignore_missing_memofile=True)
for r in t:
    print('|'.join('%s=%s' % (k, fmt(v)) for k, v in r.items()))
for r in t.deleted:
    print('deleted|' + '|'.join('%s=%s' % (k, fmt(v)) for k, v in r.items()))
)PY";
  std::string out;
  int rc = run_python(dir, script, {dbf.string(), raw ? "1" : "0"}, &out);
  return rc == 0 ? out : "FAILED(" + std::to_string(rc) + "): " + out;
}

// python3-dbf: the same lines (field names upper case, deleted ones marked).
inline std::string pydbf_dump(const std::filesystem::path& dir, const std::filesystem::path& dbf) {
  std::string script = std::string(kFormat) + R"PY(
import sys, dbf
t = dbf.Table(sys.argv[1])
t.open(dbf.READ_ONLY)
names = t.field_names
live, dead = [], []
for r in t:
    line = '|'.join('%s=%s' % (n.upper(), fmt(None if r[n] is dbf.Null else r[n])) for n in names)
    (dead if dbf.is_deleted(r) else live).append(line)
for l in live: print(l)
for l in dead: print('deleted|' + l)
t.close()
)PY";
  std::string out;
  int rc = run_python(dir, script, {dbf.string()}, &out);
  return rc == 0 ? out : "FAILED(" + std::to_string(rc) + "): " + out;
}

}  // namespace qel::store::peers
