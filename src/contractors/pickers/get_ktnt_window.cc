/*
 * Lists the contact persons of one customer or supplier, chosen by kind_ and code_, with the
 * current person's details in text and check boxes beside the grid. state_ tells what the panel
 * holds: pokaz() sets it to Show and locks the boxes, nowy() and popraw() open them for a new
 * person or a correction, and zapisz() checks and stores what read_person() gathers. filling_ is
 * raised while code fills the panel, so that the linked check boxes do not answer. The consent
 * button fills a form in the chosen variant and can print it, and ok() writes the results and
 * closes.
 */
#include "contractors/pickers/get_ktnt_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "contractors/card/consent_form.h"
#include "contractors/pickers/picker_kit.h"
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
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/trade_env.h"
#include "ui_get_ktnt_window.h"

namespace qel::contractors {

namespace {

// show_person() pairs these names by position with its values array: entry 0, pole_imie, gets
// p.imie and entry 8, pole_data_ur, gets p.data_ur. A box added or moved here needs the same
// change there. editable() and nowy() walk the same list.
constexpr const char* kTexts[] = {"pole_imie",    "pole_nazwisko", "pole_kod_poczt", "pole_miasto",
                                  "pole_adres",   "pole_telefon",  "pole_komorka",   "pole_e_mail",
                                  "pole_data_ur", "pole_data_im",  "pole_pj_kat",    "pole_pj_num",
                                  "pole_pj_dat",  "pole_dw_num",   "pole_dw_dat",    "pole_hobbys"};
// Position i belongs to Person::zgody[i] both when showing and when reading, and nowy() treats
// positions 5 and 6 differently from the first five, so the order matters.
constexpr const char* kConsentBoxes[7] = {"ch_zgoda_t", "ch_zgoda_s", "ch_zgoda_e", "ch_zgoda_p",
                                          "ch_zgoda_a", "ch_zgoda_b", "ch_zgoda_c"};
constexpr const char* kChecks[] = {"ch_kobieta",   "ch_mezczyzna", "ch_prezes",
                                   "ch_pracownik", "ch_vip",       "ch_at"};

std::string date_text(Date d) {
  return d.empty() ? std::string() : text::dtoc(d);
}

// Text that cannot be read as a date becomes an empty Date, the same as an empty box; date_text()
// turns an empty Date back into an empty box.
Date date_of(const std::string& s) {
  return text::ctod(text::alltrim(s)).value_or(Date{});
}

// An unanswered consent is shown as the half-ticked state, and tri() maps it back to Unknown.
// Showing a person and saving again therefore does not turn "not asked" into a refusal.
void set_tri(QCheckBox* b, Tri t) {
  b->setCheckState(t == Tri::Yes  ? Qt::Checked
                   : t == Tri::No ? Qt::Unchecked
                                  : Qt::PartiallyChecked);
}

Tri tri(const QCheckBox* b) {
  return b->checkState() == Qt::Checked     ? Tri::Yes
         : b->checkState() == Qt::Unchecked ? Tri::No
                                            : Tri::Unknown;
}

}  // namespace

// The kind is cut down to one capital letter before anything uses it, so " odb" becomes "O". That
// letter and the code choose the list and go along with each save and consent form.
GetKtntWindow::GetKtntWindow(Context& cx, const std::string& kind, double code,
                             const std::string& caption, QWidget* parent)
    : ui::Window(parent, {.close_box = false}),
      cx_(cx),
      kind_(text::upper(text::left(text::alltrim(kind), 1))),
      code_(code),
      ui_(std::make_unique<Ui::GetKtntWindow>()) {
  ui_->setupUi(this);
  date_boxes({"pole_data_ur", "pole_data_im", "pole_pj_dat", "pole_dw_dat"});
  setObjectName("get_ktnt");
  for (auto* b : findChildren<ui::TextBox*>())
    if (b->property("upper").toBool()) b->set_upper(true);
  set_escape_closes(true);
  setWindowTitle(QString::fromStdString("LISTA KONTAKTÓW - " + caption));
  if (trade::var_text(cx_, "glob_lang") == "DE") {
    ui_->ch_zgoda_a->setText("Zustimmung - Verarbeitung");
    ui_->ch_zgoda_b->setText("Zustimmung - Marketing");
    ui_->ch_zgoda_c->setText("Zustimmung - Marketing");
  }
  // restore_rodo() runs before rodo_typ is read. "S", which is also the fallback, ticks op_s and a
  // different value ticks op_f; op_z is left for the user to choose.
  restore_rodo(cx_);
  (trade::var_text(cx_, "rodo_typ", "S") == "S" ? ui_->op_s : ui_->op_f)->setChecked(true);
  // The list has to be built before build_grid(), whose source is opened on it.
  build_contact_list(cx_, kind_, code_);
  build_grid();
  const std::pair<QPushButton*, void (GetKtntWindow::*)()> acts[] = {
      {ui_->bt_nowy, &GetKtntWindow::nowy},       {ui_->bt_popraw, &GetKtntWindow::popraw},
      {ui_->bt_usun, &GetKtntWindow::usun},       {ui_->bt_zapisz, &GetKtntWindow::zapisz},
      {ui_->bt_rodo, &GetKtntWindow::zgody_rodo}, {ui_->bt_ok, &GetKtntWindow::ok},
  };
  for (const auto& [b, act] : acts)
    connect(b, &QPushButton::clicked, this, [this, act = act] { (this->*act)(); });
  connect(ui_->bt_rezygnacja, &QPushButton::clicked, this, [this] { reject(); });
  // The pairs listen to clicked, which setChecked() does not emit, so changing the partner box
  // does not come back as a second click.
  connect(ui_->ch_kobieta, &QCheckBox::clicked, this,
          [this] { pair_clicked(ui_->ch_kobieta, ui_->ch_mezczyzna); });
  connect(ui_->ch_mezczyzna, &QCheckBox::clicked, this,
          [this] { pair_clicked(ui_->ch_mezczyzna, ui_->ch_kobieta); });
  connect(ui_->ch_prezes, &QCheckBox::clicked, this,
          [this] { pair_clicked(ui_->ch_prezes, ui_->ch_pracownik); });
  connect(ui_->ch_pracownik, &QCheckBox::clicked, this,
          [this] { pair_clicked(ui_->ch_pracownik, ui_->ch_prezes); });
  // Unlike the sex and position pairs, both marks may be off: ticking one clears the other and
  // sets the label, while clearing one just empties the label.
  auto vip = [this](QCheckBox* b, QCheckBox* other, const char* label) {
    if (filling_) return;
    if (b->isChecked()) {
      other->setChecked(false);
      ui_->lbl_vip->setText(label);
    } else {
      ui_->lbl_vip->clear();
    }
  };
  connect(ui_->ch_vip, &QCheckBox::clicked, this,
          [this, vip] { vip(ui_->ch_vip, ui_->ch_at, "VIP"); });
  connect(ui_->ch_at, &QCheckBox::clicked, this,
          [this, vip] { vip(ui_->ch_at, ui_->ch_vip, "@"); });
  // Each keystroke in the first name sets the sex again from female_name(). A choice made by hand
  // therefore holds until the first name is typed into again.
  connect(ui_->pole_imie, &QLineEdit::textEdited, this, [this] {
    const bool female = female_name(ui_->pole_imie->value());
    ui_->ch_kobieta->setChecked(female);
    ui_->ch_mezczyzna->setChecked(!female);
  });
  // Neither box is in kTexts, so editable() does not unlock them and they stay read-only in all
  // states.
  ui_->pole_login->setReadOnly(true);
  ui_->pole_haslo->setReadOnly(true);
  pokaz();
  set_front_control(grid_);
}

// Placed where the form class and the grid source are complete types, as their unique_ptr members
// need when they are destroyed.
GetKtntWindow::~GetKtntWindow() = default;

// Tests op_f, then op_z, and takes 'S' for the rest, so there is a letter even if no button is
// ticked.
char GetKtntWindow::variant() const {
  return ui_->op_f->isChecked() ? 'F' : ui_->op_z->isChecked() ? 'Z' : 'S';
}

void GetKtntWindow::build_grid() {
  source_ = std::make_unique<ui::AliasGridSource>(cx_, kContactList);
  grid_ = new ui::GridView(*source_, ui_->lista_box);
  grid_->setObjectName("lista");
  // The field name is copied into a std::string held by the closure, so the column does not depend
  // on how long the caller's pointer lives.
  auto field = [](const char* f, const char* h, int w) {
    return computed(f, h, w, [f = std::string(f)](const ui::GridRow& r) { return r.field(f); });
  };
  std::vector<ui::GridColumn> cols{
      field("kod", "Kod", 45),
      computed("c_osoba", "Imię i nazwisko", 150,
               [](const ui::GridRow& r) {
                 return Value(text::alltrim(r.text("imie")) + " " +
                              text::alltrim(r.text("nazwisko")));
               }),
      computed("c_status", "Status", 70,
               [](const ui::GridRow& r) {
                 return Value(r.text("prezes") == "T" ? "prezes" : "pracownik");
               }),
      field("telefon", "Telefon", 90),
      field("komorka", "Tel.kom.", 90),
      field("e_mail", "E-mail", 120),
      computed("c_vip", "VIP", 35,
               [](const ui::GridRow& r) {
                 const double v = r.number("vip");
                 return Value(v == 1 ? "VIP" : v == -1 ? "@" : "");
               }),
      field("time_rej", "Rej.", 110),
      field("user_rej", "User", 40),
      field("time_upd", "Rej.", 110),
      field("user_upd", "User", 40)};
  for (const char* c :
       {"zgoda_t", "zgoda_s", "zgoda_e", "zgoda_p", "zgoda_a", "zgoda_b", "zgoda_c"}) {
    // The letter after "zgoda_" is at index 6 and becomes the header, so "zgoda_t" gives "T". The
    // cast to unsigned char is needed because toupper() is undefined for negative values.
    const std::string header(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c[6]))));
    cols.push_back(
        computed(c, "", 20, [f = std::string(c)](const ui::GridRow& r) { return r.field(f); }));
    cols.back().header = QString::fromStdString(header);
  }
  cols.push_back(field("time_rod", "RODO", 110));
  cols.push_back(field("hobbys", "Lista hobby", 150));
  grid_->set_columns(std::move(cols));
  // Rows with a filled time_rod are light grey and the others darker. The type is tested first, so
  // datetime() is asked only of a value that holds one.
  grid_->set_row_style(ui::first_match({{[](const ui::GridRow& r) {
                                           const Value v = r.field("time_rod");
                                           return v.is_datetime() && !v.datetime().empty();
                                         },
                                         QColor(240, 240, 240)}},
                                       [](const ui::GridRow&) { return QColor(192, 192, 192); }));
  ui_->lista_box->layout()->addWidget(grid_);
  grid_->setMinimumSize(480, 260);
  connect(grid_, &ui::GridView::row_changed, this, [this] { pokaz(); });
  connect(grid_, &ui::GridView::row_activated, this, [this] { ok(); });
}

// filling_ must be up for the whole run and down again at the end; left up, it would keep
// pair_clicked() and the VIP handler from reacting to the user.
void GetKtntWindow::show_person(const Person& p) {
  filling_ = true;
  const std::string values[] = {p.imie,
                                p.nazwisko,
                                p.kod_poczt,
                                p.miasto,
                                p.adres,
                                p.telefon,
                                p.komorka,
                                p.e_mail,
                                date_text(p.data_ur),
                                date_text(p.data_im),
                                p.pj_kat,
                                p.pj_num,
                                date_text(p.pj_dat),
                                p.dw_num,
                                date_text(p.dw_dat),
                                p.hobbys};
  for (size_t i = 0; i < std::size(kTexts); ++i) box(kTexts[i])->set_value(values[i]);
  for (int i = 0; i < 7; ++i) set_tri(check(kConsentBoxes[i]), p.zgody[i]);
  ui_->ch_vip->setChecked(p.vip == 1);
  ui_->ch_at->setChecked(p.vip == -1);
  ui_->lbl_vip->setText(p.vip == 1 ? "VIP" : p.vip == -1 ? "@" : "");
  // Both boxes get fixed asterisks whatever the person holds, and read_person() does not read them
  // back.
  ui_->pole_login->set_value("****");
  ui_->pole_haslo->set_value("******");
  ui_->ch_kobieta->setChecked(p.kobieta);
  ui_->ch_mezczyzna->setChecked(!p.kobieta);
  ui_->ch_prezes->setChecked(p.prezes);
  ui_->ch_pracownik->setChecked(!p.prezes);
  filling_ = false;
}

// Builds a new Person from the boxes alone, so a member without a box keeps the default it has in
// Person and not the value of the current row.
Person GetKtntWindow::read_person() const {
  Person p;
  auto v = [this](const char* n) { return box(n)->value(); };
  p.imie = v("pole_imie");
  p.nazwisko = v("pole_nazwisko");
  p.kod_poczt = v("pole_kod_poczt");
  p.miasto = v("pole_miasto");
  p.adres = v("pole_adres");
  p.telefon = v("pole_telefon");
  p.komorka = v("pole_komorka");
  p.e_mail = v("pole_e_mail");
  p.data_ur = date_of(v("pole_data_ur"));
  p.data_im = date_of(v("pole_data_im"));
  p.pj_kat = v("pole_pj_kat");
  p.pj_num = v("pole_pj_num");
  p.pj_dat = date_of(v("pole_pj_dat"));
  p.dw_num = v("pole_dw_num");
  p.dw_dat = date_of(v("pole_dw_dat"));
  p.hobbys = v("pole_hobbys");
  p.kobieta = ui_->ch_kobieta->isChecked();
  p.prezes = ui_->ch_prezes->isChecked();
  for (int i = 0; i < 7; ++i) p.zgody[i] = tri(check(kConsentBoxes[i]));
  // The reverse of show_person(): VIP is 1, @ is -1 and neither is 0.
  p.vip = ui_->ch_vip->isChecked() ? 1 : ui_->ch_at->isChecked() ? -1 : 0;
  return p;
}

void GetKtntWindow::editable(bool on) {
  for (const char* n : kTexts) box(n)->setReadOnly(!on);
  for (const char* n : kConsentBoxes) check(n)->setEnabled(on);
  for (const char* n : kChecks) check(n)->setEnabled(on);
}

// One box of the pair is always the opposite of the other, so clearing ch_kobieta ticks
// ch_mezczyzna and the choice cannot be left empty.
void GetKtntWindow::pair_clicked(QCheckBox* b, QCheckBox* other) {
  if (!filling_) other->setChecked(!b->isChecked());
}

void GetKtntWindow::pokaz() {
  state_ = State::Show;
  show_person(person_of_row(cx_));
  editable(false);
  // Record 0 means that no person stands behind the row. Correcting, deleting and the consent form
  // are then disabled, and just a new person can be entered.
  const bool someone = row_record(cx_) != 0;
  ui_->bt_nowy->setEnabled(true);
  ui_->bt_popraw->setEnabled(someone);
  ui_->bt_usun->setEnabled(someone);
  ui_->bt_rodo->setEnabled(someone);
  ui_->bt_zapisz->setEnabled(false);
}

void GetKtntWindow::nowy() {
  filling_ = true;
  for (const char* n : kTexts) box(n)->set_value("");
  ui_->pole_login->set_value("");
  ui_->pole_haslo->set_value("");
  ui_->ch_mezczyzna->setChecked(true);
  ui_->ch_kobieta->setChecked(false);
  // For a new person the consents t, s, e, p and a start as No, while b and c start half-ticked,
  // that is Unknown, until someone answers them.
  for (int i = 0; i < 5; ++i) check(kConsentBoxes[i])->setCheckState(Qt::Unchecked);
  check(kConsentBoxes[5])->setCheckState(Qt::PartiallyChecked);
  check(kConsentBoxes[6])->setCheckState(Qt::PartiallyChecked);
  ui_->ch_vip->setChecked(false);
  ui_->ch_at->setChecked(false);
  ui_->lbl_vip->clear();
  filling_ = false;
  popraw();
  // Must follow popraw(), which sets Correct. In the other order zapisz() would take the current
  // row's record number and store the new person over that one.
  state_ = State::New;
}

void GetKtntWindow::popraw() {
  ui_->bt_nowy->setEnabled(false);
  ui_->bt_popraw->setEnabled(false);
  ui_->bt_usun->setEnabled(false);
  ui_->bt_rodo->setEnabled(false);
  ui_->bt_zapisz->setEnabled(true);
  editable(true);
  state_ = State::Correct;
  ui_->pole_imie->setFocus(Qt::OtherFocusReason);
}

void GetKtntWindow::zapisz() {
  if (state_ == State::Show) return;
  const Person p = read_person();
  std::string focus;
  if (!check_person(cx_, p, focus)) {
    // check_person() names the field without its prefix: "nazwisko" leads to the box
    // pole_nazwisko. A name without such a box moves no focus, but the save is still given up.
    if (ui::TextBox* b = box(("pole_" + focus).c_str())) b->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Record 0 tells save_person() to add a person. A correction that finds 0 in the row therefore
  // has to stop below, or it would be stored as a new one.
  const double rekord = state_ == State::New ? 0 : row_record(cx_);
  if (state_ == State::Correct && rekord == 0) return;
  save_person(cx_, kind_, code_, p, rekord);
  // The grid is read again before pokaz(), so the panel shows the stored row and no longer the
  // typed text.
  grid_->refresh();
  grid_->show_current();
  pokaz();
}

void GetKtntWindow::usun() {
  if (delete_person(cx_, row_record(cx_), read_person())) grid_->refresh();
}

void GetKtntWindow::zgody_rodo() {
  const Person p = read_person();
  const double rekord = row_record(cx_);
  fill_consent_form(cx_, kind_, code_, p, variant());
  // The question needs a stored person and a dialog service; without either the form is filled but
  // not printed.
  if (rekord != 0 && cx_.dialogs &&
      cx_.dialogs->ask_yes_no("Czy mam wydrukować formularz zgody na przetwarzanie?",
                              text::alltrim(p.imie) + "  " + text::alltrim(p.nazwisko)))
    consent_print(cx_, variant(), rekord);
  if (rekord != 0) stamp_consent_print(cx_, rekord);
}

void GetKtntWindow::ok() {
  write_contact_results(cx_);
  accept();
}

void register_get_ktnt(Registry& r) {
  using A = std::vector<Value>&;
  auto make = [](Context& cx, A a) -> QWidget* {
    Args args(a);
    return new GetKtntWindow(cx, args.text(0, "O"), args.number(1), args.text(2));
  };
  ui::add_window_class(r, "get_ktnt", make);
  r.add("get_ktnt", [](Context& cx, A a) -> Value {
    if (!data::has_windows()) return Value(false);
    Args args(a);
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    // A contact window that is already open is raised and the call returns true, so no second one
    // is stacked on it. The handle is set before exec_modal(), which lets a call made while the
    // window is open find it.
    if (cx.windows->bring_to_front("ktnt_obj")) return Value(true);
    GetKtntWindow w(cx, args.text(0, "O"), args.number(1), args.text(2));
    cx.windows->put("ktnt_obj", &w);
    w.exec_modal();
    return Value(true);
  });
}

}  // namespace qel::contractors
