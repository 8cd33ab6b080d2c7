// The service campaigns of one vehicle (pok_aks) without the window: the
// positions of A_PART found by the vehicle identification number, unsettled
// first, nine of them shown with their campaign from A_LIST, counts over all;
// saving writes every shown mark and stamps a first settlement.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::service {

inline constexpr int kCampaignRows = 9;

struct CampaignRow {
  uint32_t rec = 0;  // the A_PART record shown; 0 for an empty row
  std::string oznaczenie, opis_1, opis_2, opis_3;
  Date data;
  std::string mark;
  bool unsettled = false;  // filled by the first pass: its descriptions are red
};

struct Campaigns {
  std::array<CampaignRow, kCampaignRows> rows;
  int all = 0, open = 0;
};

Campaigns find_campaigns(Context& cx, const std::string& vin);
// "Razem akcji: <all> / <open>".
std::string campaign_count_text(const Campaigns& c);
// "Zapisz": the marks of the filled rows into their positions, flushed.
void save_campaign_marks(Context& cx, const Campaigns& c);

}  // namespace qel::service
