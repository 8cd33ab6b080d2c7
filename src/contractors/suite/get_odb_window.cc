/*
 * Shows the ODB table as a list with the current record in boxes below it, and uses the same boxes
 * to enter a new customer. The table's record pointer is the shared state: searches work on the
 * table through cx_, redraw repaints the list, and odswiez fills the boxes from the record it
 * stands on. entering_ separates browsing from entry: nowy sets it, while odswiez clears it and
 * locks the boxes, so any path through redraw ends an entry. A tax number typed during entry may
 * find a central record, which pobierz then copies into the boxes.
 */
#include "contractors/suite/get_odb_window.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "contractors/pickers/picker_kit.h"
#include "contractors/pickers/upkeep.h"
#include "contractors/suite/suite_table.h"
#include "data/console/has_windows.h"
#include "platform/core/args.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_get_odb_window.h"

namespace qel::contractors::suite {

namespace {

constexpr const char* kCustomers = "ODB";

// The customer's boxes and the contact person's box each copies into.
constexpr std::pair<const char*, const char*> kCopied[] = {{"pole_nazwisko", "pole_nazwisko2"},
                                                           {"pole_imie", "pole_imie2"},
                                                           {"pole_kod_poczt", "pole_kod_poczt2"},
                                                           {"pole_miasto", "pole_miasto2"},
                                                           {"pole_adres", "pole_adres2"}};
// Each name must be "pole_" plus a field of the table, because odswiez cuts the first five
// characters to get the field. set_open and nowy walk the same list, so a box added here is also
// locked, unlocked and blanked. The two code boxes are left out because they show numbers and are
// not opened for entry.
constexpr const char* kBoxes[] = {
    "pole_nazwa",   "pole_nazwisko", "pole_imie",      "pole_kod_poczt", "pole_miasto",
    "pole_adres",   "pole_nip",      "pole_nazwisko2", "pole_imie2",     "pole_kod_poczt2",
    "pole_miasto2", "pole_adres2",   "pole_komorka2",  "pole_email2"};

// Builds a column that shows a field as it is stored. The closure keeps its own string copy of the
// field name, so it does not depend on the caller's pointer.
ui::GridColumn shown(const char* field, const char* header, int width) {
  ui::GridColumn c{.name = field, .header = QString::fromUtf8(header)};
  c.compute = [f = std::string(field)](const ui::GridRow& r) { return r.field(f); };
  c.width = width;
  return c;
}

}  // namespace

GetOdbWindow::GetOdbWindow(Context& cx, int type, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx), ui_(std::make_unique<Ui::GetOdbWindow>()) {
  ui_->setupUi(this);
  setObjectName("get_odb");
  setModal(type == 1);
  if (type == 0) move(0, 0);
  store::Session& s = *cx_.session;
  // The order is set before go_top, so the list opens on the first record of order 1. If the table
  // has no work area, the order is skipped.
  if (store::WorkArea* wa = s.area(s.area_of(kCustomers))) s.set_order(*wa, 1);
  s.go_top(kCustomers);
  build_grid();
  connect_controls();
  redraw();
  set_front_control(ui_->pole_seek);
}

// Defined here because the header only forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it.
GetOdbWindow::~GetOdbWindow() = default;

void GetOdbWindow::build_grid() {
  source_ = std::make_unique<ui::AliasGridSource>(cx_, kCustomers);
  grid_ = new ui::GridView(*source_, ui_->lista_box);
  grid_->setObjectName("lista");
  ui::GridColumn code = shown("kod", "Kod", 50);
  // Replaces the reader set by shown, so the code reaches the grid as a number and not as the
  // stored field.
  code.compute = [](const ui::GridRow& r) { return Value(r.number("kod"), 0); };
  code.align = Qt::AlignRight | Qt::AlignVCenter;
  grid_->set_columns({code, shown("nazwa", "Nazwa", 120), shown("nazwisko", "Nazwisko", 120),
                      shown("imie", "Imię", 90), shown("kod_poczt", "Kod.p.", 50),
                      shown("miasto", "Miasto", 100), shown("adres", "Ulica", 140)});
  ui_->lista_box->layout()->addWidget(grid_);
  grid_->setMinimumSize(640, 260);
}

void GetOdbWindow::connect_controls() {
  const std::pair<QPushButton*, void (GetOdbWindow::*)()> acts[] = {
      {ui_->bt_szukaj, &GetOdbWindow::szukaj},         {ui_->bt_ok, &GetOdbWindow::ok},
      {ui_->bt_rezygnacja, &GetOdbWindow::rezygnacja}, {ui_->bt_nowy, &GetOdbWindow::nowy},
      {ui_->bt_zapisz, &GetOdbWindow::zapisz},         {ui_->bt_pobierz, &GetOdbWindow::pobierz},
      {ui_->bt_kart_cent, &GetOdbWindow::kart_cent},
  };
  // The init-capture copies the member pointer into each closure. The acts table is local and gone
  // by the time a button is clicked.
  for (const auto& [b, act] : acts)
    connect(b, &QPushButton::clicked, this, [this, act = act] { (this->*act)(); });
  // textChanged fires for changes made by code as well as by the user, so setting the search text
  // from the program also runs the search.
  connect(ui_->pole_seek, &QLineEdit::textChanged, this, [this] { szukaj_wpisany(); });
  // textEdited fires for the user's typing alone. When odswiez or pobierz fills the box, no
  // central lookup starts.
  connect(ui_->pole_nip, &QLineEdit::textEdited, this, [this] { nip_wpisany(); });
  for (const auto& [from, to] : kCopied)
    connect(box(from), &QLineEdit::textEdited, this, [this, to = to](const QString& t) {
      // Copies during entry only, and each edit replaces what the contact box held. setText raises
      // no textEdited, so a copy cannot set off another one.
      if (entering_) box(to)->setText(t);
    });
  connect(grid_, &ui::GridView::row_changed, this, [this] {
    // Row changes raised while the list is being redrawn are ignored. Otherwise the redraw at the
    // end of szukaj would arm the search again and refresh the boxes a second time.
    if (drawing_) return;
    text_search_.arm();
    odswiez();
  });
  connect(grid_, &ui::GridView::row_activated, this, [this] { ok(); });
}

void GetOdbWindow::activated() {
  // An entry keeps its field when the window comes back after its own
  // messages: in the search box the next key would redraw the entry away.
  if (entering_) return;
  ui_->pole_seek->setFocus(Qt::OtherFocusReason);
}

// A masked postcode box holds its dash alone while empty.
std::string GetOdbWindow::value(const char* name) const {
  const std::string v = box(name)->value();
  return text::alltrim(v) == "-" ? std::string() : v;
}

// The list comes first, then the boxes. odswiez is called directly because the row_changed handler
// stays silent while drawing_ is set.
void GetOdbWindow::redraw() {
  draw_again(grid_, drawing_);
  odswiez();
}

void GetOdbWindow::set_open(bool on) {
  for (const char* n : kBoxes) box(n)->setReadOnly(!on);
  ui_->pole_inf_dod->setReadOnly(!on);
}

// Returns the window to browsing, whatever it was doing: an open entry is dropped unsaved, the
// central match is forgotten and the boxes are locked. Code that starts an entry must therefore
// call this before it sets entering_.
void GetOdbWindow::odswiez() {
  entering_ = false;
  set_open(false);
  ui_->ch_crm->hide();
  ui_->bt_pobierz->hide();
  central_found_ = false;
  ui_->bt_nowy->setEnabled(true);
  ui_->bt_zapisz->setEnabled(false);
  store::Session& s = *cx_.session;
  // With no open table, or with the pointer past the last record, both readers below give empty
  // strings and the boxes go blank.
  const bool current = s.area_of(kCustomers) && !s.eof(kCustomers);
  auto t = [&](const char* f) {
    return current ? text::rtrim(text_of(s, kCustomers, f)) : std::string();
  };
  auto n = [&](const char* f) {
    // The number is written in a field of six and then trimmed, so code 42 shows as "42" without
    // leading spaces.
    return current ? text::alltrim(text::str(number_of(s, kCustomers, f), 6)) : std::string();
  };
  box("pole_kod")->set_value(n("kod"));
  box("pole_kart_cent")->set_value(n("kart_cent"));
  // For example, "pole_kod_poczt2" gives the field "kod_poczt2".
  for (const char* b : kBoxes) box(b)->set_value(t(b + 5));  // "pole_" + the field
  ui_->pole_inf_dod->setPlainText(QString::fromStdString(t("inf_dod")));
}

void GetOdbWindow::szukaj_wpisany() {
  text_search_.arm();
  odb_find_as_typed(cx_, ui_->pole_seek->value());
  redraw();
  // Focus returns to the search box so that typing can go on, whereas szukaj hands it to the list.
  ui_->pole_seek->setFocus(Qt::OtherFocusReason);
}

void GetOdbWindow::szukaj() {
  ui::Notice wait;
  if (cx_.dialogs) wait = cx_.dialogs->notice("Poczekaj chwilę... szukam...");
  text_search_.press(cx_, ui_->pole_seek->value());
  redraw();
  wait.close();
  grid_->setFocus(Qt::OtherFocusReason);
}

void GetOdbWindow::ok() {
  // The results are taken through the context, not from the boxes, and are written before accept
  // ends the modal loop and the caller goes on to read them.
  odb_write_results(cx_);
  accept();
}

void GetOdbWindow::rezygnacja() {
  reject();
}

void GetOdbWindow::nowy() {
  // Must come before entering_ is set, since it clears that flag. It also hides the central button
  // left from an earlier lookup.
  odswiez();
  entering_ = true;
  for (const char* n : kBoxes) box(n)->set_value("");
  ui_->pole_inf_dod->clear();
  set_open(true);
  // A new record has no code yet, and zapisz reads the central code back from its box, so "0"
  // there gives 0.
  box("pole_kod")->set_value("0");
  box("pole_kart_cent")->set_value("0");
  ui_->ch_crm->setChecked(false);
  ui_->ch_crm->show();
  ui_->bt_zapisz->setEnabled(true);
  ui_->bt_nowy->setEnabled(false);
  ui_->pole_nazwa->setFocus(Qt::OtherFocusReason);
}

void GetOdbWindow::zapisz() {
  if (!entering_) return;
  OdbEntry e;
  e.nazwa = value("pole_nazwa");
  e.nazwisko = value("pole_nazwisko");
  e.imie = value("pole_imie");
  e.kod_poczt = value("pole_kod_poczt");
  e.miasto = value("pole_miasto");
  e.adres = value("pole_adres");
  e.nip = value("pole_nip");
  e.inf_dod = ui_->pole_inf_dod->toPlainText().toStdString();
  e.kart_cent = text::val(value("pole_kart_cent"));
  e.nazwisko2 = value("pole_nazwisko2");
  e.imie2 = value("pole_imie2");
  e.kod_poczt2 = value("pole_kod_poczt2");
  e.miasto2 = value("pole_miasto2");
  e.adres2 = value("pole_adres2");
  e.komorka2 = value("pole_komorka2");
  e.email2 = value("pole_email2");
  const bool plan = ui_->ch_crm->isChecked();
  const KliSave saved = odb_save(cx_, e);
  // Any result but Stored leaves entering_ set and the boxes as typed, so the user can correct
  // them and save again.
  if (saved.saved != Saved::Stored) return;  // the entry stays open
  redraw();
  // Runs after the save because the planned event needs the code the save returned.
  if (plan) odb_plan_contact(cx_, saved.code, e.kart_cent);
}

// Looks the number up at each keystroke during entry. A match puts its summary in the notes box
// and keeps six fields for pobierz. A miss leaves the old fields in central_, but central_found_
// turns false and the button hides, so they are not used.
void GetOdbWindow::nip_wpisany() {
  if (!entering_) return;
  const auto found = central_lookup(cx_, value("pole_nip"));
  central_found_ = found.has_value();
  if (found) {
    ui_->pole_inf_dod->setPlainText(QString::fromStdString(found->summary));
    const std::string f[6] = {found->nazwa,   found->nip,     found->nazwa_1,
                              found->nazwa_2, found->nazwa_3, found->nazwa_4};
    std::copy(std::begin(f), std::end(f), central_);
  }
  ui_->bt_pobierz->setVisible(central_found_);
}

void GetOdbWindow::pobierz() {
  ui_->bt_pobierz->hide();
  if (!central_found_ || !entering_) return;
  // A non-zero result means the tax number is already on file. The user is told, and redraw drops
  // the entry and goes back to the current record.
  if (nip_holder(*cx_.session, kCustomers, central_[1], 0, 3) != 0) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Masz już kontrahenta o takim NIP-ie w kartotece...",
                        "Przycisk odmawia współpracy", 4);
    redraw();
    return;
  }
  box("pole_nazwa")->set_value(text::rtrim(central_[0]));
  box("pole_nip")->set_value(text::rtrim(central_[1]));
  box("pole_nazwisko")->set_value(text::rtrim(central_[2]));
  box("pole_imie")->set_value(text::rtrim(central_[3]));
  // One central field holds postcode and town together: the first six characters, as in "00-950",
  // go to the postcode box and the text from position 7 to the town.
  box("pole_kod_poczt")->set_value(text::left(central_[4], 6));
  box("pole_miasto")->set_value(text::rtrim(text::substr(central_[4], 7)));
  box("pole_adres")->set_value(text::rtrim(central_[5]));
}

void GetOdbWindow::kart_cent() {
  // Without access to the central file the user gets a message and the look-up is not started.
  if (!odb_central_reachable(cx_)) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Brak dostępu do kartoteki centralnej...",
                        "Niezdefiniowane położenie kartoteki");
    return;
  }
  // The central-card look-up gives no code in this system: the box stays as it is.
  store::AreaGuard keep(*cx_.session);
  shell::lib::run_or_tell(cx_, "kart_cent",
                          {Value(trade::var_text(cx_, "std_typ_cent")), Value(0)});
}

void register_get_odb(Registry& r) {
  using A = std::vector<Value>&;
  auto make = [](Context& cx, A a) -> QWidget* {
    return new GetOdbWindow(cx, Args(a).whole(0, 1));
  };
  ui::add_window_class(r, "get_odb", make);
  r.add("get_odb", [make](Context& cx, A a) -> Value {
    if (!data::has_windows()) return Value(false);
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    // Type 0 opens modeless through the window registry. Any other value takes the modal path
    // below, where the type is fixed at 1.
    if (Args(a).whole(0, 1) == 0) {
      const auto opened = cx.windows->open("get_odb", [&]() -> QWidget* {
        QWidget* w = make(cx, a);
        // The modeless window outlives this call, so Qt deletes it when it is closed.
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
      });
      return Value(opened.window != nullptr);
    }
    GetOdbWindow w(cx, 1);
    cx.windows->adopt(&w);
    w.exec_modal();
    // True means that the window was shown, not that a customer was chosen: a cancelled picker
    // returns it too.
    return Value(true);
  });
}

}  // namespace qel::contractors::suite
