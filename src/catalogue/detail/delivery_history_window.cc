/*
 * Shows the delivery history of one product and turns button presses into calls on the list
 * functions. On activation the list is rebuilt in T_DST, the grid and sum label are refreshed from
 * it, and the boxes are filled from the DSP record behind the current row. Correction is a mode:
 * the first press opens the boxes, the second saves and closes them. The contract picker exchanges
 * its values through shared variables, and the activation that follows it must leave the boxes
 * alone.
 */
#include "catalogue/detail/delivery_history_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/picker/picker_work_cursor.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/utf8.h"
#include "platform/vars/var_store.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_delivery_history_window.h"

namespace qel::catalogue {
namespace {

using ui::q;

// The wide field leaves room for large values and the padding is then trimmed: 2.5 with three
// decimals shows as 2.500.
QString number_text(double v, int dec) {
  return q(text::alltrim(text::str(v, 16, dec)));
}

// Text that is not a date becomes an empty Date, which the export takes as no lower limit when it
// comes from pole_od.
Date date_of(const QLineEdit* e) {
  return text::ctod(e->text().toStdString()).value_or(Date());
}

}  // namespace

DeliveryHistoryWindow::DeliveryHistoryWindow(Context& cx, double ind, QWidget* parent)
    : ui::Window(parent), cx_(cx), ind_(ind), ui_(std::make_unique<Ui::DeliveryHistoryWindow>()) {
  ui_->setupUi(this);
  date_boxes({"pole_od", "pole_do", "pole_knot_dt"});
  set_escape_closes(true);
  store::Session& s = *cx_.session;
  ui_->pole_indeks->setText(q(trade::int_text(ind_)));
  // The goods record stands on the product when the window opens.
  ui_->pole_towar->setText(q(text::alltrim(trade::txt(s, "CN", "kod_prod")) + "  -  " +
                             text::alltrim(trade::txt(s, "CN", "nazwa"))));
  ui_->pole_do->setText(q(text::dtoc(cx_.clock().today())));
  ui_->pole_folder->setText(q(text::alltrim(trade::var_text(cx_, "has_folder"))));
  // The cursor has to exist before build_grid attaches a source to it; its rows come with the
  // first activation.
  make_delivery_list(cx_);
  build_grid();
  connect(ui_->bt_popraw, &QPushButton::clicked, this, [this] { popraw(); });
  connect(ui_->bt_knot, &QPushButton::clicked, this, [this] { kontrakt(); });
  connect(ui_->bt_usun, &QPushButton::clicked, this, [this] { usun(); });
  connect(ui_->bt_eksport, &QPushButton::clicked, this, [this] { eksport(); });
  connect(ui_->bt_rezygnacja, &QPushButton::clicked, this, [this] { reject(); });
  // textEdited fires for typing but not for setText, so writing the upper-case text back does not
  // call this again. setText moves the cursor to the end, hence the saved position.
  connect(ui_->pole_kontr, &QLineEdit::textEdited, this, [this](const QString& t) {
    const int at = ui_->pole_kontr->cursorPosition();
    ui_->pole_kontr->setText(t.toUpper());
    ui_->pole_kontr->setCursorPosition(at);
  });
  set_front_control(grid_);
}

// The source is released before the cursor it reads is closed. Only the pointer to the grid is
// dropped here; the widget is a child of the window and Qt deletes it.
DeliveryHistoryWindow::~DeliveryHistoryWindow() {
  grid_ = nullptr;
  source_.reset();
  close_alias(cx_, kDeliveryList);
}

void DeliveryHistoryWindow::build_grid() {
  source_ = std::make_unique<ui::AliasGridSource>(cx_, kDeliveryList);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  auto col = [&](const char* f, const char* h, int w) {
    return source_->column(f, QString::fromUtf8(h), w);
  };
  auto computed = [](const char* name, const char* h, int w,
                     std::function<Value(const ui::GridRow&)> fn) {
    ui::GridColumn c{.name = name, .header = QString::fromUtf8(h)};
    c.compute = std::move(fn);
    c.width = w;
    return c;
  };
  grid_->set_columns(
      {col("data", "Data", 80),
       computed("dokument", "Dokument", 180,
                [](const ui::GridRow& r) {
                  return Value(text::alltrim(r.text("dokument_k")) + "  (" +
                               text::alltrim(r.text("dokument")) + ")");
                }),
       col("z_dnia", "z dnia", 80), col("weszlo", "Ilość", 70), col("zeszlo", "Zeszło", 70),
       computed("stan", "Pozostało", 70,
                [](const ui::GridRow& r) {
                  // A used-up batch shows an empty cell in place of 0.000.
                  const double v = r.number("stan");
                  return v == 0 ? Value("") : Value(v, 3);
                }),
       computed("cenaz", "Cena z.", 70,
                [](const ui::GridRow& r) { return Value(trade::r2(r.number("cenaz")), 2); }),
       col("kontr_kat", "Kontrakt", 60), col("lokal", "Lokalizacja", 80),
       col("seria", "Seria", 100), col("time_rej", "Time", 130)});
  // Batches with a remaining quantity are yellow, used-up ones grey.
  grid_->set_row_style(ui::first_match(
      {{[](const ui::GridRow& r) { return r.number("stan") != 0; }, QColor(255, 255, 0)}},
      [](const ui::GridRow&) { return QColor(240, 240, 240); }));
  // The cast holds only while the window's top layout in the .ui file is a QVBoxLayout. The grid
  // goes in after its first item and takes the spare height.
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, grid_, 1);
  connect(grid_, &ui::GridView::row_changed, this, [this] { pokaz(); });
  // Also reloads the boxes on a click that does not change the row.
  connect(grid_, &QAbstractItemView::clicked, this, [this] { pokaz(); });
}

void DeliveryHistoryWindow::activated() {
  // The flag is good for one activation. A rebuild here would end in pokaz, which would overwrite
  // the contract just picked and any other unsaved text.
  if (skip_build_) {
    skip_build_ = false;
    return;
  }
  odswiez();
  pokaz();
}

void DeliveryHistoryWindow::odswiez() {
  // The result is not needed: after a refused lock the list is empty, and the label then shows
  // 0.000.
  build_delivery_history(cx_, ind_);
  show_list();
}

void DeliveryHistoryWindow::show_list() {
  ui_->lbl_suma->setText(q(delivery_sum_text(delivery_sum(cx_))));
  if (grid_) {
    grid_->refresh();
    grid_->show_current();
  }
}

// 0 stands for no current row. batch_view answers it with present = false, and popraw and usun
// write nothing for it.
double DeliveryHistoryWindow::current_record() const {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, kDeliveryList) || s.eof(kDeliveryList)) return 0;
  return trade::num(s, kDeliveryList, "rekord");
}

void DeliveryHistoryWindow::pokaz() {
  const BatchView v = batch_view(cx_, ind_, current_record());
  // With no batch to show, the boxes keep their previous content.
  if (!v.present) return;
  ui_->pole_data->setText(q(text::dtoc(v.data)));
  ui_->pole_dokument->setText(q(v.dokument));
  ui_->pole_dokument_k->setText(q(v.dokument_k));
  ui_->pole_cenaz->setText(number_text(v.cenaz, 4));
  ui_->pole_weszlo->setText(number_text(v.weszlo, 3));
  ui_->pole_zeszlo->setText(number_text(v.zeszlo, 3));
  ui_->pole_stan->setText(number_text(v.stan, 3));
  ui_->pole_kontr->setText(q(v.kontr_kat));
  ui_->pole_seria->setText(q(v.seria));
  ui_->pole_knot_nr->setText(q(trade::int_text(v.kontr_nr)));
  ui_->pole_knot_dt->setText(q(text::dtoc(v.kontr_dt)));
  ui_->pole_stan_ks->setText(number_text(v.book_stock, 3));
}

// Keeps the flag, the read-only state, the contract button and the caption in step, so the mode
// should be changed only through here.
void DeliveryHistoryWindow::set_correcting(bool on) {
  correcting_ = on;
  for (QLineEdit* e : {ui_->pole_stan, ui_->pole_kontr, ui_->pole_seria}) e->setReadOnly(!on);
  ui_->bt_knot->setEnabled(on);
  ui_->bt_popraw->setText(on ? QString::fromUtf8("Zapisz zmianę") : "Popraw zapis");
  if (on) ui_->pole_stan->setFocus();
}

void DeliveryHistoryWindow::popraw() {
  if (!correcting_) {
    set_correcting(true);
    return;
  }
  const double rekord = current_record();
  if (rekord > 0) {
    BatchCorrection c;
    // A decimal comma is accepted: "2,5" is read as 2.5.
    c.stan = text::val(ui_->pole_stan->text().replace(',', '.').toStdString());
    c.kontr_kat = ui_->pole_kontr->text().toStdString();
    c.seria = ui_->pole_seria->text().toStdString();
    // Only a negative quantity keeps the correction open. After any other failure, such as a
    // refused lock, the mode ends and pokaz puts the stored values back.
    if (!correct_batch(cx_, ind_, rekord, c)) {
      // A refused quantity stays in the box to be put right.
      if (c.stan < 0) {
        ui_->pole_stan->setFocus();
        return;
      }
    }
  }
  set_correcting(false);
  show_list();
  pokaz();
}

void DeliveryHistoryWindow::kontrakt() {
  trade::set_var(cx_, "glob_knot", Value(ui_->pole_kontr->text().toStdString()));
  trade::set_var(cx_, "glob_knot_nr", Value(text::val(ui_->pole_knot_nr->text().toStdString()), 0));
  trade::set_var(cx_, "glob_knot_dt", Value(date_of(ui_->pole_knot_dt)));
  // Set before the picker runs, because the window is activated again when the picker closes,
  // before control returns here.
  skip_build_ = true;
  shell::lib::run_or_tell(cx_, "get_knot", {Value("O"), Value(0), Value(""), Value(ind_, 0)});
  ui_->pole_kontr->setText(q(text::alltrim(trade::var_text(cx_, "glob_knot"))));
  ui_->pole_knot_nr->setText(q(trade::int_text(trade::var_num(cx_, "glob_knot_nr"))));
  // Anything but a date in the variable, or no variable store at all, clears the box.
  const Value dt = cx_.vars ? cx_.vars->get("glob_knot_dt") : Value();
  ui_->pole_knot_dt->setText(q(text::dtoc(dt.is_date() ? dt.date() : Date())));
}

void DeliveryHistoryWindow::usun() {
  const double rekord = current_record();
  if (rekord <= 0) return;
  // delete_batch has already rebuilt the list, so only the display is brought up to date.
  if (delete_batch(cx_, ind_, rekord)) show_list();
}

void DeliveryHistoryWindow::eksport() {
  export_delivery_history(cx_, ind_, date_of(ui_->pole_od), date_of(ui_->pole_do),
                          ui_->pole_folder->text().toStdString());
  // The export moved through the same cursor that the grid reads.
  if (grid_) grid_->refresh();
}

bool hst_dost(Context& cx, double ind) {
  // The window dereferences the session in its constructor, so this test has to come first. True
  // means the window was run, not that anything was changed.
  if (!cx.session || !trade::is_open(*cx.session, "DSP")) return false;
  DeliveryHistoryWindow w(cx, ind);
  w.exec_modal();
  return true;
}

}  // namespace qel::catalogue
