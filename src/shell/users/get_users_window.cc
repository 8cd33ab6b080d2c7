#include "shell/users/get_users_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/console/has_windows.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"
#include "shell/settings/folders.h"
#include "shell/users/dr_kody.h"
#include "shell/users/maly_form.h"
#include "shell/users/users_table.h"

namespace qel::shell::users {

namespace {

// The boxes: name, caption, width in characters, upper case.
struct BoxSpec {
  const char* name;
  const char* caption;
  int width;
  bool upper;
};

constexpr BoxSpec kBoxes[] = {
    {"pole_kod", "Identyfikator / login", 4, true},
    {"pole_imie", "Imię", 25, false},
    {"pole_nazwisko", "Nazwisko", 25, false},
    {"pole_nr_prac", "Nr.w kart.pracowników", 6, false},
    {"pole_acc_mod", "Status dostępu (uprawnienia)", 15, true},
    {"pole_kasa", "Numer kasy (jeśli korzysta)", 2, false},
    {"pole_info", "Informacje dodatkowe (fiszka pracownika)", 200, false},
    {"pole_serwis", "Dostępne serwisy (dot.VUD)", 8, false},
    {"pole_magazyn", "N-ry magazynów (np. 01,02,MP) - QEL, YOP", 200, false},
    {"pole_rabat_t", "Maksymalny rabat: towary", 5, false},
    {"pole_rabat_u", "usługi", 5, false},
    {"pole_folder", "Folder bazowy", 200, false},
    {"pole_folder_prt", "Definicja drukarek", 200, false},
    {"pole_lang", "Wersja językowa (PL, DE)", 2, true},
    {"pole_user_down", "Pobrane EPC", 200, false},
};

// Shown, never loaded or written in this system.
constexpr const char* kInactive[] = {"Nr doradcy (dotyczy VUD)", "Etat (%)", "Wyróżnik do faktur",
                                     "Lokalizacja (jeśli występuje)", "Pobrane WIS"};

constexpr const char* kLegend[] = {"A-administrator",
                                   "D-dyspozytor (kierownik)",
                                   "S-sprzedaż (doradca)",
                                   "Z-zakupy (magazynier)",
                                   "K-kasa",
                                   "B-bank",
                                   "M-mistrz",
                                   "R-recepcja",
                                   "U-uczeń",
                                   "G-gwarancje",
                                   "KL-zarządz.klientami"};

constexpr const char* kEveryBox[] = {
    "pole_kod",     "pole_imie",   "pole_nazwisko",   "pole_nr_prac", "pole_acc_mod",
    "pole_kasa",    "pole_info",   "pole_serwis",     "pole_magazyn", "pole_rabat_t",
    "pole_rabat_u", "pole_folder", "pole_folder_prt", "pole_lang",    "pole_user_down"};

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

std::string number_text(double v, int dec) {
  return text::alltrim(text::str(v, 10, dec));
}

}  // namespace

GetUsersWindow::GetUsersWindow(Context& cx, const std::string& stm, QWidget* parent)
    : ui::Window(parent, {.always_on_top = true}), cx_(cx), admin_(cx) {
  setObjectName("get_users");
  setWindowTitle(QString::fromUtf8("Definiowanie listy użytkowników systemu ") + q(stm));
  system_code_ = text::left(stm, 3);
  set_escape_closes(true);
  opened_ = admin_.open();
  build();
  if (opened_) browsing();
}

GetUsersWindow::~GetUsersWindow() = default;

void GetUsersWindow::build() {
  prompt_ = new QLabel("Podaj hasło ogólne i wciśnij Enter", this);
  prompt_->setObjectName("lbl_haslo_ogolne");
  password_ = new ui::TextBox(this);
  password_->setObjectName("pole_haslo");
  password_->set_upper(true);
  password_->set_masked(true);
  password_->set_width_chars(static_cast<int>(kLoginWidth));
  connect(password_, &ui::TextBox::left, this, [this] { general_password(); });

  body_ = new QWidget(this);
  body_->setObjectName("body");
  auto* body = new QGridLayout(body_);
  if (opened_) {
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
    grid_->set_row_style(ui::first_match({{[](const ui::GridRow& r) {
                                             return r.text("ACC_MOD").find(kBlocked) !=
                                                    std::string::npos;
                                           },
                                           QColor(160, 160, 160)}},
                                         [](const ui::GridRow&) { return QColor(225, 225, 225); }));
    connect(grid_, &ui::GridView::row_changed, this, [this] { select_user(); });
    body->addWidget(grid_, 0, 0, 1, 2);
  }
  body->addWidget(build_boxes(), 1, 0);
  body->addWidget(build_buttons(), 1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt_);
  layout->addWidget(password_);
  layout->addWidget(body_, 1);
  body_->hide();
  set_front_control(password_);
  adjustSize();
}

QWidget* GetUsersWindow::build_boxes() {
  auto* w = new QWidget(body_);
  auto* g = new QGridLayout(w);
  int row = 0;
  for (const BoxSpec& b : kBoxes) {
    auto* box = new ui::TextBox(w);
    box->setObjectName(b.name);
    box->set_width_chars(b.width);
    box->set_upper(b.upper);
    box->setReadOnly(true);
    boxes_[b.name] = box;
    g->addWidget(new QLabel(QString::fromUtf8(b.caption), w), row, 0);
    g->addWidget(box, row++, 1);
  }
  g->addWidget(new QLabel(QString::fromUtf8("lub katalogów usług (np. 000,002) - YEM"), w), row++,
               1);
  connect(boxes_["pole_kod"], &QLineEdit::textEdited, this, [this] { login_typed(); });
  for (const char* caption : kInactive) {
    auto* box = new ui::TextBox(w);
    box->setReadOnly(true);
    box->setEnabled(false);
    g->addWidget(new QLabel(QString::fromUtf8(caption), w), row, 0);
    g->addWidget(box, row++, 1);
  }
  for (int i = 0; i < 3; ++i) {
    info_[i] = new QLabel(w);
    info_[i]->setObjectName(QString("lbl_info%1").arg(i + 1));
    g->addWidget(info_[i], row++, 0, 1, 2);
  }
  return w;
}

QWidget* GetUsersWindow::build_buttons() {
  auto* w = new QWidget(body_);
  auto* v = new QVBoxLayout(w);
  struct ButtonSpec {
    const char* name;
    const char* caption;
    void (GetUsersWindow::*act)();
  };
  const ButtonSpec specs[] = {
      {"bt_dopisz", "Dopisz nowego", &GetUsersWindow::dopisz},
      {"bt_edytuj", "Edytuj", &GetUsersWindow::edytuj},
      {"bt_zapisz", "Zapisz do bazy", &GetUsersWindow::zapisz},
      {"bt_usun_haslo", "Usuń hasło", &GetUsersWindow::usun_haslo},
      {"bt_blokada", "BLOKADA", &GetUsersWindow::blokada},
      {"bt_drukuj", "Wydrukuj", &GetUsersWindow::wydrukuj},
      {"bt_help", "?", &GetUsersWindow::pomoc},
  };
  for (const ButtonSpec& s : specs) {
    auto* b = new QPushButton(QString::fromUtf8(s.caption), w);
    b->setObjectName(s.name);
    connect(b, &QPushButton::clicked, this, [this, act = s.act] { (this->*act)(); });
    buttons_[s.name] = b;
    v->addWidget(b);
  }
  auto* end = new QPushButton(QString::fromUtf8("Zakończ"), w);
  end->setObjectName("bt_end");
  connect(end, &QPushButton::clicked, this, [this] { reject(); });
  buttons_["bt_end"] = end;
  v->addWidget(end);
  for (const char* l : kLegend) v->addWidget(new QLabel(QString::fromUtf8(l), w));
  v->addWidget(new QLabel(QString::fromUtf8("przykład: D,S,,Z"), w));
  v->addStretch(1);
  return w;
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
  if (unlocked_) return;
  password_->setReadOnly(true);
  if (!opened_ || !admin_.general_password(password_->value())) {
    reject();
    return;
  }
  unlocked_ = true;
  prompt_->hide();
  password_->hide();
  body_->show();
  buttons_["bt_drukuj"]->setVisible(true);
  adjustSize();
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
}

void GetUsersWindow::edytuj() {
  editable({"pole_kod", "pole_imie", "pole_nazwisko", "pole_nr_prac", "pole_acc_mod", "pole_kasa",
            "pole_info", "pole_folder", "pole_folder_prt", "pole_serwis", "pole_magazyn",
            "pole_rabat_t", "pole_rabat_u", "pole_user_down", "pole_lang"});
  admin_.set_mode('K');
  boxes_["pole_imie"]->setFocus(Qt::OtherFocusReason);
}

void GetUsersWindow::zapisz() {
  for (const char* n : kEveryBox) boxes_[n]->setReadOnly(true);
  buttons_["bt_dopisz"]->setEnabled(true);
  buttons_["bt_edytuj"]->setEnabled(true);
  buttons_["bt_zapisz"]->setEnabled(false);
  admin_.save(read_form());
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
  auto put = [this](const char* n, const std::string& v) { boxes_[n]->set_value(v); };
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
