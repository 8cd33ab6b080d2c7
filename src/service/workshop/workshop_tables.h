// The car-service tables the workshop windows read, beside those open_vud
// opens: operation lines ZLO, additional lines ZLOD, the operation catalogue
// OPER, the mechanics' time records LISTA_ZL, the service campaigns A_LIST
// and the vehicles they concern A_PART. Their opener on the
// car-service side provides them under these aliases; the list serves
// substitute folders for tests and benches. Also the cursors the print
// builds: the line cursor ROBD and the work-time cursor KCP.
#pragma once
#include <filesystem>
#include <span>

#include "service/tables/car_service_tables.h"

namespace qel {
class Context;
}

namespace qel::service {

std::span<const SiblingTable> workshop_tables();
const SiblingTable& robd_cursor();
const SiblingTable& kcp_cursor();

// Writes the workshop tables, empty with their tags, into `folder`.
bool make_workshop_tables(Context& cx, const std::filesystem::path& folder);
// Opens them from `folder` under their aliases, shared; false at the first failure.
bool open_workshop_tables(Context& cx, const std::filesystem::path& folder);

}  // namespace qel::service
