// The contact persons of one client (KONTAKTY, alias KNTK, rows of kind "O")
// as crm_ktrp keeps them: the work list K_TMP with each row's record in
// KNTK, the client's block and CRM history, and the save of a new or
// corrected person. A correction goes to the person's record by its number
// and rewrites it whole under its record lock, so a person added or removed
// meanwhile at another station never makes it overwrite someone else.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "crm/records/task_view.h"
#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::crm {

inline constexpr const char* kContactWork = "K_TMP";

// The fields the dialog shows and writes.
struct ContactForm {
  std::string nazwisko, imie, kod_poczt, miasto, adres, telefon, faks, komorka, e_mail, pj_kat,
      pj_num, dw_num;
  Date pj_dat, dw_dat;
  bool kobieta = false;  // else "mężczyzna"
  bool prezes = false;   // else "pracownik"
};

struct ContactClient {
  bool found = false;
  std::string nazwa, nazwa_1, nazwa_2, kod_poczt, miasto, adres, nip;
  Consent zgoda = Consent::Unknown, zgoda_2 = Consent::Unknown;
};
ContactClient contact_client(Context& cx, double client);

// K_TMP emptied and filled with the client's persons in KNTK's tag-1 order,
// its first row current; the KNTK record of each row, by row.
std::vector<uint32_t> fill_contacts(Context& cx, double client);
// The person of K_TMP's current row (empty at its end).
ContactForm contact_of_row(Context& cx);

// The client's CRM records by status (in progress, waiting, realised,
// deleted), each status's latest due date first.
std::string client_history(Context& cx, double client);

enum class ContactSaved {
  Done,
  NoClient,  // "Brak kodu kartoteki centralnej..."
  NoPerson,  // a correction with no person shown: "... kod-1"
  NotFound,  // its record is no longer the client's person: "... kod-2"
  Failed,
};
// `rec` 0 appends a new person of the client; else corrects record `rec`.
ContactSaved save_contact(Context& cx, double client, uint32_t rec, const ContactForm& f);
// The message a refused save shows ("" for Done).
std::string contact_message(ContactSaved r);

}  // namespace qel::crm
