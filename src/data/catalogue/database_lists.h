// Which tables make up each database: the main database QEL.DBC (141
// entries), every warehouse database MAG_nn\QEL_nn.DBC (37) and the analysis
// folder (1), each in the sequence in which the verification builds them.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel::data {

std::span<const std::string_view> main_tables();
std::span<const std::string_view> warehouse_tables();
std::span<const std::string_view> analysis_tables();

// The list for a folder text: empty gives the main list; one whose last eight
// characters are "ANALIZA\" the analysis list; any other the warehouse list.
std::span<const std::string_view> tables_of_folder(std::string_view path_tmp);

// def_bazy: writes the folder's list into `bazy` from its first slot on
// (growing it when it is shorter; later slots are left as they are) and
// gives the count.
int def_bazy(std::string_view path_tmp, std::vector<std::string>& bazy);

}  // namespace qel::data
