// The test-drive schedule poj_graf: the 22 slots of the vehicle-sales side
// (grf_nrp1..grf_nrp22, 0 unused), each slot's vehicle from PJ and its
// bookings of one day from SCH, placed on a bar from 06:00 to 22:00.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::crm {

inline constexpr int kSlots = 22;
inline constexpr int kBarMinutes = 960;  // 06:00 to 22:00

struct DriveBooking {
  uint32_t rec = 0;  // in SCH
  int from = 0;      // minutes after 06:00, clipped to the bar
  int length = 5;    // clipped, at least 5 minutes
  std::string tooltip;
  std::string comment;  // trimmed `opis`
  bool vip = false;
  double background = 0;  // the schedule entry's colour, by its CRM record
  // The tag's parts that do not depend on where the entry is drawn.
  std::string date, oznaczenie, godzina, hours, client, kln_opis;
};

struct DriveSlot {
  int slot = 0;
  double vehicle = 0;  // 0: the slot is not used
  std::string description;
  std::vector<DriveBooking> bookings;
};

// All 22 slots for day `dt`.
std::vector<DriveSlot> drive_schedule(Context& cx, Date dt);

// The entry's tag, with its left position `left` (in the bar's units).
std::string booking_tag(const DriveBooking& b, int left);

// The vehicle's description: trimmed model + " " + trimmed version from PJ;
// empty when it is not found.
std::string vehicle_description(Context& cx, double pozycja);
// The vehicle's class code `klasa` from PJ; empty when it is not found.
std::string vehicle_class(Context& cx, double pozycja);

}  // namespace qel::crm
