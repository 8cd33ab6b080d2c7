// The car-release requests of the vehicle-sales system (ZAM_WYD, alias ZMW)
// as the store sees them, without a window: the list ZAM_R of requests in
// work or finished under the site filter, the details of one, the comments
// and the store's acceptance. Comments are only ever appended.
//
// The acceptance reads the request again under its record lock: one that
// another station accepted since the list was built is not accepted twice.
#pragma once
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::service {

inline constexpr const char* kReleaseList = "ZAM_R";
inline constexpr int kReleaseListArea = 31219;

// Whether a request of `serwis` passes the site filter `sites` (site digits).
bool site_listed(const std::string& sites, double serwis);

struct ReleaseDetails {
  bool present = false;
  std::string status, zamowienie, data, pojazd, vin, silnik, typ, platne, zadanie, koment;
  std::string vud_przyjeto, qel_przyjeto;  // time and employee name
  bool may_comment = false, may_accept = false;
  std::string accept_caption = "Akceptacja";
};

class ReleaseRequests {
 public:
  explicit ReleaseRequests(Context& cx);

  bool all_mode() const { return all_; }
  std::string heading() const { return all_ ? "WSZYSTKIE ZAMÓWIENIA" : "ZAMÓWIENIA W TOKU"; }
  int rebuild();
  void zmien_zakres();
  ReleaseDetails current() const;

  enum class Step { Done, Empty, Refused };
  Step dodaj_komentarz(const std::string& comment);
  Step akceptacja(const std::string& comment);

 private:
  bool go_request() const;

  Context& cx_;
  bool all_ = false;
};

}  // namespace qel::service
