// "Deklaracja grupy klientów" (crm_grupa), modal: one box and one button
// that walks the stages paste, decode, accept.
#pragma once
#include "platform/ui/window.h"

class QPlainTextEdit;
class QPushButton;
namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::crm {

class ClientGroupWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit ClientGroupWindow(Context& cx, QWidget* parent = nullptr);
  int stage() const { return stage_; }
  Q_INVOKABLE void next();  // the button

 private:
  void set_stage(int n);

  Context& cx_;
  int stage_ = 1;
  QPlainTextEdit* box_ = nullptr;
  QPushButton* button_ = nullptr;
};

void register_client_group(Registry& r);

}  // namespace qel::crm
