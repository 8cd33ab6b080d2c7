#include "data/rebuild/container_links.h"

#include "data/errors/reactions.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/dbc.h"
#include "platform/store/table.h"

namespace qel::data {

bool release_table(Context& cx, const std::filesystem::path& dbf) {
  store::OpenOptions oo;
  oo.check_header = false;
  oo.clock = &cx.clock();
  auto t = store::Table::open(dbf, store::OpenMode::Exclusive, cx.errors(), oo);
  if (!t) return false;
  if (!t->backlink().empty()) t->set_backlink("");
  return true;
}

void detach_table(Context& cx, const std::string& name, const std::filesystem::path& dbf) {
  Runtime& rt = runtime(cx);
  store::Database* db = rt.current_database();
  if (db && rt.catalogued(name) && db->remove_table(name, false)) rt.note_catalogued(name, false);
  release_table(cx, dbf);
}

bool attach_table(Context& cx, const std::string& name, const std::filesystem::path& dbf) {
  Runtime& rt = runtime(cx);
  store::Database* db = rt.current_database();
  if (!db) return false;
  if (rt.catalogued(name)) return true;
  if (db->add_table(dbf)) {
    rt.note_catalogued(name, true);
    return true;
  }
  cx.errors().raise(err_num::kOtherContainer,
                    "Tabela '" + dbf.string() + "' nie została dołączona do bazy danych.",
                    "ADD TABLE", "dod_bazy");
  return false;
}

}  // namespace qel::data
