/*
 * Shows one supplier in the modal window info_dst: the data in view or edit state, and pages with
 * the orders and the purchases. zaladuj() is the centre: it loads the record, puts it in the boxes
 * and returns to view state; popraw() opens the boxes, and zapisz() saves them and calls zaladuj()
 * again. Boxes and table columns are tied by name, pole_ plus the column. The record of the goods
 * table is noted when the window is built and restored by closing().
 */
#include "contractors/card/info_dst_window.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "contractors/card/supplier_order_list.h"
#include "contractors/card/supplier_orders_page.h"
#include "contractors/card/supplier_purchases_page.h"
#include "data/console/has_windows.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/areas.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_info_dst_window.h"

namespace qel::contractors {

namespace {

std::string shown_text(const Value& v) {
  if (v.is_number()) return text::number_text(v.number());
  return text::rtrim(v.text());
}

// Puts the goods table back where the card found it, clears ZMA_D's filter and order.
void close_tables(Context& cx, uint32_t goods_record) {
  store::Session& s = *cx.session;
  if (store::WorkArea* zma = shell::lib::open_area(s, "ZMA_D")) {
    if (zma->filter) s.set_filter(*zma, {}, {});
    s.set_order(*zma, 0);
  }
  if (goods_record && trade::is_open(s, "CN")) s.go(goods_record, "CN");
}

uint32_t goods_record(Context& cx) {
  store::Session& s = *cx.session;
  // 0 stands for no place to return to (CN not open or past its end), and close_tables then leaves
  // CN alone.
  return trade::is_open(s, "CN") && !s.eof("CN") ? s.recno("CN") : 0;
}

}  // namespace

InfoDstWindow::InfoDstWindow(Context& cx, double code, QWidget* parent)
    : ui::Window(parent, {.close_box = false}),
      cx_(cx),
      code_(code),
      ui_(std::make_unique<Ui::InfoDstWindow>()) {
  ui_->setupUi(this);
  setObjectName("info_dst");
  for (auto* b : findChildren<ui::TextBox*>())
    if (b->property("upper").toBool()) b->set_upper(true);
  set_escape([this] { koniec(); });
  // Noted before the pages are built and filled, so that the place kept is the caller's.
  goods_record_ = goods_record(cx_);
  const std::pair<QPushButton*, void (InfoDstWindow::*)()> acts[] = {
      {ui_->bt_popraw, &InfoDstWindow::popraw},
      {ui_->bt_zapisz, &InfoDstWindow::zapisz},
      {ui_->bt_koniec, &InfoDstWindow::koniec},
      {ui_->bt_kontakty, &InfoDstWindow::kontakty},
      {ui_->bt_dokumenty, &InfoDstWindow::dokumenty}};
  for (const auto& [b, act] : acts)
    connect(b, &QPushButton::clicked, this, [this, act = act] { (this->*act)(); });
  // VIP and "!" exclude each other, yet both may be off. setChecked does not emit clicked, so
  // clearing the other box does not start this handler again.
  for (QCheckBox* b : {ui_->ch_vip, ui_->ch_at})
    connect(b, &QCheckBox::clicked, this, [this, b] {
      QCheckBox* other = b == ui_->ch_vip ? ui_->ch_at : ui_->ch_vip;
      if (b->isChecked()) other->setChecked(false);
      ui_->lbl_status->setText(b->isChecked() ? (b == ui_->ch_vip ? "VIP" : "!") : "");
    });
  // Both pages must exist before zaladuj(), which hands the supplier's name to purchases_.
  orders_ = new SupplierOrdersPage(cx_, code_, ui_->str_1);
  ui_->lay_str_1->addWidget(orders_);
  purchases_ = new SupplierPurchasesPage(cx_, code_, ui_->str_2);
  ui_->lay_str_2->addWidget(purchases_);
  // Purchases are read when their tab is opened, and again on each return to it; the orders are
  // filled at once.
  connect(ui_->strony, &QTabWidget::currentChanged, this, [this](int i) {
    if (i == 1) purchases_->fill();
  });
  orders_->fill();
  zaladuj();
  set_front_control(ui_->bt_popraw);
}

// Defined here because deleting ui_ needs the complete Ui::InfoDstWindow, which
// ui_info_dst_window.h gives.
InfoDstWindow::~InfoDstWindow() = default;

QTabWidget* InfoDstWindow::pages() const {
  return ui_->strony;
}

void InfoDstWindow::show_values(const SupplierValues& v) {
  auto col = [&](const char* c) {
    auto it = v.columns.find(c);
    return it == v.columns.end() ? Value() : it->second;
  };
  // A saved column without a box of that name is passed over, and a column missing from v is shown
  // as an empty Value.
  for (const char* c : supplier_columns_saved())
    if (ui::TextBox* b = box(("pole_" + std::string(c)).c_str())) b->set_value(shown_text(col(c)));
  if (!v.found) {
    // Set after the loop, which would otherwise overwrite them: a supplier not found starts with
    // country PL and currency PLN.
    box("pole_kraj")->set_value("PL ");
    box("pole_waluta")->set_value("PLN");
  }
  const double vip = col("vip").number();
  ui_->ch_vip->setChecked(vip == 1);
  ui_->ch_at->setChecked(vip == -1);
  ui_->lbl_status->setText(vip == 1 ? "VIP" : vip == -1 ? "!" : "");
  const std::string st = supplier_status(col("status").text());
  (st == "U" ? ui_->op_unia : st == "Z" ? ui_->op_zagranica : ui_->op_kraj)->setChecked(true);
  ui_->pole_notatki->setPlainText(QString::fromStdString(v.notes));
}

SupplierValues InfoDstWindow::read_values() const {
  SupplierValues v;
  // The reverse of show_values. The boxes give text even for numeric columns, and columns without
  // a box get no entry here.
  for (const char* c : supplier_columns_saved())
    if (ui::TextBox* b = box(("pole_" + std::string(c)).c_str())) v.columns[c] = Value(b->value());
  v.columns["vip"] = Value(ui_->ch_vip->isChecked() ? 1 : ui_->ch_at->isChecked() ? -1 : 0);
  v.columns["status"] = Value(ui_->op_unia->isChecked()        ? "U"
                              : ui_->op_zagranica->isChecked() ? "Z"
                                                               : "K");
  v.notes = ui_->pole_notatki->toPlainText().toStdString();
  return v;
}

void InfoDstWindow::set_editable(bool on) {
  for (const char* c : supplier_columns_saved())
    if (ui::TextBox* b = box(("pole_" + std::string(c)).c_str())) b->setReadOnly(!on);
  ui_->ch_vip->setEnabled(on);
  ui_->ch_at->setEnabled(on);
  ui_->pole_notatki->setReadOnly(!on);
}

void InfoDstWindow::zaladuj() {
  editing_ = false;
  const SupplierValues v = load_supplier(cx_, code_);
  if (v.found) setWindowTitle(QString::fromStdString(supplier_caption(v)));
  show_values(v);
  set_editable(false);
  ui_->ed_kontakty->setPlainText(
      QString::fromStdString(supplier_contacts(cx_, code_)).replace('\r', '\n'));
  ui_->bt_popraw->setEnabled(true);
  ui_->bt_zapisz->setEnabled(false);
  // Taken from the boxes, so it has to follow show_values(). Code 12 gives "[12] - " and then the
  // first two names.
  purchases_->set_supplier("[" + trade::int_text(code_) + "] - " +
                           text::alltrim(box("pole_nazwa_1")->value()) + " " +
                           text::alltrim(box("pole_nazwa_2")->value()));
}

void InfoDstWindow::popraw() {
  editing_ = true;
  set_editable(true);
  ui_->bt_popraw->setEnabled(false);
  ui_->bt_zapisz->setEnabled(true);
  ui_->pole_nazwa_1->setFocus(Qt::OtherFocusReason);
}

void InfoDstWindow::zapisz() {
  if (!editing_) return;
  // A refused save stays in edit state with the typed text. After a good one the values are read
  // back from the table, so the boxes show what was stored.
  if (!save_supplier(cx_, code_, read_values())) return;
  zaladuj();
}

void InfoDstWindow::closing() {
  close_tables(cx_, goods_record_);
}

void InfoDstWindow::koniec() {
  closing();
  reject();
}

void InfoDstWindow::kontakty() {
  std::string names;
  for (const char* n : {"pole_nazwa_1", "pole_nazwa_2", "pole_nazwa_3", "pole_nazwa_4"})
    names += (names.empty() ? "" : " ") + text::alltrim(box(n)->value());
  // A contacts window already open is brought forward instead of opening a second one. The
  // contacts text is read again in both cases, as it may have changed.
  if (!(cx_.windows && cx_.windows->bring_to_front("ktnt_obj"))) {
    store::AreaGuard keep(cx_);
    shell::lib::run_or_tell(cx_, "get_ktnt", {Value("D"), Value(code_, 0), Value(names)});
  }
  ui_->ed_kontakty->setPlainText(
      QString::fromStdString(supplier_contacts(cx_, code_)).replace('\r', '\n'));
}

void InfoDstWindow::dokumenty() {
  if (code_ == 0) {
    if (cx_.dialogs) cx_.dialogs->tell("Najpierw wskaż klienta...", "Nic z tego...", 4);
    return;
  }
  std::string base = text::alltrim(trade::var_text(cx_, "std_pth_dok"));
  // std_pth_dok comes first; cent_dpth is used when that is blank and cent_dtyp is XOT in any
  // letter case; otherwise doks_kln gets an empty folder.
  if (base.empty())
    base = text::upper(text::alltrim(trade::var_text(cx_, "cent_dtyp"))) == "XOT"
               ? trade::var_text(cx_, "cent_dpth")
               : std::string();
  store::AreaGuard keep(cx_);
  shell::lib::run_or_tell(cx_, "doks_kln",
                          {Value(base), Value("D"), Value(code_, 0),
                           Value(text::alltrim(ui_->pole_nazwa_1->value()) + " " +
                                 text::alltrim(ui_->pole_nazwa_2->value()))});
}

void info_dst_headless(Context& cx, double code) {
  // Does table work of the window without widgets: fills the orders, loads the supplier and puts
  // the tables back as closing() does.
  const uint32_t rec = goods_record(cx);
  SupplierOrders orders(cx);
  orders.fill(code);
  load_supplier(cx, code);
  close_tables(cx, rec);
}

void register_info_dst(Registry& r) {
  using A = std::vector<Value>&;
  ui::add_window_class(r, "info_dst", [](Context& cx, A a) -> QWidget* {
    return new InfoDstWindow(cx, Args(a).number(0));
  });
  r.add("info_dst", [](Context& cx, A a) -> Value {
    if (!data::has_windows()) {
      info_dst_headless(cx, Args(a).number(0));
      return Value(true);
    }
    // The registry is made on demand, since put() below needs one. exec_modal() holds this
    // function until the window ends, which keeps the local w alive meanwhile.
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    InfoDstWindow w(cx, Args(a).number(0));
    cx.windows->put("dst_obj", &w);
    w.exec_modal();
    return Value(true);
  });
}

}  // namespace qel::contractors
