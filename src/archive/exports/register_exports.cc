/*
 * Makes the export windows available by name. For most names one lambda builds the window, and it
 * is registered twice: as a window class and inside a procedure that opens it. Such a builder may
 * return null when the user lacks the rights, and the procedure then reports false. The procedures
 * also return false, before building anything, when has_windows says no.
 */
#include "archive/exports/register_exports.h"

#include <memory>

#include "archive/exports/exp_fakt_window.h"
#include "archive/exports/get_kat_window.h"
#include "archive/exports/imp_vyk_window.h"
#include "archive/exports/kon_mies_window.h"
#include "archive/exports/vat_stru_window.h"
#include "archive/exports/xml_opc.h"
#include "archive/exports/xml_opc_window.h"
#include "data/console/has_windows.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/window_class.h"
#include "trade/trade_env.h"

namespace qel::archive::exports {

// The builders are local, so each procedure captures its own copy; a reference would dangle once
// this function returns.
void register_exports(Registry& r) {
  auto make = [](Context& cx, std::vector<Value>&) -> QWidget* {
    if (!may_edit_xml(cx)) return nullptr;
    return new XmlOpcWindow(cx);
  };
  ui::add_window_class(r, "xml_opc", make);
  r.add("xml_opc", [make](Context& cx, std::vector<Value>& a) -> Value {
    if (!data::has_windows()) return Value(false);
    // exec_modal returns only after the window has closed, so the unique_ptr can own the window
    // and delete it at the end of the call. A null builder result passes through the cast and
    // skips the opening.
    std::unique_ptr<QWidget> w(make(cx, a));
    if (auto* win = qobject_cast<ui::Window*>(w.get())) win->exec_modal();
    return Value(w != nullptr);
  });
  // The view hands over whether a correction is being prepared in it.
  auto exporting = [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // Called without an argument, the window is told that no correction is being prepared.
    return new ExpFaktWindow(cx, !a.empty() && a[0].logical());
  };
  ui::add_window_class(r, "exp_fakt", exporting);
  r.add("exp_fakt", [exporting](Context& cx, std::vector<Value>& a) -> Value {
    if (!data::has_windows()) return Value(false);
    std::unique_ptr<QWidget> w(exporting(cx, a));
    if (auto* win = qobject_cast<ui::Window*>(w.get())) win->exec_modal();
    // True says that the window was opened, not what the user did in it.
    return Value(true);
  });
  // Opened by znajdz_kat with the document kind and the range.
  ui::add_window_class(r, "get_kat", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // Missing arguments become empty texts, so the window can also be built with none.
    return new GetKatWindow(cx, a.size() > 0 ? a[0].text() : "", a.size() > 1 ? a[1].text() : "");
  });
  // Opened on the register's current entry.
  auto structure = [](Context& cx, std::vector<Value>&) -> QWidget* {
    return new VatStruWindow(cx);
  };
  ui::add_window_class(r, "vat_stru", structure);
  r.add("vat_stru", [structure](Context& cx, std::vector<Value>& a) -> Value {
    if (!data::has_windows()) return Value(false);
    std::unique_ptr<QWidget> w(structure(cx, a));
    if (auto* win = qobject_cast<ui::Window*>(w.get())) win->exec_modal();
    return Value(true);
  });
  // The import adds to the register and the stock: administrators only.
  auto importing = [](Context& cx, std::vector<Value>&) -> QWidget* {
    // The letter may stand anywhere in has_status, but only as a capital.
    if (trade::var_text(cx, "has_status").find('A') == std::string::npos) {
      if (cx.dialogs)
        cx.dialogs->tell("Wymagane uprawnienia 'A'-administrator...", "Nic z tego...", 4);
      return nullptr;
    }
    return new ImpVykWindow(cx);
  };
  ui::add_window_class(r, "imp_vyk", importing);
  r.add("imp_vyk", [importing](Context& cx, std::vector<Value>& a) -> Value {
    if (!data::has_windows()) return Value(false);
    std::unique_ptr<QWidget> w(importing(cx, a));
    if (auto* win = qobject_cast<ui::Window*>(w.get())) win->exec_modal();
    return Value(w != nullptr);
  });
  // The closing changes every card of the warehouse: administrators only.
  auto closing = [](Context& cx, std::vector<Value>&) -> QWidget* {
    if (trade::var_text(cx, "has_status").find('A') == std::string::npos) {
      if (cx.dialogs)
        cx.dialogs->tell("Wymagane uprawnienia 'A'-administrator...", "Nic z tego...", 4);
      return nullptr;
    }
    auto* w = new KonMiesWindow(cx);
    // A modeless window outlives the procedure that opens it, so no unique_ptr holds it here; Qt
    // deletes it when it closes.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  };
  ui::add_window_class(r, "kon_mies", closing, false);
  r.add("kon_mies", [closing](Context& cx, std::vector<Value>& a) -> Value {
    if (!data::has_windows()) return Value(false);
    auto* w = qobject_cast<ui::Window*>(closing(cx, a));
    if (!w) return Value(false);
    // Returns at once, so the true below means opened, not that the month was closed.
    w->open_modeless();
    return Value(true);
  });
}

}  // namespace qel::archive::exports
