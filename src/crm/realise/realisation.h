// The realisation of a task in progress: its closing comment and decision,
// or its hand-over to another employee, the offer record of a test drive,
// and the consents carried back to the customer card.
//
// The task is written only while it is still in progress (read again under
// its lock); a hand-over needs an employee to hand over to. An undetermined
// follow-up box keeps the value it was shown from, and a vehicle class that
// is not in the class list stays as it was.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "crm/records/task_view.h"

namespace qel {
class Context;
}

namespace qel::crm {

struct RealForm {
  uint32_t rec = 0;
  std::string caption;  // the client description the opener gave
  std::string comment;
  int sposob = 1;   // decision 1..5
  int jak_out = 1;  // manner 1..5
  int poziom = 0;   // 0 none chosen
  bool lost = false;
  bool offer = false;
  bool hand_over = false;
  double employee = 0;
  std::string employee_name;
  Consent zgoda = Consent::Unknown, zgoda_2 = Consent::Unknown, not_flup = Consent::Unknown;
  // What an undetermined follow-up box stands for: the card's value ("X",
  // blank), or the task's when the client has no card.
  std::string not_flup_kept;
  int kategoria = 0;
  std::array<std::string, 4> klasy;
  std::string sub_poz;
  // The test-drive bookings of the task's visit key: confirmed or cancelled
  // in the schedule SCH when the task is realised.
  std::string wizyta;
  bool visit_boxes = false;  // a confirmed test-drive date: the boxes are offered
  bool visit_confirm = false, visit_cancel = false;
};

// What ticking or clearing a visit box makes of the comment.
enum class VisitBox { ConfirmTicked, ConfirmCleared, CancelTicked, CancelCleared };
std::string visit_comment(VisitBox b, DateTime now, const std::string& login);

// Marks every booking of visit `key` in SCH (its tag 6): confirmed
// (status "P", time_pot, user_pot) or else, when `cancel`, cancelled
// (time_sks, user_sks). The number of bookings changed; 0 without SCH.
int mark_bookings(Context& cx, const std::string& key, bool confirm, bool cancel, DateTime now,
                  const std::string& user);

// The form of task `rec` with its survey and visit pre-fills; false when
// there is no such record.
bool realisation_form(Context& cx, uint32_t rec, const std::string& caption, RealForm& f);

enum class Realised {
  Done,
  NoComment,      // told; nothing written
  NoEmployee,     // a hand-over to nobody: told, nothing written
  StatusChanged,  // told; nothing written
  Failed,
};
// `offer_rec`, when given, gets the offer record's number (0 when none).
Realised save_realisation(Context& cx, const RealForm& f, uint32_t* offer_rec = nullptr);

}  // namespace qel::crm
