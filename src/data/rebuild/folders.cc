#include "data/rebuild/folders.h"

#include "data/library/text_functions.h"
#include "platform/text/codepage.h"

namespace qel::data {

bool is_container_folder(std::string_view folder) {
  return folder.empty() || (folder.size() == 7 && text::upper(folder.substr(0, 4)) == "MAG_");
}

bool is_work_file_folder(std::string_view folder) {
  return folder.size() >= 5 && text::upper(folder.substr(folder.size() - 5)) == "DOKS\\";
}

std::string container_of(std::string_view folder) {
  if (folder.empty()) return "QEL";
  return std::string(folder) + "QEL_" + std::string(folder.substr(4, 2));
}

std::string warehouse_folder(int n) {
  return "MAG_" + strzero(n, 2) + "\\";
}

}  // namespace qel::data
