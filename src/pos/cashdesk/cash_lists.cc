#include "pos/cashdesk/cash_lists.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/context.h"
#include "platform/store/bound_fields.h"
#include "platform/store/session.h"
#include "platform/store/slice_hold.h"
#include "platform/store/tag_keys.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/array.h"
#include "platform/vars/var_store.h"
#include "pos/cashdesk/cash_payments.h"
#include "pos/cashdesk/day_balances.h"
#include "pos/common/library_procs.h"
#include "shell/lib/areas.h"
#include "shell/lib/dates.h"
#include "trade/trade_env.h"

namespace qel::pos {

using store::place_of;
using store::plain_tag;
using store::TagPlace;
namespace {

using trade::num;
using trade::r2;
using trade::txt;

void put(Context& cx, const std::string& name, Value v) {
  cx.vars->set(name, std::move(v));
}

std::string zero2(double v) {
  std::string s = text::str(v, 2);
  for (char& c : s)
    if (c == ' ') c = '0';
  return s;
}

// A character field's bytes in a raw record, where the table tells them
// (fixed width, never null); ok() false otherwise.
class TextAt {
 public:
  TextAt(const store::Table& t, int field) { ok_ = field >= 0 && t.text_slot(field, at_, len_); }
  bool ok() const { return ok_; }
  bool starts(std::string_view rec, char c) const {
    return len_ > 0 && at_ < rec.size() && rec[at_] == c;
  }
  // The field's whole text is `v` (plain ASCII reads as its bytes).
  bool is(std::string_view rec, std::string_view v) const {
    return at_ + len_ <= rec.size() && rec.substr(at_, len_) == v;
  }

 private:
  size_t at_ = 0, len_ = 0;
  bool ok_ = false;
};

struct ListRow {
  std::vector<Value> cells;
  uint32_t rec = 0;
};

// The rows into a two-dimensional array and the record numbers into a
// one-dimensional one; at least one row (the placeholder) stays.
void publish(Context& cx, const char* rows_name, const char* recs_name, const char* count_name,
             std::vector<ListRow> rows, ListRow placeholder) {
  const size_t count = rows.size();
  if (rows.empty()) rows.push_back(std::move(placeholder));
  const size_t cols = rows.front().cells.size();
  cx.vars->declare_array(rows_name, rows.size(), cols);
  cx.vars->declare_array(recs_name, rows.size());
  vars::Array* a = cx.vars->array(rows_name);
  vars::Array* r = cx.vars->array(recs_name);
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t c = 0; c < cols; ++c) a->set(i + 1, c + 1, std::move(rows[i].cells[c]));
    r->set(i + 1, 0, Value(static_cast<double>(rows[i].rec), 0));
  }
  put(cx, count_name, Value(static_cast<int>(count)));
}

ListRow open_row(double code, const std::string& date, const std::string& doc, double amount,
                 uint32_t rec, size_t n) {
  return {{Value(text::str(code, 6) + "."), Value(date), Value(doc), Value(amount, 2),
           Value(static_cast<int>(n))},
          rec};
}

// Records a slice of held reads spans: the copies it keeps stay few and
// their memory is used again from slice to slice, where one hold over a
// whole file of headers would keep a copy of every record.
constexpr uint32_t kSlice = 1024;

// The rows `fn` keeps of an alias, from its last record back to its first
// in order 1. Read in the file's order under held reads and put in the tag's
// order by their keys (equal keys newest record first, as walking the tag
// back gives them): a walk of the tag reads the records out of order.
template <typename Fn>
std::vector<ListRow> newest_first(store::Session& s, const char* alias, Fn fn) {
  std::vector<std::pair<TagPlace, ListRow>> kept;
  store::WorkArea* wa = s.area(alias);
  if (!wa) return {};
  store::TagBinding* tag = plain_tag(*wa, 1);
  const int order = s.order_number(*wa);
  std::optional<shell::lib::RecordGuard> back(std::in_place, s, alias);
  s.set_order(*wa, tag ? 0 : 1);
  {
    store::SliceHold slice(s, kSlice);
    store::Table& t = *wa->table;
    auto keep = [&] {
      slice.step();
      std::optional<ListRow> row = fn(t);
      if (!row) return;
      std::optional<TagPlace> at = tag ? place_of(*wa, *tag) : TagPlace{{}, t.recno()};
      if (at) kept.emplace_back(std::move(*at), std::move(*row));
    };
    if (tag)
      s.scan(*wa, [&] { return keep(), true; });
    else
      for (s.go_bottom(alias); !s.bof(alias) && !s.eof(alias); s.skip(-1, alias)) keep();
  }
  s.set_order(*wa, order);
  back.reset();
  if (tag)
    std::sort(kept.begin(), kept.end(),
              [](const auto& x, const auto& y) { return y.first < x.first; });
  std::vector<ListRow> rows;
  rows.reserve(kept.size());
  for (auto& [at, row] : kept) {
    row.cells.back() = Value(static_cast<int>(rows.size() + 1));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<ListRow> invoices(Context& cx) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area("FAKT");
  if (!wa) return {};
  enum { kPaid, kExtra, kAdvance, kValue, kNo, kYear, kText, kBuyer, kDate };
  const store::BoundFields f(
      s, "FAKT",
      {"zaplacono", "doplata", "zal_kwt", "wartosc", "faktura", "rok", "opis", "nabywca", "data"});
  return newest_first(s, "FAKT", [&](const store::Table& t) -> std::optional<ListRow> {
    const double paid = f.num(kPaid) + f.num(kExtra) + f.num(kAdvance);
    const double value = f.num(kValue);
    if (r2(value - paid) == 0) return std::nullopt;
    const std::string no =
        text::alltrim(text::str(f.num(kNo), 6) + "/" + zero2(f.num(kYear)) + "/" + f.txt(kText));
    return open_row(f.num(kBuyer), text::dtoc(f.val(kDate).date()) + " 00:00",
                    no + "   " + (r2(paid) != 0 ? "***" : ""), value, t.recno(), 0);
  });
}

std::vector<ListRow> purchases(Context& cx) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area("DOST");
  if (!wa) return {};
  enum { kPaid, kExtra, kValue, kDoc, kOf, kSupplier, kDate };
  const store::BoundFields f(
      s, "DOST", {"zaplacono", "doplata", "wartosc_z", "dokument", "z_dnia", "dostawca", "data"});
  return newest_first(s, "DOST", [&](const store::Table& t) -> std::optional<ListRow> {
    const double paid = f.num(kPaid) + f.num(kExtra);
    const double value = f.num(kValue);
    if (r2(value - paid) == 0) return std::nullopt;
    const std::string doc = text::alltrim(f.txt(kDoc)) + "  " +
                            shell::lib::sdat(f.val(kOf).date()) + "   " +
                            (r2(paid) != 0 ? "***" : "");
    return open_row(f.num(kSupplier), text::dtoc(f.val(kDate).date()) + " 00:00", doc, value,
                    t.recno(), 0);
  });
}

std::vector<ListRow> advances(Context& cx, const std::string& status) {
  store::Session& s = *cx.session;
  std::vector<ListRow> rows;
  store::WorkArea* wa = s.area("WPL");
  if (!wa) return rows;
  std::optional<shell::lib::RecordGuard> back(std::in_place, s, "WPL");
  s.set_order(*wa, 3);
  // Tag 3 is status + DTOC(data): the status's rows newest first.
  std::vector<uint32_t> found;
  if (s.seek(*wa, Value(status)))
    for (; !s.eof("WPL") && text::rtrim(txt(s, "WPL", "status")) == status; s.skip(1, "WPL"))
      found.push_back(s.recno("WPL"));
  for (auto it = found.rbegin(); it != found.rend(); ++it) {
    s.go(*it, "WPL");
    std::string doc;
    if (status == "NEW")
      doc = text::alltrim(text::str(num(s, "WPL", "f_zal_nr"), 6) + "/" +
                          zero2(num(s, "WPL", "f_zal_rk")) + "/" + txt(s, "WPL", "f_zal_op"));
    doc += "  " + txt(s, "WPL", "opis");
    rows.push_back(open_row(num(s, "WPL", "kontrahent"),
                            text::dtoc(trade::val(s, "WPL", "data").date()) + " 00:00", doc,
                            num(s, "WPL", "kwota"), *it, rows.size() + 1));
  }
  s.set_order(*wa, 1);
  back.reset();
  return rows;
}

void party_fields(Context& cx, const char* alias, double code) {
  store::Session& s = *cx.session;
  std::string n1, n2, n3, n4, nip;
  if (trade::is_open(s, alias) && trade::seek_in(s, alias, 1, Value(text::str(code, 6)))) {
    n1 = txt(s, alias, "nazwa_1");
    n2 = txt(s, alias, "nazwa_2");
    n3 = txt(s, alias, "nazwa_3");
    n4 = txt(s, alias, "nazwa_4");
    nip = txt(s, alias, "nip");
  }
  put(cx, "pole_klient", Value(text::alltrim(n1) + " " + text::alltrim(n2)));
  put(cx, "pole_nazwa_1", Value(n1));
  put(cx, "pole_nazwa_2", Value(n2));
  put(cx, "pole_kod_poczt", Value(text::left(n3, 6)));
  put(cx, "pole_miasto", Value(text::substr(n3, 7, 40)));
  put(cx, "pole_adres", Value(n4));
  put(cx, "pole_nip", Value(nip));
}

}  // namespace

void ref_zlkas(Context& cx, const std::string& k_sys, const std::string& k_rodz) {
  const std::string r = text::alltrim(k_rodz);
  const std::string scope =
      !r.empty() && std::string("BLK|NEW|FAK|ZAK").find(r) != std::string::npos ? r : "BLK";
  put(cx, "glob_zal", Value(scope));
  std::vector<ListRow> rows;
  if (text::alltrim(k_sys) == "QEL" && cx.session) {
    if (scope == "FAK") rows = invoices(cx);
    if (scope == "ZAK") rows = purchases(cx);
    if (scope == "BLK" || scope == "NEW") rows = advances(cx, scope);
  }
  const DateTime now = cx.clock().now();
  char t[16];
  std::snprintf(t, sizeof t, " %02d:%02d:%02d", now.hour(), now.minute(), now.second());
  ListRow placeholder{{Value(text::str(0, 5) + "."), Value(text::dtoc(now.date()) + t),
                       Value("brak wpisów w tej kategorii"), Value(0.0, 2), Value(1)},
                      0};
  publish(cx, "tbsz", "tbsr", "tblp", std::move(rows), std::move(placeholder));
}

void show_kas_zlc(Context& cx) {
  store::Session& s = *cx.session;
  const std::string scope = text::alltrim(cx.vars->get("pole_zakres").text());
  put(cx, "glob_zal", Value(scope));
  put(cx, "pole_time_rej", Value(cx.clock().now()));
  put(cx, "pole_rabat", Value(0.0, 2));
  double due = 0;
  if (scope == "FAK") {
    due = invoice_open_amount(cx);
    put(cx, "pole_wart1", Value(num(s, "FAKT", "wartosc"), 2));
    put(cx, "pole_rabat",
        Value(
            r2(num(s, "FAKT", "zaplacono") + num(s, "FAKT", "doplata") + num(s, "FAKT", "zal_kwt")),
            2));
    party_fields(cx, "ODB", num(s, "FAKT", "nabywca"));
  } else if (scope == "ZAK") {
    due = purchase_open_amount(cx);
    put(cx, "pole_wart1", Value(num(s, "DOST", "wartosc_z"), 2));
    put(cx, "pole_rabat", Value(r2(num(s, "DOST", "zaplacono") + num(s, "DOST", "doplata")), 2));
    party_fields(cx, "DST", num(s, "DOST", "dostawca"));
  } else {
    due = r2(num(s, "WPL", "kwota"));
    put(cx, "pole_wart1", Value(due, 2));
    party_fields(cx, "ODB", num(s, "WPL", "kontrahent"));
  }
  put(cx, "pole_wart2", Value(due, 2));
  const bool card = cx.vars->get("opc_form").number() == 2;
  put(cx, "pole_wplata", Value(card ? 0.0 : due, 2));
  put(cx, "pole_karta", Value(card ? due : 0.0, 2));
}

void ref_rapkas(Context& cx, int nr, Date dat) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "STK") || !trade::is_open(s, "OPK")) return;
  double opening = 0;
  {
    store::WorkArea* wa = s.area("STK");
    const int order = s.order_number(*wa);
    s.set_order(*wa, 1);
    if (s.seek(*wa, Value(till_day_key(nr, dat))))
      opening = num(s, "STK", "kwota");
    else if (s.append_blank("STK"))
      s.replace("STK", {{"kasa", Value(nr)}, {"data", Value(dat)}, {"kwota", Value(0.0, 2)}});
    s.set_order(*wa, order);
  }
  put(cx, "pole_data", Value(dat));
  put(cx, "pole_kasa", Value(nr));
  put(cx, "pole_stan_pocz", Value(opening, 2));

  double in = 0, out = 0, card_in = 0, card_out = 0;
  int kp = 0, kw = 0, cards = 0;
  std::vector<ListRow> rows;
  auto money = [](double v) {
    return v == 0 ? std::string(12, ' ') : text::pad_left(text::alltrim(text::str(v, 12, 2)), 12);
  };
  store::WorkArea* wa = s.area("OPK");
  s.scan(*wa, [&] {
    if (static_cast<int>(num(s, "OPK", "kasa")) != nr || trade::val(s, "OPK", "data").date() != dat)
      return true;
    const bool card = text::left(txt(s, "OPK", "karta"), 1) == "T";
    const bool wn = txt(s, "OPK", "strona") == "WN";
    const double k = num(s, "OPK", "kwota");
    if (card) {
      (wn ? card_in : card_out) += k;
      ++cards;
    } else {
      (wn ? in : out) += k;
      ++(wn ? kp : kw);
    }
    rows.push_back(
        {{Value(card ? std::string("karta") : text::str(nr, 2)), trade::val(s, "OPK", "time_rej"),
          Value(num(s, "OPK", "numer"), 0), Value(money(wn ? k : 0)), Value(money(wn ? 0 : k)),
          Value(num(s, "OPK", "kontrahent"), 0), Value(txt(s, "OPK", "nazwa_ktr")),
          Value(static_cast<int>(rows.size() + 1))},
         s.recno("OPK")});
    return true;
  });
  ListRow placeholder{{Value(text::str(nr, 2)), Value(dat), Value(0), Value(""), Value(""),
                       Value(0), Value("brak operacji w tym dniu"), Value(1)},
                      0};
  publish(cx, "tbrpk", "tbrr", "tbrp", std::move(rows), std::move(placeholder));
  // The operations stand after the day's own, in till-and-date order ("Pokaż" shows that one).
  const int order = s.order_number(*wa);
  s.set_order(*wa, 1);
  if (s.seek(*wa, Value(till_day_key(nr, dat)))) {
    while (!s.eof("OPK") && static_cast<int>(num(s, "OPK", "kasa")) == nr &&
           trade::val(s, "OPK", "data").date() == dat)
      s.skip(1, "OPK");
  } else {
    s.go_bottom("OPK");
    s.skip(1, "OPK");
  }
  s.set_order(*wa, order);
  put(cx, "pole_kasa_WN", Value(r2(in), 2));
  put(cx, "pole_kasa_MA", Value(r2(out), 2));
  put(cx, "pole_stan_kon", Value(r2(opening + in - out), 2));
  put(cx, "pole_karty", Value(r2(card_in - card_out), 2));
  put(cx, "lab_kp", Value(std::to_string(kp) + " (" + std::to_string(kp + cards) + ")"));
  put(cx, "lab_kw", Value(std::to_string(kw)));
  put(cx, "lab_kart", Value("KARTY: " + std::to_string(cards)));
}

bool set_opening_balance(Context& cx, int till, Date day, double amount) {
  store::Session& s = *cx.session;
  const Date today = sdate(cx);
  if (day.empty() || day > today || today.jdn() - day.jdn() >= 2000 || till > 10 || till < 1) {
    if (cx.dialogs) cx.dialogs->tell("Wpisz coś rozsądnego...", "Myślałeś, że dam się nabrać?");
    return false;
  }
  if (!trade::is_open(s, "STK") || !trade::is_open(s, "OPK")) return false;
  trade::FileLock lock(s, "STK");
  if (!lock.held()) return false;
  store::WorkArea* stk = s.area("STK");
  store::WorkArea* opk = s.area("OPK");
  const int stk_order = s.order_number(*stk), opk_order = s.order_number(*opk);
  s.set_order(*stk, 1);
  s.set_order(*opk, 1);
  // Both tags lead with the till: its rows are one range of each.
  const Value till_key(text::str(till, 2));
  bool ok = true;
  {
    // STK is the only table changed here, and its lock is ours: its index
    // pages are written once a slice.
    store::SliceHold slice(s, 256, {"STK"});
    enum { kTill, kDate, kCard, kSide, kAmount };
    const store::BoundFields o(s, "OPK", {"kasa", "data", "karta", "strona", "kwota"});
    // The card mark and the side are compared in the record's bytes: a
    // text made of each would cost more than the rest of the step.
    const TextAt card(*opk->table, o.at(kCard)), side(*opk->table, o.at(kSide));
    // Each day's flow by its distance from the day: a place per day, not a
    // tree node per day.
    const size_t days = static_cast<size_t>(today.jdn() - day.jdn() + 1);
    std::vector<double> flow(days, 0.0);
    std::vector<char> moved(days, 0);
    // The till's operations from the day to the working date: the tag's
    // range from the first key not below (till, day) to the first operation
    // past the working date, found by a seek first, so that a step tells the
    // range's end by its record number, not by the till read from the record.
    const bool near = s.near;
    s.near = true;
    s.seek(*opk, Value(till_day_key(till, today.plus_days(1))));
    const uint32_t past = opk->eof ? 0 : opk->table->recno();
    s.seek(*opk, Value(till_day_key(till, day)));
    s.near = near;
    for (; !opk->eof && opk->table->recno() != past; s.skip(1, opk->alias)) {
      const std::string_view rec = opk->table->raw();
      if (card.ok() ? card.starts(rec, 'T') : text::left(o.txt(kCard), 1) == "T") continue;
      const bool wn = side.ok() ? side.is(rec, "WN") : o.txt(kSide) == "WN";
      const bool ma = !wn && (side.ok() ? side.is(rec, "MA") : o.txt(kSide) == "MA");
      if (!wn && !ma) continue;
      const Date d = o.val(kDate).date();
      if (d < day || d > today) continue;
      const double k = o.num(kAmount);
      const size_t at = static_cast<size_t>(d.jdn() - day.jdn());
      flow[at] += wn ? k : -k;
      moved[at] = 1;
    }
    const int till_at = stk->table->field_index("kasa");
    std::vector<uint32_t> old;
    if (s.seek(*stk, till_key))
      for (; !stk->eof && static_cast<int>(stk->table->get(till_at).number()) == till;
           s.skip(1, stk->alias))
        old.push_back(stk->table->recno());
    for (uint32_t r : old) {
      if (s.go(r, stk->alias)) s.delete_record(stk->alias);
      slice.step();
    }
    double running = r2(amount);
    const int day_at = stk->table->field_index("data"),
              amount_at = stk->table->field_index("kwota");
    const bool by_number = day_at >= 0 && till_at >= 0 && amount_at >= 0;
    // The till stays; the day and the amount are put in place each day.
    std::vector<std::pair<int, Value>> row = {
        {day_at, Value(day)}, {till_at, Value(till)}, {amount_at, Value(running, 2)}};
    for (Date d = day; ok && d <= today; d = d.plus_days(1)) {
      // Each day's row appended with its values in one change: its keys
      // entered once, the record written once.
      if (by_number) {
        row[0].second = Value(d);
        row[2].second = Value(running, 2);
        ok = store::append_values(s, *stk, row);
      } else {
        ok = s.append_blank("STK") && s.replace("STK", {{"data", Value(d)},
                                                        {"kasa", Value(till)},
                                                        {"kwota", Value(running, 2)}});
      }
      if (const size_t at = static_cast<size_t>(d.jdn() - day.jdn()); moved[at])
        running = r2(running + flow[at]);
      slice.step();
    }
  }
  s.set_order(*stk, stk_order);
  s.set_order(*opk, opk_order);
  if (!ok) return false;
  // The rows are in the file, where every station reads them; what the
  // handle still keeps back (the count) goes out too, without forcing the
  // disk: STK is the one table written here.
  return stk->table->write_out();
}

std::string cell_text(const Value& v) {
  if (v.is_number()) return text::number_text(v.number(), 2);
  if (v.is_date()) return text::dtoc(v.date());
  if (v.is_datetime()) {
    const DateTime t = v.datetime();
    char b[16];
    std::snprintf(b, sizeof b, " %02d:%02d:%02d", t.hour(), t.minute(), t.second());
    return text::dtoc(t.date()) + b;
  }
  return v.text();
}

}  // namespace qel::pos
