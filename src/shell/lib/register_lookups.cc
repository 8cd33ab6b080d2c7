// Registration of the substitute chains, goods and contractor lookups,
// colours, postal regions, account numbers and categories.
#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "shell/lib/accounting_package.h"
#include "shell/lib/accounts.h"
#include "shell/lib/categories.h"
#include "shell/lib/lookups.h"
#include "shell/lib/postal_regions.h"
#include "shell/lib/register_lib.h"
#include "shell/lib/substitutes.h"

namespace qel::shell::lib {
namespace {

using A = const Args&;

void register_goods(Registry& r) {
  r.add("get_in_z", [](Context& cx, A a) {
    get_in_z(cx, a.text(0));
    return Value(true);
  });
  r.add("dod_zam", [](Context& cx, A a) { return Value(dod_zam(cx, a.text(0))); });
  r.add("pok_zn", [](Context& cx, A a) { return Value(pok_zn(cx, a.number(0), a.text(1))); });
  r.add("info_odz",
        [](Context& cx, A a) { return Value(info_odz(cx, a.text(0), a.text(1, "NIE"))); });
  r.add("fun_zaleg", [](Context& cx, A a) { return Value(fun_zaleg(cx, a.text(0))); });
  r.add("typ_ozn", [](Context&, A a) { return Value(typ_ozn(a.text(0))); });
  r.add("line_kol", [](Context& cx, A a) { return Value(line_kol(cx, a.text(0))); });
  r.add("fun_kol_mies", [](Context& cx, A a) { return Value(fun_kol_mies(cx, a.whole(0))); });
  r.add("fun_kol_miesr", [](Context& cx, A a) {
    return Value(fun_kol_miesR(cx, a.whole(0), a.date(1), a.date(2)));
  });
  r.add("check_rodzaj", [](Context&, A a) {
    return Value(
        check_rodzaj(a.text(0), a.number(1), a.number(2), a.number(3), a.number(4), a.number(5)));
  });
}

void register_contractors(Registry& r) {
  r.add("fun_ktr_imp", [](Context& cx, std::vector<Value>& v) {
    const Args a(v);
    // The warehouse comes as its two-character text or as its number.
    const std::string mag =
        a.has(0) && v[0].is_number() ? data::strzero(v[0].number(), 2) : a.text(0);
    return Value(fun_ktr_imp(cx, mag, a.number(1), a.date(2)));
  });
  r.add("fill_kod", [](Context& cx, A) {
    fill_kod(cx);
    return Value(true);
  });
  r.add("ask_kod", [](Context& cx, A a) { return Value(ask_kod(cx, a.text(0))); });
}

void register_accounts(Registry& r) {
  r.add("gen_chib", [](Context& cx, std::vector<Value>& v) {
    const Args a(v);
    // Fewer than four arguments: brief, without VAT lines, whatever a third says.
    if (a.size() < 4) return Value(gen_cHIB(cx, a.text(0), a.text(1)));
    const std::string vat = a.text(3);
    return Value(gen_cHIB(cx, a.text(0), a.text(1), a.logical(2), std::string_view(vat)));
  });
  r.add("fill_knt", [](Context&, A a) { return Value(fill_knt(a.text(0))); });
  r.add("test_zgod",
        [](Context&, A a) { return Value(test_zgod(a.text(0), a.text(1), a.logical(2))); });
  r.add("kat_fun", [](Context&, A a) { return Value(kat_fun(a.text(0))); });
  r.add("test_kat", [](Context& cx, A a) { return Value(test_kat(cx, a.text(0), a.text(1))); });
  r.add("get_kat", [](Context& cx, A a) { return Value(get_kat(cx, a.text(0), a.text(1))); });
}

}  // namespace

void register_lookup_functions(Registry& r) {
  register_goods(r);
  register_contractors(r);
  register_accounts(r);
}

}  // namespace qel::shell::lib
