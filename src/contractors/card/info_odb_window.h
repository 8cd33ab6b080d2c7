// The customer card info_odb ("Kartoteka odbiorcy"): the header boxes, the
// seven pages (1 "Dane klienta" here; 2 to 7 filled through page_load by
// the card pages), view and edit modes, the Save within the user's rights
// and the notes file. Opened modally under odb_obj with the customer code.
// The layout is info_odb_window.ui; the work is customer_card.h's.
//
// Pages 2 to 4 load at their first activation, 5 and 6 at every one, 7 at
// every one except the one after its own employee picker; a page is
// activated when brought to the front and when the card gets the focus back
// with it in front.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "contractors/card/card_pages.h"
#include "contractors/card/customer_card.h"
#include "platform/ui/window.h"

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace Ui {
class InfoOdbWindow;
}
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class TextBox;
}

namespace qel::contractors {

class AdvancesPage;
class CardPage;
class MarksPage;
class OrdersPage;

class InfoOdbWindow : public ui::Window {
  Q_OBJECT

 public:
  InfoOdbWindow(Context& cx, double code, QWidget* parent = nullptr);
  ~InfoOdbWindow() override;

  double code() const { return code_; }
  bool editing() const { return editing_; }
  QTabWidget* pages() const;
  OrdersPage* orders_page() const { return orders_; }
  MarksPage* marks_page() const { return marks_; }
  AdvancesPage* advances_page() const { return advances_; }
  const CardPages& card_pages() const { return card_pages_; }
  // How often each page (1..7) loaded in this opening.
  int loads(int page) const { return loads_.at(static_cast<size_t>(page)); }
  // The next activation of page 7 loads nothing (its own picker closed).
  void skip_next_crm_load() { skip_crm_ = true; }

  Q_INVOKABLE void zaladuj();
  Q_INVOKABLE void popraw();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void koniec();
  Q_INVOKABLE void kontakty();
  Q_INVOKABLE void strefa();
  Q_INVOKABLE void dokumenty();
  Q_INVOKABLE void rejestruj();
  Q_INVOKABLE void historia();
  Q_INVOKABLE void strona(int page);  // an activation of a page (1..7)

 signals:
  // A page of 2 to 7 is to fill itself (its lists emptied and built again).
  void page_load(int page);

 protected:
  void activated() override;

 private:
  void show_values(const CardValues& v);
  void typed_columns();
  CardValues read_values() const;
  void set_editable(bool on);
  void contacts_summary();
  void points_state();
  void closing();

  Context& cx_;
  double code_;
  bool editing_ = false;
  bool skip_crm_ = false;
  double balance_ = 0;
  std::array<int, 8> loads_{};
  OrdersPage* orders_ = nullptr;
  MarksPage* marks_ = nullptr;
  AdvancesPage* advances_ = nullptr;
  CardPages card_pages_;
  std::array<CardPage*, 8> pages_{};  // by page number; 1 is the card's own
  std::unique_ptr<Ui::InfoOdbWindow> ui_;
};

void register_info_odb(Registry& r);

}  // namespace qel::contractors
