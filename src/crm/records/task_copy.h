// A copy of a task into a list cursor (TCRM, CRD, TCR): every field the
// cursor shares with the source, its record number in `rekord` and the
// origin mark glob_tcrm in `typ_crm`. The source stays selected on its record.
#pragma once
#include <string_view>

namespace qel {
class Context;
}

namespace qel::crm {

bool copy_task(Context& cx, std::string_view source, std::string_view target);

// The current row of a list cursor read again from its task in CRM (by
// `rekord`): every field they share. False when the task is not there.
bool refresh_copy(Context& cx, std::string_view target);

}  // namespace qel::crm
