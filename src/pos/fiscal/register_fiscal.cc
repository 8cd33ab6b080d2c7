/*
 * Publishes the fiscal functions in the registry under the names by which other code calls them.
 * Each entry unpacks its positional arguments, counted from 0, calls the C++ function and wraps
 * the result in a Value. register_fiscal is the entry point and also adds the panel's window
 * class, so one call makes the register link, the panel and both printer modes available.
 */
#include "pos/fiscal/register_fiscal.h"

#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "pos/fiscal/driver_request.h"
#include "pos/fiscal/pos_perf_window.h"
#include "pos/fiscal/printer_frames.h"
#include "pos/fiscal/register_link.h"
#include "pos/fiscal/register_panel.h"
#include "pos/fiscal/register_printouts.h"

namespace qel::pos {
namespace {

using A = const Args&;

// A payment form passed as a digit text or as a number.
std::string form_arg(A a, size_t i) {
  // The number 1 and the text " 1 " both become "1"; a value of any other type gives an empty
  // string.
  const Value& v = a.value(i);
  if (v.is_number()) return text::number_text(v.number(), 0);
  return v.is_text() ? text::alltrim(v.text()) : std::string();
}

void register_link_procs(Registry& r) {
  r.add("open_com", [](Context& cx, A a) { return Value(open_com(cx, a.whole(0))); });
  // close_com yields no result of its own, so callers get a constant true that says nothing about
  // the port.
  r.add("close_com", [](Context& cx, A) {
    close_com(cx);
    return Value(true);
  });
  r.add("send_line", [](Context& cx, A a) {
    // The second argument may be left out, in which case 5 is passed.
    return Value(send_line(cx, a.text(0), a.has(1) ? a.whole(1, 5) : 5));
  });
  r.add("init_sc_fisk", [](Context& cx, A) {
    init_sc_fisk(cx);
    return Value(true);
  });
  r.add("check_dr_fisk", [](Context& cx, A a) { return Value(check_dr_fisk(cx, a.whole(0))); });
  // The port is taken as a whole number, while the second argument stays a double.
  r.add("pok_next_fisk",
        [](Context& cx, A a) { return Value(pok_next_fisk(cx, a.whole(0), a.number(1))); });
  r.add("upd_rekt_fisk", [](Context& cx, A a) { return Value(upd_rekt_fisk(cx, a.whole(0))); });
  r.add("del_rekt_fisk", [](Context& cx, A a) { return Value(del_rekt_fisk(cx, a.whole(0))); });
  r.add("upd_rekk_fisk", [](Context& cx, A a) { return Value(upd_rekk_fisk(cx, a.whole(0))); });
  r.add("get_spr", [](Context& cx, A a) { return Value(get_spr(cx, a.whole(0))); });
  r.add("reco_tow", [](Context& cx, A a) { return Value(reco_tow(cx, a.text(0))); });
  r.add("pob_tow", [](Context& cx, A a) { return Value(pob_tow(cx, a.number(0))); });
  r.add("wys_tow", [](Context& cx, A) { return Value(wys_tow(cx)); });
  r.add("vat_lit", [](Context& cx, A a) { return Value(vat_lit(cx, a.whole(0))); });
  // A letter the register does not know has no rate: .NULL.
  r.add("lit_vat", [](Context& cx, A a) {
    const auto v = lit_vat(cx, a.text(0));
    return v ? Value(*v) : Value();
  });
  // Callers that give no order get 1, the panel's initial choice.
  r.add("drk_towk",
        [](Context& cx, A a) { return Value(drk_towk(cx, a.whole(0), a.whole(1, 1))); });
  r.add("drk_klwk", [](Context& cx, A a) { return Value(drk_klwk(cx, a.whole(0))); });
  r.add("pos_perf", [](Context& cx, A) {
    pos_perf(cx);
    return Value(true);
  });
}

}  // namespace

void register_fiscal(Registry& r) {
  register_link_procs(r);
  register_pos_perf(r);
  // Argument 1, the price kind, is accepted but not passed on, so the advance must stay at
  // position 2 in both calls.
  r.add("fisk_fak", [](Context& cx, A a) { return Value(fisk_fak(cx, a.text(0), a.number(2))); });
  r.add("fisk_hd", [](Context& cx, A a) {
    return Value(fisk_hd(cx, a.text(0), a.number(2), form_arg(a, 3)));
  });
}

}  // namespace qel::pos
