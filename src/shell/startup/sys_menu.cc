#include "shell/startup/sys_menu.h"

#include "data/runtime.h"
#include "platform/core/context.h"
#include "shell/lib/not_built.h"

namespace qel::shell::startup {

namespace {

using ui::MenuItem;

const std::string kTitle = "Tarmel-QEL";
const std::string kVersion = "v.2.72e";
const std::string kTitleVersion = kTitle + " " + kVersion;

// The procedure when it is registered; a notice otherwise (its part is not built).
std::function<void()> call(Context& cx, std::string name, std::vector<Value> args = {}) {
  return
      [&cx, name = std::move(name), args = std::move(args)] { lib::run_or_tell(cx, name, args); };
}

MenuItem item(std::string prompt, std::string access, std::string key, std::string message,
              std::function<void()> action) {
  MenuItem i;
  i.prompt = std::move(prompt);
  i.access = std::move(access);
  i.key = std::move(key);
  i.message = std::move(message);
  i.action = std::move(action);
  return i;
}

MenuItem opens(std::string prompt, std::string access, std::string key, std::string message,
               std::string popup) {
  MenuItem i = item(std::move(prompt), std::move(access), std::move(key), std::move(message), {});
  i.popup = std::move(popup);
  return i;
}

MenuItem separator() {
  MenuItem i;
  i.prompt = "\\-";
  return i;
}

ui::MenuPopup start_popup(Context& cx) {
  const std::string run = "Uruchomienie programu " + kTitleVersion;
  return {"sm_start",
          {item("1 - System QEL ", "S", "ALT+S", run, call(cx, "main_qel")),
           item("2 - Moduł LADA ", "L", "ALT+L", run + " (moduł lada)", call(cx, "main_lada")),
           item("3 - Moduł CRM ", "C", "ALT+C", run + " (moduł CRM)", call(cx, "main_crm")),
           separator(),
           item("Zakończenie pracy", "Z", "ALT+Z",
                "Wyjście z programu  " + kTitleVersion + " - powrót do Windows",
                [&cx] { data::end_program(cx); })}};
}

ui::MenuPopup tools_popup(Context& cx) {
  return {"sm_tools",
          {item("Informacje o programie", "I", "ALT+I", "", call(cx, "sys_info")),
           opens("Weryfikacja struktury programu", "W", "ALT+W",
                 "Sprawdzenie wewnętrznej struktury przechowywanych informacji", "hier"),
           item("Kody dostępu", "K", "ALT+K",
                "Wprowadzanie indywidualnych haseł dostępu do programu", call(cx, "SYS_KODY")),
           item("Ustaw drukarki", "U", "ALT+D", "Określenie listy wykorzystywanych drukarek",
                call(cx, "ustaw_druk"))}};
}

ui::MenuPopup hier_popup(Context& cx) {
  auto check = [&cx](int option) { return call(cx, "check_sys", {Value(option)}); };
  return {"hier",
          {item("Pliki indeksowe", "P", "ALT+P", "", check(1)),
           item("Struktura baz danych", "S", "ALT+S", "", check(2)),
           item("Porządkowanie wewnętrzne", "w", "ALT+W", "", check(3)),
           item("Założenie dodatkowego magazynu", "Z", "ALT+Z", "", check(4)),
           item("Wiersz  polecenia", "c", "ALT+C", "", call(cx, "comm_line")),
           item("Import danych z  systemu QEL (DOS)", "I", "ALT+I", "", check(5)),
           opens("Rozrywka", "R", "ALT+R", "", "games")}};
}

ui::MenuPopup games_popup(Context& cx) {
  return {"games",
          {item("Biorytmy", "B", "ALT+B", "", call(cx, "game1")),
           item("Powinowactwa", "P", "ALT+P", "", call(cx, "game2"))}};
}

ui::MenuPopup quit_popup(Context& cx) {
  return {"sm_quit",
          {item("Zakończenie pracy programu", "Z", "ALT+Z", "",
                call(cx, "koniec_pracy", {Value("FULL")}))}};
}

}  // namespace

ui::MenuTable sys_menu_table(Context& cx) {
  ui::MenuTable t;
  t.pads = {
      {"sys_m_start", "System " + kTitle + " ", "S",
       "Rozpoczęcie pracy z programem " + kTitleVersion, "sm_start"},
      {"sys_m_tools", "Narzędzia pomocnicze", "N",
       "Opcje pomocnicze możliwe do wykonania bez uruchomienia systemu", "sm_tools"},
      {"sys_m_quit", "Koniec", "K", "Koniec pracy - powrót do systemu operacyjnego", "sm_quit"},
  };
  t.popups = {start_popup(cx), tools_popup(cx), hier_popup(cx), games_popup(cx), quit_popup(cx)};
  return t;
}

ui::Menu sys_menu(Context& cx, QMenuBar& bar) {
  bar.clear();
  return ui::build_menu(bar, sys_menu_table(cx), cx);
}

}  // namespace qel::shell::startup
