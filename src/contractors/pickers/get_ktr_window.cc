/*
 * Finds a customer or supplier in a grid over that kind's file, shows the current record with its
 * documents and contacts, and hands the choice on. The file's current record is the shared state:
 * typing, the search button and grid moves shift it, and redraw() or odswiez_panel() brings the
 * panel back in step. zaloz_nowego() turns the panel into an entry form, marked by entry_, until
 * zapisz() creates the contractor or a panel refresh drops the entry. filling_ keeps the check box
 * handlers quiet while code sets the panel. Depending on the first argument it runs as a modeless
 * browser or a modal picker.
 */
#include "contractors/pickers/get_ktr_window.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "contractors/card/crm_records.h"
#include "contractors/pickers/document_lists.h"
#include "contractors/pickers/new_contractor.h"
#include "contractors/pickers/panel.h"
#include "contractors/pickers/picker_kit.h"
#include "contractors/pickers/results.h"
#include "contractors/pickers/upkeep.h"
#include "contractors/pickers/zone_choice.h"
#include "data/console/has_windows.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "shell/lib/not_built.h"
#include "shell/lib/text.h"
#include "trade/trade_env.h"
#include "ui_get_ktr_window.h"

namespace qel::contractors {

namespace {

constexpr const char* kHandle = "get_kl_obj";

// The panel's boxes and the fields they show.
constexpr std::pair<const char*, const char*> kPanelBoxes[] = {
    {"pole_kod", "kod"},         {"pole_nazwa_1", "nazwa_1"}, {"pole_nazwa_2", "nazwa_2"},
    {"pole_nazwa_3", "nazwa_3"}, {"pole_nazwa_4", "nazwa_4"}, {"pole_nazwa", "nazwa"},
    {"pole_nip", "nip"},         {"pole_regon", "regon"},     {"pole_tel_2", "tel_2"},
    {"pole_e_mail", "e_mail"},   {"pole_strefa", "strefa"},   {"pole_kraj", "kraj"},
    {"pole_kod_lit", "kod_lit"}, {"pole_kod_bis", "kod_bis"}, {"pole_suma_punkt", "suma_punkt"}};

// Made editable by "załóż nowego".
constexpr const char* kEntryBoxes[] = {
    "pole_nazwa_1", "pole_nazwa_2", "pole_nazwa_3", "pole_nazwa_4", "pole_strefa",
    "pole_nip",     "pole_nazwa",   "pole_regon",   "pole_tel_2",   "pole_e_mail",
    "pole_kraj",    "pole_kod_lit", "pole_kod_bis"};

using ui::q;

// Keeps empty terms out of the grid: 0 gives an empty cell, while a discount of 5.5 with dec 2
// stays a number with two decimals.
Value blank_zero(const ui::GridRow& r, const char* f, int dec) {
  const double v = r.number(f);
  return v == 0 ? Value("") : Value(v, dec);
}

// A column that shows a field as it is stored. The name is copied into the closure, so it outlives
// the pointer passed in.
ui::GridColumn shown(const char* field, const char* header, int width) {
  return computed(field, header, width,
                  [f = std::string(field)](const ui::GridRow& r) { return r.field(f); });
}

void set_tri(QCheckBox* b, Tri t) {
  b->setCheckState(t == Tri::Yes  ? Qt::Checked
                   : t == Tri::No ? Qt::Unchecked
                                  : Qt::PartiallyChecked);
}

// has_status is a string in which each letter is a right: with "AD" the letters 'A' and 'D' hold
// and 'O' does not. Case counts.
bool rights_hold(Context& cx, char letter) {
  return trade::var_text(cx, "has_status").find(letter) != std::string::npos;
}

}  // namespace

GetKtrWindow::GetKtrWindow(Context& cx, int mode, const std::string& kind, bool card_on_double,
                           QWidget* parent)
    : ui::Window(parent, {.close_box = false}),
      cx_(cx),
      kind_(kind_of(kind)),
      mode_(mode),
      card_on_double_(card_on_double),
      ui_(std::make_unique<Ui::GetKtrWindow>()) {
  setModal(mode_ == 1);
  set_escape_closes(true);
  build();
  // The opening, in its order.
  const bool customers = kind_ == Kind::Customers;
  for (QWidget* w :
       std::initializer_list<QWidget*>{ui_->bt_crm, ui_->ch_moje, ui_->ch_qel, ui_->bt_dostawca})
    w->setVisible(customers);
  // Set before the first redraw(), because odswiez_panel() reads this box to tell read_move()
  // whether to refresh. The handlers are not connected yet, so nothing answers the change.
  ui_->ch_nie_odswiezaj->setChecked(customers && trade::var_text(cx_, "glob_refr", "T") == "N");
  shell::lib::run_or_tell(cx_, "imp_kov");
  setWindowTitle(QString::fromUtf8(customers ? "Znajdź odbiorcę" : "Znajdź dostawcę"));
  // The order of these three calls matters: the document grids are opened on the lists made here,
  // and connect_controls() uses the grids that build_grids() creates.
  make_document_lists(cx_);
  build_grids();
  connect_controls();
  // Without the right 'A' the import and check buttons are disabled and show "..." in place of
  // their text.
  const bool admin = rights_hold(cx_, 'A');
  ui_->bt_import->setEnabled(admin);
  ui_->bt_import->setText(admin ? "Import danych" : "...");
  ui_->bt_weryfikacja->setEnabled(admin);
  ui_->bt_weryfikacja->setText(admin ? QString::fromUtf8("Weryfikacja spójności") : "...");
  // Puts the file on its first record before the first drawing, so the list and the panel begin
  // with the same contractor.
  cx_.session->go_top(alias_of(kind_));
  redraw();
  set_front_control(ui_->pole_seek);
}

GetKtrWindow::~GetKtrWindow() = default;

void GetKtrWindow::build() {
  ui_->setupUi(this);
  setObjectName("get_ktr");
  for (auto* b : findChildren<ui::TextBox*>())
    if (b->property("upper").toBool()) b->set_upper(true);
}

void GetKtrWindow::build_grids() {
  const char* alias = alias_of(kind_);
  source_ = std::make_unique<ui::AliasGridSource>(cx_, alias);
  grid_ = new ui::GridView(*source_, ui_->lista_box);
  grid_->setObjectName("lista");
  std::vector<ui::GridColumn> cols;
  ui::GridColumn code = shown("kod", "Kod", 50);
  // Only the code and name columns get an index order; the others are left without one.
  code.order = source_->order_for("kod");
  ui::GridColumn name = shown("nazwa", "Nazwa skrócona", 120);
  name.order = source_->order_for("nazwa");
  // These columns are common to both kinds. The customer terms are added after them, and the
  // registration and update columns follow in a different order for each kind.
  cols = {code, name,
          computed("c_nazwa", "Nazwa", 200,
                   [](const ui::GridRow& r) { return Value(joined(r, "nazwa_1", "nazwa_2")); }),
          computed("c_adres", "Adres", 200,
                   [](const ui::GridRow& r) { return Value(joined(r, "nazwa_3", "nazwa_4")); }),
          shown("status", "Stat.", 35)};
  const bool customers = kind_ == Kind::Customers;
  if (customers) {
    cols.push_back(shown("kod_ceny", "Kd.cen.", 40));
    cols.push_back(computed("c_rabat", "Rb.tow.", 50,
                            [](const ui::GridRow& r) { return blank_zero(r, "rabat", 2); }));
    cols.push_back(computed("c_rabat_2", "Rb.usl.", 50,
                            [](const ui::GridRow& r) { return blank_zero(r, "rabat_2", 2); }));
    cols.push_back(computed("c_termin", "Term.", 40,
                            [](const ui::GridRow& r) { return blank_zero(r, "termin", 0); }));
    cols.push_back(shown("forma", "Frm.pl.", 40));
    // The margin is shown only when nrz_use is "T": 12.5 then appears as "12.50" padded to width
    // 7. With another mark the cell is empty, even if nrz_prc holds a number.
    cols.push_back(computed("c_narzut", "Narzut", 55, [](const ui::GridRow& r) {
      return Value(text::alltrim(r.text("nrz_use")) == "T" ? text::str(r.number("nrz_prc"), 7, 2)
                                                           : "");
    }));
  }
  cols.push_back(shown("data_opr", "Data oper.", 75));
  cols.push_back(shown("system_opr", "Sys.oper.", 45));
  cols.push_back(shown("data_rej", "Data rej.", 75));
  cols.push_back(shown("user_rej", "User", 40));
  if (customers) {
    cols.push_back(shown("system", "Sys.rej.", 45));
    cols.push_back(shown("time_upd", "Update", 120));
    cols.push_back(shown("user_upd", "User", 40));
    cols.push_back(computed("c_grupa", "Grupa obr.", 60, [](const ui::GridRow& r) {
      return Value(category_letters(r.number("prior_1"), r.number("prior_2"), r.number("prior_3")));
    }));
  } else {
    cols.push_back(shown("time_upd", "Update", 120));
    cols.push_back(shown("user_upd", "User", 40));
    cols.push_back(shown("system", "Sys.rej.", 45));
  }
  grid_->set_columns(std::move(cols));
  // Only the customer list is coloured: rows for which the expression test_spc(kod) holds are
  // yellow, the rest light grey.
  if (customers)
    grid_->set_row_style(ui::first_match({source_->rule("test_spc(kod)", QColor(255, 255, 0))},
                                         [](const ui::GridRow&) { return QColor(240, 240, 240); }));
  ui_->lista_box->layout()->addWidget(grid_);
  grid_->setMinimumSize(560, 260);

  // Builds one of the two small document grids. The source goes into the caller's member through
  // the reference, since the grid needs it after this lambda returns; the day count column is
  // added for the unpaid list alone.
  auto document_grid = [this](std::unique_ptr<ui::AliasGridSource>& src, const char* alias,
                              QWidget* box, const char* name, bool days) {
    src = std::make_unique<ui::AliasGridSource>(cx_, alias);
    auto* g = new ui::GridView(*src, box);
    g->setObjectName(name);
    std::vector<ui::GridColumn> c{shown("data", "Data", 75), shown("dokument", "Dokument", 120),
                                  shown("wartosc", "Wartosc", 80)};
    if (days) c.push_back(shown("dni", "dni po", 45));
    g->set_columns(std::move(c));
    box->layout()->addWidget(g);
    return g;
  };
  grid_fv_ = document_grid(fv_source_, kAllDocuments, ui_->fv_box, "lista_fv", false);
  grid_fn_ = document_grid(fn_source_, kUnpaid, ui_->fn_box, "lista_fn", true);
}

void GetKtrWindow::connect_controls() {
  const std::pair<QPushButton*, void (GetKtrWindow::*)()> acts[] = {
      {ui_->bt_szukaj, &GetKtrWindow::szukaj},
      {ui_->bt_ok, &GetKtrWindow::ok},
      {ui_->bt_rezygnacja, &GetKtrWindow::rezygnacja},
      {ui_->bt_szczegoly, &GetKtrWindow::szczegoly},
      {ui_->bt_dokumenty, &GetKtrWindow::dokumenty},
      {ui_->bt_strefa, &GetKtrWindow::strefa},
      {ui_->bt_crm, &GetKtrWindow::pokaz_crm},
      {ui_->bt_import, &GetKtrWindow::import_danych},
      {ui_->bt_weryfikacja, &GetKtrWindow::weryfikacja},
      {ui_->bt_nowy, &GetKtrWindow::zaloz_nowego},
      {ui_->bt_zapisz, &GetKtrWindow::zapisz},
      {ui_->bt_pobierz, &GetKtrWindow::pobierz},
      {ui_->bt_dostawca, &GetKtrWindow::utworz_dostawce},
  };
  for (const auto& [b, act] : acts)
    connect(b, &QPushButton::clicked, this, [this, act = act] { (this->*act)(); });
  connect(ui_->ch_nie_odswiezaj, &QCheckBox::clicked, this, [this] { odswiezanie(); });
  for (QCheckBox* b : {ui_->ch_kraj, ui_->ch_unia, ui_->ch_zagranica})
    connect(b, &QCheckBox::clicked, this, [this, b] { status_clicked(b); });
  for (QCheckBox* b : {ui_->ch_vip, ui_->ch_at})
    connect(b, &QCheckBox::clicked, this, [this, b] { vip_clicked(b); });
  // The search follows every change of text, while the NIP lookup below listens to textEdited and
  // so to typing only. Filling pole_nip from the panel or from pobierz() therefore starts no
  // lookup.
  connect(ui_->pole_seek, &QLineEdit::textChanged, this, [this] { szukaj_wpisany(); });
  connect(ui_->pole_nip, &QLineEdit::textEdited, this, [this] { nip_wpisany(); });
  connect(ui_->pole_nip, &ui::TextBox::left, this, [this] { nip_opuszczony(); });
  connect(ui_->pole_kod, &ui::TextBox::left, this, [this] { kod_opuszczony(); });
  connect(grid_, &ui::GridView::row_changed, this, [this] { odswiez_panel(); });
  // Enter and a double click arrive as the same signal. eventFilter() raises dbl_ when the mouse
  // is double-clicked, and exchange() reads and clears it in one step, so the next Enter is not
  // taken for a double click.
  connect(grid_, &ui::GridView::row_activated, this, [this] {
    if (std::exchange(dbl_, false))
      double_click();
    else
      enter();
  });
  connect(grid_, &ui::GridView::right_clicked, this, [this] { usun(); });
  // The column number is passed on as the index tag, so only 1 and 2 are let through and clicks on
  // other headers do nothing here.
  connect(grid_, &ui::GridView::header_clicked, this, [this](int column) {
    if (column == 1 || column == 2) order_by(column);
  });
  connect(grid_fv_, &ui::GridView::right_clicked, this, [this] { usun_naglowek(); });
  // Installed after the grid exists, because eventFilter() asks for grid_->viewport() on every
  // event it receives.
  grid_->viewport()->installEventFilter(this);
  ui_->pole_seek->installEventFilter(this);
  ui_->pole_kod->installEventFilter(this);
}

bool GetKtrWindow::eventFilter(QObject* watched, QEvent* e) {
  // Only notes the double click. The event is not consumed, so the grid still receives it and can
  // activate the row.
  if (watched == grid_->viewport() && e->type() == QEvent::MouseButtonDblClick) dbl_ = true;
  if (watched == ui_->pole_seek && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    // Enter and Tab in the search box move to the OK button and are consumed, so the first Enter
    // does not yet choose; a further key press on the button does.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
      ui_->bt_ok->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  // A right click on the code box starts a change of code, and consuming the event keeps the line
  // edit's own menu from opening.
  if (watched == ui_->pole_kod && e->type() == QEvent::ContextMenu) {
    zmien_kod();
    return true;
  }
  return ui::Window::eventFilter(watched, e);
}

void GetKtrWindow::activated() {
  // A new contractor being typed keeps its field: the window comes back
  // active after its own messages, and typing into the search would
  // refresh the panel and lose the entry.
  if (entry_) return;
  ui_->pole_seek->setFocus(Qt::OtherFocusReason);
}

// The list drawn again on the file's current record, and the panel with it.
void GetKtrWindow::redraw() {
  grid_->refresh();
  grid_->show_current();
  odswiez_panel();
}

// pole_kod is left out on purpose of the entry boxes: its lock is handled by zmien_kod() and
// kod_opuszczony().
void GetKtrWindow::set_panel_editable(bool on) {
  for (const char* n : kEntryBoxes) box(n)->setReadOnly(!on);
  for (QCheckBox* b : {ui_->ch_zgoda, ui_->ch_zgoda_2, ui_->ch_vip, ui_->ch_at, ui_->ch_kraj,
                       ui_->ch_unia, ui_->ch_zagranica})
    b->setEnabled(on);
}

// Returns the panel to plain viewing and fills it from the current record. Entry mode ends here,
// so any path that leads to a refresh, such as a row change or a search, drops a half-typed
// contractor.
void GetKtrWindow::odswiez_panel() {
  filling_ = true;
  entry_ = false;
  set_panel_editable(false);
  ui_->pole_kod->setReadOnly(true);
  ui_->bt_nowy->setEnabled(true);
  ui_->bt_zapisz->setEnabled(false);
  ui_->bt_pobierz->hide();
  central_found_ = false;
  ui_->ed_kontakty->setStyleSheet("background-color: rgb(224, 224, 224);");
  ui_->lbl_status->clear();
  // The last argument is false when "do not refresh" is ticked. read_move() has to come before the
  // two document grids are refreshed below, as they are to show the lists as it leaves them.
  const Panel p = read_move(cx_, kind_, !ui_->ch_nie_odswiezaj->isChecked());
  // at() expects each field named in kPanelBoxes to be present in the panel's boxes, so a new pair
  // there needs a matching entry from read_move().
  for (const auto& [name, field] : kPanelBoxes) box(name)->set_value(p.boxes.at(field));
  ui_->pole_info->setPlainText(q(p.notes));
  set_tri(ui_->ch_zgoda, p.zgoda);
  set_tri(ui_->ch_zgoda_2, p.zgoda_2);
  // The status is a single letter, so at most one of the three boxes is ticked; a letter other
  // than K, U or Z leaves them all clear.
  ui_->ch_kraj->setChecked(p.status == 'K');
  ui_->ch_unia->setChecked(p.status == 'U');
  ui_->ch_zagranica->setChecked(p.status == 'Z');
  ui_->lbl_status->setText(q(p.status_label));
  ui_->ch_vip->setChecked(p.vip);
  ui_->ch_at->setChecked(p.at);
  ui_->lbl_vip->setText(q(p.vip_label));
  ui_->ed_kontakty->setPlainText(q(p.contacts));
  ui_->lbl_rej->setText(q(p.current ? p.registered : ""));
  ui_->lbl_oper->setText(q(p.last_operation));
  ui_->bt_dostawca->setEnabled(p.supplier_possible);
  grid_fv_->refresh();
  grid_fn_->refresh();
  filling_ = false;
}

void GetKtrWindow::szukaj_wpisany() {
  text_search_.text_changed();
  find_as_typed(cx_, kind_, ui_->pole_seek->value());
  redraw();
  // The focus is put back after the redraw so that the next key still goes into the search text.
  ui_->pole_seek->setFocus(Qt::OtherFocusReason);
}

// Does nothing when the file has no open area. Without a dialog service the search still runs,
// just with no waiting message.
void GetKtrWindow::szukaj() {
  if (!cx_.session->area_of(alias_of(kind_))) return;
  ui::Notice wait;
  if (cx_.dialogs) wait = cx_.dialogs->notice("Poczekaj chwilę... szukam...");
  text_search_.press(cx_, kind_, ui_->pole_seek->value());
  wait.close();
  redraw();
  // Leaves the focus on the row found, unlike the search while typing, so Enter can pick it at
  // once.
  grid_->setFocus(Qt::OtherFocusReason);
}

void GetKtrWindow::pick() {
  write_results(cx_, kind_);
}

void GetKtrWindow::ok() {
  // A contractor without names is no choice: nothing is written.
  if (names_empty(cx_, kind_)) return;
  pick();
  accept();
}

void GetKtrWindow::enter() {
  pick();
  accept();
}

// With card_on_double_ set, the double click opens the contractor's card and this window stays
// open with no results written. Otherwise it picks and closes, as Enter does.
void GetKtrWindow::double_click() {
  if (card_on_double_) {
    open_card();
    return;
  }
  pick();
  accept();
}

void GetKtrWindow::rezygnacja() {
  reject();
}

// Takes the code from the panel's box, not from the file, and calls the card that belongs to the
// kind.
void GetKtrWindow::open_card() {
  const double code = text::val(ui_->pole_kod->value());
  shell::lib::run_or_tell(cx_, kind_ == Kind::Customers ? "info_odb" : "info_dst",
                          {Value(code, 0)});
}

// The inner block ends the guard before redraw(), so the list is drawn after the guard has
// finished its work. The redraw also picks up changes made in the card.
void GetKtrWindow::szczegoly() {
  {
    store::AreaGuard keep(cx_);
    open_card();
  }
  redraw();
}

std::string GetKtrWindow::names_joined(const char* between) const {
  return text::alltrim(ui_->pole_nazwa_1->value()) + between +
         text::alltrim(ui_->pole_nazwa_2->value());
}

void GetKtrWindow::dokumenty() {
  const double code = text::val(ui_->pole_kod->value());
  // Code 0 is what zaloz_nowego() puts in the box, so a contractor not yet saved has no document
  // store to open.
  if (code == 0) {
    if (cx_.dialogs) cx_.dialogs->tell("Najpierw wskaż klienta...", "Nic z tego...", 4);
    return;
  }
  std::string base = text::alltrim(trade::var_text(cx_, "std_pth_dok"));
  const bool customers = kind_ == Kind::Customers;
  // The central path is only a fallback: it is used when std_pth_dok is empty and the type
  // variable for this kind says "XOT" in any case. If neither applies, an empty base is passed on.
  if (base.empty() && text::upper(text::alltrim(
                          trade::var_text(cx_, customers ? "cent_typ" : "cent_dtyp"))) == "XOT")
    base = trade::var_text(cx_, customers ? "cent_pth" : "cent_dpth");
  store::AreaGuard keep(cx_);
  shell::lib::run_or_tell(
      cx_, "doks_kln",
      {Value(base), Value(letter_of(kind_)), Value(code, 0), Value(names_joined(" "))});
}

void GetKtrWindow::strefa() {
  const double chosen = choose_zone(cx_, text::val(ui_->pole_strefa->value()));
  // The zone list can be opened at any time, but the choice reaches the box only while it is
  // editable; when viewing, it changes nothing in the panel.
  if (!ui_->pole_strefa->isReadOnly())
    ui_->pole_strefa->set_value(text::alltrim(text::str(chosen, 3)));
}

void GetKtrWindow::pokaz_crm() {
  if (kind_ != Kind::Customers) return;
  store::Session& s = *cx_.session;
  // The position in the customer file is noted before the CRM list is shown and restored after it,
  // so the grid and the panel stay on the same customer. At the end of the file there is no record
  // to return to, and the step back is skipped.
  const uint32_t rec = s.recno("ODB");
  const bool at_end = s.eof("ODB");
  show_crm_records(cx_, text::val(ui_->pole_kod->value()), names_joined("  "),
                   {ui_->ch_moje->isChecked(), ui_->ch_qel->isChecked()});
  if (!at_end) s.go(rec, "ODB");
}

// The choice is kept in glob_refr, where the constructor finds it for the next customer window.
// Switching off empties the two lists; switching on rebuilds them for the code shown, or leaves
// them as they are when that code is 0.
void GetKtrWindow::odswiezanie() {
  const bool off = ui_->ch_nie_odswiezaj->isChecked();
  trade::set_var(cx_, "glob_refr", Value(off ? "N" : "T"));
  const double code = text::val(ui_->pole_kod->value());
  if (off)
    empty_document_lists(cx_);
  else if (code != 0)
    build_document_lists(cx_, kind_, code);
  grid_fv_->refresh();
  grid_fn_->refresh();
}

void GetKtrWindow::import_danych() {
  {
    store::AreaGuard keep(cx_);
    shell::lib::run_or_tell(cx_, "imp_ktr", {Value(letter_of(kind_))});
  }
  redraw();
}

void GetKtrWindow::weryfikacja() {
  // The right is tested here too, not only by disabling the button, so a call by another route is
  // held to the same rule.
  if (!rights_hold(cx_, 'A') || !cx_.dialogs) return;
  const std::string whom = kind_ == Kind::Customers ? "odbiorców?" : "dostawców?";
  if (!cx_.dialogs->ask_yes_no(
          "Czy na pewno chcesz przeprowadzić test weryfikacji spójności kartoteki " + whom,
          "Pytanie..."))
    return;
  ui::Notice wait = cx_.dialogs->notice("C Z E K A J . . . trwa weryfikacja danych");
  check_file(cx_, kind_, text::val(ui_->pole_kod->value()));
  wait.close();
  redraw();
}

// Opens the panel for a new contractor: texts emptied, code 0, country "PL ", the first consent
// given and the domestic status ticked. Only the panel changes here; nothing is stored until
// zapisz().
void GetKtrWindow::zaloz_nowego() {
  filling_ = true;
  set_panel_editable(true);
  for (const char* n :
       {"pole_nazwa_1", "pole_nazwa_2", "pole_nazwa_3", "pole_nazwa_4", "pole_nazwa", "pole_nip",
        "pole_regon", "pole_tel_2", "pole_e_mail", "pole_kod_lit", "pole_kod_bis"})
    box(n)->set_value("");
  ui_->pole_kod->set_value("0");
  ui_->pole_kraj->set_value("PL ");
  ui_->ch_zgoda->setCheckState(Qt::Checked);
  ui_->ch_zgoda_2->setCheckState(Qt::Unchecked);
  ui_->ch_vip->setChecked(false);
  ui_->ch_at->setChecked(false);
  ui_->ch_kraj->setChecked(true);
  ui_->ch_unia->setChecked(false);
  ui_->ch_zagranica->setChecked(false);
  ui_->lbl_status->clear();
  ui_->lbl_vip->clear();
  filling_ = false;
  // From here on activated() leaves the focus where it is and zapisz() is willing to work.
  entry_ = true;
  ui_->bt_zapisz->setEnabled(true);
  ui_->bt_nowy->setEnabled(false);
  ui_->bt_dostawca->setEnabled(false);
  ui_->pole_nazwa->setFocus(Qt::OtherFocusReason);
}

// Keeps exactly one status ticked. Clearing ch_zagranica, position 2, gives (2 + 1) % 3 = 0 and so
// ticks ch_kraj. setChecked() emits no clicked signal, so the handler does not call itself.
void GetKtrWindow::status_clicked(QCheckBox* b) {
  if (filling_ || !b->isEnabled()) return;
  QCheckBox* order[] = {ui_->ch_kraj, ui_->ch_unia, ui_->ch_zagranica};
  const int i = b == ui_->ch_kraj ? 0 : b == ui_->ch_unia ? 1 : 2;
  // Ticked: the other two cleared; cleared: the next one ticked.
  const int on = b->isChecked() ? i : (i + 1) % 3;
  for (int n = 0; n < 3; ++n) order[n]->setChecked(n == on);
  if (b == ui_->ch_kraj && b->isChecked()) ui_->pole_kraj->set_value("PL");
}

// Ticking one mark clears the other, but both may be off, in which case the label is empty.
void GetKtrWindow::vip_clicked(QCheckBox* b) {
  if (filling_ || !b->isEnabled()) return;
  QCheckBox* other = b == ui_->ch_vip ? ui_->ch_at : ui_->ch_vip;
  if (b->isChecked()) {
    other->setChecked(false);
    ui_->lbl_vip->setText(b == ui_->ch_vip ? "VIP" : "!");
  } else {
    ui_->lbl_vip->clear();
  }
}

void GetKtrWindow::zapisz() {
  if (!entry_) return;
  for (const char* n : {"pole_nazwa_1", "pole_nazwa_2", "pole_nazwa_3", "pole_nazwa_4",
                        "pole_nazwa", "pole_nip", "pole_regon"})
    box(n)->setReadOnly(true);
  NewContractor c;
  c.nazwa = ui_->pole_nazwa->value();
  c.nazwa_1 = ui_->pole_nazwa_1->value();
  c.nazwa_2 = ui_->pole_nazwa_2->value();
  c.nazwa_3 = ui_->pole_nazwa_3->value();
  c.nazwa_4 = ui_->pole_nazwa_4->value();
  c.nip = ui_->pole_nip->value();
  c.regon = ui_->pole_regon->value();
  c.tel_2 = ui_->pole_tel_2->value();
  c.e_mail = ui_->pole_e_mail->value();
  c.kraj = ui_->pole_kraj->value();
  c.kod_lit = ui_->pole_kod_lit->value();
  c.kod_bis = ui_->pole_kod_bis->value();
  // Only a full tick counts as consent; a half-ticked box is saved the same as an empty one.
  c.zgoda = ui_->ch_zgoda->checkState() == Qt::Checked;
  c.zgoda_2 = ui_->ch_zgoda_2->checkState() == Qt::Checked;
  c.strefa = text::val(ui_->pole_strefa->value());
  c.vip = ui_->ch_vip->isChecked() ? 1 : ui_->ch_at->isChecked() ? -1 : 0;
  // Tests foreign, then EU, and falls back to 'K', so a status is always sent even with no box
  // ticked.
  c.status = ui_->ch_zagranica->isChecked() ? 'Z' : ui_->ch_unia->isChecked() ? 'U' : 'K';
  const Creation made = quick_create(cx_, kind_, c);
  if (made.made == Made::Refused) return;  // entry mode stays, "zapisz" can be pressed again
  if (made.made == Made::Created) ui_->pole_kod->set_value(text::alltrim(text::str(made.code, 6)));
  // The panel is read again from the file, which also clears entry_ and locks the boxes.
  redraw();
  ui_->pole_seek->setFocus(Qt::OtherFocusReason);
}

// Runs with each typed character while the NIP box is open. A match is shown in yellow and kept in
// central_nip_ and central_fields_ for pobierz(); with the next character that finds nothing,
// central_found_ falls back to false and the button disappears.
void GetKtrWindow::nip_wpisany() {
  if (ui_->pole_nip->isReadOnly()) return;
  const auto found = central_lookup(cx_, ui_->pole_nip->value());
  central_found_ = found.has_value();
  if (found) {
    ui_->ed_kontakty->setStyleSheet("background-color: rgb(255, 255, 0);");
    ui_->ed_kontakty->setPlainText(q(found->summary));
    central_nip_ = found->nip;
    // The order must match the boxes array in pobierz(), which copies by position: entry 1 is the
    // NIP and entries 2 to 5 are the four name lines.
    const std::string f[6] = {found->nazwa,   found->nip,     found->nazwa_1,
                              found->nazwa_2, found->nazwa_3, found->nazwa_4};
    std::copy(std::begin(f), std::end(f), central_fields_);
  } else {
    ui_->ed_kontakty->setStyleSheet("background-color: rgb(224, 224, 224);");
    ui_->ed_kontakty->clear();
  }
  ui_->bt_pobierz->setVisible(central_found_ && !ui_->pole_nazwa_1->isReadOnly());
}

void GetKtrWindow::pobierz() {
  ui_->bt_pobierz->hide();
  if (!central_found_) return;
  // If the file already has this NIP, the user is told and the typed boxes keep their contents;
  // nothing is copied.
  if (nip_in_file(cx_, kind_, central_nip_)) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Masz już kontrahenta o takim NIP-ie w kartotece...",
                        "Przycisk odmawia współpracy", 4);
    grid_->refresh();
    return;
  }
  const char* boxes[6] = {"pole_nazwa",   "pole_nip",     "pole_nazwa_1",
                          "pole_nazwa_2", "pole_nazwa_3", "pole_nazwa_4"};
  for (int i = 0; i < 6; ++i) box(boxes[i])->set_value(text::rtrim(central_fields_[i]));
}

// Checks the NIP when the focus leaves its box, during entry only. tell_nip() decides through its
// result whether the box is emptied; in either case the focus moves to the short name.
void GetKtrWindow::nip_opuszczony() {
  if (ui_->pole_nip->isReadOnly()) return;
  const NipVerdict v = check_nip(cx_, kind_, ui_->pole_nip->value());
  if (v.check == NipCheck::Fine) return;
  if (tell_nip(cx_, v)) ui_->pole_nip->set_value("");
  ui_->pole_nazwa->setFocus(Qt::OtherFocusReason);
}

void GetKtrWindow::utworz_dostawce() {
  if (kind_ != Kind::Customers || !cx_.dialogs) return;
  if (!cx_.dialogs->ask_yes_no("Czy rzeczywiście mam założyć dostawcę o takim samym numerze?",
                               "Jesteś pewien?"))
    return;
  SupplierFromCustomer c;
  c.kod = text::val(ui_->pole_kod->value());
  c.nazwa = ui_->pole_nazwa->value();
  c.nazwa_1 = ui_->pole_nazwa_1->value();
  c.nazwa_2 = ui_->pole_nazwa_2->value();
  c.nazwa_3 = ui_->pole_nazwa_3->value();
  c.nazwa_4 = ui_->pole_nazwa_4->value();
  c.nip = ui_->pole_nip->value();
  c.tel_2 = ui_->pole_tel_2->value();
  c.e_mail = ui_->pole_e_mail->value();
  c.notes = ui_->pole_info->toPlainText().toStdString();
  // The tests run in the order U, Z, then K for the rest. As the boxes exclude each other, the
  // result agrees with the letter that zapisz() would choose.
  c.status = ui_->ch_unia->isChecked() ? 'U' : ui_->ch_zagranica->isChecked() ? 'Z' : 'K';
  // With code 0 there is no number to share with a supplier, so nothing is created.
  if (c.kod != 0) make_supplier(cx_, c);
  // Stays disabled until the next panel refresh sets it again from supplier_possible.
  ui_->bt_dostawca->setEnabled(false);
}

void GetKtrWindow::usun() {
  // The right to delete is settled before the question, so a user without it is not asked at all.
  if (!may_delete(cx_, kind_) || !cx_.dialogs) return;
  if (!cx_.dialogs->ask_yes_no("Czy rzeczywiście chcesz usunąć tego klienta na bacząc na możliwe "
                               "konsekwencje tego kroku?!",
                               "Czy wiesz co robisz?"))
    return;
  delete_current(cx_, kind_);
  redraw();
}

// First half of a change of code: it only unlocks the box and moves there. The change itself is
// made by kod_opuszczony() when the focus leaves.
void GetKtrWindow::zmien_kod() {
  if (!may_change_code(cx_, kind_)) return;
  ui_->pole_kod->setReadOnly(false);
  ui_->pole_kod->setFocus(Qt::OtherFocusReason);
}

void GetKtrWindow::kod_opuszczony() {
  // The box is normally read-only, so just passing through it changes nothing; only zmien_kod()
  // opens the way further.
  if (ui_->pole_kod->isReadOnly()) return;
  const double code = text::val(ui_->pole_kod->value());
  if (code == 0) return;
  // Locked before change_code() runs, so if the box loses the focus again meanwhile, the guard
  // above stops a second change.
  ui_->pole_kod->setReadOnly(true);
  change_code(cx_, kind_, code);
  redraw();
}

void GetKtrWindow::usun_naglowek() {
  // All three letters are needed: a user with "AD" but no 'O' gets no further.
  if (!rights_hold(cx_, 'A') || !rights_hold(cx_, 'D') || !rights_hold(cx_, 'O')) return;
  store::Session& s = *cx_.session;
  if (!s.area_of(kAllDocuments) || s.eof(kAllDocuments)) return;
  const double rekord = trade::num(s, kAllDocuments, "rekord");
  // A removed header closes the window as a cancellation, so no contractor is written to the
  // results.
  if (remove_header(cx_, kind_, rekord)) reject();
}

void GetKtrWindow::order_by(int tag) {
  if (store::WorkArea* wa = cx_.session->area(cx_.session->area_of(alias_of(kind_))))
    cx_.session->set_order(*wa, tag);
  grid_->refresh();
  grid_->show_current();
  grid_->setFocus(Qt::OtherFocusReason);
}

void register_get_ktr(Registry& r) {
  using A = std::vector<Value>&;
  auto make = [](Context& cx, A a) -> QWidget* {
    Args args(a);
    // The mere presence of a third argument makes a double click open the card; its value is not
    // looked at.
    return new GetKtrWindow(cx, args.whole(0), args.text(1, "O"), a.size() > 2);
  };
  ui::add_window_class(r, "get_ktr", make);
  r.add("get_ktr", [make](Context& cx, A a) -> Value {
    if (!data::has_windows()) return Value(false);
    Args args(a);
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    // Mode 0 opens a modeless browser through the window registry under kHandle. It lives on the
    // heap and deletes itself on closing, hence the attribute.
    if (args.whole(0) == 0) {
      const auto opened = cx.windows->open(kHandle, [&]() -> QWidget* {
        QWidget* w = make(cx, a);
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
      });
      return Value(opened.window != nullptr);
    }
    // Any other mode becomes 1, the modal picker. It is a local object destroyed on return, so it
    // must not get the delete-on-close attribute of the browser.
    GetKtrWindow w(cx, 1, args.text(1, "O"), a.size() > 2);
    cx.windows->adopt(&w);  // a browser of the other kind keeps the handle
    w.exec_modal();
    return Value(true);
  });
}

}  // namespace qel::contractors
