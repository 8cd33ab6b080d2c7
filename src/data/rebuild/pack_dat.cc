#include "data/catalogue/database_lists.h"
#include "data/files.h"
#include "data/rebuild/rebuild.h"
#include "data/runtime.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/store/session.h"

namespace qel::data {

void pack_dat(Context& cx, std::string_view kind, std::string_view folder) {
  if (kind != "P") return;
  Runtime& rt = runtime(cx);
  bool check = rt.check_header;
  rt.check_header = false;
  for (std::string_view t : tables_of_folder(folder)) {
    std::string path = std::string(folder) + std::string(t);
    show_line(cx, path);
    if (!data_file_exists(cx, path + ".DBF")) continue;
    if (open_dbf(cx, path, "E", "TMP")) {
      cx.session->pack();
      cx.session->close(cx.session->current());
    }
  }
  show_line(cx, "");
  rt.check_header = check;
}

}  // namespace qel::data
