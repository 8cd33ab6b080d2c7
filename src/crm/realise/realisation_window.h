// The realisation dialog crm_real, modal: the closing comment, the decision,
// the satisfaction and the consents of a task in progress, or its hand-over.
// The form and its save are realisation.h's.
#pragma once
#include <memory>
#include <string>

#include "crm/realise/realisation.h"
#include "platform/ui/window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace qel {
class Registry;
}
namespace qel::ui {
class OptionGroup;
}

namespace qel::crm {

class RealisationWindow : public ui::Window {
  Q_OBJECT

 public:
  RealisationWindow(Context& cx, uint32_t rec, const std::string& caption,
                    QWidget* parent = nullptr);

  const RealForm& form() const { return form_; }
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void get_prac();

 private:
  void build();
  void take_form();
  void hand_over(bool on);

  Context& cx_;
  RealForm form_;
  QPlainTextEdit* komentarz_ = nullptr;
  ui::OptionGroup *decyzja_ = nullptr, *sposob_ = nullptr, *poziom_ = nullptr;
  QCheckBox *strac_ = nullptr, *oferta_ = nullptr, *przekaz_ = nullptr;
  QCheckBox *zgoda_ = nullptr, *zgoda_2_ = nullptr, *flup_ = nullptr;
  QLineEdit* prac_ = nullptr;
  QLabel* prac_name_ = nullptr;
  QPushButton* bt_prac_ = nullptr;
};

void register_realisation(Registry& r);

}  // namespace qel::crm
