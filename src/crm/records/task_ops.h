// The operations that move a task of CRM through its statuses, each with the
// stamps its actor and moment leave on the record.
//
// Every operation works on a record given by its number: it locks the
// record (waiting as the engine waits), reads it again under the lock and
// writes only while the status it starts from is still there, so that of
// two stations acting on one task the second is told and changes nothing.
// The alias CRM keeps its order; the current record is the one acted on.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/date.h"
#include "trade/trade_env.h"

namespace qel {
class Context;
}

namespace qel::crm {

inline constexpr const char* kCrm = "CRM";

// Who acts: has_user, has_prac and the first name and surname.
struct Actor {
  std::string user;
  double prac = 0;
  std::string name;
};
Actor actor_of(Context& cx);

enum class Outcome {
  Done,
  StatusChanged,  // another station moved the task meanwhile: nothing written
  Locked,         // the record's lock could not be had: nothing written
  Missing,        // no such record, or CRM is not open
};

// The message of an outcome other than Done, as the windows show it.
std::string outcome_text(Outcome o);

// Writes `values(status)` into record `rec` under its lock when its status,
// read again under the lock, is one of `from`; the values are built from the
// re-read record, so they never rest on a copy another station has changed.
Outcome write_task(Context& cx, uint32_t rec, const std::vector<std::string>& from,
                   const std::function<trade::Fields(const std::string& status)>& values);

// The fields of a change by `who` at `now`: time_upd and stamp_upd.
trade::Fields change_stamps(DateTime now);

// "NEW" to "AKT" with the take-over comment.
Outcome take_task(Context& cx, uint32_t rec, const std::string& comment, DateTime now);

// "NEW" or "AKT" to "DEL" (the CRM window's deletion); a predecessor in
// "OLD" goes back to "AKT" (restore_predecessor). `restored` tells whether it did.
Outcome delete_task(Context& cx, uint32_t rec, DateTime now, bool* restored = nullptr,
                    const std::vector<std::string>& from = {"NEW", "AKT"});

// The predecessor of a task whose time_prev is `link`: the record whose
// time_next is that moment (order 10); 0 when none.
uint32_t predecessor_of(Context& cx, DateTime link);
// Gives an "OLD" predecessor back to realisation; others stay as they are.
Outcome restore_predecessor(Context& cx, DateTime link, DateTime now);

// A correction: the status's text field (tresc, tresc_akt, tresc_kon) keeps
// its old text above the correction header; `more` are the content fields
// the correction writes besides. Any status but "DEL".
// `from`: the statuses the record may have (the one a dialog loaded it in).
Outcome correct_task(Context& cx, uint32_t rec, const std::string& new_text, DateTime now,
                     const trade::Fields& more = {},
                     const std::vector<std::string>& from = {"NEW", "AKT", "OLD"});

// "DEL" back to "NEW" (the details dialog's restore).
Outcome undelete_task(Context& cx, uint32_t rec, DateTime now);

// A shown "OLD" record without realisation data gets its due moment as
// time_kon and its registering user as user_kon, stamped as a change.
void complete_done(Context& cx, uint32_t rec);

// Of a text field name by status: "NEW" tresc, "AKT" tresc_akt, others tresc_kon.
const char* text_field_of(std::string_view status);

}  // namespace qel::crm
