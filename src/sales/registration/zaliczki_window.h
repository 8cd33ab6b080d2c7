// The registration dialog's window (zaliczki): the layout of zaliczki.ui
// over the dialog's field variables (advances.h); the sales window's values
// of the shared names are kept aside while it is open.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/value.h"
#include "platform/ui/window.h"

namespace Ui {
class Zaliczki;
}
namespace qel {
class Context;
}

namespace qel::sales {

class ScopedVars;

class ZaliczkiWindow : public ui::Window {
  Q_OBJECT

 public:
  ZaliczkiWindow(Context& cx, const std::vector<Value>& args);
  ~ZaliczkiWindow() override;

  void pull();
  void push();
  Q_INVOKABLE void rejestracja();
  Q_INVOKABLE void rezygnacja();

 private:
  void run(const std::function<void()>& f);

  Context& cx_;
  std::unique_ptr<ScopedVars> kept_;
  std::unique_ptr<Ui::Zaliczki> ui_;
  bool pushing_ = false;
};

}  // namespace qel::sales
