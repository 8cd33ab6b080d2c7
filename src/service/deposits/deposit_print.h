// The deposit document of the current deposit: dr_dpz, or dr_dpzl with the
// letterhead pictures, from reports/service over a one-row copy of the
// deposit, with the tyre lines, storage place and customer as named values.
#pragma once
#include <optional>
#include <string>

#include "platform/report/document.h"

namespace qel {
class Context;
}

namespace qel::service {

std::optional<report::Document> deposit_document(Context& cx, const std::string& magazyn,
                                                 const std::string& lokal);

}  // namespace qel::service
