/*
 * Enters the cash desk's procedures in the registry under fixed names, so that a caller needs only
 * the name and a list of arguments. The two windows enter themselves first; then each lambda picks
 * its arguments by position, calls the typed function and wraps what comes back in a Value.
 */
#include "pos/cashdesk/register_cashdesk.h"

#include "platform/core/registry.h"
#include "pos/cashdesk/cash_export.h"
#include "pos/cashdesk/cash_lists.h"
#include "pos/cashdesk/cash_payments.h"
#include "pos/cashdesk/cash_print.h"
#include "pos/cashdesk/cash_start.h"
#include "pos/cashdesk/day_balances.h"
#include "pos/cashdesk/kasa_kpw_window.h"
#include "pos/cashdesk/kasa_window.h"

namespace qel::pos {
namespace {

using A = const Args&;

}  // namespace

void register_cashdesk(Registry& r) {
  register_kasa_kpw(r);
  register_kasa_window(r);
  // Nothing is taken from main_kasa itself, so true says only that the call came back; the other
  // entries that end in a plain true work the same way.
  r.add("main_kasa", [](Context& cx, A) {
    main_kasa(cx);
    return Value(true);
  });
  r.add("ref_zlkas", [](Context& cx, A a) {
    ref_zlkas(cx, a.text(0), a.text(1));
    return Value(true);
  });
  r.add("show_kas_zlc", [](Context& cx, A) {
    show_kas_zlc(cx);
    return Value(true);
  });
  r.add("ref_rapkas", [](Context& cx, A a) {
    ref_rapkas(cx, a.whole(0), a.date(1));
    return Value(true);
  });
  // The caller by name learns only whether the result was not empty, not the result itself.
  r.add("gen_rap_kas", [](Context& cx, A a) {
    return Value(!gen_rap_kas(cx, a.whole(0), a.date(1), a.date(2), a.text(3), a.whole(4, 1250),
                              a.text(5, "C"), a.text(6))
                      .empty());
  });
  r.add("ref_st_kas", [](Context& cx, A) { return Value(ref_st_kas(cx)); });
  r.add("rej_sprz", [](Context& cx, A a) {
    return Value(rej_sprz(cx, a.number(0), a.whole(1), a.date(3), a.text(4), a.text(5)));
  });
  // Argument 1 is not read, but it still takes up a position: the later values must keep their
  // places to land in the right fields.
  r.add("rob_op_kas", [](Context& cx, A a) {
    CashOperation op;
    op.tpk = a.text(0, "X");
    op.ktr = a.number(2);
    op.dat = a.date(3);
    op.nr = a.whole(4);
    op.rdz = a.text(5, "KP");
    op.kwt = a.number(6);
    op.op_ktr = a.text(7);
    op.ops = a.text(8);
    op.gotkart = a.whole(9, 1);
    op.drk = a.logical(10);
    return Value(rob_op_kas(cx, op));
  });
  r.add("drk_kpw", [](Context& cx, A) {
    drk_kpw(cx);
    return Value(true);
  });
  r.add("drk_rap_kas", [](Context& cx, A a) {
    return Value(drk_rap_kas(cx, a.number(0), a.date(1), a.date(2), a.whole(3, 1)));
  });
  r.add("fak_druk", [](Context& cx, A a) {
    fak_druk(cx, a.logical(0), a.logical(1));
    return Value(true);
  });
}

}  // namespace qel::pos
