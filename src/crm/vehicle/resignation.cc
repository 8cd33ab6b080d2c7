/*
 * Turns an abandoned contact into one new CRM record. resignation_form fills the form from an
 * existing record, the caller adds reasons and notes, and save_resignation writes it all, with
 * reason_text giving the opening of tresc. The source record is only read, not changed.
 */
#include "crm/vehicle/resignation.h"

#include "crm/records/task_ops.h"
#include "crm/records/task_text.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

// Indexed like ResignationForm::reasons, so the order must match the window's check boxes. The
// window words the last two differently; these lines are what goes into the record.
constexpr const char* kReasonLines[8] = {"na rzecz innej marki",
                                         "na rzecz innego dealera",
                                         "brak dofinansowania",
                                         "termin dostawy",
                                         "za wysoka cena",
                                         "brak odkupu",
                                         "całkowita rezygnacja z  zakupu",
                                         "powód niesklasyfikowany"};

std::string client_description(Context& cx, double client) {
  store::Session& s = *cx.session;
  store::WorkArea* odb = shell::lib::open_area(s, "ODB");
  if (!odb) return "";
  shell::lib::RecordGuard back(s, "ODB");
  if (!shell::lib::seek_in(s, *odb, Value(text::str(client, 6)), 1)) return "";
  return text::alltrim(trade::txt(s, "ODB", "nazwa_1")) + " " +
         text::alltrim(trade::txt(s, "ODB", "nazwa_2"));
}

}  // namespace

ResignationForm resignation_form(Context& cx, double arg) {
  ResignationForm f;
  store::Session& s = *cx.session;
  if (arg > 0) {
    // The range check comes before go: an argument beyond the last record gives a blank form with
    // client 0, as 0 itself does. In the negative branch, -15 reads ODB record 15 and takes just
    // its kod.
    if (!shell::lib::open_area(s, kCrm) || arg > s.reccount(kCrm)) return f;
    shell::lib::RecordGuard back(s, kCrm);
    s.go(static_cast<uint32_t>(arg), kCrm);
    f.client = trade::num(s, kCrm, "kontrahent");
    f.osoba = text::rtrim(trade::txt(s, kCrm, "osoba"));
    f.tel_osoba = text::rtrim(trade::txt(s, kCrm, "tel_osoba"));
    f.dotyczy = text::rtrim(trade::txt(s, kCrm, "dotyczy"));
  } else if (arg < 0) {
    if (!shell::lib::open_area(s, "ODB") || -arg > s.reccount("ODB")) return f;
    shell::lib::RecordGuard back(s, "ODB");
    s.go(static_cast<uint32_t>(-arg), "ODB");
    f.client = trade::num(s, "ODB", "kod");
  }
  return f;
}

std::string reason_text(const std::array<bool, 8>& reasons) {
  std::string codes, lines;
  for (size_t i = 0; i < reasons.size(); ++i)
    if (reasons[i]) {
      // Codes count from 1, with two digits and a space after each: elements 0 and 2 ticked give
      // "Stracona sprzedaż (01 03 )" and then their two lines.
      codes += (i < 9 ? "0" : "") + std::to_string(i + 1) + " ";
      lines += std::string(kReasonLines[i]) + kCr;
    }
  return codes.empty() ? "" : "Stracona sprzedaż (" + codes + ")" + kCr + lines;
}

uint32_t save_resignation(Context& cx, const ResignationForm& f, int days) {
  store::Session& s = *cx.session;
  if (!shell::lib::open_area(s, kCrm)) return 0;
  // Read once, so that the dates, times and stamps of the record agree.
  const DateTime m = cx.clock().now();
  const Actor a = actor_of(cx);
  // 0 days is the lost sale, with today as termin; 7 puts termin a week ahead at 09:00. Ticked
  // reasons go into tresc in both cases.
  const bool lost = days == 0;
  const std::string stamp = stamp_of(m);
  const trade::Fields v{
      {"status", Value(lost ? "OLD" : "NEW")},
      {"termin", Value(lost ? m.date() : m.date().plus_days(days))},
      {"termin_g", Value(lost ? text::substr(text::ttoc(m), 11, 5) : std::string("09:00"))},
      {"kategoria", Value(lost ? 10 : 2)},
      {"kat_opis", Value(lost ? "stracona sprzedaż" : "kontakt")},
      {"time_rej", Value(m)},
      {"time_upd", Value(m)},
      {"stamp_rej", Value(stamp)},
      {"stamp_upd", Value(stamp)},
      {"user_rej", Value(a.user)},
      {"prac_rej", Value(a.prac, 0)},
      {"pracownik", Value(a.prac, 0)},
      {"prac_opis", Value(a.name)},
      {"kontrahent", Value(f.client, 0)},
      {"kontr_lok", Value(f.client, 0)},
      {"typ_kontr", Value("O")},
      {"ktr_opis", Value(client_description(cx, f.client))},
      {"system", Value("CRM")},
      {"osoba", Value(f.osoba)},
      {"tel_osoba", Value(f.tel_osoba)},
      {"dotyczy", Value(f.dotyczy)},
      {"tresc", Value(reason_text(f.reasons) + f.uwagi)},
      {"przeznacz", Value("YOP")},
      {"priorytet", Value("1")}};
  store::AreaGuard keep(s);
  if (!s.append_blank(kCrm)) return 0;
  // The record is unlocked whether or not the fill worked; a failed fill gives 0, like a failed
  // append.
  const bool ok = s.replace(kCrm, v);
  const uint32_t rec = s.recno(kCrm);
  s.unlock(kCrm);
  return ok ? rec : 0;
}

}  // namespace qel::crm
