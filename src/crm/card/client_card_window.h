// "Karta klienta" (crm_k_kl), modal: one client with its contact persons,
// vehicles and CRM records chosen by status and dates, printed with
// kart_kli. A changed filter makes the list out of date until refreshed.
#pragma once
#include <memory>

#include "crm/card/client_card.h"
#include "platform/ui/window.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::crm {

class ClientCardWindow : public ui::Window {
  Q_OBJECT

 public:
  ClientCardWindow(Context& cx, double client, QWidget* parent = nullptr);
  ~ClientCardWindow() override;

  bool out_of_date() const { return stale_; }
  CardFilter filter() const;
  ui::GridView* grid() const { return grid_; }
  Q_INVOKABLE void odswiez();
  Q_INVOKABLE void drukuj();

 protected:
  void activated() override;

 private:
  void build();
  void mark_stale();

  Context& cx_;
  double client_;
  CardTexts texts_;
  bool stale_ = false;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  QPlainTextEdit *opis_ = nullptr, *kntk_ = nullptr, *sam_ = nullptr;
  QLineEdit *rej_od_ = nullptr, *rej_do_ = nullptr, *ter_od_ = nullptr, *ter_do_ = nullptr;
  QCheckBox* status_[3] = {};
  QPushButton *odswiez_ = nullptr, *drukuj_ = nullptr;
};

void register_client_card(Registry& r);

}  // namespace qel::crm
