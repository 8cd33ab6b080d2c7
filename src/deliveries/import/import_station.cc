/*
 * Lists the import files of one kind that FST does not hold yet, reads the chosen one into cursors
 * and v_, and hands the result to a posting run by name. When files are found, set_kind passes
 * through a sort to choose(1), so building or re-sorting the list also reads a file. choose clears
 * the former reading, refuses bad files through ok_rej, then fills v_, TMP_S, TMP_SPR and adv_,
 * from which the totals and button states are worked out on request. The cursors are session
 * aliases, so their contents are shared with the reading and the posting.
 */
#include "deliveries/import/import_station.h"

#include "data/library/cnv_nip.h"
#include "deliveries/import/import_folder.h"
#include "deliveries/import/import_values.h"
#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/text/import_check.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/cursor_sets.h"
#include "shell/lib/not_built.h"
#include "trade/posting/numbering.h"
#include "trade/trade_env.h"

namespace qel::deliveries {

using store::KeepPlace;
using trade::num;
using trade::r2;
using trade::txt;

namespace {

// FAST's key: the name trimmed, in 40 characters.
std::string fast_key(const std::string& name) {
  std::string k = text::alltrim(name);
  if (k.size() < 40) k.resize(40, ' ');
  return k;
}

// Two digits matter because the rate is looked up as a substring of the allowed list: 3 becomes
// "03" and is not found in "23,08,05,00,-1,-2", while a bare "3" would match inside "23".
std::string strzero2(int v) {
  if (v < 0) return std::to_string(v);
  return v < 10 ? "0" + std::to_string(v) : std::to_string(v);
}

}  // namespace

ImportStation::ImportStation(Context& cx, const std::string& mode)
    : cx_(cx), mode_(mode == "S" ? "S" : "I") {
  set_kind(mode_ == "S" ? "SMP" : "IAP");
}

// The cursors belong to the session, not to this object, so they would outlive it unless closed
// here.
ImportStation::~ImportStation() {
  for (const char* a : {"AK_PL", "AK_TMP", "TMP_S", "TMP_SPR"}) shell::lib::close_set(cx_, a);
}

void ImportStation::set_kind(const std::string& kind) {
  store::Session& s = *cx_.session;
  kind_ = kind;
  shell::lib::close_set(cx_, "AK_PL");
  {
    trade::AreaGuard area(cx_);
    s.select(0);
    if (!s.create_cursor("AK_PL", {{"nazwa", 'C', 100, 0},
                                   {"rozmiar", 'N', 10, 0},
                                   {"data", 'D', 8, 0},
                                   {"godzina", 'C', 5, 0},
                                   {"uwagi", 'C', 100, 0}}))
      return;
    store::WorkArea* pl = s.area("AK_PL");
    s.index_on(*pl, "ak1", "DTOC(data)");
    s.index_on(*pl, "ak2", "nazwa");
  }
  // With FST closed the test is skipped and the list shows every file import_files returns.
  const bool fast = trade::is_open(s, "FST");
  for (const ImportFileEntry& f : import_files(cx_, kind_)) {
    if (fast) {
      KeepPlace keep(s, "FST");
      if (trade::seek_in(s, "FST", 1, Value(fast_key(f.nazwa)))) continue;
    }
    char hhmm[16];
    // Milliseconds since midnight: 34,500,000 gives 9 hours and 575 % 60 = 35 minutes, so "09:35".
    std::snprintf(hhmm, sizeof hhmm, "%02d:%02d", f.changed.msecs() / 3600000,
                  f.changed.msecs() / 60000 % 60);
    s.append_blank("AK_PL");
    s.replace("AK_PL", {{"nazwa", Value(f.nazwa)},
                        {"rozmiar", Value(static_cast<double>(f.rozmiar), 0)},
                        {"data", Value(f.changed.date())},
                        {"godzina", Value(std::string(hhmm))}});
  }
  // choose(0) runs even for an empty list, so that the values and cursors of the former file do
  // not linger.
  if (files() == 0) {
    choose(0);
    notice_ = "Brak plików, które możnaby wczytać...";
    return;
  }
  notice_.clear();
  sort_by_date();
}

void ImportStation::switch_kind() {
  if (mode_ == "S")
    set_kind(kind_ == "SMP" ? "SME" : "SMP");
  else
    set_kind(kind_ == "IAP" ? "IBX" : "IAP");
}

int ImportStation::files() const {
  store::Session& s = *cx_.session;
  return trade::is_open(s, "AK_PL") ? static_cast<int>(s.reccount("AK_PL")) : 0;
}

// The order changes under the selection, so row 1 is chosen anew and its file read again, even
// when it was the chosen one before.
void ImportStation::sort_by_name() {
  store::Session& s = *cx_.session;
  s.set_order(*s.area("AK_PL"), "ak2");
  s.go_top("AK_PL");
  choose(1);
}

void ImportStation::sort_by_date() {
  store::Session& s = *cx_.session;
  s.set_order(*s.area("AK_PL"), "ak1");
  s.go_top("AK_PL");
  choose(1);
}

// Leaves AK_PL open because choose still has to walk it. pole_frm is set again since a fresh
// ImportValues has it empty.
void ImportStation::reset() {
  v_ = ImportValues();
  v_.pole_frm = kind_;
  chosen_.clear();
  adv_ = ImportAdvances();
  for (const char* a : {"AK_TMP", "TMP_S", "TMP_SPR"}) shell::lib::close_set(cx_, a);
}

void ImportStation::choose(int row) {
  store::Session& s = *cx_.session;
  reset();
  if (row <= 0 || row > files()) return;
  // Rows count in the list's order.
  s.go_top("AK_PL");
  if (row > 1) s.skip(row - 1, "AK_PL");
  chosen_ = text::alltrim(txt(s, "AK_PL", "nazwa"));
  // Skips the first character and takes up to six: "P000123.IAP" gives "000123". claim_import_file
  // builds the name again from this number and pole_frm.
  const std::string plk = chosen_.substr(1, 6);
  v_.pole_plk = plk;
  v_.pole_size = num(s, "AK_PL", "rozmiar");
  const std::string path = (import_folder(cx_) / chosen_).string();
  if (text::alltrim(path).find(' ') != std::string::npos) {
    cx_.dialogs->tell(
        "Sorry ale spacji w nazwach plików lub folderów nie lubię, popraw i spróbuj ponownie...",
        "Nic z tego...");
    // Turns off both register_enabled and advances_enabled, while chosen_ still names the refused
    // file.
    v_.ok_rej = false;
    return;
  }
  const auto bytes = read_import_bytes(cx_, chosen_, kind_);
  if (!bytes) {
    v_.ok_rej = false;
    return;
  }
  // Reading creates goods and contractors line by line: a damaged file is
  // refused whole before its first line does.
  if (const auto bad = text::check_lines(*bytes, {text::CodePage::Win1250, false, 0, true})) {
    cx_.dialogs->tell(text::refusal_text(chosen_, *bad), "Nic z tego...");
    v_.ok_rej = false;
    return;
  }
  // Replaces v_ as a whole, so the number and size set above last only for a file refused before
  // this point.
  v_ = read_transaction(cx_, kind_, plk, *bytes, mode_);
  if (!sales()) purchase_costs();
  // After a stopped reading adv_ stays as reset left it. A purchase passes 0 in place of a
  // contractor code.
  if (!v_.stopped) adv_ = count_advances(cx_, sales() ? v_.kod_s : 0);
}

void ImportStation::pokaz_zaliczki() {
  if (!advances_enabled() || !sales()) return;
  review_advances(cx_, v_.kod_s, v_.br_s, adv_);
}

// Sets each line's cenaz to its price times the rate, rounded per unit: 10.55 at 4.25 is 44.8375,
// stored as 44.84. Needs v_.pole_kurs from the finished reading.
void ImportStation::purchase_costs() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "TMP_S")) return;
  KeepPlace keep(s, "TMP_S");
  s.scan(*s.area("TMP_S"), [&] {
    s.replace("TMP_S", {{"cenaz", Value(r2(num(s, "TMP_S", "cenar") * v_.pole_kurs), 2)}});
    return true;
  });
}

double ImportStation::net_total() const {
  store::Session& s = *cx_.session;
  double sum = 0;
  if (!trade::is_open(s, "TMP_S")) return 0;
  KeepPlace keep(s, "TMP_S");
  s.scan(*s.area("TMP_S"), [&] {
    sum += num(s, "TMP_S", "ilosc") * num(s, "TMP_S", "cenar");
    return true;
  });
  return sum;
}

// The PLN figure adds up rounded line values taken from cenaz, not the currency total times the
// rate: 3 pieces at 44.84 give 134.52, where 3 x 10.55 x 4.25 would give 134.51.
std::string ImportStation::net_caption() const {
  const std::string sum = text::alltrim(text::transform(Value(net_total(), 2), "999,999,999.99"));
  if (sales() || v_.wl_s == "PLN") return sum + " zł netto";
  store::Session& s = *cx_.session;
  double pln = 0;
  if (trade::is_open(s, "TMP_S")) {
    KeepPlace keep(s, "TMP_S");
    s.scan(*s.area("TMP_S"), [&] {
      pln += r2(num(s, "TMP_S", "ilosc") * num(s, "TMP_S", "cenaz"));
      return true;
    });
  }
  return sum + " " + v_.wl_s + " netto = " + text::alltrim(text::str(pln, 14, 2)) + " PLN";
}

// Shares its first three conditions with advances_enabled and differs only on ilosc_zal, so the
// two are never true together: any counted advance blocks registration and opens the review
// instead.
bool ImportStation::register_enabled() const {
  return v_.ok_rej && !chosen_.empty() && v_.br_s != 0 && adv_.ilosc_zal == 0;
}

bool ImportStation::advances_enabled() const {
  return v_.ok_rej && !chosen_.empty() && v_.br_s != 0 && adv_.ilosc_zal != 0;
}

double ImportStation::to_pay() const {
  return r2(v_.br_s - adv_.suma_zal);
}

// Tells the user when the letter is absent from has_status, so callers test it last, after the
// cases they leave silently.
bool ImportStation::may_correct() const {
  const char letter = sales() ? 'S' : 'Z';
  if (trade::var_text(cx_, "has_status").find(letter) != std::string::npos) return true;
  cx_.dialogs->tell(std::string("Wymagany poziom uprawnień '") + letter + "'...", "Brak dostępu...",
                    4);
  return false;
}

void ImportStation::save_goods_name(double indeks, const std::string& nazwa) {
  store::Session& s = *cx_.session;
  if (indeks == 0 || !may_correct()) return;
  {
    KeepPlace keep(s, "CN");
    if (trade::seek_index(s, "CN", indeks)) {
      trade::RecordLock lock(s, "CN");
      if (lock.held()) s.replace("CN", {{"nazwa", Value(nazwa)}});
    }
  }
  // Names are read back from CN rather than taken from the argument, so if the lock was not held
  // the lines show what the table really stores. An empty nazwa falls back to nazwa_brd, and a
  // line whose index is not in CN keeps its name.
  if (!trade::is_open(s, "TMP_S")) return;
  KeepPlace keep(s, "TMP_S");
  s.scan(*s.area("TMP_S"), [&] {
    KeepPlace k(s, "CN");
    if (trade::seek_index(s, "CN", num(s, "TMP_S", "indeks"))) {
      std::string n = text::rtrim(txt(s, "CN", "nazwa"));
      if (n.empty()) n = text::rtrim(txt(s, "CN", "nazwa_brd"));
      s.replace("TMP_S", {{"nazwa", Value(n)}});
    }
    return true;
  });
}

void ImportStation::save_contractor(const std::string (&nazwa)[4], const std::string& nip) {
  store::Session& s = *cx_.session;
  const char* alias = sales() ? "ODB" : "DST";
  if (v_.kod_s == 0 || !trade::is_open(s, alias) || !may_correct()) return;
  KeepPlace keep(s, alias);
  // The code is sought as text in a width of 6, the form the key has to match.
  if (!trade::seek_in(s, alias, 1, Value(text::str(v_.kod_s, 6)))) return;
  trade::RecordLock lock(s, alias);
  if (!lock.held()) return;
  s.replace(alias, {{"nazwa_1", Value(nazwa[0])},
                    {"nazwa_2", Value(nazwa[1])},
                    {"nazwa_3", Value(nazwa[2])},
                    {"nazwa_4", Value(nazwa[3])},
                    {"nip", Value(nip)},
                    {"nip_0", Value(data::cnv_nip(nip))}});
  // v_ follows only after the record is replaced; each earlier return leaves the window's values
  // as they were. nip_0 is derived from nip, so the two must be written together.
  for (int i = 0; i < 4; ++i) v_.nazwa[i] = nazwa[i];
  v_.nip = nip;
}

// Checks the kind and the VAT rates before anything is published, so a refusal leaves the
// variables, the list and the reading untouched.
bool ImportStation::zarejestruj() {
  store::Session& s = *cx_.session;
  if (kind_ != "IBX" && kind_ != "SME" && kind_ != "IAP" && kind_ != "SMP") {
    cx_.dialogs->tell("Nieznany format, rejestracja niemożliwa...", "Nic z tego...", 4);
    return false;
  }
  const std::string allowed = trade::var_text(cx_, "glob_vat_lista", "23,08,05,00,-1,-2");
  if (trade::is_open(s, "TMP_SPR")) {
    std::string refused;
    KeepPlace keep(s, "TMP_SPR");
    s.scan(*s.area("TMP_SPR"), [&] {
      const int vat = static_cast<int>(num(s, "TMP_SPR", "vat_p"));
      if (allowed.find(strzero2(vat)) == std::string::npos) refused = std::to_string(vat);
      // False ends the scan at the first refused rate, which is the one the message names.
      return refused.empty();
    });
    if (!refused.empty()) {
      cx_.dialogs->tell(
          "Niedopuszczalna stawka VAT (" + text::alltrim(refused) + ") - rejestracja niemożliwa...",
          "Nic z tego...", 4);
      return false;
    }
  }
  publish_import_values(cx_, v_, usun_po_rej);
  cx_.vars->set("suma_zal", Value(adv_.suma_zal, 2));
  cx_.vars->set("suma_vat", Value(adv_.suma_vat, 2));
  cx_.vars->set("pole_op", Value(adv_.pole_op));
  const Value done = shell::lib::run_or_tell(cx_, sales() ? "rej_QEL_s" : "rej_QEL_z");
  // Rebuilds the list whether or not the posting succeeded, and in doing so replaces v_ and adv_;
  // anything needed from them must be used before this call.
  set_kind(kind_);
  // A result that is not a logical value counts as not posted.
  return done.is_logical() && done.logical();
}

}  // namespace qel::deliveries
