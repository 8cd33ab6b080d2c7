/*
 * Binds names to the trade procedures through small adapters, so that a caller holding only a name
 * and a list of values reaches typed C++ functions. register_trade fills the registry group by
 * group and then adds the remaining names itself. On a call, the wrapper made by add puts the
 * values into Args, the adapter picks them by position and converts them, and the outcome goes
 * back as a Value. Some adapters answer true as soon as the procedure has returned, and a few
 * names do no work at all.
 */
#include "trade/register.h"

#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "trade/batches.h"
#include "trade/counter.h"
#include "trade/currency_columns.h"
#include "trade/header_sets.h"
#include "trade/invoice_options.h"
#include "trade/kits.h"
#include "trade/library.h"
#include "trade/lookups.h"
#include "trade/numbering.h"
#include "trade/orders.h"
#include "trade/pickers.h"
#include "trade/prices.h"
#include "trade/rates.h"
#include "trade/replacement.h"
#include "trade/sales_line.h"
#include "trade/stock_card.h"
#include "trade/vat.h"

namespace qel::trade {
namespace {

// Arguments by position; a missing one or one of another kind gives the blank.
struct Args {
  // A reference to the list of the running call: Args is built for one call and must not be kept
  // after it.
  std::vector<Value>& v;
  // The position is tested before the list is indexed, so an adapter may ask for more arguments
  // than came: with two given, n(2) is 0 and t(2) is an empty string.
  double n(size_t i) const { return i < v.size() ? v[i].number() : 0; }
  std::string t(size_t i) const { return i < v.size() ? v[i].text() : std::string(); }
  // A date, or the date of a date-time; the empty date otherwise.
  Date d(size_t i) const {
    if (i >= v.size()) return {};
    return v[i].is_datetime() ? v[i].datetime().date() : v[i].date();
  }
  // A date-time, or a date at midnight.
  DateTime dt(size_t i) const {
    if (i >= v.size()) return {};
    return v[i].is_date() ? DateTime(v[i].date(), 0) : v[i].datetime();
  }
};

using Fn = Value (*)(Context&, const Args&);

// Fn is a plain function pointer, so only lambdas without captures can be passed here. The wrapper
// keeps its own copy of the pointer and builds a new Args on each call.
void add(Registry& r, const char* name, Fn fn) {
  r.add(name, [fn](Context& cx, std::vector<Value>& args) { return fn(cx, Args{args}); });
}

void register_prices(Registry& r) {
  // The indexes in an adapter fix the argument order for callers by name; changing one changes the
  // meaning of their existing calls without any error at compile time.
  add(r, "test_cena",
      [](Context& cx, const Args& a) { return Value(test_cena(cx, a.n(0), a.t(1), a.d(2))); });
  add(r, "ask_krs",
      [](Context& cx, const Args& a) { return Value(ask_krs(cx, a.t(0), a.d(1)), 8); });
  add(r, "test_dew",
      [](Context& cx, const Args& a) { return Value(test_dew(cx, a.n(0), a.t(1))); });
}

void register_kits_and_counter(Registry& r) {
  // Position 2 is cut to a date while position 3 keeps its time; a plain date given at 3 counts as
  // midnight of that day.
  add(r, "prod_zest", [](Context& cx, const Args& a) {
    prod_zest(cx, a.n(0), a.n(1), a.d(2), a.dt(3), a.t(4));
    return Value(true);
  });
  add(r, "upd_par", [](Context& cx, const Args& a) {
    return Value(upd_par(cx, a.n(0), a.n(1), a.n(2), a.n(3)));
  });
  // The true says that upd_one returned, and tells nothing about what it did.
  add(r, "upd_one", [](Context& cx, const Args& a) {
    upd_one(cx, a.n(0), a.n(1), a.n(2), a.n(3), a.t(4));
    return Value(true);
  });
}

void register_lookups(Registry& r) {
  add(r, "test_stan",
      [](Context& cx, const Args& a) { return Value(test_stan(cx, a.n(0), a.t(1))); });
  add(r, "rej_tow", [](Context& cx, const Args& a) { return Value(rej_tow(cx, a.n(0), a.t(1))); });
  add(r, "pok_ind", [](Context& cx, const Args& a) { return Value(pok_ind(cx, a.n(0), a.t(1))); });
  add(r, "rej_zam", [](Context& cx, const Args& a) {
    return Value(rej_zam(cx, a.t(0), a.t(1), a.n(2), a.d(3), a.t(4)));
  });
  add(r, "stn_rozl", [](Context& cx, const Args&) { return Value(stn_rozl(cx)); });
  add(r, "fun_not", [](Context& cx, const Args& a) { return Value(fun_not(cx, a.t(0), a.n(1))); });
  add(r, "znajdz_kli", [](Context& cx, const Args& a) {
    znajdz_kli(cx, a.t(0));
    return Value(true);
  });
  add(r, "znajdz_kat", [](Context& cx, const Args& a) {
    znajdz_kat(cx, a.t(0), a.t(1));
    return Value(true);
  });
  add(r, "pyt_uw", [](Context& cx, const Args& a) { return Value(pyt_uw(cx, a.t(0))); });
  // Keeps the name callable: arguments are ignored, nothing changes and the answer is true.
  add(r, "fill_zuf", [](Context&, const Args&) { return Value(true); });
  add(r, "opcje_fak", [](Context& cx, const Args&) { return Value(opcje_fak(cx)); });
}

void register_library(Registry& r) {
  add(r, "fun_klio", [](Context& cx, const Args& a) {
    return Value(fun_klio(cx, a.t(0), a.n(1), a.n(2), a.d(3)));
  });
  add(r, "fun_dok",
      [](Context& cx, const Args& a) { return Value(fun_dok(cx, a.n(0), a.d(1), a.dt(2))); });
  add(r, "fun_poj", [](Context& cx, const Args& a) { return Value(fun_poj(cx, a.n(0), a.t(1))); });
  add(r, "count_rbl",
      [](Context& cx, const Args& a) { return Value(count_rbl(cx, a.t(0), a.n(1))); });
  add(r, "test_spc", [](Context& cx, const Args& a) { return Value(test_spc(cx, a.n(0))); });
  add(r, "fun_br", [](Context& cx, const Args&) { return Value(fun_br(cx), 3); });
  // This adapter and the next pass no context on; the procedures get just the converted arguments.
  add(r, "cnv_pomin", [](Context&, const Args& a) { return Value(cnv_pomin(a.t(0), a.t(1))); });
  add(r, "dtof", [](Context&, const Args& a) { return Value(dtof(a.d(0))); });
  // The platform keeps no low-level file handles, so no handle names a file.
  add(r, "shell_fun", [](Context&, const Args&) { return Value(false); });
  // One adapter serves all five names. Each call answers true whatever the arguments, so a caller
  // that tests the result carries on.
  for (const char* idle : {"open_qel", "kor_poj", "wns_send", "kart_cent", "pobierz_numer"})
    add(r, idle, [](Context&, const Args&) { return Value(true); });
  // Hands the first argument back as it came, whatever its kind. The empty test is needed because
  // a.v[0] is indexed directly, without the range check that n and t make.
  add(r, "fun_picture", [](Context&, const Args& a) { return a.v.empty() ? Value() : a.v[0]; });
  // Positions 0 and 2 are not read, yet they must be present to keep the others in place: of the
  // arguments "a", "b", "c", "d", the procedure gets "b" and "d".
  add(r, "def_zam_pr",
      [](Context& cx, const Args& a) { return Value(def_zam_pr(cx, a.t(1), a.t(3)), 0); });
}

}  // namespace

// No name occurs twice among the groups and the entries below, so their order does not decide
// which adapter a name gets.
void register_trade(Registry& r) {
  register_library(r);
  register_lookups(r);
  register_prices(r);
  register_kits_and_counter(r);
  add(r, "get_fnum", [](Context& cx, const Args& a) {
    // The cast drops the fraction, so 4.9 becomes 4; a missing first argument becomes 0.
    return Value(get_fnum(cx, static_cast<int>(a.n(0)), a.t(1)), 0);
  });
  add(r, "fn_new_ind", [](Context& cx, const Args&) { return Value(fn_new_ind(cx), 0); });
  add(r, "init_mag", [](Context& cx, const Args&) {
    init_mag(cx);
    return Value(true);
  });
  add(r, "init_spr", [](Context& cx, const Args&) {
    init_spr(cx);
    return Value(true);
  });
  add(r, "init_vat", [](Context& cx, const Args&) {
    init_vat(cx);
    return Value(true);
  });
  add(r, "upd_mg", [](Context& cx, const Args& a) {
    // The braces fill MgLine in the order its fields are declared, from rdz at position 0 to kr at
    // 8. Several neighbours are doubles, so swapping two of them in the struct would still compile
    // and post wrong figures.
    upd_mg(cx, MgLine{a.t(0), a.n(1), a.n(2), a.n(3), a.n(4), a.n(5), a.n(6), a.t(7),
                      a.v.size() > 8 ? a.t(8) : std::string("F")});
    return Value(true);
  });
  add(r, "count_vat", [](Context& cx, const Args& a) {
    // Stays without a value when the fourth argument is missing or is not a text, which lets
    // count_vat tell "not given" from an empty text.
    std::optional<std::string> tp;
    if (a.v.size() > 3 && a.v[3].is_text()) tp = a.t(3);
    return Value(count_vat(cx, a.n(0), a.n(1), a.n(2), tp), 2);
  });
  // Reads positions 0, 1, 2 and 5; whatever stands at 3 and 4 is ignored, but the sixth argument
  // must keep its place.
  add(r, "upd_dsp", [](Context& cx, const Args& a) {
    return Value(upd_dsp(cx, a.t(0), a.n(1), a.n(2), a.t(5)), 4);
  });
  add(r, "test_ktk",
      [](Context& cx, const Args& a) { return Value(test_ktk(cx, a.n(0), a.t(1)), 3); });
  // The text comes from the second argument; the first is passed over.
  add(r, "fun_dsp", [](Context& cx, const Args& a) { return Value(fun_dsp(cx, a.t(1))); });
  add(r, "sprzed_one_el", [](Context& cx, const Args& a) {
    // Nine values in the field order of SalesLine. No default is put in here: a missing last
    // argument arrives as an empty text.
    return Value(sprzed_one_el(cx, SalesLine{a.t(0), a.n(1), a.n(2), a.n(3), a.n(4), a.n(5), a.n(6),
                                             a.t(7), a.t(8)}),
                 4);
  });
  add(r, "zdejm_stan_dp",
      [](Context& cx, const Args& a) { return Value(zdejm_stan_dp(cx, a.n(0), a.n(1))); });
  add(r, "ask_stan_zest",
      [](Context& cx, const Args& a) { return Value(ask_stan_zest(cx, a.n(0)), 0); });
  add(r, "check_ktrk", [](Context& cx, const Args& a) {
    // The length is tested rather than the content: with one argument the kind is "FV", while an
    // empty second argument is passed on empty.
    return Value(check_ktrk(cx, a.t(0), a.v.size() > 1 ? a.t(1) : std::string("FV")));
  });
  add(r, "zdejm_zam", [](Context& cx, const Args& a) {
    return Value(zdejm_zam(cx, a.t(0), a.n(1), a.n(2), a.n(3), a.t(4)), 3);
  });
  add(r, "check_kt_one", [](Context& cx, const Args& a) {
    return Value(check_kt_one(cx, a.n(0), a.n(1), a.t(2), a.t(3)));
  });
}

}  // namespace qel::trade
