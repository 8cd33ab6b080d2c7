// The one process-wide state of the program, made explicit: the variable
// store, the store's work areas, the window registry and the dialog service,
// the clock, the error hook and the procedure registry. The program makes one;
// every test makes a fresh one on a temporary data folder. Nothing else is
// global. Services of higher layers are held by shared_ptr so that this
// header needs only their names.
#pragma once
#include <filesystem>
#include <memory>

#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/core/registry.h"

namespace qel {

namespace vars { class VarStore; }
namespace store { class Session; }
namespace ui { class WindowRegistry; class DialogService; }
namespace data { class Runtime; }
namespace shell::services { class State; }

class Context {
 public:
  Context();
  explicit Context(std::shared_ptr<Clock> clock);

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
  std::shared_ptr<data::Runtime> data;  // open databases, the program's end hook
  // the shell services' run state: outside programs, a text printout under way, FTP
  std::shared_ptr<shell::services::State> services;

 private:
  std::shared_ptr<Clock> clock_;
  ErrorSink errors_;
  Registry registry_;
  std::filesystem::path data_dir_;
};

}  // namespace qel
