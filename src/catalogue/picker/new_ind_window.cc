/*
 * Runs the dialog that collects the fields of a new product and hands them to the functions of
 * new_product.h. The controls become a NewProduct through form(), and show_form() writes one back,
 * at opening and when the template box is toggled. The work area CN belongs to the session and not
 * to the window, so its order and record are noted at construction and put back once, on closing
 * or destruction. Typing in the code, price and supplier boxes refreshes the code list, the
 * matching price and the supplier caption. The window class and two procedures are registered at
 * the end.
 */
#include "catalogue/picker/new_ind_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "catalogue/picker/open_named.h"
#include "catalogue/picker/picker_work_cursor.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window_class.h"
#include "platform/vars/var_store.h"
#include "trade/trade_env.h"
#include "ui_new_ind_window.h"

namespace qel::catalogue {
namespace {

using ui::q;

// The number is formatted 12 wide with two decimals and then trimmed, so 123 shows as 123.00.
std::string amount(double v) {
  return text::alltrim(text::str(v, 12, 2));
}

std::string whole(double v) {
  return trade::int_text(v);
}

}  // namespace

NewIndWindow::NewIndWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx), ui_(std::make_unique<Ui::NewIndWindow>()) {
  store::Session& s = *cx_.session;
  if (store::WorkArea* cn = s.area("CN")) {
    opening_order_ = s.order_number(*cn);
    // At end of file there is no record to return to: opening_record_ stays empty and the later
    // moves back to it are skipped.
    if (!s.eof("CN")) opening_record_ = s.recno("CN");
  }
  // Read once, before any index search. znajdz() passes this same value on each press, so "above
  // current" means above the product the window was opened on.
  current_ = current_product(cx_);
  build();
  show_form(initial_form(cx_));
  ui_->opt_2->setChecked(true);
  // The proposal matches opt_2, ticked just above. ByParameters also stores the index it reached
  // in ind_fir, so merely opening the window can move that counter on, even if the user then
  // cancels. A result of 0, as when CN is not open, is refused later by save_product().
  ui_->pole_indeks->set_value(whole(allocate_index(cx_, Allocation::ByParameters, current_, 0)));
  // The template copies from whatever record CN stands on, so CN has to be on the opening product
  // again before the user can tick it.
  if (opening_record_) s.go(*opening_record_, "CN");
}

NewIndWindow::~NewIndWindow() {
  // Does nothing when done() has already run; it matters for a window destroyed without being
  // closed.
  restore_catalogue();
  close_alias(cx_, kCodeList);
}

void NewIndWindow::build() {
  ui_->setupUi(this);
  setObjectName("new_ind");
  for (auto* b : findChildren<ui::TextBox*>())
    if (b->property("upper").toBool()) b->set_upper(true);
  set_escape([this] { reject(); });
  // Called with no text to create the cursor, empty, because the grid source and its columns below
  // are built on that alias.
  build_code_list(cx_, "");
  source_ = std::make_unique<ui::AliasGridSource>(cx_, kCodeList);
  codes_ = new ui::GridView(*source_, this);
  codes_->setObjectName("grid_kody");
  std::vector<ui::GridColumn> cols = {
      source_->column("kod_prod", "Oznaczenie", 130), source_->column("nazwa", "Nazwa", 220),
      source_->column("indeks", "Indeks", 70), source_->column("kod_dostaw", "Oznacz.dost.", 110)};
  for (ui::GridColumn& c : cols) c.order.clear();
  // Position 2 is the indeks column; keep this in step with the list above.
  cols[2].align = Qt::AlignRight | Qt::AlignVCenter;
  codes_->set_columns(std::move(cols));
  codes_->setFocusPolicy(Qt::NoFocus);
  ui_->lay_right->addWidget(codes_, 1);
  // Categories come in pairs of variables, ktg_k1 with ktg_n1 up to 90. Gaps are allowed: a code
  // that is absent, blank or not text is skipped and the loop goes on. A missing name leaves the
  // code alone in the item.
  for (int n = 1; n <= 90; ++n) {
    const std::string num = std::to_string(n);
    const Value* code = cx_.vars ? cx_.vars->find("ktg_k" + num) : nullptr;
    if (!code || !code->is_text() || code->text().empty()) continue;
    const Value* name = cx_.vars->find("ktg_n" + num);
    // The item data holds the bare code, which show_form() searches for and form() returns; the
    // visible text also carries the name.
    ui_->cb_kategoria->addItem(q(code->text() + "  " + (name ? name->text() : "")),
                               q(code->text()));
  }
  // codes_ must exist by now, since a change of pole_kod runs code_typed(), which refreshes that
  // grid.
  connect_controls();
  apply_language();
  prices_editable();
  set_front_control(ui_->pole_nazwa);
}

void NewIndWindow::connect_controls() {
  // textChanged also fires when the program sets the text, so a code filled in by show_form()
  // updates the list and the branch stock. The price and supplier boxes use textEdited, which
  // reports only the user's own typing.
  connect(ui_->pole_kod, &QLineEdit::textChanged, this, [this] { code_typed(); });
  for (ui::TextBox* b : {ui_->pole_netto, ui_->pole_brutto, ui_->pole_cena_dew, ui_->pole_vat})
    connect(b, &QLineEdit::textEdited, this, [this, b] { price_boxes(b); });
  // The two price kinds exclude each other. Unticking the other box raises its toggled signal with
  // false, which unticks nothing, so the exchange ends there. Both may be off.
  connect(ui_->chk_cena_zl, &QCheckBox::toggled, this, [this](bool on) {
    if (on) ui_->chk_cena_dew->setChecked(false);
    prices_editable();
  });
  connect(ui_->chk_cena_dew, &QCheckBox::toggled, this, [this](bool on) {
    if (on) ui_->chk_cena_zl->setChecked(false);
    prices_editable();
  });
  connect(ui_->chk_wzor, &QCheckBox::toggled, this, [this](bool on) {
    // Starting from the current form keeps what apply_template() does not set, such as the
    // currency and the foreign price. Clearing the tick does not bring back earlier entries; it
    // puts in the defaults.
    NewProduct f = form();
    apply_template(cx_, f, on);
    filling_ = true;
    show_form(f);
    filling_ = false;
  });
  connect(ui_->pole_dostawca, &QLineEdit::textEdited, this, [this] { supplier_typed(); });
  connect(ui_->bt_dostawca, &QPushButton::clicked, this, [this] { dostawca(); });
  connect(ui_->bt_znajdz, &QPushButton::clicked, this, [this] { znajdz(); });
  connect(ui_->bt_zapisz, &QPushButton::clicked, this, [this] { zapisz(); });
  connect(ui_->bt_rezygnacja, &QPushButton::clicked, this, [this] { reject(); });
}

void NewIndWindow::apply_language() {
  if (trade::var_text(cx_, "glob_lang") != "DE") return;
  const std::pair<QWidget*, const char*> captions[] = {{ui_->lbl_nazwa, "Name"},
                                                       {ui_->lbl_jm, "Maße"},
                                                       {ui_->lbl_kod, "Bezeichnung"},
                                                       {ui_->lbl_kod_dostaw, "Lief.Bezeichn."},
                                                       {ui_->lbl_vat, "MwSt"},
                                                       {ui_->opt_1, "erste nach aktuell"},
                                                       {ui_->opt_2, "erste frei"},
                                                       {ui_->opt_3, "letzte plus eins"},
                                                       {ui_->bt_znajdz, "suchen"},
                                                       {ui_->bt_zapisz, "Speichern"},
                                                       {ui_->bt_rezygnacja, "Ende"},
                                                       {ui_->lbl_netto, "Nettopreis"},
                                                       {ui_->lbl_cena_dew, "Nettopreis"},
                                                       {ui_->lbl_brutto, "Bruttopreis"},
                                                       {ui_->lbl_dostawca, "Lieferant"},
                                                       {ui_->chk_znacznik, "zeigen als Teile"},
                                                       {ui_->chk_zestaw, "zeigen als Set"},
                                                       {ui_->lbl_grupa, "Rabattgr."},
                                                       {ui_->chk_wzor, "aktuell als Muster"},
                                                       {ui_->chk_usluga, "zeigen als Dienst"},
                                                       {ui_->chk_cena_zl, "Intern preisliste"},
                                                       {ui_->chk_cena_dew, "Währung preisliste"},
                                                       {ui_->lbl_waluta, "Währung"},
                                                       {ui_->lbl_producent, "Hersteller"},
                                                       {ui_->lbl_oddzialy, "Filialen"}};
  // Labels, buttons and check boxes have no common setText, but each has a "text" property, so one
  // table serves them all.
  for (const auto& [w, c] : captions) w->setProperty("text", QString::fromUtf8(c));
}

// Only collects. Texts are not trimmed and nothing is judged here; save_product() does both.
NewProduct NewIndWindow::form() const {
  NewProduct f;
  auto t = [this](const char* n) { return box(n)->value(); };
  f.indeks = text::val(t("pole_indeks"));
  f.nazwa = t("pole_nazwa");
  f.nazwa_brd = t("pole_nazwa_brd");
  f.kod_prod = t("pole_kod");
  f.kod_dostaw = t("pole_kod_dostaw");
  f.jedn_miary = t("pole_jm");
  f.vat = text::val(t("pole_vat"));
  f.pkwiu = t("pole_pkwiu");
  f.dostawca = text::val(t("pole_dostawca"));
  f.grupa = t("pole_grupa");
  const QVariant kat = ui_->cb_kategoria->currentData();
  f.kategoria = kat.isValid() ? kat.toString().toStdString()
                              : text::left(ui_->cb_kategoria->currentText().toStdString(), 3);
  f.gwar = text::val(t("pole_gwar"));
  f.producent = t("pole_producent");
  const char* info[] = {"pole_info1", "pole_info2", "pole_info3",
                        "pole_info4", "pole_info5", "pole_info6"};
  for (int i = 0; i < 6; ++i) f.info[i] = t(info[i]);
  f.flaga = t("pole_flaga");
  f.znacznik = ui_->chk_znacznik->isChecked();
  f.zestaw = ui_->chk_zestaw->isChecked();
  f.usluga = ui_->chk_usluga->isChecked();
  f.cena_zl = ui_->chk_cena_zl->isChecked();
  f.cena_dew = ui_->chk_cena_dew->isChecked();
  f.netto = text::val(t("pole_netto"));
  f.brutto = text::val(t("pole_brutto"));
  f.cena_dew_kwota = text::val(t("pole_cena_dew"));
  f.waluta = t("pole_waluta");
  return f;
}

// Leaves alone the index, the producer, the info lines, the flag and the tick boxes, so applying a
// template cannot overwrite them. The previous filling_ is put back at the end, because the
// template handler has already set it when it calls this.
void NewIndWindow::show_form(const NewProduct& f) {
  const bool was = filling_;
  filling_ = true;
  auto put = [this](const char* n, const std::string& v) { box(n)->set_value(text::rtrim(v)); };
  put("pole_nazwa", f.nazwa);
  put("pole_nazwa_brd", f.nazwa_brd);
  put("pole_kod", f.kod_prod);
  put("pole_kod_dostaw", f.kod_dostaw);
  put("pole_jm", f.jedn_miary);
  put("pole_vat", whole(f.vat));
  put("pole_pkwiu", f.pkwiu);
  put("pole_dostawca", whole(f.dostawca));
  put("pole_grupa", f.grupa);
  const int k = ui_->cb_kategoria->findData(q(f.kategoria));
  if (k >= 0)
    ui_->cb_kategoria->setCurrentIndex(k);
  else
    ui_->cb_kategoria->setEditText(q(f.kategoria));
  put("pole_gwar", whole(f.gwar));
  put("pole_netto", amount(f.netto));
  put("pole_brutto", amount(f.brutto));
  // Filled only while empty, so a currency or foreign price the user has entered survives a change
  // of template.
  if (box("pole_waluta")->value().empty()) put("pole_waluta", f.waluta);
  if (box("pole_cena_dew")->value().empty()) put("pole_cena_dew", amount(f.cena_dew_kwota));
  filling_ = was;
}

void NewIndWindow::code_typed() {
  build_code_list(cx_, ui_->pole_kod->value());
  codes_->refresh();
  const std::string b = branch_text(cx_, ui_->pole_kod->value());
  ui_->pole_oddzialy->set_value(b);
  // A '[' in the branch text is what turns the box yellow; a change to the wording made by
  // info_odz would affect this test.
  const bool held = b.find('[') != std::string::npos;
  ui_->pole_oddzialy->setStyleSheet(held ? "background-color: yellow"
                                         : "background-color: lightgray");
}

void NewIndWindow::price_boxes(QObject* changed) {
  if (filling_) return;
  auto* b = static_cast<ui::TextBox*>(changed);
  // Comma and dot have the same length, so the saved cursor position stays valid. Without
  // restoring it, setText would leave the cursor at the end while the user is typing in the
  // middle.
  if (b->text().contains(',')) {
    const int at = b->cursorPosition();
    b->setText(b->text().replace(',', '.'));
    b->setCursorPosition(at);
  }
  const double rate = text::val(ui_->pole_vat->value());
  filling_ = true;
  // Net leads when the rate changes: net 100 at rate 23 gives gross 123.00. Typing gross 246 gives
  // net 200.00. The foreign price has no counterpart and only gets its comma replaced.
  if (b == ui_->pole_netto || b == ui_->pole_vat)
    ui_->pole_brutto->set_value(amount(gross_of(text::val(ui_->pole_netto->value()), rate)));
  else if (b == ui_->pole_brutto)
    ui_->pole_netto->set_value(amount(net_of(text::val(ui_->pole_brutto->value()), rate)));
  filling_ = false;
}

void NewIndWindow::prices_editable() {
  // Read-only stops typing but not the program, so a new VAT rate still recalculates gross while
  // the boxes are locked.
  const bool zl = ui_->chk_cena_zl->isChecked(), dew = ui_->chk_cena_dew->isChecked();
  ui_->pole_netto->setReadOnly(!zl);
  ui_->pole_brutto->setReadOnly(!zl);
  ui_->pole_cena_dew->setReadOnly(!dew);
  ui_->pole_waluta->setReadOnly(!dew);
}

void NewIndWindow::supplier_typed() {
  ui_->lbl_dostawca_opis->setText(q(supplier_text(cx_, text::val(ui_->pole_dostawca->value()))));
}

// The choice travels through the variable glob_odb: the typed code goes in, get_ktr runs, and
// whatever the variable then holds is the answer. The button is off meanwhile, so a second click
// cannot start another choice.
void NewIndWindow::dostawca() {
  ui_->bt_dostawca->setEnabled(false);
  const double code = text::val(ui_->pole_dostawca->value());
  trade::set_var(cx_, "glob_odb", Value(code, 0));
  open_named(cx_, "get_ktr", {Value("D"), Value(1)});
  const double got = trade::var_num(cx_, "glob_odb");
  ui_->pole_dostawca->set_value(whole(got));
  std::string desc;
  // Code 0 means no supplier and clears the caption. Otherwise the four name parts are joined with
  // blanks, in the same form as supplier_text() gives.
  if (got != 0) {
    for (int i = 1; i <= 4; ++i) {
      if (i > 1) desc += " ";
      desc += text::alltrim(trade::var_text(cx_, ("glob_nazwa_" + std::to_string(i)).c_str()));
    }
  }
  ui_->lbl_dostawca_opis->setText(q(desc));
  ui_->bt_dostawca->setEnabled(true);
}

void NewIndWindow::znajdz() {
  const Allocation option = ui_->opt_1->isChecked()   ? Allocation::AboveCurrent
                            : ui_->opt_3->isChecked() ? Allocation::LastPlusOne
                                                      : Allocation::ByParameters;
  store::Session& s = *cx_.session;
  // The shown value goes along so that it can stay when no new index is found. With opt_2 repeated
  // presses move forward: if 101 was proposed and stored, the next search starts at 102.
  ui_->pole_indeks->set_value(
      whole(allocate_index(cx_, option, current_, text::val(ui_->pole_indeks->value()))));
  if (opening_record_) s.go(*opening_record_, "CN");
  ui_->pole_nazwa->setFocus(Qt::OtherFocusReason);
}

// On refusal or a "no" the window stays open with its entries. save_product() has already done the
// talking, so only the focus is left to set.
void NewIndWindow::zapisz() {
  const SaveOutcome o = save_product(cx_, form());
  if (o.step == SaveStep::Saved) {
    // Both members must be set before accept(), because closing leads to restore_catalogue(),
    // which reads them.
    saved_ = true;
    saved_record_ = cx_.session->recno("CN");
    accept();
    return;
  }
  const std::pair<const char*, ui::TextBox*> focus[] = {
      {"nazwa", ui_->pole_nazwa},   {"nazwa_brd", ui_->pole_nazwa_brd},
      {"kod_prod", ui_->pole_kod},  {"kod_dostaw", ui_->pole_kod_dostaw},
      {"jedn_miary", ui_->pole_jm}, {"vat", ui_->pole_vat},
      {"netto", ui_->pole_netto},   {"cena_dew", ui_->pole_cena_dew}};
  // An empty focus name matches no entry and leaves the focus where it is.
  for (const auto& [n, b] : focus)
    if (o.focus == n) b->setFocus(Qt::OtherFocusReason);
}

// Runs its work once. After a save CN ends on the new record, otherwise on the opening one; if CN
// was at end of file, only the order is put back.
void NewIndWindow::restore_catalogue() {
  if (restored_) return;
  restored_ = true;
  store::Session& s = *cx_.session;
  store::WorkArea* cn = s.area("CN");
  if (!cn) return;
  s.set_order(*cn, opening_order_);
  if (saved_)
    s.go(saved_record_, "CN");
  else if (opening_record_)
    s.go(*opening_record_, "CN");
}

void NewIndWindow::done(int r) {
  // Comes before the base class closes the window, so code that resumes after the dialog finds CN
  // already in place.
  restore_catalogue();
  ui::Window::done(r);
}

void register_new_ind(Registry& r) {
  ui::add_window_class(r, "new_ind", [](Context& cx, std::vector<Value>&) -> QWidget* {
    return new NewIndWindow(cx);
  });
  r.add("new_ind", [](Context& cx, std::vector<Value>& a) {
    // The class entry is looked up at each call, and false is returned if it is not registered.
    const Procedure* c = cx.registry().find(ui::class_entry("new_ind"));
    return c ? (*c)(cx, a) : Value(false);
  });
  // Proposes an index without a window. Options other than 1 and 3 count as 2, the default, which
  // also writes ind_fir.
  r.add("new_ind_znajdz", [](Context& cx, const Args& a) {
    const int option = a.whole(0, 2);
    const Allocation o = option == 1   ? Allocation::AboveCurrent
                         : option == 3 ? Allocation::LastPlusOne
                                       : Allocation::ByParameters;
    return Value(allocate_index(cx, o, current_product(cx), 0), 0);
  });
}

}  // namespace qel::catalogue
