/*
 * Runs the catalogue window from construction to its timers. The constructor builds the controls
 * and then opens the data; opened_ becomes true only when that worked, and open_main_window()
 * discards the window otherwise. Grid, search, item card and side panel all share the record
 * pointer of alias CN, so code that moves it refreshes the grid and then shows the current row.
 * Warehouse and layout changes go through pole_mag(), which rebuilds the columns. The flag
 * filling_ marks changes made by the code itself, so that their signals start no search.
 */
#include "catalogue/main/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "catalogue/main/catalogue_actions.h"
#include "catalogue/main/catalogue_search.h"
#include "catalogue/main/item_panel.h"
#include "catalogue/main/warehouses.h"
#include "catalogue/main/watchers.h"
#include "data/files.h"
#include "data/open/open_tables.h"
#include "data/run_state.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/clock_timer.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "shell/lib/dates.h"
#include "shell/lib/not_built.h"
#include "shell/settings/std_param.h"
#include "trade/trade_env.h"
#include "ui_main_window.h"

namespace qel::catalogue {

namespace {

// The form has to provide bm1 to bm22; further warehouses can be chosen in the combo box only.
constexpr int kMagButtons = 22;
constexpr int kReleaseCountSeconds = 60;

using ui::q;

std::string trim(const std::string& s) {
  return text::alltrim(s);
}

// Two-digit form used both on the buttons and in variable names: 7 gives "07" and thus nmg_07, 12
// stays "12".
std::string two(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

bool german(Context& cx) {
  return trim(trade::var_text(cx, "glob_lang")) == "DE";
}

// A face without a colour yields the empty string, which removes a style set earlier.
const char* face_style(Face f) {
  switch (f) {
    case Face::Green:
      return "background: #30c030;";
    case Face::Red:
      return "background: #e03030;";
    default:
      return "";
  }
}

}  // namespace

MainWindow::MainWindow(Context& cx, QWidget* parent)
    : ui::Window(parent), cx_(cx), ui_(std::make_unique<Ui::MainWindow>()) {
  // The order is fixed: opening() uses the buttons, timers and handlers that build() creates.
  build();
  opening();
}

// Defined here, where ui_main_window.h is included, because destroying the unique_ptr to
// Ui::MainWindow needs the complete type.
MainWindow::~MainWindow() = default;

// Prepares everything that needs no data: texts, timers and connections. No timer is started,
// since their handlers read variables and tables that opening() provides.
void MainWindow::build() {
  ui_->setupUi(this);
  setObjectName("m_pok_kat");
  setWindowTitle(QString::fromUtf8("QEL - katalog towarów"));
  ui_->pole_seek->set_upper(true);
  ui_->pole_seek->set_enter_moves_on(false);
  ui_->pole_ile->setText("1");
  // Position i of mag_buttons_ holds bm(i+1); opening() relies on this sequence when it hands out
  // the warehouses.
  for (int i = 1; i <= kMagButtons; ++i) mag_buttons_.push_back(button("bm" + std::to_string(i)));
  ui_->lab_fisk->clear();
  ui_->lab_mies->clear();
  if (german(cx_)) {
    const std::pair<const char*, const char*> de[] = {{"Command3", "Auslogen des Nutzers"},
                                                      {"bt_end", "Ende der Arbeit"},
                                                      {"lab_tmp", "Nutzer"},
                                                      {"bt_loc", "Suchen"},
                                                      {"bt_dst", "Lieferant"},
                                                      {"ch_ekr", "Umfang 'M'"},
                                                      {"ch_dew", "Umfang 'Devisen'"},
                                                      {"ch_font", "Schriftart"},
                                                      {"bt_opm", "Transaktionen intern"},
                                                      {"bt_spr", "Verkauf, Vorausrechnung"},
                                                      {"bt_zo", "Bestellregister"},
                                                      {"bt_zd", "Lieferantenregister"},
                                                      {"Command6", "Depositen"},
                                                      {"Command14", "Inventur"},
                                                      {"cb_arch", " Archiv"},
                                                      {"Command8", "neuer Artikel"},
                                                      {"Command12", "Artikelschein"},
                                                      {"bt_grupy", "Artikelgrupen"},
                                                      {"bt_z", "Wechsel"},
                                                      {"Command7", "Preisliste"},
                                                      {"Command1", "Devisenkurse"},
                                                      {"bts_o", "Kunden"},
                                                      {"Command4", "Liferanten"},
                                                      {"Command10", "Kit"},
                                                      {"bt_ser", "Service"},
                                                      {"bt_zs", "Serviceanfragen"},
                                                      {"bt_za", "Salonanfragen"},
                                                      {"bt_crm", "Aufgabe/Reklamation"},
                                                      {"bt_mgrf", "meine Darstellung für heute"},
                                                      {"Command5", "Etikett"},
                                                      {"Command11", "Registrierkasse"}};
    // Controls are looked up by name and a missing one is skipped. Check boxes are covered too, as
    // they are QAbstractButtons.
    for (const auto& [n, t] : de)
      if (auto* w = findChild<QWidget*>(n)) {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(QString::fromUtf8(t));
        if (auto* l = qobject_cast<QLabel*>(w)) l->setText(QString::fromUtf8(t));
      }
  }
  tim_stan_ = std::make_unique<ui::ClockTimer>(cx_.clock(), 1000, this);
  tim_bc_ = std::make_unique<ui::ClockTimer>(cx_.clock(), 1000, this);
  // The short first interval fills the request button soon after the start; tick_requests() then
  // stretches it to ten seconds.
  timer1_ = std::make_unique<ui::ClockTimer>(cx_.clock(), 100, this);
  tim_plk_ = std::make_unique<ui::ClockTimer>(cx_.clock(), 1500, this);
  tim_stan_->set_handler([this] { tick_clock(); });
  tim_bc_->set_handler([this] { tick_scanner(); });
  timer1_->set_handler([this] { tick_requests(); });
  tim_plk_->set_handler([this] {
    // Stopped first, which makes it a single shot: start_up_checks() may wait for answers longer
    // than the interval and must not be entered a second time.
    tim_plk_->stop();
    start_up_checks();
  });
  set_escape([this] { escape(); });
  set_key_preview([this](QKeyEvent& e) { return preview(e); });
  set_front_control(ui_->pole_seek);
  // Both calls add their right-click handlers to the same map right_, under different control
  // names.
  connect_controls();
  connect_launchers();
}

// Opens the data and creates what depends on it: the grid, the list of warehouses, the running
// timers. On failure it returns early with opened_ still false and the window disabled.
void MainWindow::opening() {
  // Disabling the window takes the focus away, so its holder is noted first; the guarded pointer
  // turns null if that widget is destroyed meanwhile.
  QPointer<QWidget> had = focusWidget();
  setEnabled(false);
  // What the grid's columns read, when the start-up has not declared it.
  for (const auto& [name, initial] : {std::pair<const char*, Value>{"glob_cen", Value("D")},
                                      {"glob_pic", Value("99999999")},
                                      {"glob_dostawca", Value(0)},
                                      {"glob_font", Value(9)}})
    if (!cx_.vars->exists(name)) cx_.vars->declare(name, initial);
  // A result of 0 means no preferred warehouse, and mag_akt keeps its value. It is set before
  // open_all() so the tables are opened with the right warehouse already current.
  const int listed = first_listed_warehouse(cx_);
  play_sound(cx_, 4);
  if (listed != 0) data::set_number_var(cx_, "mag_akt", listed);
  data::show_line(cx_, "Inicjowanie systemu QEL, czekaj...");
  const bool ok = data::open_all(cx_);
  data::show_line(cx_, "");
  if (!ok) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Uruchom program ponownie...",
                        "Błąd otwarcia danych... " + data::text_var(cx_, "glob_file"));
    return;
  }
  // The source must exist before the grid, which keeps a reference to it, and must outlive it.
  source_ = std::make_unique<ui::AliasGridSource>(cx_, "CN");
  grid_ = new ui::GridView(*source_, ui_->body);
  grid_->setObjectName("Grid1");
  grid_->set_row_style(catalogue_rows(cx_));
  ui_->lay_body->insertWidget(0, grid_, 1);
  connect(grid_, &ui::GridView::row_activated, this, [this] { card(); });
  // A right click on a row goes straight to delete_item(); negative positions are not rows and are
  // ignored.
  connect(grid_, &ui::GridView::right_clicked, this, [this](qint64 pos) {
    if (pos >= 0) delete_item();
  });
  connect(grid_, &ui::GridView::row_changed, this, [this] {
    // The panel describes the item that was current before, so it disappears as soon as the row
    // changes.
    hide_panel();
    store::Session& s = *cx_.session;
    bool pair = false;
    if (store::WorkArea* z = s.area("ZAMIEN"); z && !s.eof("CN") && s.set_order(*z, 1)) {
      store::AreaGuard g(s);
      const std::string code = text::upper(trim(trade::txt(s, "CN", "kod_prod")));
      // The code is sought in upper case and padded to 20 characters, so "AB1" is looked up as a
      // full-width key and does not hit "AB12". A blank code never counts as having a substitute.
      pair = !code.empty() && s.seek(*z, Value(text::pad_right(code, 20)));
    }
    button("bt_z")->setStyleSheet(pair ? face_style(Face::Green) : "");
  });
  connect(grid_, &ui::GridView::header_clicked, this, [this](int column) {
    // Column 13 switches the margin display; other header clicks are left alone here. The flag
    // flips in each layout, and rebuild_grid() passes it on.
    if (column != 13) return;
    margin_ = !margin_;
    rebuild_grid();
    grid_->setFocus(Qt::OtherFocusReason);
  });
  warehouses_.clear();
  ui_->cb_mag->clear();
  for (int n : allowed_warehouses(cx_)) {
    const std::string name = data::text_var(cx_, "nmg_" + two(n));
    // The list length before the append is the index of the next free button, so buttons and
    // warehouses_ stay in step. From the 23rd warehouse on only the combo box gets an entry.
    if (warehouses_.size() < mag_buttons_.size()) {
      QPushButton* b = mag_buttons_[warehouses_.size()];
      b->setText(q(two(n)));
      b->setToolTip(q(name));
      b->setEnabled(true);
      b->setVisible(true);
    }
    ui_->cb_mag->addItem(q(two(n) + " " + name), n);
    warehouses_.push_back(n);
  }
  opened_ = true;
  // Called after the combo box is filled, because it selects its entry by the warehouse number
  // stored there.
  pole_mag(static_cast<int>(trade::var_num(cx_, "mag_akt", 1)));
  ui_->lab_fold->setText(q("Folder danych: " + trim(cx_.data_dir().string())));
  enable_again(had);
  tim_stan_->start();
  timer1_->start();
  tim_plk_->start();
  // Called once by hand so the clock label is not empty until the first second has passed.
  tick_clock();
}

// The single path for changing the warehouse, also used with the current number to redraw after a
// layout change. If the data side refuses the warehouse the program is ended, as there would be no
// valid catalogue to show.
void MainWindow::pole_mag(int n) {
  if (!catalogue::pole_mag(cx_, n)) {
    data::end_program(cx_);
    return;
  }
  // A set glob_cb_mags says the change came from the combo box, which already shows the right
  // entry. The flag serves one call and is cleared right after.
  if (!data::flag(cx_, "glob_cb_mags")) {
    filling_ = true;
    // findData gives -1 for a warehouse that is not listed, which leaves the combo box without a
    // selection.
    ui_->cb_mag->setCurrentIndex(ui_->cb_mag->findData(n));
    filling_ = false;
  }
  data::set_flag(cx_, "glob_cb_mags", false);
  caption();
  colour_warehouse_buttons();
  if (!trade::is_open(*cx_.session, "CN")) return;
  rebuild_grid();
  ui_->lab_mag->setText(q(warehouse_label(cx_, n, true)));
  hide_panel();
}

void MainWindow::caption() {
  setWindowTitle(q(month_caption(cx_)));
}

// Compares the number on each button with mag_akt: "07" is green when 7 is current, the others are
// grey. Unused buttons have no text and lose their style. The text test matters during opening(),
// when the window is not shown and isVisible() is false.
void MainWindow::colour_warehouse_buttons() {
  const int cur = static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
  for (QPushButton* b : mag_buttons_)
    b->setStyleSheet(b->isVisible() || !b->text().isEmpty()
                         ? (static_cast<int>(text::val(b->text().toStdString())) == cur
                                ? "background: #30c030;"
                                : "background: #d4d0c8;")
                         : "");
}

void MainWindow::rebuild_grid() {
  if (!grid_) return;
  // The currency box wins over the 'M' box, and a pole_cennik of "DEW" wins over both, so the
  // variable can force the currency layout with neither box ticked.
  layout_ = ui_->ch_dew->isChecked()   ? Layout::Currency
            : ui_->ch_ekr->isChecked() ? Layout::M
                                       : Layout::Pln;
  if (trim(trade::var_text(cx_, "pole_cennik")) == "DEW") layout_ = Layout::Currency;
  const int cur = static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
  // The columns are made anew each time because layout, margin switch and warehouse number all
  // shape them.
  grid_->set_columns(catalogue_columns(*source_, layout_, margin_, cur));
  grid_->refresh();
}

void MainWindow::user_label() {
  ui_->lab_nazwisko->setText(
      q(trim(data::text_var(cx_, "has_imie")) + " " + trim(data::text_var(cx_, "has_nazwisko"))));
  // Administrators are recognised by the letter 'A' anywhere in has_status and shown in red.
  const bool admin = data::text_var(cx_, "has_status").find('A') != std::string::npos;
  ui_->lab_nazwisko->setStyleSheet(admin ? "color: red;" : "color: black;");
}

// Brings everything up to date that other windows or another user may have changed. The window is
// disabled meanwhile, so no click gets in between, and the focus is handed back at the end.
void MainWindow::activated() {
  // An activation can only be handled after opening() has succeeded; before that there are no
  // tables behind these labels.
  if (!opened_) return;
  QPointer<QWidget> had = focusWidget();
  setEnabled(false);
  store::Session& s = *cx_.session;
  button("bt_mgrf")->setEnabled(trade::is_open(s, "CRM"));
  // While a document window for sales or purchases is open the supplier filter cannot be switched,
  // since it would change the catalogue under it.
  const bool documents =
      cx_.windows && (cx_.windows->is_open("spr_obj") || cx_.windows->is_open("zak_obj"));
  button("bt_dst")->setEnabled(!documents);
  // The previous and next buttons work only for users without a warehouse list of their own in
  // has_magazyn.
  const bool no_list = trim(data::text_var(cx_, "has_magazyn")).empty();
  button("bt_pop")->setEnabled(no_list);
  button("bt_next")->setEnabled(no_list);
  button("bt_cen")->setText(q(trade::var_text(cx_, "glob_cen", "D")));
  if (grid_) grid_->refresh();
  const int cur = static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
  ui_->lab_mag->setText(q(warehouse_label(cx_, cur, false)));
  colour_warehouse_buttons();
  // Only the heading of the stock column is replaced; the columns themselves stay, so this is
  // cheaper than rebuild_grid().
  if (grid_) grid_->set_header(stock_column(layout_), q(stock_header(cur)));
  user_label();
  ui_->lab_inne->setText(
      q(std::string("s-grad: ") + (trade::var_flag(cx_, "test_grad") ? "ON" : "OFF")));
  std::string c = " " + month_caption(cx_) + "   ";
  const std::string adr = trade::var_text(cx_, "pex_cent_adr");
  if (!trim(adr).empty()) c += " > " + adr + " < ";
  c += " " + trade::var_text(cx_, "pex_cent_dop") + "  ";
  if (shell::settings::param_at(trade::var_text(cx_, "std_param"), 7) == "1")
    c += "(rozliczenie specjalne)";
  setWindowTitle(q(c));
  button("bt_jux")->setText(trim(trade::var_text(cx_, "jux_typ")) == "I" ? "Import"
                            : german(cx_)                                ? "Herstellung"
                                                                         : "Produkcja");
  // The task list opens once: the flag is cleared after the call, and it waits for an activation
  // at which an employee number and the CRM table are present.
  if (trade::var_flag(cx_, "first_start") && trade::var_num(cx_, "has_prac") != 0 &&
      trade::is_open(s, "CRM")) {
    shell::lib::run_or_tell(cx_, "zadania", {Value(trade::var_num(cx_, "has_prac"), 0)});
    trade::set_var(cx_, "first_start", Value(false));
  }
  count_releases();
  // CN is selected again after the count, so that it is the current area when the user goes on
  // working.
  if (trade::is_open(s, "CN")) s.select("CN");
  trade::set_var(cx_, "glob_odb", Value(0));
  enable_again(had);
  // The scanner is polled only while this window is active. deactivated() stops it, so a code
  // scanned for another window is not taken here.
  tim_bc_->start();
}

// Disabling the window took the focus from its control: it goes back there,
// or to the search field when no control had it yet.
void MainWindow::enable_again(QWidget* had) {
  setEnabled(true);
  // isVisibleTo() judges the control relative to this window and so also works before the window
  // itself is on the screen, as in opening(). A control disabled in the meantime gives way to the
  // search field.
  QWidget* to = had && had->isVisibleTo(this) && had->isEnabled() ? had : front_control();
  if (to) to->setFocus(Qt::OtherFocusReason);
}

void MainWindow::deactivated() {
  tim_bc_->stop();
  // The supplier filter does not outlive the stay in this window; other windows see the unfiltered
  // catalogue.
  supplier_off();
}

void MainWindow::supplier_off() {
  // A glob_dostawca of 0 means no filter is on, and the refresh is saved.
  if (trade::var_num(cx_, "glob_dostawca") == 0) return;
  supplier_filter_off(cx_);
  if (grid_) grid_->refresh();
}

void MainWindow::connect_controls() {
  for (QPushButton* b : mag_buttons_) {
    connect(b, &QPushButton::clicked, this, [this, b] {
      // The number is read from the caption at the click, because the warehouses are assigned
      // later, in opening(). An invalid number falls back to the current warehouse, which merely
      // redraws it.
      const int n = static_cast<int>(text::val(b->text().toStdString()));
      pole_mag(n >= 1 && warehouse_exists(cx_, n)
                   ? n
                   : static_cast<int>(trade::var_num(cx_, "mag_akt", 1)));
    });
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QWidget::customContextMenuRequested, this,
            [this, b] { right_click(b->objectName()); });
    // Keyed by object name, as right_click() receives it. After the name was edited the tooltip is
    // read again from its variable.
    right_[b->objectName().toStdString()] = [this, b] {
      const int n = static_cast<int>(text::val(b->text().toStdString()));
      shell::lib::run_or_tell(cx_, "mag_name", {Value(n)});
      b->setToolTip(q(data::text_var(cx_, "nmg_" + two(n))));
    };
  }
  connect(ui_->cb_mag, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    if (filling_ || i < 0) return;
    // Set before the call so that pole_mag() knows the combo box is already right.
    data::set_flag(cx_, "glob_cb_mags", true);
    pole_mag(ui_->cb_mag->itemData(i).toInt());
  });
  connect(button("bt_pop"), &QPushButton::clicked, this, [this] {
    pole_mag(previous_warehouse(cx_, static_cast<int>(trade::var_num(cx_, "mag_akt", 1))));
  });
  connect(button("bt_next"), &QPushButton::clicked, this, [this] {
    pole_mag(next_warehouse(cx_, static_cast<int>(trade::var_num(cx_, "mag_akt", 1))));
  });
  connect(button("Command3"), &QPushButton::clicked, this, [this] { relogin(); });
  connect(button("bt_end"), &QPushButton::clicked, this,
          [this] { shell::lib::run_or_tell(cx_, "koniec_pracy", {Value("FULL")}); });
  connect(ui_->pole_seek, &QLineEdit::textChanged, this, [this] {
    // Clearing the field from the code must not start a search, which would move the current row;
    // only typing does.
    if (!filling_) searched();
  });
  connect(ui_->pole_seek, &ui::TextBox::left, this, [this] { after_search_field(); });
  connect(button("bt_loc"), &QPushButton::clicked, this, [this] { szukaj(); });
  right_["bt_loc"] = [this] {
    // Empties the field without searching: the row stays where it is and the next substring search
    // begins afresh.
    filling_ = true;
    ui_->pole_seek->clear();
    filling_ = false;
    button("bt_loc")->setStyleSheet("");
    restart_ = true;
  };
  connect(button("bt_dst"), &QPushButton::clicked, this, [this] { dostawca(); });
  connect(button("bt_cen"), &QPushButton::clicked, this, [this] {
    shell::lib::run_or_tell(cx_, "get_cen", {Value(trade::var_text(cx_, "glob_cen", "D"))});
    button("bt_cen")->setText(q(trade::var_text(cx_, "glob_cen", "D")));
    if (grid_) grid_->refresh();
  });
  right_["bt_cen"] = [this] {
    // Sorts the grid by cennik8; the left click on the same button chooses the price instead.
    if (source_) source_->set_order("cennik8");
    if (grid_) grid_->refresh();
  };
  connect(ui_->ch_ekr, &QCheckBox::clicked, this, [this] {
    // Reset to "PLN", as a remaining "DEW" would override this box in rebuild_grid().
    trade::set_var(cx_, "pole_cennik", Value("PLN"));
    pole_mag(static_cast<int>(trade::var_num(cx_, "mag_akt", 1)));
    if (grid_) grid_->setFocus(Qt::OtherFocusReason);
  });
  connect(ui_->ch_dew, &QCheckBox::clicked, this, [this](bool on) {
    // Box and variable move together. After unticking, the layout is M if that box is still
    // ticked, otherwise PLN.
    trade::set_var(cx_, "pole_cennik", Value(on ? "DEW" : "PLN"));
    pole_mag(static_cast<int>(trade::var_num(cx_, "mag_akt", 1)));
    if (grid_) grid_->setFocus(Qt::OtherFocusReason);
  });
  connect(ui_->ch_font, &QCheckBox::clicked, this, [this](bool on) {
    trade::set_var(cx_, "glob_font", Value(on ? 12 : 9));
    if (grid_) grid_->set_font_size(on ? 12 : 9);
  });
  // These two handlers were entered in right_ directly, so the signal that leads to them is
  // connected here.
  for (const char* n : {"bt_loc", "bt_cen"}) {
    QPushButton* b = button(n);
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QWidget::customContextMenuRequested, this, [this, n] { right_click(n); });
  }
}

void MainWindow::right_click(const QString& control) {
  // A control without an entry is ignored, so connecting more controls than handlers does no harm.
  auto it = right_.find(control.toStdString());
  if (it != right_.end()) it->second();
}

void MainWindow::searched() {
  // Noted before p_seek() moves CN; 0 when there was no current row.
  before_search_ = trade::is_open(*cx_.session, "CN") && !cx_.session->eof("CN")
                       ? trade::num(*cx_.session, "CN", "indeks")
                       : 0;
  p_seek(ui_->pole_seek->text());
  // Typing continues in the field after the grid was moved.
  ui_->pole_seek->setFocus(Qt::OtherFocusReason);
}

// Positions CN by the text and shows the outcome: black text and a red bar on a hit, red text and
// a pale bar on a miss. It keeps found_ for the log entry written when the field is left.
void MainWindow::p_seek(const QString& text) {
  if (!trade::is_open(*cx_.session, "CN")) return;
  found_ = catalogue::p_seek(cx_, text.toStdString()).found;
  ui_->pole_seek->setStyleSheet(found_ ? "color: black;" : "color: red;");
  if (grid_)
    grid_->setStyleSheet(found_ ? "QTableView { selection-background-color: red; "
                                  "selection-color: white; }"
                                : "QTableView { selection-background-color: white; "
                                  "selection-color: black; }");
  button("bt_loc")->setStyleSheet("");
  // The row has moved, so a substring search may not continue from its former hit.
  restart_ = true;
  if (grid_) {
    grid_->refresh();
    grid_->show_current();
  }
}

// Works in two stages: with the focus in the side panel it closes only the panel, otherwise it
// clears the search but stays on the same item.
void MainWindow::escape() {
  if (panel_grid_ && panel_grid_->isVisibleTo(this) && panel_grid_->hasFocus()) {
    hide_panel();
    if (grid_) grid_->setFocus(Qt::OtherFocusReason);
    return;
  }
  // The index is read before p_seek("") moves the pointer and sought again after it; 0 means there
  // was no row to keep.
  const double back = trade::is_open(*cx_.session, "CN") && !cx_.session->eof("CN")
                          ? trade::num(*cx_.session, "CN", "indeks")
                          : 0;
  filling_ = true;
  ui_->pole_seek->clear();
  filling_ = false;
  p_seek("");
  if (back != 0) trade::seek_index(*cx_.session, "CN", back);
  if (grid_) {
    grid_->refresh();
    grid_->show_current();
  }
}

bool MainWindow::preview(QKeyEvent& e) {
  // Backspace in an empty search field passes the focus on and is consumed. With text in the field
  // it deletes as usual.
  if (e.key() == Qt::Key_Backspace && ui_->pole_seek->hasFocus() &&
      ui_->pole_seek->text().isEmpty()) {
    focusNextChild();
    return true;
  }
  // Any other key is only the occasion for a recount and goes on to its control, hence false.
  if (ref_due()) count_releases();
  return false;
}

bool MainWindow::ref_due() {
  const double now = cx_.clock().ticks_ms() / 1000.0;
  // Strictly more than 60 seconds: at 60 exactly the old count still holds. count_releases() sets
  // the time stamp.
  return now - last_release_count_ > kReleaseCountSeconds;
}

void MainWindow::card() {
  shell::lib::run_or_tell(cx_, "pok_tow");
  if (grid_) {
    // The card can change the item or move CN, so the rows are read again before the current one
    // is brought into view.
    grid_->refresh();
    grid_->show_current();
  }
}

void MainWindow::after_search_field() {
  // The sound confirms an entry in the search log; when log_search() declines, nothing is heard.
  if (!log_search(cx_, ui_->pole_seek->text().toStdString(), found_)) return;
  play_sound(cx_, 3);
}

void MainWindow::delete_item() {
  catalogue::delete_item(cx_);
  if (grid_) grid_->refresh();
}

// Finds the next item containing the text. restart_ carries the state between clicks: after a hit
// it is false and the next click goes on from there, after a miss it is true and the next click
// starts over. The green button marks a search that can be continued.
void MainWindow::szukaj() {
  QPushButton* b = button("bt_loc");
  const std::string t = trim(ui_->pole_seek->text().toStdString());
  if (t.empty()) {
    b->setStyleSheet("");
    restart_ = true;
    return;
  }
  data::show_line(cx_, "C Z E K A J . . . wyszukuję towar zawierający podaną sekwencję znaków...");
  const bool hit = substring_search(cx_, t, restart_);
  data::show_line(cx_, "");
  b->setStyleSheet(hit ? face_style(Face::Green) : "");
  restart_ = !hit;
  if (grid_) {
    grid_->refresh();
    grid_->show_current();
  }
}

// Works as a toggle: glob_dostawca at 0 turns the filter on, any other value turns it off.
void MainWindow::dostawca() {
  if (trade::var_num(cx_, "glob_dostawca") == 0)
    supplier_filter_on(cx_);
  else
    supplier_filter_off(cx_);
  if (grid_) {
    grid_->refresh();
    grid_->show_current();
    grid_->setFocus(Qt::OtherFocusReason);
  }
}

void MainWindow::relogin() {
  store::Session& s = *cx_.session;
  // Invoices and warehouse documents are closed before the user changes, so the next one does not
  // inherit them.
  for (const char* a : {"FAK", "DOK"})
    if (int area = s.area_of(a)) s.close(area);
  shell::lib::run_or_tell(cx_, "get_user", {Value(data::text_var(cx_, "ap_name"))});
  // Both names blank means nobody has logged in, and the window lets go. One name alone is enough
  // to stay.
  if (trim(data::text_var(cx_, "has_imie")).empty() &&
      trim(data::text_var(cx_, "has_nazwisko")).empty()) {
    release();
    return;
  }
  user_label();
}

void MainWindow::tick_clock() {
  const DateTime now = cx_.clock().now();
  const std::string day =
      german(cx_) ? shell::lib::dzien_de(now.date()) : shell::lib::dzien(now.date());
  const std::string t = text::ttoc(now);
  // The time is cut out of the date-and-time text: five characters from position 11. This relies
  // on a ten-character date and one separator in front.
  ui_->lab_czas->setText(q(text::dtoc(now.date()) + " - " + trim(day) + " - " + t.substr(11, 5)));
  // The price variable may have been emptied elsewhere; the default "D" is restored within a
  // second and shown on the button.
  if (trim(trade::var_text(cx_, "glob_cen")).empty()) {
    trade::set_var(cx_, "glob_cen", Value("D"));
    button("bt_cen")->setText("D");
    if (grid_) grid_->refresh();
  }
  // A yellow window reminds the user that a price other than "D" is in use. As it is tested each
  // second, a change made by any window shows here without a call.
  setStyleSheet(trim(trade::var_text(cx_, "glob_cen")) == "D" ? ""
                                                              : "QDialog { background: yellow; }");
}

// Takes a scanned code from the hand-off and searches for it as if typed. If the hand-off is
// reported missing the polling stops until the next activation starts it again.
void MainWindow::tick_scanner() {
  bool missing = false;
  const std::optional<std::string> code = take_hand_off(cx_, missing);
  if (missing) {
    tim_bc_->stop();
    return;
  }
  if (!code) return;
  // The field is emptied without starting a search for the empty text; the search for the code
  // follows directly.
  filling_ = true;
  ui_->pole_seek->clear();
  filling_ = false;
  p_seek(q(*code));
}

void MainWindow::tick_requests() {
  // No recount while an order window is open; the timer runs on and tries again at its next tick.
  if (cx_.windows && cx_.windows->is_open("zlec_obj")) return;
  // Stopped during the count and started again at the end, so the next interval begins after the
  // work and slow counts do not pile up.
  timer1_->stop();
  const ButtonFace f = request_face(count_requests(data::data_file(cx_, "zam_ser")), german(cx_));
  QPushButton* b = button("bt_zs");
  b->setText(q(f.caption));
  b->setStyleSheet(face_style(f.face));
  // The lower edge is read before the height changes and kept in place, so the button grows
  // upwards. With top 100 and height 30 the bottom is 129; a new height of 50 gives top 129 - 50 +
  // 1 = 80.
  const int bottom = b->geometry().bottom();
  b->setFixedHeight(f.height);
  b->move(b->x(), bottom - f.height + 1);
  timer1_->set_interval(10000);
  timer1_->start();
}

// Hides the panel without destroying it; it may be called before the first panel exists, as
// pole_mag() does during the opening.
void MainWindow::hide_panel() {
  ui_->lbi_1->hide();
  ui_->lbi_2->hide();
  if (panel_grid_) panel_grid_->hide();
}

// Shows the rows that the caller has just put into REZ_POK, so the cursor must be filled before
// the call. The grid is made anew each time because the two panels have different columns.
void MainWindow::show_panel(const std::string& title, const PanelColumns& columns) {
  delete panel_grid_;  // before the source it reads
  panel_source_ = std::make_unique<ui::AliasGridSource>(cx_, "REZ_POK");
  panel_grid_ = new ui::GridView(*panel_source_, ui_->body);
  panel_grid_->setObjectName("gri");
  panel_grid_->set_columns(columns(*panel_source_));
  // Rows with a reservation other than 0 are yellow, the rest light grey.
  panel_grid_->set_row_style(ui::first_match(
      {{[](const ui::GridRow& r) { return r.number("REZERWACJA") != 0; }, QColor(Qt::yellow)}},
      [](const ui::GridRow&) { return QColor(225, 225, 225); }));
  ui_->lay_body->addWidget(panel_grid_);
  ui_->lbi_1->setText(q(title));
  ui_->lbi_2->setText(q(panel_item_label(cx_)));
  ui_->lbi_1->show();
  ui_->lbi_2->show();
  panel_grid_->show();
  panel_grid_->refresh();
  // With the focus in the panel the first Escape closes it and leaves the search alone, see
  // escape().
  panel_grid_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::panel_orders() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "CN") || s.eof("CN")) return;
  data::show_line(cx_, "analiza zamówień i wydań WZ, czekaj...");
  // Fills the cursor for the current item; on false no panel is opened and an earlier one stays as
  // it was.
  const bool ok = orders_and_issues(cx_, trade::num(s, "CN", "indeks"));
  data::show_line(cx_, "");
  if (!ok) return;
  show_panel("Zamówienia indywidualne i wydania WZ", [](ui::AliasGridSource& p) {
    return std::vector<ui::GridColumn>{
        p.column("ILOSC", "Ilość", 70),        p.column("REZERWACJA", "Rezerw.", 70),
        p.column("REALIZACJA", "Realiz.", 70), p.column("STATUS", "Status", 110),
        p.column("ZAMOW", "Zam./Wydan.", 130), p.column("DATA", "Data", 80),
        p.column("MAGAZYN", "Mag.", 40),       p.column("KLIENT", "Klient", 60),
        p.column("OPIS", "Dane klienta", 250)};
  });
}

void MainWindow::panel_reservations() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "CN") || s.eof("CN")) return;
  // The service system's tables are needed, so the full check is asked for; it has shown its own
  // message when it fails.
  if (!check_vud(true,
                 "Najpierw zdefiniuj położenie systemu WIN_VUD (prawy klawisz na guziku "
                 "'rezewacje')..."))
    return;
  data::show_line(cx_, "analiza rezerwacji, czekaj...");
  const bool ok = service_reservations(cx_, trade::num(s, "CN", "indeks"));
  data::show_line(cx_, "");
  if (!ok) return;
  show_panel("Rezerwacje serwisowe", [](ui::AliasGridSource& p) {
    return std::vector<ui::GridColumn>{
        p.column("ILOSC", "Ilość", 70),       p.column("REZERWACJA", "Rezerw.", 70),
        p.column("GOTOWE", "po RW", 70),      p.column("REALIZACJA", "Realiz.", 70),
        p.column("ZLECENIE", "Zlecenie", 70), p.column("STATUS", "Status", 90),
        p.column("DATA", "z dnia", 80),       p.column("NR_REJ", "Num.rej.", 90),
        p.column("MAGAZYN", "Mag.", 40),      p.column("POZYCJA", "Pozycja", 60),
        p.column("OPIS", "Pojazd", 250)};
  });
}

// Gives true when the main window is open. Without a QApplication, so with no application object
// or a console one, no widget may be created and the answer is false.
bool open_main_window(Context& cx) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
  const auto opened = cx.windows->open("qel_obj", [&]() -> QWidget* {
    auto* w = new MainWindow(cx);
    // A window whose data could not be opened is deleted here and reported as null, so no
    // half-built window is handed to the registry.
    if (!w->opened()) {
      delete w;
      return nullptr;
    }
    // From here on closing the window destroys it; callers must not keep the bare pointer.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
  return opened.window != nullptr;
}

}  // namespace qel::catalogue
