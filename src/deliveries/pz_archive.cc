/*
 * Lists the PZ entries of a recent period and shows and corrects the chosen one. Building copies
 * the entries from REJ to the cursor R_T and selects the first row; selecting refreshes the panel,
 * which in turn loads the goods lines into DOK. The number, date and time kept in the panel
 * identify the document in the other tables. A correction takes two calls, unlock for the consent
 * and then write for the change, and write asks nothing itself. It brings REJ, DOST, OBR and the
 * list into step.
 */
#include "deliveries/pz_archive.h"

#include <cctype>

#include "deliveries/identity.h"
#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/cursor_sets.h"
#include "shell/lib/not_built.h"
#include "shell/settings/std_param.h"
#include "shell/users/tak_nie_window.h"
#include "trade/trade_env.h"

namespace qel::deliveries {

using store::KeepPlace;
using trade::num;
using trade::r2;
using trade::txt;
using trade::val;

namespace {

// The columns repair_value adds up. VAT kept in a column not named here is not counted there.
const char* const kVatFields[] = {"vat_24", "vat_23", "vat_22", "vat_19", "vat_12", "vat_9",
                                  "vat_8",  "vat_7",  "vat_5",  "vat_4",  "vat_3",  "vat_2"};

// Gives 7 as "07" and 112 as "12". The value must not be negative, as the remainders would then
// fall outside the digits.
std::string two_digits(double v) {
  const int n = static_cast<int>(v) % 100;
  return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

// What a correction needs: the letter that must occur in has_status, the text of the yes/no
// question, and the caption handed to the confirmation window.
struct Correction {
  char letter;
  const char* question;
  const char* caption;
};

// Changing the source document needs the letter D, the other fields need A. The return after the
// switch is reached only by a value outside the listed ones.
Correction correction_of(PzField f) {
  switch (f) {
    case PzField::data:
      return {'A', "Czy na pewno chcesz zmienić datę?!", "Zmiana daty dokumentu"};
    case PzField::dokument:
      return {'A', "Czy na pewno chcesz zmienić ten numer?!", "Zmiana numeru numeru dokumentu"};
    case PzField::kontrahent:
      return {'A', "Czy na pewno chcesz zmienić nabywcę?!", "Zmiana nabywcy"};
    case PzField::dokument_k:
      return {'D', "Czy na pewno chcesz zmienić dokument źródłowy?!",
              "Zmiana dokumentu źródłowego"};
    case PzField::z_dnia:
      return {'A', "Czy na pewno chcesz zmienić datę?!", "Zmiana daty dokumentu źródłowego"};
  }
  return {'A', "", ""};
}

// Writes to the record the alias stands on, so the caller must have found it first. False means
// that the lock was not obtained or the write failed.
bool write_record(store::Session& s, const char* alias, const trade::Fields& f) {
  trade::RecordLock lock(s, alias);
  return lock.held() && s.replace(alias, f);
}

}  // namespace

PzArchive::PzArchive(Context& cx) : cx_(cx) {}

// Both cursors live in the session under fixed names, so two archives in one session would share
// them, and the first to go would close them for the other.
PzArchive::~PzArchive() {
  shell::lib::close_set(cx_, "DOK");
  shell::lib::close_set(cx_, "R_T");
}

int PzArchive::rows() const {
  store::Session& s = *cx_.session;
  return trade::is_open(s, "R_T") ? static_cast<int>(s.reccount("R_T")) : 0;
}

void PzArchive::build(int days) {
  store::Session& s = *cx_.session;
  days_ = days;
  const Date today = cx_.clock().today();
  const Date from = today.plus_days(-days);
  const std::string mg = two_digits(trade::var_num(cx_, "mag_akt", 1));
  caption_ = "Archiwum dokumentów PZ - magazyn: " + mg + "  (od dnia: " + text::dtoc(from) + ")";
  store::WorkArea* rej = s.area("REJ");
  // Without the register the list is left as it was, although days_ and the caption are already
  // new.
  if (!rej) return;
  const store::Structure& fields = rej->table->fields();
  // A list built before is emptied; the first is made with the register's fields.
  if (!trade::is_open(s, "R_T") || !s.zap("R_T")) {
    // This also clears away a list that was open but could not be emptied, since the new cursor
    // takes the same name.
    shell::lib::close_set(cx_, "R_T");
    trade::AreaGuard area(cx_);
    // Selects a free work area, so that the cursor does not take the place of an open table; the
    // guard above covers the caller's selection.
    s.select(0);
    if (!s.create_cursor("R_T", fields)) return;
  }
  {
    KeepPlace keep(s, "REJ");
    // The walk relies on this order running by date. In another order the stop at the first old
    // entry would cut off newer ones.
    s.set_order(*rej, 1);
    // The same fields in both: copied by position, the remarks left empty.
    std::vector<int> copied;
    for (int i = 0; i < static_cast<int>(fields.size()); ++i)
      if (text::lower(fields[static_cast<size_t>(i)].name) != "uwagi") copied.push_back(i);
    const int data_at = rej->table->field_index("data"),
              kind_at = rej->table->field_index("rodzaj");
    // Newest first; the walk ends at the first day outside the period. It
    // reads under one hold of the register's index, and writes the list after.
    std::vector<std::vector<std::pair<int, Value>>> rows;
    {
      store::ReadHold hold(s);
      for (s.go_bottom("REJ"); !s.eof("REJ") && !s.bof("REJ"); s.skip(-1, "REJ")) {
        // The boundary day itself is outside: with 30 days on 31 March, from is 1 March and the
        // oldest entry listed is from 2 March.
        if (rej->table->get(data_at).date() <= from) break;
        // Other kinds of document are passed over, but the walk goes on, because the step back is
        // in the loop's header.
        if (rej->table->get(kind_at).text() != "PZ") continue;
        auto& row = rows.emplace_back();
        row.reserve(copied.size());
        for (int i : copied) row.emplace_back(i, rej->table->get(i));
      }
    }
    store::WorkArea* rt = s.area("R_T");
    // The first row that cannot be added or filled ends the copying, and the list keeps the rows
    // before it.
    for (const auto& row : rows)
      if (!s.append_blank("R_T") || !rt->table->replace(row)) break;
  }
  // The newest document comes first, so row 1 is that one. With an empty list this leads past the
  // end and clears the panel.
  select_row(1);
}

// Rows count from 1. A number outside the list puts the cursor past the end, which refresh takes
// as no document selected.
void PzArchive::select_row(int row) {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "R_T")) return;
  if (row >= 1 && row <= rows())
    s.go(static_cast<uint32_t>(row), "R_T");
  else
    store::past_end(s, "R_T");
  refresh();
}

void PzArchive::refresh() {
  store::Session& s = *cx_.session;
  // Emptied first, so that nothing of the previous document remains when a lookup below finds no
  // record.
  panel_ = {};
  panel_.rejestrowal = "Rejestrował: ???";
  // Lines are loaded here too: with the panel empty, this removes those of the former document.
  if (!trade::is_open(s, "R_T") || s.eof("R_T")) {
    load_lines();
    return;
  }
  panel_.data = val(s, "R_T", "data").date();
  panel_.wart_z = num(s, "R_T", "wart_z");
  panel_.wart_r = num(s, "R_T", "wart_r");
  panel_.wart_s = num(s, "R_T", "wart_s");
  // The register's value stands in until the header is found, whose own value then replaces it and
  // is shown bold.
  panel_.kwota = panel_.wart_z;
  panel_.kontrahent = num(s, "R_T", "kontrahent");
  panel_.dokument = text::rtrim(txt(s, "R_T", "dokument"));
  panel_.dokument_k = text::rtrim(txt(s, "R_T", "dokument_k"));
  panel_.z_dnia = val(s, "R_T", "z_dnia").date();
  // A filled data_pot marks a confirmed receipt. The two flags are opposites, so a selected
  // document can be either confirmed or checked for reservations, not both.
  const bool confirmed = !val(s, "R_T", "data_pot").datetime().empty();
  panel_.potwierdz = !confirmed;
  panel_.rezerwacje = confirmed;
  panel_.ne = num(s, "R_T", "num_ewid");
  panel_.dt = panel_.data;
  panel_.tm = val(s, "R_T", "time_rej").datetime();
  const int mg = static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
  // The value -1 stands for no header found, so a supplier code of 0 is still looked up.
  double supplier = -1;
  {
    KeepPlace keep(s, "DOST");
    if (trade::is_open(s, "DOST") && seek_head(s, mg, panel_.ne, panel_.dt, panel_.tm)) {
      panel_.kwota = num(s, "DOST", "wartosc_z");
      panel_.kwota_bold = true;
      supplier = num(s, "DOST", "dostawca");
      // Called while DOST stands on this header and R_T on its row, as it reads both, and after
      // wart_r is in the panel.
      repair_value();
    }
  }
  if (supplier >= 0 && trade::is_open(s, "DST")) {
    KeepPlace keep(s, "DST");
    if (trade::seek_in(s, "DST", 1, Value(text::str(supplier, 6)))) {
      for (int i = 0; i < 4; ++i)
        panel_.nazwa[i] = text::rtrim(txt(s, "DST", "nazwa_" + std::to_string(i + 1)));
      panel_.nip = text::rtrim(txt(s, "DST", "nip"));
    }
  }
  std::string who = "???";
  bool she = false;
  if (trade::is_open(s, "KODY")) {
    KeepPlace keep(s, "KODY");
    if (trade::seek_in(s, "KODY", 1, Value(txt(s, "R_T", "user")))) {
      const std::string imie = text::alltrim(txt(s, "KODY", "imie"));
      // The verb takes its feminine ending when the first name ends in "a", so Anna gives
      // "Rejestrowała". The test for an empty name must come first, as back() needs at least one
      // character.
      she = !imie.empty() && std::tolower(static_cast<unsigned char>(imie.back())) == 'a';
      who = imie + " " + text::alltrim(txt(s, "KODY", "nazwisko"));
    }
  }
  panel_.rejestrowal = std::string("Rejestrował") + (she ? "a" : "") + ": " + who +
                       "  (id:" + text::alltrim(text::str(panel_.ne, 6)) + ")";
  panel_.kiedy = "dnia: " + text::dtoc(val(s, "R_T", "data_rej").date()) + " godz." +
                 txt(s, "R_T", "godzina").substr(0, 5);
  load_lines();
}

// A header left negative at the realisation value of a receipt with VAT
// gets the realisation value plus the VAT.
void PzArchive::repair_value() {
  // With wartosc_z and wart_r both at -100 and a VAT of -23 the header becomes -123. It then no
  // longer equals wart_r, so a second run changes nothing.
  store::Session& s = *cx_.session;
  const double w = num(s, "DOST", "wartosc_z");
  double vat = 0;
  for (const char* f : kVatFields) vat += num(s, "R_T", f);
  if (!(w < 0 && w == panel_.wart_r && r2(vat) != 0)) return;
  write_record(s, "DOST", {{"wartosc_z", Value(r2(panel_.wart_r + vat), 3)}});
}

void PzArchive::load_lines() {
  store::Session& s = *cx_.session;
  if (!shell::lib::make_set(cx_, "DOK",
                            {{"indeks", 'N', 8, 0},
                             {"kod_prod", 'C', 20, 0},
                             {"nazwa", 'C', 50, 0},
                             {"ilosc", 'N', 12, 3},
                             {"ilosc_zw", 'N', 12, 3},
                             {"cenaz", 'N', 12, 2},
                             {"cenar", 'N', 12, 2},
                             {"kontr_kat", 'C', 7, 0},
                             {"status", 'C', 1, 0},
                             {"certyfikat", 'C', 20, 0}}))
    return;
  // With neither a number nor a time no document is selected, and DOK stays without lines.
  if (panel_.ne == 0 && panel_.tm.empty()) return;
  // The callback runs with OBR on the line in question and takes the quantities and prices
  // straight from it. Prices are rounded to the two places DOK holds.
  const bool found =
      each_goods_line(s, panel_.ne, panel_.dt, panel_.tm,
                      [&](double ind, const std::string& nazwa, const std::string& kod) {
                        s.append_blank("DOK");
                        s.replace("DOK", {{"indeks", Value(ind, 0)},
                                          {"kod_prod", Value(kod)},
                                          {"nazwa", Value(nazwa)},
                                          {"ilosc", Value(num(s, "OBR", "ilosc"), 3)},
                                          {"ilosc_zw", Value(num(s, "OBR", "ilosc_zw"), 3)},
                                          {"cenaz", Value(r2(num(s, "OBR", "cenaz")), 2)},
                                          {"cenar", Value(r2(num(s, "OBR", "cenar")), 2)},
                                          {"kontr_kat", Value(txt(s, "OBR", "kontr_kat"))},
                                          {"status", Value(txt(s, "OBR", "status"))}});
                      });
  if (found) s.go_top("DOK");
}

// The checks run from the setting and the user's letter to the selected row, and only then is the
// user asked, so no question appears for a correction that would be refused anyway.
bool PzArchive::unlock(PzField f) {
  const Correction c = correction_of(f);
  // Corrections of registered documents are switched on by position 44.
  if (!shell::settings::param_on(trade::var_text(cx_, "std_param"), 44)) return false;
  if (trade::var_text(cx_, "has_status").find(c.letter) == std::string::npos) return false;
  if (!trade::is_open(*cx_.session, "R_T") || cx_.session->eof("R_T")) return false;
  if (!cx_.dialogs->ask_yes_no(c.question, "ROBISZ COŚ GŁUPIEGO!!!")) return false;
  // Cleared before the window opens, so that a consent left from an earlier correction cannot
  // count. If the window sets nothing, the result is false.
  trade::set_var(cx_, "glob_tak", Value(false));
  shell::lib::run_or_tell(cx_, "tak_nie",
                          {Value(c.caption), Value(shell::users::confirmation_code(
                                                 cx_, shell::users::Guard::Corrections))});
  return trade::var_flag(cx_, "glob_tak");
}

bool PzArchive::write(PzField f, const Value& v) {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "R_T") || s.eof("R_T")) return false;
  // The identity is taken before anything is written, because a change of date alters one of its
  // parts.
  const double ne = num(s, "R_T", "num_ewid");
  const Date dt = val(s, "R_T", "data").date();
  const DateTime tm = val(s, "R_T", "time_rej").datetime();
  const int mg = static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
  trade::Fields rej, dost, lines;
  // One value can go to several tables under different names: the supplier is kontrahent in REJ
  // and OBR but dostawca in DOST, and the source document is dokument_k in REJ but dokument in
  // DOST. An empty set of fields means that the table is not touched.
  switch (f) {
    case PzField::data:
      rej = dost = lines = {{"data", v}};
      break;
    case PzField::dokument:
      rej = {{"dokument", v}};
      break;
    case PzField::kontrahent:
      rej = lines = {{"kontrahent", v}};
      dost = {{"dostawca", v}};
      break;
    case PzField::dokument_k:
      rej = {{"dokument_k", v}};
      dost = {{"dokument", v}};
      break;
    case PzField::z_dnia:
      rej = dost = {{"z_dnia", v}};
      break;
  }
  bool ok = true;
  {
    KeepPlace keep(s, "REJ");
    // A record that is not found leaves the result true. After a failed write the remaining tables
    // are still tried, and what was written stays.
    if (seek_entry(s, ne, dt, tm)) ok = write_record(s, "REJ", rej);
  }
  if (!dost.empty()) {
    KeepPlace keep(s, "DOST");
    if (seek_head(s, mg, ne, dt, tm)) ok = write_record(s, "DOST", dost) && ok;
  }
  if (!lines.empty()) {
    KeepPlace keep(s, "OBR");
    // Each line leaves the identity's key once its date moves: find them first.
    std::vector<uint32_t> recs;
    if (trade::seek_in(s, "OBR", 4, Value(identity_key(ne, dt, tm))))
      for (; has_identity(s, "OBR", ne, dt, tm); s.skip(1, "OBR")) recs.push_back(s.recno("OBR"));
    for (uint32_t r : recs) {
      s.go(r, "OBR");
      ok = write_record(s, "OBR", lines) && ok;
    }
  }
  // The list row gets the register's new values without a rebuild. This must come before refresh,
  // which searches with the date held in the row.
  s.replace("R_T", rej);
  if (f != PzField::dokument) refresh();
  return ok;
}

// Names the selected document by its own number and date, then the source document with its date.
// It is empty when no row is selected.
std::string PzArchive::description() const {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "R_T") || s.eof("R_T")) return {};
  return text::alltrim(txt(s, "R_T", "dokument")) +
         " z dnia: " + text::dtoc(val(s, "R_T", "data").date()) +
         " wg: " + text::alltrim(txt(s, "R_T", "dokument_k")) +
         " z dnia: " + text::dtoc(val(s, "R_T", "z_dnia").date());
}

void PzArchive::potwierdzenie() {
  // Runs only for a receipt not yet confirmed. The document is passed by number, date and time,
  // and the refresh afterwards picks up a confirmation date if one was set, which swaps the two
  // flags.
  if (!panel_.potwierdz) return;
  shell::lib::run_or_tell(cx_, "dost_ptw",
                          {Value(panel_.ne, 0), Value(panel_.dt), Value(panel_.tm)});
  refresh();
}

void PzArchive::rezerwacje() {
  // The counterpart for confirmed receipts, which passes only the description and not the
  // identity.
  if (!panel_.rezerwacje) return;
  shell::lib::run_or_tell(cx_, "check_rez", {Value(description())});
  refresh();
}

}  // namespace qel::deliveries
