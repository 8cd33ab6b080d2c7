// How a task reads in the CRM lists and the CRM window's detail panel: the
// 21 list columns, the task, closing and history texts, and the client's
// card as the panel shows it. Every list of tasks (the CRM window, the
// filtered list, the client's records) composes its rows here.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace qel {
class Context;
}

namespace qel::crm {

// A field of the task shown (a record of CRM or a copy of one).
using TaskFields = std::function<Value(std::string_view field)>;
// The task fields of the current record of an alias.
TaskFields fields_of(Context& cx, std::string_view alias);

inline constexpr int kColumns = 21;
extern const std::array<const char*, kColumns> kColumnHeaders;
// The texts of the 21 columns of a task's row.
std::array<std::string, kColumns> task_row(const TaskFields& f);

// "Termin: … Godzina: …" with the duration, a line break and the task text.
std::string task_box(const TaskFields& f);
// The closing box: for "OLD" the consents and the satisfaction (as its
// text, or as the stored digit), then tresc_kon.
std::string closing_box(const TaskFields& f, bool level_as_text = true);
// The satisfaction text of `poziom`.
std::string satisfaction(std::string_view poziom);
// The history: registered, corrected, in progress, done, deleted, each with
// the moment and the user's name from KODY.
std::string history_box(Context& cx, const TaskFields& f);

// A consent of a card: 'T' ticked, 'N' cleared, anything else undetermined.
enum class Consent { Given, Refused, Unknown };
Consent consent_of(std::string_view v);

// The client's card as the panel shows it.
struct ClientCard {
  bool found = false;
  std::string description;
  Consent zgoda = Consent::Unknown, zgoda_2 = Consent::Unknown, not_flup = Consent::Unknown;
  // Drawn in red: a refused consent, a "T" in not_flup.
  bool red_zgoda = false, red_zgoda_2 = false, red_flup = false;
};
// The card of `kind` ("O" ODB, "D" DST, "P" PRAC) and `code`; not found otherwise.
ClientCard client_card(Context& cx, std::string_view kind, double code);

}  // namespace qel::crm
