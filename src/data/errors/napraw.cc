#include "data/errors/napraw.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "data/catalogue/key_notation.h"
#include "data/catalogue/tag_list.h"
#include "data/files.h"
#include "data/library/cnv_nip.h"
#include "data/library/text_functions.h"
#include "data/lock_file.h"
#include "data/runtime.h"
#include "data/tables/record_copy.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/index_set.h"
#include "platform/store/session.h"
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

// The copy is no more open to others than the table it holds.
void keep_mode(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  const auto st = std::filesystem::status(from, ec);
  if (!ec && std::filesystem::exists(to, ec))
    std::filesystem::permissions(to, st.permissions(), ec);
}

void keep_modes(Context& cx, const std::string& table, const std::string& copy) {
  const std::string stem = text::left(table, text::length(table) - 4);
  keep_mode(data_file(cx, table), data_file(cx, copy + ".DBF"));
  for (const char* memo : {".FPT", ".DBT"})
    if (data_file_exists(cx, stem + memo) && data_file_exists(cx, copy + memo))
      keep_mode(data_file(cx, stem + memo), data_file(cx, copy + memo));
}

// Copies the damaged table's readable records into `copy`; true when the
// copy, read back from disk, holds every record that was read.
bool save_copy(Context& cx, store::Table& damaged, const std::string& name,
               const std::string& copy_name) {
  store::CreateOptions co;
  co.clock = &cx.clock();
  const std::filesystem::path copy = data_file(cx, copy_name + ".DBF");
  auto out = store::Table::create(copy, damaged.fields(), cx.errors(), co);
  if (!out) return false;
  keep_modes(cx, name, copy_name);
  CopyCount n = copy_records(damaged, *out, false);
  if (!n.complete() || !out->flush()) return false;
  out.reset();
  auto back = open_exclusive(cx, copy, true);
  return back && back->record_count() == n.read;
}

// The table's own files (table, memo, index) kept byte for byte while it is
// emptied and refilled, so that a repair that fails leaves them as they were.
class Originals {
 public:
  Originals(Context& cx, const std::string& table) : cx_(cx) {
    const std::string stem = text::left(table, text::length(table) - 4);
    for (const char* ext : {".DBF", ".FPT", ".DBT", ".CDX"}) {
      File f{stem + ext, data_file(cx, stem + ext), {}, false};
      f.kept = f.path;
      f.kept += ".napraw";
      std::error_code ec;
      // A repair cut short (its process killed) left the table as it was in
      // its kept copy: that goes back before anything is read.
      if (std::filesystem::exists(f.kept, ec)) {
        if (!std::filesystem::copy_file(f.kept, f.path,
                                        std::filesystem::copy_options::overwrite_existing, ec)) {
          ok_ = false;
          lost_ = true;  // the kept copy is the only whole one: it stays
        } else {
          std::filesystem::remove(f.kept, ec);
        }
      }
      if (ok_ && std::filesystem::exists(f.path, ec)) {
        // Made under another name and renamed, so a kept copy is always whole.
        std::filesystem::path part = f.kept;
        part += ".part";
        f.existed = std::filesystem::copy_file(
                        f.path, part, std::filesystem::copy_options::overwrite_existing, ec) &&
                    (std::filesystem::rename(part, f.kept, ec), !ec);
        if (!f.existed) ok_ = false;
      }
      files_.push_back(std::move(f));
    }
  }
  // Kept copies that could not be written back stay on disk.
  ~Originals() {
    std::error_code ec;
    for (const File& f : files_)
      if (f.existed && !lost_) std::filesystem::remove(f.kept, ec);
  }
  Originals(const Originals&) = delete;
  Originals& operator=(const Originals&) = delete;

  bool ok() const { return ok_; }
  // Written back in place (the same files, their modes kept); a file the
  // repair made anew is removed.
  bool restore() {
    bool all = true;
    std::error_code ec;
    for (const File& f : files_) {
      if (f.existed)
        all = std::filesystem::copy_file(f.kept, f.path,
                                         std::filesystem::copy_options::overwrite_existing, ec) &&
              all;
      else if (data_file_exists(cx_, f.name))
        std::filesystem::remove(data_file(cx_, f.name), ec);
    }
    lost_ = !all;
    return all;
  }
  // The name of the table's kept copy.
  std::string kept_name() const { return files_.front().kept.filename().string(); }

 private:
  struct File {
    std::string name;
    std::filesystem::path path, kept;
    bool existed;
  };
  Context& cx_;
  std::vector<File> files_;
  bool ok_ = true;
  bool lost_ = false;
};

bool refill(Context& cx, const std::filesystem::path& table, const std::filesystem::path& copy) {
  auto t = open_exclusive(cx, table, true);
  auto c = open_exclusive(cx, copy, true);
  if (!t || !c || !t->pack()) return false;
  CopyCount n = copy_records(*c, *t, false);
  return n.complete() && t->flush();
}

// The tags the catalogue gives the table, built anew in a new index file.
bool catalogue_tags(Context& cx, store::WorkArea& wa, const std::string& table) {
  std::vector<Tag> tags = tags_of(table);
  if (tags.empty()) return false;
  if (!cx.registry().has("cnv_nip")) register_key_functions(cx.registry());
  for (const Tag& t : tags) {
    auto key = key_expression(t.key);
    auto filter = filter_expression(t.filter);
    if (!key || !filter || !cx.session->index_on(wa, t.name, *key, *filter)) return false;
  }
  return true;
}

// Every tag of the refilled table built again from its records, the tags its
// index names or, when the index is lost or unreadable, the catalogue's; true
// only when each tag then holds one key per record.
bool rebuild_tags(Context& cx, const std::filesystem::path& table) {
  if (!cx.session) store::attach_session(cx);
  store::Session& s = *cx.session;
  store::UseOptions uo;
  uo.alias = "NAPRAW_TAB";
  uo.mode = store::OpenMode::Exclusive;
  uo.area = -1;
  bool ok = s.use(table, uo);
  if (store::WorkArea* wa = ok ? s.area(uo.alias) : nullptr) {
    std::filesystem::path cdx = table;
    cdx.replace_extension(".CDX");
    const bool indexed =
        (wa->table->table_flags() & 0x01) != 0 || data_file_exists(cx, cdx.string());
    if (wa->indexes)
      ok = s.reindex(*wa) && wa->indexes->verify();
    else if (indexed)
      ok = catalogue_tags(cx, *wa, text::upper(table.stem().string())) && wa->indexes &&
           wa->indexes->verify();
    s.close(wa->number);
  }
  return ok;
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
    // A memo or index left of an earlier copy would be written over too.
    bool taken = false;
    for (const char* ext : {".DBF", ".FPT", ".DBT", ".CDX"})
      taken = taken || data_file_exists(cx, name + ext);
    if (taken) continue;
    // Another station may make the same copy meanwhile.
    const NewFile made = create_new_file(data_file(cx, name + ".DBF"));
    if (made == NewFile::Made) return name;
    if (made == NewFile::Failed) return {};  // the folder takes no files
  }
  return {};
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
  if (copy.empty()) {
    wait.close();
    tell(cx, "Plik: " + name + " nie został naprawiony - brak wolnej nazwy dla kopii...",
         "Nic z tego...", 10);
    return;
  }
  std::filesystem::path table_path = data_file(cx, name);

  close_all(cx);
  // A fault met here is the repair's own outcome, not a new repair.
  Runtime& rt = runtime(cx);
  const bool handler = rt.handler_on;
  rt.handler_on = false;
  enum class Outcome {
    Done,
    Untagged,  // refilled, but its tags do not hold every record
    Unchanged,
    NotRestored,
    HeaderDamaged,
    Held
  } outcome = Outcome::Unchanged;
  Originals originals(cx, name);
  if (auto damaged = originals.ok() ? open_exclusive(cx, table_path, false) : nullptr) {
    // The table is emptied only once the copy is known to hold all it gave,
    // and its files are written back as they were when it cannot be refilled.
    bool refilled = false;
    if (save_copy(cx, *damaged, name, copy)) {
      const bool emptied = damaged->zap() && damaged->pack();
      damaged.reset();
      refilled = emptied && refill(cx, table_path, data_file(cx, copy + ".DBF"));
      if (refilled) outcome = rebuild_tags(cx, table_path) ? Outcome::Done : Outcome::Untagged;
    }
    damaged.reset();
    close_all(cx);
    if (!refilled && !originals.restore()) outcome = Outcome::NotRestored;
  } else if (originals.ok()) {
    const int why = cx.errors().last().number;
    outcome = why == err::kFileInUse || why == err::kTableLocked || why == err::kAccessDenied
                  ? Outcome::Held
                  : Outcome::HeaderDamaged;
  }
  close_all(cx);
  // The claimed copy left empty: no copy was begun.
  std::error_code ec;
  if (std::filesystem::file_size(data_file(cx, copy + ".DBF"), ec) == 0 && !ec)
    std::filesystem::remove(data_file(cx, copy + ".DBF"), ec);
  rt.handler_on = handler;
  wait.close();
  switch (outcome) {
    case Outcome::Done:
      tell(cx, "Plik: " + name + " został naprawiony, kopia dostępna jest w pliku: " + copy,
           "Gotowe...", 10);
      break;
    case Outcome::Untagged:
      tell(cx, "Plik: " + name + " nie został naprawiony, odczytane rekordy są w pliku: " + copy,
           "Nic z tego...", 10);
      break;
    case Outcome::Unchanged:
      if (data_file_exists(cx, copy + ".DBF"))
        tell(cx,
             "Plik: " + name +
                 " nie został naprawiony i pozostał bez zmian, odczytane rekordy są w pliku: " +
                 copy,
             "Nic z tego...", 10);
      else
        tell(cx, "Plik: " + name + " nie został naprawiony i pozostał bez zmian...",
             "Nic z tego...", 10);
      break;
    case Outcome::NotRestored:
      tell(cx,
           "Plik: " + name + " nie został naprawiony ani przywrócony, jego pierwotna postać jest " +
               "w pliku: " + originals.kept_name() + ", odczytane rekordy są w pliku: " + copy,
           "Nic z tego...", 10);
      break;
    case Outcome::HeaderDamaged:
      tell(cx,
           "Plik: " + name +
               " nie został naprawiony - jego nagłówek jest uszkodzony i nie da się odczytać "
               "rekordów...",
           "Nic z tego...", 10);
      break;
    case Outcome::Held:
      tell(cx, "Plik: " + name + " nie został naprawiony - tabela jest używana w innym miejscu...",
           "Nic z tego...", 10);
      break;
  }
}

}  // namespace qel::data
