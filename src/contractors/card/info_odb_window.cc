/*
 * Shows one customer's record in boxes, check boxes and pages, and takes changes back through a
 * view mode and an edit mode. The constructor wires the controls and builds the pages before
 * zaladuj() reads the record and locks the card. From there popraw() unlocks it, and zapisz()
 * gathers the controls into CardValues, stores them and reloads. Tab changes and returning focus
 * both end in strona(), which decides whether a page fills itself and signals page_load. The point
 * balance kept in balance_ is shared by loading, the points button and the taking of points.
 */
#include "contractors/card/info_odb_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "contractors/card/advances_page.h"
#include "contractors/card/crm_page.h"
#include "contractors/card/marks_page.h"
#include "contractors/card/orders_page.h"
#include "contractors/card/purchases_page.h"
#include "contractors/card/vehicles_page.h"
#include "contractors/pickers/panel.h"
#include "contractors/pickers/zone_choice.h"
#include "data/console/has_windows.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/store/table.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/areas.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_info_odb_window.h"

namespace qel::contractors {

namespace {

// Columns shown in check boxes: ticked gives the first value, clear the second.
struct Flag {
  // Also names the control: the check box for a column is found as "ch_" plus this text, so a new
  // row here needs a box of that name in the layout.
  const char* column;
  // Compared with the trimmed field when shown; a field holding anything else leaves the box
  // clear.
  const char* on;
  // Written back for a clear box, so a field that held some other text reads back as this value:
  // "N" for nip_jest, empty for no_r_qel.
  const char* off;
};
constexpr Flag kFlags[] = {{"krs_jest", "T", "N"},
                           {"nip_jest", "T", "N"},
                           {"nrz_use", "T", "N"},
                           {"no_r_qel", "T", ""},
                           {"no_r_vud", "T", ""}};
// Kept apart from kFlags because a consent has three states: yes, no and not stated.
constexpr const char* kConsents[] = {"zgoda", "zgoda_2", "zgoda_3"};

// An empty date gives an empty box. Text loses its trailing blanks but keeps leading ones.
std::string shown_text(const Value& v) {
  if (v.is_date()) return v.date().empty() ? std::string() : text::dtoc(v.date());
  if (v.is_number()) return text::number_text(v.number());
  return text::rtrim(v.text());
}

// A flag that tri_of() takes for neither yes nor no leaves the box half ticked, so an unanswered
// consent looks different from a refused one.
void set_tri(QCheckBox* b, const std::string& flag) {
  const Tri t = tri_of(text::alltrim(flag));
  b->setCheckState(t == Tri::Yes  ? Qt::Checked
                   : t == Tri::No ? Qt::Unchecked
                                  : Qt::PartiallyChecked);
}

// The reverse of set_tri(): half ticked gives a single blank, which keeps "not stated" from
// turning into "N" on a save.
std::string tri_flag(const QCheckBox* b) {
  return b->checkState() == Qt::Checked ? "T" : b->checkState() == Qt::Unchecked ? "N" : " ";
}

}  // namespace

// The order matters: the layout exists before boxes are looked up, and the pages exist before
// page_load can reach them. The window has no close box, so leaving goes through koniec() and its
// closing work.
InfoOdbWindow::InfoOdbWindow(Context& cx, double code, QWidget* parent)
    : ui::Window(parent, {.close_box = false}),
      cx_(cx),
      code_(code),
      ui_(std::make_unique<Ui::InfoOdbWindow>()) {
  ui_->setupUi(this);
  setObjectName("info_odb");
  setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
  // The layout marks such boxes with the dynamic property "upper"; a box without it reads as false
  // and is left alone.
  for (auto* b : findChildren<ui::TextBox*>())
    if (b->property("upper").toBool()) b->set_upper(true);
  typed_columns();
  for (const char* s : {"EXW", "FCA", "FAS", "FOB", "CFR", "CIF", "CPT", "DAT", "DAP", "DDP"})
    ui_->pole_dost_spos->addItem(s);
  // Escape takes the same way out as the button, so closing() is not skipped.
  set_escape([this] { koniec(); });
  const std::pair<QPushButton*, void (InfoOdbWindow::*)()> acts[] = {
      {ui_->bt_popraw, &InfoOdbWindow::popraw},
      {ui_->bt_zapisz, &InfoOdbWindow::zapisz},
      {ui_->bt_koniec, &InfoOdbWindow::koniec},
      {ui_->bt_kontakty, &InfoOdbWindow::kontakty},
      {ui_->bt_strefa, &InfoOdbWindow::strefa},
      {ui_->bt_dokumenty, &InfoOdbWindow::dokumenty},
      {ui_->bt_rejestruj, &InfoOdbWindow::rejestruj},
      {ui_->bt_historia, &InfoOdbWindow::historia},
  };
  // The lambda drops the bool that clicked carries, since the methods take no arguments.
  for (const auto& [b, act] : acts)
    connect(b, &QPushButton::clicked, this, [this, act = act] { (this->*act)(); });
  // Tabs count from 0 and pages from 1: tab index 2 calls strona(3). Connected after setupUi(), so
  // tab changes made while the layout is built load nothing.
  connect(ui_->strony, &QTabWidget::currentChanged, this, [this](int i) { strona(i + 1); });
  connect(ui_->pole_zdejmij, &QLineEdit::textChanged, this, [this] { points_state(); });
  // The two boxes exclude each other, yet both may be clear. The connection is to clicked, which
  // setChecked() does not emit, so clearing the other box starts no second round and show_values()
  // can set both without touching the label.
  for (QCheckBox* b : {ui_->ch_vip, ui_->ch_at})
    connect(b, &QCheckBox::clicked, this, [this, b] {
      QCheckBox* other = b == ui_->ch_vip ? ui_->ch_at : ui_->ch_vip;
      if (b->isChecked()) other->setChecked(false);
      ui_->lbl_status->setText(b->isChecked() ? (b == ui_->ch_vip ? "VIP" : "!") : "");
    });
  // Each page is a child of its tab's widget, so Qt deletes it; the members are plain pointers.
  orders_ = new OrdersPage(cx_, code_, ui_->str_2);
  ui_->lay_str_2->addWidget(orders_);
  // This page gets the card's edit button because it switches the button off while a mark is being
  // entered.
  marks_ = new MarksPage(cx_, code_, ui_->bt_popraw, ui_->str_3);
  ui_->lay_str_3->insertWidget(0, marks_);
  advances_ = new AdvancesPage(cx_, code_, ui_->bt_popraw, ui_->str_4);
  ui_->lay_str_4->addWidget(advances_);
  card_pages_ = attach_card_pages(cx_, code_, ui_->str_5, ui_->str_6, ui_->str_7,
                                  [this] { skip_next_crm_load(); });
  // Indexed by page number, so the order must match the tabs. Entries 0 and 1 stay null: page 1 is
  // made of the card's own boxes, and strona() sends no page_load for it.
  pages_ = {nullptr,
            nullptr,
            orders_,
            marks_,
            advances_,
            card_pages_.vehicles,
            card_pages_.purchases,
            card_pages_.crm};
  connect(this, &InfoOdbWindow::page_load, this, [this](int n) {
    CardPage* page = pages_.at(static_cast<size_t>(n));
    // The names come from the boxes at the moment of loading, so a page filled during editing gets
    // the text as typed, saved or not.
    page->set_names(text::alltrim(box("pole_nazwa_1")->value()),
                    text::alltrim(box("pole_nazwa_2")->value()));
    page->fill();
  });
  // Comes after typed_columns() and the signal connections, so the values land in boxes already
  // set up for their types.
  zaladuj();
  set_front_control(ui_->bt_popraw);
}

// Defined here, where Ui::InfoOdbWindow is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
InfoOdbWindow::~InfoOdbWindow() = default;

QTabWidget* InfoOdbWindow::pages() const {
  return ui_->strony;
}

// Fills the controls from the record without reading the store for the columns. A column missing
// from v counts as an empty Value, and a column without a box is passed over.
void InfoOdbWindow::show_values(const CardValues& v) {
  auto col = [&](const char* c) {
    auto it = v.columns.find(c);
    return it == v.columns.end() ? Value() : it->second;
  };
  for (const char* c : card_columns())
    if (ui::TextBox* b = box(("pole_" + std::string(c)).c_str())) b->set_value(shown_text(col(c)));
  box("pole_kod")->set_value(shown_text(col("kod")));
  for (const Flag& f : kFlags)
    check(("ch_" + std::string(f.column)).c_str())
        ->setChecked(text::alltrim(col(f.column).text()) == f.on);
  for (const char* c : kConsents) set_tri(check(("ch_" + std::string(c)).c_str()), col(c).text());
  // One number feeds two boxes: 1 ticks ch_vip, -1 ticks ch_at, and anything else clears both and
  // reads back as 0.
  const double vip = col("vip").number();
  ui_->ch_vip->setChecked(vip == 1);
  ui_->ch_at->setChecked(vip == -1);
  // Anything other than U or Z, a blank included, selects op_kraj, so read_values() then returns
  // "K" for it.
  const std::string st = text::alltrim(col("status").text());
  (st == "U" ? ui_->op_unia : st == "Z" ? ui_->op_zagranica : ui_->op_kraj)->setChecked(true);
  ui_->pole_dost_spos->setEditText(
      QString::fromStdString(text::left(text::rtrim(col("dost_spos").text()), 3)));
  ui_->pole_notatki->setPlainText(QString::fromStdString(v.notes));
  // Must be set before points_state() runs, which judges the typed amount against it.
  balance_ = col("suma_punkt").number();
  ui_->pole_stan->set_value(text::number_text(balance_));
  ui_->lbl_status->setText(
      QString::fromStdString(status_label(cx_, code_, vip, text::alltrim(col("test_2").text()))));
  ui_->lbl_grupy->setText(QString::fromStdString(
      category_letters(col("prior_1").number(), col("prior_2").number(), col("prior_3").number())));
}

// The card's date and number columns are typed as their fields hold them.
void InfoOdbWindow::typed_columns() {
  // Without an open ODB area there are no field descriptions, and the boxes stay plain text.
  store::Session& s = *cx_.session;
  const store::Table* t = s.area_of("ODB") ? s.area("ODB")->table.get() : nullptr;
  if (!t) return;
  for (const char* c : card_columns()) {
    ui::TextBox* b = box(("pole_" + std::string(c)).c_str());
    const int i = t->field_index(c);
    if (!b || i < 0) continue;
    const auto& f = t->fields()[static_cast<size_t>(i)];
    // Number boxes take their length and decimals from the table, so a changed field width needs
    // no change here.
    if (f.type == 'D')
      ui::date_box(b);
    else if (f.type == 'N')
      ui::number_box(b, f.len, f.dec);
  }
}

// Turns the controls back into field values, with each column's type taken from the open table.
// Without that table, or for a column lacking a box or a field, the column is left out of the
// result; the flags, consents and other fixed controls are read regardless.
CardValues InfoOdbWindow::read_values() const {
  CardValues v;
  store::Session& s = *cx_.session;
  const store::Table* t = s.area_of("ODB") ? s.area("ODB")->table.get() : nullptr;
  for (const char* c : card_columns()) {
    ui::TextBox* b = box(("pole_" + std::string(c)).c_str());
    if (!b || !t || t->field_index(c) < 0) continue;
    const char type = t->fields()[static_cast<size_t>(t->field_index(c))].type;
    if (type == 'N')
      v.columns[c] = Value(text::val(b->value()));
    else if (type == 'D')
      v.columns[c] = Value(text::ctod(text::alltrim(b->value())).value_or(Date{}));
    else
      v.columns[c] = Value(b->value());
  }
  for (const Flag& f : kFlags)
    v.columns[f.column] =
        Value(check(("ch_" + std::string(f.column)).c_str())->isChecked() ? f.on : f.off);
  for (const char* c : kConsents)
    v.columns[c] = Value(tri_flag(check(("ch_" + std::string(c)).c_str())));
  v.columns["vip"] = Value(ui_->ch_vip->isChecked() ? 1 : ui_->ch_at->isChecked() ? -1 : 0);
  v.columns["status"] = Value(ui_->op_unia->isChecked()        ? "U"
                              : ui_->op_zagranica->isChecked() ? "Z"
                                                               : "K");
  v.columns["dost_spos"] = Value(ui_->pole_dost_spos->currentText().toStdString());
  v.notes = ui_->pole_notatki->toPlainText().toStdString();
  return v;
}

// A box opens only in edit mode and when card_editable() allows its column; the consents, the VIP
// pair, the delivery terms and the notes follow the mode alone.
void InfoOdbWindow::set_editable(bool on) {
  for (const char* c : card_columns())
    if (ui::TextBox* b = box(("pole_" + std::string(c)).c_str()))
      b->setReadOnly(!(on && card_editable(cx_, c)));
  for (const Flag& f : kFlags)
    check(("ch_" + std::string(f.column)).c_str())->setEnabled(on && card_editable(cx_, f.column));
  for (const char* c : kConsents) check(("ch_" + std::string(c)).c_str())->setEnabled(on);
  ui_->ch_vip->setEnabled(on);
  ui_->ch_at->setEnabled(on);
  ui_->pole_dost_spos->setEnabled(on);
  ui_->pole_notatki->setReadOnly(!on);
  // Set after the loop, so the code and the balance stay locked whatever was decided for their
  // columns above.
  ui_->pole_kod->setReadOnly(true);
  ui_->pole_stan->setReadOnly(true);
}

// Returns the card to view mode from the stored record; whatever was typed and not saved is
// replaced. The page counters are left as they are, so pages 2 to 4 do not load again after a
// save.
void InfoOdbWindow::zaladuj() {
  editing_ = false;
  const CardValues v = load_card(cx_, code_);
  // A record that is not found keeps the former title while the boxes are still filled from v.
  if (v.found) setWindowTitle(QString::fromStdString(card_caption(v)));
  show_values(v);
  set_editable(false);
  contacts_summary();
  points_state();
  ui_->bt_popraw->setEnabled(true);
  ui_->bt_zapisz->setEnabled(false);
}

void InfoOdbWindow::popraw() {
  editing_ = true;
  set_editable(true);
  ui_->bt_popraw->setEnabled(false);
  ui_->bt_zapisz->setEnabled(true);
  ui_->pole_nazwa_1->setFocus(Qt::OtherFocusReason);
}

// The method can be invoked by name as well as by its button, hence the check of the mode. After a
// successful save the card is read again, so it shows what the record now holds.
void InfoOdbWindow::zapisz() {
  if (!editing_) return;
  if (!save_card(cx_, code_, read_values())) return;  // the record as it was; edit mode stays
  zaladuj();
}

// Leaves the work areas ready for the caller: ZMA_O in order 2 with no filter, and ODB selected.
// An area that cannot be opened is skipped.
void InfoOdbWindow::closing() {
  store::Session& s = *cx_.session;
  if (store::WorkArea* zma = shell::lib::open_area(s, "ZMA_O")) {
    s.set_order(*zma, 2);
    if (zma->filter) s.set_filter(*zma, {}, {});
  }
  if (store::WorkArea* odb = shell::lib::open_area(s, "ODB")) {
    s.select("ODB");
    // The order is set before the seek because the key is built for it: the code as text six wide,
    // so 123 is sought as "   123".
    s.set_order(*odb, 1);
    shell::lib::seek_in(s, *odb, Value(text::str(code_, 6)), 1);
  }
}

// closing() still needs the code and session, so it runs before reject() ends the modal loop.
void InfoOdbWindow::koniec() {
  closing();
  reject();
}

void InfoOdbWindow::contacts_summary() {
  ui_->ed_kontakty->setPlainText(
      QString::fromStdString(contact_lines(cx_, "O", code_, false, "\r")));
}

// Run again on each change of the typed amount and after balance_ changes, since the button
// depends on both.
void InfoOdbWindow::points_state() {
  ui_->bt_rejestruj->setEnabled(points_enabled(text::val(ui_->pole_zdejmij->value()), balance_));
}

void InfoOdbWindow::kontakty() {
  std::string names;
  for (const char* n : {"pole_nazwa_1", "pole_nazwa_2", "pole_nazwa_3", "pole_nazwa_4"})
    names += (names.empty() ? "" : " ") + text::alltrim(box(n)->value());
  {
    // The inner block ends the guard's life before the summary and the consents are read again.
    store::AreaGuard keep(cx_);
    shell::lib::run_or_tell(cx_, "get_ktnt", {Value("O"), Value(code_, 0), Value(names)});
  }
  contacts_summary();
  // The contacts window stores the consents: the card shows them again from
  // the record, so a later Save does not write older ones back.
  const CardValues v = load_card(cx_, code_);
  // Only the consents are taken from the fresh record; other boxes keep what the user has typed in
  // edit mode.
  for (const char* c : kConsents) {
    auto it = v.columns.find(c);
    set_tri(check(("ch_" + std::string(c)).c_str()),
            it == v.columns.end() ? "" : it->second.text());
  }
}

// The picker also opens in view mode, for looking; the choice reaches the box only while editing,
// and the record only with a save.
void InfoOdbWindow::strefa() {
  const double chosen = choose_zone(cx_, text::val(ui_->pole_strefa->value()));
  if (editing_) ui_->pole_strefa->set_value(text::number_text(chosen));
}

void InfoOdbWindow::dokumenty() {
  if (code_ == 0) {
    if (cx_.dialogs) cx_.dialogs->tell("Najpierw wskaż klienta...", "Nic z tego...", 4);
    return;
  }
  // The folder comes from std_pth_dok; when that is blank, cent_pth stands in, but only if
  // cent_typ is "XOT" in either case. Otherwise an empty folder is passed on.
  std::string base = text::alltrim(trade::var_text(cx_, "std_pth_dok"));
  if (base.empty() && text::upper(text::alltrim(trade::var_text(cx_, "cent_typ"))) == "XOT")
    base = trade::var_text(cx_, "cent_pth");
  store::AreaGuard keep(cx_);
  shell::lib::run_or_tell(cx_, "doks_kln",
                          {Value(base), Value("O"), Value(code_, 0),
                           Value(text::alltrim(ui_->pole_nazwa_1->value()) + " " +
                                 text::alltrim(ui_->pole_nazwa_2->value()))});
}

void InfoOdbWindow::rejestruj() {
  const double after = take_points(cx_, code_, text::val(ui_->pole_zdejmij->value()),
                                   ui_->pole_podstawa->value(), balance_);
  // An unchanged balance means nothing was taken, so the typed amount and reason stay for another
  // try.
  if (after == balance_) return;
  // Updated before the amount box is cleared, because that change runs points_state() at once and
  // it must see the new balance.
  balance_ = after;
  ui_->pole_stan->set_value(text::number_text(balance_));
  ui_->pole_zdejmij->set_value("0");
  ui_->pole_podstawa->set_value("");
  points_state();
}

// Uses the same box as the contacts summary; the summary comes back with the next zaladuj() or
// kontakty().
void InfoOdbWindow::historia() {
  ui_->ed_kontakty->setPlainText(QString::fromStdString(points_history(cx_, code_)));
}

void InfoOdbWindow::strona(int page) {
  if (page < 1 || page > 7) return;
  // Pages 2 to 4 load once per opening; a positive count ends the call here.
  if (page >= 2 && page <= 4 && loads_[static_cast<size_t>(page)] > 0) return;
  if (page == 7) {
    // The flag is used up by this one activation, whether or not the CRM area is open, so the
    // following one loads again.
    if (std::exchange(skip_crm_, false)) return;
    if (!cx_.session->area_of("CRM")) {
      if (cx_.dialogs) cx_.dialogs->tell("Brak dostępu do modułu CRM...", "Hm...", 4);
      return;
    }
  }
  // Counted before the signal, so a page of 2 to 4 activated again while it is still filling does
  // not start a second load. Page 1 is counted but sends nothing.
  ++loads_[static_cast<size_t>(page)];
  if (page > 1) emit page_load(page);
}

// With no tab in front the index is -1, giving page 0, which strona() refuses.
void InfoOdbWindow::activated() {
  strona(ui_->strony->currentIndex() + 1);
}

// Registers one name twice: as a window class that hands back a new window, and as a call that
// shows the card and returns when it is closed.
void register_info_odb(Registry& r) {
  using A = std::vector<Value>&;
  ui::add_window_class(r, "info_odb", [](Context& cx, A a) -> QWidget* {
    return new InfoOdbWindow(cx, Args(a).number(0));
  });
  r.add("info_odb", [](Context& cx, A a) -> Value {
    // Without windows the call gives false before any widget is built.
    if (!data::has_windows()) return Value(false);
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    InfoOdbWindow w(cx, Args(a).number(0));
    cx.windows->put("odb_obj", &w);
    w.exec_modal();
    return Value(true);
  });
}

}  // namespace qel::contractors
