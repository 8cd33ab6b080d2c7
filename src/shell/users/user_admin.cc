#include "shell/users/user_admin.h"

#include <algorithm>
#include <cmath>

#include "data/console/general_password.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/users/users_table.h"

namespace qel::shell::users {

namespace {

constexpr size_t kNameBox = 25, kFirstNameField = 12, kRightsField = 12;
constexpr double kMaxDiscount = 99;

// First letter in upper case, as the name boxes turn it.
std::string capitalised(const std::string& s) {
  if (s.empty()) return s;
  return text::upper(text::left(s, 1)) + text::substr(s, 1);
}

std::string language(const std::string& lang) {
  return text::upper(text::alltrim(lang)) == "DE" ? "DE" : "PL";
}

std::string folder_or_root(const std::string& folder) {
  const std::string f = text::alltrim(folder);
  return f.empty() || f.find(' ') != std::string::npos ? "c:\\" : folder;
}

// The fields hold whole percentages 0 to 99.
double discount(double d) {
  return std::clamp(std::round(d), 0.0, kMaxDiscount);
}

}  // namespace

UserAdmin::UserAdmin(Context& cx) : cx_(cx) {}

bool UserAdmin::open() {
  if (!open_kody(cx_)) {
    if (cx_.dialogs)
      cx_.dialogs->tell(
          "Nie udało się otworzyć pliku haseł w lokalizacji: " + data_folder_text(cx_),
          "Nic z tego...", 4);
    return false;
  }
  store::Session& s = *cx_.session;
  store::WorkArea* wa = s.area(kKody);
  s.set_order(*wa, 1);
  s.go_top(kKody);
  if (!s.eof(kKody) && text::alltrim(kody_text(cx_, "KOD")).empty()) {
    s.delete_record(kKody);
    s.go_top(kKody);
  }
  set_mode('N');
  return true;
}

bool UserAdmin::general_password(const std::string& typed) const {
  return kody_open(cx_) && data::admin_identifier_ok(cx_, typed);
}

UserForm UserAdmin::shown() const {
  UserForm f;
  if (!kody_open(cx_) || cx_.session->eof(kKody)) return f;
  f.kod = kody_text(cx_, "KOD");
  f.imie = kody_text(cx_, "IMIE");
  f.nazwisko = kody_text(cx_, "NAZWISKO");
  f.acc_mod = kody_text(cx_, "ACC_MOD");
  f.kasa = kody_number(cx_, "KASA");
  f.info = kody_text(cx_, "INFO");
  f.serwis = kody_text(cx_, "SERWIS");
  f.magazyn = kody_text(cx_, "MAGAZYN");
  f.rabat_t = kody_number(cx_, "RABAT_T");
  f.rabat_u = kody_number(cx_, "RABAT_U");
  f.user_down = kody_text(cx_, "USER_DOWN");
  if (text::alltrim(f.user_down).empty()) f.user_down = kDefaultDownloads;
  f.lang = language(kody_text(cx_, "LANG"));
  f.folder = kody_text(cx_, "FOLDER");
  if (text::alltrim(f.folder).empty()) f.folder = "c:\\";
  f.folder_prt = kody_text(cx_, "FOLDER_PRT");
  f.nr_prac = kody_number(cx_, "NR_PRAC");
  return f;
}

UserInfo UserAdmin::info() const {
  UserInfo i;
  if (!kody_open(cx_) || cx_.session->eof(kKody)) return i;
  i.name = text::alltrim(kody_text(cx_, "IMIE")) + " " + text::alltrim(kody_text(cx_, "NAZWISKO"));
  const auto log_in = cx_.session->field(kKody, "LOG_IN");
  i.last_login = "ostatnie logowanie: " + (log_in && !log_in->datetime().empty()
                                               ? text::ttoc(log_in->datetime())
                                               : std::string("brak danych"));
  i.has_password = !text::alltrim(kody_text(cx_, "PASWORD")).empty();
  i.password = i.has_password ? "ma swoje hasło" : "nie ma hasła";
  return i;
}

bool UserAdmin::typed_login(UserForm& f) {
  const bool found = kody_open(cx_) && seek_login(cx_, f.kod);
  UserForm now = found ? shown() : UserForm{};
  if (!found) now.kasa = 1;
  f.imie = now.imie;
  f.nazwisko = now.nazwisko;
  f.acc_mod = now.acc_mod;
  f.kasa = now.kasa;
  f.nr_prac = now.nr_prac;
  f.magazyn = now.magazyn;
  f.serwis = now.serwis;
  f.rabat_t = now.rabat_t;
  f.rabat_u = now.rabat_u;
  f.info = now.info;
  f.folder = now.folder;
  return found;
}

UserForm UserAdmin::blank(const UserForm& shown) {
  set_mode('N');
  UserForm f;
  f.kod = std::string(kLoginWidth, ' ');
  f.imie = f.nazwisko = std::string(kNameBox, ' ');
  f.acc_mod = " ";
  f.kasa = 1;
  f.folder_prt = shown.folder_prt;
  f.user_down = shown.user_down;
  f.lang = shown.lang;
  return f;
}

SaveResult UserAdmin::save(const UserForm& f) {
  if (!kody_open(cx_)) return SaveResult::Failed;
  // ACC_MOD holds 12 characters: longer rights are refused, never cut.
  if (text::length(text::rtrim(f.acc_mod)) > kRightsField) {
    if (cx_.dialogs)
      cx_.dialogs->tell(
          "Uprawnienia mieszczą się w 12 znakach: skróć je (przecinki można "
          "pominąć, np. ADZSKL).",
          "Nic z tego...");
    return SaveResult::TooLong;
  }
  store::Session& s = *cx_.session;
  const std::string login = text::upper(text::alltrim(f.kod));
  if (mode() == 'N') {
    store::WorkArea* wa = s.area(kKody);
    if (login.empty() || s.seek(*wa, Value(login))) {
      if (cx_.dialogs) cx_.dialogs->tell("Wciśnij ENTER...", "Podałeś istniejący identyfikator...");
      return SaveResult::Exists;
    }
    if (!s.append_blank(kKody) || !s.replace(kKody, {{"KOD", Value(login)}})) {
      s.unlock(kKody);
      return SaveResult::Failed;
    }
    s.unlock(kKody);
  } else if (!seek_login(cx_, login)) {
    return SaveResult::NoUser;
  }
  write_fields(f);
  return SaveResult::Saved;
}

void UserAdmin::write_fields(const UserForm& f) {
  write_kody(cx_, {{"IMIE", Value(text::left(capitalised(f.imie), kFirstNameField))},
                   {"NAZWISKO", Value(capitalised(f.nazwisko))},
                   {"NR_PRAC", Value(f.nr_prac, 0)},
                   {"ACC_MOD", Value(text::left(text::upper(f.acc_mod), kRightsField))},
                   {"KASA", Value(f.kasa, 0)},
                   {"INFO", Value(f.info)},
                   {"MAGAZYN", Value(f.magazyn)},
                   {"SERWIS", Value(f.serwis)},
                   {"RABAT_T", Value(discount(f.rabat_t), 0)},
                   {"RABAT_U", Value(discount(f.rabat_u), 0)},
                   {"USER_DOWN", Value(f.user_down)},
                   {"LANG", Value(language(f.lang))},
                   {"FOLDER", Value(folder_or_root(f.folder))},
                   {"FOLDER_PRT", Value(f.folder_prt)}});
}

bool UserAdmin::delete_password() {
  if (!kody_open(cx_) || cx_.session->eof(kKody)) return false;
  return write_kody(cx_, {{"PASWORD", Value("")}});
}

bool UserAdmin::block(const std::string& login) {
  if (!kody_open(cx_) || cx_.session->eof(kKody)) return false;
  if (login_key(kody_text(cx_, "KOD")) != login_key(login)) return false;
  return write_kody(cx_, {{"ACC_MOD", Value(std::string(kBlocked))}});
}

char UserAdmin::mode() const {
  const Value* v = cx_.vars ? cx_.vars->find("stat_kor") : nullptr;
  return v && !v->text().empty() ? v->text()[0] : 'K';
}

void UserAdmin::set_mode(char m) {
  if (!cx_.vars) vars::attach_vars(cx_);
  cx_.vars->set("stat_kor", Value(std::string(1, m)));
}

}  // namespace qel::shell::users
