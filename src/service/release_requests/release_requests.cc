/*
 * Copies requests from the table ZMW into the work table ZAM_R and writes comments and acceptances
 * back to ZMW. A list row keeps its ZMW record number in REKORD, and that number is the way back
 * from the chosen row to the request. A write checks the list row, moves ZMW by go_request(),
 * locks and rereads the record, replaces its fields and then calls rebuild(), so the list shows
 * what was stored. The checks made before the lock use the list's copy, which can be older than
 * the table.
 */
#include "service/release_requests/release_requests.h"

#include "platform/core/context.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "service/tables/work_cursor.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

using trade::num;
using trade::txt;
using trade::val;

constexpr const char* kZmw = "ZMW";

const store::Structure kFields = {
    {"STATUS", 'C', 3},     {"POZYCJA", 'N', 6},    {"POZ_VUD", 'N', 6},  {"TIME_REJ", 'T', 8},
    {"NR_NADWOZ", 'C', 20}, {"NR_SILN", 'C', 20},   {"POJAZD", 'C', 50},  {"ZADANIE", 'M', 4},
    {"KOMENT", 'M', 4},     {"TIME_VUD", 'T', 8},   {"TIME_QEL", 'T', 8}, {"PRAC_VUD", 'N', 6},
    {"PRAC_QEL", 'N', 6},   {"ZAMOWIENIE", 'N', 6}, {"TYP_ZAM", 'C', 1},  {"PLATNE", 'C', 1},
    {"REKORD", 'N', 10}};

// Any status other than these two counts as finished, an empty one included.
bool in_work(const std::string& status) {
  return status == "NEW" || status == "AKT";
}

// A default DateTime stands for "not set"; current() and akceptacja() compare against it to tell
// whether the store has accepted.
DateTime time_of(store::Session& s, const char* alias, const char* f) {
  const Value v = val(s, alias, f);
  return v.is_datetime() ? v.datetime() : DateTime();
}

std::string user_name(Context& cx) {
  return text::alltrim(trade::var_text(cx, "has_imie")) + " " +
         text::alltrim(trade::var_text(cx, "has_nazwisko"));
}

// Code 0, a closed SPRAC and an unknown employee all give an empty name, so the details can be
// shown without it. The key is the code as text six characters wide.
std::string staff_name(Context& cx, double kod) {
  store::Session& s = *cx.session;
  if (kod == 0 || !trade::is_open(s, "SPRAC")) return {};
  trade::AreaGuard guard(cx);
  if (!trade::seek_in(s, "SPRAC", 1, Value(text::str(kod, 6)))) return {};
  return text::alltrim(txt(s, "SPRAC", "imie")) + " " + text::alltrim(txt(s, "SPRAC", "nazwisko"));
}

std::string shown_time(DateTime t) {
  return t == DateTime() ? std::string() : text::ttoc(t);
}

}  // namespace

// An empty filter passes every request, and sites 0 and 9 pass under any filter. Otherwise the
// site's digit must occur in the filter: with "13", site 3 passes and site 2 does not. The range
// test precedes the cast, so the sum with '0' stays a digit.
bool site_listed(const std::string& sites, double serwis) {
  const std::string f = text::alltrim(sites);
  if (f.empty() || serwis == 0 || serwis == 9) return true;
  if (serwis < 0 || serwis > 9) return false;
  return f.find(static_cast<char>('0' + static_cast<int>(serwis))) != std::string::npos;
}

ReleaseRequests::ReleaseRequests(Context& cx) : cx_(cx) {
  rebuild();
}

// Returns the number of rows written, 0 also when the work table cannot be made or ZMW is not
// open. Afterwards the first row is current, whichever was chosen before.
int ReleaseRequests::rebuild() {
  store::Session& s = *cx_.session;
  trade::AreaGuard guard(cx_);
  if (!work_cursor(s, kReleaseList, kFields, kReleaseListArea)) return 0;
  if (!trade::is_open(s, kZmw)) return 0;
  store::WorkArea* z = s.area(kZmw);
  const std::string sites = trade::var_text(cx_, "serwis_trg");
  // The walk below changes both the order and the position of ZMW, so they are kept here and put
  // back at the end.
  const int order = s.order_number(*z);
  const uint32_t at = s.recno(kZmw);
  s.set_order(*z, 2);
  int rows = 0;
  // Walks order 2 from its last record backwards, so the highest key comes first in the list. On
  // an empty table the loop body does not run.
  for (s.go_bottom(kZmw); !s.bof(kZmw) && !s.eof(kZmw); s.skip(-1, kZmw)) {
    const std::string status = txt(s, kZmw, "status");
    // The equality skips the unwanted half: with all_ false a request not in work is left out,
    // with all_ true one in work is left out.
    if (in_work(status) == all_ || !site_listed(sites, num(s, kZmw, "serwis"))) continue;
    std::string pojazd;
    for (const char* f : {"marka", "model", "wersja"}) {
      const std::string t = text::alltrim(txt(s, kZmw, f));
      if (t.empty()) continue;
      if (!pojazd.empty()) pojazd += " ";
      pojazd += t;
    }
    trade::Fields row;
    for (const char* f :
         {"status", "pozycja", "poz_vud", "time_rej", "zadanie", "koment", "time_vud", "time_qel",
          "prac_vud", "prac_qel", "zamowienie", "typ_zam", "platne"})
      row.push_back({f, val(s, kZmw, f)});
    row.push_back({"nr_nadwoz", Value(text::left(txt(s, kZmw, "nr_podw"), 20))});
    row.push_back({"nr_siln", Value(text::left(txt(s, kZmw, "nr_siln"), 20))});
    row.push_back({"pojazd", Value(text::left(pojazd, 50))});
    // go_request() reads this number to find the request again, so it must be taken while ZMW
    // still stands on the record.
    row.push_back({"rekord", Value(static_cast<double>(s.recno(kZmw)), 0)});
    // A failed append or replace ends the filling but not the method: the rows so far stay, and
    // ZMW still gets its order and record back.
    if (!s.append_blank(kReleaseList) || !s.replace(kReleaseList, row)) break;
    ++rows;
  }
  s.set_order(*z, order);
  s.go(at, kZmw);
  s.go_top(kReleaseList);
  return rows;
}

void ReleaseRequests::zmien_zakres() {
  all_ = !all_;
  rebuild();
}

// Without a current row the result keeps its defaults: present and both permissions false, the
// texts empty. The window relies on this to disable its buttons.
ReleaseDetails ReleaseRequests::current() const {
  ReleaseDetails d;
  store::Session& s = *cx_.session;
  const char* l = kReleaseList;
  if (!trade::is_open(s, l) || s.eof(l)) return d;
  d.present = true;
  d.status = txt(s, l, "status");
  d.zamowienie = trade::int_text(num(s, l, "zamowienie"));
  const DateTime reg = time_of(s, l, "time_rej");
  d.data = reg == DateTime() ? std::string() : text::dtoc(reg.date());
  d.pojazd = text::rtrim(txt(s, l, "pojazd"));
  d.vin = text::rtrim(txt(s, l, "nr_nadwoz"));
  d.silnik = text::rtrim(txt(s, l, "nr_siln"));
  const std::string typ = txt(s, l, "typ_zam");
  d.typ = typ == "P" ? "Pilne" : typ == "E" ? "Ekspres" : "Standard";
  d.platne = txt(s, l, "platne") == "P" ? "płatne" : "bezpłatne";
  d.zadanie = txt(s, l, "zadanie");
  d.koment = txt(s, l, "koment");
  const DateTime vud = time_of(s, l, "time_vud"), qel = time_of(s, l, "time_qel");
  d.vud_przyjeto = shown_time(vud) + "  " + staff_name(cx_, num(s, l, "prac_vud"));
  d.qel_przyjeto = shown_time(qel) + "  " + staff_name(cx_, num(s, l, "prac_qel"));
  d.may_comment = in_work(d.status);
  // Acceptance needs a request in work whose store time is unset; a request accepted earlier can
  // still be commented while in work.
  d.may_accept = d.may_comment && qel == DateTime();
  if (d.may_accept) d.accept_caption = "Akceptacja - QEL";
  return d;
}

// Moves ZMW to the request of the current list row; false leaves the callers with nothing to write
// to.
bool ReleaseRequests::go_request() const {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, kReleaseList) || s.eof(kReleaseList) || !trade::is_open(s, kZmw))
    return false;
  return s.go(static_cast<uint32_t>(num(s, kReleaseList, "rekord")), kZmw);
}

// A blank comment gives Empty before anything is read or locked. Refused means that the row allows
// no comment, its record cannot be reached or the lock was not obtained.
ReleaseRequests::Step ReleaseRequests::dodaj_komentarz(const std::string& comment) {
  if (text::alltrim(comment).empty()) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Nie zauważyłem, żebyś cokolwiek napisał...", "Nic z tego...", 4);
    return Step::Empty;
  }
  if (!current().may_comment || !go_request()) return Step::Refused;
  store::Session& s = *cx_.session;
  const DateTime now = cx_.clock().now();
  {
    trade::RecordLock lock(s, kZmw);
    if (!lock.held()) return Step::Refused;
    // The text is read again under the lock, because the new comment is added to the whole field;
    // with an older copy, a comment stored meanwhile by another station would be overwritten.
    s.refresh_record(kZmw);
    const std::string log = txt(s, kZmw, "koment") + "\r----------\r" + comment + "\r - " +
                            user_name(cx_) + " - " + text::ttoc(now);
    s.replace(kZmw, {{"koment", Value(log)},
                     {"time_upd", Value(now)},
                     {"user_upd", Value(trade::var_text(cx_, "has_user"))},
                     {"prac_upd", Value(trade::var_num(cx_, "has_prac"), 0)}});
  }
  // The block above has ended, and with it the lock object, before rebuild() moves ZMW through its
  // records.
  rebuild();
  return Step::Done;
}

// Unlike dodaj_komentarz(), takes a blank comment: the log then gains only the acceptance line
// with user and time.
ReleaseRequests::Step ReleaseRequests::akceptacja(const std::string& comment) {
  if (!current().may_accept || !go_request()) return Step::Refused;
  store::Session& s = *cx_.session;
  const DateTime now = cx_.clock().now();
  {
    trade::RecordLock lock(s, kZmw);
    if (!lock.held()) return Step::Refused;
    s.refresh_record(kZmw);
    // may_accept came from the list row, so the time is tested once more on the reread record. The
    // rebuild then brings the other station's acceptance into the list.
    if (time_of(s, kZmw, "time_qel") != DateTime()) {
      if (cx_.dialogs)
        cx_.dialogs->tell("To zapotrzebowanie zostało już przyjęte w magazynie...", "Nic z tego...",
                          4);
      rebuild();
      return Step::Refused;
    }
    std::string log = txt(s, kZmw, "koment");
    if (!text::alltrim(comment).empty()) log += "\r----------\r" + comment;
    log += "\rAkceptacja (QEL) - " + user_name(cx_) + " - " + text::ttoc(now);
    s.replace(kZmw, {{"koment", Value(log)},
                     {"time_qel", Value(now)},
                     {"user_qel", Value(trade::var_text(cx_, "has_user"))},
                     {"prac_qel", Value(trade::var_num(cx_, "has_prac"), 0)}});
  }
  rebuild();
  return Step::Done;
}

}  // namespace qel::service
