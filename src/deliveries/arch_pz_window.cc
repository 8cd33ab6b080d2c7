#include "deliveries/arch_pz_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/left_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "trade/trade_env.h"
#include "ui_arch_pz.h"

namespace qel::deliveries {

namespace {

constexpr PzField kFields[] = {PzField::data, PzField::dokument, PzField::kontrahent,
                               PzField::dokument_k, PzField::z_dnia};

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

QString amount(double v) {
  return q(text::alltrim(text::transform(Value(v, 2), "9,999,999.99")));
}

QString date_text(Date d) {
  return q(text::dtoc(d));
}

}  // namespace

ArchPzWindow::ArchPzWindow(Context& cx, int type)
    : ui::Window(nullptr, ui::WindowStyle{true, false, false, true}),
      cx_(cx),
      model_(cx),
      ui_(std::make_unique<Ui::ArchPz>()) {
  ui_->setupUi(this);
  date_boxes({"pole_data", "pole_z_dnia"});
  setObjectName("arch_pz");
  setModal(type == 1);
  set_escape_closes(true);
  for (QPushButton* b : findChildren<QPushButton*>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  ui::number_box(ui_->pole_dni, 3, 0, false);
  for (QTableWidget* g : {ui_->grid_rt, ui_->grid_dok}) {
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
  }
  ui_->grid_rt->setColumnCount(12);
  ui_->grid_rt->setHorizontalHeaderLabels({"Data", "Rdz.", "Dokument", "Dokument-2", "Z dnia",
                                           "Wart.R.", "Data potwierdz.", "Ktr.", "Num.ewid.",
                                           "Data rejestracji", "Kontrakt", "Data transferu"});
  ui_->grid_dok->setColumnCount(7);
  ui_->grid_dok->setHorizontalHeaderLabels(
      {"Indeks", "Ilość", "Ilość pt.", "Cena Z.", "Nazwa", "Oznaczenie", "Kontrakt"});
  ui_->pole_dni->setText("60");
  connect(ui_->grid_rt, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (filling_) return;
    model_.select_row(row + 1);
    show_panel();
  });
  connect(ui_->bt_odsw, &QPushButton::clicked, this, [this] { odswiez(); });
  connect(ui_->bt_potw, &QPushButton::clicked, this, [this] {
    model_.potwierdzenie();
    show_list();
    show_panel();
  });
  connect(ui_->bt_rezerw, &QPushButton::clicked, this, [this] {
    model_.rezerwacje();
    show_panel();
  });
  connect(ui_->bt_koniec, &QPushButton::clicked, this, [this] { close(); });
  for (PzField f : kFields) {
    QLineEdit* e = field_box(f);
    e->installEventFilter(this);
    e->setContextMenuPolicy(Qt::NoContextMenu);
    // Written whenever it is left, changed or not.
    ui::on_left(e, this, [this, f] { leave_field(f); });
  }
  set_on_activate([this] {
    model_.refresh();
    show_list();
    show_panel();
  });
  model_.build(60);
  setWindowTitle(q(model_.caption()));
  show_list();
  show_panel();
  set_front_control(ui_->bt_koniec);
}

ArchPzWindow::~ArchPzWindow() = default;

QTableWidget* ArchPzWindow::list() const {
  return ui_->grid_rt;
}

QTableWidget* ArchPzWindow::lines() const {
  return ui_->grid_dok;
}

QLineEdit* ArchPzWindow::field_box(PzField f) const {
  switch (f) {
    case PzField::data:
      return ui_->pole_data;
    case PzField::dokument:
      return ui_->pole_dok;
    case PzField::kontrahent:
      return ui_->pole_ktr;
    case PzField::dokument_k:
      return ui_->pole_dok_k;
    case PzField::z_dnia:
      return ui_->pole_z_dnia;
  }
  return nullptr;
}

bool ArchPzWindow::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
    for (PzField f : kFields) {
      QLineEdit* box = field_box(f);
      if (o != box) continue;
      if (box->isReadOnly() && model_.unlock(f)) {
        box->setReadOnly(false);
        box->setFocus();
      }
      return true;
    }
  return ui::Window::eventFilter(o, e);
}

void ArchPzWindow::leave_field(PzField f) {
  QLineEdit* box = field_box(f);
  if (box->isReadOnly()) return;
  box->setReadOnly(true);
  const std::string t = box->text().toStdString();
  Value v(t);
  if (f == PzField::data || f == PzField::z_dnia)
    v = Value(text::ctod(t).value_or(Date()));
  else if (f == PzField::kontrahent)
    v = Value(text::val(t), 0);
  model_.write(f, v);
  show_list();
  show_panel();
}

void ArchPzWindow::odswiez() {
  model_.build(static_cast<int>(text::val(ui_->pole_dni->text().toStdString())));
  setWindowTitle(q(model_.caption()));
  show_list();
  show_panel();
}

void ArchPzWindow::show_list() {
  store::Session& s = *cx_.session;
  filling_ = true;
  QTableWidget* g = ui_->grid_rt;
  const uint32_t keep = trade::is_open(s, "R_T") && !s.eof("R_T") ? s.recno("R_T") : 0;
  g->setRowCount(model_.rows());
  for (int r = 0; r < model_.rows(); ++r) {
    s.go(static_cast<uint32_t>(r + 1), "R_T");
    auto t = [&s](const char* f) { return text::rtrim(trade::txt(s, "R_T", f)); };
    auto d = [&s](const char* f) { return date_text(trade::val(s, "R_T", f).date()); };
    auto tt = [&s](const char* f) {
      const DateTime v = trade::val(s, "R_T", f).datetime();
      return v.empty() ? QString() : q(text::ttoc(v));
    };
    const bool confirmed = !trade::val(s, "R_T", "data_pot").datetime().empty();
    const std::string dok2 = (t("dost_nf") == "T" ? "dostawa niefakt." : "") + t("dokument_k");
    const QString cells[] = {
        d("data"),
        q(t("rodzaj") + (confirmed ? "-!!" : "")),
        q(text::alltrim(t("dokument"))),
        q(dok2),
        d("z_dnia"),
        q(text::transform(Value(trade::num(s, "R_T", "wart_r"), 2), "99,999,999.99")),
        tt("data_pot"),
        q(text::number_text(trade::num(s, "R_T", "kontrahent"), 0)),
        q(text::number_text(trade::num(s, "R_T", "num_ewid"), 0)),
        tt("time_rej"),
        q(t("kontr_kat")),
        tt("transfer")};
    for (int c = 0; c < 12; ++c) {
      auto* it = new QTableWidgetItem(cells[c]);
      it->setBackground(confirmed ? QColor(211, 211, 211) : QColor(255, 255, 160));
      g->setItem(r, c, it);
    }
  }
  if (keep) s.go(keep, "R_T");
  if (keep) g->setCurrentCell(static_cast<int>(keep) - 1, std::max(g->currentColumn(), 0));
  filling_ = false;
}

void ArchPzWindow::show_panel() {
  const PzPanel& p = model_.panel();
  ui_->pole_data->setText(date_text(p.data));
  ui_->pole_kwota->setText(amount(p.kwota));
  QFont f = ui_->pole_kwota->font();
  f.setBold(p.kwota_bold);
  ui_->pole_kwota->setFont(f);
  ui_->pole_ktr->setText(q(text::number_text(p.kontrahent, 0)));
  ui_->pole_dok->setText(q(p.dokument));
  ui_->pole_dok_k->setText(q(p.dokument_k));
  ui_->pole_z_dnia->setText(date_text(p.z_dnia));
  ui_->pole_wz->setText(amount(p.wart_z));
  ui_->pole_wr->setText(amount(p.wart_r));
  ui_->pole_ws->setText(amount(p.wart_s));
  QLineEdit* names[] = {ui_->pole_n1, ui_->pole_n2, ui_->pole_n3, ui_->pole_n4};
  for (int i = 0; i < 4; ++i) names[i]->setText(q(p.nazwa[i]));
  ui_->pole_nip->setText(q(p.nip));
  ui_->lb_rej->setText(q(p.rejestrowal));
  ui_->lb_rej2->setText(q(p.kiedy));
  ui_->bt_potw->setEnabled(p.potwierdz);
  ui_->bt_rezerw->setEnabled(p.rezerwacje);
  ui_->bt_prot->setEnabled(p.rezerwacje);
  show_lines();
}

void ArchPzWindow::show_lines() {
  store::Session& s = *cx_.session;
  QTableWidget* g = ui_->grid_dok;
  g->setRowCount(0);
  if (!trade::is_open(s, "DOK")) return;
  trade::AreaGuard area(cx_);
  int r = 0;
  for (s.go_top("DOK"); !s.eof("DOK"); s.skip(1, "DOK"), ++r) {
    auto n = [&s](const char* f) { return trade::num(s, "DOK", f); };
    auto t = [&s](const char* f) { return q(text::rtrim(trade::txt(s, "DOK", f))); };
    const double zw = n("ilosc_zw");
    const QString cells[] = {q(text::number_text(n("indeks"), 0)),
                             q(text::number_text(n("ilosc"), 3)),
                             zw == 0 ? QString() : q(text::number_text(zw, 3)),
                             q(text::number_text(n("cenaz"), 2)),
                             t("nazwa"),
                             t("kod_prod"),
                             t("kontr_kat")};
    g->insertRow(r);
    for (int c = 0; c < 7; ++c) g->setItem(r, c, new QTableWidgetItem(cells[c]));
  }
  s.go_top("DOK");
}

void register_arch_pz(Registry& r) {
  auto make = [](Context& cx, std::vector<Value>& a) -> QWidget* {
    const int type = a.empty() ? 0 : static_cast<int>(a[0].number());
    auto* w = new ArchPzWindow(cx, type);
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  };
  ui::add_window_class(r, "arch_pz", make, false);
  r.add("arch_pz", [make](Context& cx, std::vector<Value>& a) {
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    if (cx.windows->bring_to_front("arch_obj")) return Value(true);
    const int type = a.empty() ? 0 : static_cast<int>(a[0].number());
    if (type == 1) {
      ArchPzWindow w(cx, 1);
      cx.windows->put("arch_obj", &w);
      w.exec_modal();
      return Value(true);
    }
    auto opened = cx.windows->open("arch_obj", [&]() -> QWidget* { return make(cx, a); });
    return Value(opened.window != nullptr && cx.windows->is_open("arch_obj"));
  });
}

}  // namespace qel::deliveries
