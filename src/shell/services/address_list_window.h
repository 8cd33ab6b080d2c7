// The address-list dialog `dod_list` "Dodaj do listy adresowej": the e-mail
// address, names and code of one customer (O, alias ODB), supplier (D, DST),
// employee (P, PRAC) or contact person (K, KNTK, with the code of its
// contractor), added on confirmation as one row of the work cursor A_LST
// (e_mail C(64), nazwisko C(50), imie C(50), kod N(6), typ C(1)), which the
// first addition creates and which lives as long as the program.
#pragma once
#include <QLineEdit>
#include <string>
#include <string_view>

#include "platform/ui/window.h"

namespace qel {
class Context;
}

namespace qel::shell::services {

struct AddressEntry {
  std::string e_mail;
  std::string nazwisko;  // surname, or a firm's first name line
  std::string imie;      // first name, or a firm's second name line
  double kod = 0;
  std::string typ;
};

// The person's entry from record `recno` of the table of `kind` (that table
// is left selected on the record); empty texts and code 0 for another kind.
AddressEntry address_entry(Context& cx, std::string_view kind, uint32_t recno);

// Appends the entry to A_LST (created when missing), which is left selected.
bool add_to_address_list(Context& cx, const AddressEntry& e);

class AddressDialog : public ui::Window {
 public:
  AddressDialog(Context& cx, std::string_view kind, uint32_t recno, QWidget* parent = nullptr);
  const AddressEntry& entry() const { return entry_; }
  QLineEdit& field(const char* name);
  // "Dodaj do listy": adds and closes.
  bool add();

 private:
  Context& cx_;
  AddressEntry entry_;
};

// dod_list(kind, recno): the dialog, modal.
void dod_list(Context& cx, std::string_view kind, uint32_t recno);

}  // namespace qel::shell::services
