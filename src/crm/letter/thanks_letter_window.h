// crm_zad14b: the thank-you letter of one CRM record, modal, no close box:
// the template and town (stored in LIST.MEM, right D needed), the merged
// letter "do wydruku", printed as often as asked.
#pragma once
#include "crm/letter/thanks_letter.h"
#include "platform/ui/window.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::crm {

class ThanksLetterWindow : public ui::Window {
  Q_OBJECT

 public:
  ThanksLetterWindow(Context& cx, uint32_t rec, QWidget* parent = nullptr);
  bool woman() const { return woman_; }
  Q_INVOKABLE void form(bool woman);  // "M" / "K"
  Q_INVOKABLE void zapisz_szablon();
  Q_INVOKABLE void domyslne();
  Q_INVOKABLE void drukuj();
  Q_INVOKABLE void get_ktnt();

 private:
  bool right_d();

  Context& cx_;
  LetterRecord rec_;
  LetterTemplates stored_;
  bool woman_ = false;
  QPlainTextEdit *szablon_ = nullptr, *druk_ = nullptr;
  QLineEdit *miasto_ = nullptr, *osoba_ = nullptr, *tel_ = nullptr;
  QPushButton *m_ = nullptr, *k_ = nullptr;
};

void register_thanks_letter(Registry& r);

}  // namespace qel::crm
