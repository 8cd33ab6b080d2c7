// The one process-wide state of the program, made explicit: the variable
// store, the store's work areas, the window registry and the dialog service,
// the clock, the error hook and the procedure registry. The program makes one;
// every test makes a fresh one on a temporary data folder. Nothing else is
// global. The layers above the platform keep their run state in typed
// slots, so that the platform needs to know nothing of them.
#pragma once
#include <filesystem>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/core/registry.h"

namespace qel {

namespace vars {
class VarStore;
}
namespace store {
class Session;
}
namespace ui {
class WindowRegistry;
class DialogService;
}  // namespace ui

class Context {
 public:
  Context();
  explicit Context(std::shared_ptr<Clock> clock);
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  Clock& clock() { return *clock_; }
  void set_clock(std::shared_ptr<Clock> c) { clock_ = std::move(c); }
  ErrorSink& errors() { return errors_; }
  Registry& registry() { return registry_; }

  // The data folder (the program's current folder); relative table paths start here.
  const std::filesystem::path& data_dir() const { return data_dir_; }
  void set_data_dir(std::filesystem::path p) { data_dir_ = std::move(p); }

  // Filled by the layers that own them (see each module's make/attach function).
  std::shared_ptr<vars::VarStore> vars;
  std::shared_ptr<store::Session> session;
  std::shared_ptr<ui::WindowRegistry> windows;
  std::shared_ptr<ui::DialogService> dialogs;

  // The one T of this context, made on first use from the context (when T
  // takes it) or by default. Slots go, the last made first, before anything
  // else the context holds.
  template <class T>
  T& slot() {
    // Found by the type's number: a grid asks for its lookups' slot on every cell.
    const size_t id = slot_number<T>();
    if (id < by_number_.size() && by_number_[id]) return *static_cast<T*>(by_number_[id]);
    std::shared_ptr<T> made;
    if constexpr (std::is_constructible_v<T, Context&>)
      made = std::make_shared<T>(*this);
    else
      made = std::make_shared<T>();
    slots_.emplace_back(typeid(T), made);
    if (by_number_.size() <= id) by_number_.resize(id + 1, nullptr);
    by_number_[id] = made.get();
    return *made;
  }

 private:
  // Each slot type's number, the same in every context of the process.
  static size_t next_slot_number();
  template <class T>
  static size_t slot_number() {
    static const size_t n = next_slot_number();
    return n;
  }

  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> slots_;
  std::vector<void*> by_number_;  // the slots_ objects by their type's number
  std::shared_ptr<Clock> clock_;
  ErrorSink errors_;
  Registry registry_;
  std::filesystem::path data_dir_;
};

}  // namespace qel
