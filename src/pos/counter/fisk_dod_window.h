// The window fisk_dod ("Ewidencja dodatkowych zdarzeń fiskalnych"), modal
// and without a close box, laid out in fisk_dod_window.ui; its behaviour is
// fiscal_events.h over the values of its fields.
#pragma once
#include <memory>

#include "pos/counter/fiscal_events.h"
#include "shell/users/maly_form.h"

namespace Ui {
class FiskDodWindow;
}
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class TextBox;
}

namespace qel::pos {

class FiskDodWindow : public shell::users::MalyForm {
  Q_OBJECT

 public:
  explicit FiskDodWindow(Context& cx, QWidget* parent = nullptr);
  ~FiskDodWindow() override;
  const FiskDod& state() const { return f_; }

  Q_INVOKABLE void pole_licz();
  Q_INVOKABLE void description_typed(int k);
  Q_INVOKABLE void fiskalizuj();
  Q_INVOKABLE void raport_dobowy();
  Q_INVOKABLE void raport_okresowy();
  Q_INVOKABLE void wysuw();
  Q_INVOKABLE void go();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void read_fields();
  void set_mode();
  void payment_ticked(int which, bool on);

  Context& cx_;
  std::unique_ptr<Ui::FiskDodWindow> ui_;
  FiskDod f_;
};

void register_fisk_dod(Registry& r);

}  // namespace qel::pos
