// The supplier list window of the library ("dostawcy"): modal, always on
// top, centred, captioned " Kartoteka dostawców"; a read-only grid over the
// suppliers (alias DST) and read-only boxes with the current supplier's
// details, which show_short_dst fills. Nothing in the system opens it.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/grid_view.h"
#include "platform/ui/window.h"
#include "shell/lib/alias_rows.h"

namespace qel {
class Context;
}

namespace qel::shell::lib {

class SupplierList : public ui::Window {
 public:
  SupplierList(Context& cx, QWidget* parent = nullptr);

  ui::GridView& grid() { return *grid_; }
  // The detail box of a field (nazwa, nazwa_1, … fax); null for another name.
  QLineEdit* box(const std::string& field) const;
  QPushButton& delete_button() { return *delete_; }

  // show_short_dst: the boxes from the current supplier of DST, read-only;
  // the delete button reads "Przywróć" for a supplier whose stat_acc is "A".
  void show_short_dst();

 private:
  Context& cx_;
  std::unique_ptr<AliasRows> rows_;
  ui::GridView* grid_ = nullptr;
  std::map<std::string, QLineEdit*> boxes_;
  QPushButton* delete_ = nullptr;
};

// dostawcy(): opens the window modal under the handle dst_obj and waits until it closes.
void dostawcy(Context& cx);

}  // namespace qel::shell::lib
