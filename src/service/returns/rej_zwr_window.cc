/*
 * Builds the returns register window over the ZWRS alias and registers it under the name rej_zwr.
 * The constructor opens the model first and then binds a grid to the same alias, so the list, the
 * deletion and the print all work on one table. The date boxes reach the model only when the print
 * button is clicked. Opening by name goes through a plain procedure that forwards to the window
 * class entry.
 */
#include "service/returns/rej_zwr_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "service/returns/returns_register.h"

namespace qel::service {

namespace {

class RejZwrWindow : public ui::Window {
 public:
  explicit RejZwrWindow(Context& cx) : ui::Window(nullptr, {}), cx_(cx), model_(cx) {
    setObjectName("rej_zwr");
    setWindowTitle(QString::fromUtf8("Rejestr zwrotów"));
    set_escape_closes(true);
    // Must run before the widgets are built: it sets the end date shown in pole_do, the flag that
    // enables the print button and the record that show_current() later brings up.
    model_.open();
    src_ = std::make_unique<ui::AliasGridSource>(cx_, "ZWRS");
    grid_ = new ui::GridView(*src_, this);
    grid_->setObjectName("grid_zwr");
    grid_->set_columns(
        {src_->column("MAGAZYN", "Magazyn", 50), src_->column("POZYCJA", "Pozycja", 50),
         src_->column("ZLECENIE", "Zlecenie", 60), src_->column("INDEKS", "Indeks", 60),
         src_->column("ILOSC", QString::fromUtf8("Ilość"), 60),
         src_->column("ZWROCONO", "Zwrot", 60), src_->column("CENAZ", "Cena Z.", 60),
         src_->column("CENAS", "Cena D.", 60), src_->column("CENAR", "Cena R.", 60),
         src_->column("UWAGI", "Uwagi", 150), src_->column("TIME_REJ", "Rejestr.", 110),
         src_->column("USER_REJ", "Kto", 40)});
    // Same test and tolerance as outstanding() in the register, so change both together or the
    // colours and the printed list will disagree. ILOSC 3 with ZWROCONO 1 is yellow; 3 with 3
    // falls through to grey.
    grid_->set_row_style(ui::first_match({{[](const ui::GridRow& r) {
                                             return std::fabs(r.number("ILOSC") -
                                                              r.number("ZWROCONO")) > 1e-9;
                                           },
                                           QColor(255, 255, 0)}},
                                         [](const ui::GridRow&) { return QColor(192, 192, 192); }));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(grid_);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Zwroty w okresie:", this));
    od_ = new ui::TextBox(this);
    od_->setObjectName("pole_od");
    ui::date_box(od_);
    row->addWidget(od_);
    row->addWidget(new QLabel("do:", this));
    do_ = new ui::TextBox(this);
    do_->setObjectName("pole_do");
    ui::date_box(do_);
    do_->setText(QString::fromStdString(text::dtoc(model_.to)));
    row->addWidget(do_);
    auto* drk = new QPushButton(QString::fromUtf8("drukuj nieprzyjęte"), this);
    drk->setObjectName("bt_drk");
    // Set once from the scan at opening, which covers the whole register and not the chosen
    // period.
    drk->setEnabled(model_.any_outstanding());
    auto* end = new QPushButton("Koniec", this);
    end->setObjectName("bt_end");
    row->addWidget(drk);
    row->addWidget(end);
    lay->addLayout(row);
    // An empty start leaves the period open at its beginning, while an empty end makes
    // fill_print() pass over every line.
    connect(drk, &QPushButton::clicked, this, [this] {
      model_.from = date_of(od_);
      model_.to = date_of(do_);
      model_.print();
    });
    connect(end, &QPushButton::clicked, this, [this] { close(); });
    set_key_preview([this](QKeyEvent& e) {
      // The focus test leaves Ctrl+Del to the date boxes while they are being edited. In the grid
      // the key counts as handled even when the deletion is refused.
      if (e.key() == Qt::Key_Delete && (e.modifiers() & Qt::ControlModifier) && grid_->hasFocus()) {
        if (model_.delete_current()) grid_->refresh();
        return true;
      }
      return false;
    });
    grid_->show_current();
    set_front_control(grid_);
  }

 private:
  // Reads by position, year first: characters 0-3, 5-6 and 8-9, whatever the separators are. Text
  // of another length than ten, or an impossible day, gives the empty date.
  static Date date_of(QLineEdit* e) {
    const std::string t = text::alltrim(e->text().toStdString());
    if (t.size() != 10) return {};
    auto d = Date::from_ymd(std::stoi(t.substr(0, 4)), std::stoi(t.substr(5, 2)),
                            std::stoi(t.substr(8, 2)));
    return d ? *d : Date();
  }

  Context& cx_;
  ReturnsRegister model_;
  std::unique_ptr<ui::AliasGridSource> src_;
  ui::GridView* grid_ = nullptr;
  QLineEdit* od_ = nullptr;
  QLineEdit* do_ = nullptr;
};

}  // namespace

void register_rej_zwr(Registry& r) {
  ui::add_window_class(r, "rej_zwr", [](Context& cx, std::vector<Value>&) -> QWidget* {
    return new RejZwrWindow(cx);
  });
  r.add("rej_zwr", [](Context& cx, std::vector<Value>& a) {
    // The class entry is looked up at each call, not at registration; if it is not found the
    // caller gets false.
    const Procedure* c = cx.registry().find(ui::class_entry("rej_zwr"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::service
