#include <filesystem>

#include "data/files.h"
#include "data/maintenance/check_sys.h"
#include "data/maintenance/maintenance.h"
#include "data/rebuild/folders.h"
#include "data/rebuild/rebuild.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/dbc.h"

namespace qel::data {

void gen_mag(Context& cx, int n, bool fix) {
  std::string folder = warehouse_folder(n);
  std::string base = container_of(folder);
  std::error_code ec;
  if (!data_file_exists(cx, base + ".DBC")) {
    std::filesystem::create_directories(data_file(cx, folder), ec);
    if (!data_file_exists(cx, folder)) return;
    if (!store::Database::create(data_file(cx, base + ".DBC"), cx.errors(), &cx.clock())) return;
  }
  if (!open_container(cx, base)) return;
  test_dbf(cx, folder);
  inde_dbf(cx, "E", folder);
  inde_dbf(cx, "C", folder);
  if (fix) repair_stamps(cx, n);
  close_all(cx);
  std::string doks = folder + "DOKS\\";
  std::filesystem::create_directories(data_file(cx, doks), ec);
  if (data_file_exists(cx, doks)) test_dbf(cx, doks);
}

}  // namespace qel::data
