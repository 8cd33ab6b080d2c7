// The cash voucher dialog kasa_kpw ("Operacje kasowe"): one free cash
// operation of a till, KP (money in) or KW (money out), in cash or by card,
// with a contractor and a description; saving checks the amount, the
// contractor text and the description and hands the operation to
// rob_op_kas, then the dialog closes in every case. rob_kpkw opens it
// modally as kpw_obj for a till.
#pragma once
#include "shell/users/maly_form.h"

class QLabel;
class QPushButton;

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class OptionGroup;
class TextBox;
}  // namespace qel::ui

namespace qel::pos {

class KasaKpw : public shell::users::MalyForm {
  Q_OBJECT

 public:
  explicit KasaKpw(Context& cx, QWidget* parent = nullptr);

  ui::OptionGroup* rodzaj() const { return rodzaj_; }
  ui::OptionGroup* opc_ktr() const { return opc_ktr_; }
  ui::OptionGroup* gotkart() const { return gotkart_; }
  QLabel* lab_kpw() const { return lab_kpw_; }

  void set_till(int till);
  // The start values of the class's own initialisation.
  Q_INVOKABLE void init_values();
  Q_INVOKABLE void kind_chosen(int value);
  Q_INVOKABLE void contractor_kind(int value);
  Q_INVOKABLE void code_typed();
  // Double click or F2 in the code field.
  Q_INVOKABLE void pick_contractor();
  // Either save button: true when the operation was recorded.
  Q_INVOKABLE bool save(bool print);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build();
  std::string kind_letter() const;

  Context& cx_;
  ui::OptionGroup* rodzaj_ = nullptr;
  ui::OptionGroup* opc_ktr_ = nullptr;
  ui::OptionGroup* gotkart_ = nullptr;
  QLabel* lab_kpw_ = nullptr;
};

// rob_kpkw(till): the dialog for that till, modal.
void rob_kpkw(Context& cx, int till);

void register_kasa_kpw(Registry& r);

}  // namespace qel::pos
