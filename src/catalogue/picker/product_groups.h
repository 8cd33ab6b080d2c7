// Product groups def_grup without the window: groups 0 to 999 in GRUPY
// (GRP), each defined by index ranges in GR_LISTA (GRI), and the goods list
// of one group in LIST_TOW (GRL), which one user at a time may hold: its
// exclusive opening is the lock.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::catalogue {

inline constexpr const char* kGroupList = "GRL";
inline constexpr int kLastGroup = 999;

// Adds group 0 "wszystkie towary" when it is missing.
void ensure_group_zero(Context& cx);

// "Dodaj grupę": the highest number plus 1; with 999 taken the lowest free
// number; nullopt (after a message) when every number is taken.
std::optional<int> propose_group(Context& cx);

// "Zapisz": adds the group when missing (with today's date), writes its name.
bool save_group(Context& cx, int number, const std::string& name);
// "Usuń grupę": refused (with its message) while ranges carry the number.
bool delete_group(Context& cx, int number);

struct IndexRange {
  uint32_t rec = 0;  // GR_LISTA record
  double from = 0, to = 0;
};
// The ranges of a group in the order they were entered.
std::vector<IndexRange> group_ranges(Context& cx, int group);
// Writes a range: a new one when `rec` is 0. The record written.
uint32_t save_range(Context& cx, int group, uint32_t rec, double from, double to);
bool delete_range(Context& cx, uint32_t rec);

// The department of an index when the highest index has `digits` digits.
double department(double ind, int digits);

// "Pokaż pełną listę": LIST_TOW opened exclusively as GRL, emptied and
// filled from the group's ranges by a walk of CENNIK's tag 1 over each
// range; left open in index order, its rows written out at the latest by
// close_group_list. nullopt (after the one-user message) when another user
// holds it; else the number of rows.
std::optional<int> build_group_list(Context& cx, int group);
void close_group_list(Context& cx);

}  // namespace qel::catalogue
