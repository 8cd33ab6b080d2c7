/*
 * Carries the print settings between ZDRK.MEM, the zdrk_* variables and a PrintOptions value.
 * Reading declares defaults, lets the file override them and then copies the variables into the
 * struct; saving goes the other way and writes the variables out by name pattern. The variables
 * are the shared state, so zdrk_* values that the struct does not hold still go into the file with
 * a save.
 */
#include "service/workshop/print_options.h"

#include <algorithm>
#include <cstring>

#include "platform/core/context.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"
#include "service/workshop/side_settings.h"

namespace qel::service {

// The position here is the index into PrintOptions::docs, and the key is part of the variable
// names, so renaming a key loses its saved values. "zal" must stay in the list, because
// shown_print_options uses its index directly.
const std::array<PrintDoc, kPrintDocs> kPrintDocList = {{
    {"zw", "zlecenie warsztatowe", "S, P, C, N, M, D, R, U..."},
    {"kp", "protokół przyjęcia pojazdu", "S, 1..."},
    {"kpr", "karta pracy", "S, M, R..."},
    {"km", "karta materiałowa", "S..."},
    {"po", "protokół odbioru", "S, D..."},
    {"zal", "załącznik do zlecenia", "S..."},
    {"kcp", "karta czasów pracy", "S..."},
    {"kt", "karta terminów", "S..."},
    {"zg", "zgoda na przetwarzanie ", "S..."},
}};

namespace {

// The natural starting values of the controls.
void declare_defaults(Context& cx) {
  for (const PrintDoc& d : kPrintDocList) {
    const std::string k = d.key;
    const bool zw = k == "zw";
    // Only zw starts ticked, with 2 copies. kpr and km start unticked but with 1 copy ready, the
    // others with 0.
    const int copies = zw ? 2 : (k == "kpr" || k == "km") ? 1 : 0;
    declare_if_missing(cx, zdrk_var("c", d.key), Value(zw ? 1 : 0));
    declare_if_missing(cx, zdrk_var("p", d.key), Value(copies));
    declare_if_missing(cx, zdrk_var("f", d.key), Value("S"));
    declare_if_missing(cx, zdrk_var("pr", d.key), Value(1));
    declare_if_missing(cx, zdrk_var("n", d.key), Value(""));
  }
  declare_if_missing(cx, "zdrk_pap", Value(0));
  declare_if_missing(cx, "zdrk_top", Value(0));
  declare_if_missing(cx, "zdrk_ceng", Value("N"));
  declare_if_missing(cx, "zdrk_sop", Value(0));
  for (const char* n : {"zdrk_info", "zdrk_zgoda", "zdrk_gw_mail", "zdrk_plk_graf", "zdrk_plk_zal"})
    declare_if_missing(cx, n, Value(""));
  for (int i = 1; i <= 6; ++i) declare_if_missing(cx, "zdrk_ch" + std::to_string(i), Value(""));
}

bool on(const Context& cx, const std::string& n) {
  return vars::var_num(cx, n) != 0;
}

// Cuts off the fraction and limits to one digit: 2.7 gives 2, 12 gives 9, -1 gives 0.
int digit(double v) {
  return std::clamp(static_cast<int>(v), 0, 9);
}

}  // namespace

int print_doc_index(const std::string& key) {
  for (int i = 0; i < kPrintDocs; ++i)
    if (key == kPrintDocList[i].key) return i;
  return -1;
}

// Column "pr" with key "kp" gives "zdrk_prkp".
std::string zdrk_var(const char* column, const char* key) {
  return std::string("zdrk_") + column + key;
}

PrintOptions read_print_options(Context& cx) {
  // The defaults must come before the file, as they fill only names that do not exist yet. Without
  // a file the values already in memory are used.
  declare_defaults(cx);
  read_side_group(cx, "ZDRK.MEM");
  PrintOptions o;
  for (int i = 0; i < kPrintDocs; ++i) {
    const char* k = kPrintDocList[i].key;
    DocOption& d = o.docs[i];
    d.tick = on(cx, zdrk_var("c", k));
    d.copies = digit(vars::var_num(cx, zdrk_var("p", k)));
    d.format = vars::var_text(cx, zdrk_var("f", k));
    d.default_printer = on(cx, zdrk_var("pr", k));
    d.opis = vars::var_text(cx, zdrk_var("n", k));
  }
  o.pap = on(cx, "zdrk_pap");
  o.top = std::clamp(static_cast<int>(vars::var_num(cx, "zdrk_top")), 0, 99);
  // Kept as a letter, unlike the numeric switches around it; anything but "T" counts as no.
  o.ceng = vars::var_trimmed(cx, "zdrk_ceng") == "T";
  o.sop = on(cx, "zdrk_sop");
  o.info = vars::var_text(cx, "zdrk_info");
  o.zgoda = vars::var_text(cx, "zdrk_zgoda");
  for (int i = 0; i < 6; ++i) o.ch[i] = vars::var_text(cx, "zdrk_ch" + std::to_string(i + 1));
  o.gw_mail = vars::var_text(cx, "zdrk_gw_mail");
  o.plk_graf = vars::var_text(cx, "zdrk_plk_graf");
  o.plk_zal = vars::var_text(cx, "zdrk_plk_zal");
  return o;
}

PrintOptions shown_print_options(Context& cx) {
  PrintOptions o = read_print_options(cx);
  // Only the returned copy changes; the variable keeps its tick until the options are saved.
  o.docs[print_doc_index("zal")].tick = false;
  return o;
}

bool save_print_options(Context& cx, const PrintOptions& o) {
  // The file is not read here: zdrk_* values outside the form are written as they stand in memory,
  // so read_print_options has to come before a save.
  declare_defaults(cx);
  for (int i = 0; i < kPrintDocs; ++i) {
    const char* k = kPrintDocList[i].key;
    const DocOption& d = o.docs[i];
    vars::set_var(cx, zdrk_var("c", k), Value(d.tick ? 1 : 0));
    vars::set_var(cx, zdrk_var("p", k), Value(digit(d.copies)));
    // Only the first character is stored; an empty format stays empty.
    vars::set_var(cx, zdrk_var("f", k), Value(d.format.substr(0, 1)));
    vars::set_var(cx, zdrk_var("pr", k), Value(d.default_printer ? 1 : 0));
    vars::set_var(cx, zdrk_var("n", k), Value(d.opis));
  }
  vars::set_var(cx, "zdrk_pap", Value(o.pap ? 1 : 0));
  vars::set_var(cx, "zdrk_top", Value(std::clamp(o.top, 0, 99)));
  vars::set_var(cx, "zdrk_ceng", Value(o.ceng ? "T" : "N"));
  vars::set_var(cx, "zdrk_sop", Value(o.sop ? 1 : 0));
  vars::set_var(cx, "zdrk_info", Value(o.info));
  vars::set_var(cx, "zdrk_zgoda", Value(o.zgoda));
  for (int i = 0; i < 6; ++i) vars::set_var(cx, "zdrk_ch" + std::to_string(i + 1), Value(o.ch[i]));
  vars::set_var(cx, "zdrk_gw_mail", Value(o.gw_mail));
  vars::set_var(cx, "zdrk_plk_graf", Value(o.plk_graf));
  vars::set_var(cx, "zdrk_plk_zal", Value(o.plk_zal));
  return write_side_group(cx, "ZDRK.MEM", "zdrk_*");
}

}  // namespace qel::service
