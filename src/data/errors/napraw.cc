#include "data/errors/napraw.h"

#include <cmath>

#include "data/files.h"
#include "data/library/text_functions.h"
#include "data/runtime.h"
#include "data/tables/record_copy.h"
#include "platform/core/context.h"
#include "platform/store/table.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"

namespace qel::data {

namespace {

constexpr const char* kQuestionTitle =
    "Wymagany wyłączny dostęp do bazy danych i zapas miejsca na dysku w celu zrobienia kopii "
    "zapasowej uszkodzonej tabeli...";

bool agreed(Context& cx, std::string_view ops) {
  if (!cx.dialogs) return false;
  ui::MessageRequest r;
  r.title = kQuestionTitle;
  r.text =
      "Prawdopodobnie poważne uszkodzenie jednej z tabel bazy danych - czy mam spróbować "
      "dokonać naprawy? Bez tego i tak nie da się pracować...\n\n" +
      std::string(ops) +
      "\n\nJeśli nie masz w tej chwili wyłączności na dostęp do tej tabeli to odpowiedz 'NIE' i "
      "spróbuj ponownie, po uzyskaniu go...";
  r.icon = ui::Icon::Question;
  r.buttons = ui::Buttons::YesNo;
  return cx.dialogs->message(r) == ui::Answer::Yes;
}

void tell(Context& cx, std::string text, std::string title, int seconds) {
  if (cx.dialogs) cx.dialogs->tell(std::move(text), std::move(title), seconds);
}

// A name ending in CDX or FPT named the table's index or memo file.
std::string table_file_of(std::string name) {
  std::string tail = text::upper(text::right(name, 3));
  if (tail == "CDX" || tail == "FPT") name = text::left(name, text::length(name) - 3) + "DBF";
  return name;
}

std::unique_ptr<store::Table> open_exclusive(Context& cx, const std::filesystem::path& p,
                                             bool check) {
  store::OpenOptions oo;
  oo.check_header = check;
  oo.clock = &cx.clock();
  return store::Table::open(p, store::OpenMode::Exclusive, cx.errors(), oo);
}

// Copies the damaged table's readable records into `copy`; true when the
// copy, read back from disk, holds every record that was read.
bool save_copy(Context& cx, store::Table& damaged, const std::filesystem::path& copy) {
  store::CreateOptions co;
  co.clock = &cx.clock();
  auto out = store::Table::create(copy, damaged.fields(), cx.errors(), co);
  if (!out) return false;
  CopyCount n = copy_records(damaged, *out, false);
  if (!n.complete() || !out->flush()) return false;
  out.reset();
  auto back = open_exclusive(cx, copy, true);
  return back && back->record_count() == n.read;
}

bool refill(Context& cx, const std::filesystem::path& table, const std::filesystem::path& copy) {
  auto t = open_exclusive(cx, table, true);
  auto c = open_exclusive(cx, copy, true);
  if (!t || !c || !t->pack()) return false;
  CopyCount n = copy_records(*c, *t, false);
  return n.complete() && t->flush();
}

}  // namespace

std::string quoted_file(std::string_view ops) {
  size_t a = ops.find('\'');
  if (a == std::string_view::npos) return {};
  size_t b = ops.find('\'', a + 1);
  if (b == std::string_view::npos) return {};
  return std::string(ops.substr(a + 1, b - a - 1));
}

std::string repair_copy_name(Context& cx, const std::string& file) {
  std::string stem = text::left(file, text::length(file) >= 4 ? text::length(file) - 4 : 0);
  double secs = std::round(cx.clock().now().msecs() / 1000.0);
  int n = std::stoi(text::right(strzero(secs, 10), 4));
  for (int tries = 0; tries < 10000; ++tries, n = (n + 1) % 10000) {
    std::string name = stem + "_" + strzero(n, 4);
    if (!data_file_exists(cx, name + ".DBF")) return name;
  }
  return stem + "_" + strzero(n, 4);
}

void napraw(Context& cx, std::string_view ops) {
  if (!agreed(cx, ops)) return;
  std::string name = quoted_file(ops);
  if (name.empty() || !data_file_exists(cx, name)) {
    tell(cx, "Brak wskazanej tabeli... Skontaktuj się z autorem programu...", "Nic z tego...", 4);
    return;
  }
  ui::Notice wait;
  if (cx.dialogs) wait = cx.dialogs->notice("C Z E K A J . . . trwa synchronizacja danych");
  name = table_file_of(name);
  std::string copy = repair_copy_name(cx, name);
  std::filesystem::path table_path = data_file(cx, name);
  std::filesystem::path copy_path = data_file(cx, copy + ".DBF");

  close_all(cx);
  bool done = false;
  if (auto damaged = open_exclusive(cx, table_path, false)) {
    // The table is emptied only once the copy is known to hold all it gave.
    if (save_copy(cx, *damaged, copy_path) && damaged->zap() && damaged->pack()) {
      damaged.reset();
      done = refill(cx, table_path, copy_path);
    }
  }
  wait.close();
  if (done)
    tell(cx, "Plik: " + name + " został naprawiony, kopia dostępna jest w pliku: " + copy,
         "Gotowe...", 10);
  else if (data_file_exists(cx, copy + ".DBF"))
    tell(cx, "Plik: " + name + " nie został naprawiony, odczytane rekordy są w pliku: " + copy,
         "Nic z tego...", 10);
}

}  // namespace qel::data
