#include "shell/session/check_ver.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data/catalogue/database_lists.h"
#include "data/catalogue/tag_list.h"
#include "data/files.h"
#include "data/maintenance/maintenance.h"
#include "data/rebuild/folders.h"
#include "data/run_state.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"

namespace qel::shell::session {

namespace {

constexpr int kMessageMs = 10000;
constexpr size_t kNumberLength = 6;  // "v.2.72" of "v.2.72e"

std::string text_of(const vars::VarStore& v, const char* name, const char* fallback) {
  const Value* x = v.find(name);
  if (!x || x->is_null()) return fallback;
  return x->is_text() ? x->text() : text::display(*x);  // a date restored as one
}

void declare_missing(vars::VarStore& v, const char* name, const char* value) {
  if (!v.find(name)) v.declare(name, Value(value));
}

void refuse(Context& cx, const std::string& program, const std::string& date) {
  const vars::VarStore& v = *cx.vars;
  std::string dir = text_of(v, "sys_dir", "");
  if (text::alltrim(dir).empty()) dir = cx.data_dir().string();
  if (!cx.dialogs) return;
  ui::MessageRequest r;
  r.text =
      "Jest to pierwsze uruchomienie nowej wersji programu. Zakres zmian wymaga weryfikacji "
      "dotychczasowych baz danych.\rUruchom program ponownie i zacznij od opcji 'narzędzia', "
      "'weryfikacja struktur'...\r\rPoprzednia wersja: " +
      text::alltrim(text_of(v, "ver_nr", "")) + " z dnia: " + text_of(v, "ver_dat", "") +
      ", aktualna: " + program + " z dnia: " + date + "\rFolder podstawowy: " + dir;
  r.title = "NOWA WERSJA PROGRAMU " + text_of(v, "ap_name", "Tarmel-QEL");
  r.timeout_ms = kMessageMs;
  cx.dialogs->message(r);
}

// (folder, table) of every table of the main and the warehouse folders
// whose tags the catalogue lists, whose file is there and whose structural
// index is not: a rebuild of the indexes cut short leaves them so, and the
// first seek in such a table would end the program.
using Place = std::pair<std::string, std::string>;
std::vector<Place> tables_without_index(Context& cx) {
  std::vector<Place> out;
  auto look = [&](const std::string& folder, std::span<const std::string_view> tables) {
    for (std::string_view t : tables) {
      const std::string name = folder + std::string(t);
      if (data::tags_of(t).empty() || !data::data_file_exists(cx, name + ".DBF") ||
          data::data_file_exists(cx, name + ".CDX"))
        continue;
      if (std::find(out.begin(), out.end(), Place{folder, std::string(t)}) == out.end())
        out.emplace_back(folder, std::string(t));
    }
  };
  look("", data::main_tables());
  for (int n = 1; n <= 99; ++n) {
    const std::string folder = data::warehouse_folder(n);
    if (data::data_file_exists(cx, folder + "MAGAZYN.DBF")) look(folder, data::warehouse_tables());
  }
  return out;
}

// Builds the tags of the listed tables through the verification's index
// pass, each folder within its container; true when every index is there
// afterwards and no tag failed.
bool rebuild_indexes(Context& cx, const std::vector<Place>& places) {
  data::set_flag(cx, "was_err", false);
  std::string open_folder;
  bool opened = false;
  for (const auto& [folder, table] : places) {
    if (!opened || folder != open_folder) {
      opened = data::open_container(cx, data::container_of(folder));
      open_folder = folder;
    }
    if (opened) data::reindex(cx, table, folder);
  }
  data::close_all(cx);
  bool ok = !data::flag(cx, "was_err");
  for (const auto& [folder, table] : places)
    ok = ok && data::data_file_exists(cx, folder + table + ".CDX");
  return ok;
}

std::string list_of(const std::vector<Place>& places) {
  std::string out;
  for (const auto& [folder, table] : places) out += (out.empty() ? "" : ", ") + folder + table;
  return out;
}

constexpr const char* kIndexOption =
    "'Narzędzia pomocnicze', 'Weryfikacja struktury programu', 'Pliki indeksowe'";

// True when every index the catalogue expects is there, or was rebuilt now
// with the user's consent.
bool indexes_present(Context& cx) {
  const std::vector<Place> missing = tables_without_index(cx);
  if (missing.empty()) return true;
  if (!cx.dialogs) return false;
  ui::MessageRequest q;
  q.title = "Brak plików indeksowych";
  q.text = "Brak plików indeksowych tabel: " + list_of(missing) +
           ".\rBez nich nie można pracować. Można je odbudować teraz (potrzebny jest wyłączny "
           "dostęp do tych tabel - inne stanowiska nie mogą z nich korzystać) albo opcją " +
           std::string(kIndexOption) + ".\r\rCzy odbudować je teraz?";
  q.icon = ui::Icon::Question;
  q.buttons = ui::Buttons::YesNo;
  if (cx.dialogs->message(q) != ui::Answer::Yes) return false;
  if (rebuild_indexes(cx, missing)) return true;
  ui::MessageRequest r;
  r.title = "Nic z tego...";
  r.text = "Nie udało się odbudować plików indeksowych. Uruchom opcję " +
           std::string(kIndexOption) + ", gdy nikt inny nie pracuje z programem.";
  r.icon = ui::Icon::Exclamation;
  cx.dialogs->message(r);
  return false;
}

}  // namespace

bool check_ver(Context& cx) {
  if (!cx.vars) vars::attach_vars(cx);
  vars::VarStore& v = *cx.vars;
  const std::string program = text_of(v, "ap_ver", "v.2.72e");
  const std::string date = text_of(v, "ap_ver_data", "2023.03.14");
  v.set("ver_nr", Value(""));
  v.set("ver_dat", Value(""));
  const auto file = data::data_file(cx, "VERSION.MEM");
  if (data::data_file_exists(cx, "VERSION.MEM")) v.restore(file, vars::Restore::Additive);
  const std::string recorded = text_of(v, "ver_nr", "");
  if (text::left(recorded, kNumberLength) != text::left(program, kNumberLength)) {
    refuse(cx, program, date);
    return false;
  }
  if (text::alltrim(recorded) != program || text::alltrim(text_of(v, "ver_dat", "")) != date) {
    v.set("ver_nr", Value(program));
    v.set("ver_dat", Value(date));
    declare_missing(v, "ver_sys", "QEL");
    declare_missing(v, "ver_opis", "System ewidencji obrotu towarowego - magazyn");
    v.save(file, vars::Selection::like("ver_*"));
  }
  return indexes_present(cx);
}

}  // namespace qel::shell::session
