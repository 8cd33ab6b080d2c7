/*
 * Builds the cen_zew window, hands list picks, searches and row changes to PriceListPanel, and
 * copies the panel's state back into the widgets. Showing a list keeps a fixed order: panel_.show
 * chooses the list, bind_grid makes a new source and grid over CEN_ZEW, and enable sets the
 * buttons from the panel's flags. A row change fills the boxes through wiersz and show_panel,
 * while the index and save buttons first read the boxes back with read_panel. Widgets are reached
 * by name through buttons_ and boxes_, so build must run before anything else touches them. The
 * registration at the end keeps a single non-modal window under one handle.
 */
#include "prices/price_list_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/console/has_windows.h"
#include "platform/core/args.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "prices/form_kit.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"

namespace qel::prices {
namespace {

using kit::q;

// bind_grid tells the two kinds apart by the bracket alone: "vat" goes to source_->column and
// "TTOD(time_cen)" to source_->computed. A calculation written without a bracket would be taken
// for a field name.
struct Col {
  const char* header;
  const char* what;  // a field, or an expression when it holds "("
};

// Evaluated by the grid source for the row, not stored in the table: cena_d 10.00 at vat 23 gives
// 10.00*123/100 = 12.30.
const char* kGross = "ROUND(cena_d*(100+vat)/100,2)";

// Picks the columns by the format letter, which list_settings has already trimmed and upper-cased,
// so plain comparison is enough. The fields named here must exist in the table of that format; for
// Z and for E, I, T, N that means the layouts in price_lists.cc. An unknown letter gives no
// columns.
std::vector<Col> columns_of(const std::string& f) {
  if (f == "Z")
    return {{"Oznaczenie", "kod_prod"},
            {"Nazwa", "nazwa"},
            {"VAT", "vat"},
            {"Cena zak.", "cena_t"},
            {"Cena pop.", "cena_old"},
            {"Cena det.", "cena_d"},
            {"Cena z VAT", kGross},
            {"Data ceny", "TTOD(time_cen)"}};
  if (f == "E" || f == "I" || f == "T" || f == "N") {
    std::vector<Col> c = {{"Fl.", "flaga"},          {"Oznaczenie", "kod_prod"},
                          {"Grp.", "grupa"},         {"Nazwa", "nazwa"},
                          {"Jedn.m.", "jedn_miary"}, {"VAT", "vat"},
                          {"Cena pop.", "cena_old"}, {"Cena det.", "cena_d"},
                          {"Cena z VAT", kGross},    {"Cena zak.", "cena_z"}};
    if (f == "I") c.push_back({"Ilość zam.", "pakow"});
    return c;
  }
  if (f == "V")
    return {{"Oznaczenie", "kod_prod"}, {"Nazwa", "nazwa"},          {"Nazwa org.", "nazwa_eng"},
            {"Grupa", "grupa"},         {"Grupa prd.", "grupa_prd"}, {"Grupa fn.", "grupa_fn"},
            {"Objęt.cm3", "objetosc"},  {"Waga gram", "waga"},       {"Pakow.1", "pakow_1"},
            {"Pakow.2", "pakow_2"},     {"Cena netto", "cena"},      {"Jedn.m.", "jedn_miary"}};
  if (f == "P" || f == "C")
    return {{"Oznaczenie", "kod_prod"},
            {"Nazwa", "nazwa"},
            {"Nazwa org.", "nazwa_brd"},
            {"Zamien.", "zamiennik"},
            {"Cena", "cena"},
            {"Grupa", "grupa"},
            {"Kod", "kod"},
            {"Waga", "waga"},
            {"Rabat", "rabat"},
            {"Kod mark.", "kod_market"}};
  if (f == "M")
    return {{"Oznaczenie", "kod_prod"},
            {"Nazwa", "nazwa"},
            {"Nazwa org.", "nazwa_brd"},
            {"Fl.", "kod"},
            {"Cena zak.", "cena_t"},
            {"Cena pop.", "cena_old"},
            {"Cena det.", "cena_d"},
            {"Grupa", "grupa"},
            {"Waga", "waga"},
            {"Kod mark.", "kod_market"},
            {"Pakow.1", "pakow_1"},
            {"Pakow.2", "pakow_2"},
            {"Fix.", "wymusz"}};
  if (f == "D")
    return {{"Fl.", "kod"},
            {"Oznaczenie", "kod_prod"},
            {"Grupa", "grupa"},
            {"Nazwa", "nazwa"},
            {"Nazwa org.", "nazwa_brd"},
            {"Nazwa org.2", "nazwa_eng"},
            {"Cena pop.", "cena_old"},
            {"Cena det.", "cena_d"},
            {"Waga", "waga"},
            {"Kod mark.", "kod_market"}};
  if (f == "S")
    return {{"Oznaczenie", "kod_prod"}, {"Nazwa", "nazwa"},    {"Kod.dodat.", "kod_bis"},
            {"Cena zak.", "cena_t"},    {"Cena det.", "cena"}, {"Grupa", "grupa"},
            {"Pakow.", "pakow"}};
  if (f == "U")
    return {{"Oznaczenie", "kod_prod"}, {"Nazwa", "nazwa"},    {"Cena zak.", "cena_t"},
            {"Cena gwar.", "cena_g"},   {"Cena det.", "cena"}, {"Rabat", "rabat"}};
  if (f == "F")
    return {{"Fl.", "kod"},           {"Oznaczenie", "kod_prod"},
            {"Nazwa", "nazwa"},       {"Nazwa org.", "nazwa_brd"},
            {"Cena net.", "cena"},    {"Cena brt.", "cena_brt"},
            {"VAT", "vat"},           {"Pakow.", "pakow"},
            {"Gr.rab.", "grupa_rab"}, {"Mf.", "makro_fm"},
            {"Fam.", "family"},       {"Mod.", "model"}};
  return {};
}

// Rights are single letters inside the text has_status, and the test is case-sensitive: "AD"
// grants 'A' and 'D' but not 'd'.
bool has_right(Context& cx, char r) {
  return trade::var_text(cx, "has_status").find(r) != std::string::npos;
}

}  // namespace

// The order matters: build creates the widgets that the rest looks up by name, and the search text
// goes into its box before show_list, because show_list reads that box to place the new list.
PriceListWindow::PriceListWindow(Context& cx, const std::string& search, bool modal,
                                 QWidget* parent)
    : ui::Window(parent, {.close_box = false, .always_on_top = true}), cx_(cx), panel_(cx) {
  setObjectName("cen_zew");
  setWindowTitle("Cennik dostawcy");
  setModal(modal);
  set_escape_closes(true);
  build();
  for (int n = 1; n <= 4; ++n) {
    ListSettings l = list_settings(cx_, n);
    QPushButton* b = buttons_["bt_c" + std::to_string(n)];
    // A list without a name, or with blanks only, gets a numbered caption, for example "Cennik -
    // 3".
    b->setText(q(text::alltrim(l.naz).empty() ? "Cennik - " + std::to_string(n) : l.naz));
    // A list lacking its format or folder can't be picked by its button.
    b->setEnabled(l.configured());
  }
  // Either right is enough for the options.
  buttons_["bt_opcje"]->setEnabled(has_right(cx_, 'D') || has_right(cx_, 'A'));
  // A goods code comes padded to its field: the clerk types on after the code, not after its blanks.
  boxes_["pole_szukaj"]->set_value(text::left(text::upper(text::rtrim(search)), 20));
  // With no configured list this is 0; show_list is then skipped and the window opens without a
  // grid.
  const int first = first_list(cx_);
  if (first) show_list(first);
  set_front_control(boxes_["pole_szukaj"]);
}

PriceListWindow::~PriceListWindow() = default;

// Uses find rather than operator[], which would add a null entry for an unknown name; the caller
// gets nullptr instead and must allow for it.
QPushButton* PriceListWindow::button(const std::string& name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

ui::TextBox* PriceListWindow::box(const std::string& name) const {
  auto it = boxes_.find(name);
  return it == boxes_.end() ? nullptr : it->second;
}

// Creates the widgets and their connections once. The grid isn't made here, only its place, since
// its columns depend on the list shown.
void PriceListWindow::build() {
  auto* outer = new QVBoxLayout(this);
  auto* top = new QGridLayout();
  outer->addLayout(top);
  for (int n = 1; n <= 4; ++n) {
    const std::string name = "bt_c" + std::to_string(n);
    buttons_[name] = kit::button(top, name, "Cennik - " + std::to_string(n), 0, n - 1);
    connect(buttons_[name], &QPushButton::clicked, this, [this, n] { show_list(n); });
  }
  kit::label(top, "lbl_szukaj", "Szukaj:", 1, 0);
  boxes_["pole_szukaj"] = kit::box(top, "pole_szukaj", 1, 1, 20, 2);
  boxes_["pole_szukaj"]->set_upper(true);
  currency_ = kit::label(top, "lbl_waluta", "PLN", 1, 3);
  progress_ = kit::label(top, "lbl_postep", "czekaj...", 1, 4);
  progress_->hide();
  connect(boxes_["pole_szukaj"], &QLineEdit::textEdited, this, [this] { szukaj(); });
  grid_place_ = new QVBoxLayout();
  outer->addLayout(grid_place_, 1);
  auto* p = new QGridLayout();
  outer->addLayout(p);
  const std::pair<const char*, const char*> fields[] = {
      {"pole_indeks", "Indeks"},       {"pole_nazwa", "Nazwa"}, {"pole_kod", "Oznaczenie"},
      {"pole_jm", "Jedn.m."},          {"pole_pkwiu", "PKWiU"}, {"pole_vat", "VAT:"},
      {"pole_cena", "Cena sprz.netto"}};
  int row = 0;
  // The position in fields is also the row in the layout, so pole_vat lands in row 5 and pole_cena
  // in row 6. The "%" and "zł" labels below are fixed to those two rows and must move if the
  // fields are reordered.
  for (auto [name, caption] : fields) {
    kit::label(p, std::string("lbl_") + name, caption, row, 0);
    boxes_[name] = kit::box(p, name, row, 1);
    ++row;
  }
  kit::label(p, "lbl_proc", "%", 5, 2);
  kit::label(p, "lbl_zl", "zł", 6, 2);
  kit::label(p, "lbl_brutto_t", "Cena sprz.brutto", row, 0);
  gross_ = kit::label(p, "lbl_brutto", "0.00 zł", row, 1);
  // Both the price and the rate feed the gross label, so an edit of either recalculates it.
  connect(boxes_["pole_cena"], &QLineEdit::textEdited, this, [this] { net_changed(); });
  connect(boxes_["pole_vat"], &QLineEdit::textEdited, this, [this] { net_changed(); });
  const std::tuple<const char*, const char*, void (PriceListWindow::*)()> acts[] = {
      {"bt_nowy", "nowy indeks", &PriceListWindow::nowy_indeks},
      {"bt_zapisz", "zapisz", &PriceListWindow::zapisz},
      {"bt_import", "import cennika", &PriceListWindow::import_cennika},
      {"bt_aktual", "aktualizacja cen.wewn.", &PriceListWindow::aktualizacja},
      {"bt_opcje", "opcje", &PriceListWindow::opcje},
      {"bt_narzut", "Grupy narzutów", &PriceListWindow::narzuty},
      {"bt_rezygnacja", "Rezygnacja", &PriceListWindow::rezygnacja}};
  int col = 0;
  for (auto [name, caption, act] : acts) {
    // Four buttons to a line, starting below the gross label. After the loop above row is 7, so
    // bt_narzut with col 5 goes to row 7+1+1 = 9, column 3+1 = 4.
    buttons_[name] = kit::button(p, name, caption, row + 1 + col / 4, 3 + col % 4);
    // act is copied into the lambda by an init capture, because a structured binding can't be
    // captured by its plain name before C++20. The copy also outlives the local table acts.
    connect(buttons_[name], &QPushButton::clicked, this, [this, act = act] { (this->*act)(); });
    ++col;
  }
  enable();
}

// Rebuilds the grid from nothing for the list now shown, since the columns differ by format. grid_
// stays null when no list is shown or CEN_ZEW isn't open, which is why the other methods test it
// before use.
void PriceListWindow::bind_grid() {
  // The grid holds a reference to *source_, so it has to go before the source is reset.
  delete grid_;
  grid_ = nullptr;
  source_.reset();
  if (!panel_.shown() || !trade::is_open(*cx_.session, "CEN_ZEW")) return;
  source_ = std::make_unique<ui::AliasGridSource>(cx_, "CEN_ZEW");
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  std::vector<ui::GridColumn> cols;
  for (const Col& c : columns_of(panel_.list().frm))
    cols.push_back(std::string(c.what).find('(') != std::string::npos
                       ? source_->computed(c.what, q(c.header), 90)
                       : source_->column(c.what, q(c.header), 90));
  grid_->set_columns(std::move(cols));
  grid_->setMinimumSize(700, 260);
  grid_place_->addWidget(grid_);
  // Connected after the columns are set, so a row change reported from here on refills the
  // new-goods panel.
  connect(grid_, &ui::GridView::row_changed, this, [this] { wiersz(); });
}

// Copies the panel's flags to the buttons and marks the button of the shown list. Nothing else
// keeps them in step, so it must follow the panel calls that can change these flags.
void PriceListWindow::enable() {
  buttons_["bt_nowy"]->setEnabled(panel_.can_new_index());
  buttons_["bt_zapisz"]->setEnabled(panel_.can_save());
  buttons_["bt_import"]->setEnabled(panel_.can_import());
  buttons_["bt_aktual"]->setEnabled(panel_.can_update());
  // Markup groups apply only to a shown list of format M or D.
  buttons_["bt_narzut"]->setEnabled(panel_.shown() && panel_.markups());
  for (int n = 1; n <= 4; ++n) kit::mark(buttons_["bt_c" + std::to_string(n)], panel_.shown() == n);
}

// Switches the whole window to list n. When the panel ends up showing nothing, the title and
// currency keep their previous text, but the grid is still removed and the buttons are set anew.
void PriceListWindow::show_list(int n) {
  panel_.show(n, kit::text_of(boxes_["pole_szukaj"]));
  if (panel_.shown()) {
    setWindowTitle(q(panel_.caption()));
    currency_->setText(q(text::alltrim(panel_.list().wal)));
  }
  bind_grid();
  if (grid_) grid_->show_current();
  enable();
}

// Runs on each keystroke in the search box. When no code begins with the text, the && stops there
// and the grid is left undrawn.
void PriceListWindow::szukaj() {
  if (panel_.search(kit::text_of(boxes_["pole_szukaj"])) && grid_) {
    grid_->refresh();
    grid_->show_current();
  }
}

// The panel must pick the row first: show_panel only displays what pick has put into panel_, and
// enable reads the flags as they stand afterwards.
void PriceListWindow::wiersz() {
  panel_.pick();
  show_panel();
  enable();
}

// Writes the panel to the boxes, with blanks at the end of the texts cut off. filling_ is raised
// meanwhile so that net_changed does not work out a gross from half-filled boxes; the label is set
// here from the panel's own numbers.
void PriceListWindow::show_panel() {
  filling_ = true;
  const Panel& p = panel_.panel();
  kit::set_number(boxes_["pole_indeks"], p.indeks, 0);
  boxes_["pole_nazwa"]->set_value(text::rtrim(p.nazwa));
  boxes_["pole_kod"]->set_value(text::rtrim(p.kod_prod));
  boxes_["pole_jm"]->set_value(text::rtrim(p.jedn_miary));
  boxes_["pole_pkwiu"]->set_value(text::rtrim(p.pkwiu));
  kit::set_number(boxes_["pole_vat"], p.vat, 0);
  kit::set_number(boxes_["pole_cena"], p.net, 2);
  gross_->setText(q(gross_label(p.net, p.vat)));
  filling_ = false;
}

// Takes back only the seven fields that have boxes. The others, such as purchase, group and
// waluta, keep what the panel already held.
void PriceListWindow::read_panel() {
  Panel& p = panel_.panel();
  p.indeks = kit::number_of(boxes_["pole_indeks"]);
  p.nazwa = kit::text_of(boxes_["pole_nazwa"]);
  p.kod_prod = kit::text_of(boxes_["pole_kod"]);
  p.jedn_miary = kit::text_of(boxes_["pole_jm"]);
  p.pkwiu = kit::text_of(boxes_["pole_pkwiu"]);
  p.vat = kit::number_of(boxes_["pole_vat"]);
  p.net = kit::number_of(boxes_["pole_cena"]);
}

void PriceListWindow::net_changed() {
  if (filling_) return;
  // Works from the boxes, not from panel_, which doesn't get the typed values until read_panel
  // runs.
  gross_->setText(
      q(gross_label(kit::number_of(boxes_["pole_cena"]), kit::number_of(boxes_["pole_vat"]))));
}

// Reads the boxes first, otherwise show_panel would overwrite what the clerk had typed with the
// panel's older values.
void PriceListWindow::nowy_indeks() {
  read_panel();
  panel_.new_index();
  show_panel();
  enable();
}

// Shows the panel and sets the buttons again whether or not a card was saved, so the result of
// save isn't needed here.
void PriceListWindow::zapisz() {
  read_panel();
  panel_.save();
  show_panel();
  enable();
}

// Called from inside a long import or update, which holds the event loop.
void PriceListWindow::progress(const std::string& t) {
  progress_->setText(q(t));
  progress_->show();
  if (!data::has_windows()) return;
  progress_->repaint();
  // Lets the window repaint during the run but holds back clicks and keys, so a second import or a
  // change of list can't start in the middle of it.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The label is hidden after the call returns, whatever its outcome, and the grid is redrawn if
// there is one.
void PriceListWindow::import_cennika() {
  panel_.import([this](const std::string& t) { progress(t); });
  progress_->hide();
  if (grid_) {
    grid_->refresh();
    grid_->show_current();
  }
}

void PriceListWindow::aktualizacja() {
  panel_.bulk_update([this](const std::string& t) { progress(t); });
  progress_->hide();
  if (grid_) {
    grid_->refresh();
    grid_->show_current();
  }
}

void PriceListWindow::opcje() {
  shell::lib::run_or_tell(cx_, "cen_zew_opc");
  release();
}

void PriceListWindow::narzuty() {
  shell::lib::run_or_tell(cx_, "gr_rab", {Value("N"), Value(0, 0)});
}

void PriceListWindow::rezygnacja() {
  panel_.back_to_main();
  release();
}

void register_price_list_window(Registry& r) {
  using A = std::vector<Value>&;
  // Arguments: the search text, then 1 for a modal window.
  auto make = [](Context& cx, A a) -> QWidget* {
    Args args(a);
    return new PriceListWindow(cx, args.text(0), args.whole(1) == 1);
  };
  ui::add_window_class(r, "cen_zew", make, false);
  r.add("cen_zew", [make](Context& cx, A a) -> Value {
    if (!data::has_windows()) return Value(false);
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    Args args(a);
    if (args.whole(1) == 1) {
      // The modal window lives on the stack and exec_modal blocks until it ends, so it must not be
      // given WA_DeleteOnClose as the non-modal one is.
      PriceListWindow w(cx, args.text(0), true);
      cx.windows->put(kPriceListHandle, &w);
      w.exec_modal();
      return Value(true);
    }
    // A window already open is only brought forward with the cursor in its search box; the search
    // text passed this time is not used.
    if (auto* open = cx.windows->find_as<PriceListWindow>(kPriceListHandle)) {
      open->bring_to_front();
      open->box("pole_szukaj")->setFocus();
      return Value(true);
    }
    auto opened = cx.windows->open(kPriceListHandle, [&]() -> QWidget* {
      QWidget* w = make(cx, a);
      w->setAttribute(Qt::WA_DeleteOnClose);
      return w;
    });
    return Value(opened.window != nullptr);
  });
}

}  // namespace qel::prices
