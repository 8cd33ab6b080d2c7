#include "data/catalogue/key_notation.h"
#include "data/catalogue/tag_list.h"
#include "data/errors/reactions.h"
#include "data/files.h"
#include "data/rebuild/rebuild.h"
#include "data/runtime.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/store/cdx/cdx_file.h"
#include "platform/store/index_set.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"

namespace qel::data {

namespace {

constexpr const char* kTagFile = "ERROR_I.MEM";

// ERROR_I.MEM with kli_tmp, the tag being built; erased once it is built.
void note_tag(Context& cx, const std::string& tag_path) {
  vars::VarStore note(&cx.errors());
  note.declare("kli_tmp", Value(tag_path));
  note.save(data_file(cx, kTagFile));
}

void refuse(Context& cx, const std::string& table_path, const std::string& tag_path) {
  if (cx.dialogs)
    cx.dialogs->tell("Nie udała się indeksacja pliku: " + table_path + " " + tag_path,
                     "SĄ PROBLEMY !!!");
}

bool build(Context& cx, const std::string& name, std::string_view key, std::string_view filter) {
  auto k = key_expression(key);
  auto f = filter_expression(filter);
  store::WorkArea* wa = cx.session->cur();
  if (!k || !f || !wa) return false;
  return cx.session->index_on(*wa, name, *k, *f);
}

// Does the table's structural index hold the tag already, in a file that
// can be trusted? One an exclusive writer left with changes it never wrote,
// or with a damaged tree, has its tags built again.
bool has_tag(Context& cx, const std::string& table_path, std::string_view tag) {
  std::string cdx = table_path + ".CDX";
  if (!data_file_exists(cx, cdx)) return false;
  ErrorSink quiet;  // an unreadable index just means the tag must be built
  auto f = cdx::CdxFile::open(data_file(cx, cdx), quiet);
  if (!f || f->left_unwritten() || !f->check()) return false;
  for (const auto& t : f->tags())
    if (text::upper(t.name) == text::upper(tag)) return true;
  return false;
}

// The tag just built holds one key for every record it covers.
bool holds_every_record(Context& cx, std::string_view tag) {
  store::WorkArea* wa = cx.session->cur();
  return wa && wa->indexes && wa->indexes->verify(tag);
}

}  // namespace

bool kontrola(Context& cx, std::string_view table, std::string_view tag, std::string_view key,
              std::string_view filter) {
  Runtime& rt = runtime(cx);
  if (!rt.catalogued(std::string(table))) return false;
  const std::string folder = rt.index_folder;
  const std::string table_path = folder + std::string(table);
  const std::string tag_path = folder + std::string(tag);
  const bool create = rt.index_mode == "C";
  if (create && has_tag(cx, table_path, tag)) return true;
  show_line(cx, std::string(table) + "  " + std::string(tag) +
                    (create ? "      Testowanie systemu... S O R TO W A N I E..."
                            : "      Testowanie systemu... C Z Y S Z C Z E N I E..."));
  if (!open_dbf(cx, table_path, "E", "PLL_TMP")) {
    refuse(cx, table_path, tag_path);
    return false;
  }
  bool ok = true;
  if (create) {
    note_tag(cx, tag_path);
    ok = build(cx, std::string(tag), key, filter) && holds_every_record(cx, tag);
    std::error_code ec;
    std::filesystem::remove(data_file(cx, kTagFile), ec);
    if (!ok)
      cx.errors().raise(err_num::kIndexStale, "Nie można zbudować znacznika " + tag_path + ".",
                        "INDEX ON", "kontrola");
  } else if (store::WorkArea* wa = cx.session->cur(); wa && wa->indexes) {
    ok = cx.session->delete_tag(*wa, "");
  }
  cx.session->close(cx.session->area_of("PLL_TMP"));
  return ok;
}

void inde_dbf_bis(Context& cx, std::string_view mode, std::string_view folder) {
  Runtime& rt = runtime(cx);
  rt.index_mode = std::string(mode);
  rt.index_folder = std::string(folder);
  for (const TagRow& row : tag_rows()) {
    if (row.table != kGroupTable) {
      kontrola(cx, row.table, row.tag, row.key, row.filter);
      continue;
    }
    // The group tables get their tag only when their file is in the data folder.
    for (int n = 1; n <= 9; ++n) {
      Tag t = group_tag(row, n);
      if (data_file_exists(cx, t.table + ".DBF")) kontrola(cx, t.table, t.name, t.key, t.filter);
    }
  }
}

void inde_dbf(Context& cx, std::string_view mode, std::string_view folder) {
  show_line(cx, "Testowanie systemu... C Z E K A J...");
  inde_dbf_bis(cx, mode, folder);
  show_line(cx, "");
}

}  // namespace qel::data
