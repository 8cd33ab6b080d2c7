// The work of the suite contractor picker get_kli on its kind's file,
// without a window: the search as typed with the box it marks, "szukaj",
// the details of the current record, the results of a choice, and the save
// of a new or completed record with its code.
//
// A new code is the first one from frst_odb / frst_dst / frst_prc (at least
// 1) that no record holds, deleted ones included, so that a new record never
// inherits what was left under a deleted one's code. Re-reading FRST.MEM,
// the search for the code and the append run under the table's file lock,
// so two stations never take one code. Customers and suppliers advance
// their frst_* variable and save FRST.MEM; staff never advance frst_prc.
//
// A completion (names given to a record that had none) writes only what the
// completion opened (the four name lines, the tax number) and the short
// name, keeps the record's registration stamps and appends no contact
// person.
#pragma once
#include <string>
#include <string_view>

#include "contractors/suite/suite_kind.h"
#include "contractors/pickers/upkeep.h"

namespace qel {
class Context;
}

namespace qel::contractors::suite {

// --- search as typed
enum class Hit { None, Code, ShortName, CardCode, Nip, Regon };
// The box a hit marks red: the code, the short name (a client-card hit), the
// tax number or REGON/PESEL; a short-name prefix hit marks nothing.
const char* marked_box(Hit h);
Hit kli_find_as_typed(Context& cx, SuiteKind k, std::string_view typed);

// --- "szukaj"
class KliTextSearch {
 public:
  void arm() { restart_ = true; }  // a change of the text, a move in the list
  bool armed() const { return restart_; }
  // True when a record was reached.
  bool press(Context& cx, SuiteKind k, std::string_view typed);

 private:
  bool restart_ = true;
};

// --- the details of the current record (all empty past the last record)
enum class Consent { Given, Refused, Unknown };
struct KliDetails {
  bool current = false;
  double kod = 0;
  std::string nazwa, line[4], nip, regon, kraj, kod_bis;
  Consent zgoda = Consent::Unknown, zgoda_2 = Consent::Unknown;
  bool vip = false, at = false;
  char status = 'K';  // K kraj, U unia, Z zagranica
  std::string mark;   // "VIP", "!", "uwaga!", "blokada" or ""
  std::string info;   // central arrears, then the remarks
};
KliDetails kli_details(Context& cx, SuiteKind k);

// --- choosing
// Writes glob_odb, glob_nazwa_1 … 4, glob_nip and, for customers and
// suppliers, glob_plt, glob_termin, glob_forma, glob_rabat, glob_cen.
void kli_write_results(Context& cx, SuiteKind k);
// The four name results of the current record would all be blank.
bool kli_names_blank(Context& cx, SuiteKind k);

// --- saving
struct KliEntry {
  double kod = 0;  // 0: a new record; else the record being completed
  std::string nazwa, line[4], nip, regon, kraj, kod_bis;
  bool zgoda = true, zgoda_2 = false, vip = false, at = false;
  char status = 'K';
  // The contact person of a new customer or supplier.
  std::string knt_nazwisko, knt_imie, knt_telefon, knt_email;
  bool decydent = false;
};
enum class Saved { Stored, TooLittle, NoFreeCode, Refused };
struct KliSave {
  Saved saved = Saved::Refused;
  double code = 0;
};
// The new code a record of the kind would take now (0 when none is free).
double kli_new_code(Context& cx, SuiteKind k);
// Stores the entry; the record saved is left current. TooLittle and
// NoFreeCode are told; Refused (lock or append refused) was reported.
KliSave kli_save(Context& cx, SuiteKind k, const KliEntry& e);

// --- tax number of an entry, on leaving its box
// The verdicts and their messages are those of the contractor files.
using contractors::NipCheck;
using contractors::NipVerdict;
// `self` is the record being completed (0 for a new one).
NipVerdict kli_check_nip(Context& cx, SuiteKind k, std::string_view typed, double self);
// Tells the verdict; true when the box is to be emptied.
bool kli_tell_nip(Context& cx, const NipVerdict& v);

}  // namespace qel::contractors::suite
