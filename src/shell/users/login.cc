#include "shell/users/login.h"

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/settings/loader.h"
#include "shell/users/credential.h"
#include "shell/users/day_file.h"
#include "shell/users/users_table.h"
#include "shell/users/wis_pass.h"

namespace qel::shell::users {

namespace {

constexpr const char* kNoTableTitle = "Nie udało się dostać do pliku haseł";

vars::VarStore& vars_of(Context& cx) {
  if (!cx.vars) vars::attach_vars(cx);
  return *cx.vars;
}

void tell(Context& cx, const std::string& text, const std::string& title, int seconds = 0) {
  if (cx.dialogs) cx.dialogs->tell(text, title, seconds);
}

// The user folder: "c:\" when empty or holding a blank between other characters.
std::string user_folder(const std::string& folder) {
  const std::string f = text::alltrim(folder);
  return f.empty() || f.find(' ') != std::string::npos ? "c:\\" : f;
}

std::string language(const std::string& lang) {
  const std::string l = text::alltrim(lang);
  return l == "DE" ? "DE" : "PL";
}

}  // namespace

Login::Login(Context& cx, std::function<std::string()> key) : cx_(cx), key_(std::move(key)) {}

void Login::open() {
  view_ = {};
  prefilled_ = read_day_login(cx_);
  if (open_kody(cx_)) return;
  tell(cx_, "Nie udało się otworzyć pliku haseł w lokalizacji: " + data_folder_text(cx_),
       "Spróbuj ponownie...", 4);
  vars_of(cx_).set("has_magazyn", Value(""));
  vars_of(cx_).set("has_serwis", Value(""));
  close(false);
}

LoginView Login::take_requests() {
  LoginView out = view_;
  view_.focus = LoginView::Focus::Keep;
  view_.empty_boxes = view_.empty_repeat = false;
  return out;
}

void Login::leave_login(std::string_view login) {
  if (view_.closed) return;
  if (!kody_open(cx_)) {
    tell(cx_, "Spróbuj ponownie...", kNoTableTitle);
    close(false);
    return;
  }
  if (!text::alltrim(login).empty() && seek_login(cx_, login)) {
    view_.name_line =
        text::alltrim(kody_text(cx_, "IMIE")) + " " + text::alltrim(kody_text(cx_, "NAZWISKO"));
    if (kody_blocked(cx_)) blocked();
    return;
  }
  view_.name_line = kUnknownUser;
  clear_user(false);
}

void Login::confirm(std::string_view login, std::string_view password, std::string_view repeat) {
  if (view_.closed) return;
  if (text::alltrim(login).empty() || text::alltrim(password).empty()) {
    tell(cx_, "Musisz podać identyfikator i hasło... (jeśli nie znasz, wciśnij ESC)", "Nic z tego");
    view_.focus = LoginView::Focus::Login;
    return;
  }
  if (!kody_open(cx_)) {
    tell(cx_, "Spróbuj ponownie za chwilę...", kNoTableTitle);
    close(false);
    return;
  }
  if (!seek_login(cx_, login)) {
    view_.name_line = kUnknownUser;
    clear_user(true);
    view_.empty_boxes = true;
    view_.focus = LoginView::Focus::Login;
    return;
  }
  if (kody_blocked(cx_)) return blocked();
  if (text::alltrim(kody_text(cx_, "PASWORD")).empty() && !first_password(password, repeat)) return;
  if (!decr_pas(password, kody_text(cx_, "PASWORD"))) {
    tell(cx_, "Wiesz co... włamywaczu? ...spadaj! :)", "Błędne hasło...");
    vars_of(cx_).set("has_imie", Value(""));
    vars_of(cx_).set("has_nazwisko", Value(""));
    erase_day_file(cx_);
    close(false);
    return;
  }
  accept(login, password);
}

void Login::cancel() {
  if (!view_.closed) close(false);
}

// A user without a password types it twice; false while the two differ.
bool Login::first_password(std::string_view password, std::string_view repeat) {
  if (text::alltrim(repeat) != text::alltrim(password)) {
    view_.repeat_visible = true;
    view_.empty_repeat = true;
    view_.focus = LoginView::Focus::Repeat;
    return false;
  }
  return write_kody(cx_, {{"PASWORD", Value(hash_password(password))}});
}

void Login::accept(std::string_view login, std::string_view password) {
  std::vector<std::pair<std::string, Value>> record{{"LOG_IN", Value(cx_.clock().now())}};
  if (!is_hashed(kody_text(cx_, "PASWORD")))
    record.emplace_back("PASWORD", Value(hash_password(password)));
  write_kody(cx_, record);
  view_.name_line =
      text::alltrim(kody_text(cx_, "IMIE")) + " " + text::alltrim(kody_text(cx_, "NAZWISKO"));
  take_over_user();
  take_over_catalogue();
  settings::read_user_copies(cx_);
  vars_of(cx_).set("lp_fisk", Value(0));
  const std::string typed = text::alltrim(login);
  if (!prefilled_ || *prefilled_ != typed) write_day_login(cx_, typed);
  close(true);
}

void Login::take_over_user() {
  vars::VarStore& v = vars_of(cx_);
  v.set("has_imie", Value(kody_text(cx_, "IMIE")));
  v.set("has_nazwisko", Value(kody_text(cx_, "NAZWISKO")));
  v.set("has_user", Value(text::pad_right(kody_text(cx_, "KOD"), kLoginWidth)));
  v.set("has_prac", Value(kody_number(cx_, "NR_PRAC"), 0));
  v.set("has_status", Value(kody_text(cx_, "ACC_MOD")));
  const double kasa = kody_number(cx_, "KASA");
  v.set("has_kasa", Value(kasa == 0 ? 1.0 : kasa, 0));
  v.set("has_serwis", Value(kody_text(cx_, "SERWIS")));
  v.set("has_magazyn", Value(kody_text(cx_, "MAGAZYN")));
  v.set("has_rabat_t", Value(kody_number(cx_, "RABAT_T"), 0));
  v.set("has_rabat_u", Value(kody_number(cx_, "RABAT_U"), 0));
  v.set("has_down", Value(kody_text(cx_, "USER_DOWN")));
  v.set("has_folder", Value(user_folder(kody_text(cx_, "FOLDER"))));
  v.set("has_fol_prt", Value(kody_text(cx_, "FOLDER_PRT")));
  v.set("glob_lang", Value(language(kody_text(cx_, "LANG"))));
}

// The catalogue password, read back; one still in the older scramble is
// written again in the protected form.
void Login::take_over_catalogue() {
  vars::VarStore& v = vars_of(cx_);
  v.set("has_wis_user", Value(text::alltrim(kody_text(cx_, "WIS_USER"))));
  const std::string stored = kody_text(cx_, "WIS_PASS");
  if (text::alltrim(stored).empty()) {
    v.set("has_wis_pass", Value(""));
    return;
  }
  const std::string key = key_ ? key_() : std::string();
  const std::string clear = decrypt_wis(stored, key);
  v.set("has_wis_pass", Value(clear));
  if (is_protected_wis(stored)) return;
  const std::string protected_form = crypt_wis(clear, key);
  if (!protected_form.empty()) write_kody(cx_, {{"WIS_PASS", Value(protected_form)}});
}

void Login::blocked() {
  tell(cx_, "Twój identyfikator został zablokowany przez administratora...", "Nic z tego...", 4);
  close(false);
}

void Login::clear_user(bool with_catalogue) {
  vars::VarStore& v = vars_of(cx_);
  for (const char* n :
       {"has_imie", "has_nazwisko", "has_user", "has_serwis", "has_magazyn", "has_fol_prt"})
    v.set(n, Value(""));
  for (const char* n : {"has_prac", "has_kasa", "has_rabat_t", "has_rabat_u"}) v.set(n, Value(0));
  v.set("has_status", Value(" "));
  v.set("has_folder", Value("c:\\"));
  if (!with_catalogue) return;
  v.set("has_wis_user", Value(""));
  v.set("has_wis_pass", Value(""));
}

void Login::close(bool confirmed) {
  view_.closed = true;
  view_.confirmed = confirmed;
  if (confirmed) return;
  vars::VarStore& v = vars_of(cx_);
  v.set("has_imie", Value(""));
  v.set("has_nazwisko", Value(""));
  v.set("has_user", Value("demo"));
  v.set("has_kasa", Value(1));
  v.set("has_prac", Value(1));
}

}  // namespace qel::shell::users
