// The state of the service request window zam_cz without its widgets: the
// vehicle and user shown, the urgency, the counters of waiting and worked
// requests, and the list ZAM_R of requests in work or done.
#pragma once
#include <filesystem>
#include <string>

#include "service/requests/service_requests.h"

namespace qel {
class Context;
}

namespace qel::service {

inline constexpr const char* kRequestList = "ZAM_R";
inline constexpr int kRequestListArea = 31214;

struct RequestCounters {
  int waiting = 0, in_work = 0;          // the whole folder
  int waiting_own = 0, in_work_own = 0;  // this vehicle
};

class RequestDesk {
 public:
  // The four opening arguments: car-service code, vehicle-sales code, the
  // planned date and time (not used in this role).
  RequestDesk(Context& cx, double vud, double yop);

  RequestForm form;
  bool can_send() const { return form.vud != 0 && form.yop != 0; }

  RequestCounters count() const;
  // "W TRAKCIE REALIZACJI" (state 1) or "ZREALIZOWANE" (state 2).
  bool done_mode() const { return done_mode_; }
  int listed() const { return listed_; }
  std::string list_heading() const;
  // The list rebuilt from the folder in the mode's state; the first row current.
  void rebuild();
  // "Odśwież": back to the requests in work. "Zmień zakres": the other state.
  void odswiez();
  void zmien_zakres();
  // The refresh hint: the requests in work differ from those listed.
  bool refresh_hinted() const;
  // Order by code (1) or by date (2), descending; kept for later rebuilds.
  void order_by(int tag);
  // The text of the list's current file; empty when it is gone.
  std::string current_text() const;
  Sent send();

 private:
  Context& cx_;
  std::filesystem::path folder_;
  bool done_mode_ = false;
  int listed_ = 0;
  int order_ = 1;
};

}  // namespace qel::service
