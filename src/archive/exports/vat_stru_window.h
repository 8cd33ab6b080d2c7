// "Struktura VAT-u, dekrety": the per-rate amounts of a registered document,
// its decree accounts and contract, its header's number and dates.
#pragma once
#include <array>
#include <memory>

#include "archive/exports/vat_structure.h"
#include "platform/ui/window.h"

namespace Ui {
class VatStruWindow;
}

namespace qel::archive::exports {

class VatStruWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit VatStruWindow(Context& cx, QWidget* parent = nullptr);
  ~VatStruWindow() override;
  VatStructure& model() { return model_; }
  // The administrator's right click on "Rezygnacja".
  void unlock_amounts();
  // A right click on a date field: asked, confirmed by the correction code.
  void unlock_date(bool sale);
  void zapisz_dekrety();
  void zapisz_vat();
  void kontrakt();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void show_amounts();
  void date_left(bool sale);
  Context& cx_;
  VatStructure model_;
  std::unique_ptr<Ui::VatStruWindow> ui_;
  std::array<ui::TextBox*, 16> nets_{};
  std::array<ui::TextBox*, kTaxedRates> vats_{};
};

}  // namespace qel::archive::exports
