#include "deliveries/dnf_pok_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "deliveries/rate_block_boxes.h"
#include "deliveries/settled_prints.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/window_class.h"
#include "trade/trade_env.h"
#include "ui_dnf_pok.h"

namespace qel::deliveries {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

QString two(double v) {
  return q(text::number_text(v, 2));
}

}  // namespace

DnfPokWindow::DnfPokWindow(Context& cx, uint32_t rek, double ne, Date dt, DateTime tm)
    : ui::Window(nullptr, ui::WindowStyle{true, false, false, true}),
      cx_(cx),
      model_(cx, rek, ne, dt, tm),
      ui_(std::make_unique<Ui::DnfPok>()) {
  ui_->setupUi(this);
  setObjectName("dnf_pok");
  set_escape_closes(true);
  for (QPushButton* b : findChildren<QPushButton*>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  for (QLineEdit* e : {ui_->pole_ne, ui_->pole_dt, ui_->pole_tm, ui_->p_num, ui_->p_rok,
                       ui_->p_opis, ui_->p_dop, ui_->pok_vat})
    e->hide();
  hide_slot_boxes(this);
  ui_->ch_wal->setEnabled(false);
  ui_->ch_wal->installEventFilter(this);
  connect(ui_->ch_wal, &QCheckBox::clicked, this, [this](bool on) { model_.set_eu(on); });
  connect(ui_->bt_wew, &QPushButton::clicked, this, [this] { print_internal(); });
  connect(ui_->bt_zw, &QPushButton::clicked, this, [this] { print_zw(); });
  connect(ui_->bt_rez, &QPushButton::clicked, this, [this] { close(); });
  show_values();
  show_rows();
  set_front_control(ui_->bt_rez);
}

DnfPokWindow::~DnfPokWindow() = default;

QTableWidget* DnfPokWindow::grid() const {
  return ui_->grid_pok;
}

bool DnfPokWindow::eventFilter(QObject* o, QEvent* e) {
  // The box is disabled, so its right click arrives here first.
  if (o == ui_->ch_wal && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    if (model_.unlock_eu()) {
      ui_->ch_wal->setEnabled(true);
      QFont f = ui_->ch_wal->font();
      f.setBold(true);
      ui_->ch_wal->setFont(f);
    }
    return true;
  }
  return ui::Window::eventFilter(o, e);
}

void DnfPokWindow::show_values() {
  const SettledHead& h = model_.head();
  setWindowTitle(q(model_.title()));
  ui_->pole_ne->setText(q(text::str(model_.pz_ne(), 6)));
  ui_->pole_dt->setText(q(text::dtoc(model_.pz_dt())));
  ui_->pole_tm->setText(q(text::ttoc(model_.pz_tm())));
  ui_->pole_dok->setText(q(h.dokument));
  ui_->pole_dat->setText(h.found ? q(text::dtoc(h.z_dnia)) : QString());
  ui_->pole_ktr->setText(q(text::str(h.dostawca, 6)));
  ui_->pole_naz->setPlainText(h.found ? q(h.supplier) : QString());
  ui_->p_num->setText(q(text::number_text(h.p_num, 0)));
  ui_->p_rok->setText(q(text::number_text(h.p_rok, 0)));
  ui_->p_opis->setText(q(h.p_opis));
  ui_->p_dop->setText(q(h.p_dop));
  ui_->tb_wal->setText(q(model_.waluta()));
  ui_->tb_tab->setText(q(model_.tabela()));
  ui_->tb_dat->setText(q(text::dtoc(model_.tab_data())));
  ui_->tb_kurs->setText(q(text::number_text(model_.kurs(), 6)));
  ui_->lb_tb_zl->setText(q("zł / " + model_.waluta()));
  ui_->pole_f_nr->setText(q(model_.internal_number()));
  ui_->pole_f_dt->setText(h.eu ? q(text::dtoc(h.z_dnia)) : QString());
  ui_->ch_wal->setChecked(h.eu);
  ui_->pok_vat->setText(QString::number(model_.main_rate()));
  show_rate_block(this, "", model_.delivery(), model_.main_rate());
  show_rate_block(this, "k", model_.correction(), model_.main_rate());
  show_rate_block(this, "r", model_.final_block(), model_.main_rate());
  ui_->bt_wew->setEnabled(model_.internal_print_enabled());
  ui_->bt_zw->setEnabled(model_.zw_print_enabled());
}

void DnfPokWindow::show_rows() {
  QTableWidget* g = ui_->grid_pok;
  g->setColumnCount(10);
  g->setHorizontalHeaderLabels({"Indeks", "Ilość", "Jedn.m.", "Cena z", "Cena t", "Cena z",
                                "Cena t", "Nazwa", "Oznaczenie", "Taryfa"});
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionMode(QAbstractItemView::NoSelection);
  store::Session& s = *cx_.session;
  g->setRowCount(0);
  if (!trade::is_open(s, "ROB")) return;
  trade::AreaGuard area(cx_);
  int row = 0;
  for (s.go_top("ROB"); !s.eof("ROB"); s.skip(1, "ROB"), ++row) {
    g->insertRow(row);
    auto n = [&s](const char* f) { return trade::num(s, "ROB", f); };
    auto t = [&s](const char* f) { return q(text::rtrim(trade::txt(s, "ROB", f))); };
    const QString cells[] = {q(text::number_text(n("indeks"), 0)),
                             two(n("ilosc")),
                             t("jedn_miary"),
                             two(n("cenaz_old")),
                             two(n("cenat_old")),
                             two(n("cenaz")),
                             two(n("cenat")),
                             t("nazwa"),
                             t("kod_prod"),
                             t("taryfa")};
    for (int c = 0; c < 10; ++c) g->setItem(row, c, new QTableWidgetItem(cells[c]));
  }
  s.go_top("ROB");
}

void DnfPokWindow::print_internal() {
  if (ui_->bt_wew->isEnabled()) print_internal_invoice(cx_, model_);
}

void DnfPokWindow::print_zw() {
  if (ui_->bt_zw->isEnabled()) print_zw_document(cx_, model_);
}

void register_dnf_pok(Registry& r) {
  ui::add_window_class(r, "dnf_pok", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    auto arg = [&a](size_t i) { return i < a.size() ? a[i] : Value(); };
    auto* w = new DnfPokWindow(cx, static_cast<uint32_t>(arg(0).number()), arg(1).number(),
                               arg(2).date(), arg(3).datetime());
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
  ui::add_window_procedure(r, "dnf_pok");
}

}  // namespace qel::deliveries
