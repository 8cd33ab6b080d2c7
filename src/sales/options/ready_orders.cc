/*
 * Works out which customers' open order positions can be sold, and acts on the result.
 * analyse_orders reads the positions, fills the cursors OZM, RT and ZMS, closes the realised
 * positions and stamps the headers of ready orders. auto_reservations and shipping_list take their
 * customers from OZM unless one is given, and ready_count reads its counts, so the analysis has to
 * run before them. customer_positions and shipping_list share the cursor name OZP with different
 * fields. Records to be changed are gathered while reading and changed afterwards under record
 * locks.
 */
#include "sales/options/ready_orders.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/context.h"
#include "platform/store/bound_fields.h"
#include "platform/store/session.h"
#include "platform/store/slice_hold.h"
#include "platform/store/tag_keys.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "sales/print/layout_output.h"
#include "sales/print/work_cursor.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::sales {

using trade::num;
using trade::txt;
using trade::val;

namespace {

constexpr const char* kWait = "C Z E K A J . . . analizuję kartotekę zamówień...";

// The date as year.month.day, so 7 March 2024 gives 2024.03.07. An empty value gives ten spaces,
// the same width, so the parts after the date keep their place in a tag key.
std::string ymd(const Value& v) {
  if (!v.is_date() || v.date().empty()) return text::pad_right("", 10);
  const Date d = v.date();
  return text::pad_left(std::to_string(d.year()), 4, '0') + "." +
         text::pad_left(std::to_string(d.month()), 2, '0') + "." +
         text::pad_left(std::to_string(d.day()), 2, '0');
}

// Customers worked under one hold of the reads: another station's writes
// wait at most this long.
constexpr uint32_t kSlice = 256;

// Walks the open positions of a customer in tag-2 order; fn returns false to stop.
template <class Fn>
void open_positions(store::Session& s, double kod, Fn fn) {
  // With ZMP_O closed or no open position found, fn is not called. The loop skips on from the
  // current record, so fn must leave ZMP_O where it found it and must not change the customer or
  // the status, which are in the key.
  if (!trade::is_open(s, "ZMP_O")) return;
  const std::string key = text::str(kod, 6) + " ";
  if (!trade::seek_in(s, "ZMP_O", 2, Value(key))) return;
  const store::BoundFields pos(s, "ZMP_O", {"kontrahent", "status"});
  for (; !s.eof("ZMP_O"); s.skip(1, "ZMP_O")) {
    // The records with this key lie together, so the first one that differs ends the walk.
    if (pos.num(0) != kod || pos.txt(1) != " ") break;
    if (!fn()) break;
  }
}

// An open position as the analysis needs it.
struct Position {
  double kod = 0;
  uint32_t recno = 0;
  // il is the ordered quantity, done the realised part and reserved the reserved part; entry, data
  // and godzina together name the order.
  double il = 0, done = 0, reserved = 0, entry = 0;
  Date data;
  std::string godzina;
};
using OrderKey = std::tuple<double, Date, std::string>;

bool same_order(const Position& a, const Position& b) {
  return a.entry == b.entry && a.data == b.data && a.godzina == b.godzina;
}

// The positions of the whole file from one read, with an index over them by customer. The index
// holds places in open, so open must not change once sort_out has run.
struct Positions {
  store::TagBinding* tag = nullptr;  // the customer tag (2)
  // The open positions (status " ") in the file's order.
  std::vector<Position> open;
  // Places in open by customer, each one's in record order: customer
  // k's from first[group[k]] to first[group[k] + 1].
  std::vector<uint32_t> by;
  std::unordered_map<double, uint32_t> group;
  std::vector<uint32_t> first;
  // The orders with a position of another status.
  std::set<OrderKey> not_open;
  // Customer kod's open positions in record order.
  void of(double kod, std::vector<const Position*>& out) const {
    // The pointers given out point into open and live no longer than it does. An unknown customer
    // gives an empty list.
    out.clear();
    const auto g = group.find(kod);
    if (g == group.end()) return;
    for (uint32_t i = first[g->second]; i < first[g->second + 1]; ++i) out.push_back(&open[by[i]]);
  }
  // Groups the positions read by customer: counted, then placed in turn.
  void sort_out() {
    // For positions of customers 7, 3, 7 the groups are 7 -> 0 and 3 -> 1, and the counts leave
    // first as 0, 2, 1. The running sum makes it 0, 2, 3, and by becomes 0, 2, 1: customer 7 has
    // places 0 and 2, customer 3 has place 1.
    std::vector<uint32_t> of_pos(open.size());
    first.assign(1, 0);
    for (size_t i = 0; i < open.size(); ++i) {
      const auto [g, added] = group.try_emplace(open[i].kod, static_cast<uint32_t>(first.size() - 1));
      if (added) first.push_back(0);
      of_pos[i] = g->second;
      ++first[g->second + 1];
    }
    for (size_t g = 1; g < first.size(); ++g) first[g] += first[g - 1];
    std::vector<uint32_t> next(first.begin(), first.end() - 1);
    by.resize(open.size());
    // Going through open from the front keeps the record order within a group.
    for (size_t i = 0; i < open.size(); ++i) by[next[of_pos[i]]++] = static_cast<uint32_t>(i);
  }
};

// Every customer's open positions (status " "): the file read in its own
// order under held reads. Nothing when tag 2's keys do not give its order.
std::optional<Positions> open_by_customer(store::Session& s) {
  store::WorkArea* wa = s.area("ZMP_O");
  store::TagBinding* tag = wa ? store::plain_tag(*wa, 2) : nullptr;
  // The caller takes the empty result as the sign to walk each customer by the tag instead.
  if (!tag) return std::nullopt;
  const store::BoundFields f(
      s, "ZMP_O",
      {"kontrahent", "status", "ilosc", "realizacja", "rezerwacja", "num_ewid", "data", "godzina"});
  Positions out;
  out.tag = tag;
  out.open.reserve(wa->table->record_count());
  const int order = s.order_number(*wa);
  shell::lib::RecordGuard back(s, "ZMP_O");
  // Order 0 reads the records as they lie in the file. The former order is set again below, before
  // the guard puts the record back.
  s.set_order(*wa, 0);
  {
    store::SliceHold slice(s, 4096);
    s.scan(*wa, [&] {
      slice.step();
      // A position of another status is not analysed, but it spoils its order, just as order_ready
      // turns such an order down.
      if (f.txt(1) != " ") {
        out.not_open.emplace(f.num(5), f.val(6).date(), f.txt(7));
        return true;
      }
      out.open.push_back({f.num(0), wa->table->recno(), f.num(2), f.num(3), f.num(4), f.num(5),
                          f.val(6).date(), f.txt(7)});
      return true;
    });
  }
  s.set_order(*wa, order);
  out.sort_out();
  return out;
}

// A customer's positions in record order put in the tag's order. Only the
// records closed and the orders noted show that order: with at most one
// of each it is left as it is, and no key is made.
void to_tag_order(store::Session& s, store::TagBinding& tag, std::vector<const Position*>& ps,
                  std::optional<shell::lib::RecordGuard>& back) {
  if (ps.size() < 2) return;
  int closed = 0;
  const Position* noted = nullptr;
  bool orders = false;
  for (const Position* p : ps) {
    if (p->il <= p->done)
      ++closed;
    else if (p->reserved >= p->il - p->done && !noted)
      noted = p;
    else if (p->reserved >= p->il - p->done && !same_order(*noted, *p))
      orders = true;
  }
  // RT gets a row for each closed position and ZMS one for each order with a covered position,
  // while the counts in OZM are sums that no order changes. So one closed position and three
  // covered ones of the same order are left alone, but two closed ones are sorted.
  if (closed < 2 && !orders) return;
  store::WorkArea& wa = *s.area("ZMP_O");
  // The guard belongs to the caller and is made at the first customer that needs it, so the record
  // is put back once, after the whole run.
  if (!back) back.emplace(s, "ZMP_O");
  std::vector<std::pair<store::TagPlace, const Position*>> placed;
  placed.reserve(ps.size());
  for (const Position* p : ps) {
    if (!s.go(p->recno, "ZMP_O")) continue;
    // A record the tag has no place for is not among its positions.
    if (std::optional<store::TagPlace> at = store::place_of(wa, tag))
      placed.emplace_back(std::move(*at), p);
  }
  std::sort(placed.begin(), placed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  ps.clear();
  for (const auto& pl : placed) ps.push_back(pl.second);
}

double open_qty(store::Session& s) {
  return num(s, "ZMP_O", "ilosc") - num(s, "ZMP_O", "realizacja");
}

// On success MG stands on the card, and the callers read or write its fields right after.
bool card(store::Session& s, double ind) {
  return trade::is_open(s, "MG") && trade::seek_index(s, "MG", ind);
}

// Customers of OZM (or the one given) in code order.
std::vector<double> listed(store::Session& s, double only) {
  std::vector<double> out;
  // A given customer is taken as it is, without a look at OZM.
  if (only != 0) return {only};
  if (!trade::is_open(s, "OZM")) return out;
  for (bool m = s.go_top("OZM"); m && !s.eof("OZM"); m = s.skip(1, "OZM"))
    out.push_back(num(s, "OZM", "kod"));
  return out;
}

// Every position of the order covered and none closed.
bool order_ready(store::Session& s, const OrderKey& o) {
  const auto& [ewid, data, godz] = o;
  // The key is the entry number in 6 places, the date in 10 and the time, so the positions of one
  // order lie together in this tag and the walk ends at the first that differs.
  const std::string key = text::str(ewid, 6) + ymd(Value(data)) + godz;
  if (!trade::seek_in(s, "ZMP_O", 4, Value(key))) return false;
  enum { kEwid, kDate, kTime, kStatus, kQty, kDone, kReserved };
  const store::BoundFields f(
      s, "ZMP_O", {"num_ewid", "data", "godzina", "status", "ilosc", "realizacja", "rezerwacja"});
  for (; !s.eof("ZMP_O"); s.skip(1, "ZMP_O")) {
    if (f.num(kEwid) != ewid || f.val(kDate).date() != data || f.txt(kTime) != godz) break;
    if (f.txt(kStatus) != " ") return false;
    // Ordered 10, realised 4 and reserved 6 is covered; reserved 5 leaves 1 missing and the order
    // is not ready.
    if (f.num(kQty) > f.num(kDone) + f.num(kReserved)) return false;
  }
  return true;
}

// A REPLACE of fields found once by name, for the rows of a result cursor.
class RowWriter {
 public:
  RowWriter(store::Session& s, const std::string& alias, std::vector<std::string> names)
      : s_(s), alias_(alias), names_(std::move(names)) {
    // The cursor must be open by now: with no area at_ stays empty and append goes by name.
    if (store::WorkArea* wa = s.area(alias))
      for (const std::string& n : names_) at_.push_back(wa->table->field_index(n));
  }
  bool append(std::vector<Value> values) {
    if (!s_.append_blank(alias_)) return false;
    store::WorkArea* wa = s_.area(alias_);
    // The quick way needs a place for each name. The values must come in the order of names_ in
    // both ways.
    if (wa && at_.size() == names_.size() &&
        std::all_of(at_.begin(), at_.end(), [](int i) { return i >= 0; })) {
      std::vector<std::pair<int, Value>> assign;
      assign.reserve(values.size());
      for (size_t k = 0; k < values.size(); ++k) assign.emplace_back(at_[k], std::move(values[k]));
      return s_.replace_at(*wa, assign);
    }
    trade::Fields named;  // a field missing is told as REPLACE tells it
    for (size_t k = 0; k < values.size(); ++k) named.emplace_back(names_[k], std::move(values[k]));
    return s_.replace(alias_, named);
  }

 private:
  store::Session& s_;
  std::string alias_;
  std::vector<std::string> names_;
  std::vector<int> at_;
};

}  // namespace

// For order 125 of 7 March 2024 the text is zam.125 z dn.2024.03.07. With ZMA_O closed or no
// header found the number is 0, while the date still comes from the position.
std::string order_text(Context& cx) {
  store::Session& s = *cx.session;
  double nr = 0;
  if (trade::is_open(s, "ZMA_O")) {
    trade::AreaGuard g(cx);
    // The same parts, in the same widths, as the header key in analyse_orders: warehouse, entry
    // number, date, time.
    const std::string key = text::str(trade::var_num(cx, "mag_akt", 1), 2) +
                            text::str(num(s, "ZMP_O", "num_ewid"), 6) +
                            ymd(val(s, "ZMP_O", "data")) + txt(s, "ZMP_O", "godzina");
    if (trade::seek_in(s, "ZMA_O", 4, Value(key))) nr = num(s, "ZMA_O", "zamowienie");
  }
  return "zam." + trade::int_text(nr) + " z dn." + ymd(val(s, "ZMP_O", "data"));
}

// Works in three steps: the positions are read and counted, the realised ones are closed, and the
// headers of ready orders are stamped. The steps must keep this order, because a position closed
// in the second makes its order not ready for the third.
void analyse_orders(Context& cx) {
  store::Session& s = *cx.session;
  trade::AreaGuard g(cx);
  work_cursor(cx, "OZM", {"KOD,N,6", "NAZWA,C,100", "IL_POZ,N,6", "IL_REZ,N,6"});
  work_cursor(cx, "RT", {"REKORD,N,8"});
  work_cursor(cx, "ZMS", {"NUM_EWID,N,8", "DATA,D,8", "GODZINA,C,5"});
  ui::Notice wait = cx.dialogs->notice(kWait);
  std::set<OrderKey> orders;
  // The orders found not ready while the positions were read: one with a
  // position not open, not covered, or closed here.
  std::set<OrderKey> spoiled;
  bool read_whole = false;  // every position read at once, not each customer's by the tag
  std::vector<std::pair<uint32_t, OrderKey>> closed;
  if (trade::is_open(s, "ODB") && trade::is_open(s, "ZMP_O")) {
    store::WorkArea* odb = s.area("ODB");
    const int order = s.order_number(*odb);
    // The customers are read in this order, so OZM gets its rows in it too; the former order is
    // set again after the loop.
    s.set_order(*odb, 1);
    const store::BoundFields customer(s, "ODB", {"kod", "nazwa"});
    std::optional<Positions> all = open_by_customer(s);
    read_whole = all.has_value();
    if (all) spoiled = std::move(all->not_open);
    const store::BoundFields pos(
        s, "ZMP_O", {"ilosc", "realizacja", "rezerwacja", "num_ewid", "data", "godzina"});
    RowWriter zms(s, "ZMS", {"num_ewid", "data", "godzina"});
    RowWriter ozm(s, "OZM", {"kod", "nazwa", "il_poz", "il_rez"});
    // Only the session's own cursors are written meanwhile: the customers
    // and their positions read in slices, the positions closed after.
    store::SliceHold slice(s, kSlice);
    std::vector<const Position*> mine;
    std::optional<shell::lib::RecordGuard> back;  // ZMP_O's record, where keys were made
    // The order last noted and the last found not ready: a customer's
    // positions of one order come one after another, each looked up once.
    const Position* last_noted = nullptr;
    const Position* last_spoiled = nullptr;
    for (bool m = s.go_top("ODB"); m && !s.eof("ODB"); m = s.skip(1, "ODB")) {
      slice.step();
      const double kod = customer.num(0);
      bool any = false;
      int poz = 0, rez = 0;
      auto count = [&](const Position& p) {
        any = true;
        auto key = [&] { return OrderKey{p.entry, p.data, p.godzina}; };
        // Ordered 10, realised 4 and reserved 5 leaves 1 uncovered, so the order is spoiled. When
        // the file was not read whole this is left to order_ready, which goes through the order's
        // positions itself.
        if (read_whole && p.il > p.done + p.reserved &&
            !(last_spoiled && same_order(*last_spoiled, p))) {
          spoiled.insert(key());
          last_spoiled = &p;
        }
        // A realised position, such as 5 ordered and 5 realised, is noted for closing and not
        // counted. Its order is spoiled later, once the new status is written.
        if (p.il <= p.done) {
          closed.emplace_back(p.recno, key());
          return;
        }
        ++poz;
        if (p.reserved >= p.il - p.done) {
          ++rez;
          if (last_noted && same_order(*last_noted, p)) return;
          last_noted = &p;
          // The set lets an order into ZMS once, however many covered positions it has.
          if (orders.insert(key()).second)
            zms.append({Value(p.entry, 0), Value(p.data), Value(p.godzina)});
        }
      };
      if (all) {
        all->of(kod, mine);
        to_tag_order(s, *all->tag, mine, back);
        for (const Position* p : mine) count(*p);
      } else {
        open_positions(s, kod, [&] {
          const Position p{kod,       s.recno("ZMP_O"), pos.num(0),       pos.num(1), pos.num(2),
                           pos.num(3), pos.val(4).date(), pos.txt(5)};
          count(p);
          last_noted = last_spoiled = nullptr;  // p lives for this call only
          return true;
        });
      }
      // A realised position sets this flag too, so a customer with nothing but realised positions
      // still gets a row, with 0 and 0.
      if (!any) continue;
      ozm.append({Value(kod, 0), Value(customer.txt(1)), Value(poz), Value(rez)});
    }
    // The record is put back and the held reads are let go before the writes below begin.
    back.reset();
    slice.pause();
    s.set_order(*odb, order);
  }
  {
    RowWriter rt(s, "RT", {"rekord"});
    for (const auto& [r, o] : closed) {
      // RT lists the position even when its lock is not had. The position then keeps its status,
      // does not spoil its order here, and is found for closing again by the next analysis.
      rt.append({Value(static_cast<double>(r), 0)});
      if (!s.go(r, "ZMP_O")) continue;
      trade::RecordLock lock(s, "ZMP_O");
      if (lock.held() && s.replace("ZMP_O", {{"status", Value("R")}})) spoiled.insert(o);
    }
  }
  // The ready orders' headers found under held reads, stamped after.
  std::vector<uint32_t> ready;
  if (trade::is_open(s, "ZMA_O")) {
    const std::string mag = text::str(trade::var_num(cx, "mag_akt", 1), 2);
    store::SliceHold slice(s, kSlice);
    for (const OrderKey& o : orders) {
      slice.step();
      // After a whole read the answer is already in spoiled; otherwise the order's positions are
      // read again, with the statuses just written.
      if (read_whole ? spoiled.count(o) != 0 : !order_ready(s, o)) continue;
      const std::string key =
          mag + text::str(std::get<0>(o), 6) + ymd(Value(std::get<1>(o))) + std::get<2>(o);
      if (!trade::seek_in(s, "ZMA_O", 4, Value(key))) continue;
      const Value stamp = val(s, "ZMA_O", "sms_ready");
      // A header stamped before keeps its first time.
      if (stamp.is_datetime() && !stamp.datetime().empty()) continue;
      ready.push_back(s.recno("ZMA_O"));
    }
  }
  // One time is taken for the run, so headers stamped together carry the same value.
  const DateTime now = cx.clock().now();
  for (uint32_t r : ready) {
    if (!s.go(r, "ZMA_O")) continue;
    trade::RecordLock lock(s, "ZMA_O");
    if (lock.held()) s.replace("ZMA_O", {{"sms_ready", Value(now)}});
  }
  wait.close();
  s.go_top("OZM");
}

int ready_count(Context& cx, double kod) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "OZM")) return 0;
  trade::AreaGuard g(cx);
  // The search moves through OZM itself, so the row current before the call has to be put back.
  shell::lib::RecordGuard back(s, "OZM");
  int n = 0;
  for (bool m = s.go_top("OZM"); m && !s.eof("OZM"); m = s.skip(1, "OZM"))
    if (num(s, "OZM", "kod") == kod) n = static_cast<int>(num(s, "OZM", "il_rez"));
  return n;
}

void customer_positions(Context& cx, double kod) {
  store::Session& s = *cx.session;
  trade::AreaGuard g(cx);
  // OZP also serves the shipping list, there with 14 fields. A count of 23 tells that the cursor
  // is this view's and need only be emptied. A field added below must change this number too, or
  // the cursor is built again at each call.
  if (!trade::is_open(s, "OZP") || s.area("OZP")->table->fields().size() != 23) {
    work_cursor(cx, "OZP",
                {"INDEKS,N,8",        "KOD_PROD,C,20",     "NAZWA,C,50",     "ILOSC,N,12,2",
                 "REALIZACJA,N,12,2", "REZERWACJA,N,12,2", "DATA,D,8",       "ILOSC_1,N,14,3",
                 "ILOSC_2,N,14,3",    "ILOSC_3,N,14,3",    "ILOSC_4,N,14,3", "ILOSC_5,N,14,3",
                 "ILOSC_6,N,14,3",    "DATA_1,T,8",        "DATA_2,T,8",     "DATA_3,T,8",
                 "DATA_4,T,8",        "DATA_5,T,8",        "DATA_6,T,8",     "ILOSC_WYD,N,14,3",
                 "TIME_DRUK,T,8",     "KLIENT,N,6",        "REKORD,N,8"});
  } else {
    s.zap("OZP");
  }
  open_positions(s, kod, [&] {
    if (open_qty(s) <= 0) return true;
    const double ind = num(s, "ZMP_O", "indeks");
    std::string kp, nz;
    // Without an entry in CN the row is still added, with an empty code and name.
    if (trade::is_open(s, "CN") && trade::seek_index(s, "CN", ind)) {
      kp = txt(s, "CN", "kod_prod");
      nz = txt(s, "CN", "nazwa");
    }
    // The field rekord keeps the record number in ZMP_O, the way back from a row of the view to
    // its position.
    trade::Fields f = {{"indeks", Value(ind, 0)},
                       {"kod_prod", Value(kp)},
                       {"nazwa", Value(nz)},
                       {"ilosc", Value(num(s, "ZMP_O", "ilosc"), 2)},
                       {"realizacja", Value(num(s, "ZMP_O", "realizacja"), 2)},
                       {"rezerwacja", Value(num(s, "ZMP_O", "rezerwacja"), 2)},
                       {"data", val(s, "ZMP_O", "data")},
                       {"time_druk", val(s, "ZMP_O", "time_stamp")},
                       {"klient", Value(kod, 0)},
                       {"rekord", Value(static_cast<double>(s.recno("ZMP_O")), 0)}};
    double wyd = 0;
    for (int i = 1; i <= 6; ++i) {
      const std::string n = std::to_string(i);
      wyd += num(s, "ZMP_O", "ilosc_" + n);
      f.emplace_back("ilosc_" + n, Value(num(s, "ZMP_O", "ilosc_" + n), 3));
      f.emplace_back("data_" + n, val(s, "ZMP_O", "data_" + n));
    }
    f.emplace_back("ilosc_wyd", Value(trade::r3(wyd), 3));
    s.append_blank("OZP");
    s.replace("OZP", f);
    return true;
  });
  s.go_top("OZP");
}

bool auto_reservations(Context& cx) {
  if (!cx.dialogs->ask_yes_no("Czy chcesz zrobić automatyczne rezerwacje do zamówień odbiorców?",
                              "Zamówienia klientów"))
    return false;
  store::Session& s = *cx.session;
  {
    trade::AreaGuard g(cx);
    // The customers come from OZM, so an analysis must have filled it; with OZM closed nothing is
    // reserved. The records of a customer are noted first and changed after, so the walk by the
    // tag does not run over its own changes.
    for (double kod : listed(s, 0)) {
      std::vector<uint32_t> recs;
      open_positions(s, kod, [&] {
        if (open_qty(s) > 0) recs.push_back(s.recno("ZMP_O"));
        return true;
      });
      for (uint32_t r : recs) {
        if (!s.go(r, "ZMP_O")) continue;
        trade::RecordLock pos(s, "ZMP_O");
        if (!pos.held()) continue;
        // Worked out under the lock, as the position may have changed since the walk. A negative
        // reservation counts as 0: open 10 and reserved 4 leave 6 missing.
        const double missing =
            std::max(0.0, open_qty(s) - std::max(0.0, num(s, "ZMP_O", "rezerwacja")));
        if (missing <= 0 || !card(s, num(s, "ZMP_O", "indeks"))) continue;
        // The card is locked while the position is still held, since both change by the same
        // quantity.
        trade::RecordLock mg(s, "MG");
        if (!mg.held()) continue;
        // The lower of the two stock quantities counts, and a negative one counts as 0. With 6
        // missing, stan_dp 5 and stan 8, q is 5: stan_dp falls to 0 and the reservation grows by
        // 5.
        const double free = std::max(0.0, std::min(num(s, "MG", "stan_dp"), num(s, "MG", "stan")));
        // Never more than the card has free: the rest stays missing.
        const double q = trade::r3(std::min(missing, free));
        if (q <= 0) continue;
        s.replace("MG", {{"stan_dp", Value(trade::r3(num(s, "MG", "stan_dp") - q), 3)}});
        s.replace("ZMP_O",
                  {{"rezerwacja", Value(trade::r3(num(s, "ZMP_O", "rezerwacja") + q), 3)}});
      }
    }
  }
  // The new reservations change which orders are covered, so the cursors and the stamps are worked
  // out again.
  analyse_orders(cx);
  return true;
}

bool shipping_list(Context& cx, double only, bool only_new, const std::filesystem::path& pdf) {
  store::Session& s = *cx.session;
  const DateTime stamp = cx.clock().now();
  std::vector<uint32_t> rows;
  {
    trade::AreaGuard g(cx);
    const std::vector<double> customers = listed(s, only);
    work_cursor(cx, "OZP",
                {"KLIENT,N,6", "NAZWA_1,C,50", "NAZWA_2,C,50", "NAZWA_3,C,50", "NAZWA_4,C,50",
                 "KOD_PROD,C,20", "INDEKS,N,8", "NAZWA,C,50", "JEDN_MIARY,C,6", "ILOSC,N,12,3",
                 "LOKAL,C,20", "LOKAL_REZ,C,20", "ZAMOWIENIE,C,30", "TIME_STAMP,T,8"});
    // Puts the rows by customer, and within a customer by lokal.
    s.index_on(*s.area("OZP"), "ozp", "STR(klient,6) + lokal");
    for (double kod : customers) {
      std::string names[4];
      if (trade::is_open(s, "ODB") && trade::seek_in(s, "ODB", 1, Value(text::str(kod, 6))))
        for (int i = 0; i < 4; ++i) names[i] = txt(s, "ODB", "nazwa_" + std::to_string(i + 1));
      open_positions(s, kod, [&] {
        if (open_qty(s) <= 0) return true;
        const Value printed = val(s, "ZMP_O", "time_stamp");
        if (only_new && printed.is_datetime() && !printed.datetime().empty()) return true;
        // The quantity is held to what is open, reserved and in stock: open 10, reserved 6 and
        // stan 4 give 4. Without a card it is 0 and the position is left out, so MG stands on the
        // right card when lokal is read below.
        double q = std::min(open_qty(s), std::max(0.0, num(s, "ZMP_O", "rezerwacja")));
        const double ind = num(s, "ZMP_O", "indeks");
        const bool has_card = card(s, ind);
        q = std::min(q, has_card ? std::max(0.0, num(s, "MG", "stan")) : 0.0);
        if (q <= 0) return true;
        std::string kp, nz, jm;
        if (trade::is_open(s, "CN") && trade::seek_index(s, "CN", ind)) {
          kp = txt(s, "CN", "kod_prod");
          nz = txt(s, "CN", "nazwa");
          jm = txt(s, "CN", "jedn_miary");
        }
        trade::Fields f = {{"klient", Value(kod, 0)},
                           {"kod_prod", Value(kp)},
                           {"indeks", Value(ind, 0)},
                           {"nazwa", Value(nz)},
                           {"jedn_miary", Value(jm)},
                           {"ilosc", Value(trade::r3(q), 3)},
                           {"lokal", Value(txt(s, "MG", "lokal"))},
                           {"lokal_rez", Value(txt(s, "MG", "lokal_rez"))},
                           {"zamowienie", Value(order_text(cx))},
                           {"time_stamp", Value(stamp)}};
        for (int i = 0; i < 4; ++i)
          f.emplace_back("nazwa_" + std::to_string(i + 1), Value(names[i]));
        s.append_blank("OZP");
        s.replace("OZP", f);
        // This is the record of the position in ZMP_O, not of the printed row, as the positions
        // are what gets stamped.
        rows.push_back(s.recno("ZMP_O"));
        return true;
      });
    }
  }
  if (rows.empty()) {
    close_cursor(cx, "OZP");
    cx.dialogs->tell("Brak nowych rezerwacji - nie ma nic do drukowania...", "Nic z tego...", 4);
    return false;
  }
  // The output needs OZP still open; the cursor is closed right after, whatever the outcome.
  const bool out = output_layout(cx, "zam_og", "OZP", 0, pdf);
  close_cursor(cx, "OZP");
  if (!out) return false;
  // Stamped only once the list went out: a cancelled dialog leaves the positions for the next one.
  trade::AreaGuard g(cx);
  for (uint32_t r : rows) {
    if (!s.go(r, "ZMP_O")) continue;
    trade::RecordLock lock(s, "ZMP_O");
    if (lock.held()) s.replace("ZMP_O", {{"time_stamp", Value(stamp)}});
  }
  return true;
}

}  // namespace qel::sales
