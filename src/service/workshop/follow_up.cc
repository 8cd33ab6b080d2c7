/*
 * Builds a CRM task from the order on which ZLC stands and appends it as one record.
 * offer_follow_up filters by order type and asks the user; write_follow_up does the work and can
 * also be called directly, without a question. The buyer's name and the vehicle number come from
 * ODB and MAIN, and either is left empty when its table is closed or has no match. Only a closed
 * ZLC or a failed append makes the writing fail.
 */
#include "service/workshop/follow_up.h"

#include "crm/records/task_text.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "service/workshop/append_row.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

using store::num;
using store::txt;

std::string t(store::Session& s, const char* alias, const char* field) {
  return text::alltrim(txt(s, alias, field));
}

// Puts the first two name fields on lines of their own and joins the last two on a third. The
// whole text, line breaks included, is cut to 60 characters, so long names lose their end. The
// outer trim removes the joining blank when nazwa_3 or nazwa_4 is empty.
std::string buyer_lines(store::Session& s, double nabywca) {
  if (!trade::is_open(s, "ODB") || !trade::seek_in(s, "ODB", 1, Value(text::str(nabywca, 6))))
    return "";
  const std::string all = t(s, "ODB", "nazwa_1") + crm::kCr + t(s, "ODB", "nazwa_2") + crm::kCr +
                          text::alltrim(t(s, "ODB", "nazwa_3") + " " + t(s, "ODB", "nazwa_4"));
  return text::left(all, 60);
}

std::string vin_of(store::Session& s, double pozycja) {
  // The position number is turned into six-place text because order 7 of MAIN is sought by text,
  // as order 1 of ODB is above.
  if (!trade::is_open(s, "MAIN") || !trade::seek_in(s, "MAIN", 7, Value(text::str(pozycja, 6))))
    return "";
  return txt(s, "MAIN", "nr_nadwoz");
}

}  // namespace

bool offer_follow_up(Context& cx, const std::string& typ_zlec) {
  if (typ_zlec != "G" && typ_zlec != "C") return false;
  // Without a dialog service nobody can agree, so this counts as a "No" and nothing is written.
  if (!cx.dialogs || !cx.dialogs->ask_yes_no("Czy mam wprowadzić do CRM zapis typu 'follow-up'?",
                                             "Sugeruję odpowiedź 'TAK'"))
    return false;
  return write_follow_up(cx);
}

bool write_follow_up(Context& cx) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "ZLC")) return false;
  const double zlecenie = num(s, "ZLC", "zlecenie"), nabywca = num(s, "ZLC", "nabywca");
  const Value data = store::val(s, "ZLC", "data");
  // The task text is one string with carriage returns between its lines. An order without a date
  // leaves the place after "z dnia:" empty, and the headings stay even when their notes are blank.
  const std::string tresc = "Zlecenie: " + trade::int_text(zlecenie) +
                            "  z dnia: " + (data.is_date() ? text::dtoc(data.date()) : "") +
                            crm::kCr + "------" + crm::kCr + "Uwagi: " + t(s, "ZLC", "uwagi") +
                            crm::kCr + "Zalecenia: " + t(s, "ZLC", "info") + crm::kCr +
                            "Usterki-odmowa: " + t(s, "ZLC", "uste") + crm::kCr + "------";
  // The contact person is copied from ZLC under the same field names and joined to the other
  // fields before the append.
  const trade::Fields person = {{"osoba", store::val(s, "ZLC", "osoba")},
                                {"tel_osoba", store::val(s, "ZLC", "tel_osoba")},
                                {"em_osoba", store::val(s, "ZLC", "em_osoba")}};
  const std::string ktr = buyer_lines(s, nabywca);
  const std::string vin = vin_of(s, num(s, "ZLC", "pozycja"));
  // The clock is read once, so the registration and update times, their stamps and the due date
  // all come from the same moment.
  const DateTime now = cx.clock().now();
  const std::string stamp = crm::stamp_of(now);
  // The due date adds three to the day number, so month ends need no special care: 30 January
  // gives 2 February. These are calendar days, with weekends counted. The buyer goes into both
  // kontrahent and kontr_lok.
  trade::Fields f = {{"status", Value("NEW")},
                     {"time_rej", Value(now)},
                     {"time_upd", Value(now)},
                     {"stamp_rej", Value(stamp)},
                     {"stamp_upd", Value(stamp)},
                     {"user_rej", Value(trade::var_text(cx, "has_user"))},
                     {"termin", Value(Date::from_jdn(now.date().jdn() + 3))},
                     {"termin_g", Value("09:00")},
                     {"kontrahent", Value(nabywca, 0)},
                     {"kontr_lok", Value(nabywca, 0)},
                     {"typ_kontr", Value("O")},
                     {"ktr_opis", Value(ktr)},
                     {"tresc", Value(tresc)},
                     {"przeznacz", Value("VUD")},
                     {"kategoria", Value(1)},
                     {"kat_opis", Value("telefon, follow-up")},
                     {"system", Value("VUD")},
                     {"sys_ne", Value(0)},
                     {"sys_mag", Value(0)},
                     {"sys_dat", Value(Date())},
                     {"pracownik", Value(trade::var_num(cx, "has_prac"), 0)},
                     {"prac_opis", Value(crm::person_name(trade::var_text(cx, "has_imie"),
                                                          trade::var_text(cx, "has_nazwisko")))},
                     {"zlecenie", Value(zlecenie, 0)},
                     {"vin", Value(vin)}};
  f.insert(f.end(), person.begin(), person.end());
  // Gives false when CRM is not open, when no record was added or when the fields could not be
  // written.
  return append_row(cx, "CRM", f);
}

}  // namespace qel::service
