// The contact persons of one contractor (KONTAKTY, alias KNTK) as get_ktnt
// keeps them: the work list KN_TP, the checks and the save of a person with
// the contractor's search keys (KLUCZE) and the card's three consents, the
// deletion, the consent form's variables and its print stamps, and the
// picker's results. The person's login and password for the order system
// are never read into the list nor written here.
#pragma once
#include <string>
#include <vector>

#include "contractors/pickers/panel.h"
#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::contractors {

inline constexpr const char* kContactList = "KN_TP";

struct Person {
  std::string imie, nazwisko, kod_poczt, miasto, adres, telefon, komorka, e_mail, pj_kat, pj_num,
      dw_num, hobbys;
  Date data_ur, data_im, pj_dat, dw_dat;
  bool kobieta = false;
  bool prezes = false;
  // Channels telephone, SMS, e-mail, post, then consents A, B, C.
  Tri zgody[7] = {Tri::No, Tri::No, Tri::No, Tri::No, Tri::No, Tri::Unknown, Tri::Unknown};
  int vip = 0;  // 1 VIP, -1 "@"
};

// RODO.MEM read again when it exists (the start-up's values stay otherwise).
void restore_rodo(Context& cx);

// KN_TP made anew with the persons of kind + code; gives their number and
// leaves the first row current.
int build_contact_list(Context& cx, const std::string& kind, double code);
// The person of the current row of KN_TP, and its record number (0: none).
Person person_of_row(Context& cx);
double row_record(Context& cx);

// "kobieta" when the first name ends in a or e.
bool female_name(const std::string& imie);

// The digits that count for a phone number: trans_9's, at most nine.
int phone_digits(const std::string& number);
// The search keys of a person: the e-mail in lower case without blanks
// (when it holds "@"), then trans_9 of the landline and of the mobile.
std::vector<std::string> contact_keys(const Person& p);

// The five checks of the save, with their messages and questions; false
// stops the save. `focus` names the box concerned.
bool check_person(Context& cx, const Person& p, std::string& focus);

// Appends (rekord 0) or corrects the person, rebuilds the list (its last
// row current), writes the keys and the card's consents. False when a
// correction has no record to go to.
bool save_person(Context& cx, const std::string& kind, double code, const Person& p, double rekord);

// Asks, then marks the contact record deleted.
bool delete_person(Context& cx, double rekord, const Person& p);

// The consent form's public rod_* variables for `variant` S, F or Z.
void fill_consent_form(Context& cx, const std::string& kind, double code, const Person& p,
                       char variant);
// The print stamps of the contact record: the first print once, the latest always.
void stamp_consent_print(Context& cx, double rekord);
// The layout printed for a variant: dr_rodo2 for F, else dr_rodo.
const char* consent_layout(char variant);

// OK: surname, first name and the mobile (else the landline) into
// glob_nazwa_1, glob_nazwa_2 and glob_tel.
void write_contact_results(Context& cx);

}  // namespace qel::contractors
