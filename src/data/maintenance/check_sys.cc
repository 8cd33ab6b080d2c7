#include "data/maintenance/check_sys.h"

#include <algorithm>
#include <memory>
#include <set>

#include "data/catalogue/key_notation.h"
#include "data/catalogue/tag_list.h"
#include "data/errors/messages.h"
#include "data/errors/reactions.h"
#include "data/files.h"
#include "data/library/cnv_nip.h"
#include "data/maintenance/maintenance.h"
#include "data/rebuild/folders.h"
#include "data/rebuild/rebuild.h"
#include "data/run_state.h"
#include "data/runtime.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/cdx/cdx_file.h"
#include "platform/store/dbc.h"
#include "platform/store/index_set.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"

namespace qel::data {

namespace {

void tell(Context& cx, const std::string& text, const std::string& title, int seconds = 0) {
  if (cx.dialogs) cx.dialogs->tell(text, title, seconds);
}

void not_enough(Context& cx) {
  tell(cx, "Skorzystaj z opcji 'weryfikacja struktur", "Ta opcja nie wystarczy");
}

// The index pass's tags grouped by table, each table's in the list's sequence.
struct TableTags {
  std::string table;
  std::vector<Tag> tags;
};

std::vector<TableTags> tags_by_table(Context& cx) {
  std::vector<TableTags> out;
  auto add = [&out](Tag t) {
    auto it = std::find_if(out.begin(), out.end(),
                           [&](const TableTags& tt) { return tt.table == t.table; });
    if (it == out.end()) it = out.insert(out.end(), TableTags{t.table, {}});
    it->tags.push_back(std::move(t));
  };
  for (const TagRow& row : tag_rows()) {
    if (row.table != kGroupTable) {
      add(Tag{std::string(row.table), std::string(row.tag), std::string(row.key),
              std::string(row.filter)});
      continue;
    }
    // The group tables get their tag only when their file is in the data folder.
    for (int n = 1; n <= 9; ++n) {
      Tag t = group_tag(row, n);
      if (data_file_exists(cx, t.table + ".DBF")) add(std::move(t));
    }
  }
  return out;
}

// The tags a trusted structural index of the table holds already: none when
// it is missing, or was left with unwritten changes, or is damaged.
std::set<std::string> tags_held(Context& cx, const std::string& table_path) {
  std::set<std::string> held;
  const std::string cdx = table_path + ".CDX";
  if (!data_file_exists(cx, cdx)) return held;
  ErrorSink quiet;  // an unreadable index just means the tags must be built
  auto f = cdx::CdxFile::open(data_file(cx, cdx), quiet);
  if (!f || f->left_unwritten() || !f->check()) return held;
  for (const auto& t : f->tags()) held.insert(text::upper(t.name));
  return held;
}

// Builds the table's missing tags as kontrola does one by one, but from one
// read of the table for all of them. From a tag that fails on, what this
// built is taken out again and kontrola goes on tag by tag, so that the
// failure is reported as it always was and the tags keep their sequence.
void build_table_tags(Context& cx, const std::string& folder, const TableTags& tt) {
  Runtime& rt = runtime(cx);
  if (!rt.catalogued(tt.table)) return;
  const std::string table_path = folder + tt.table;
  const std::set<std::string> held = tags_held(cx, table_path);
  std::vector<const Tag*> missing;
  for (const Tag& t : tt.tags)
    if (!held.count(text::upper(t.name))) missing.push_back(&t);
  if (missing.empty()) return;
  auto one_by_one = [&](size_t from) {
    for (size_t i = from; i < missing.size(); ++i)
      kontrola(cx, tt.table, missing[i]->name, missing[i]->key, missing[i]->filter);
  };
  std::vector<cdx::TagSpec> specs;
  for (const Tag* t : missing) {
    auto k = key_expression(t->key);
    auto f = filter_expression(t->filter);
    if (!k || !f) break;
    cdx::TagSpec spec;
    spec.name = t->name;
    spec.key_expr = *k;
    spec.for_expr = *f;
    specs.push_back(std::move(spec));
  }
  if (specs.empty() || !open_dbf(cx, table_path, "E", "PLL_TMP")) return one_by_one(0);
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.cur();
  const std::filesystem::path note = data_file(cx, "ERROR_I.MEM");
  auto told = [&](size_t i) {
    show_line(cx, tt.table + "  " + missing[i]->name +
                      "      Testowanie systemu... S O R TO W A N I E...");
    vars::VarStore v(&cx.errors());
    v.declare("kli_tmp", Value(folder + missing[i]->name));
    v.save(note);
  };
  if (!wa->indexes) wa->indexes = std::make_unique<store::IndexSet>(cx, *wa->table, wa->alias);
  size_t made = 0;
  const bool ok = wa->indexes->create_tags(specs, made, true, told) && made == missing.size();
  std::error_code ec;
  std::filesystem::remove(note, ec);
  if (wa->indexes->has_file())
    wa->table->set_observer(wa->indexes.get());
  else
    wa->indexes.reset();
  for (size_t i = made; !ok && i < specs.size() && wa->indexes; ++i)
    if (wa->indexes->number_of(specs[i].name)) s.delete_tag(*wa, specs[i].name);
  s.close(s.area_of("PLL_TMP"));
  if (!ok) one_by_one(made);
}

void index_pass(Context& cx, const std::string& folder) {
  inde_dbf(cx, "E", folder);
  show_line(cx, "Testowanie systemu... C Z E K A J...");
  Runtime& rt = runtime(cx);
  rt.index_mode = "C";
  rt.index_folder = folder;
  for (const TableTags& tt : tags_by_table(cx)) build_table_tags(cx, folder, tt);
  show_line(cx, "");
}

// Option 1 and 11; false when the main container is incomplete.
bool index_files(Context& cx) {
  if (!container_complete(cx, "QEL")) {
    not_enough(cx);
    return false;
  }
  if (!open_container(cx, "QEL")) return false;
  index_pass(cx, "");
  reindex(cx, "MAGAZYNY", "");
  for (int n : warehouse_numbers(cx)) {
    std::string folder = warehouse_folder(n);
    if (!data_file_exists(cx, folder + "MAGAZYN.DBF")) continue;
    std::string base = container_of(folder);
    if (!container_complete(cx, base)) {
      not_enough(cx);
      continue;
    }
    if (open_container(cx, base)) index_pass(cx, folder);
  }
  close_all(cx);
  return true;
}

// MAGAZYNY without warehouse 0, packed, re-indexed, never empty.
void tidy_warehouse_list(Context& cx) {
  if (!open_dbf(cx, "MAGAZYNY", "E", "MGS")) return;
  store::Session& s = *cx.session;
  for (uint32_t r = 1; r <= s.reccount(); ++r) {
    s.go(r);
    auto v = s.field("", "magazyn");
    if (!s.deleted() && v && v->number() == 0) s.delete_record();
  }
  s.pack();
  bool empty = s.reccount() == 0;
  if (empty) {
    s.append_blank();
    s.replace("", {{"magazyn", Value(1)}, {"nazwa", Value("Magazyn podstawowy")}});
    s.unlock();
  }
  s.close(s.current());
  reindex(cx, "MAGAZYNY", "");
}

// The first sales header in file order without a stamp: data of an older version.
bool stamps_missing(Context& cx) {
  if (!open_dbf(cx, "FAKTURY", "E", "FAKT")) return false;
  store::Session& s = *cx.session;
  bool missing = false;
  if (s.reccount() > 0 && s.go(1)) {
    auto t = s.field("", "time_rej");
    missing = t && t->datetime().empty();
  }
  s.close(s.current());
  return missing;
}

void save_version(Context& cx) {
  if (!cx.vars) vars::attach_vars(cx);
  vars::VarStore& v = *cx.vars;
  if (!v.find("ver_sys")) v.declare("ver_sys", Value("QEL"));
  if (!v.find("ver_opis"))
    v.declare("ver_opis", Value("System ewidencji obrotu towarowego - magazyn"));
  v.set("ver_nr", Value(vars::var_text(cx, "ap_ver", "v.2.72e")));
  v.set("ver_dat", Value(vars::var_text(cx, "ap_ver_data", "2023.03.14")));
  v.save(data_file(cx, "VERSION.MEM"), vars::Selection::like("ver_*"));
}

void structures(Context& cx) {
  if (!container_complete(cx, "QEL")) {
    store::remove_table_files(data_file(cx, "QEL.DBC"));
    if (!store::Database::create(data_file(cx, "QEL.DBC"), cx.errors(), &cx.clock())) return;
    if (open_container(cx, "QEL")) dod_bazy(cx, "");
  }
  if (!open_container(cx, "QEL")) return;
  test_dbf(cx, "");
  if (runtime(cx).ended) return;
  tidy_warehouse_list(cx);
  bool fix = false;
  with_repeats(cx, [&] {
    if (!open_container(cx, "QEL")) return;
    index_pass(cx, "");
    fix = stamps_missing(cx) || fix;
  });
  std::set<int> numbers;
  if (open_container(cx, "QEL")) {
    reindex(cx, "MAGAZYNY", "");
    for (int n : warehouse_numbers(cx)) numbers.insert(n);
  }
  for (int n = 1; n <= 99 && !runtime(cx).ended; ++n) {
    if (!numbers.count(n) && !data_file_exists(cx, container_of(warehouse_folder(n)) + ".DBC"))
      continue;
    with_repeats(cx, [&] { gen_mag(cx, n, fix); });
  }
  close_all(cx);
  save_version(cx);
}

bool module_window_open(Context& cx) {
  if (!cx.windows) return false;
  for (const char* h : {"qel_obj", "spr_obj", "zak_obj", "arch_obj", "kas_obj"})
    if (cx.windows->is_open(h)) return true;
  return false;
}

// A procedure another subsystem provides, when it is registered.
void call(Context& cx, const char* name) {
  if (const Procedure* p = cx.registry().find(name)) {
    std::vector<Value> none;
    (*p)(cx, none);
  }
}

}  // namespace

bool open_container(Context& cx, const std::string& base) {
  Runtime& rt = runtime(cx);
  std::filesystem::path p = data_file(cx, base + ".DBC");
  rt.close_database(p);
  auto db = store::Database::open(p, cx.errors(), &cx.clock());
  if (!db) return false;
  rt.keep_database(std::move(db));
  return true;
}

void reindex(Context& cx, const std::string& table, const std::string& folder) {
  Runtime& rt = runtime(cx);
  for (const char* mode : {"E", "C"}) {
    rt.index_mode = mode;
    rt.index_folder = folder;
    for (const Tag& t : tags_of(table)) kontrola(cx, t.table, t.name, t.key, t.filter);
  }
}

std::vector<int> warehouse_numbers(Context& cx) {
  std::vector<int> out;
  if (open_dbf(cx, "MAGAZYNY", "E", "MGS")) {
    store::Session& s = *cx.session;
    for (uint32_t r = 1; r <= s.reccount(); ++r) {
      s.go(r);
      auto v = s.field("", "magazyn");
      int n = v ? static_cast<int>(v->number()) : 0;
      if (!s.deleted() && n >= 1 && n <= 99) out.push_back(n);
    }
    s.close(s.current());
  }
  if (out.empty()) out.push_back(1);
  return out;
}

void check_sys(Context& cx, int option) {
  close_all(cx);
  if (!cx.registry().has("cnv_nip")) register_key_functions(cx.registry());
  if (option != 11 && !administrator_granted(cx)) return;
  switch (option) {
    case 1:
    case 11:
      if (!index_files(cx)) return;
      break;
    case 2:
      structures(cx);
      break;
    case 3:
      blokada(cx);
      break;
    case 4:
      if (module_window_open(cx))
        tell(cx, "Pozamykaj wszystkie okna programu zanim zaczniesz definiować magazyny...",
             "Opcja niedostępna");
      else
        call(cx, "def_mags");
      break;
    case 5:
      call(cx, "imp_dat");
      break;
    default:
      return;
  }
  if (runtime(cx).ended) return;
  tell(cx, "Operacja zakończona, uruchom program ponownie...", "Gotowe...", 10);
  end_program(cx);
}

}  // namespace qel::data
