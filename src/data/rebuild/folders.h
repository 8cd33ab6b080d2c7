// The three kinds of folder the rebuild treats, by their text as the system
// writes it (relative to the data folder, ending in "\"):
//   ""            the data folder: the main container QEL.DBC
//   "MAG_nn\"     a warehouse folder (seven characters): its container QEL_nn.DBC
//   "…DOKS\"      a warehouse's work-file folder: free tables checked against templates
#pragma once
#include <string>
#include <string_view>

namespace qel::data {

bool is_container_folder(std::string_view folder);
bool is_work_file_folder(std::string_view folder);

// The container of a container folder without extension: "QEL" or "MAG_nn\QEL_nn".
std::string container_of(std::string_view folder);

// "MAG_nn\" for warehouse n (1 to 99).
std::string warehouse_folder(int n);

}  // namespace qel::data
