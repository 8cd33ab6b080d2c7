#include "shell/session/module_entries.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QWidget>

#include "data/runtime.h"
#include "data/tables/environment.h"
#include "platform/core/context.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "shell/session/check_ver.h"
#include "shell/session/module_windows.h"
#include "shell/session/sales_header.h"
#include "shell/settings/std_param.h"

namespace qel::shell::session {

namespace {

constexpr int kReceiptsBlocked = 10;  // position of std_param: counter receipts blocked

// Steps 2 to 5 of the stock system's entry, shared with the counter sale.
bool version_login_warehouse(Context& cx) {
  data::all_sets(cx);
  if (!check_ver(cx)) return false;
  if (!log_in(cx)) return false;
  preset_warehouse(cx);
  return true;
}

bool receipts_blocked(Context& cx) {
  if (!cx.vars) return false;
  return settings::param_at(cx.vars->get("std_param").text(), kReceiptsBlocked) == "1";
}

// A field of the open window emptied, whatever box it is.
void clear_field(QWidget* w, const char* name) {
  QWidget* f = w->findChild<QWidget*>(QString::fromLatin1(name));
  if (auto* line = qobject_cast<QLineEdit*>(f)) line->clear();
  if (auto* date = qobject_cast<QDateEdit*>(f)) date->setDate(date->minimumDate());
}

}  // namespace

void main_qel(Context& cx) {
  if (focus_open_window(cx, "qel_obj")) return;
  if (!version_login_warehouse(cx)) return;
  call_procedure(cx, "m_pok_kat");
}

void main_lada(Context& cx) {
  if (receipts_blocked(cx)) {
    if (cx.dialogs)
      cx.dialogs->tell(
          "Możliwość wystawiania paragonów została zablokowana przez Administratora...",
          "Nic z tego...", 4);
    return;
  }
  if (focus_open_window(cx, "lada_obj")) return;
  if (!version_login_warehouse(cx)) return;
  call_procedure(cx, "lada");
}

void main_crm(Context& cx) {
  data::all_sets(cx);
  if (!check_ver(cx)) return;
  if (cx.windows && cx.windows->is_open("crm_obj")) {
    QWidget* w = cx.windows->find("crm_obj");
    cx.windows->bring_to_front("crm_obj");
    clear_field(w, "pole_dzien");  // the empty date
    clear_field(w, "pole_filtr");
    focus_open_window(cx, "crm_obj");
    return;
  }
  const bool opened = call_procedure(cx, "open_all");
  data::show_line(cx, "");  // the opening's wait line
  if (!opened) return;
  if (!log_in(cx)) return;
  call_procedure(cx, "crm2", {Value(Date())});
}

void oper_mag(Context& cx) {
  if (focus_open_window(cx, "zak_obj")) return;
  call_procedure(cx, "init_mag");
  call_procedure(cx, "m_rob_zak");
}

void faktury(Context& cx) {
  declare_sales_header(cx);
  if (focus_open_window(cx, "spr_obj")) return;
  call_procedure(cx, "m_rob_spr");
}

}  // namespace qel::shell::session
