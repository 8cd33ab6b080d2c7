#include "pos/counter/rej_par_window.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"
#include "pos/counter/rej_par_cursor.h"
#include "shell/lib/dates.h"
#include "trade/documents/prices.h"
#include "trade/documents/stock_lookups.h"
#include "trade/trade_env.h"
#include "ui_rej_par_window.h"

namespace qel::pos {
namespace {

QTableWidgetItem* cell(const std::string& t) {
  return new QTableWidgetItem(QString::fromStdString(t));
}

std::string ymd(Date d) {
  if (d.empty()) return {};
  char b[32];
  std::snprintf(b, sizeof b, "%04d.%02d.%02d", d.year(), d.month(), d.day());
  return b;
}

std::string rate_text(int v) {
  if (v == -1) return "zw";
  if (v == -2) return "np";
  return text::str(v, 2) + " %";
}

}  // namespace

RejParWindow::RejParWindow(Context& cx, QWidget* parent)
    : MalyForm(parent), cx_(cx), ui_(std::make_unique<Ui::RejParWindow>()) {
  ui_->setupUi(this);
  ui_->grid_poz->setColumnCount(11);
  const int mag = static_cast<int>(trade::var_num(cx, "mag_akt", 1));
  ui_->grid_poz->setHorizontalHeaderLabels(
      {"Indeks", "Nazwa", "Oznaczenie", "J.miary", "Ilość", "VAT", "Cena brutto", "Cena katalogowa",
       QString::fromStdString("Stan - Mag." + std::to_string(mag)), "Dokument", "Data"});
  ui_->lab_mag->setText(QString::fromStdString("Magazyn nr: " + std::to_string(mag)));
  ui_->lab_mag->installEventFilter(this);
  connect(ui_->bt_rej, &QPushButton::clicked, this, [this] { rejestruj(); });
  connect(ui_->bt_usun, &QPushButton::clicked, this, [this] { usun(); });
  connect(ui_->bt_kosmos, &QPushButton::clicked, this, [this] { kosmos(); });
  connect(ui_->bt_esc, &QPushButton::clicked, this, [this] { release(); });
  set_escape_closes(true);  // as "Rezygnacja"
  set_on_activate([this] { recheck(); });
  recheck();
}

RejParWindow::~RejParWindow() {
  delete grid_;  // before the source it reads
}

void RejParWindow::recheck() {
  rej_par_check(cx_, v_);
  keep_refused(cx_, refused_, v_);
  // without the receipt lines the label tells the day instead of the warehouse
  const Date today = cx_.clock().today();
  const int mag = static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
  ui_->lab_mag->setText(QString::fromStdString(
      v_.table_open ? "Magazyn nr: " + std::to_string(mag)
                    : text::dtoc(today) + " - " + text::rtrim(shell::lib::dzien(today))));
  fill();
}

void RejParWindow::build_grid() {
  source_ = std::make_unique<ui::AliasGridSource>(cx_, kReceiptCursor);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("grid_par");
  ui::GridColumn data = source_->column("DATA", "Data", 80);
  data.format = [](const Value& v) {
    return QString::fromStdString(ymd(v.is_date() ? v.date() : Date()));
  };
  ui::GridColumn kwota = source_->column("KWOTA", "Kwota", 100);
  kwota.format = [](const Value& v) {
    return QString::fromStdString(text::ltrim(text::transform(v, "999,999,999.99")));
  };
  auto trimmed = [this](const char* field, const char* header, int width) {
    ui::GridColumn c = source_->column(field, header, width);
    c.format = [](const Value& v) { return QString::fromStdString(text::rtrim(v.text())); };
    return c;
  };
  grid_->set_columns(
      {trimmed("PARAGON", "Dokument", 110), data, kwota, trimmed("UWAGI", "Uwagi", 250)});
  grid_->set_row_style([](const ui::GridRow& r) {
    ui::RowStyle st;
    if (r.text("STATUS") == "E") st.foreground = Qt::red;
    return st;
  });
  ui_->lay_par->addWidget(grid_);
  connect(grid_, &ui::GridView::row_changed, this, [this] { show_receipt(); });
}

void RejParWindow::fill() {
  ui_->pole_suma->setPlainText(QString::fromStdString(v_.summary));
  make_opar(cx_, v_);
  if (grid_)
    grid_->refresh();
  else
    build_grid();
  ui_->bt_rej->setEnabled(v_.can_post);
  select_receipt(0);
}

void RejParWindow::select_receipt(int row) {
  if (!grid_->go_to_row(row)) show_receipt();
}

void RejParWindow::show_receipt() {
  current_ = opar_current(cx_);
  QTableWidget* g = ui_->grid_poz;
  g->setRowCount(0);
  ui_->bt_usun->setEnabled(current_.has_value());
  ui_->bt_usun->setText(
      QString::fromStdString("Usuń paragon: " + (current_ ? current_->paragon : std::string())));
  if (!current_) return;
  const WaitingReceipt& r = *current_;
  store::Session& s = *cx_.session;
  store::WorkArea* wa = s.area(s.area_of("PAR"));
  if (!wa) return;
  struct Row {
    double ind, qty, brt;
    int vat;
    bool marked;
  };
  std::vector<Row> rows;
  s.scan(*wa, [&] {
    if (text::rtrim(trade::txt(s, "PAR", "sprzedawca")) == r.sprzedawca &&
        text::rtrim(trade::txt(s, "PAR", "paragon")) == r.paragon)
      rows.push_back({trade::num(s, "PAR", "indeks"), trade::num(s, "PAR", "ilosc"),
                      trade::num(s, "PAR", "cenabrt"),
                      static_cast<int>(trade::num(s, "PAR", "vat")),
                      trade::txt(s, "PAR", "status") == "E"});
    return true;
  });
  g->setRowCount(static_cast<int>(rows.size()));
  for (int i = 0; i < g->rowCount(); ++i) {
    const Row& x = rows[i];
    const bool known = trade::seek_index(s, "CN", x.ind);
    const std::vector<std::string> cols = {
        trade::int_text(x.ind),
        known ? text::rtrim(trade::txt(s, "CN", "nazwa")) : std::string(),
        known ? text::rtrim(trade::txt(s, "CN", "kod_prod")) : std::string(),
        known ? text::rtrim(trade::txt(s, "CN", "jedn_miary")) : std::string(),
        text::alltrim(text::str(x.qty, 12, 3)),
        rate_text(x.vat),
        text::alltrim(text::str(x.brt, 12, 2)),
        known ? text::alltrim(trade::test_cena(cx_, x.ind, "D")) : std::string(),
        known ? text::alltrim(trade::test_stan(cx_, x.ind, "K")) : std::string(),
        r.paragon,
        ymd(r.data)};
    for (int c = 0; c < static_cast<int>(cols.size()); ++c) {
      g->setItem(i, c, cell(cols[c]));
      if (x.marked) g->item(i, c)->setForeground(Qt::red);
    }
  }
}

void RejParWindow::rejestruj() {
  if (rej_par_post(cx_, v_)) {
    release();
    return;
  }
  refused_ = refused_lines(cx_);
  recheck();
}

void RejParWindow::usun() {
  if (!current_) return;
  const WaitingReceipt r = *current_;
  rej_par_delete(cx_, v_, r.sprzedawca, r.paragon);
  fill();
}

void RejParWindow::kosmos() {
  rej_par_kosmos(cx_, v_);
  fill();
}

bool RejParWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == ui_->lab_mag && e->type() == QEvent::MouseButtonDblClick &&
      trade::var_text(cx_, "has_status").find('A') != std::string::npos)
    ui_->bt_kosmos->setVisible(true);
  return MalyForm::eventFilter(watched, e);
}

void register_rej_par(Registry& r) {
  ui::add_window_class(r, "rej_par", [](Context& cx, std::vector<Value>&) -> QWidget* {
    return new RejParWindow(cx);
  });
}

}  // namespace qel::pos
