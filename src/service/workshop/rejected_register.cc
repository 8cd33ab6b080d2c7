/*
 * Works on SP_TMP, a copy of the vehicle's "AKT" rows of SPD in which rekord holds each row's
 * record number in SPD. open makes and fills the list and has to come first; without it the other
 * methods find no rows. A move goes from the list's current row back to SPD by that number, lets
 * move_line append to REZ, ZLO or ZLOD, and fills the list afresh. print and pdf both take their
 * content from document.
 */
#include "service/workshop/rejected_register.h"

#include "platform/core/context.h"
#include "platform/report/pdf_output.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "service/issue/issue_print.h"
#include "service/tables/work_cursor.h"
#include "service/workshop/append_row.h"
#include "trade/documents/print_choice.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

using store::num;
using store::txt;
using store::val;

constexpr const char* kList = "SP_TMP";

// Each name is read from SPD and written under the same name in SP_TMP. status and indeks are
// needed beyond display: the first tells whether a row is waiting, the second whether it is a
// part.
constexpr const char* kCopied[] = {
    "zlecenie",  "licz_porz",  "kod",      "opis_1", "opis_2",     "jednostki",
    "stawka",    "oper_mb",    "indeks",   "nazwa",  "kod_prod",   "flaga",
    "producent", "jedn_miary", "uzup",     "ilosc",  "rezerwacja", "magazyn",
    "cenaz",     "cenar",      "cenas",    "status", "data",       "time_rej",
    "user_rej",  "time_upd",   "user_upd", "vat",    "wskaznik",   "typ_oper"};

std::string trim(store::Session& s, const char* alias, const char* f) {
  return text::alltrim(txt(s, alias, f));
}

std::string number_text(double v, int dec) {
  return text::alltrim(text::str(v, 14, dec));
}

// On success MAIN stands on the vehicle, and the callers read its fields right after.
bool seek_vehicle(store::Session& s, double pozycja) {
  return trade::is_open(s, "MAIN") && trade::seek_in(s, "MAIN", 7, Value(text::str(pozycja, 6)));
}

std::string time_of_day(DateTime t) {
  auto two = [](int v) { return text::pad_left(std::to_string(v), 2, '0'); };
  return two(t.hour()) + ":" + two(t.minute()) + ":" + two(t.second());
}

}  // namespace

RejectedRegister::RejectedRegister(Context& cx, double pozycja, double zlecenie, std::string typ)
    : cx_(cx), pozycja_(pozycja), zlecenie_(zlecenie), typ_(std::move(typ)) {}

bool RejectedRegister::open() {
  store::Session& s = *cx_.session;
  caption_ = "Rejestr odrzuconych operacji i części - ";
  // Without a vehicle record the caption stays the bare heading and the list is still made.
  if (seek_vehicle(s, pozycja_))
    caption_ += trim(s, "MAIN", "marka") + " " + trim(s, "MAIN", "model") + " " +
                trim(s, "MAIN", "wersja") + " - " + trim(s, "MAIN", "nr_rej_pl") + " - " +
                trim(s, "MAIN", "nr_nadwoz");
  store::WorkArea* spd = s.area("SPD");
  if (!spd) return false;
  // The list takes its field structure from SPD itself.
  if (!work_cursor(s, kList, spd->table->fields(), kSpTmpArea)) return false;
  rebuild();
  return true;
}

void RejectedRegister::rebuild() {
  store::Session& s = *cx_.session;
  rows_ = 0;
  if (!trade::is_open(s, kList)) return;
  trade::AreaGuard back(s);
  s.zap(kList);
  if (store::WorkArea* spd = s.area("SPD")) {
    s.set_order(*spd, 1);
    // The numbers are collected first; the second loop then goes to each record and copies it.
    // Only rows both appended and filled count in rows_.
    std::vector<uint32_t> recs;
    if (s.seek(*spd, Value(text::str(pozycja_, 6))))
      for (; !s.eof("SPD") && num(s, "SPD", "pozycja") == pozycja_; s.skip(1, "SPD"))
        if (trim(s, "SPD", "status") == "AKT") recs.push_back(s.recno("SPD"));
    for (uint32_t rec : recs) {
      s.go(rec, "SPD");
      store::Fields f = {{"pozycja", Value(pozycja_, 0)},
                         {"rekord", Value(static_cast<double>(rec), 0)}};
      for (const char* n : kCopied) f.emplace_back(n, val(s, "SPD", n));
      if (s.append_blank(kList) && s.replace(kList, f)) ++rows_;
    }
  }
  s.go_top(kList);
}

// This looks at the copy, which may be older than SPD, so move_current checks the status again in
// the register itself.
bool RejectedRegister::current_waiting() {
  store::Session& s = *cx_.session;
  return trade::is_open(s, kList) && !s.eof(kList) && trim(s, kList, "status") == "AKT";
}

RejectedDetails RejectedRegister::details() {
  store::Session& s = *cx_.session;
  RejectedDetails d;
  if (!trade::is_open(s, kList) || s.eof(kList)) return d;
  const double indeks = num(s, kList, "indeks");
  // Joined without a separator: blank fields vanish in the trim, so a row that fills just one of
  // the three shows it alone.
  d.kod = trim(s, kList, "kod_prod") + trim(s, kList, "kod") + trim(s, kList, "oper_mb");
  if (indeks != 0) d.kod += " - " + trade::int_text(indeks);
  d.opis_1 = trim(s, kList, "nazwa") + trim(s, kList, "opis_1");
  d.opis_2 = trim(s, kList, "opis_2");
  // A row with a nonzero indeks is a part and counts in ilosc; an operation counts in jednostki
  // and shows no reservation.
  d.ilosc = number_text(indeks != 0 ? num(s, kList, "ilosc") : num(s, kList, "jednostki"), 3);
  d.rezerwacja = indeks != 0 ? number_text(num(s, kList, "rezerwacja"), 3) : "";
  d.zlecenie = trade::int_text(num(s, kList, "zlecenie"));
  const Value data = val(s, kList, "data");
  d.data = data.is_date() ? text::dtoc(data.date()) : "";
  return d;
}

RejectedRegister::Move RejectedRegister::move_current() {
  store::Session& s = *cx_.session;
  if (!current_waiting() || !cx_.dialogs) return Move::Failed;
  const bool part = num(s, kList, "indeks") != 0;
  const std::string title =
      trim(s, kList, "nazwa") + trim(s, kList, "opis_1") + " " + trim(s, kList, "opis_2");
  if (!cx_.dialogs->ask_yes_no(std::string("Czy rzeczywiście chcesz przenieść ") +
                                   (part ? "wskazany towar" : "wskazaną operację") +
                                   " do bieżącego zlecenia?",
                               title))
    return Move::Declined;
  // Taken from the list before SPD is moved; it is the only link from the copy to its register
  // row.
  const uint32_t rec = static_cast<uint32_t>(num(s, kList, "rekord"));
  Move result = Move::Failed;
  {
    // The block ends the lock and the area guard before rebuild walks SPD again. The early returns
    // inside it leave the list as it was, while a refused row drops out of the list with the
    // rebuild.
    trade::AreaGuard back(s);
    if (!s.go(rec, "SPD")) return Move::Failed;
    store::RecordLock lock(s, "SPD");
    if (!lock.held()) return Move::Failed;
    s.refresh_record("SPD");
    if (s.deleted("SPD") || trim(s, "SPD", "status") != "AKT") {
      cx_.dialogs->tell("Ta pozycja została już przeniesiona do zlecenia na innym stanowisku...",
                        "Nic z tego...");
      result = Move::Refused;
    } else if (move_line(part)) {
      // Reached only when the new line was appended. If that fails, the row stays "AKT" with its
      // reservation and can be moved later.
      s.replace("SPD", {{"status", Value("OLD")}, {"rezerwacja", Value(0.0, 3)}});
      result = Move::Moved;
    }
  }
  rebuild();
  return result;
}

bool RejectedRegister::move_line(bool part) {
  // Reads SPD at its current record, so move_current must have positioned, locked and refreshed it
  // before.
  store::Session& s = *cx_.session;
  const store::Fields order = {{"pozycja", Value(pozycja_, 0)}, {"zlecenie", Value(zlecenie_, 0)}};
  store::Fields f = order;
  if (part) {
    // The clock is read once, so that date and time belong to the same moment even around
    // midnight.
    const DateTime now = cx_.clock().now();
    for (const char* n :
         {"indeks", "nazwa", "kod_prod", "ilosc", "rezerwacja", "jedn_miary", "magazyn", "vat"})
      f.emplace_back(n, val(s, "SPD", n));
    f.emplace_back("data_rej", Value(now.date()));
    f.emplace_back("godz_rej", Value(time_of_day(now)));
    return append_row(cx_, "REZ", f);
  }
  // A row with a kod and no oper_mb goes to ZLO with its code alone, without its descriptions. Any
  // other operation goes to ZLOD and takes its own texts along.
  const bool catalogue = !trim(s, "SPD", "kod").empty() && trim(s, "SPD", "oper_mb").empty();
  if (catalogue)
    f.emplace_back("kod", val(s, "SPD", "kod"));
  else
    for (const char* n : {"oper_mb", "opis_1", "opis_2"}) f.emplace_back(n, val(s, "SPD", n));
  for (const char* n : {"jednostki", "stawka", "wskaznik", "typ_oper"})
    f.emplace_back(n, val(s, "SPD", n));
  // The mechanic comes from the current setting, not from the register row.
  f.emplace_back("mechanik", Value(trade::var_num(cx_, "glob_mech"), 0));
  return append_row(cx_, catalogue ? "ZLO" : "ZLOD", f);
}

std::optional<report::Document> RejectedRegister::document() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, kList)) return std::nullopt;
  std::string nr, ops;
  if (seek_vehicle(s, pozycja_)) {
    nr = trim(s, "MAIN", "nr_rej_pl");
    ops = trim(s, "MAIN", "marka") + " " + trim(s, "MAIN", "model") + " " +
          trim(s, "MAIN", "wersja") + "   " + trim(s, "MAIN", "nr_nadwoz");
  }
  // Set even when the vehicle is not found, so that the printout does not show the texts of an
  // earlier one.
  trade::set_var(cx_, "nr_sam", Value(nr));
  trade::set_var(cx_, "ops_sam", Value(ops));
  // The list is put back on its row after the document is built, so that the row buttons still
  // refer to the same line.
  const uint32_t back = s.recno(kList);
  auto doc = service_document(cx_, "spd_rap", kList);
  if (back) s.go(back, kList);
  return doc;
}

bool RejectedRegister::print() {
  return trade::print_on_chosen(cx_, [&] { return document(); });
}

bool RejectedRegister::pdf(const std::filesystem::path& file) {
  // Without a document nothing is written and the result is false.
  auto doc = document();
  return doc && report::write_pdf(*doc, file, cx_.errors());
}

}  // namespace qel::service
