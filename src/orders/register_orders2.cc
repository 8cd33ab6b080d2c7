/*
 * Registers a second group of order windows. Ten come with their own register function; zam_num
 * and zam_lang go through add_window, which enters the class and a procedure of the same name that
 * opens it.
 */
#include "orders/register_orders2.h"

#include "orders/anal_zam_window.h"
#include "orders/pok_alarm_window.h"
#include "orders/pok_zam_window.h"
#include "orders/zam_czm_window.h"
#include "orders/zam_eksp_window.h"
#include "orders/zam_filt_window.h"
#include "orders/zam_lang_window.h"
#include "orders/zam_num_window.h"
#include "orders/zam_o_dr_window.h"
#include "orders/zam_o_opc_window.h"
#include "orders/zam_o_plk_window.h"
#include "orders/zam_w_window.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/ui/window_class.h"

namespace qel::orders {

namespace {

// A window class and the procedure of its name (what run_or_tell finds).
void add_window(Registry& r, const std::string& name, ui::WindowClass::Make make) {
  ui::add_window_class(r, name, std::move(make));
  r.add(name, [name](Context& cx, std::vector<Value>& a) {
    // The class entry is looked up at each call and not captured, so the procedure runs whatever
    // the registry then holds under that name, and returns false when it holds nothing.
    const Procedure* c = cx.registry().find(ui::class_entry(name));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace

void register_orders2(Registry& r) {
  register_zam_w(r);
  register_pok_zam(r);
  register_zam_o_opc(r);
  register_anal_zam(r);
  register_zam_filt(r);
  register_zam_o_dr(r);
  register_zam_o_plk(r);
  register_zam_czm(r);
  register_pok_alarm(r);
  register_zam_eksp(r);
  add_window(r, "zam_num", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // Missing arguments or ones of another type are not refused: they become warehouse 0 and an
    // empty kind.
    const int mag = a.size() > 0 && a[0].is_number() ? static_cast<int>(a[0].number()) : 0;
    const std::string kind = a.size() > 1 && a[1].is_text() ? text::alltrim(a[1].text()) : "";
    return ZamNumWindow::open(cx, mag, kind);
  });
  add_window(r, "zam_lang",
             [](Context& cx, std::vector<Value>&) -> QWidget* { return new ZamLangWindow(cx); });
}

}  // namespace qel::orders
