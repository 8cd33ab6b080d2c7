/*
 * Looks up texts and small figures in tables that are already open, addressing them by alias
 * through the session, and converts texts and dates. The functions that seek hold an AreaGuard
 * while they do so. A lookup that finds nothing gives an empty text, question marks or false
 * instead of an error, so grid columns and printouts can use the result directly.
 */
#include "trade/documents/library.h"

#include <cmath>
#include <cstdio>

#include "platform/expr/low_files.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/dates.h"

namespace qel::trade {
namespace {

bool customer_kind(const std::string& tp) {
  return tp == "O" || tp == "FV" || tp == "FR" || tp == "DS";
}

// The key is three right-aligned pieces of widths 2, 6 and 4: warehouse 1, entry 123 and year 2024
// give " 1   1232024". An empty date counts as year 0.
std::string one_off_buyer(Context& cx, store::Session& s, double ne, Date dt) {
  std::string out;
  const Value key(text::str(var_num(cx, "mag_akt", 1), 2) + text::str(ne, 6) +
                  text::str(dt.empty() ? 0 : dt.year(), 4));
  const bool found = is_open(s, "ADR") && seek_in(s, "ADR", 1, key);
  for (int i = 1; i <= 4; ++i) {
    if (i > 1) out += " ";
    if (found) out += text::alltrim(txt(s, "ADR", "nazwa_" + std::to_string(i)));
  }
  return out;
}

// The key of a position in the vehicles' tag 7, numeric or STR() of its width.
Value position_key(store::Session& s, double pz) {
  store::WorkArea* wa = s.area("MAIN");
  store::TagOrder* o = wa ? wa->tag_order() : nullptr;
  store::TagBinding* b = o ? o->binding() : nullptr;
  // A character key must have the tag's exact width: position 42 with a key length of 6 is sought
  // as "    42".
  if (b && b->kind == cdx::KeyKind::Character) return Value(text::str(pz, b->key_len));
  return Value(pz);
}

// One UTF-8 character at a time.
std::string next_char(const std::string& s, size_t& i) {
  // The lead byte tells the length: 0xC5 opens a two-byte character, so "ż" is taken whole.
  size_t n = 1;
  const auto c = static_cast<unsigned char>(s[i]);
  if (c >= 0xF0)
    n = 4;
  else if (c >= 0xE0)
    n = 3;
  else if (c >= 0xC0)
    n = 2;
  std::string out = s.substr(i, n);
  i += n;
  return out;
}

}  // namespace

std::string fun_klio(Context& cx, const std::string& tp, double ktr, double ne, Date dt) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  const bool customer = customer_kind(tp);
  const char* alias = customer ? "ODB" : (tp == "D" || tp == "PZ") ? "DST" : nullptr;
  // The one-off codes are tested after this, so a one-off buyer needs ODB open too, although the
  // name comes from ADR.
  if (!alias || !is_open(s, alias)) return "";
  if (ktr == 9999 || ktr == 999999) return customer ? one_off_buyer(cx, s, ne, dt) : "";
  if (!seek_in(s, alias, 1, Value(text::str(ktr, 6)))) return "";
  return text::alltrim(txt(s, alias, "nazwa"));
}

std::string fun_dok(Context& cx, double ne, Date dt, DateTime tm) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  const std::string head = text::str(ne, 6) + text::dtoc(dt);
  // The second key is the beginning of the first, so an entry registered at another time of that
  // day is still found.
  if (!seek_in(s, "REJ", 2, Value(head + text::ttoc(tm))) && !seek_in(s, "REJ", 2, Value(head)))
    return "";
  return text::alltrim(txt(s, "REJ", "dokument")) + " " +
         text::alltrim(txt(s, "REJ", "dokument_k")) + " " +
         shell::lib::sdat(val(s, "REJ", "z_dnia").date());
}

std::string fun_poj(Context& cx, double pz, const std::string& tp) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area("MAIN");
  // The order is set before the key is built, because position_key reads the key type of the
  // active tag.
  if (!wa || !s.set_order(*wa, 7) || !s.seek(*wa, position_key(s, pz))) return "???";
  if (tp == "O")
    return text::alltrim(txt(s, "MAIN", "marka")) + " " + text::alltrim(txt(s, "MAIN", "model"));
  if (tp == "R") return txt(s, "MAIN", "nr_rej_pl");
  if (tp == "N") return txt(s, "MAIN", "nr_nadwoz");
  return "---";
}

double count_rbl(Context& cx, const std::string& tp, double il) {
  if (il <= 0) return 0;
  // Part years are dropped: 3.9 with tp "A" reads loj_A3, and 12 reads loj_A10. Capping before the
  // cast keeps a huge il from overflowing the int.
  const int years = il > 10 ? 10 : static_cast<int>(il);
  return var_num(cx, "loj_" + tp + std::to_string(years));
}

bool test_spc(Context& cx, double kd) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  // The picker's grid row is the current record of the contractor table.
  const store::WorkArea* cur = s.cur();
  const bool contractors = cur && (cur->alias == "ODB" || cur->alias == "DST");
  // This looks at the record the caller stands on, whatever kd is.
  if (contractors && txt(s, cur->alias, "nrz_use").starts_with("T")) return false;
  if (!is_open(s, "RAB_GR")) return false;
  // RAB_GR is keyed with leading zeros and CS with leading blanks: customer 123 is sought as
  // "000123" and as "   123". Both are only the first part of the key, so a row for whatever group
  // or goods will do.
  char code[32];
  std::snprintf(code, sizeof code, "%06lld", static_cast<long long>(kd));
  return seek_in(s, "RAB_GR", 1, Value(code)) ||
         (is_open(s, "CS") && seek_in(s, "CS", 1, Value(text::str(kd, 6))));
}

double fun_br(Context& cx) {
  store::Session& s = *cx.session;
  const double stan = num(s, "MG", "stan"), rem = num(s, "MG", "remanent");
  if (rem != -999) return rem - stan;
  // With stan 5 and nothing counted, the result is 0 when glob_rem is 1 and -5 otherwise.
  return (var_num(cx, "glob_rem", 1) == 1 ? stan : 0) - stan;
}

std::string cnv_pomin(const std::string& kd, const std::string& pomin) {
  std::string out;
  for (size_t i = 0; i < kd.size();) {
    // Whole characters are compared, so a byte shared by two Polish letters cannot remove half of
    // one.
    const std::string c = next_char(kd, i);
    if (pomin.find(c) == std::string::npos) out += c;
  }
  return out;
}

bool shell_fun(Context& cx, double hnd, const std::string& lin) {
  const auto h = static_cast<int64_t>(std::trunc(hnd));
  return expr::LowFiles::of(cx).write(h, lin + "\r\n") ==
         static_cast<int64_t>(text::length(lin) + 2);
}

std::string dtof(Date d) {
  // The blank form has the same ten characters as a real date, which keeps columns aligned.
  if (d.empty()) return "  -  -    ";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.day(), d.month(), d.year());
  return buf;
}

}  // namespace qel::trade
