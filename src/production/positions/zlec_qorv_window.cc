/*
 * Runs the positions window around one shared piece of state, the current record of ZLP: the list
 * stands on it, the header boxes describe it and the operations take their arguments from it.
 * Actions that may move ZLP or change its order note the record number first and then call
 * redraw_on, which goes back, refreshes the list and refills the header through pokaz. Whether one
 * order or all are shown is held by the source, while set_one_order keeps the buttons in step, so
 * switching the view has to change both.
 */
#include "production/positions/zlec_qorv_window.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "production/pickers/get_zlcw_window.h"
#include "production/pickers/work_order_records.h"
#include "production/positions/positions_source.h"
#include "production/positions/work_order_export.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_zlec_qorv_window.h"

namespace qel::production {
namespace {

using trade::num;
using ui::q;

// The order matters: build_grid pairs these with its captions by position, and pokaz pairs them
// with its boxes and computes the stock from fixed positions.
constexpr const char* kQuantities[] = {"il_zam", "il_pot", "il_pz",  "il_wyd",
                                       "il_zwr", "il_mm1", "il_mm2", "il_zab"};

// "999,999.999": three decimals and a thousands separator.
QString grid_quantity(const Value& v) {
  // The locale is fixed, so 1234.5 reads "1,234.500" whatever the station's settings.
  return QLocale(QLocale::English).toString(v.number(), 'f', 3);
}

// The header has no thousands separator: 1234.5 reads "1234.500".
std::string header_quantity(double v) {
  return text::alltrim(text::str(v, 13, 3));
}

Date date_in(store::Session& s, const char* alias, const char* field) {
  const Value v = trade::val(s, alias, field);
  return v.is_date() ? v.date() : Date();
}

}  // namespace

// The layout is set up first because the grid is placed inside its grid_box, and pokaz comes last
// because it fills boxes and reads the source.
ZlecQorvWindow::ZlecQorvWindow(Context& cx)
    : ui::Window(nullptr, {}),
      cx_(cx),
      ui_(std::make_unique<Ui::ZlecQorvWindow>()),
      source_(std::make_unique<PositionsSource>(cx)) {
  ui_->setupUi(this);
  setObjectName("zlec_qorv");
  setWindowTitle("Zlecenia");
  set_escape_closes(false);
  build_grid();
  // The rights are single letters looked for anywhere in the text. R disables six of the operation
  // buttons and S is needed for Command6, independently: with "RS" only Command6 is enabled among
  // the seven.
  const std::string rights = trade::var_text(cx_, "has_status");
  const bool r = rights.find('R') != std::string::npos;
  const bool st = rights.find('S') != std::string::npos;
  for (QPushButton* b :
       {ui_->Command2, ui_->Command3, ui_->Command4, ui_->Command5, ui_->Command7, ui_->Command8})
    b->setEnabled(!r);
  ui_->Command6->setEnabled(st);
  ui_->pole_folder->set_value("c:\\raporty");
  ui_->pole_op->hide();
  set_one_order(false);
  const std::pair<QPushButton*, const char*> ops[] = {
      {ui_->Command2, "PT"}, {ui_->Command3, "PZ"}, {ui_->Command4, "WD"}, {ui_->Command5, "ZW"},
      {ui_->Command6, "RW"}, {ui_->Command7, "M1"}, {ui_->Command8, "M2"}};
  // The lambda copies the pointer to a string literal, which stays valid after the local array is
  // gone.
  for (const auto& [b, kind] : ops)
    connect(b, &QPushButton::clicked, this, [this, k = kind] {
      ui_->pole_op->set_value(k);
      grid_->setFocus();
      op(q(k));
    });
  // A kind written into the field (by a button or a script) runs the operation.
  connect(ui_->pole_op, &QLineEdit::textEdited, this, [this](const QString& k) { op(k); });
  connect(ui_->bt_fltz, &QPushButton::clicked, this, [this] { fltz(); });
  connect(ui_->bt_zb, &QPushButton::clicked, this, [this] { zb(); });
  connect(ui_->bt_zg, &QPushButton::clicked, this, [this] { zg(); });
  connect(ui_->Command9, &QPushButton::clicked, this, [this] { historia(); });
  connect(ui_->bt_exp, &QPushButton::clicked, this, [this] { eksport(); });
  connect(ui_->bt_drk, &QPushButton::clicked, this, [this] { wydruk(); });
  connect(ui_->bt_end, &QPushButton::clicked, this, [this] { koniec(); });
  set_front_control(grid_);
  pokaz();
}

ZlecQorvWindow::~ZlecQorvWindow() = default;

void ZlecQorvWindow::build_grid() {
  grid_ = new ui::GridView(*source_, ui_->grid_box);
  grid_->setObjectName("Grid1");
  auto* lay = new QVBoxLayout(ui_->grid_box);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(grid_);
  auto field = [](const char* name, const char* header, int width) {
    ui::GridColumn c{.name = name, .header = q(header), .field = name};
    c.width = width;
    return c;
  };
  // A computed column names no table field; its text comes from the function given, called with
  // the row.
  auto computed = [](const char* name, const char* header, int width,
                     std::function<Value(const ui::GridRow&)> f) {
    ui::GridColumn c{.name = name, .header = q(header)};
    c.compute = std::move(f);
    c.width = width;
    c.align = Qt::AlignLeft | Qt::AlignVCenter;
    return c;
  };
  PositionsSource* src = source_.get();
  // One maker serves the three card columns: the member pointer picks which text of the GoodsCard
  // is shown.
  auto card = [src](const char* name, const char* header, int width, std::string GoodsCard::*part) {
    ui::GridColumn c{.name = name, .header = q(header)};
    c.compute = [src, part](const ui::GridRow& r) {
      return Value(src->card(r.number("indeks")).*part);
    };
    c.width = width;
    c.align = Qt::AlignLeft | Qt::AlignVCenter;
    return c;
  };
  // sortuj turns a column's position into a tag, so moving or inserting a column among the first
  // five means changing its table too.
  std::vector<ui::GridColumn> cols = {
      field("dat_qorv", "Dat.zlec.", 70),
      computed("num_zlec", "Num.zlec.", 80,
               [src](const ui::GridRow& r) {
                 const Value d = r.field("dat_qorv");
                 return Value(
                     src->work_order_text(r.number("num_qorv"), d.is_date() ? d.date() : Date()));
               }),
      field("indeks", "Indeks towaru", 90),
      card("kod_prod", "Oznaczenie", 100, &GoodsCard::kod_prod),
      card("nazwa", "Nazwa", 200, &GoodsCard::nazwa),
      card("jedn_miary", "Jedn.m.", 45, &GoodsCard::jedn_miary)};
  const char* headers[] = {"Il.zam.", "Il.pot.",   "Il.pz.",  "Il.wyd.",
                           "Il.zwr.", "Il.przes.", "Il.inne", "Il.zab."};
  for (int i = 0; i < 8; ++i) {
    ui::GridColumn c = field(kQuantities[i], headers[i], 75);
    c.format = grid_quantity;
    c.align = Qt::AlignRight | Qt::AlignVCenter;
    cols.push_back(c);
  }
  grid_->set_columns(std::move(cols));
  // The lists' standard colour, when the settings give one.
  if (const QColor lists = ui::rgb_colour(trade::var_num(cx_, "std_bcol", -1)); lists.isValid())
    grid_->set_row_style([lists](const ui::GridRow&) { return ui::RowStyle{.background = lists}; });
  connect(grid_, &ui::GridView::row_changed, this, [this] { pokaz(); });
  connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { historia(); });
  connect(grid_, &QAbstractItemView::clicked, this, [this] { klik(); });
  connect(grid_, &ui::GridView::header_clicked, this, [this](int col) { sortuj(col); });
  grid_->refresh();
  grid_->show_current();
}

// Only reads ZLP and does not move it. With ZLP closed or at end of file, the number and
// quantities become zero and the order's texts empty, so nothing of the previous line stays in the
// header.
void ZlecQorvWindow::pokaz() {
  store::Session& s = *cx_.session;
  const bool on_row = trade::is_open(s, "ZLP") && !s.eof("ZLP");
  const double nrw = on_row ? num(s, "ZLP", "num_qorv") : 0;
  const Date dtw = on_row ? date_in(s, "ZLP", "dat_qorv") : Date();
  ui_->pole_num->set_value(trade::int_text(nrw));
  ui_->pole_dat->set_value(date_box_text(dtw));
  std::string zlec, odb, knt, zlcg, zlcg_dat, z_dnia;
  // -1 means that no work order was found; a stored 0 is still looked up as a main order.
  double zemb = -1;
  {
    store::AreaGuard guard(s);
    if (on_row && trade::seek_in(s, "ZLW", 1, Value(text::str(nrw, 6)))) {
      zlec = text::rtrim(trade::txt(s, "ZLW", "zlec_qorv"));
      z_dnia = date_box_text(date_in(s, "ZLW", "z_dnia"));
      odb = trade::int_text(num(s, "ZLW", "odbiorca"));
      knt = text::upper(text::rtrim(trade::txt(s, "ZLW", "kontr_kat")));
      zemb = num(s, "ZLW", "num_zemb");
    }
  }
  if (zemb >= 0) {
    const MainOrderRef m = main_order_by_number(cx_, zemb);
    if (m.found) {
      zlcg = text::rtrim(m.zlec_zemb);
      zlcg_dat = date_box_text(m.z_dnia);
    }
  }
  ui_->pole_zlec->set_value(zlec);
  ui_->pole_z_dnia->set_value(z_dnia);
  ui_->pole_odb->set_value(odb);
  ui_->pole_knt->set_value(knt);
  ui_->pole_zlcg->set_value(zlcg);
  ui_->pole_zlcg_dat->set_value(zlcg_dat);
  const double ind = on_row ? num(s, "ZLP", "indeks") : 0;
  ui_->pole_ind->set_value(trade::int_text(ind));
  const GoodsCard& c = source_->card(ind);
  ui_->pole_kod->set_value(text::rtrim(c.kod_prod));
  ui_->pole_naz->set_value(text::rtrim(c.nazwa));
  ui_->pole_jm->set_value(text::rtrim(c.jedn_miary));
  // Within this method the array hides the helper q() that turns text into a QString.
  double q[8] = {};
  ui::TextBox* boxes[] = {ui_->pole_zam, ui_->pole_pot, ui_->pole_pz,  ui_->pole_wyd,
                          ui_->pole_zwr, ui_->pole_mm1, ui_->pole_mm2, ui_->pole_zab};
  for (int i = 0; i < 8; ++i) {
    q[i] = on_row ? num(s, "ZLP", kQuantities[i]) : 0;
    boxes[i]->set_value(header_quantity(q[i]));
  }
  // Stock is received less issued plus returned; the second figure adds the two il_mm quantities.
  // With 10 received, 4 issued, 1 returned, il_mm1 2 and il_mm2 -1, the boxes show 7.000 and
  // 8.000.
  const double stan = q[2] - q[3] + q[4];
  ui_->pole_stan1->set_value(header_quantity(stan));
  ui_->pole_stan2->set_value(header_quantity(stan + q[5] + q[6]));
}

// 0 means there is no record to go back to, and ZLP is then left where it is. pokaz is called
// outright, so the header is refilled even when the list reports no change of row.
void ZlecQorvWindow::redraw_on(uint32_t rec) {
  if (rec != 0) cx_.session->go(rec, "ZLP");
  grid_->refresh();
  grid_->show_current();
  pokaz();
}

void ZlecQorvWindow::sortuj(int column) {
  // Column 4 has no tag, so a click on it changes nothing; column 5 sorts by tag 5.
  static const int tags[] = {0, 2, 1, 3, 0, 5};  // by column 1..5
  if (column < 1 || column > 5 || tags[column] == 0) return;
  store::Session& s = *cx_.session;
  // Noted before the order changes, so the same line is current after the sort, wherever it now
  // falls.
  const uint32_t rec = s.eof("ZLP") ? 0 : s.recno("ZLP");
  source_->sort_by(tags[column]);
  redraw_on(rec);
}

// The caption is also the state that fltz reads, so this must follow every widen or narrow after
// which the window stays open.
void ZlecQorvWindow::set_one_order(bool one) {
  ui_->bt_fltz->setText(q(one ? "Wszystkie zlecenia" : "Zlecenie bieżące"));
  ui_->bt_exp->setEnabled(one);
  ui_->bt_drk->setEnabled(one);
  ui_->pole_folder->setEnabled(one);
}

void ZlecQorvWindow::fltz() {
  store::Session& s = *cx_.session;
  const bool on_row = trade::is_open(s, "ZLP") && !s.eof("ZLP");
  // Number, date and record are taken before the source changes its view, because they come from
  // ZLP's current row.
  const double nrw = on_row ? num(s, "ZLP", "num_qorv") : 0;
  const Date dtw = on_row ? date_in(s, "ZLP", "dat_qorv") : Date();
  const uint32_t rec = on_row ? s.recno("ZLP") : 0;
  // "Wszystkie zlecenia" begins with W and "Zlecenie bieżące" does not. Rewording either caption
  // can break the switch.
  if (ui_->bt_fltz->text().startsWith('W')) {
    source_->widen();
    set_one_order(false);
  } else {
    source_->narrow(nrw, dtw);
    set_one_order(true);
  }
  // Going back to the same record keeps the user's line current in both views.
  redraw_on(rec);
  grid_->setFocus();
}

void ZlecQorvWindow::zb() {
  // Zeroed before the picker opens, so leaving it without a choice reads as 0 and not as an older
  // choice.
  trade::set_var(cx_, "glob_odb", Value(0));
  {
    GetZlcwForm picker(cx_, true);
    if (cx_.windows) cx_.windows->adopt(&picker);
    picker.exec_modal();
  }
  const double chosen = trade::var_num(cx_, "glob_odb");
  if (chosen == 0) return;
  store::Session& s = *cx_.session;
  const uint32_t before = s.eof("ZLP") ? 0 : s.recno("ZLP");
  source_->sort_by(1);
  // A chosen order without lines leaves the view as it was, all or one order, and returns to the
  // earlier record; the list is by then sorted by tag 1.
  if (!trade::seek_in(s, "ZLP", 1, Value(text::str(chosen, 6)))) {
    redraw_on(before);
    return;
  }
  // No date is given, so lines of this number are taken whatever their date.
  source_->narrow(chosen, std::nullopt);
  set_one_order(true);
  source_->row_count();
  redraw_on(static_cast<uint32_t>(source_->record_at(0)));
  grid_->setFocus();
}

void ZlecQorvWindow::zg() {
  store::AreaGuard guard(*cx_.session);
  shell::lib::run_or_tell(cx_, "znajdz_zlec", {Value("T")});
}

void ZlecQorvWindow::op(const QString& kind) {
  const std::string k = kind.trimmed().toStdString();
  if (k.empty()) return;
  store::Session& s = *cx_.session;
  // Noted before the operation runs, as it may move ZLP. An empty kind has already returned and
  // touches nothing.
  const uint32_t rec = s.eof("ZLP") ? 0 : s.recno("ZLP");
  {
    store::AreaGuard guard(s);
    shell::lib::run_or_tell(cx_, "zlec_qoro", {Value(k)});
  }
  // The operation may leave ZLP in another order (a move seeks by tag 4).
  source_->sort_by(source_->sort_tag());
  redraw_on(rec);
}

void ZlecQorvWindow::historia() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "ZLP") || s.eof("ZLP")) return;
  // The arguments are read from the current line before the call, and the record number is kept
  // for the return to that line.
  std::vector<Value> args = {Value(num(s, "ZLP", "indeks"), 0), Value(num(s, "ZLP", "num_qorv"), 0),
                             Value(date_in(s, "ZLP", "dat_qorv"))};
  const uint32_t rec = s.recno("ZLP");
  {
    store::AreaGuard guard(s);
    shell::lib::run_or_tell(cx_, "zlec_wpob", std::move(args));
  }
  redraw_on(rec);
}

// A click is not always harmless: a line whose goods index is 0 is deleted from ZLP at once,
// without a question, and the list is redrawn. On other lines the click only refills the header.
void ZlecQorvWindow::klik() {
  store::Session& s = *cx_.session;
  if (trade::is_open(s, "ZLP") && !s.eof("ZLP") && num(s, "ZLP", "indeks") == 0) {
    store::AreaGuard guard(s);
    s.select("ZLP");
    s.delete_record("ZLP");
    s.flush();
    grid_->refresh();
    grid_->show_current();
  }
  pokaz();
}

// The lines shown, from the first row, which the list then stands on.
std::vector<uint32_t> ZlecQorvWindow::shown_lines() {
  // The record numbers are gathered in the order shown before redraw_on moves the list to the
  // first of them. An empty list moves nothing and gives an empty result.
  std::vector<uint32_t> recs;
  for (int64_t i = 0, n = source_->row_count(); i < n; ++i)
    recs.push_back(static_cast<uint32_t>(source_->record_at(i)));
  if (!recs.empty()) redraw_on(recs.front());
  return recs;
}

void ZlecQorvWindow::eksport() {
  // The button is off while all orders are shown, but the method can also be invoked by name, so
  // it tests for itself.
  if (source_->narrowed())
    export_work_order(cx_, shown_lines(), ui_->pole_folder->value(), ui_->pole_zlec->value());
}

void ZlecQorvWindow::wydruk() {
  if (source_->narrowed()) print_work_order(cx_, shown_lines());
}

void ZlecQorvWindow::koniec() {
  source_->widen();
  close();
}

bool zlec_qorv(Context& cx) {
  // A window needs a QApplication, not merely a QCoreApplication, and a session; without either
  // the answer is false.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !cx.session) return false;
  if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
  if (QWidget* open = cx.windows->find("zlec_obj")) {
    if (auto* w = qobject_cast<ZlecQorvWindow*>(open)) {
      w->bring_to_front();
      if (auto* b = w->findChild<QPushButton*>("bt_end")) b->setFocus();
      return true;
    }
  }
  // Reached when zlec_obj is taken by a window of another class: that one is brought forward and
  // no second one is opened.
  if (cx.windows->bring_to_front("zlec_obj")) return true;
  const auto opened = cx.windows->open("zlec_obj", [&]() -> QWidget* {
    auto* w = new ZlecQorvWindow(cx);
    // Qt deletes the window when it closes, so the caller keeps no ownership of it.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
  return opened.window != nullptr;
}

// The name is registered twice: as a window class, whose maker simply builds a new window, and as
// a procedure, which goes through zlec_qorv and its reuse of the open one.
void register_zlec_qorv(Registry& r) {
  ui::add_window_class(
      r, "zlec_qorv",
      [](Context& cx, std::vector<Value>&) -> QWidget* { return new ZlecQorvWindow(cx); }, false);
  r.add("zlec_qorv", [](Context& cx, std::vector<Value>&) { return Value(zlec_qorv(cx)); });
}

}  // namespace qel::production
