/*
 * Puts the rows of the work alias SP_TMP into a grid, with the details of the current row in
 * fields beside it and buttons to move a row or print the list. The constructor opens the model
 * first, then ties the grid to the alias and wires the signals. Each row change runs show_row,
 * which refills the fields from the model and switches the buttons. Moving and printing are done
 * by the model; the window then redraws grid and fields, so both show the state after the work.
 */
#include "service/workshop/spady_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"
#include "ui_spady_window.h"

namespace qel::service {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}
QString u(const char* s) {
  return QString::fromUtf8(s);
}

// A call with too few arguments yields an empty Value instead of reading past the end.
Value arg(std::vector<Value>& a, size_t i) {
  return i < a.size() ? a[i] : Value();
}

}  // namespace

SpadyWindow::SpadyWindow(Context& cx, double pozycja, double zlecenie, std::string typ)
    : ui::Window(nullptr, {}),
      cx_(cx),
      model_(cx, pozycja, zlecenie, std::move(typ)),
      ui_(std::make_unique<Ui::SpadyWindow>()) {
  ui_->setupUi(this);
  setObjectName("spady");
  set_escape_closes(true);
  // Comes before the caption is read and before the grid source is tied to SP_TMP.
  model_.open();
  setWindowTitle(q(model_.caption()));
  src_ = std::make_unique<ui::AliasGridSource>(cx_, "SP_TMP");
  grid_ = new ui::GridView(*src_, ui_->grid_box);
  grid_->setObjectName("Grid1");
  // Rows with indeks 0 show blank index and reservation cells. The quantity cell takes the larger
  // of ilosc and jednostki, so 0 and 1.5 show 1.5.
  grid_->set_columns({
      src_->computed("ALLTRIM(kod) + ALLTRIM(kod_prod) + ALLTRIM(oper_mb)", "Kod", 90),
      src_->computed("ALLTRIM(ALLTRIM(nazwa) + ALLTRIM(opis_1)) + ' ' + ALLTRIM(opis_2)", "Nazwa",
                     220),
      src_->computed("IIF(indeks = 0, '', STR(indeks, 8))", "Indeks", 60),
      src_->computed("MAX(ilosc, jednostki)", u("Ilość"), 55),
      src_->computed("IIF(indeks = 0, '', STR(rezerwacja, 12, 3))", "Rezerw.", 60),
      src_->column("CENAR", "Cena netto", 65),
      src_->column("STAWKA", "St.", 25),
      src_->column("STATUS", "Stat.", 35),
      src_->column("ZLECENIE", "Zlecenie", 55),
      src_->column("DATA", "z dnia", 70),
      src_->column("TIME_REJ", "Data rej.", 110),
      src_->column("USER_REJ", u("Użytk."), 40),
      src_->column("TIME_UPD", "Data kor.", 110),
      src_->column("USER_UPD", u("Użytk."), 40),
      src_->column("ZLEC_NEW", "Nowe zlec.", 60),
      src_->column("DATA_NEW", "z dnia", 70),
  });
  auto* lay = new QVBoxLayout(ui_->grid_box);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(grid_);
  connect(grid_, &ui::GridView::row_changed, this, [this](qint64) { show_row(); });
  connect(ui_->bt_przenies, &QPushButton::clicked, this, [this] { bt_przenies(); });
  connect(ui_->bt_drukuj, &QPushButton::clicked, this, [this] { bt_drukuj(); });
  connect(ui_->bt_end, &QPushButton::clicked, this, [this] { close(); });
  grid_->show_current();
  show_row();
  set_front_control(grid_);
}

// Defined here because the header only forward-declares Ui::SpadyWindow and unique_ptr needs the
// full type to delete it.
SpadyWindow::~SpadyWindow() = default;

void SpadyWindow::show_row() {
  const RejectedDetails d = model_.details();
  ui_->pole_kod->setText(q(d.kod));
  ui_->pole_opis1->setText(q(d.opis_1));
  ui_->pole_opis2->setText(q(d.opis_2));
  ui_->pole_ilosc->setText(q(d.ilosc));
  ui_->pole_rez->setText(q(d.rezerwacja));
  ui_->pole_zlec->setText(q(d.zlecenie));
  ui_->pole_data->setText(q(d.data));
  const bool waiting = model_.current_waiting();
  ui_->bt_przenies->setEnabled(waiting);
  // No removal is defined for it; it stands beside the move as its twin.
  ui_->bt_usun->setEnabled(waiting);
  ui_->bt_drukuj->setEnabled(model_.rows() > 0);
}

void SpadyWindow::bt_przenies() {
  // Tested again although the button is disabled then: the method is public and can be called
  // without it.
  if (!model_.current_waiting()) return;
  model_.move_current();
  grid_->refresh();
  grid_->show_current();
  show_row();
}

void SpadyWindow::bt_drukuj() {
  if (model_.rows() > 0) model_.print();
  grid_->refresh();
  show_row();
}

// Two names are registered: the window class entry builds the window, and plain "spady" forwards
// its arguments to that entry.
void register_spady(Registry& r) {
  ui::add_window_class(r, "spady", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // A third argument that is missing or not text becomes an empty type.
    const Value t = arg(a, 2);
    return new SpadyWindow(cx, arg(a, 0).number(), arg(a, 1).number(),
                           t.is_text() ? t.text() : std::string());
  });
  r.add("spady", [](Context& cx, std::vector<Value>& a) {
    // Looked up at each call, not at registration; false is returned when the entry is absent.
    const Procedure* c = cx.registry().find(ui::class_entry("spady"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::service
