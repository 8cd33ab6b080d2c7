// Variables private to a routine, as the system's PRIVATE gives them: the
// values the names had are kept and come back (or the names go, when they
// did not exist) once the routine's scope ends. The registration hands its
// z_* and lok_* values over this way, and the registration dialog, whose
// fields share names with the sales window's, keeps the window's values.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/context.h"
#include "platform/core/value.h"
#include "platform/vars/var_store.h"

namespace qel::sales {

class ScopedVars {
 public:
  ScopedVars(Context& cx, std::vector<std::pair<std::string, Value>> values) : cx_(cx) {
    for (auto& [name, v] : values) {
      const Value* old = cx.vars->find(name);
      kept_.emplace_back(name, old ? std::optional<Value>(*old) : std::nullopt);
      if (!old) cx.vars->declare(name, Value());
      cx.vars->set(name, std::move(v));
    }
  }
  ~ScopedVars() {
    for (auto& [name, old] : kept_) {
      if (old)
        cx_.vars->set(name, *old);
      else
        cx_.vars->release(name);
    }
  }
  ScopedVars(const ScopedVars&) = delete;
  ScopedVars& operator=(const ScopedVars&) = delete;

 private:
  Context& cx_;
  std::vector<std::pair<std::string, std::optional<Value>>> kept_;
};

}  // namespace qel::sales
