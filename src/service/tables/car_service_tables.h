// The car-service database VUD.DBC, and its neighbours JUX.DBC and YOP.DBC,
// as this system sees them: the tables their openers open, with the fields
// and tags the service windows rely on. The sibling systems own them; this
// system never creates or re-indexes them in a real folder. The lists serve
// substitute databases for building and testing, which must order and find
// records as the siblings' do.
#pragma once
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/field.h"

namespace qel {
class Context;
}

namespace qel::service {

struct SiblingTag {
  std::string_view name;  // empty: an unnamed tag, numbered by its place
  std::string_view key;
  std::string_view filter;
};

struct SiblingTable {
  std::string_view file;    // upper case, without extension
  std::string_view fields;  // "NAME,TYPE,LEN[,DEC]" lines
  std::span<const SiblingTag> tags;
};

// Every table of the car-service database, in open_vud's order.
std::span<const SiblingTable> car_service_tables();
const SiblingTable* car_service_table(std::string_view file);
store::Structure structure_of(const SiblingTable& t);

// Writes a substitute car-service database (`base`.DBC and its tables,
// empty, with their tags) into `folder`; false at the first failure.
bool make_car_service_database(Context& cx, const std::filesystem::path& folder,
                               const std::string& base = "VUD");
// The production database JUX.DBC the same way: its orders, staff,
// reservation lines and RW list as the car service's, with its operations
// ZLEC_OP and machines MASZYNY.
bool make_production_database(Context& cx, const std::filesystem::path& folder);
// The vehicle-sales database YOP.DBC the same way: its car-release requests
// ZAM_WYD, which this system opens as ZMW.
bool make_vehicle_sales_database(Context& cx, const std::filesystem::path& folder);

}  // namespace qel::service
