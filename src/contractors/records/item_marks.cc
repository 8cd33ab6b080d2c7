/*
 * Reads, proposes, appends and deletes a customer's item marks in the OZN area. customer_marks
 * opens the area itself, while store_mark and delete_mark refuse when it is not open. The record
 * number put into ItemMark::rekord on reading is what delete_mark takes later.
 */
#include "contractors/records/item_marks.h"

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "trade/documents/stock_lookups.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {
constexpr const char* kMarks = "OZN";
}

std::vector<ItemMark> customer_marks(Context& cx, double customer) {
  store::Session& s = *cx.session;
  std::vector<ItemMark> out;
  store::WorkArea* wa = shell::lib::open_area(s, kMarks);
  if (!wa) return out;
  shell::lib::RecordGuard back(s, kMarks);
  shell::lib::OrderGuard order(s, *wa, 1);
  // The key is text of width 6, so customer 42 is sought as four blanks and "42". Without a match
  // the list is empty.
  if (!order.ok() || !shell::lib::seek_in(s, *wa, Value(text::str(customer, 6)), 1)) return out;
  auto t = [&](const char* f) { return text::rtrim(trade::txt(s, kMarks, f)); };
  // The records of one customer stand together in this order, so the first other number ends the
  // list.
  while (!s.eof(kMarks) && trade::num(s, kMarks, "kontrahent") == customer) {
    ItemMark m;
    m.indeks = trade::num(s, kMarks, "indeks");
    m.oznaczenie = t("oznaczenie");
    m.nazwa = t("nazwa");
    m.jedn_miary = t("jedn_miary");
    m.opakowanie = trade::num(s, kMarks, "opakowanie");
    m.rekord = s.recno(kMarks);
    out.push_back(std::move(m));
    s.skip(1, kMarks);
  }
  return out;
}

// rekord stays 0 as the mark is not stored yet, and opakowanie keeps its default.
ItemMark proposed_mark(Context& cx, double indeks) {
  ItemMark m;
  m.indeks = indeks;
  m.oznaczenie = text::rtrim(trade::rej_tow(cx, indeks, "KP"));
  m.nazwa = text::rtrim(trade::rej_tow(cx, indeks, "N"));
  m.jedn_miary = text::rtrim(trade::rej_tow(cx, indeks, "JM"));
  return m;
}

bool mark_complete(const ItemMark& m) {
  // A name alone with packaging 1 passes; a code and a name with packaging 0 do not.
  return !(text::alltrim(m.oznaczenie).empty() && text::alltrim(m.nazwa).empty()) &&
         m.opakowanie != 0;
}

bool store_mark(Context& cx, double customer, const ItemMark& m) {
  store::Session& s = *cx.session;
  if (!mark_complete(m) || !trade::is_open(s, kMarks)) return false;
  if (!s.append_blank(kMarks)) return false;
  s.replace(kMarks, {{"kontrahent", Value(customer, 0)},
                     {"indeks", Value(m.indeks, 0)},
                     {"oznaczenie", Value(text::left(m.oznaczenie, 20))},
                     {"nazwa", Value(m.nazwa)},
                     {"jedn_miary", Value(m.jedn_miary)},
                     {"opakowanie", Value(m.opakowanie, 3)}});
  s.unlock(kMarks);
  s.flush();
  return true;
}

bool delete_mark(Context& cx, uint32_t rekord) {
  store::Session& s = *cx.session;
  // 0 is the number of a mark that was not read from the file.
  if (rekord == 0 || !trade::is_open(s, kMarks)) return false;
  shell::lib::RecordGuard back(s, kMarks);
  // A record already deleted, perhaps by another station, counts as a failure.
  if (!s.go(rekord, kMarks) || s.deleted(kMarks)) return false;
  trade::RecordLock lock(s, kMarks);
  if (!lock.held()) return false;
  const bool ok = s.delete_record(kMarks);
  s.flush();
  return ok;
}

}  // namespace qel::contractors
