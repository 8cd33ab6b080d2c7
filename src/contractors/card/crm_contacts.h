// The customer card's CRM page without its window: the customer's records
// of CRM (statuses NEW, AKT, OLD; DEL never), latest due first, and a new
// contact "Kontakt QEL" for an employee, as a task or as done. The list is
// kept in memory; the page appends one record and locks nothing else.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::contractors {

struct CrmRow {
  uint32_t rekord = 0;
  std::string status, priorytet, termin_g, osoba, tel_osoba, kat_opis, tresc, tresc_akt, tresc_kon,
      system;
  Date termin;
  double pracownik = 0;
};

struct NewContact {
  Date termin;
  std::string termin_g, tresc, prac_opis;
  double pracownik = 0;
  bool done = false;
};

// "!!" for priority 5, "!" for 4; the list's "Osoba" and "zadanie" cells.
std::string priority_mark(const std::string& p);
std::string person_text(const CrmRow& r);
std::string task_text(const std::string& tresc);
// The view's text: time - person, then phone and the three texts on lines.
std::string record_text(const CrmRow& r);
// The employee's "first name surname" from PRAC, "???" when missing; the
// logged-in user's name when PRAC is not open.
std::string employee_name(Context& cx, double code);
// A due time hh:mm without a blank.
bool due_time_complete(const std::string& t);

enum class ContactSave { Saved, NoEmployee, NoDue, Failed };

class CrmContacts {
 public:
  explicit CrmContacts(Context& cx) : cx_(cx) {}

  // False (and an empty list) when CRM is not open.
  bool fill(double customer);
  const std::vector<CrmRow>& rows() const { return rows_; }
  // Appends the record; on success it joins the list (sorted) and its row is given.
  ContactSave save(double customer, const std::string& names, const NewContact& c, int* row);

 private:
  CrmRow read_current();
  void sort();

  Context& cx_;
  std::vector<CrmRow> rows_;
};

}  // namespace qel::contractors
