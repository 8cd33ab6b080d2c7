/*
 * Copies the fitting rows of PJ into the cursor PJ_TMP and searches that copy. The current row of
 * PJ_TMP is the shared state: filling leaves it at the top, find() and next() move it to a match,
 * and the text functions read whatever row it stands on. fill_vehicle_list() has to come first,
 * since the others answer empty or false when the cursor cannot be opened. The filter and the
 * search use the same test, so both follow the last text given to find().
 */
#include "crm/vehicle/vehicle_picker.h"

#include "crm/records/sibling_tables.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

std::string t(store::Session& s, const char* f) {
  return text::alltrim(shell::lib::field_text(s, kVehicleList, f));
}

}  // namespace

// Only kind "W" ignores case, and it looks at the first letter alone, so "DPZ" passes there
// through its D. For "Z" and "S" the first letter must be a capital, with "DPZ" accepted by both.
// Any other kind, the empty one included, lists every vehicle.
bool vehicle_listed(const std::string& rodz, const std::string& status) {
  const std::string st = text::alltrim(status);
  const std::string first = text::upper(text::left(st, 1));
  const std::string r = text::alltrim(rodz);
  if (r == "Z") return text::left(st, 1) == "Z" || st == "DPZ";
  if (r == "S") return text::left(st, 1) == "M" || st == "DPZ";
  if (r == "W") return first == "M" || first == "Z" || first == "N" || first == "D";
  return true;
}

std::string vehicle_picker_caption(const std::string& rodz) {
  const std::string r = text::alltrim(rodz);
  if (r == "Z") return "Znajdź samochód, który możnaby kupić";
  if (r == "S") return "Znajdź samochód, który możnaby sprzedać";
  return "Znajdź samochód";
}

int fill_vehicle_list(Context& cx, const std::string& rodz) {
  store::Session& s = *cx.session;
  store::WorkArea* pj = vehicle_sales_area(cx, "PJ", "pojazdy");
  store::AreaGuard keep(s);
  // A cursor left from an earlier picker is closed first, because the new one takes the same
  // alias.
  if (const int a = s.area_of(kVehicleList)) s.close(a);
  if (!pj) {
    s.select(0);
    // Without PJ an empty cursor is still made, so that a grid opened over the alias finds an
    // area.
    s.create_cursor(kVehicleList, {{"POZYCJA", 'N', 6}, {"STATUS", 'C', 3}});
    return 0;
  }
  const store::Structure st = pj->table->fields();
  s.select(0);
  if (!s.create_cursor(kVehicleList, st)) return 0;
  int n = 0;
  shell::lib::RecordGuard back(s, "PJ");
  s.scan(*pj, [&] {
    // Returning true goes on to the next row; this one is passed over without being counted.
    if (!vehicle_listed(rodz, shell::lib::field_text(s, "PJ", "status"))) return true;
    trade::Fields v;
    for (const auto& f : st)
      if (f.type != '0')
        if (auto x = s.field("PJ", f.name)) v.emplace_back(f.name, *x);
    if (s.append_blank(kVehicleList)) {
      s.replace(kVehicleList, v);
      s.unlock(kVehicleList);
      ++n;
    }
    return true;
  });
  s.go_top(kVehicleList);
  return n;
}

std::string vehicle_search_text(Context& cx) {
  store::Session& s = *cx.session;
  if (!shell::lib::open_area(s, kVehicleList) || s.eof(kVehicleList)) return "";
  // Commission number 123 is searched as 0000000123, the way the grid shows it, so the short and
  // the padded form are both found.
  const std::string komis = text::pad_left(
      text::alltrim(text::str(shell::lib::field_number(s, kVehicleList, "nr_komis"), 10)), 10, '0');
  // The parts are joined without separators, so a match may run across two of them: make "VW" and
  // model "Golf" give "VWGOLF", found by "VWG".
  return text::upper(text::str(shell::lib::field_number(s, kVehicleList, "pozycja"), 6) +
                     t(s, "nr_podw") + komis +
                     shell::lib::field_text(s, kVehicleList, "nr_rej_pl") + t(s, "job_num") +
                     t(s, "marka") + t(s, "model") + t(s, "wersja"));
}

std::string vehicle_line(Context& cx) {
  store::Session& s = *cx.session;
  if (!shell::lib::open_area(s, kVehicleList) || s.eof(kVehicleList)) return "";
  return t(s, "marka") + " " + t(s, "model") + " " + t(s, "wersja");
}

// An empty text matches no row, not all of them.
bool VehicleSearch::matches() {
  return !text_.empty() && vehicle_search_text(cx_).find(text_) != std::string::npos;
}

bool VehicleSearch::find(const std::string& typed) {
  store::Session& s = *cx_.session;
  text_ = text::upper(text::alltrim(typed));
  // The old filter has to go before the scan, or rows it hides could not be found for the new
  // text.
  if (filtered_) set_filter(false);
  if (!shell::lib::open_area(s, kVehicleList)) return false;
  for (s.go_top(kVehicleList); !s.eof(kVehicleList); s.skip(1, kVehicleList))
    if (matches()) return true;
  text_.clear();
  return false;
}

bool VehicleSearch::next() {
  store::Session& s = *cx_.session;
  if (!shell::lib::open_area(s, kVehicleList) || s.eof(kVehicleList)) return false;
  // Steps off the current row before testing, otherwise the same match would be found again for
  // ever.
  for (s.skip(1, kVehicleList); !s.eof(kVehicleList); s.skip(1, kVehicleList))
    if (matches()) return true;
  if (filtered_) {
    // Dropping the filter goes to the top row, so the position is moved past the end again, where
    // the loop also ends when no filter is set. The text is kept, unlike after a failed find().
    set_filter(false);
    s.go_bottom(kVehicleList);
    s.skip(1, kVehicleList);  // no row current
  }
  return false;
}

void VehicleSearch::set_filter(bool on) {
  store::Session& s = *cx_.session;
  store::WorkArea* wa = shell::lib::open_area(s, kVehicleList);
  if (!wa) return;
  filtered_ = on;
  if (on)
    s.set_filter(
        *wa, [this] { return matches(); }, "vehicle search");
  else
    s.set_filter(*wa, {}, {});
  s.go_top(kVehicleList);
}

}  // namespace qel::crm
