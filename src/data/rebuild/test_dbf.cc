#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>

#include "data/catalogue/catalogue.h"
#include "data/catalogue/database_lists.h"
#include "data/errors/reactions.h"
#include "data/files.h"
#include "data/rebuild/container_links.h"
#include "data/rebuild/folders.h"
#include "data/rebuild/rebuild.h"
#include "data/rebuild/scratch.h"
#include "data/runtime.h"
#include "data/tables/record_copy.h"
#include "platform/core/context.h"
#include "platform/store/dbc.h"
#include "platform/store/table.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"

namespace qel::data {

namespace {

namespace fs = std::filesystem;

std::unique_ptr<store::Table> open_exclusive(Context& cx, const fs::path& p) {
  store::OpenOptions oo;
  oo.check_header = runtime(cx).check_header;
  oo.clock = &cx.clock();
  return store::Table::open(p, store::OpenMode::Exclusive, cx.errors(), oo);
}

std::unique_ptr<store::Table> create(Context& cx, const fs::path& p, const store::Structure& s) {
  store::CreateOptions co;
  co.clock = &cx.clock();
  return store::Table::create(p, s, cx.errors(), co);
}

// The memo file beside a table, named as the table is ("x.DBF" → "x.FPT").
fs::path memo_of(const fs::path& dbf) {
  fs::path m = dbf;
  std::string ext = dbf.extension().string();
  m.replace_extension(
      !ext.empty() && std::islower(static_cast<unsigned char>(ext.back())) ? ".fpt" : ".FPT");
  return m;
}

bool file_exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// Moves AKUKU (and its memo file) into the old table's place.
bool take_place(const fs::path& akuku, const fs::path& dbf) {
  std::error_code ec;
  store::remove_table_files(dbf);
  fs::rename(akuku, dbf, ec);
  if (ec) return false;
  fs::path memo = memo_of(akuku);
  if (!file_exists(memo)) memo.replace_extension(".fpt");
  if (file_exists(memo)) fs::rename(memo, memo_of(dbf), ec);
  return !ec;
}

// Converts the old table through AKUKU when their record sizes differ;
// `before_replace` runs once the old table is known to need replacing.
void convert(Context& cx, const fs::path& dbf, const store::Structure& s,
             const std::function<void()>& before_replace) {
  fs::path akuku = data_file(cx, "AKUKU.DBF");
  auto work = create(cx, akuku, s);
  auto old = work ? open_exclusive(cx, dbf) : nullptr;
  if (!work || !old || work->record_length() == old->record_length()) {
    work.reset();
    store::remove_table_files(akuku);
    return;
  }
  show_line(cx, dbf.string() + "     Konwersja danych");
  old.reset();
  before_replace();
  old = open_exclusive(cx, dbf);
  work->zap();
  CopyCount n = old ? copy_records(*old, *work, true) : CopyCount{1, 0};
  // The old file goes only once its replacement holds every record.
  bool whole = old && n.complete() && work->record_count() == old->record_count() && work->flush();
  old.reset();
  work.reset();
  if (!whole || !take_place(akuku, dbf)) {
    store::remove_table_files(akuku);
    cx.errors().raise(err_num::kTableFileMissing,
                      "Tabela '" + dbf.string() + "' nie została przekształcona.", "test_dbf2",
                      "test_dbf2");
  }
}

bool is_work_file(const std::string& file, std::string_view prefix) {
  std::string up = text::upper(file);
  return up.size() == 12 && up.substr(0, 2) == prefix && up.substr(8) == ".DBF";
}

void test_work_files(Context& cx, std::string_view folder) {
  const std::pair<std::string_view, std::string_view> kTemplates[] = {
      {"FA", "FAKTURA"}, {"MA", "DOKUMENT"}, {"BF", "BUFOR"}, {"BM", "BUFOR_M"}};
  fs::path dir = data_file(cx, folder);
  std::error_code ec;
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir, ec))
    files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  for (auto [prefix, tmpl] : kTemplates)
    for (const std::string& f : files)
      if (is_work_file(f, prefix)) test_dbf2(cx, f.substr(0, 8), folder, tmpl);
}

}  // namespace

std::string test_dbf2(Context& cx, std::string_view name, std::string_view folder,
                      std::string_view template_name) {
  std::string table(name);
  fs::path dbf = data_file(cx, std::string(folder) + table + ".DBF");
  bool container = is_container_folder(folder);

  std::vector<std::string> lines(kStructureSlots, " ");
  int n = def_baza(template_name.empty() ? name : template_name, lines);
  if (n == 0) {
    if (cx.dialogs) cx.dialogs->tell("Nie znalazłem definicji struktury zbioru " + table);
    end_program(cx);
    return {};
  }
  lines.resize(static_cast<size_t>(n));
  auto s = write_tmp_s(cx, lines);
  if (!s) return {};
  if (!file_exists(dbf)) {
    create(cx, dbf, *s);
  } else {
    // A table that is replaced leaves the container first; one that stays
    // keeps its place, so that an up-to-date database is only read.
    convert(cx, dbf, *s, [&] {
      if (container) detach_table(cx, table, dbf);
    });
  }
  if (container && file_exists(dbf) && !runtime(cx).catalogued(table)) {
    release_table(cx, dbf);
    attach_table(cx, table, dbf);
  }
  erase_tmp_s(cx);
  return {};
}

void test_dbf(Context& cx, std::string_view folder) {
  show_line(cx, "Testowanie systemu... C Z E K A J...");
  if (is_work_file_folder(folder)) {
    test_work_files(cx, folder);
  } else {
    for (std::string_view t : tables_of_folder(folder)) {
      if (runtime(cx).ended) break;
      show_line(cx, "[" + std::string(folder) + " ] " + std::string(t) +
                        "    Sprawdzanie struktury pliku");
      test_dbf2(cx, t, folder);
    }
  }
  show_line(cx, "");
}

void dod_bazy(Context& cx, std::string_view folder) {
  Runtime& rt = runtime(cx);
  bool check = rt.check_header;
  rt.check_header = false;
  for (std::string_view t : tables_of_folder(folder)) {
    fs::path dbf = data_file(cx, std::string(folder) + std::string(t) + ".DBF");
    if (!file_exists(dbf) || rt.catalogued(std::string(t))) continue;
    release_table(cx, dbf);
    attach_table(cx, std::string(t), dbf);
  }
  rt.check_header = check;
}

}  // namespace qel::data
