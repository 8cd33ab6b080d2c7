#include "register_all.h"

#include "platform/core/context.h"

#ifdef HAVE_QEL_DATA
#include "data/register.h"
#endif
#ifdef HAVE_QEL_TRADE
#include "trade/register.h"
#endif
#ifdef HAVE_QEL_LEGACY
#include "legacy/register.h"
#endif
#ifdef HAVE_QEL_SHELL
#include "shell/lib/register.h"
#include "shell/services/register.h"
#include "shell/settings/comm_ini.h"
#endif
#ifdef HAVE_QEL_SHELL_USERS
#include "shell/users/register.h"
#endif
#ifdef HAVE_QEL_SHELL_SESSION
#include "shell/session/register.h"
#endif
#ifdef HAVE_QEL_SHELL_STARTUP
#include "shell/startup/register.h"
#endif

namespace qel::qelsh {

void register_all(Context& cx, const std::filesystem::path& program_dir) {
  (void)cx;
  (void)program_dir;
#ifdef HAVE_QEL_DATA
  data::register_data(cx.registry());
#endif
#ifdef HAVE_QEL_SHELL
  shell::settings::register_settings(cx.registry(), program_dir / "qel.ini");
  shell::lib::register_shell_lib(cx.registry());
  shell::services::register_shell_services(cx.registry());
#endif
#ifdef HAVE_QEL_SHELL_USERS
  shell::users::register_users(cx.registry(), program_dir / "qel.ini");
#endif
#ifdef HAVE_QEL_SHELL_SESSION
  shell::session::register_session(cx.registry());
#endif
#ifdef HAVE_QEL_SHELL_STARTUP
  shell::startup::register_startup(cx.registry());
#endif
#ifdef HAVE_QEL_TRADE
  trade::register_trade(cx.registry());
#endif
#ifdef HAVE_QEL_LEGACY
  legacy::register_legacy(cx.registry());
#endif
}

}  // namespace qel::qelsh
