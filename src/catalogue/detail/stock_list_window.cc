/*
 * Runs the modal stock list window: its form, its grid over MG_TMP and the two look-ups that move
 * through that table. A refresh reads the fields into a StockFilters, has the list rebuilt from
 * them, then shows the totals and redraws the grid. Typing goes through seek, which jumps by
 * index, while szukaj steps through substring hits, both sharing substring_from_ so that typing or
 * a refresh sends the next search back to the top. The grid, the look-ups and the pick share the
 * current row of MG_TMP, so code that moves it ends by redrawing the grid.
 */
#include "catalogue/detail/stock_list_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/picker/picker_work_cursor.h"
#include "data/console/has_windows.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/left_box.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/areas.h"
#include "shell/lib/not_built.h"
#include "shell/settings/folder_settings.h"
#include "trade/documents/prices.h"
#include "trade/trade_env.h"
#include "ui_stock_list_window.h"

namespace qel::catalogue {
namespace {

using ui::q;

std::string s_of(const QLineEdit* e) {
  return e->text().toStdString();
}

// The result serves as label text. A has_folder of "C:\dane" gives "C:\dane\raporty", and an empty
// one gives plain "raporty" with no leading backslash.
std::string user_folder_text(Context& cx) {
  std::string f = text::alltrim(trade::var_text(cx, "has_folder"));
  if (!f.empty() && f.back() != '\\') f += '\\';
  return f + "raporty";
}

// Each character needs a check box named "chk_" plus that character in the form, because
// show_filters and read_filters use the findChild result without a null test.
constexpr const char* kClassBoxes = "ABCDXYZ123";

// The lists' colour std_bcol keeps when it is not set.
const QColor kSubstituteGrey(230, 230, 230);
const QColor kLightGrey(240, 240, 240);

}  // namespace

StockListWindow::StockListWindow(Context& cx, int warehouse, const std::string& search,
                                 QWidget* parent)
    : ui::Window(parent),
      cx_(cx),
      warehouse_(warehouse),
      ui_(std::make_unique<Ui::StockListWindow>()) {
  // The form has to exist before anything below touches ui_, and the grid is put into the form's
  // own layout.
  ui_->setupUi(this);
  setWindowTitle(q(stock_caption(warehouse_, false)));
  set_escape_closes(true);
  ui_->bt_eksport->setText(q("Eksport do: " + user_folder_text(cx_)));
  show_filters(StockFilters::opening(search));
  make_stock_list(cx_);  // the grid needs MG_TMP before the first refresh
  build_grid();
  connect_controls();
  set_front_control(ui_->pole_seek);
}

StockListWindow::~StockListWindow() {
  // The grid source reads MG_TMP through its alias, so it is released before the alias is closed.
  grid_ = nullptr;
  source_.reset();
  close_alias(cx_, kStockList);
}

void StockListWindow::build_grid() {
  source_ = std::make_unique<ui::AliasGridSource>(cx_, kStockList);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  auto col = [&](const char* f, const char* h, int w, const char* order = "") {
    ui::GridColumn c = source_->column(f, QString::fromUtf8(h), w);
    c.order = order;
    return c;
  };
  // For columns whose text is worked out per row instead of being read straight from a field. They
  // get no order, unlike the columns that col gives a tag.
  auto computed = [](const char* name, const char* h, int w,
                     std::function<Value(const ui::GridRow&)> fn) {
    ui::GridColumn c{.name = name, .header = QString::fromUtf8(h)};
    c.compute = std::move(fn);
    c.width = w;
    return c;
  };
  // A lambda that captures this reference is bound to the context itself, so the column functions
  // stay usable after build_grid returns.
  Context& cx = cx_;
  grid_->set_columns(
      {col("indeks", "Indeks", 60, "indeks"), col("nazwa", "Nazwa", 200, "nazwa"),
       col("kod_prod", "Oznaczenie", 120, "kod_prod"), col("jedn_miary", "J.m.", 40),
       col("kod_dostaw", "Oznacz.dost.", 110, "kod_dostaw"), col("cenas", "Cena netto", 80),
       computed("vat", "VAT", 40,
                [](const ui::GridRow& r) {
                  // A rate of zero or more is shown as a percentage, for example 23 as "23 %". Of
                  // the negative codes, -1 reads "zw" and the rest read "np".
                  const double v = r.number("vat");
                  if (v >= 0) return Value(trade::int_text(v) + " %");
                  return Value(v == -1 ? "zw" : "np");
                }),
       computed("brutto", "Cena brutto", 80,
                [&cx](const ui::GridRow& r) {
                  // The gross price is looked up while the grid draws, so the guard keeps CN's
                  // record position for whoever else is using it. An item with no CN record shows
                  // an empty cell.
                  store::Session& s = *cx.session;
                  const double ind = r.number("indeks");
                  shell::lib::RecordGuard keep(s, "CN");
                  if (!trade::seek_index(s, "CN", ind)) return Value("");
                  return Value(trade::test_cena(cx, ind, "B"));
                }),
       computed("stan", ("Stan - Mag." + std::to_string(warehouse_)).c_str(), 80,
                [](const ui::GridRow& r) {
                  // The smaller of the two quantities is shown, to three decimals: stan 12 with
                  // stan_dp 8 displays 8.000.
                  return Value(std::min(r.number("stan"), r.number("stan_dp")), 3);
                }),
       computed("fl", "Fl.", 30,
                [](const ui::GridRow& r) { return Value(text::substr(r.text("uzup"), 1, 1)); }),
       computed("gr", "Gr.", 30,
                [](const ui::GridRow& r) { return Value(text::substr(r.text("uzup"), 2, 2)); }),
       col("zamiennik", "Zamiennik", 110, "zamiennik"), col("lokal", "Lokalizacja", 80, "lokal"),
       col("typ_zam", "Kat.zam.", 50, "typ_zam"), col("kod_market", "Kod market.", 60),
       col("info_1", "Info-1", 120, "info_1"), col("info_2", "Info-2", 120, "info_2")});
  // A product with a substitute in the lists' colour, the others light grey.
  const QColor lists = ui::rgb_colour(trade::var_num(cx_, "std_bcol", -1));
  // The rule list is tried first and the last function colours the rows that no rule takes. A
  // zamiennik holding just blanks counts as no substitute.
  grid_->set_row_style(ui::first_match(
      {{[](const ui::GridRow& r) { return !text::alltrim(r.text("zamiennik")).empty(); },
        lists.isValid() ? lists : kSubstituteGrey}},
      [](const ui::GridRow&) { return kLightGrey; }));
  // The cast relies on the form's top layout being a QVBoxLayout. Index 1 places the grid after
  // the first item, and the stretch of 1 lets it take spare height.
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, grid_, 1);
  connect(grid_, &ui::GridView::row_activated, this, [this] { wybierz(); });
}

void StockListWindow::connect_controls() {
  const std::pair<QPushButton*, void (StockListWindow::*)()> acts[] = {
      {ui_->bt_odswiez, &StockListWindow::odswiez},
      {ui_->bt_c, &StockListWindow::wyczysc},
      {ui_->bt_eksport, &StockListWindow::eksport},
      {ui_->bt_szukaj, &StockListWindow::szukaj},
      {ui_->bt_knot, &StockListWindow::kontrakt}};
  // The member pointer is copied into each lambda, since the loop's own binding is gone by the
  // time a button is clicked.
  for (const auto& [b, act] : acts)
    connect(b, &QPushButton::clicked, this, [this, act = act] { (this->*act)(); });
  connect(ui_->bt_rezygnacja, &QPushButton::clicked, this, [this] { reject(); });
  // textEdited fires for the user's edits but not for setText, so putting the capitals back does
  // not call this again. setText moves the cursor to the end, hence saving and restoring it for
  // edits in mid-text.
  connect(ui_->pole_seek, &QLineEdit::textEdited, this, [this](const QString& t) {
    const int at = ui_->pole_seek->cursorPosition();
    ui_->pole_seek->setText(t.toUpper());
    ui_->pole_seek->setCursorPosition(at);
    seek(t);
  });
  ui_->pole_seek->installEventFilter(this);
  ui_->bt_szukaj->setContextMenuPolicy(Qt::CustomContextMenu);
  // A right click resets the search. Clearing the field by code sends no textEdited, so seek is
  // called by hand to drop the red colour and the remembered hit, and szukaj with empty text then
  // removes the button's green.
  connect(ui_->bt_szukaj, &QWidget::customContextMenuRequested, this, [this] {
    ui_->pole_seek->clear();
    seek(QString());
    szukaj();
  });
  ui::on_left(ui_->pole_seek, this, [this] { log_search(); });
}

// Backspace in an empty search field moves on, as Tab would.
bool StockListWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == ui_->pole_seek && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace && ui_->pole_seek->text().isEmpty()) {
    focusNextChild();
    return true;
  }
  return ui::Window::eventFilter(watched, e);
}

void StockListWindow::activated() {
  if (built_) return;
  // Set before the refresh, so that an activation arriving while it runs does not start a second
  // one.
  built_ = true;
  odswiez();
}

void StockListWindow::show_filters(const StockFilters& f) {
  auto num = [](double v) { return q(text::alltrim(text::str(v, 12, 2))); };
  ui_->pole_ktk->setText(q(f.kontrakt));
  ui_->pole_s_lt->setText(num(f.stan_lt));
  ui_->pole_s_gt->setText(num(f.stan_gt));
  ui_->pole_d_lt->setText(num(f.dysp_lt));
  ui_->pole_d_gt->setText(num(f.dysp_gt));
  for (const char* c = kClassBoxes; *c; ++c)
    findChild<QCheckBox*>(QString("chk_") + *c)
        ->setChecked(f.classes.find(*c) != std::string::npos);
  ui_->chk_inne->setChecked(f.inne);
  ui_->chk_bubel->setChecked(f.bubel);
  ui_->chk_promocja->setChecked(f.promocja);
  ui_->chk_status_inne->setChecked(f.status_inne);
  ui_->pole_lokal->setText(q(f.lokal));
  ui_->pole_prod->setText(q(f.producent));
  ui_->pole_klucz->setText(q(f.klucz));
  ui_->pole_market->setText(q(f.kod_market));
  ui_->pole_kat->setText(q(f.kategoria));
  ui_->chk_zerowe->setChecked(f.zerowe);
}

StockFilters StockListWindow::read_filters() const {
  StockFilters f;
  // Padding to the mask's full width makes a short entry strict: "AB" becomes "AB" and five
  // blanks, which asks for blanks in the remaining places, whereas "?" accepts any character
  // there.
  f.kontrakt = text::pad_right(s_of(ui_->pole_ktk), 7);
  f.stan_lt = text::val(s_of(ui_->pole_s_lt));
  f.stan_gt = text::val(s_of(ui_->pole_s_gt));
  f.dysp_lt = text::val(s_of(ui_->pole_d_lt));
  f.dysp_gt = text::val(s_of(ui_->pole_d_gt));
  // The default already holds all ten letters, so it must be emptied before the ticked ones are
  // added.
  f.classes.clear();
  for (const char* c = kClassBoxes; *c; ++c)
    if (findChild<QCheckBox*>(QString("chk_") + *c)->isChecked()) f.classes += *c;
  f.inne = ui_->chk_inne->isChecked();
  f.bubel = ui_->chk_bubel->isChecked();
  f.promocja = ui_->chk_promocja->isChecked();
  f.status_inne = ui_->chk_status_inne->isChecked();
  f.lokal = text::pad_right(s_of(ui_->pole_lokal), 20);
  f.producent = text::pad_right(s_of(ui_->pole_prod), 10);
  f.klucz = s_of(ui_->pole_klucz);
  f.kod_market = text::pad_right(s_of(ui_->pole_market), 1);
  f.kategoria = text::upper(text::pad_right(s_of(ui_->pole_kat), 3));
  f.zerowe = ui_->chk_zerowe->isChecked();
  return f;
}

void StockListWindow::odswiez() {
  const StockFilters f = read_filters();
  setWindowTitle(q(stock_caption(warehouse_, f.zerowe)));
  ui_->pasek->show();
  build_stock_list(cx_, f, totals_, [this](size_t done, size_t all) {
    ui_->pasek->setRange(0, static_cast<int>(all));
    ui_->pasek->setValue(static_cast<int>(done));
    // The refresh runs inside this call without returning to the event loop, so the bar is
    // repainted directly.
    ui_->pasek->repaint();
  });
  ui_->pasek->hide();
  ui_->lbl_wartosc->setText(q(totals_text(totals_)));
  ui_->bt_eksport->setEnabled(totals_.rows > 0);
  // Record numbers of the previous list mean nothing in the rebuilt one.
  substring_from_ = 0;
  if (grid_) {
    grid_->refresh();
    grid_->show_current();
  }
}

void StockListWindow::wyczysc() {
  // Only the fields change, and the list keeps its rows until the next refresh. The search text
  // given at opening is not applied again.
  show_filters(StockFilters{});
}

void StockListWindow::eksport() {
  export_stock_list(cx_);
  if (grid_) grid_->refresh();
}

void StockListWindow::kontrakt() {
  // glob_knot carries the value both ways: the field's text goes in before get_knot runs, and
  // whatever the variable holds afterwards comes back into the field.
  trade::set_var(cx_, "glob_knot", Value(s_of(ui_->pole_ktk)));
  shell::lib::run_or_tell(cx_, "get_knot", {Value("O"), Value(0), Value(""), Value(0)});
  ui_->pole_ktk->setText(q(text::alltrim(trade::var_text(cx_, "glob_knot"))));
}

void StockListWindow::wybierz() {
  store::Session& s = *cx_.session;
  // With no list or no current row the window stays open and glob_indeks is left alone.
  if (!trade::is_open(s, kStockList) || s.eof(kStockList)) return;
  trade::set_var(cx_, "glob_indeks", Value(trade::num(s, kStockList, "indeks"), 0));
  picked_ = true;
  accept();
}

bool StockListWindow::seek(const QString& typed) {
  store::Session& s = *cx_.session;
  store::WorkArea* wa = s.area(kStockList);
  if (!wa) return false;
  substring_from_ = 0;
  const std::string t = text::upper(text::alltrim(typed.toStdString()));
  // The position is noted before the index look-ups, because a miss has to put the list back where
  // it was.
  const bool at_end = s.eof(kStockList);
  const uint32_t back = s.recno(kStockList);
  // Tags are tried in a fixed order and the first hit wins: 2 and 6 with the text, then 1 with its
  // numeric value as eight-character text, then 3, 4 and 5.
  bool found = !t.empty() && (trade::seek_in(s, kStockList, 2, Value(t)) ||
                              trade::seek_in(s, kStockList, 6, Value(t)));
  if (!found && !t.empty()) {
    const double n = text::val(t);
    found = n > 0 && trade::seek_in(s, kStockList, 1, Value(text::str(n, 8)));
    const bool digits = t.find_first_not_of("0123456789") == std::string::npos;
    if (!found || !digits)
      for (int tag : {3, 4, 5})
        if (!found) found = trade::seek_in(s, kStockList, tag, Value(t));
  }
  // A miss, which includes empty text, switches to tag 5 and returns to the earlier row. A list
  // that stood past its end is put there again by going to the last row and skipping one.
  if (!found) {
    s.set_order(*wa, 5);
    if (at_end)
      s.go_bottom(kStockList), s.skip(1, kStockList);
    else if (back)
      s.go(back, kStockList);
  }
  last_found_ = found;
  ui_->pole_seek->setStyleSheet(found || t.empty() ? QString() : "color: red");
  if (grid_) {
    grid_->refresh();
    grid_->show_current();
  }
  return found;
}

void StockListWindow::log_search() {
  store::Session& s = *cx_.session;
  double dp = -999;
  // -999 stays as the quantity when there is no current row or its MG card is not found. MG is
  // moved only under the guard.
  if (trade::is_open(s, kStockList) && !s.eof(kStockList)) {
    shell::lib::RecordGuard keep(s, "MG");
    if (trade::seek_index(s, "MG", trade::num(s, kStockList, "indeks")))
      dp = trade::num(s, "MG", "stan_dp");
  }
  if (!log_stock_search(cx_, s_of(ui_->pole_seek), last_found_, dp)) return;
  std::error_code ec;
  // The bell sounds only when a log row was written and the data folder holds 3.MEM.
  if (std::filesystem::exists(shell::settings::file_in(cx_.data_dir(), "3.MEM"), ec))
    QApplication::beep();
}

void StockListWindow::szukaj() {
  store::Session& s = *cx_.session;
  store::WorkArea* wa = s.area(kStockList);
  const std::string t = text::upper(text::alltrim(s_of(ui_->pole_seek)));
  uint32_t hit = 0;
  if (wa && !t.empty()) {
    // After an earlier hit, rows are passed over up to and including that one. With matches in
    // rows 5 and 9, the first press stops at 5, the second at 9, and the third finds nothing and
    // stores 0, so the fourth starts again from the top.
    bool past = substring_from_ == 0;
    s.scan(*wa, [&] {
      const uint32_t rec = s.recno(kStockList);
      if (!past) {
        past = rec == substring_from_;
        return true;
      }
      const std::string hay =
          text::upper(trade::txt(s, kStockList, "nazwa") + trade::txt(s, kStockList, "kod_prod") +
                      trade::txt(s, kStockList, "kod_dostaw") +
                      text::str(trade::num(s, kStockList, "indeks"), 8) +
                      trade::txt(s, kStockList, "zamiennik"));
      if (hay.find(t) == std::string::npos) return true;
      hit = rec;
      return false;
    });
  }
  substring_from_ = hit;
  ui_->bt_szukaj->setStyleSheet(hit ? "background-color: rgb(0,255,0)" : QString());
  if (hit) s.go(hit, kStockList);
  if (grid_) {
    grid_->refresh();
    grid_->show_current();
  }
}

bool pok_mag(Context& cx, int warehouse, const std::string& search) {
  if (!cx.session || !trade::is_open(*cx.session, "MG") || !trade::is_open(*cx.session, "CN"))
    return false;
  // The registry name obj_mag is freed first, so a list window already open under it is closed
  // before the new one takes the name.
  if (cx.windows) cx.windows->close("obj_mag");
  StockListWindow w(cx, warehouse, search);
  if (cx.windows) cx.windows->put("obj_mag", &w);
  w.exec_modal();
  return true;
}

}  // namespace qel::catalogue
