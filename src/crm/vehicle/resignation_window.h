// "Rezygnacja z zapisu" (crm_esc), modal, without a close box: one of its
// four buttons records the lost sale or the planned contact and closes it;
// a user with right "O" may also leave by a right click on the reason text.
#pragma once
#include <array>

#include "crm/vehicle/resignation.h"
#include "platform/ui/window.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::crm {

class ResignationWindow : public ui::Window {
  Q_OBJECT

 public:
  ResignationWindow(Context& cx, double arg, QWidget* parent = nullptr);

  uint32_t saved() const { return saved_; }
  Q_INVOKABLE void strac();
  Q_INVOKABLE void kontakt(int days);
  // The right click on the reason text.
  Q_INVOKABLE void powod_right_click();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void reasons_changed();
  void save(int days);

  Context& cx_;
  ResignationForm form_;
  std::array<QCheckBox*, 8> boxes_{};
  QPlainTextEdit *powod_ = nullptr, *uwagi_ = nullptr;
  QPushButton* strac_ = nullptr;
  uint32_t saved_ = 0;
};

void register_resignation(Registry& r);

}  // namespace qel::crm
