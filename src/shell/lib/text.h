// Text, key and number functions that every window calls: the conditional
// as a function, the key form of tax numbers, filters that strip or replace
// characters before a text goes to a device or a file, document-number
// suffixes and numbers written with a decimal comma. All are pure: they
// take their arguments by value, touch no table or setting and never fail
// (odd input gives what the rules below give for it). Texts are UTF-8 and
// positions count characters.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace qel::shell::lib {

// if(cond, a, b): a when cond is the logical true, else b. An ordinary
// function: both values were evaluated by the caller.
Value if_(const Value& cond, const Value& a, const Value& b);

// The key form of a tax number: digits and Latin letters only, in their
// order and case, left-aligned in exactly 14 characters.
std::string cnv_nip(std::string_view text);

// Every character outside the device set (digits, Latin letters, blank,
// * @ ? ! : , . - ( ) _ / and the double quote) and outside `extra`
// becomes "_"; `extra` "N" means none. The length never changes.
std::string only_asc(std::string_view text, std::string_view extra = "N");

std::string del_space(std::string_view text);
// Every occurrence of the one character `ch` removed.
std::string del_znak(std::string_view text, std::string_view ch);
// The last nine digits of the text, reversed (all of them when fewer).
std::string trans_9(std::string_view text);
// "" for an empty or blank suffix, else "/" + the suffix as it stands.
std::string fk_dop(std::string_view suffix);
// The number of a text written with a decimal comma (first comma only).
double vals(std::string_view text);
// STR(n, width, dec) trimmed with a decimal comma (asterisks when too wide).
std::string val_coma(double n, int width, int dec);
// Trailing blanks and full stops dropped while more than one character is left.
std::string no_krop(std::string_view text);

// --- members no window of the system calls
std::string only_dig(std::string_view text);
// Keeps the key set (digits, Latin letters and  =_/\|[]{}()!@#$%&^*-+,.' and
// the backtick), trims at the right and pads back to the argument's length
// with at most 100 blanks.
std::string check_letters(std::string_view text);
// False for a blank text; else whether the first LEN(ALLTRIM(text))
// characters are all digits or Latin letters.
bool test_dos(std::string_view text);
// Lines split at CR, LF or CR LF, blank lines at the end dropped, each line
// ended by one CR.
std::string del_ch13(std::string_view text);
// The first `c1` replaced by `c2` again and again until none is left; a `c2`
// that holds `c1` is put in once for every `c1` (the loop would not end).
std::string rep_znak(std::string_view text, std::string_view c1, std::string_view c2);
std::string fill_space(std::string_view text);
// Leading blanks become "0"; a text of blanks only stays as it is.
std::string add_zero(std::string_view text);
// The digits of the trimmed text, with "48" before exactly nine of them.
std::string to_tel(std::string_view text);
std::string kw_krop(double n, int width, int dec);
// Rounds to `dec` decimals, or to as many as the value's four-decimal form
// needs when that is more.
double round_spec(double n, int dec);
// Whether the first n characters of `code` match `pattern` ("?" any character).
bool por_kod(std::string_view code, std::string_view pattern, int n);
// The 17 (or else 10) characters between the first "#" of the line and a
// "#" 18 (or 11) characters after it; "" otherwise.
std::string ko_yop(std::string_view line);
// The number whose bytes, lowest first, are the text's character codes.
double char_to_bin(std::string_view text);

}  // namespace qel::shell::lib
