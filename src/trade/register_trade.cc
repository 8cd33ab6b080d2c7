/*
 * Registers the trade procedures under the names by which they are called, each through an adapter
 * that reads its arguments by position from Args. register_trade is the entry point: it runs the
 * four groups defined here, has register_services add the exchange, fiscal and document services,
 * and then adds the remaining names. Registering runs none of the procedures; control reaches them
 * when a name is called, and the adapter turns the outcome into a Value. Where an adapter ends in
 * a plain true, the caller learns only that the call returned.
 */
#include "trade/register_trade.h"

#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "trade/posting/batches.h"
#include "trade/posting/counter.h"
#include "trade/documents/currency_columns.h"
#include "trade/documents/header_sets.h"
#include "trade/documents/invoice_options.h"
#include "trade/posting/kits.h"
#include "trade/documents/library.h"
#include "trade/documents/stock_lookups.h"
#include "trade/posting/numbering.h"
#include "trade/posting/order_realisation.h"
#include "trade/documents/lookup_pickers.h"
#include "trade/posting/posting_journal.h"
#include "trade/documents/prices.h"
#include "trade/documents/rates.h"
#include "trade/register_services.h"
#include "trade/exchange/replacement.h"
#include "trade/posting/sales_line.h"
#include "trade/posting/stock_card.h"
#include "trade/documents/vat.h"

namespace qel::trade {
namespace {

void register_prices(Registry& r) {
  // The positions are the contract with callers by name. A procedure whose C++ parameters are
  // reordered needs its adapter adjusted, not its callers.
  r.add("test_cena", [](Context& cx, const Args& a) {
    return Value(test_cena(cx, a.number(0), a.text_ref(1), a.date(2)));
  });
  r.add("ask_krs",
        [](Context& cx, const Args& a) { return Value(ask_krs(cx, a.text_ref(0), a.date(1)), 8); });
  r.add("test_dew",
        [](Context& cx, const Args& a) { return Value(test_dew(cx, a.number(0), a.text_ref(1))); });
}

void register_kits_and_counter(Registry& r) {
  // Position 2 is read as a date and position 3 as a date-time, so the time of day survives only
  // in the latter.
  r.add("prod_zest", [](Context& cx, const Args& a) {
    prod_zest(cx, a.number(0), a.number(1), a.date(2), a.datetime(3), a.text_ref(4));
    return Value(true);
  });
  r.add("upd_par", [](Context& cx, const Args& a) {
    return Value(upd_par(cx, a.number(0), a.number(1), a.number(2), a.number(3)));
  });
  // Ends in a plain true, while upd_par above hands back the procedure's own result.
  r.add("upd_one", [](Context& cx, const Args& a) {
    upd_one(cx, a.number(0), a.number(1), a.number(2), a.number(3), a.text_ref(4));
    return Value(true);
  });
}

void register_lookups(Registry& r) {
  r.add("test_stan", [](Context& cx, const Args& a) {
    return Value(test_stan(cx, a.number(0), a.text_ref(1)));
  });
  r.add("rej_tow",
        [](Context& cx, const Args& a) { return Value(rej_tow(cx, a.number(0), a.text_ref(1))); });
  r.add("pok_ind",
        [](Context& cx, const Args& a) { return Value(pok_ind(cx, a.number(0), a.text_ref(1))); });
  // Five arguments: texts at 0, 1 and 4, a number at 2 and a date at 3. A caller without a date
  // must still hold its place, or the last text moves to position 3.
  r.add("rej_zam", [](Context& cx, const Args& a) {
    return Value(rej_zam(cx, a.text_ref(0), a.text_ref(1), a.number(2), a.date(3), a.text_ref(4)));
  });
  r.add("stn_rozl", [](Context& cx, const Args&) { return Value(stn_rozl(cx)); });
  r.add("fun_not",
        [](Context& cx, const Args& a) { return Value(fun_not(cx, a.text_ref(0), a.number(1))); });
  r.add("znajdz_kli", [](Context& cx, const Args& a) {
    znajdz_kli(cx, a.text_ref(0));
    return Value(true);
  });
  r.add("znajdz_kat", [](Context& cx, const Args& a) {
    znajdz_kat(cx, a.text_ref(0), a.text_ref(1));
    return Value(true);
  });
  r.add("pyt_uw", [](Context& cx, const Args& a) { return Value(pyt_uw(cx, a.text_ref(0))); });
  // Changes nothing and reads no argument; it exists so that a call of the name is answered.
  r.add("fill_zuf", [](Context&, const Args&) { return Value(true); });
  r.add("opcje_fak", [](Context& cx, const Args&) { return Value(opcje_fak(cx)); });
}

void register_library(Registry& r) {
  r.add("fun_klio", [](Context& cx, const Args& a) {
    return Value(fun_klio(cx, a.text_ref(0), a.number(1), a.number(2), a.date(3)));
  });
  r.add("fun_dok", [](Context& cx, const Args& a) {
    return Value(fun_dok(cx, a.number(0), a.date(1), a.datetime(2)));
  });
  r.add("fun_poj",
        [](Context& cx, const Args& a) { return Value(fun_poj(cx, a.number(0), a.text_ref(1))); });
  r.add("count_rbl", [](Context& cx, const Args& a) {
    return Value(count_rbl(cx, a.text_ref(0), a.number(1)));
  });
  r.add("test_spc", [](Context& cx, const Args& a) { return Value(test_spc(cx, a.number(0))); });
  r.add("fun_br", [](Context& cx, const Args&) { return Value(fun_br(cx), 3); });
  r.add("cnv_pomin",
        [](Context&, const Args& a) { return Value(cnv_pomin(a.text_ref(0), a.text_ref(1))); });
  r.add("dtof", [](Context&, const Args& a) { return Value(dtof(a.date(0))); });
  // Goes to a real procedure with the context, a number and a text, and returns its result, unlike
  // the names just below.
  r.add("shell_fun", [](Context& cx, const Args& a) {
    return Value(shell_fun(cx, a.number(0), a.text_ref(1)));
  });
  // The five names share one adapter that ignores its arguments and answers true, so callers that
  // test the result go on.
  for (const char* idle : {"open_qel", "kor_poj", "wns_send", "kart_cent", "pobierz_numer"})
    r.add(idle, [](Context&, const Args&) { return Value(true); });
  // Returns the first argument itself, without converting it to a number or a text, so its kind is
  // kept.
  r.add("fun_picture", [](Context&, const Args& a) { return a.value(0); });
  // Uses the texts at 1 and 3 only. Arguments 0 and 2 are ignored but hold the places: a call with
  // "a", "b", "c", "d" passes on "b" and "d".
  r.add("def_zam_pr", [](Context& cx, const Args& a) {
    return Value(def_zam_pr(cx, a.text_ref(1), a.text_ref(3)), 0);
  });
}

}  // namespace

// The names added in this unit do not repeat, so the order of its own groups does not matter.
void register_trade(Registry& r) {
  register_library(r);
  register_lookups(r);
  register_prices(r);
  register_kits_and_counter(r);
  // Called from here so that one call of register_trade makes both sets of names available.
  register_services(r);
  // Adding the name starts no recovery. recover_at_start runs when the name is called, and its
  // result goes back to the caller.
  r.add("recover_postings", [](Context& cx, const Args&) { return Value(recover_at_start(cx)); });
  r.add("get_fnum", [](Context& cx, const Args& a) {
    // The first argument is read as a whole number, since get_fnum does not take a fraction there.
    return Value(get_fnum(cx, a.whole(0), a.text_ref(1)), 0);
  });
  r.add("fn_new_ind", [](Context& cx, const Args&) { return Value(fn_new_ind(cx), 0); });
  // This name and the two after it take no arguments and answer true once the procedure has
  // returned, so the answer cannot be used to check what was set.
  r.add("init_mag", [](Context& cx, const Args&) {
    init_mag(cx);
    return Value(true);
  });
  r.add("init_spr", [](Context& cx, const Args&) {
    init_spr(cx);
    return Value(true);
  });
  r.add("init_vat", [](Context& cx, const Args&) {
    init_vat(cx);
    return Value(true);
  });
  r.add("upd_mg", [](Context& cx, const Args& a) {
    // Hands back upd_mg's own result, which callers should test: false means that the posting lock
    // was not had or a write of the card failed. Positions 0 to 8 fill MgLine in declaration
    // order, with "F" as the fallback for the mode. The field day is not filled, so a receipt
    // posted this way is stamped with today's date.
    return Value(
        upd_mg(cx, MgLine{a.text_ref(0), a.number(1), a.number(2), a.number(3), a.number(4),
                          a.number(5), a.number(6), a.text_ref(7), a.text(8, "F")}));
  });
  r.add("count_vat", [](Context& cx, const Args& a) {
    // Left without a value unless the fourth argument is a text, so a number or a blank there
    // counts as "not given" and not as an empty text.
    std::optional<std::string> tp;
    if (a.value(3).is_text()) tp = a.text_ref(3);
    return Value(count_vat(cx, a.number(0), a.number(1), a.number(2), tp), 2);
  });
  // The last text is taken from position 5. Positions 3 and 4 are not read, so a caller may put
  // anything there but may not leave them out.
  r.add("upd_dsp", [](Context& cx, const Args& a) {
    return Value(upd_dsp(cx, a.text_ref(0), a.number(1), a.number(2), a.text_ref(5)), 4);
  });
  r.add("test_ktk", [](Context& cx, const Args& a) {
    return Value(test_ktk(cx, a.number(0), a.text_ref(1)), 3);
  });
  // Reads the second argument only; the first merely holds its place.
  r.add("fun_dsp", [](Context& cx, const Args& a) { return Value(fun_dsp(cx, a.text_ref(1))); });
  r.add("sprzed_one_el", [](Context& cx, const Args& a) {
    // The braces follow the field order of SalesLine, with a text first, six numbers and two texts
    // last. A new field in the middle of the struct would shift the values after it.
    return Value(sprzed_one_el(cx, SalesLine{a.text_ref(0), a.number(1), a.number(2), a.number(3),
                                             a.number(4), a.number(5), a.number(6), a.text_ref(7),
                                             a.text_ref(8)}),
                 4);
  });
  r.add("zdejm_stan_dp", [](Context& cx, const Args& a) {
    return Value(zdejm_stan_dp(cx, a.number(0), a.number(1)));
  });
  r.add("ask_stan_zest",
        [](Context& cx, const Args& a) { return Value(ask_stan_zest(cx, a.number(0)), 0); });
  // A call with just the first text uses "FV" as the second.
  r.add("check_ktrk", [](Context& cx, const Args& a) {
    return Value(check_ktrk(cx, a.text_ref(0), a.text(1, "FV")));
  });
  // Texts at both ends, positions 0 and 4, enclose three numbers at 1, 2 and 3.
  r.add("zdejm_zam", [](Context& cx, const Args& a) {
    return Value(zdejm_zam(cx, a.text_ref(0), a.number(1), a.number(2), a.number(3), a.text_ref(4)),
                 3);
  });
  // Numbers come first here, at 0 and 1, and the texts follow at 2 and 3; the procedure's result
  // is returned as it is.
  r.add("check_kt_one", [](Context& cx, const Args& a) {
    return Value(check_kt_one(cx, a.number(0), a.number(1), a.text_ref(2), a.text_ref(3)));
  });
}

}  // namespace qel::trade
