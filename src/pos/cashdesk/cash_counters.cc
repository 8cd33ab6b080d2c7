#include "pos/cashdesk/cash_counters.h"

#include <chrono>
#include <thread>

#include "platform/core/context.h"
#include "platform/store/os/case_path.h"
#include "platform/store/os/os_file.h"
#include "platform/vars/var_store.h"

namespace qel::pos {
namespace {

namespace fs = std::filesystem;

constexpr int kLockWaitMs = 5000;

// Holds the counters' lock file (never replaced, unlike the MEM files).
class CounterLock {
 public:
  explicit CounterLock(const fs::path& folder) {
    const fs::path p = store::find_case_insensitive(folder / "KAS_NUM.LCK");
    if (file_.open(p, store::OsFile::Access::ReadWrite) != store::OsFile::OpenResult::Ok &&
        !file_.create(p, false))
      return;
    for (int waited = 0; waited <= kLockWaitMs; waited += 10) {
      if ((held_ = file_.try_lock(0, 1, true))) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~CounterLock() {
    if (held_) file_.unlock(0, 1);
  }
  bool held() const { return held_; }

 private:
  store::OsFile file_;
  bool held_ = false;
};

fs::path mem_file(const Context& cx, const char* name) {
  return store::find_case_insensitive(cx.data_dir() / name);
}

}  // namespace

double raise_counter(Context& cx, CounterFile which, std::string_view name) {
  CounterLock lock(cx.data_dir());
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
