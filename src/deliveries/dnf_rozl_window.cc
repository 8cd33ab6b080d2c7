#include "deliveries/dnf_rozl_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "deliveries/rate_block_boxes.h"
#include "deliveries/zw_registration.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/text/rounding.h"
#include "platform/ui/decimal_comma.h"
#include "platform/ui/left_box.h"
#include "platform/ui/number_delegate.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "ui_dnf_rozl.h"

namespace qel::deliveries {

namespace {

constexpr int kNewPriceColumn = 9;

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

QString money(double v) {
  return q(block_amount(v));
}

QString date_text(Date d) {
  return q(text::dtoc(d));
}

std::optional<Date> typed_date(const QLineEdit* e) {
  return text::ctod(e->text().toStdString());
}

}  // namespace

DnfRozlWindow::DnfRozlWindow(Context& cx, int mg, double ne, Date dt, DateTime tm)
    : ui::Window(nullptr, ui::WindowStyle{true, false, false, true}),
      cx_(cx),
      model_(cx, mg, ne, dt, tm),
      ui_(std::make_unique<Ui::DnfRozl>()) {
  ui_->setupUi(this);
  setObjectName("dnf_rozl");
  set_escape_closes(true);
  for (QPushButton* b : findChildren<QPushButton*>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  for (QLineEdit* e : {ui_->pole_ne, ui_->pole_dt, ui_->pole_tm, ui_->nu, ui_->nud, ui_->rnu,
                       ui_->rnud, ui_->knu, ui_->knud, ui_->suma_dew, ui_->pok_vat})
    e->hide();
  hide_slot_boxes(this);
  ui_->pole_ne->setText(q(text::str(ne, 6)));
  ui_->pole_dt->setText(date_text(dt));
  ui_->pole_tm->setText(q(text::ttoc(tm)));
  wire_invoice();
  build_grid();
  connect(ui_->bt_przel, &QPushButton::clicked, this, [this] {
    model_.reprice();
    show_values();
  });
  connect(ui_->bt_rej, &QPushButton::clicked, this, [this] { rejestruj(); });
  connect(ui_->bt_rez, &QPushButton::clicked, this, [this] { close(); });
  show_values();
  set_front_control(ui_->pole_dok);
}

DnfRozlWindow::~DnfRozlWindow() = default;

QTableWidget* DnfRozlWindow::grid() const {
  return ui_->grid_dnf;
}

void DnfRozlWindow::wire_invoice() {
  for (QLineEdit* e : {ui_->pole_dat, ui_->pole_termin, ui_->pole_data, ui_->tb_dat})
    ui::date_box(e);
  ui::number_box(ui_->pole_ktr, 6, 0, false);
  ui::number_box(ui_->tb_kurs, 9, 6, false);
  ui_->tb_wal->setMaxLength(3);
  ui_->pole_dok->setMaxLength(20);
  ui_->tb_tab->setMaxLength(15);
  ui_->tb_tab->setFocusPolicy(Qt::ClickFocus);
  ui_->tb_dat->setFocusPolicy(Qt::ClickFocus);
  FinalInvoice& f = model_.invoice();
  connect(ui_->pole_dok, &QLineEdit::textEdited, this,
          [&f](const QString& t) { f.pole_dok = t.toStdString(); });
  connect(ui_->pole_ktr, &QLineEdit::textEdited, this,
          [&f, this] { f.pole_ktr = ui::typed_number(ui_->pole_ktr); });
  connect(ui_->tb_tab, &QLineEdit::textEdited, this,
          [&f](const QString& t) { f.tb_tab = t.toStdString(); });
  connect(ui_->tb_dat, &QLineEdit::textEdited, this, [&f, this] {
    if (auto d = typed_date(ui_->tb_dat)) f.tb_dat = *d;
  });
  // A date reacts once it is a whole date, typed or set by a script.
  auto on_date = [this](QLineEdit* e, Date FinalInvoice::*field, void (Settlement::*react)(Date)) {
    auto apply = [this, e, field, react] {
      const auto d = typed_date(e);
      if (!d || *d == model_.invoice().*field) return;
      (model_.*react)(*d);
      show_values(e);
    };
    connect(e, &QLineEdit::textEdited, this, apply);
    connect(e, &QLineEdit::editingFinished, this, apply);
  };
  on_date(ui_->pole_dat, &FinalInvoice::pole_dat, &Settlement::set_invoice_date);
  on_date(ui_->pole_termin, &FinalInvoice::pole_termin, &Settlement::set_term);
  on_date(ui_->pole_data, &FinalInvoice::pole_data, &Settlement::set_operation_date);
  connect(ui_->tb_wal, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (t != t.toUpper()) {
      const int at = ui_->tb_wal->cursorPosition();
      ui_->tb_wal->setText(t.toUpper());
      ui_->tb_wal->setCursorPosition(at);
    }
    model_.set_currency(t.toUpper().toStdString());
    show_values(ui_->tb_wal);
  });
  // Left unchanged too, the currency looks its rate up, so a rate typed by
  // hand gives way to the table's.
  ui::on_left(ui_->tb_wal, this, [this] {
    model_.set_currency(ui_->tb_wal->text().toStdString());
    show_values(ui_->tb_wal);
  });
  ui::comma_is_point(ui_->tb_kurs);
  connect(ui_->tb_kurs, &QLineEdit::textEdited, this, [this] {
    model_.set_rate(ui::typed_number(ui_->tb_kurs));
    show_values(ui_->tb_kurs);
  });
}

void DnfRozlWindow::build_grid() {
  QTableWidget* g = ui_->grid_dnf;
  g->setColumnCount(11);
  g->setHorizontalHeaderLabels({"Indeks", "Oznaczenie", "Nazwa", "Ilość", "Jedn.m.", "VAT",
                                "Cena dew.", "Cena zak.", "VAT", "Nowa cen.dew.", "Nowa cen.zak."});
  g->setStyleSheet("QTableWidget { background: #d4d4d4; }");
  // Column 10's editor: a price of the picture 9999999.99, comma as point.
  g->setItemDelegateForColumn(kNewPriceColumn, new ui::NumberDelegate(10, 2, g));
  g->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                     QAbstractItemView::EditKeyPressed);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  const int widths[] = {70, 140, 300, 80, 60, 40, 90, 90, 40, 100, 100};
  for (int c = 0; c < 11; ++c) g->setColumnWidth(c, widths[c]);
  connect(g, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (filling_ || it->column() != kNewPriceColumn) return;
    const double v = text::val(it->text().replace(',', '.').toStdString());
    model_.set_new_price(static_cast<size_t>(it->row()), v);
    show_values();
  });
}

void DnfRozlWindow::show_rows() {
  QTableWidget* g = ui_->grid_dnf;
  const auto& rows = model_.rows();
  g->setRowCount(static_cast<int>(rows.size()));
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const SettlementRow& r = rows[static_cast<size_t>(i)];
    const QString cells[] = {q(text::str(r.indeks, 8)).trimmed(),
                             q(r.kod_prod),
                             q(r.nazwa),
                             q(text::number_text(r.ilosc, 3)),
                             q(r.jedn_miary),
                             q(vat_text(r.vat)),
                             q(text::number_text(text::r2(r.cenat), 2)),
                             q(text::number_text(text::r2(r.cenaz), 2)),
                             q(vat_text(r.n_vat)),
                             q(text::number_text(r.n_cenat, 2)),
                             q(text::number_text(r.n_cenaz, 2))};
    for (int c = 0; c < 11; ++c) {
      QTableWidgetItem* it = g->item(i, c);
      if (!it) {
        it = new QTableWidgetItem;
        Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (c == kNewPriceColumn) {
          fl |= Qt::ItemIsEditable;
          it->setBackground(Qt::white);
        }
        it->setFlags(fl);
        g->setItem(i, c, it);
      }
      if (c == kNewPriceColumn && g->isPersistentEditorOpen(g->model()->index(i, c))) continue;
      it->setText(cells[c]);
    }
  }
}

void DnfRozlWindow::show_blocks() {
  show_rate_block(this, "", model_.delivery(), model_.main_rate());
  show_rate_block(this, "k", model_.correction(), model_.main_rate());
  show_rate_block(this, "r", model_.final_block(), model_.main_rate());
  ui_->nu->setText(money(model_.nu()));
  ui_->nud->setText(money(model_.nud()));
  ui_->rnu->setText(money(model_.rnu()));
  ui_->rnud->setText(money(model_.rnud()));
  ui_->knu->setText(money(model_.knu()));
  ui_->knud->setText(money(model_.knud()));
  ui_->suma_dew->setText(money(model_.suma_dew()));
  ui_->pok_vat->setText(QString::number(model_.main_rate()));
}

void DnfRozlWindow::show_values(QWidget* typing) {
  filling_ = true;
  const DeliveryHead& h = model_.head();
  const FinalInvoice& f = model_.invoice();
  ui_->p_dok->setText(q(h.p_dok));
  ui_->p_dat->setText(date_text(h.p_dat));
  ui_->tp_wal->setText(q(h.tp_wal));
  ui_->tp_kurs->setText(q(text::transform(Value(h.tp_kurs, 6), "99.999999")));
  ui_->tp_tab->setText(q(h.tp_tab));
  ui_->tp_dat->setText(date_text(h.tp_dat));
  ui_->lb_tp_zl->setText(q("zł / " + h.tp_wal));
  const std::pair<QLineEdit*, QString> boxes[] = {
      {ui_->pole_dok, q(f.pole_dok)},
      {ui_->pole_dat, date_text(f.pole_dat)},
      {ui_->pole_termin, date_text(f.pole_termin)},
      {ui_->pole_data, date_text(f.pole_data)},
      {ui_->pole_ktr, q(text::number_text(f.pole_ktr, 0))},
      {ui_->tb_wal, q(f.tb_wal)},
      {ui_->tb_kurs, q(text::transform(Value(f.tb_kurs, 6), "99.999999")).trimmed()},
      {ui_->tb_tab, q(f.tb_tab)},
      {ui_->tb_dat, date_text(f.tb_dat)}};
  for (const auto& [e, t] : boxes)
    if (e != typing && e->text() != t) e->setText(t);
  ui_->lb_tb_zl->setText(q("zł / " + f.tb_wal));
  show_blocks();
  show_rows();
  filling_ = false;
}

void DnfRozlWindow::rejestruj() {
  switch (register_zw(cx_, model_)) {
    case ZwResult::registered:
    case ZwResult::settled_before:
      close();
      break;
    case ZwResult::no_number:
      ui_->pole_dok->setFocus();
      break;
    default:
      break;
  }
}

void register_dnf_rozl(Registry& r) {
  ui::add_window_class(r, "dnf_rozl", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    auto arg = [&a](size_t i) { return i < a.size() ? a[i] : Value(); };
    const int mg = a.empty() ? 1 : static_cast<int>(a[0].number());
    auto* w = new DnfRozlWindow(cx, mg, arg(1).number(), arg(2).date(), arg(3).datetime());
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
  ui::add_window_procedure(r, "dnf_rozl");
}

}  // namespace qel::deliveries
