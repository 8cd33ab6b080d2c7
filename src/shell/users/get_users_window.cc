#include "shell/users/get_users_window.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "data/console/general_password.h"
#include "data/console/has_windows.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "platform/vars/var_store.h"
#include "shell/settings/folder_settings.h"
#include "shell/users/dr_kody.h"
#include "shell/users/maly_form.h"
#include "shell/users/users_table.h"
#include "ui_get_users_window.h"

namespace qel::shell::users {

namespace {

constexpr const char* kEveryBox[] = {
    "pole_kod",     "pole_imie",   "pole_nazwisko",   "pole_nr_prac", "pole_acc_mod",
    "pole_kasa",    "pole_info",   "pole_serwis",     "pole_magazyn", "pole_rabat_t",
    "pole_rabat_u", "pole_folder", "pole_folder_prt", "pole_lang",    "pole_user_down"};

using ui::q;

std::string number_text(double v, int dec) {
  return text::alltrim(text::str(v, 10, dec));
}

// The layout marks the boxes' habits that are no Qt properties as dynamic ones.
void apply_box_habits(QWidget& root) {
  for (auto* b : root.findChildren<ui::TextBox*>()) {
    if (b->property("upper").toBool()) b->set_upper(true);
    if (b->property("masked").toBool()) b->set_masked(true);
  }
}

}  // namespace

GetUsersWindow::GetUsersWindow(Context& cx, const std::string& stm, QWidget* parent)
    : ui::Window(parent, {.always_on_top = true}),
      cx_(cx),
      admin_(cx),
      ui_(std::make_unique<Ui::GetUsersWindow>()) {
  setWindowTitle(QString::fromUtf8("Definiowanie listy użytkowników systemu ") + q(stm));
  system_code_ = text::left(stm, 3);
  set_escape_closes(true);
  opened_ = admin_.open();
  build();
  if (opened_) browsing();
}

GetUsersWindow::~GetUsersWindow() = default;

void GetUsersWindow::build() {
  ui_->setupUi(this);
  apply_box_habits(*this);
  prompt_ = ui_->lbl_haslo_ogolne;
  password_ = ui_->pole_haslo;
  body_ = ui_->body;
  info_[0] = ui_->lbl_info1;
  info_[1] = ui_->lbl_info2;
  info_[2] = ui_->lbl_info3;
  for (const char* n : kEveryBox) boxes_[n] = findChild<ui::TextBox*>(n);
  for (QPushButton* b : ui_->buttons->findChildren<QPushButton*>())
    buttons_[b->objectName().toStdString()] = b;
  if (opened_) build_grid();
  connect_controls();
  body_->hide();
  if (!data::general_password_set(cx_)) {
    const std::string_view none = data::kNoGeneralPassword;
    prompt_->setText(prompt_->text() + "\n" +
                     QString::fromUtf8(none.data(), static_cast<int>(none.size())));
    prompt_->setWordWrap(true);
  }
  set_front_control(password_);
  adjustSize();
}

// The list needs the open table, so it joins the layout here, first after
// the password in the tab order.
void GetUsersWindow::build_grid() {
  source_ = std::make_unique<ui::AliasGridSource>(cx_, std::string(kKody));
  grid_ = new ui::GridView(*source_, body_);
  grid_->setObjectName("grid_kody");
  ui::GridColumn surname{.name = "Column3", .header = "Nazwisko"};
  surname.compute = [](const ui::GridRow& r) {
    const bool blocked = text::alltrim(r.text("ACC_MOD")) == kBlocked;
    return Value(text::alltrim(r.text("NAZWISKO")) + (blocked ? "  -  blokada" : ""));
  };
  surname.width = 180;
  grid_->set_columns({source_->column("KOD", "Login", 50), source_->column("IMIE", "Imię", 90),
                      surname, source_->column("ACC_MOD", "Uprawnienia", 90),
                      source_->column("FOLDER", "Folder bazowy", 140),
                      source_->column("LANG", "Wer.", 40)});
  grid_->set_row_style(ui::first_match(
      {{[](const ui::GridRow& r) { return r.text("ACC_MOD").find(kBlocked) != std::string::npos; },
        QColor(160, 160, 160)}},
      [](const ui::GridRow&) { return QColor(225, 225, 225); }));
  connect(grid_, &ui::GridView::row_changed, this, [this] { select_user(); });
  // A click on the row already current selects its user too (a list of one).
  connect(grid_, &QAbstractItemView::clicked, this, [this] { select_user(); });
  ui_->lay_body->addWidget(grid_, 0, 0, 1, 2);
  setTabOrder(password_, grid_);
}

void GetUsersWindow::connect_controls() {
  connect(password_, &ui::TextBox::left, this, [this] { general_password(); });
  // Alone in the window the box has no control to pass the focus to, so
  // Enter and Tab would not leave it: they check the password themselves.
  password_->installEventFilter(this);
  connect(ui_->pole_kod, &QLineEdit::textEdited, this, [this] { login_typed(); });
  const std::pair<QPushButton*, void (GetUsersWindow::*)()> acts[] = {
      {ui_->bt_dopisz, &GetUsersWindow::dopisz},
      {ui_->bt_edytuj, &GetUsersWindow::edytuj},
      {ui_->bt_zapisz, &GetUsersWindow::zapisz},
      {ui_->bt_usun_haslo, &GetUsersWindow::usun_haslo},
      {ui_->bt_blokada, &GetUsersWindow::blokada},
      {ui_->bt_drukuj, &GetUsersWindow::wydrukuj},
      {ui_->bt_help, &GetUsersWindow::pomoc},
  };
  for (const auto& [b, act] : acts)
    connect(b, &QPushButton::clicked, this, [this, act = act] { (this->*act)(); });
  connect(ui_->bt_end, &QPushButton::clicked, this, [this] { reject(); });
}

bool GetUsersWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == password_ && e->type() == QEvent::KeyPress && !unlocked_) {
    switch (static_cast<QKeyEvent*>(e)->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
        general_password();
        return true;
      default:
        break;
    }
  }
  return ui::Window::eventFilter(watched, e);
}

ui::TextBox* GetUsersWindow::box(const std::string& name) const {
  auto it = boxes_.find(name);
  return it == boxes_.end() ? nullptr : it->second;
}

QPushButton* GetUsersWindow::button(const std::string& name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

QLabel* GetUsersWindow::info_line(int n) const {
  return n >= 1 && n <= 3 ? info_[n - 1] : nullptr;
}

void GetUsersWindow::general_password() {
  if (unlocked_ || password_->isReadOnly()) return;  // checked once
  password_->setReadOnly(true);
  if (!opened_ || !admin_.general_password(password_->value())) {
    // A wrong password is said so before the window closes.
    if (opened_ && cx_.dialogs && data::general_password_set(cx_))
      cx_.dialogs->tell("Nieprawidłowe hasło ogólne...", "Nic z tego...", 4);
    reject();
    return;
  }
  unlocked_ = true;
  prompt_->hide();
  password_->hide();
  body_->show();
  buttons_["bt_drukuj"]->setVisible(true);
  adjustSize();
  centre_on_screen(*this);  // grown from the prompt's size where the prompt stood
  if (grid_) grid_->setFocus(Qt::OtherFocusReason);
}

// Read-only boxes; adding is open, the rest once a user is selected.
void GetUsersWindow::browsing() {
  for (const char* n : kEveryBox) boxes_[n]->setReadOnly(true);
  buttons_["bt_dopisz"]->setEnabled(true);
  buttons_["bt_zapisz"]->setEnabled(false);
  buttons_["bt_edytuj"]->setEnabled(selected_);
  buttons_["bt_blokada"]->setEnabled(selected_);
  buttons_["bt_usun_haslo"]->setEnabled(selected_ && admin_.info().has_password);
}

void GetUsersWindow::select_user() {
  show_form(admin_.shown());
  const UserInfo i = admin_.info();
  info_[0]->setText(q(i.name));
  info_[1]->setText(q(i.last_login));
  info_[2]->setText(q(i.password));
  // Selecting returns to browsing without saving.
  selected_ = true;
  browsing();
}

void GetUsersWindow::editable(std::initializer_list<const char*> names) {
  for (const char* n : names) boxes_[n]->setReadOnly(false);
  buttons_["bt_dopisz"]->setEnabled(false);
  buttons_["bt_edytuj"]->setEnabled(false);
  buttons_["bt_zapisz"]->setEnabled(true);
}

void GetUsersWindow::dopisz() {
  show_form(admin_.blank(read_form()));
  editable({"pole_kod", "pole_imie", "pole_nazwisko", "pole_acc_mod", "pole_kasa", "pole_info",
            "pole_nr_prac", "pole_folder", "pole_serwis", "pole_magazyn", "pole_rabat_t",
            "pole_rabat_u", "pole_user_down", "pole_lang"});
  boxes_["pole_kod"]->setFocus(Qt::OtherFocusReason);
  boxes_["pole_kod"]->selectAll();
}

void GetUsersWindow::edytuj() {
  editable({"pole_kod", "pole_imie", "pole_nazwisko", "pole_nr_prac", "pole_acc_mod", "pole_kasa",
            "pole_info", "pole_folder", "pole_folder_prt", "pole_serwis", "pole_magazyn",
            "pole_rabat_t", "pole_rabat_u", "pole_user_down", "pole_lang"});
  admin_.set_mode('K');
  boxes_["pole_imie"]->setFocus(Qt::OtherFocusReason);
}

void GetUsersWindow::zapisz() {
  const UserForm f = read_form();
  // Rights the field cannot hold are refused; the user goes on editing them.
  if (admin_.save(f) == SaveResult::TooLong) {
    boxes_["pole_acc_mod"]->setFocus(Qt::OtherFocusReason);
    return;
  }
  for (const char* n : kEveryBox) boxes_[n]->setReadOnly(true);
  buttons_["bt_dopisz"]->setEnabled(true);
  buttons_["bt_edytuj"]->setEnabled(true);
  buttons_["bt_zapisz"]->setEnabled(false);
  if (!grid_) return;
  grid_->refresh();
  grid_->setFocus(Qt::OtherFocusReason);
}

void GetUsersWindow::usun_haslo() {
  if (!admin_.delete_password()) return;
  info_[2]->setText(q(admin_.info().password));
  buttons_["bt_usun_haslo"]->setEnabled(false);
}

void GetUsersWindow::blokada() {
  boxes_["pole_acc_mod"]->set_value(std::string(kBlocked));
  if (admin_.block(boxes_["pole_kod"]->value()) && grid_) grid_->refresh();
}

void GetUsersWindow::wydrukuj() {
  std::string code = system_code_;
  if (text::alltrim(code).empty() && cx_.vars) code = cx_.vars->get("glob_sys").text();
  dr_kody_print(cx_, code);
  if (grid_) grid_->show_current();
}

void GetUsersWindow::pomoc() {
  if (const Procedure* help = cx_.registry().find("xot_help")) {
    std::vector<Value> args{Value("HASLA")};
    (*help)(cx_, args);
  }
}

void GetUsersWindow::show_form(const UserForm& f) {
  filling_ = true;
  // A field's blanks are not shown: a box full of them would take no typing.
  auto put = [this](const char* n, const std::string& v) { boxes_[n]->set_value(text::rtrim(v)); };
  put("pole_kod", f.kod);
  put("pole_imie", f.imie);
  put("pole_nazwisko", f.nazwisko);
  put("pole_nr_prac", number_text(f.nr_prac, 0));
  put("pole_acc_mod", f.acc_mod);
  put("pole_kasa", number_text(f.kasa, 0));
  put("pole_info", f.info);
  put("pole_serwis", f.serwis);
  put("pole_magazyn", f.magazyn);
  put("pole_rabat_t", number_text(f.rabat_t, 1));
  put("pole_rabat_u", number_text(f.rabat_u, 1));
  put("pole_folder", f.folder);
  put("pole_folder_prt", f.folder_prt);
  put("pole_lang", f.lang);
  put("pole_user_down", f.user_down);
  filling_ = false;
}

UserForm GetUsersWindow::read_form() const {
  auto get = [this](const char* n) { return boxes_.at(n)->value(); };
  UserForm f;
  f.kod = get("pole_kod");
  f.imie = get("pole_imie");
  f.nazwisko = get("pole_nazwisko");
  f.nr_prac = text::val(get("pole_nr_prac"));
  f.acc_mod = get("pole_acc_mod");
  f.kasa = text::val(get("pole_kasa"));
  f.info = get("pole_info");
  f.serwis = get("pole_serwis");
  f.magazyn = get("pole_magazyn");
  f.rabat_t = text::val(get("pole_rabat_t"));
  f.rabat_u = text::val(get("pole_rabat_u"));
  f.folder = get("pole_folder");
  f.folder_prt = get("pole_folder_prt");
  f.lang = get("pole_lang");
  f.user_down = get("pole_user_down");
  return f;
}

void GetUsersWindow::login_typed() {
  if (filling_ || boxes_["pole_kod"]->isReadOnly()) return;
  UserForm f = read_form();
  f.kod = text::pad_right(f.kod, kLoginWidth);
  admin_.typed_login(f);
  const std::string typed = boxes_["pole_kod"]->value();
  show_form(f);
  filling_ = true;
  boxes_["pole_kod"]->set_value(typed);
  filling_ = false;
}

bool sys_kody(Context& cx, const std::string& stm) {
  std::error_code ec;
  if (!std::filesystem::exists(settings::file_in(cx.data_dir(), "KODY.DBF"), ec)) {
    if (cx.dialogs)
      cx.dialogs->tell(
          "Skorzystaj z opcji 'weryfikacja struktur', baza danych nie została zbudowana...",
          "Folder roboczy: " + data_folder_text(cx), 5);
    return false;
  }
  if (!data::has_windows()) return false;
  GetUsersWindow w(cx, stm);
  if (!w.opened()) return false;
  centre_on_screen(w);
  w.exec_modal();
  return true;
}

}  // namespace qel::shell::users
