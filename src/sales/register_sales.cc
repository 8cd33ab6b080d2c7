/*
 * Binds names in the registry to the sales functions, with small lambdas that unpack the call's
 * arguments into typed parameters. Procedures without a result go through done, which prepares the
 * form fields and answers true; those with one, such as open_stn, return it themselves.
 * register_sales runs the groups in turn and leaves the options and the two zal modules to their
 * own registration functions.
 */
#include "sales/register_sales.h"

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"
#include "sales/print/invoice_print.h"
#include "sales/registration/goods_issue.h"
#include "sales/registration/handover.h"
#include "sales/registration/sale_advances.h"
#include "sales/registration/sale_currency.h"
#include "sales/registration/sale_posting.h"
#include "sales/registration/take_orders.h"
#include "sales/registration/zal_dwa.h"
#include "sales/registration/zalicz_i.h"
#include "sales/registration/zaliczki_window.h"
#include "sales/station/fields.h"
#include "sales/station/header.h"
#include "sales/station/lines.h"
#include "sales/station/links.h"
#include "sales/station/m_rob_spr_window.h"
#include "sales/station/pricing.h"
#include "sales/station/stations.h"

namespace qel::sales {

namespace {

using A = const Args&;

// A routine without a result: the registry's calls give .T.
template <class Fn>
ArgsProcedure done(Fn fn) {
  // fn is captured by value because the procedure outlives this call. The fields are declared
  // before fn runs, since a call by name may come before any station was opened.
  return [fn](Context& cx, A a) {
    declare_fields(cx);
    fn(cx, a);
    return Value(true);
  };
}

void register_station(Registry& r) {
  // Not wrapped in done, because the caller needs open_stn's own result; hence its own
  // declare_fields.
  r.add("open_stn", [](Context& cx, A a) {
    declare_fields(cx);
    return Value(open_stn(cx, a.whole(0)));
  });
  r.add("pole_stn", done([](Context& cx, A a) { pole_stn(cx, a.whole(0)); }));
  r.add("pole_check", done([](Context& cx, A) { pole_check(cx); }));
  r.add("fun_zap_mag", done([](Context& cx, A a) { fun_zap_mag(cx, a.number(0)); }));
  r.add("fill_ff", done([](Context& cx, A) { fill_ff(cx); }));
  r.add("fill_screen", done([](Context& cx, A a) { fill_screen(cx, a.whole(0)); }));
  r.add("pole_pok", done([](Context& cx, A) { pole_pok(cx); }));
  r.add("pole_init", done([](Context& cx, A) { pole_init(cx); }));
  r.add("pole_pok_odb", done([](Context& cx, A a) { choose_customer(cx, a.number(0)); }));
  // The field gets the number before pole_pok_nbc runs, so code reading the form sees the same
  // customer as the argument.
  r.add("pole_pok_nbc", done([](Context& cx, A a) {
          fset(cx, "pole_nbc", Value(a.number(0), 0));
          pole_pok_nbc(cx, a.number(0));
        }));
  r.add("pole_typ", done([](Context& cx, A a) { choose_kind(cx, a.text(0)); }));
  r.add("pole_forma", done([](Context& cx, A a) { pole_forma(cx, a.text(0)); }));
  r.add("pole_bank", done([](Context& cx, A a) { pole_bank(cx, a.whole(0)); }));
  r.add("pole_tow", done([](Context& cx, A a) { pole_tow(cx, a.number(0)); }));
  r.add("pole_det", done([](Context& cx, A) { pole_det(cx); }));
  // The customer links; an argument .T. is the right click.
  r.add("bt_epc", done([](Context& cx, A a) { a.logical(0) ? bt_epc_login(cx) : bt_epc(cx); }));
  r.add("bt_roz", done([](Context& cx, A) { bt_roz(cx); }));
  r.add("bt_more", done([](Context& cx, A) { bt_more(cx); }));
  r.add("bt_knot", done([](Context& cx, A a) { bt_knot(cx, a.logical(0)); }));
  // A right click here does the same as one on bt_knot; only the plain click reaches bt_kn.
  r.add("bt_kn", done([](Context& cx, A a) { a.logical(0) ? bt_knot(cx, true) : bt_kn(cx); }));
  r.add("bt_dok", done([](Context& cx, A) { bt_dok(cx); }));
}

void register_registration(Registry& r) {
  r.add("p_rej_qel", done([](Context& cx, A) { p_rej_qel(cx); }));
  r.add("p_rej_zest",
        done([](Context& cx, A a) { p_rej_zest(cx, a.date(0), a.datetime(1), a.text(2)); }));
  // A missing argument counts as 1 and runs the registration; an explicit 0 makes the call do
  // nothing. pole_druk below follows the same rule.
  r.add("pole_rej_wz", done([](Context& cx, A a) {
          if (a.number(0, 1) != 0) pole_rej_wz(cx);
        }));
  r.add("pole_ref_wal", done([](Context& cx, A) { pole_ref_wal(cx); }));
  r.add("pole_zam", done([](Context& cx, A a) { pole_zam(cx, a.text(0)); }));
  r.add("pole_druk", done([](Context& cx, A a) {
          if (a.number(0, 1) != 0) pole_druk(cx);
        }));
}

void register_windows(Registry& r) {
  // The sales window, opened by faktury as spr_obj.
  r.add("m_rob_spr", [](Context& cx, std::vector<Value>&) { return open_m_rob_spr(cx); });
  // The window class shares its name with the procedure above, so a rename has to change both.
  ui::add_modeless_window_class<MRobSpr>(r, "m_rob_spr");
  // The registration dialog, with the eleven arguments of "Rejestracja".
  ui::add_window_class(r, "zaliczki", [](Context& cx, std::vector<Value>& args) {
    return new ZaliczkiWindow(cx, args);
  });
  // The name must stay "zaliczki": bt_rej_dok starts the dialog by that text, and its argument
  // list has to match what the window takes by position.
  ui::add_window_procedure(r, "zaliczki");
}

}  // namespace

void register_sales(Registry& r) {
  register_station(r);
  register_registration(r);
  register_windows(r);
  register_zal_dwa(r);
  register_zalicz_i(r);
  register_options(r);
}

}  // namespace qel::sales
