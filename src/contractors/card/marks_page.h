// The card's page "Ceny, rabaty, oznaczenia": the customer's own marks for
// items (list, new mark after the product picker, stored, deleted after the
// question) and the customer's special prices and discount groups opened by
// name for users with D. While a mark is entered the card's "Popraw" is off.
#pragma once
#include <vector>

#include "contractors/card/card_page.h"
#include "contractors/records/item_marks.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace qel {
class Context;
}
namespace qel::ui {
class TextBox;
}

namespace qel::contractors {

class MarksPage : public CardPage {
  Q_OBJECT

 public:
  MarksPage(Context& cx, double code, QPushButton* card_edit, QWidget* parent = nullptr);

  const std::vector<ItemMark>& marks() const { return marks_; }
  QTableWidget* list() const { return list_; }

  void fill() override;  // the page's first activation
  Q_INVOKABLE void nowy_wpis();
  Q_INVOKABLE void zapamietaj();
  Q_INVOKABLE void usun_wpis();
  Q_INVOKABLE void ceny_specjalne();
  Q_INVOKABLE void grupa_rabatowa();

 private:
  void show_mark(int row);
  void entry(bool on);

  QPushButton* card_edit_;
  std::vector<ItemMark> marks_;
  QTableWidget* list_ = nullptr;
  QLabel* item_ = nullptr;
};

}  // namespace qel::contractors
