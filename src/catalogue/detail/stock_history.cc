/*
 * Replays a product's turnover lines to check or rebuild its stock figures. open_stock_history
 * copies the current year's lines from OBR into the cursor TRK and fills a StockHistory from the
 * card and the lines. recompute_history then runs a stock through them, either over all the
 * product's OBR lines with value and averages, or over the TRK rows from a stored opening stock.
 * The field rekord holds the OBR record number and ties each row to its line. Opening must come
 * first, as the recomputation takes the product number, the opening stocks and the cursor from it.
 */
#include "catalogue/detail/stock_history.h"

#include <optional>
#include <vector>

#include "catalogue/picker/picker_work_cursor.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "shell/lib/dates.h"
#include "trade/posting/stock_card.h"
#include "trade/trade_env.h"

namespace qel::catalogue {
namespace {

using trade::num;
using trade::txt;

const store::Structure& history_fields() {
  static const store::Structure st =
      structure_of({"data,D,8", "rodzaj,C,2", "ilosc,N,12,3", "cenaz,N,12,3", "stan,N,12,3",
                    "stan_new,N,12,3", "rekord,N,10,0", "status,C,1"});
  return st;
}

// Positions of the tags in the list open_stock_history gives to make_cursor; the two must change
// together.
constexpr int kByDate = 1, kByRecord = 2;

// The product's turnover lines in tag 1 order (date, then record).
std::vector<uint32_t> product_lines(store::Session& s, double ind) {
  // Record numbers are gathered before the callers move about in OBR or rewrite it, so their
  // changes cannot disturb this walk.
  std::vector<uint32_t> out;
  if (!trade::seek_index(s, "OBR", ind)) return out;
  for (; !s.eof("OBR") && num(s, "OBR", "indeks") == ind; s.skip(1, "OBR"))
    out.push_back(s.recno("OBR"));
  return out;
}

Date date_of(store::Session& s, const char* alias) {
  return trade::val(s, alias, "data").date();
}

bool seek_row(store::Session& s, double rekord) {
  // The key has width 10 because the tag is built with STR(rekord,10); another width would not
  // match.
  return trade::seek_in(s, kHistoryLines, kByRecord, Value(text::str(rekord, 10)));
}

// A row's stan_new, when the line has a row.
void mark_row(store::Session& s, double rekord, double q) {
  // from_beginning also passes lines of earlier years, which have no row in TRK and are passed
  // over here.
  if (seek_row(s, rekord)) s.replace(kHistoryLines, {{"stan_new", Value(q, 3)}});
}

void from_beginning(Context& cx, StockHistory& h, bool save) {
  store::Session& s = *cx.session;
  if (!trade::seek_index(s, "MG", h.ind)) {
    s.append_blank("MG");
    s.replace("MG", {{"indeks", Value(h.ind, 0)}});
  }
  const uint32_t card = s.recno("MG");
  // Stock and value both start from nothing. Receipts of 10 at 2.00 and 10 at 3.00 give q 20,
  // value 50 and an average of 2.50; an issue of 5 then takes 12.50 and leaves 15 worth 37.50.
  double q = 0, value = 0;
  for (uint32_t rec : product_lines(s, h.ind)) {
    s.go(rec, "OBR");
    const std::string kind = text::upper(txt(s, "OBR", "rodzaj"));
    const double ilosc = num(s, "OBR", "ilosc"), own = num(s, "OBR", "cenaz");
    const LineKind k = line_kind(kind);
    if (k == LineKind::Receipt) {
      q += ilosc;
      value += ilosc * own;
      if (save) {
        s.go(card, "MG");
        // The receipt's own price becomes cenad, so the last receipt decides it. When the receipt
        // brings the stock to exactly 0 there is no average, and cenaz takes that price too.
        s.replace("MG", {{"stan", Value(q, 3)},
                         {"stan_wz", Value(value, 4)},
                         {"cenad", Value(own, 4)},
                         {"cenaz", Value(q != 0 ? trade::r4(value / q) : own, 4)}});
      }
    } else if (k == LineKind::Issue) {
      // The average is taken before the quantity goes down, so an issue leaves it as it was, apart
      // from rounding. With a stock of 0 the line's own price is used.
      const double applied = q != 0 ? trade::r4(value / q) : own;
      q -= ilosc;
      value -= ilosc * applied;
      if (save) {
        s.go(card, "MG");
        s.replace("MG", {{"stan", Value(q, 3)}, {"stan_wz", Value(value, 4)}});
        trade::Fields line = {{"cenaz", Value(applied, 4)}};
        // For these kinds cenar follows the recomputed cost as well; the invoice kinds FV, FR and
        // FE keep the cenar they have.
        if (kind == "RW" || kind == "DW" || kind == "KM" || kind == "WZ" || kind == "DS")
          line.push_back({"cenar", Value(applied, 4)});
        s.replace("OBR", line);
      }
    } else if (k == LineKind::Rounding && save) {
      // A rounding line carries an amount in cenaz and changes the value alone. The average is
      // divided by the stock on the card, which the receipts and issues before it in this pass
      // have already written; with a stock of 0 cenaz stays.
      value -= own;
      s.go(card, "MG");
      const double stan = num(s, "MG", "stan");
      trade::Fields f = {{"stan_wz", Value(value, 4)}};
      if (stan != 0) f.push_back({"cenaz", Value(trade::r4(value / stan), 4)});
      s.replace("MG", f);
    } else if (k == LineKind::Rounding) {
      value -= own;
    }
    // Lines of other kinds also get the running stock, unchanged by them; a rounding line keeps
    // its stored stan, though its TRK row is still marked.
    if (save && k != LineKind::Rounding) s.replace("OBR", {{"stan", Value(q, 3)}});
    mark_row(s, rec, q);
  }
  h.stan_new = q;
  s.set_order(*s.area(kHistoryLines), kByRecord);
}

void from_opening(Context& cx, StockHistory& h, bool month_only, bool save) {
  store::Session& s = *cx.session;
  store::WorkArea* trk = s.area(kHistoryLines);
  // Only quantities are run through here. From an opening stock of 12, a PZ of 5 and a WZ of 3
  // give 17 and then 14.
  double q = month_only ? h.stan_pm : h.stan_pr;
  // Rows were appended newest first, so date order is needed for each stan_new to build on the
  // line before it.
  s.set_order(*trk, kByDate);
  std::vector<uint32_t> rows;
  s.scan(*trk, [&] { return rows.push_back(s.recno(kHistoryLines)), true; });
  for (uint32_t row : rows) {
    s.go(row, kHistoryLines);
    // Earlier rows of the year are left out, as the month's opening stock is the starting figure.
    if (month_only && txt(s, kHistoryLines, "status") != "M") continue;
    const LineKind k = line_kind(text::upper(txt(s, kHistoryLines, "rodzaj")));
    if (k == LineKind::Rounding) continue;
    const double ilosc = num(s, kHistoryLines, "ilosc");
    if (k == LineKind::Receipt) q += ilosc;
    if (k == LineKind::Issue) q -= ilosc;
    s.replace(kHistoryLines, {{"stan_new", Value(q, 3)}});
    if (save) {
      s.go(static_cast<uint32_t>(num(s, kHistoryLines, "rekord")), "OBR");
      s.replace("OBR", {{"stan", Value(q, 3)}});
    }
  }
  h.stan_new = q;
  // The value is the new stock at the average cost taken when the history was opened, not one
  // built from the lines: 14 at 2.50 gives 35. The card's cenaz is not written.
  if (save && trade::seek_index(s, "MG", h.ind))
    s.replace("MG", {{"stan", Value(q, 3)}, {"stan_wz", Value(q * h.avg_cost, 4)}});
}

}  // namespace

LineKind line_kind(const std::string& rodzaj) {
  static const char* receipts[] = {"PZ", "PW", "MM"};
  static const char* issues[] = {"RW", "DW", "KM", "FV", "FR", "FE", "WZ", "DS"};
  // Blanks are trimmed but case is not folded, so callers pass upper-case text; "pz" would count
  // as Other.
  const std::string k = text::alltrim(rodzaj);
  for (const char* r : receipts)
    if (k == r) return LineKind::Receipt;
  for (const char* i : issues)
    if (k == i) return LineKind::Issue;
  return k == "ZC" ? LineKind::Rounding : LineKind::Other;
}

bool open_stock_history(Context& cx, StockHistory& h) {
  if (!cx.session) return false;
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, "CN") || !trade::is_open(s, "MG") || !trade::is_open(s, "OBR"))
    return false;
  if (!make_cursor(cx, kHistoryLines, history_fields(),
                   {{"data", "DTOS(data)+STR(rekord,10)"}, {"rekord", "STR(rekord,10)"}}))
    return false;
  // Reset only after the checks and the cursor have succeeded; a false return leaves the caller's
  // figures as they were.
  h = {};
  h.ind = num(s, "CN", "indeks");
  const Date today = cx.clock().today();
  h.month = today.month();
  h.year = today.year();
  {
    shell::lib::RecordGuard keep(s, "MG");
    if (trade::seek_index(s, "MG", h.ind)) {
      h.stan_pr = num(s, "MG", "stan_pr");
      h.stan_pr_wz = num(s, "MG", "stan_pr_wz");
      h.stan_pm = num(s, "MG", "stan_pm");
      h.stan_pm_wz = num(s, "MG", "stan_pm_wz");
      h.stan = num(s, "MG", "stan");
      h.avg_cost = h.stan != 0 ? num(s, "MG", "stan_wz") / h.stan : num(s, "MG", "cenaz");
    }
  }
  shell::lib::RecordGuard keep_obr(s, "OBR");
  const std::vector<uint32_t> lines = product_lines(s, h.ind);
  if (!lines.empty()) {
    s.go(lines.front(), "OBR");
    h.beginning_allowed = line_kind(text::upper(txt(s, "OBR", "rodzaj"))) == LineKind::Receipt;
  }
  bool month_open = true;
  // Walks from the newest line back, so each figure ends as the stock after the last line before
  // its period. With stocks of 7 in last year's November, 12 in January and 9 in March, seen in
  // March, month_by_history becomes 12 and year_by_history 7.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    s.go(*it, "OBR");
    const Date d = date_of(s, "OBR");
    const double after = num(s, "OBR", "stan");
    h.year_by_history = after;
    if (month_open) h.month_by_history = after;
    // The break comes after the figures are taken and before the append: the first line of another
    // year supplies its stock but gets no row.
    if (d.year() != h.year) break;
    const bool this_month = d.month() == h.month;
    s.append_blank(kHistoryLines);
    s.replace(kHistoryLines, {{"data", Value(d)},
                              {"rodzaj", Value(txt(s, "OBR", "rodzaj"))},
                              {"ilosc", Value(num(s, "OBR", "ilosc"), 3)},
                              {"cenaz", Value(num(s, "OBR", "cenaz"), 3)},
                              {"stan", Value(after, 3)},
                              {"rekord", Value(static_cast<double>(*it), 0)},
                              {"status", Value(this_month ? "M" : "R")}});
    // Closed only after the first line outside this month has given its stock; closing it earlier
    // would lose that figure.
    if (!this_month) month_open = false;
  }
  s.set_order(*s.area(kHistoryLines), kByRecord);
  s.go_top(kHistoryLines);
  return true;
}

void clear_recomputed(Context& cx) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(kHistoryLines);
  if (!wa) return;
  shell::lib::RecordGuard keep(s, kHistoryLines);
  // The callback yields true whatever replace returns. Only the cursor is changed, not OBR or MG.
  s.scan(*wa, [&] { return s.replace(kHistoryLines, {{"stan_new", Value(0.0, 3)}}), true; });
}

bool recompute_history(Context& cx, StockHistory& h, HistoryStart start, bool save) {
  if (!cx.session || start == HistoryStart::None || !trade::is_open(*cx.session, kHistoryLines))
    return false;
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  shell::lib::RecordGuard keep_cn(s, "CN"), keep_obr(s, "OBR");
  // Declared outside the block so that the lock lasts to the end of the function, over the whole
  // rewrite; a run that only shows figures takes none.
  std::optional<trade::PostingLock> lock;
  if (save) {
    lock.emplace(cx);
    if (!lock->held()) return false;
  }
  if (start == HistoryStart::Beginning)
    from_beginning(cx, h, save);
  else
    from_opening(cx, h, start == HistoryStart::Month, save);
  s.go_top(kHistoryLines);
  return true;
}

std::string history_months(int month, int year) {
  // For month 1 the previous one is 12 of the year before; for month 5 it is 4 of the same year.
  const int pm = month == 1 ? 12 : month - 1, py = month == 1 ? year - 1 : year;
  return "Jest: " + shell::lib::mies(month) + " " + std::to_string(year) +
         ", poprzedni: " + shell::lib::mies(pm) + " " + std::to_string(py);
}

std::string history_caption(Context& cx) {
  store::Session& s = *cx.session;
  return "Weryfikacja historii towaru: " + text::alltrim(txt(s, "CN", "nazwa")) + " " +
         text::alltrim(txt(s, "CN", "kod_prod")) + " (" + trade::int_text(num(s, "CN", "indeks")) +
         ")";
}

bool may_rewrite_history(Context& cx) {
  const std::string r = trade::var_text(cx, "has_status");
  // The letters may stand anywhere and in any order among others: "XDOA" passes, "AD" does not,
  // nor does "ado".
  return r.find('A') != std::string::npos && r.find('D') != std::string::npos &&
         r.find('O') != std::string::npos;
}

}  // namespace qel::catalogue
