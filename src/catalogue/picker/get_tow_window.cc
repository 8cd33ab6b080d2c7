#include "catalogue/picker/get_tow_window.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include "catalogue/picker/open_named.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/clock_timer.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "platform/ui/windowless.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"
#include "ui_get_tow_window.h"

namespace qel::catalogue {
namespace {

constexpr int kScannerMs = 1000;
const QColor kGreen(0, 200, 0);
const QColor kCyan(0, 255, 255);
const QColor kYellow(255, 255, 0);
const QColor kGrey(192, 192, 192);
const QColor kLightGrey(225, 225, 225);

using ui::q;

std::string arg_text(const std::vector<Value>& args, size_t i) {
  return i < args.size() && args[i].is_text() ? args[i].text() : std::string();
}

QString amount(double v, int dec) {
  return q(text::alltrim(text::str(v, 14, dec)));
}

// The grid's background of read-only lists: std_bcol when set.
QColor list_colour(Context& cx) {
  const double c = trade::var_num(cx, "std_bcol", -1);
  if (c < 0) return kLightGrey;
  const int v = static_cast<int>(c);
  return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

}  // namespace

GetTowWindow::GetTowWindow(Context& cx, const std::vector<Value>& args, QWidget* parent)
    : ui::Window(parent, {.title_bar = true, .close_box = false}),
      cx_(cx),
      core_(cx),
      ui_(std::make_unique<Ui::GetTowWindow>()) {
  core_.open(static_cast<int>(args.size()), arg_text(args, 1), arg_text(args, 2));
  build();
  if (cx_.windows) cx_.windows->put("get_tw_obj", this);
}

GetTowWindow::~GetTowWindow() {
  finish();
}

void GetTowWindow::build() {
  ui_->setupUi(this);
  setObjectName("get_tow");
  ui_->pole_szukaj->set_upper(true);
  build_grids();
  fit_widths();
  timer_ = new ui::ClockTimer(cx_.clock(), kScannerMs, this);
  timer_->set_handler([this] { skaner(); });
  connect_controls();
  apply_language();
  const bool bom = core_.source() == Source::BillOfMaterials;
  for (const OrderButton& b : order_buttons()) button(b.name)->setEnabled(!bom);
  show_highlight();
  set_escape([this] {
    core_.log_search(ui_->pole_szukaj->value(), true);
    reject();
  });
  set_key_preview([this](QKeyEvent& e) {
    if (!(e.modifiers() & Qt::AltModifier) || e.key() < Qt::Key_1 || e.key() > Qt::Key_6)
      return false;
    if (const Procedure* p = cx_.registry().find("zrob_sort")) {
      std::vector<Value> a{Value(e.key() - Qt::Key_0)};
      (*p)(cx_, a);
    }
    return true;
  });
  quiet_ = true;
  ui_->pole_szukaj->clear();
  quiet_ = false;
  set_front_control(ui_->pole_szukaj);
}

void GetTowWindow::build_grids() {
  const bool bom = core_.source() == Source::BillOfMaterials;
  const std::string mag = trade::int_text(trade::var_num(cx_, "mag_akt"));
  source_ = std::make_unique<ui::AliasGridSource>(cx_, bom ? "DF" : "CN");
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  std::vector<ui::GridColumn> cols = {
      source_->column("indeks", "Indeks", 70), source_->column("nazwa", "Nazwa", 260),
      source_->computed("cnv_prod(kod_prod, SUBSTR(uzup, 2, 1))", "Oznaczenie", 150),
      source_->computed("test_cena(indeks, 'D')", QString::fromUtf8("Cena sprzedaży"), 90),
      source_->computed("test_stan(indeks, 'D')", q("Stan - Mag." + mag), 90)};
  // The header clicks are the picker's own order changes, not the grid's.
  for (ui::GridColumn& c : cols) c.order.clear();
  grid_->set_columns(std::move(cols));
  if (!bom) {
    if (core_.typ_get() == "Z")
      grid_->set_row_style(
          ui::first_match({source_->rule("zestaw = 'Z' AND typ_zest = 'P'", kYellow)},
                          [](const ui::GridRow&) { return kLightGrey; }));
    else
      grid_->set_row_style(ui::first_match(
          {source_->rule("LEFT(uzup, 1) = 'U'", kCyan),
           source_->rule("!EMPTY(status_1) OR marza_2 > 0", kYellow),
           source_->rule("blok_typ = 'T' OR blok_min = 'T' OR blok_licz = 'T' OR !EMPTY(zamiennik)",
                         kGrey)},
          [](const ui::GridRow&) { return kLightGrey; }));
  }
  grid_->set_font_size(static_cast<int>(trade::var_num(cx_, "glob_font", 9)));
  ui_->lay_left->insertWidget(2, grid_, 1);

  const QColor back = list_colour(cx_);
  auto own_code = [this](const ui::GridRow& r) {
    store::Session& s = *cx_.session;
    if (!trade::is_open(s, "CN") || s.eof("CN")) return false;
    const std::string z = text::alltrim(trade::txt(s, "CN", "zamiennik"));
    return !z.empty() && text::alltrim(r.text("kod_prod")) == z;
  };
  closure_src_ = std::make_unique<ui::AliasGridSource>(cx_, kClosureCursor);
  closure_ = new ui::GridView(*closure_src_, this);
  closure_->setObjectName("Grid2");
  closure_->set_columns({closure_src_->column("kod_prod", "Zamiennik", 130),
                         closure_src_->column("nazwa", "Nazwa", 200),
                         closure_src_->column("stan", q("Stan - Mag." + mag), 70),
                         closure_src_->column("stan_dp", "Stan dysp.", 70),
                         closure_src_->column("indeks", "Indeks", 70),
                         closure_src_->column("cenaz", "Cena zakupu", 80),
                         closure_src_->column("dostawca", "Dostawca", 60),
                         closure_src_->column("producent", "Producent", 80)});
  closure_->set_row_style(
      ui::first_match({{own_code, kYellow}}, [back](const ui::GridRow&) { return back; }));
  reverse_src_ = std::make_unique<ui::AliasGridSource>(cx_, kReverseCursor);
  reverse_ = new ui::GridView(*reverse_src_, this);
  reverse_->setObjectName("Grid3");
  reverse_->set_columns({reverse_src_->column("kod_prod", "Oznaczenie", 130),
                         reverse_src_->column("stan", q("Stan - Mag." + mag), 70),
                         reverse_src_->column("nazwa", "Nazwa", 160),
                         reverse_src_->column("kod_prod_z", "Zamiennik", 130),
                         reverse_src_->column("nazwa_z", "Nazwa", 160),
                         reverse_src_->column("stan_dp", "Stan dysp.", 70),
                         reverse_src_->column("indeks", "Indeks", 70),
                         reverse_src_->column("cenaz", "Cena zakupu", 80),
                         reverse_src_->column("dostawca", "Dostawca", 60),
                         reverse_src_->column("producent", "Producent", 80)});
  reverse_->set_row_style(
      ui::first_match({{own_code, kYellow}}, [back](const ui::GridRow&) { return back; }));
  for (ui::GridView* g : {closure_, reverse_}) {
    g->setFocusPolicy(Qt::NoFocus);
    ui_->lay_right->addWidget(g, 1);
  }
}

void GetTowWindow::connect_controls() {
  connect(ui_->pole_szukaj, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!quiet_) run_search(t.toStdString());
  });
  connect(ui_->pole_szukaj, &ui::TextBox::left, this,
          [this] { core_.log_search(ui_->pole_szukaj->value(), false); });
  ui_->pole_szukaj->installEventFilter(this);
  for (const OrderButton& b : order_buttons()) {
    const int order = b.order;
    connect(button(b.name), &QPushButton::clicked, this, [this, order] { order_clicked(order); });
  }
  connect(grid_, &ui::GridView::row_changed, this, [this] { odswiez(1); });
  connect(grid_, &ui::GridView::row_activated, this, [this] { ok(); });
  for (ui::GridView* g : {grid_, closure_, reverse_}) {
    g->horizontalHeader()->setSectionsClickable(true);
    connect(g, &ui::GridView::header_clicked, this, [this](int c) { header_clicked(c); });
    connect(g->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int section) { header_double_clicked(section + 1); });
  }
  connect(closure_, &ui::GridView::row_activated, this,
          [this] { substitute_chosen(kClosureCursor, 2); });
  connect(reverse_, &ui::GridView::row_activated, this,
          [this] { substitute_chosen(kReverseCursor, 1); });
  connect(ui_->Command4, &QPushButton::clicked, this, [this] { ok(); });
  connect(ui_->Command6, &QPushButton::clicked, this, [this] { rezygnacja(); });
  connect(ui_->bt_kart, &QPushButton::clicked, this, [this] { open_card(); });
  connect(ui_->bt_new, &QPushButton::clicked, this, [this] { open_new(); });
  connect(ui_->bt_inne, &QPushButton::clicked, this, [this] { open_stock_view(); });
  connect(ui_->bm24, &QPushButton::clicked, this, [this] { open_nonzero(); });
  connect(ui_->Command7, &QPushButton::clicked, this, [this] { open_price_list(); });
}

void GetTowWindow::apply_language() {
  const bool de = trade::var_text(cx_, "glob_lang") == "DE";
  setWindowTitle(de ? "Artikelsuchen" : QString::fromUtf8("Wskaż towar"));
  if (!de) return;
  for (const OrderButton& b : order_buttons()) button(b.name)->setText(q(b.caption_de));
  const std::pair<QWidget*, const char*> captions[] = {
      {ui_->lbl_szukaj, "suchen"}, {ui_->Command6, "Ende"},          {ui_->bt_kart, "Artikelkarte"},
      {ui_->bt_new, "Neue"},       {ui_->Command7, "Preisliste"},    {ui_->lbl_ozn, "Bezeich."},
      {ui_->lbl_nazwa, "Name"},    {ui_->lbl_dostawca, "Lieferant"}, {ui_->lbl_vat, "MwSt"},
      {ui_->lbl_info, "Hinweise"}, {ui_->lbl_ks, "Bestand"},         {ui_->lbl_dp, "Best.disp."},
      {ui_->lbl_cn, "Nettopreis"}, {ui_->lbl_cb, "Bruttopreis"}};
  for (const auto& [w, c] : captions) w->setProperty("text", QString::fromUtf8(c));
}

// The list's columns as wide as their headings and the list as wide as its
// columns; the panel's fields as wide as most of the card text they show.
void GetTowWindow::fit_widths() {
  QHeaderView* h = grid_->horizontalHeader();
  const QFontMetrics hm = h->fontMetrics();
  int total = grid_->verticalHeader()->sizeHint().width() + 2 * grid_->frameWidth() +
              grid_->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < grid_->model()->columnCount(); ++c) {
    const QString head = grid_->model()->headerData(c, Qt::Horizontal).toString();
    const int need = hm.horizontalAdvance(head) + 2 * hm.averageCharWidth() + 8;
    if (grid_->columnWidth(c) < need) grid_->setColumnWidth(c, need);
    total += grid_->columnWidth(c);
  }
  grid_->setMinimumWidth(total);
  const std::pair<QLineEdit*, int> chars[] = {{ui_->pan_nazwa, 40},    {ui_->pan_nazwa_brd, 40},
                                              {ui_->pan_kod_prod, 24}, {ui_->pan_kod_dostaw, 24},
                                              {ui_->pan_pkwiu, 14},    {ui_->pan_grupa, 10}};
  for (auto [w, n] : chars) {
    const QFontMetrics fm = w->fontMetrics();
    w->setMinimumWidth(fm.horizontalAdvance(QString(n, QChar('n'))) + 2 * fm.averageCharWidth());
  }
  // The window fits the screen: the second name's field, then the name's,
  // give up what is too much (they show the start of a long name, as the
  // list does). On a screen too small for that the window scrolls as drawn.
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen || !layout()) return;
  const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 16;
  const int room = screen->availableGeometry().width() - frame;
  const auto over = [&] {
    // Every layout's hint again: a nested one keeps its own.
    for (QLayout* l : findChildren<QLayout*>()) l->invalidate();
    layout()->invalidate();
    return sizeHint().width() - room;
  };
  QLineEdit* const fields[] = {ui_->pan_nazwa_brd, ui_->pan_nazwa};
  const int drawn[] = {fields[0]->minimumWidth(), fields[1]->minimumWidth()};
  for (QLineEdit* w : fields) {
    const int o = over();
    if (o <= 0) return;
    const int least = w->fontMetrics().horizontalAdvance(QString(16, QChar('n')));
    w->setMinimumWidth(std::max(least, w->minimumWidth() - o));
  }
  if (over() <= 0) return;
  for (int i = 0; i < 2; ++i) fields[i]->setMinimumWidth(drawn[i]);
  over();
}

ui::TextBox* GetTowWindow::search_box() const {
  return ui_->pole_szukaj;
}

void GetTowWindow::show_highlight() {
  for (const OrderButton& b : order_buttons()) {
    QPushButton* w = button(b.name);
    const bool on = core_.source() == Source::Catalogue && core_.highlighted() == b.order;
    w->setProperty("highlighted", on);
    w->setStyleSheet(on ? QString("background-color: %1").arg(kGreen.name()) : QString());
  }
}

void GetTowWindow::order_clicked(int order) {
  if (core_.source() == Source::BillOfMaterials) return;
  core_.choose_order(order);
  show_highlight();
  quiet_ = true;
  ui_->pole_szukaj->clear();
  quiet_ = false;
  ui_->pole_szukaj->setFocus(Qt::OtherFocusReason);
  grid_->refresh();
  grid_->show_current();
}

void GetTowWindow::header_clicked(int column) {
  static constexpr int kOrders[] = {kOrderIndex, kOrderName, kOrderCode};
  if (column >= 1 && column <= 3) order_clicked(kOrders[column - 1]);
}

void GetTowWindow::header_double_clicked(int column) {
  static constexpr int kTags[] = {1, 2, 4};
  if (column < 1 || column > 3 || core_.source() == Source::BillOfMaterials) return;
  core_.sort_by_tag(kTags[column - 1]);
  grid_->refresh();
  grid_->show_current();
}

void GetTowWindow::substitute_chosen(const char* alias, int kind) {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, alias) || s.eof(alias)) return;
  const std::string code = text::upper(text::rtrim(trade::txt(s, alias, "kod_prod")));
  if (store::WorkArea* cn = s.area("CN")) {
    s.set_order(*cn, 2);
    s.seek(*cn, Value(shell::lib::field_key(*cn, "kod_prod", code, true)));
  }
  grid_->refresh();
  grid_->show_current();
  odswiez(kind);
}

void GetTowWindow::zamiennik(int list) {
  if (list == 1)
    substitute_chosen(kClosureCursor, 2);
  else
    substitute_chosen(kReverseCursor, 1);
}

void GetTowWindow::szukaj(const QString& t) {
  run_search(t.toStdString());
}

void GetTowWindow::run_search(const std::string& t) {
  const SearchOutcome o = core_.search(t);
  red_ = o.not_found;
  ui_->pole_szukaj->setStyleSheet(red_ ? "color: red" : "color: black");
  grid_->setStyleSheet(red_ ? "selection-background-color: white; selection-color: black"
                            : "selection-background-color: red; selection-color: white");
  grid_->refresh();
  grid_->show_current();
  odswiez(1);
  ui_->pole_szukaj->setFocus(Qt::OtherFocusReason);
}

void GetTowWindow::odswiez(int kind) {
  if (finished_) return;
  show_panel(core_.panel(kind, ui_->pole_szukaj->value()));
  closure_->refresh();
  reverse_->refresh();
}

void GetTowWindow::show_panel(const PanelData& p) {
  auto put = [](QLineEdit* w, const std::string& v) {
    w->setText(q(text::rtrim(v)));
    w->setCursorPosition(0);  // a text wider than its field shows its beginning
  };
  ui_->pan_indeks->setText(p.indeks != 0 || p.found ? q(text::str(p.indeks, 8)) : QString());
  put(ui_->pan_kod_prod, p.kod_prod);
  put(ui_->pan_litera, p.layout_letter);
  put(ui_->pan_nazwa, p.nazwa);
  put(ui_->pan_nazwa_brd, p.nazwa_brd);
  put(ui_->pan_kod_dostaw, p.kod_dostaw);
  put(ui_->pan_jm, p.jedn_miary);
  put(ui_->pan_jm2, p.jedn_m2);
  ui_->pan_dostawca->setText(q(trade::int_text(p.dostawca)));
  ui_->pan_vat->setText(q(text::str(p.vat, 2)));
  ui_->pan_vat_uw->setText(q(p.vat_note));
  ui_->chk_zestaw->setChecked(p.zestaw);
  ui_->chk_znacznik->setChecked(p.znacznik != 0);
  put(ui_->pan_pkwiu, p.pkwiu);
  ui_->pan_info->setPlainText(q(p.info));
  put(ui_->pan_grupa, p.discount_group);
  ui_->pan_usluga->setText(q(p.service_note));
  ui_->pan_stan->setText(amount(p.stan, 3));
  ui_->pan_stan_dp->setText(amount(p.stan_dp, 3));
  ui_->pan_cenas->setText(amount(p.cenas, 2));
  ui_->pan_cenab->setText(amount(p.cenab, 2));
  ui_->pan_marza->setText(p.margin ? q(*p.margin) : QString());
  ui_->pan_marza->setVisible(p.margin.has_value());
  ui_->pan_oddzialy->setText(q(p.branches));
}

void GetTowWindow::ok() {
  core_.confirm();
  accept();
}

void GetTowWindow::rezygnacja() {
  reject();
}

void GetTowWindow::skaner() {
  bool missing = false;
  const std::optional<std::string> scan = core_.poll_scanner(missing);
  if (missing) {
    timer_->stop();
    return;
  }
  if (!scan) return;
  quiet_ = true;
  ui_->pole_szukaj->clear();
  quiet_ = false;
  run_search(*scan);
}

void GetTowWindow::activated() {
  if (finished_) return;
  if (stock_back_) {
    stock_back_ = false;
    odswiez(2);
  } else {
    odswiez(1);
  }
  timer_->start();
}

void GetTowWindow::deactivated() {
  if (timer_) timer_->stop();
}

// A window opened from here has closed. With a display the picker's own
// activation follows; without one it is run here, as it would be.
void GetTowWindow::after_child(bool stock_view) {
  stock_back_ = stock_view;
  grid_->refresh();
  grid_->show_current();
  if (ui::windowless() || !isVisible()) activated();
}

void GetTowWindow::open_card() {
  timer_->stop();
  open_named(cx_, "pok_tow");
  after_child(false);
}

void GetTowWindow::open_new() {
  ui_->bt_new->setEnabled(false);
  timer_->stop();
  open_named(cx_, "new_ind");
  ui_->bt_new->setEnabled(true);
  after_child(false);
}

void GetTowWindow::open_stock_view() {
  timer_->stop();
  open_named(cx_, "pok_stany", {Value(core_.last_panel().indeks, 0)});
  after_child(true);
}

void GetTowWindow::open_nonzero() {
  timer_->stop();
  core_.nonzero_stock(ui_->pole_szukaj->value());
  after_child(false);
}

void GetTowWindow::open_price_list() {
  timer_->stop();
  core_.price_list(ui_->pole_szukaj->value());
  after_child(false);
}

bool GetTowWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == ui_->pole_szukaj && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // The control after the search text is the list: Tab, Enter and
    // Backspace in an empty text go there, so the clerk picks by keyboard.
    const bool plain = !(k->modifiers() & ~Qt::KeypadModifier);
    const bool on = (k->key() == Qt::Key_Tab && plain) ||
                    ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && plain) ||
                    (k->key() == Qt::Key_Backspace && ui_->pole_szukaj->text().isEmpty());
    if (on) {
      if (grid_->isEnabled() && grid_->isVisible())
        grid_->setFocus(Qt::TabFocusReason);
      else
        focusNextChild();
      return true;
    }
  }
  return ui::Window::eventFilter(watched, e);
}

void GetTowWindow::done(int r) {
  finish();
  ui::Window::done(r);
}

void GetTowWindow::finish() {
  if (finished_) return;
  finished_ = true;
  if (timer_) timer_->stop();
  core_.close();
}

void register_get_tow(Registry& r) {
  ui::add_window_class(r, "get_tow", [](Context& cx, std::vector<Value>& args) -> QWidget* {
    return new GetTowWindow(cx, args);
  });
  r.add("get_tow", [](Context& cx, std::vector<Value>& args) {
    const Procedure* c = cx.registry().find(ui::class_entry("get_tow"));
    return c ? (*c)(cx, args) : Value(false);
  });
}

}  // namespace qel::catalogue
