// opc_loj "Rabaty programu lojalnościowego": the loyalty tiers and the import
// of the programme's parts list. Modal; "Rezygnacja" and Esc close it.
#pragma once
#include <array>
#include <memory>

#include "platform/ui/window.h"
#include "service/loyalty/loyalty_tiers.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

class QLabel;
class QLineEdit;
class QRadioButton;

namespace qel::service {

class OpcLojWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit OpcLojWindow(Context& cx);
  ~OpcLojWindow() override;

  LoyaltyForm form() const;
  void bt_zapisz();
  void bt_pobierz();

 private:
  void show_list();

  Context& cx_;
  std::array<QLineEdit*, 10> uslugi_{}, towary_{};
  std::array<QLineEdit*, 3> teksty_{};
  QRadioButton* all_ = nullptr;
  QRadioButton* list_ = nullptr;
  QRadioButton* random_ = nullptr;
  QLineEdit* pth_ = nullptr;
  QLabel* postep_ = nullptr;
  QLabel* wynik_ = nullptr;
  std::unique_ptr<ui::AliasGridSource> src_;
  ui::GridView* grid_ = nullptr;
};

void register_opc_loj(Registry& r);

}  // namespace qel::service
