// The thank-you task crm_zad14: after a vehicle contract record of CRM, a
// waiting task of sending a letter of thanks a week after the contract's due
// date, for its client, contact person, employee, vehicle and classes.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::crm {

struct ThanksForm {
  double client = 0, central = 0;  // the central code stays 0 in this system
  std::string description, osoba, tel_osoba;
  std::string text = "Wysłanie listu z podziękowaniem za zamówienie pojazdu";
  Date termin;
  std::string termin_g = "09:00";
  double vehicle = 0;
  double employee = 0;
  std::string employee_name;  // first name, CR, surname
  std::array<std::string, 4> klasy;
};

// The proposal from contract record `rek` of CRM.
ThanksForm thanks_form(Context& cx, uint32_t rek);

enum class ThanksSaved { Done, Incomplete, Failed };
// Appends the task; Incomplete (told "Dane niekompletne, ...") without a
// client, an employee or a vehicle. `rec` gets the new record.
ThanksSaved save_thanks(Context& cx, const ThanksForm& f, uint32_t* rec = nullptr);

}  // namespace qel::crm
