// The filtered list's copy of the tasks matching one key, the cursor TCRM:
// the most urgent waiting tasks ("PIL"), or the tasks of one day ("DAY"),
// client ("KTR"), category ("KAT"), employee ("PRC") or contract ("KON"),
// narrowed to the first ticked status, latest due date first. CRM keeps its
// record and its order.
#pragma once
#include <array>
#include <string>

namespace qel {
class Context;
}

namespace qel::crm {

inline constexpr const char* kFilterList = "TCRM";

struct TaskFilter {
  std::string mode;  // PIL DAY KTR KAT PRC KON
  std::string key;
  std::array<bool, 3> boxes{};  // waiting, in progress, realised

  // From the opener's three digits "1"/"0".
  static std::array<bool, 3> boxes_of(const std::string& digits);
};

// "CRM - filtr: " with the mode's word, the key and, for a client, its names.
std::string filter_caption(Context& cx, const TaskFilter& f);

// Rebuilds TCRM; the number of rows, -1 when CRM is not open.
int build_filter_list(Context& cx, const TaskFilter& f);

}  // namespace qel::crm
