/*
 * Carries the co-operation settings between a CoopForm and the ser_* and def_* variables. Both
 * copies of DEF.MEM use the same def_* names, so they are handled one after the other: values are
 * taken or written for one copy before the other copy's values replace them in memory.
 */
#include "service/options/coop_settings.h"

#include "platform/core/context.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/settings/folder_settings.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

namespace st = shell::settings;

double num(Context& cx, const char* n) {
  return trade::var_num(cx, n);
}

// An empty path covers every failure: no folder, no such name in it, or a file that does not
// exist. Callers therefore test just empty().
std::filesystem::path car_service_file(Context& cx, const char* file) {
  const std::filesystem::path dir = st::folder_path(cx, st::Folder::CarService);
  if (dir.empty()) return {};
  std::filesystem::path p = st::file_in(dir, file);
  return !p.empty() && std::filesystem::exists(p) ? p : std::filesystem::path();
}

void set(Context& cx, const char* n, double v, int dec = 1) {
  trade::set_var(cx, n, Value(v, dec));
}

}  // namespace

CoopForm read_coop_settings(Context& cx) {
  st::read_group(cx, st::groups::kSerwis);
  st::read_group(cx, st::groups::kDef);
  CoopForm f;
  f.pole_pth = trade::var_text(cx, "ser_pth");
  f.pole_yop = trade::var_text(cx, "ser_pth_yop");
  f.pole_sys = num(cx, "ser_sys");
  f.pole_firm = num(cx, "ser_firm");
  // These two have to be taken before the restore below, which puts the other copy's margins into
  // the same variables.
  f.prcS_QEL = num(cx, "def_mrS");
  f.prcD_QEL = num(cx, "def_mrD");
  // Without the car-service copy the restore is skipped, and the VUD column and the consents show
  // this system's own values.
  if (const auto copy = car_service_file(cx, "DEF.MEM"); !copy.empty())
    cx.vars->restore(copy, vars::Restore::Additive);
  f.prcS_VUD = num(cx, "def_mrS");
  f.prcD_VUD = num(cx, "def_mrD");
  f.prcG_VUD = num(cx, "def_mrG");
  f.ch_RW = num(cx, "def_RW") != 0;
  f.ch_del = num(cx, "def_del") != 0;
  f.ch_dod = num(cx, "def_dod") != 0;
  // The car-service copy was only read for showing: this system's margins stay in force.
  st::read_group(cx, st::groups::kDef);
  return f;
}

void save_coop_settings(Context& cx, const CoopForm& f) {
  trade::set_var(cx, "ser_pth", Value(f.pole_pth));
  trade::set_var(cx, "ser_pth_yop", Value(f.pole_yop));
  set(cx, "ser_sys", f.pole_sys, 0);
  set(cx, "ser_firm", f.pole_firm, 0);
  // ser_pth is set and written before the car-service folder is looked up further down, so a path
  // changed in this form already decides where the second copy goes.
  st::write_group(cx, st::groups::kSerwis);
  auto consents = [&] {
    set(cx, "def_RW", f.ch_RW ? 1 : 0, 0);
    set(cx, "def_del", f.ch_del ? 1 : 0, 0);
    set(cx, "def_dod", f.ch_dod ? 1 : 0, 0);
  };
  set(cx, "def_mrS", f.prcS_QEL);
  set(cx, "def_mrD", f.prcD_QEL);
  set(cx, "def_mrG", f.prcD_QEL);
  consents();
  st::write_group(cx, st::groups::kDef);
  // Without MAIN.DBF the second copy is not written, and the VUD margins of the form are stored
  // nowhere.
  if (car_service_file(cx, "MAIN.DBF").empty()) return;
  set(cx, "def_mrS", f.prcS_VUD);
  set(cx, "def_mrD", f.prcD_VUD);
  set(cx, "def_mrG", f.prcG_VUD);
  consents();
  st::write_group(cx, st::groups::kDef, st::Folder::CarService);
}

bool may_set_coop(Context& cx) {
  // The letter may stand anywhere in has_status; only a refusal shows a message.
  if (trade::var_text(cx, "has_status").find('A') != std::string::npos) return true;
  if (cx.dialogs)
    cx.dialogs->tell("Do tej opcji ma dostępy jedynie 'A'-administrator...", "Przykro mi...", 4);
  return false;
}

}  // namespace qel::service
