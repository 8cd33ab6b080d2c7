#include "data/maintenance/check_sys.h"

#include <set>

#include "data/catalogue/tag_list.h"
#include "data/errors/messages.h"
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
#include "platform/store/dbc.h"
#include "platform/store/session.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"

namespace qel::data {

namespace {

void tell(Context& cx, const std::string& text, const std::string& title, int seconds = 0) {
  if (cx.dialogs) cx.dialogs->tell(text, title, seconds);
}

void not_enough(Context& cx) {
  tell(cx, "Skorzystaj z opcji 'weryfikacja struktur", "Ta opcja nie wystarczy");
}

void index_pass(Context& cx, const std::string& folder) {
  inde_dbf(cx, "E", folder);
  inde_dbf(cx, "C", folder);
}

std::string var_text(Context& cx, const char* name, const char* fallback) {
  const Value* v = cx.vars ? cx.vars->find(name) : nullptr;
  return v && v->is_text() ? v->text() : fallback;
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
  v.set("ver_nr", Value(var_text(cx, "ap_ver", "v.2.72e")));
  v.set("ver_dat", Value(var_text(cx, "ap_ver_data", "2023.03.14")));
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
