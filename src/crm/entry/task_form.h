// A task as the task dialogs hold it, and the work they share: the client
// lookup with its contact person and open threads, the loading of a
// correction, the category text, the done mark, the day list CRD of one
// employee, and the save with the closing of the ticked threads.
//
// The save refuses, writing nothing, without a responsible person; a
// correction is written only while the record keeps the status it was
// loaded in, and a thread is closed only while it is still waiting or in
// progress (each read again under its lock).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::crm {

inline constexpr int kThreadRows = 7;
inline constexpr const char* kDayList = "CRD";

struct TaskForm {
  char mode = 'N';           // 'N' new, 'K' correction
  uint32_t rec = 0;          // the record corrected; the record written after a save
  uint32_t predecessor = 1;  // above 1: the task this one follows up
  DateTime opened;           // the registration moment, taken once
  std::string loaded_status;

  double client = 0;
  std::string client_desc;  // three lines: names, names, NIP
  std::string osoba, tel;
  std::string przeznacz = "ALL";
  int kategoria = 2;
  int contact_kind = 0;  // category 2: 1..15, 0 none
  bool uzupelnienie = true;
  bool lost = false;  // "kontakt chwilowo stracony"
  bool done = true;   // zapisz jako "już wykonane"
  Date termin;
  std::string termin_g;  // HH:MM
  int czas = 15;
  bool for_me = true;
  double employee = 0;
  std::string employee_name;
  int priorytet = 1, dotyczy = 1, sposob = 1;
  std::array<std::string, 4> klasy;
  std::string kontr_kat;
  std::string vehicle_desc;
  std::string text;      // as typed
  std::string old_text;  // the status's text as loaded for a correction

  // The own CRM's dialog: categories and their sub-categories from CRM_KAT.
  bool own = false;
  bool has_subs = false;  // the category has sub-categories in CRM_KAT
  int sub_number = 0;     // the chosen one, 0 none
  std::string sub_text;   // its description

  std::array<uint32_t, kThreadRows> threads{};
  std::array<bool, kThreadRows> ticks{};
};

// A form for a new task at `now`: due now, today, for the user.
TaskForm new_form(Context& cx, double client, uint32_t predecessor);
// A form of a correction of record `rec`; false when there is none.
bool correction_form(Context& cx, uint32_t rec, TaskForm& f);

// The client lookup: description, first contact person, threads (ticks cleared).
void look_up_client(Context& cx, TaskForm& f);
// The client's open threads: "NEW" by due date, then "AKT", at most seven.
void fill_threads(Context& cx, TaskForm& f);

// kat_opis and sub_kat of the form.
struct CategoryText {
  std::string kat_opis;
  int sub_kat = 0;
};
CategoryText category_text(Context& cx, const TaskForm& f);

// The done mark for a due moment: cleared when it lies after now.
bool done_by_due(Context& cx, Date termin, const std::string& termin_g);
// The moment of a due date and HH:MM.
DateTime due_start(Date termin, const std::string& termin_g);

// The employee whose schedule the form shows.
double schedule_employee(Context& cx, const TaskForm& f);
// CRD: the tasks of `employee` due on `day`, by due time; false when CRM is not open.
bool fill_day_list(Context& cx, double employee, Date day);

// The own CRM's dictionary: active categories (code, name), at most eleven,
// and the sub-categories of one category (number, name).
std::vector<std::pair<int, std::string>> own_categories(Context& cx);
std::vector<std::pair<int, std::string>> own_subcategories(Context& cx, int category);

enum class Saved {
  Done,
  NoEmployee,     // told; nothing written
  NoClient,       // the own CRM's dialog without a client: told, nothing written
  StatusChanged,  // told; nothing written
  Failed,         // the record could not be written (reported)
};
Saved save_task(Context& cx, TaskForm& f);

}  // namespace qel::crm
