/*
 * Puts the trade services into the registry as adapters that convert arguments by position, call
 * one procedure and wrap its outcome as a Value. register_services is the single entry: it calls
 * the registration functions of other units and the groups defined here, then adds two names that
 * do no work. Where an adapter ends in a plain true, that value says only that the procedure
 * returned. Where a procedure reports an enumerated outcome, the adapter reduces it to true or
 * false.
 */
#include "trade/register_services.h"

#include "platform/core/registry.h"
#include "trade/accounting/day_postings.h"
#include "trade/exchange/central_orders.h"
#include "trade/exchange/contractor_exchange.h"
#include "trade/exchange/contractor_sync.h"
#include "trade/documents/duplicates.h"
#include "trade/documents/fiscal_invoice.h"
#include "trade/documents/invoice_cursor.h"
#include "trade/exchange/order_files.h"
#include "trade/exchange/partner_kits.h"
#include "trade/exchange/partner_orders.h"
#include "trade/documents/payments.h"
#include "trade/documents/production_costing.h"
#include "trade/posting/stock_checks.h"
#include "trade/accounting/vat_registers.h"

namespace qel::trade {
namespace {

using A = const Args&;

void register_exchange_and_costing(Registry& r) {
  // Both texts go on in the order given, while fimp_ktr below takes nothing from its caller and
  // works from the context alone.
  r.add("fexp_ktr", [](Context& cx, A a) {
    fexp_ktr(cx, a.text(0), a.text(1));
    return Value(true);
  });
  r.add("fimp_ktr", [](Context& cx, A) {
    fimp_ktr(cx);
    return Value(true);
  });
  r.add("count_gotowe", [](Context& cx, A a) {
    return Value(count_gotowe(cx, a.number(0), a.number(1), a.number(2)));
  });
  r.add("count_cena",
        [](Context& cx, A a) { return Value(count_cena(cx, a.number(0), a.number(1)), 2); });
}

void register_fiscal(Registry& r) {
  r.add("fak_fisk", [](Context& cx, A a) {
    fak_fisk(cx, a.text(0), a.text(1));
    return Value(true);
  });
  // Texts stand at 0, 3 and 6 and numbers at 1, 2, 4 and 5, so an argument left out in the middle
  // shifts the later ones onto positions of the wrong kind.
  r.add("par_fisk", [](Context& cx, A a) {
    par_fisk(cx, a.text(0), a.number(1), a.number(2), a.text(3), a.number(4), a.number(5),
             a.text(6));
    return Value(true);
  });
  // Three numbers come first and the date last, at position 3; the procedure's own result is
  // handed back.
  r.add("stat_rozl", [](Context& cx, A a) {
    return Value(stat_rozl(cx, a.number(0), a.number(1), a.number(2), a.date(3)));
  });
}

void register_documents(Registry& r) {
  r.add("get_buf", [](Context& cx, A) {
    get_buf(cx);
    return Value(true);
  });
  r.add("dr_dupl", [](Context& cx, A a) {
    dr_dupl(cx, a.text(0));
    return Value(true);
  });
  // Unlike dr_dupl above, it takes no text: any arguments given are ignored.
  r.add("dr_dupl_f", [](Context& cx, A) {
    dr_dupl_f(cx);
    return Value(true);
  });
  r.add("o_dok_f", [](Context& cx, A) { return Value(o_dok_f(cx)); });
  r.add("fill_mfak", [](Context& cx, A) {
    fill_mfak(cx);
    return Value(true);
  });
  r.add("zrob_skok", [](Context& cx, A a) {
    zrob_skok(cx, a.text(0));
    return Value(true);
  });
  // The argument is read as a whole number, not as a double like most numbers here.
  r.add("zrob_sort", [](Context& cx, A a) {
    zrob_sort(cx, a.whole(0));
    return Value(true);
  });
  // Needs no context: the result is worked out from the two texts handed over.
  r.add("get_x", [](Context&, A a) { return Value(get_x(a.text(0), a.text(1))); });
}

void register_payments(Registry& r) {
  r.add("pok_wpl", [](Context& cx, A a) {
    pok_wpl(cx, a.text(0), a.number(1), a.number(2), a.date(3), a.text(4));
    return Value(true);
  });
  r.add("def_user", [](Context& cx, A a) { return Value(def_user(cx, a.text(0))); });
  // Called without the context, unlike def_user above, which receives it along with its text.
  r.add("def_dok", [](Context&, A a) { return Value(def_dok(a.text(0))); });
}

void register_sync_and_checks(Registry& r) {
  r.add("synchro", [](Context& cx, A) {
    synchro(cx);
    return Value(true);
  });
  r.add("syn_exp", [](Context& cx, A) {
    syn_exp(cx);
    return Value(true);
  });
  r.add("syn_imp", [](Context& cx, A) {
    syn_imp(cx);
    return Value(true);
  });
  // Only Merged becomes true. Every other MergeResult reaches the caller as the same false, so a
  // caller by name cannot tell those outcomes apart.
  r.add("syn_imp2",
        [](Context& cx, A a) { return Value(syn_imp2(cx, a.text(0)) == MergeResult::Merged); });
  // The called body is empty, so the true carries no finding about stock.
  r.add("check_stan", [](Context&, A) {
    check_stan();
    return Value(true);
  });
  r.add("fun_brutto", [](Context&, A) { return Value(fun_brutto(), 0); });
}

void register_order_files(Registry& r) {
  r.add("check_KEB", [](Context& cx, A a) { return Value(check_KEB(cx, a.text(0))); });
  // The second argument is a file name that data_path turns into a path first, so callers by name
  // pass the name as data_path expects it. The answer is true only for FileRead::Read; any other
  // outcome becomes false.
  r.add("one_KEB", [](Context& cx, A a) {
    return Value(one_KEB(cx, a.text(0), data_path(cx, a.text(1))) == FileRead::Read);
  });
  r.add("check_zest_KEB", [](Context& cx, A a) {
    check_zest_KEB(cx, a.text(0));
    return Value(true);
  });
  r.add("check_zam_XOT", [](Context& cx, A) {
    check_zam_XOT(cx);
    return Value(true);
  });
  // Follows one_KEB in both respects: the name goes through data_path, and only FileRead::Read
  // counts as true.
  r.add("one_XOT", [](Context& cx, A a) {
    return Value(one_XOT(cx, a.text(0), data_path(cx, a.text(1))) == FileRead::Read);
  });
  r.add("get_ind", [](Context& cx, A a) { return Value(get_ind(cx, a.text(0), a.text(1)), 0); });
  r.add("get_rez",
        [](Context& cx, A a) { return Value(get_rez(cx, a.number(0), a.number(1)), 3); });
}

}  // namespace

// The names added in this unit are all different, so its own groups may be called in any order. A
// new group has no effect until it is called from here.
void register_services(Registry& r) {
  register_accounting_export(r);
  register_vat_registers(r);
  register_exchange_and_costing(r);
  register_fiscal(r);
  register_documents(r);
  register_payments(r);
  register_order_files(r);
  register_sync_and_checks(r);
  // Named by the suite's shared code, defined by no member of it.
  for (const char* idle : {"get_qel", "get_vud"})
    r.add(idle, [](Context&, A) { return Value(true); });
}

}  // namespace qel::trade
