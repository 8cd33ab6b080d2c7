// The record details of crm_pok: the texts it shows of one task, and the
// small changes made there afterwards (comments, contact person, survey
// option, deletion and restore). Every change stamps time_upd and stamp_upd.
#pragma once
#include <cstdint>
#include <string>

namespace qel {
class Context;
}

namespace qel::crm {

struct DetailsText {
  std::string client;       // five lines, or "???"
  std::string history;      // "Rejestrował: " name " " moment, …
  std::string category;     // "2-4" or "2"
  std::string order_label;  // "Zlecenie: n" or ""
};
DetailsText details_of(Context& cx, uint32_t rec);

// The name of a login in KODY; empty when it is not there.
std::string login_name(Context& cx, const std::string& login);

// The comment and the closing comment; with `contacts` (a task of a
// service order) also the contact person, phone and e-mail, copied to the
// service order when it is found.
struct DetailsEdit {
  std::string komentarz, tresc_kon, osoba, tel_osoba, em_osoba;
  bool contacts = false;
};
bool save_details(Context& cx, uint32_t rec, const DetailsEdit& e);

// The contact person chosen in the picker, written at once.
bool save_contact(Context& cx, uint32_t rec, const std::string& osoba, const std::string& tel);

// The survey choice 1..4 ("N", "T", "X", empty), for users with right D.
bool save_survey(Context& cx, uint32_t rec, int choice);

// Who may delete here: the record's author or a user with right D.
bool may_delete(Context& cx, uint32_t rec);
// Any status to "DEL"; no predecessor is restored.
bool delete_record(Context& cx, uint32_t rec);
// Who may restore: right D, for a deleted record.
bool may_restore(Context& cx, uint32_t rec);

}  // namespace qel::crm
