#include "pos/cashdesk/cash_counters.h"

#include <chrono>

#include "data/lock_file.h"
#include "platform/core/context.h"
#include "platform/store/os/case_path.h"
#include "platform/vars/var_store.h"

namespace qel::pos {
namespace {

namespace fs = std::filesystem;

// The counters' lock file is never replaced, unlike the MEM files; about
// the store's 5 s lock wait.
constexpr int kLockTries = 500;
constexpr auto kLockPause = std::chrono::milliseconds(10);

fs::path mem_file(const Context& cx, const char* name) {
  return store::find_case_insensitive(cx.data_dir() / name);
}

}  // namespace

double raise_counter(Context& cx, CounterFile which, std::string_view name) {
  const data::HeldLock lock(store::find_case_insensitive(cx.data_dir() / "KAS_NUM.LCK"), 0,
                            kLockTries, kLockPause);
  if (!lock.held()) {
    cx.errors().raise(err::kFileInUse, "KAS_NUM.LCK", "raise_counter");
    return 0;
  }
  const fs::path par = mem_file(cx, "NUM_PAR.MEM");
  const fs::path dok = mem_file(cx, "NUM_DOK.MEM");
  const fs::path& file = which == CounterFile::NumPar ? par : dok;
  vars::VarStore counters(&cx.errors());
  std::error_code ec;
  vars::Selection keep = vars::Selection::all();
  if (fs::exists(file, ec)) {
    if (!counters.restore(file)) return 0;
  } else if (which == CounterFile::NumDok) {
    if (fs::exists(par, ec) && !counters.restore(par)) return 0;
    for (const char* n : {"num_kp", "num_kw"})
      if (!counters.exists(n)) counters.declare(n, Value(0));
    keep = vars::Selection::list({"num_kp", "num_kw"});
  }
  const double next = counters.get(name).number() + 1;
  counters.set(name, Value(next, 0));
  if (!counters.save(file, keep)) return 0;
  if (which == CounterFile::NumPar && cx.vars) cx.vars->set(name, Value(next, 0));
  return next;
}

}  // namespace qel::pos
