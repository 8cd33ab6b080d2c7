/*
 * Collects the names of all layers in a fresh registry, checks them for repeats and only then
 * moves them into the context. Window objects are attached last, when the context already holds
 * the names. A repeat ends in an exception before the context's registry is touched.
 */
#include "program/register_program.h"

#include "archive/exports/register_exports.h"
#include "archive/register_archive.h"
#include "catalogue/register_catalogue.h"
#include "contractors/register_contractors.h"
#include "crm/register_crm.h"
#include "crm/register_crm2.h"
#include "data/register_data.h"
#include "kits/register_kits.h"
#include "deliveries/register_deliveries.h"
#include "legacy/register_legacy.h"
#include "orders/register_orders.h"
#include "orders/register_orders2.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_objects.h"
#include "pos/register_pos.h"
#include "prices/register_prices.h"
#include "production/register_production.h"
#include "sales/register_sales.h"
#include "service/parts/register_service2.h"
#include "service/register_service.h"
#include "service/workshop/register_service3.h"
#include "shell/lib/register_lib.h"
#include "shell/services/register_shell_services.h"
#include "shell/session/register_session.h"
#include "shell/settings/comm_ini.h"
#include "shell/settings/installation.h"
#include "shell/startup/register_startup.h"
#include "shell/users/register_users.h"
#include "stock/register_stock.h"
#include "trade/register_trade.h"

namespace qel::program {

void register_all(Context& cx, const std::filesystem::path& program_dir) {
  // Both the settings and the users layer get this same path, so they work with one installation
  // file.
  const std::filesystem::path ini = program_dir / std::string(shell::settings::kInstallationFile);
  // The program's own names, checked before they join what the context has.
  Registry r;
  // No name may occur twice, so no layer can override another by being called later. A new layer's
  // call belongs above check_unique, or its repeats go unnoticed.
  data::register_data(r);
  shell::settings::register_settings(r, ini);
  shell::lib::register_shell_lib(r);
  shell::services::register_shell_services(r);
  shell::users::register_users(r, ini);
  shell::session::register_session(r);
  shell::startup::register_startup(r);
  trade::register_trade(r);
  catalogue::register_catalogue(r);
  contractors::register_contractors(r);
  orders::register_orders(r);
  orders::register_orders2(r);
  pos::register_pos(r);
  prices::register_prices(r);
  sales::register_sales(r);
  service::register_service(r);
  service::register_service2(r);
  service::register_service3(r);
  stock::register_stock(r);
  crm::register_crm(r);
  crm::register_crm2(r);
  legacy::register_legacy(r);
  archive::register_archive(r);
  kits::register_kits(r);
  production::register_production(r);
  deliveries::register_deliveries(r);
  archive::exports::register_exports(r);
  // Must precede take(): names the context already had may be replaced, whereas a repeat within r
  // is an error, and after the merge the two could not be told apart.
  check_unique(r);
  // r is moved from here and must not be used afterwards.
  cx.registry().take(std::move(r));
  ui::attach_objects(cx);
}

// Lists every repeated name in one message, so that all clashes can be mended in one go. Repeats
// of "a" and "b" end the text with "a, b"; with none the function simply returns.
void check_unique(const Registry& r) {
  if (r.duplicates().empty()) return;
  std::string names;
  for (const std::string& n : r.duplicates()) names += (names.empty() ? "" : ", ") + n;
  throw DuplicateName("Nazwa zarejestrowana dwa razy: " + names);
}

}  // namespace qel::program
