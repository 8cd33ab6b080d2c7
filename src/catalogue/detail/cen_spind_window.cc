/*
 * Shows one product's special prices in a grid over the CST list, with edit boxes for the current
 * row. Moving or clicking in the grid runs pokaz, which fills the boxes and remembers the row in
 * shown_. Saving combines that remembered row with what the boxes hold, and deleting works on the
 * list's current row. The constructor has to build CST before the grid that reads it, and the
 * destructor closes it again.
 */
#include "catalogue/detail/cen_spind_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "catalogue/picker/picker_work_cursor.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/utf8.h"
#include "platform/vars/var_store.h"
#include "trade/trade_env.h"
#include "ui_cen_spind_window.h"

namespace qel::catalogue {
namespace {

using ui::q;

// Three decimals are kept, so a price loaded into a box and saved unchanged does not lose its last
// digit.
QString price_text(double v) {
  return q(text::alltrim(text::str(v, 12, 3)));
}

// A typed comma is the decimal point.
double price_of(const QLineEdit* e) {
  return text::val(e->text().replace(',', '.').toStdString());
}

// Text that is not a date becomes a blank date, so the save receives an empty value and not an
// error.
Date date_of(const QLineEdit* e) {
  return text::ctod(e->text().toStdString()).value_or(Date());
}

}  // namespace

SpecialPricesWindow::SpecialPricesWindow(Context& cx, double ind, QWidget* parent)
    : ui::Window(parent, {.close_box = false}),
      cx_(cx),
      ind_(ind),
      ui_(std::make_unique<Ui::SpecialPricesWindow>()) {
  ui_->setupUi(this);
  date_boxes({"pole_data_od", "pole_data_do"});
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  set_escape_closes(true);
  const SpecialProduct p = special_product(cx_, ind_);
  ui_->pole_indeks->setText(q(trade::int_text(p.indeks)));
  ui_->pole_nazwa->setText(q(p.nazwa));
  ui_->pole_nazwa_brd->setText(q(p.nazwa_brd));
  ui_->pole_jm->setText(q(p.jedn_miary));
  ui_->pole_vat->setText(q(trade::int_text(p.vat)));
  // Currency names come from the first column of tb_wal, whose rows count from 1; cells that hold
  // no text are left out.
  if (const vars::Array* wal = cx_.vars->array("tb_wal"))
    for (size_t r = 1; r <= wal->rows(); ++r)
      if (const Value* v = wal->at(r, 1); v && v->is_text())
        ui_->pole_waluta->addItem(q(v->text()));
  // 8 integer digits and 3 decimals, the point typed as a comma too.
  for (QLineEdit* e : {ui_->pole_cenas, ui_->pole_cenar})
    e->setValidator(
        new QRegularExpressionValidator(QRegularExpression(R"(\d{0,8}([.,]\d{0,3})?)"), e));
  // Starting values for a product without entries: ZLP, from today until 30 days later. As soon as
  // a current row exists, pokaz replaces them.
  ui_->pole_waluta->setCurrentText("ZLP");
  const Date today = cx_.clock().today();
  ui_->pole_data_od->setText(q(text::dtoc(today)));
  ui_->pole_data_do->setText(q(text::dtoc(today.plus_days(30))));
  build_special_prices(cx_, ind_);
  build_grid();
  connect(ui_->bt_zapisz, &QPushButton::clicked, this, [this] { zapisz(); });
  connect(ui_->bt_usun, &QPushButton::clicked, this, [this] { usun(); });
  connect(ui_->bt_koniec, &QPushButton::clicked, this, [this] { reject(); });
  set_front_control(grid_);
}

// The source goes before the alias is closed because it reads CST. The grid widget is owned by its
// Qt parent and is not deleted here.
SpecialPricesWindow::~SpecialPricesWindow() {
  grid_ = nullptr;
  source_.reset();
  close_alias(cx_, kSpecialList);
}

void SpecialPricesWindow::build_grid() {
  source_ = std::make_unique<ui::AliasGridSource>(cx_, kSpecialList);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  auto col = [&](const char* f, const char* h, int w) {
    return source_->column(f, QString::fromUtf8(h), w);
  };
  // A computed column: it joins the first two name lines with one space, although CST holds four.
  ui::GridColumn name{.name = "nazwa", .header = "Nazwa"};
  name.compute = [](const ui::GridRow& r) {
    return Value(text::alltrim(r.text("nazwa_1")) + " " + text::alltrim(r.text("nazwa_2")));
  };
  name.width = 220;
  grid_->set_columns({col("kontrahent", "Kontrahent", 60), name, col("cenas", "Cena det.", 80),
                      col("waluta_s", "Wal.", 40), col("cenar", "Cena hurt..", 80),
                      col("waluta_r", "Waluta", 40), col("data_str", "Data od", 80),
                      col("data_waz", "Data do", 80)});
  // The cast is unchecked, so the form's top layout must remain a vertical box. The grid takes
  // position 1 in it, with a stretch factor of 1.
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, grid_, 1);
  connect(grid_, &ui::GridView::row_changed, this, [this] { pokaz(); });
  // A click on the row that is already current also refills the boxes, so unsaved typing is
  // replaced by the stored values.
  connect(grid_, &QAbstractItemView::clicked, this, [this] { pokaz(); });
}

void SpecialPricesWindow::activated() {
  pokaz();
}

void SpecialPricesWindow::pokaz() {
  const SpecialRow r = current_special(cx_);
  // With no current row the boxes and shown_ stay as they were.
  if (!r.present) return;
  shown_ = r;
  ui_->pole_kontrahent->setText(q(trade::int_text(r.kontrahent)));
  QLineEdit* names[] = {ui_->pole_nazwa_1, ui_->pole_nazwa_2, ui_->pole_nazwa_3, ui_->pole_nazwa_4};
  for (int i = 0; i < 4; ++i) names[i]->setText(q(r.nazwa[i]));
  ui_->pole_nip->setText(q(r.nip));
  ui_->pole_cenas->setText(price_text(r.cenas));
  ui_->pole_cenar->setText(price_text(r.cenar));
  ui_->pole_waluta->setCurrentText(q(r.waluta));
  ui_->pole_data_od->setText(q(text::dtoc(r.data_str)));
  ui_->pole_data_do->setText(q(text::dtoc(r.data_waz)));
}

SpecialEdit SpecialPricesWindow::edit() const {
  SpecialEdit e;
  e.cenas = price_of(ui_->pole_cenas);
  e.cenar = price_of(ui_->pole_cenar);
  e.waluta = ui_->pole_waluta->currentText().toStdString();
  e.data_str = date_of(ui_->pole_data_od);
  e.data_waz = date_of(ui_->pole_data_do);
  return e;
}

void SpecialPricesWindow::zapisz() {
  // Reading the row back gives shown_ the values as stored in the list. After a refused save it is
  // not reassigned, while the grid is refreshed in both cases.
  if (save_special_price(cx_, shown_, edit())) shown_ = current_special(cx_);
  if (grid_) {
    grid_->refresh();
    grid_->show_current();
    grid_->setFocus();
  }
}

void SpecialPricesWindow::usun() {
  // A successful deletion has already placed CST on the neighbouring row, so the refresh and pokaz
  // below show that one.
  if (!delete_special_price(cx_, ind_)) return;
  if (grid_) {
    grid_->refresh();
    grid_->show_current();
  }
  pokaz();
}

// False only when there is no session; otherwise true once the window has closed, whether or not
// anything was changed.
bool cen_spind(Context& cx, double ind) {
  if (!cx.session) return false;
  SpecialPricesWindow w(cx, ind);
  w.exec_modal();
  return true;
}

}  // namespace qel::catalogue
