// "Nowe zadanie" (crm_zad14), modal, no close box, Esc does nothing: the
// thank-you task proposed from a contract record, saved or declined.
#pragma once
#include <array>

#include "crm/vehicle/thanks_task.h"
#include "platform/ui/window.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::crm {

class ThanksTaskWindow : public ui::Window {
  Q_OBJECT

 public:
  ThanksTaskWindow(Context& cx, uint32_t rek, QWidget* parent = nullptr);
  ThanksForm form() const;
  uint32_t saved() const { return saved_; }
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void znajdz_samochod();
  Q_INVOKABLE void get_ktnt();

 private:
  QLineEdit* line(const char* name) const;

  Context& cx_;
  ThanksForm form_;
  uint32_t saved_ = 0;
  QPlainTextEdit* tresc_ = nullptr;
};

void register_thanks_task(Registry& r);

}  // namespace qel::crm
