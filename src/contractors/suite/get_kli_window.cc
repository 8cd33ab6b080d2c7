/*
 * Shows a window for finding a customer, supplier or employee, completing a record without names,
 * or entering a new one. A search or a click moves the current record of the file, and redraw then
 * brings the grid and the detail boxes in line with it. odswiez is the common way back: it locks
 * the boxes, fills them from the current record and sets state_ to Browsing, so an entry begins by
 * calling it and sets its own state afterwards. A choice leaves the window through
 * kli_write_results followed by accept.
 */
#include "contractors/suite/get_kli_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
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
#include "platform/ui/utf8.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_get_kli_window.h"

namespace qel::contractors::suite {

namespace {

constexpr const char* kHandle = "get_kl_obj";

// The order counts: box i shows and fills line[i] of the details and of the entry, and takes
// glob_nazwa_(i+1) from the buffer.
constexpr const char* kNameBoxes[] = {"pole_nazwa_1", "pole_nazwa_2", "pole_nazwa_3",
                                      "pole_nazwa_4"};
// The boxes set_marks goes through; a name returned by marked_box has to be listed here to be
// highlighted.
constexpr const char* kMarkable[] = {"pole_kod", "pole_nazwa", "pole_nip", "pole_regon"};
// Locked by odswiez and emptied for a new record. pole_kod is not among them, as the code is not
// typed in this window.
constexpr const char* kEntryBoxes[] = {"pole_nazwa",   "pole_nazwa_1", "pole_nazwa_2",
                                       "pole_nazwa_3", "pole_nazwa_4", "pole_nip",
                                       "pole_regon",   "pole_kraj",    "pole_kod_bis"};
constexpr const char* kContactBoxes[] = {"pole_knt_nazwisko", "pole_knt_imie", "pole_knt_telefon",
                                         "pole_knt_email"};

using ui::q;

// A consent that is neither given nor refused shows as the middle state, which keeps it apart from
// a refusal on the screen.
void set_consent(QCheckBox* b, Consent c) {
  b->setCheckState(c == Consent::Given     ? Qt::Checked
                   : c == Consent::Refused ? Qt::Unchecked
                                           : Qt::PartiallyChecked);
}

const char* caption_of(SuiteKind k) {
  switch (k) {
    case SuiteKind::Customers:
      return "Znajdź odbiorcę";
    case SuiteKind::Suppliers:
      return "Znajdź dostawcę";
    case SuiteKind::Staff:
      break;
  }
  return "Znajdź pracownika";
}

}  // namespace

GetKliWindow::GetKliWindow(Context& cx, int type, const std::string& kind, QWidget* parent)
    : ui::Window(parent, {.close_box = false}),
      cx_(cx),
      kind_(suite_kind(kind)),
      type_(type),
      ui_(std::make_unique<Ui::GetKliWindow>()) {
  ui_->setupUi(this);
  setObjectName("get_kli");
  // Which boxes turn typing into capitals is set in the form, by the property `upper`.
  for (auto* b : findChildren<ui::TextBox*>())
    if (b->property("upper").toBool()) b->set_upper(true);
  setModal(type_ == 1);
  set_escape_closes(true);
  // The opening, in its order.
  shell::lib::run_or_tell(cx_, "imp_kov");
  setWindowTitle(QString::fromUtf8(caption_of(kind_)));
  // Puts the file on its first record, which redraw below then shows.
  cx_.session->go_top(suite_alias(kind_));
  // Has to precede connect_controls and redraw, as both use grid_.
  build_grid();
  connect_controls();
  // The box is filled for the other kinds as well, but is seen for customers only.
  ui_->pole_info->setVisible(kind_ == SuiteKind::Customers);
  ui_->wybor->setVisible(!is_staff(kind_));
  redraw();
  offer_buffer();
  text_search_.arm();
  set_front_control(ui_->pole_seek);
}

// Defined here because unique_ptr needs the complete Ui::GetKliWindow to delete it, and its header
// is included in this file.
GetKliWindow::~GetKliWindow() = default;

void GetKliWindow::build_grid() {
  const char* alias = suite_alias(kind_);
  source_ = std::make_unique<ui::AliasGridSource>(cx_, alias);
  grid_ = new ui::GridView(*source_, ui_->lista_box);
  grid_->setObjectName("lista");
  // The column functions below take this by value, since they stay in the grid after build_grid
  // has returned.
  const bool staff = is_staff(kind_);
  ui::GridColumn code =
      computed("kod", "Kod", 50, [](const ui::GridRow& r) { return Value(r.number("kod"), 0); });
  code.align = Qt::AlignRight | Qt::AlignVCenter;
  code.order = source_->order_for("kod");
  ui::GridColumn name = computed("nazwa", "Nazwa skrócona", 120,
                                 [](const ui::GridRow& r) { return r.field("nazwa"); });
  name.order = source_->order_for("nazwa");
  std::vector<ui::GridColumn> cols{code, name,
                                   computed("c_nazwa", "Nazwa", 200,
                                            [staff](const ui::GridRow& r) {
                                              return Value(staff ? joined(r, "imie", "nazwisko")
                                                                 : joined(r, "nazwa_1", "nazwa_2"));
                                            }),
                                   computed("c_adres", "Adres", 200,
                                            [staff](const ui::GridRow& r) {
                                              return Value(staff ? joined(r, "miasto", "adres")
                                                                 : joined(r, "nazwa_3", "nazwa_4"));
                                            }),
                                   computed("c_stat", "Stat", 35, [staff](const ui::GridRow& r) {
                                     return Value(staff ? std::string() : r.text("status"));
                                   })};
  grid_->set_columns(std::move(cols));
  // The first rule that fits gives the colour: "AKT" green, "OLD" red, any other employee light
  // grey.
  if (staff)
    grid_->set_row_style(ui::first_match(
        {{[](const ui::GridRow& r) { return text::alltrim(r.text("typ_prac")) == "AKT"; },
          QColor(0, 255, 0)},
         {[](const ui::GridRow& r) { return text::alltrim(r.text("typ_prac")) == "OLD"; },
          QColor(255, 0, 0)}},
        [](const ui::GridRow&) { return QColor(227, 228, 232); }));
  ui_->lista_box->layout()->addWidget(grid_);
  grid_->setMinimumSize(560, 300);
}

void GetKliWindow::connect_controls() {
  const std::pair<QPushButton*, void (GetKliWindow::*)()> acts[] = {
      {ui_->bt_szukaj, &GetKliWindow::szukaj},         {ui_->bt_ok, &GetKliWindow::ok},
      {ui_->bt_rezygnacja, &GetKliWindow::rezygnacja}, {ui_->bt_nowy, &GetKliWindow::zaloz_nowego},
      {ui_->bt_zapisz, &GetKliWindow::zapisz},         {ui_->bt_pobierz, &GetKliWindow::pobierz},
      {ui_->bt_bufor, &GetKliWindow::bufor},
  };
  // The handler holds its own copy of the member pointer, as `acts` is gone when the button is
  // clicked.
  for (const auto& [b, act] : acts)
    connect(b, &QPushButton::clicked, this, [this, act = act] { (this->*act)(); });
  // textChanged also fires when code sets the text, while textEdited on the next box fires for
  // typing only, so filling the NIP from a record starts no lookup.
  connect(ui_->pole_seek, &QLineEdit::textChanged, this, [this] { szukaj_wpisany(); });
  connect(ui_->pole_nip, &QLineEdit::textEdited, this, [this] { nip_wpisany(); });
  connect(ui_->pole_nip, &ui::TextBox::left, this, [this] { nip_opuszczony(); });
  // Typed names become the contact person's; names put in by a button do not.
  connect(ui_->pole_nazwa_1, &QLineEdit::textEdited, this, [this](const QString& t) {
    // When a record is being completed the contact boxes are hidden, and the typed name stays out
    // of them.
    if (ui_->pole_knt_nazwisko->isVisible() || state_ == State::NewRecord)
      ui_->pole_knt_nazwisko->setText(t);
  });
  connect(ui_->pole_nazwa_2, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (ui_->pole_knt_imie->isVisible() || state_ == State::NewRecord)
      ui_->pole_knt_imie->setText(t);
  });
  connect(grid_, &ui::GridView::row_changed, this, [this] {
    // A redraw moves the grid's row itself; without this test that would call odswiez in the
    // middle of the drawing.
    if (drawing_) return;
    text_search_.arm();
    odswiez();
  });
  connect(grid_, &ui::GridView::row_activated, this, [this] { enter(); });
  connect(grid_, &ui::GridView::header_clicked, this, [this](int column) {
    // The column number is used as the tag number as it is.
    if (column == 1 || column == 2) order_by(column);
  });
}

void GetKliWindow::activated() {
  // An entry keeps its field when the window comes back after its own
  // messages: in the search box the next key would redraw the entry away.
  if (state_ != State::Browsing) return;
  ui_->pole_seek->setFocus(Qt::OtherFocusReason);
}

bool GetKliWindow::marked(const char* name) const {
  return is_marked(box(name));
}

// At most one box stays marked, because the others are unmarked in the same pass.
void GetKliWindow::set_marks(Hit h) {
  const std::string hit = marked_box(h);
  for (const char* n : kMarkable) {
    const bool on = hit == n;
    set_marked(box(n), on);
  }
}

void GetKliWindow::set_info_colour(int r, int g, int b) {
  ui_->pole_info->setStyleSheet(QString("background-color: rgb(%1, %2, %3);").arg(r).arg(g).arg(b));
}

// Run when the window opens, so the button and its tip show the glob_nazwa_ variables as they were
// then. The first line decides: when it is blank the button is off, whatever the other three hold.
void GetKliWindow::offer_buffer() {
  const std::string n1 = trade::var_text(cx_, "glob_nazwa_1");
  const bool on = !text::alltrim(n1).empty();
  ui_->bt_bufor->setEnabled(on);
  if (!on) {
    ui_->bt_bufor->setToolTip({});
    return;
  }
  std::string tip = "Aktualna zawartość bufora: \r\r";
  for (int i = 1; i <= 4; ++i)
    tip += trade::var_text(cx_, "glob_nazwa_" + std::to_string(i)) + "\r";
  ui_->bt_bufor->setToolTip(q(tip));
}

void GetKliWindow::show_contact(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{
           ui_->lbl_knt, ui_->lbl_knt_telefon, ui_->lbl_knt_email, ui_->pole_knt_nazwisko,
           ui_->pole_knt_imie, ui_->pole_knt_telefon, ui_->pole_knt_email, ui_->ch_decydent})
    w->setVisible(on);
}

void GetKliWindow::open_boxes(std::initializer_list<const char*> names) {
  for (const char* n : names) box(n)->setReadOnly(false);
}

// The list drawn again on the file's current record, and the details with it.
void GetKliWindow::redraw() {
  draw_again(grid_, drawing_);
  odswiez();
}

// Ends an entry in progress without asking: what was typed is replaced by the current record. The
// contact boxes are hidden but keep their text until the next new record clears them.
void GetKliWindow::odswiez() {
  state_ = State::Browsing;
  for (const char* n : kEntryBoxes) box(n)->setReadOnly(true);
  for (QWidget* w : std::initializer_list<QWidget*>{ui_->ch_zgoda, ui_->ch_zgoda_2, ui_->ch_vip,
                                                    ui_->ch_at, ui_->wybor})
    w->setEnabled(false);
  show_contact(false);
  ui_->bt_pobierz->hide();
  // A firm found for the NIP typed earlier must not be fetched into another record.
  central_found_ = false;
  set_info_colour(240, 240, 240);
  ui_->bt_nowy->setEnabled(true);
  ui_->bt_zapisz->setEnabled(false);
  const KliDetails d = kli_details(cx_, kind_);
  // Kept for ok, where this code tells entry() which record is being completed.
  shown_code_ = d.kod;
  box("pole_kod")->set_value(d.current ? text::alltrim(text::str(d.kod, 6)) : "");
  box("pole_nazwa")->set_value(d.nazwa);
  for (int i = 0; i < 4; ++i) box(kNameBoxes[i])->set_value(d.line[i]);
  box("pole_nip")->set_value(d.nip);
  box("pole_regon")->set_value(d.regon);
  // Employees have none of these values, so the controls are left as they are.
  if (!is_staff(kind_)) {
    set_consent(ui_->ch_zgoda, d.zgoda);
    set_consent(ui_->ch_zgoda_2, d.zgoda_2);
    ui_->ch_vip->setChecked(d.vip);
    ui_->ch_at->setChecked(d.at);
    ui_->opt_unia->setChecked(d.status == 'U');
    ui_->opt_zagranica->setChecked(d.status == 'Z');
    ui_->opt_kraj->setChecked(d.status == 'K');
    box("pole_kraj")->set_value(d.kraj);
    box("pole_kod_bis")->set_value(d.kod_bis);
    ui_->lbl_vip->setText(q(d.mark));
  }
  ui_->pole_info->setPlainText(q(d.info));
}

// Runs at each change of the search text. The marks are set after redraw, when the boxes show the
// record found, and the focus goes back to the search box so that typing can go on.
void GetKliWindow::szukaj_wpisany() {
  text_search_.arm();
  set_marks(Hit::None);
  const Hit h = kli_find_as_typed(cx_, kind_, ui_->pole_seek->value());
  redraw();
  set_marks(h);
  ui_->pole_seek->setFocus(Qt::OtherFocusReason);
}

void GetKliWindow::szukaj() {
  ui::Notice wait;
  if (cx_.dialogs) wait = cx_.dialogs->notice("Poczekaj chwilę... szukam...");
  text_search_.press(cx_, kind_, ui_->pole_seek->value());
  redraw();
  // The notice is closed before the focus moves. Here the focus ends in the list, where
  // szukaj_wpisany leaves it in the search box.
  wait.close();
  grid_->setFocus(Qt::OtherFocusReason);
}

void GetKliWindow::ok() {
  // A record without names is no choice: its names are opened for completion instead.
  if (kli_names_blank(cx_, kind_)) {
    // Without a current record there is nothing to complete, and the window stays open.
    if (!kli_details(cx_, kind_).current) return;
    // Must come before the state is set, since it goes back to Browsing and locks the boxes opened
    // below; it also puts the code to be completed into shown_code_.
    odswiez();
    state_ = State::Completion;
    open_boxes({"pole_nazwa_1", "pole_nazwa_2", "pole_nazwa_3", "pole_nazwa_4", "pole_nip"});
    ui_->bt_zapisz->setEnabled(true);
    ui_->bt_nowy->setEnabled(true);
    ui_->pole_nip->setFocus(Qt::OtherFocusReason);
    return;
  }
  kli_write_results(cx_, kind_);
  accept();
}

void GetKliWindow::enter() {
  kli_write_results(cx_, kind_);
  accept();
}

void GetKliWindow::rezygnacja() {
  reject();
}

// Starts from odswiez, which shows the current record, and then clears its values, so nothing of
// that record gets into the new one.
void GetKliWindow::zaloz_nowego() {
  odswiez();
  state_ = State::NewRecord;
  shown_code_ = 0;
  for (const char* n : kEntryBoxes) box(n)->set_value("");
  for (const char* n : kContactBoxes) box(n)->set_value("");
  open_boxes({"pole_nazwa", "pole_nazwa_1", "pole_nazwa_2", "pole_nazwa_3", "pole_nazwa_4",
              "pole_nip", "pole_regon", "pole_kraj", "pole_kod_bis"});
  for (QWidget* w : std::initializer_list<QWidget*>{ui_->ch_zgoda, ui_->ch_zgoda_2, ui_->ch_vip,
                                                    ui_->ch_at, ui_->wybor})
    w->setEnabled(true);
  show_contact(true);
  // A stand-by value: the new record has no code until kli_save returns one.
  box("pole_kod")->set_value("0");
  ui_->opt_kraj->setChecked(true);
  box("pole_kraj")->set_value("PL ");
  ui_->ch_zgoda->setCheckState(Qt::Checked);
  ui_->ch_zgoda_2->setCheckState(Qt::Unchecked);
  ui_->ch_vip->setChecked(false);
  ui_->ch_at->setChecked(false);
  ui_->ch_decydent->setChecked(false);
  ui_->lbl_vip->clear();
  ui_->pole_nazwa->setFocus(Qt::OtherFocusReason);
  ui_->bt_zapisz->setEnabled(true);
  // Off while the entry is open, so a second press cannot wipe what was typed; odswiez turns it on
  // again.
  ui_->bt_nowy->setEnabled(false);
}

KliEntry GetKliWindow::entry() const {
  KliEntry e;
  // Code 0 stands for a new record; a completed one goes under the code shown when the completion
  // began.
  e.kod = state_ == State::Completion ? shown_code_ : 0;
  e.nazwa = box("pole_nazwa")->value();
  for (int i = 0; i < 4; ++i) e.line[i] = box(kNameBoxes[i])->value();
  e.nip = box("pole_nip")->value();
  e.regon = box("pole_regon")->value();
  e.kraj = box("pole_kraj")->value();
  e.kod_bis = box("pole_kod_bis")->value();
  // The middle state is not Checked, so an unanswered consent goes into the entry as false.
  e.zgoda = ui_->ch_zgoda->checkState() == Qt::Checked;
  e.zgoda_2 = ui_->ch_zgoda_2->checkState() == Qt::Checked;
  e.vip = ui_->ch_vip->isChecked();
  e.at = ui_->ch_at->isChecked();
  // With neither of the first two options chosen the status is 'K', also when no option is set.
  e.status = ui_->opt_unia->isChecked() ? 'U' : ui_->opt_zagranica->isChecked() ? 'Z' : 'K';
  e.knt_nazwisko = box("pole_knt_nazwisko")->value();
  e.knt_imie = box("pole_knt_imie")->value();
  e.knt_telefon = box("pole_knt_telefon")->value();
  e.knt_email = box("pole_knt_email")->value();
  e.decydent = ui_->ch_decydent->isChecked();
  return e;
}

void GetKliWindow::zapisz() {
  if (state_ == State::Browsing) return;
  // The values are taken before the boxes are locked and before kli_save, so the save works on one
  // fixed set of them.
  const KliEntry e = entry();
  for (const char* n : kEntryBoxes) box(n)->setReadOnly(true);
  const KliSave saved = kli_save(cx_, kind_, e);
  // state_ is left as it is, so the next press passes the Browsing test and builds the entry from
  // the boxes again.
  if (saved.saved == Saved::Refused || saved.saved == Saved::NoFreeCode)
    return;  // "zapisz" stays for another try
  // A stored record changes the list, so the grid is drawn too; otherwise refreshing the details
  // is enough.
  if (saved.saved == Saved::Stored) {
    shown_code_ = saved.code;
    redraw();
  } else {
    odswiez();
  }
  ui_->pole_seek->setFocus(Qt::OtherFocusReason);
  ui_->bt_nowy->setEnabled(true);
  ui_->bt_zapisz->setEnabled(false);
}

// Looks the number up after each typed character, so a match can appear and go again while the
// user types. What was found is kept in central_nip_ and central_fields_ until pobierz fetches it.
void GetKliWindow::nip_wpisany() {
  if (ui_->pole_nip->isReadOnly()) return;
  const auto found = central_lookup(cx_, ui_->pole_nip->value());
  central_found_ = found.has_value();
  if (found) {
    set_info_colour(255, 255, 0);
    ui_->pole_info->setPlainText(q(found->summary));
    central_nip_ = found->nip;
    // The order has to match `boxes` in pobierz, which copies by position.
    const std::string f[6] = {found->nazwa,   found->nip,     found->nazwa_1,
                              found->nazwa_2, found->nazwa_3, found->nazwa_4};
    std::copy(std::begin(f), std::end(f), central_fields_);
  } else {
    set_info_colour(240, 240, 240);
    ui_->pole_info->clear();
  }
  // Offered only while the name boxes are open, as there is nowhere to put the names otherwise.
  ui_->bt_pobierz->setVisible(central_found_ && !ui_->pole_nazwa_1->isReadOnly());
}

void GetKliWindow::nip_opuszczony() {
  if (ui_->pole_nip->isReadOnly()) return;
  // In a completion the record's own code goes along with the number; for a new record it is 0.
  const NipVerdict v = kli_check_nip(cx_, kind_, ui_->pole_nip->value(),
                                     state_ == State::Completion ? shown_code_ : 0);
  if (v.check == NipCheck::Fine) return;
  // The answer of kli_tell_nip decides whether the number is cleared or stays; the focus moves on
  // to the short name in both cases.
  if (kli_tell_nip(cx_, v)) ui_->pole_nip->set_value("");
  ui_->pole_nazwa->setFocus(Qt::OtherFocusReason);
}

void GetKliWindow::pobierz() {
  ui_->bt_pobierz->hide();
  if (!central_found_) return;
  // Asks for the NIP that was found, not for the text now in the box. When a record of this file
  // already has it, the user is told and redraw ends the entry.
  if (nip_holder(*cx_.session, suite_alias(kind_), central_nip_) != 0) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Masz już kontrahenta o takim NIP-ie w kartotece...",
                        "Przycisk odmawia współpracy", 4);
    redraw();
    return;
  }
  const char* boxes[6] = {"pole_nazwa",   "pole_nip",     "pole_nazwa_1",
                          "pole_nazwa_2", "pole_nazwa_3", "pole_nazwa_4"};
  // By position: field 0 goes to pole_nazwa, field 1 to pole_nip and field 2 to pole_nazwa_1.
  for (int i = 0; i < 6; ++i) box(boxes[i])->set_value(text::rtrim(central_fields_[i]));
}

void GetKliWindow::bufor() {
  // Works only in an entry; while browsing, the boxes show a stored record and must not be filled.
  if (ui_->pole_nazwa_1->isReadOnly()) return;
  // The first buffer line is used twice: "KOWALSKI" in glob_nazwa_1 goes into the short name here
  // and into pole_nazwa_1 in the loop.
  box("pole_nazwa")->set_value(text::rtrim(trade::var_text(cx_, "glob_nazwa_1")));
  for (int i = 0; i < 4; ++i)
    box(kNameBoxes[i])
        ->set_value(text::rtrim(trade::var_text(cx_, "glob_nazwa_" + std::to_string(i + 1))));
}

void GetKliWindow::order_by(int tag) {
  // When the file is not open there is no area to order, and the list is just drawn again.
  if (store::WorkArea* wa = cx_.session->area(cx_.session->area_of(suite_alias(kind_))))
    cx_.session->set_order(*wa, tag);
  draw_again(grid_, drawing_);
  grid_->setFocus(Qt::OtherFocusReason);
}

void register_get_kli(Registry& r) {
  using A = std::vector<Value>&;
  // (type, kind) from the callers; (caption, alias) from the lookups' picker.
  auto make = [](Context& cx, A a) -> QWidget* {
    Args args(a);
    // A text in first place tells the two forms of call apart. The caption itself is not used, as
    // the title follows from the kind, and the window is modal.
    if (a.size() > 0 && a[0].is_text()) return new GetKliWindow(cx, 1, args.text(1, "O"));
    return new GetKliWindow(cx, args.whole(0, 1), args.text(1, "O"));
  };
  ui::add_window_class(r, "get_kli", make);
  r.add("get_kli", [make](Context& cx, A a) -> Value {
    if (!data::has_windows()) return Value(false);
    Args args(a);
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    // Type 0 opens the window and returns at once, so the result says only whether it is there. It
    // deletes itself when closed, as no caller holds it.
    if (args.whole(0, 1) == 0) {
      const auto opened = cx.windows->open(kHandle, [&]() -> QWidget* {
        QWidget* w = make(cx, a);
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
      });
      return Value(opened.window != nullptr);
    }
    // Lives on the stack while the modal loop runs. The result is true after a cancel too; a
    // choice reaches the caller through what kli_write_results wrote.
    GetKliWindow w(cx, 1, args.text(1, "O"));
    cx.windows->adopt(&w);
    w.exec_modal();
    return Value(true);
  });
}

}  // namespace qel::contractors::suite
