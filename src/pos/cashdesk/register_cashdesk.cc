#include "pos/cashdesk/register_cashdesk.h"

#include "platform/core/registry.h"
#include "pos/cashdesk/cash_payments.h"
#include "pos/cashdesk/cash_print.h"
#include "pos/cashdesk/day_balances.h"

namespace qel::pos {
namespace {

using A = const Args&;

}  // namespace

void register_cashdesk(Registry& r) {
  r.add("ref_st_kas", [](Context& cx, A) { return Value(ref_st_kas(cx)); });
  r.add("rej_sprz", [](Context& cx, A a) {
    return Value(rej_sprz(cx, a.number(0), a.whole(1), a.date(3), a.text(4), a.text(5)));
  });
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
  r.add("fak_druk", [](Context& cx, A a) {
    fak_druk(cx, a.logical(0), a.logical(1));
    return Value(true);
  });
}

}  // namespace qel::pos
