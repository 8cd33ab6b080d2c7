// The window "Rozliczenie dostawy niefakturowanej" over settled_view.h:
// modal, opened by the archive's "Pokaż treść" for a ZW of a delivery
// taken in before its invoice. Read-only but for "zakup unijny".
#pragma once
#include <memory>

#include "deliveries/settled_view.h"
#include "platform/ui/window.h"

class QTableWidget;

namespace qel {
class Registry;
}

namespace Ui {
class DnfPok;
}

namespace qel::deliveries {

class DnfPokWindow : public ui::Window {
  Q_OBJECT

 public:
  DnfPokWindow(Context& cx, uint32_t rek, double ne, Date dt, DateTime tm);
  ~DnfPokWindow() override;

  SettledView& model() { return model_; }
  QTableWidget* grid() const;
  void print_internal();
  void print_zw();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void show_values();
  void show_rows();

  Context& cx_;
  SettledView model_;
  std::unique_ptr<Ui::DnfPok> ui_;
};

void register_dnf_pok(Registry& r);

}  // namespace qel::deliveries
