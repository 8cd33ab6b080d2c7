// The vehicle picker get_sam: the vehicles of PJ whose status fits the kind
// of search, copied once into PJ_TMP, searched by any part of their numbers
// and names, optionally narrowed to the matches.
#pragma once
#include <cstdint>
#include <string>

namespace qel {
class Context;
}

namespace qel::crm {

inline constexpr const char* kVehicleList = "PJ_TMP";

// Whether a vehicle of `status` is listed for kind `rodz` ("Z", "S", "W", other).
bool vehicle_listed(const std::string& rodz, const std::string& status);
std::string vehicle_picker_caption(const std::string& rodz);

// PJ_TMP made anew with the listed vehicles; their number (0 without PJ).
int fill_vehicle_list(Context& cx, const std::string& rodz);

// The current PJ_TMP row's searched text: number, chassis, commission,
// registration, mark, make, model, version, in upper case.
std::string vehicle_search_text(Context& cx);

// The search over PJ_TMP the picker keeps.
class VehicleSearch {
 public:
  explicit VehicleSearch(Context& cx) : cx_(cx) {}
  // A new search text (typed): the filter goes, the first match becomes
  // current; false when none (then no row is current, the text is forgotten).
  bool find(const std::string& typed);
  // The next match after the current row; false when none (the filter goes).
  bool next();
  // Narrows the list to the matches of the kept text, or shows all again.
  void set_filter(bool on);
  bool filtered() const { return filtered_; }
  const std::string& text() const { return text_; }

 private:
  bool matches();

  Context& cx_;
  std::string text_;
  bool filtered_ = false;
};

// The details line of the current row: trimmed make, model, version.
std::string vehicle_line(Context& cx);

}  // namespace qel::crm
