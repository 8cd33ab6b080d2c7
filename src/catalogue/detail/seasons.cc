#include "catalogue/detail/seasons.h"

#include <chrono>
#include <string>

#include "data/files.h"
#include "data/lock_file.h"
#include "platform/core/context.h"
#include "platform/core/error.h"
#include "platform/store/os/case_path.h"
#include "platform/vars/var_store.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/trade_env.h"

namespace qel::catalogue {
namespace {

constexpr const char* kNames[] = {"sez_d_od", "sez_m_od", "sez_d_do", "sez_m_do"};
// SEZ.MEM is replaced whole on writing, so the lock is a file of its own.
constexpr int kLockTries = 500;
constexpr auto kLockPause = std::chrono::milliseconds(10);

// A shell without the start-up has not declared the group yet: it is
// loaded as the start-up would (read, or written with its defaults).
void ensure_group(Context& cx) {
  if (cx.vars && !cx.vars->exists("sez_d_od1"))
    shell::settings::load_group(cx, shell::settings::groups::kSez);
}

}  // namespace

Season load_season(Context& cx, int n) {
  ensure_group(cx);
  Season v{};
  const std::string k = std::to_string(n);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int>(trade::var_num(cx, kNames[i] + k));
  return v;
}

bool save_season(Context& cx, int n, const Season& v) {
  namespace settings = shell::settings;
  const data::HeldLock lock(store::find_case_insensitive(cx.data_dir() / "SEZ.LCK"), 0, kLockTries,
                            kLockPause);
  if (!lock.held()) {
    cx.errors().raise(err::kFileInUse, "SEZ.MEM", "sezon");
    return false;
  }
  ensure_group(cx);
  if (data::data_file_exists(cx, "SEZ.MEM")) settings::read_group(cx, settings::groups::kSez);
  const std::string k = std::to_string(n);
  for (size_t i = 0; i < v.size(); ++i) trade::set_var(cx, kNames[i] + k, Value(v[i]));
  return settings::write_group(cx, settings::groups::kSez);
}

}  // namespace qel::catalogue
