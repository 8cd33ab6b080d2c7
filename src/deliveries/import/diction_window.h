// The window "Słownik" of the import text dictionary: modeless, its list
// of pairs, the two texts of the chosen pair, "dodaj do listy", "usuń wpis".
#pragma once
#include <vector>

#include "deliveries/import/dictionary_edit.h"
#include "platform/ui/window.h"

class QLineEdit;
class QTableWidget;

namespace qel {
class Registry;
}

namespace qel::deliveries {

class DictionWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit DictionWindow(Context& cx);

  QTableWidget* list() const { return list_; }
  void dodaj();
  void usun();

 private:
  void show_list();
  void take_row(int row);

  Context& cx_;
  std::vector<DictEntry> entries_;
  QTableWidget* list_;
  QLineEdit* brd_;
  QLineEdit* pl_;
};

void register_diction(Registry& r);

}  // namespace qel::deliveries
