// The vehicle-sales side's tables that CRM windows touch (the test-drive
// bookings SCH, the vehicles PJ): used under their alias when open, else
// opened shared from that side's database YOP.DBC in `ser_pth_yop` when it is
// there. Null when neither: the caller goes on without them.
#pragma once
#include <string>

namespace qel {
class Context;
}
namespace qel::store {
struct WorkArea;
}

namespace qel::crm {

store::WorkArea* vehicle_sales_area(Context& cx, const std::string& alias,
                                    const std::string& table);

inline store::WorkArea* bookings_area(Context& cx) {
  return vehicle_sales_area(cx, "SCH", "sch");
}

}  // namespace qel::crm
