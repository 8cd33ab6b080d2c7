/*
 * Builds one day's test-drive plan from the work areas. drive_schedule goes through the slots,
 * looks up each vehicle in PJ and walks the slot's SCH entries; booking turns the current SCH
 * record into a DriveBooking with its place on the bar, tooltip and colour. The helpers read
 * whatever record SCH stands on, so the walk must position it first. booking_tag adds the drawn
 * position later.
 */
#include "crm/vehicle/drive_schedule.h"

#include <algorithm>

#include "crm/records/sibling_tables.h"
#include "crm/records/task_ops.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/settings/var_decl.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

std::string t(store::Session& s, const char* alias, const char* f) {
  return shell::lib::field_text(s, alias, f);
}

// Text without a colon, or shorter than four characters after trimming, counts as 0, which is
// midnight; "9:30" gives 9 * 60 + 30 = 570.
int minutes_of(const std::string& hhmm) {
  const std::string h = text::alltrim(hhmm);
  if (h.size() < 4) return 0;
  const size_t colon = h.find(':');
  if (colon == std::string::npos) return 0;
  return static_cast<int>(text::val(h.substr(0, colon)) * 60 + text::val(h.substr(colon + 1)));
}

std::string hhmm(int minutes) {
  // The second modulo brings negative minutes into the day: -30 becomes 1410, "23:30". An end past
  // midnight wraps, so 1500 gives "01:00".
  const int m = ((minutes % 1440) + 1440) % 1440;
  return text::pad_left(std::to_string(m / 60), 2, '0') + ":" +
         text::pad_left(std::to_string(m % 60), 2, '0');
}

// " " + first name + " " + surname of a login in KODY, or nothing.
std::string user_name(store::Session& s, const std::string& login) {
  store::WorkArea* kody = shell::lib::open_area(s, "KODY");
  if (!kody || text::alltrim(login).empty()) return "";
  shell::lib::RecordGuard back(s, "KODY");
  if (!shell::lib::seek_in(s, *kody, Value(shell::lib::field_key(*kody, "kod", login, false)), 1))
    return "";
  return "  " + text::alltrim(t(s, "KODY", "imie")) + " " + text::alltrim(t(s, "KODY", "nazwisko"));
}

std::string stamp_line(store::Session& s, const char* caption, const char* time_field,
                       const char* user_field) {
  const DateTime at = trade::val(s, "SCH", time_field).datetime();
  // An empty time gives an empty line, which booking leaves out of the tooltip.
  if (at.empty()) return "";
  return std::string(caption) + text::ttoc(at) + user_name(s, t(s, "SCH", user_field));
}

double status_colour(Context& cx, const std::string& wizyta) {
  using shell::settings::rgb;
  const double plain = rgb(245, 222, 179);
  store::Session& s = *cx.session;
  store::WorkArea* crm = shell::lib::open_area(s, kCrm);
  if (!crm || text::alltrim(wizyta).empty()) return plain;
  shell::lib::RecordGuard back(s, kCrm);
  if (!shell::lib::seek_in(s, *crm, Value(text::alltrim(wizyta)), 9)) return plain;
  // A visit with no CRM record has kept the plain colour by now; one found with a status other
  // than these three gets the darker grey.
  const std::string st = text::alltrim(t(s, kCrm, "status"));
  return st == "NEW"   ? rgb(0, 255, 0)
         : st == "OLD" ? rgb(240, 240, 240)
         : st == "AKT" ? rgb(255, 128, 0)
                       : rgb(200, 200, 200);
}

DriveBooking booking(Context& cx, Date dt) {
  store::Session& s = *cx.session;
  DriveBooking b;
  b.rec = s.recno("SCH");
  b.godzina = t(s, "SCH", "godzina");
  const int czas = static_cast<int>(trade::num(s, "SCH", "czas"));
  const int start = minutes_of(b.godzina), end = start + czas;
  // Clipped in minutes after 06:00: 21:30 with 60 minutes has start 1290 and end 1350, so from is
  // 930, to is 960 and the length 30. The floor of 5 also holds for an entry that is clipped away
  // entirely.
  const int from = std::clamp(start - 360, 0, kBarMinutes);
  const int to = std::clamp(end - 360, 0, kBarMinutes);
  b.from = from;
  b.length = std::max(5, to - from);
  b.hours = text::str(text::round_half(czas / 60.0, 1), 10, 1);
  b.hours = text::alltrim(b.hours);
  b.oznaczenie = text::alltrim(t(s, "SCH", "oznaczenie"));
  b.comment = text::alltrim(t(s, "SCH", "opis"));
  b.vip = trade::num(s, "SCH", "vip") == 1;
  b.date = text::dtoc(dt);
  b.client = text::alltrim(text::str(trade::num(s, "SCH", "klient"), 6));
  b.kln_opis = text::rtrim(t(s, "SCH", "kln_opis"));
  // The end shown here is the unclipped one, 22:30 for a drive of 60 minutes from 21:30. Lines are
  // parted by CR, which the window turns into line feeds.
  b.tooltip = "\r" + b.godzina + "   " + t(s, "SCH", "oznaczenie") +
              "   Planowany czas: " + b.hours + " godz.  tj.do: " + hhmm(end) + "\r" +
              t(s, "SCH", "opis") + "\r---\r" + t(s, "SCH", "uwagi") + "\r" + std::string(30, '~') +
              "\r" + "Zarejestrowano: " + text::ttoc(trade::val(s, "SCH", "time_rej").datetime()) +
              user_name(s, t(s, "SCH", "user_rej"));
  for (const std::string& line : {stamp_line(s, "Potwierdzono: ", "time_pot", "user_pot"),
                                  stamp_line(s, "Korygowano: ", "time_upd", "user_upd")})
    if (!line.empty()) b.tooltip += "\r" + line;
  b.background = status_colour(cx, t(s, "SCH", "wizyta"));
  return b;
}

}  // namespace

namespace {

// Fields of vehicle `pozycja` in PJ (by its order 1); empty when not found.
std::vector<std::string> vehicle_fields(Context& cx, double pozycja,
                                        std::initializer_list<const char*> fields) {
  store::WorkArea* pj = vehicle_sales_area(cx, "PJ", "pojazdy");
  if (!pj || pozycja == 0) return {};
  store::Session& s = *cx.session;
  shell::lib::RecordGuard back(s, "PJ");
  if (!shell::lib::seek_in(s, *pj, Value(text::str(pozycja, 6)), 1)) return {};
  std::vector<std::string> out;
  // On success there is one string per asked field, in the same order, so callers need only test
  // for an empty result before indexing.
  for (const char* f : fields) out.push_back(text::alltrim(t(s, "PJ", f)));
  return out;
}

}  // namespace

std::string vehicle_description(Context& cx, double pozycja) {
  const auto v = vehicle_fields(cx, pozycja, {"model", "wersja"});
  return v.empty() ? "" : v[0] + " " + v[1];
}

std::string vehicle_class(Context& cx, double pozycja) {
  const auto v = vehicle_fields(cx, pozycja, {"klasa"});
  return v.empty() ? "" : v[0];
}

std::vector<DriveSlot> drive_schedule(Context& cx, Date dt) {
  std::vector<DriveSlot> slots;
  store::Session& s = *cx.session;
  store::WorkArea* sch = bookings_area(cx);
  const Value* del_var = cx.vars ? cx.vars->find("glob_del") : nullptr;
  const DateTime del = del_var && del_var->is_datetime() ? del_var->datetime() : DateTime();
  for (int n = 1; n <= kSlots; ++n) {
    DriveSlot slot;
    slot.slot = n;
    slot.vehicle = trade::var_num(cx, "grf_nrp" + std::to_string(n));
    if (slot.vehicle != 0) {
      slot.description = vehicle_description(cx, slot.vehicle);
      if (sch) {
        shell::lib::RecordGuard back(s, "SCH");
        shell::lib::OrderGuard order(s, *sch, 3);
        // The walk starts where the seek lands and ends when the slot or the day changes, so order
        // 3 must stay set and SCH must not be moved by booking until it is done.
        if (order.ok() && shell::lib::seek_in(s, *sch, Value(text::str(n, 6) + dt.dtos())))
          for (; !s.eof("SCH") && trade::num(s, "SCH", "pracownik") == n &&
                 trade::val(s, "SCH", "data").date() == dt;
               s.skip(1, "SCH")) {
            const DateTime sks = trade::val(s, "SCH", "time_sks").datetime();
            // An entry with time_sks set is dropped unless glob_del is set and not earlier: with
            // time_sks at 10:00, a glob_del of 09:00 drops it and one of 10:00 keeps it.
            if (!sks.empty() && (del.empty() || del < sks)) continue;
            slot.bookings.push_back(booking(cx, dt));
          }
      }
    }
    // Unused slots are added too, so the result has kSlots rows in slot order.
    slots.push_back(std::move(slot));
  }
  return slots;
}

std::string booking_tag(const DriveBooking& b, int left) {
  // The position is written with 16 added: left 100 appears as 116.
  return text::str(b.rec, 7) + b.date + text::str(left + 16, 10) + b.date + " " + b.oznaczenie +
         " " + b.godzina + "  ok." + b.hours + " h   (" + b.client + ") " + b.kln_opis;
}

}  // namespace qel::crm
