// The labour-rate table stw_cen ("Tabela stawek"): modal, no close box; a
// code button hands its code and rate back in glob_st_k / glob_st_w and
// closes, "Edytuj" and "Zapisz" keep the table (labour_rates.h).
#pragma once
#include <memory>

#include "platform/ui/window.h"
#include "service/workshop/labour_rates.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace Ui {
class StwCenWindow;
}

namespace qel::service {

class StwCenWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit StwCenWindow(Context& cx);
  ~StwCenWindow() override;

  // The table as the boxes hold it now.
  RateTable form() const;
  bool editing() const { return editing_; }

  void bt_code(char code);
  void bt_edytuj();
  void bt_zapisz();

 private:
  void show_table(const RateTable& t);
  void set_editing(bool on);

  Context& cx_;
  std::unique_ptr<Ui::StwCenWindow> ui_;
  bool editing_ = false;
};

void register_stw_cen(Registry& r);

}  // namespace qel::service
