// The vehicle-sales event crm_news: a new CRM record of a client of the
// vehicle-sales side, or a correction of the record the opener made current.
// A correction opens on the record's values and keeps them unless changed;
// its text is written below the old one as a correction (the text a status
// holds is never overwritten).
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::crm {

struct EventForm {
  char mode = 'N';
  uint32_t rec = 0;  // the record corrected (CRM's current one at opening)
  double tp = 0;     // the resignation value; a save clears it
  double client = 0, central = 0;
  std::string client_name;  // surname, first name
  std::string osoba, tel;
  int kategoria = 2;
  int contact_kind = 0;
  bool uzupelnienie = true, lost = false, done = true;
  int priorytet = 1, dotyczy = 1, sposob = 1;
  std::array<std::string, 4> klasy;
  double vehicle = 0;
  std::string vehicle_desc, kontr_kat;
  Date termin;
  std::string termin_g;
  int czas = 15;
  bool for_me = true;
  double employee = 0;
  std::string employee_name;
  std::string text;
  std::string loaded_status, old_text;  // a correction's status and the text it holds
};

// "N" or "K", the client, its central code, the resignation value.
EventForm event_form(Context& cx, const std::string& tpz, double kod, double kod_cent, double tp);

// The category text the save writes: fun_crmk, or the contact kind's, or
// the offer's completion.
std::string event_category_text(Context& cx, const EventForm& f, int* sub_kat);

enum class EventSaved { Done, NoEmployee, Failed };
// Writes the record (rec set after a new one); NoEmployee is told.
EventSaved save_event(Context& cx, EventForm& f);

}  // namespace qel::crm
