// The supplier card info_dst: the supplier's boxes in view and edit state,
// the notes file, the contact persons, the stored documents, and the pages
// "Zamówienia ulokowane" and "Ostatnie zakupy". Opened modally under
// dst_obj with the supplier code; the layout is info_dst_window.ui.
#pragma once
#include <memory>

#include "contractors/card/supplier_card.h"
#include "platform/ui/window.h"

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace Ui {
class InfoDstWindow;
}
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class TextBox;
}

namespace qel::contractors {

class SupplierOrdersPage;
class SupplierPurchasesPage;

class InfoDstWindow : public ui::Window {
  Q_OBJECT

 public:
  InfoDstWindow(Context& cx, double code, QWidget* parent = nullptr);
  ~InfoDstWindow() override;

  double code() const { return code_; }
  bool editing() const { return editing_; }
  QTabWidget* pages() const;
  SupplierOrdersPage* orders_page() const { return orders_; }
  SupplierPurchasesPage* purchases_page() const { return purchases_; }

  Q_INVOKABLE void zaladuj();
  Q_INVOKABLE void popraw();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void koniec();
  Q_INVOKABLE void kontakty();
  Q_INVOKABLE void dokumenty();

 private:
  void show_values(const SupplierValues& v);
  SupplierValues read_values() const;
  void set_editable(bool on);
  void closing();

  Context& cx_;
  double code_;
  bool editing_ = false;
  uint32_t goods_record_ = 0;
  SupplierOrdersPage* orders_ = nullptr;
  SupplierPurchasesPage* purchases_ = nullptr;
  std::unique_ptr<Ui::InfoDstWindow> ui_;
};

// The card's opening and closing without a display: the orders list built
// with its first row selected, then the closing work.
void info_dst_headless(Context& cx, double code);

void register_info_dst(Registry& r);

}  // namespace qel::contractors
