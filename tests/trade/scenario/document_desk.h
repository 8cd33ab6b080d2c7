// What a document window does around the trade engine when it registers a
// document: the number first, one registration time, the register entry,
// then every line through the engine in the order the windows post them
// (stock card, turnover line, batches). The posting scenarios and the
// concurrency worker register their documents through it.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/vars/var_store.h"
#include "trade/posting/batches.h"
#include "trade/posting/numbering.h"
#include "trade/posting/sales_line.h"
#include "trade/posting/stock_card.h"
#include "trade/trade_env.h"

namespace qel::trade::scenario {

struct Line {
  double ind = 0;
  double qty = 0;
  double cost = 0;     // purchase cost the line gives (receipts, K1 corrections)
  double price = 0;    // net sale price
  double retail = 0;   // retail price
  std::string status;  // a sales line's status ("", "P" produced kit, "K1" correction)
};

struct Document {
  double number = 0;  // from get_fnum; 0 when registration stopped
  double ne = 0;      // register entry number
  std::string text;   // the entry's `dokument`
  Date date;
  DateTime tm;                // the registration time of every record of the document
  std::vector<double> costs;  // each line's purchase cost, as the window writes it back
};

class Desk {
 public:
  explicit Desk(Context& cx) : cx_(cx), s_(*cx.session) {}

  // Purchase receipt PZ in the current warehouse: a batch per line.
  Document receipt(const std::vector<Line>& lines, Date date, double supplier) {
    Document d = open(mag(), "PZ", date, supplier);
    if (d.ne == 0) return d;
    set_var(cx_, "mm_data", Value(date));
    int lp = 0;
    for (const Line& l : lines) {
      PostingLock lock(cx_);  // the card and the new batch of one line together
      if (!lock.held()) return d;
      stock_line(l.ind, l.qty, l.cost, l.retail);
      upd_mg(cx_, MgLine{"PZ.", l.ind, l.qty, l.cost, 0, l.retail, 0, "", "F"});
      turnover(d, ++lp, l.ind, l.qty, "PZ", l.cost, l.price, l.retail, supplier, "");
      batch(d, lp, l.ind, l.qty, l.cost, date, supplier);
      d.costs.push_back(l.cost);
    }
    return d;
  }

  // Outgoing leg of a transfer MM from the current warehouse: available stock
  // taken as each line is entered, the line's cost set by the posting.
  Document transfer_out(const std::vector<Line>& lines, Date date) {
    for (const Line& l : lines) zdejm_stan_dp(cx_, l.ind, l.qty);
    Document d = open(mag(), "MM", date, 0);
    if (d.ne == 0) return d;
    int lp = 0;
    for (const Line& l : lines) {
      stock_line(l.ind, l.qty, 0, l.retail);
      upd_mg(cx_, MgLine{"MM.", l.ind, l.qty, 0, 0, l.retail, 0, "", "F"});
      const double cost = num(s_, "DOK", "cenaz");
      turnover(d, ++lp, l.ind, l.qty, "MM", cost, 0, l.retail, 0, "");
      d.costs.push_back(cost);
    }
    return d;
  }

  // Incoming leg in the current (target) warehouse, posted with the negated
  // quantity at the cost each line carries from the outgoing leg.
  Document transfer_in(const std::vector<Line>& lines, Date date) {
    Document d = open(mag(), "MM", date, 0);
    if (d.ne == 0) return d;
    int lp = 0;
    for (const Line& l : lines) {
      stock_line(l.ind, l.qty, l.cost, l.retail);
      upd_mg(cx_, MgLine{"MM.", l.ind, -l.qty, l.cost, 0, l.retail, 0, "", "F"});
      turnover(d, ++lp, l.ind, -l.qty, "MM", l.cost, 0, l.retail, 0, "");
      d.costs.push_back(l.cost);
    }
    return d;
  }

  // Sales document (kind "FV", or "FVK" for a correction whose lines carry
  // negative quantities): lines entered into FAK taking available stock,
  // the document checked, numbered, produced kits assembled, then the entry
  // and every line through sprzed_one_el. The posting lock is taken before
  // the number, so that no entry is written whose lines could not be posted.
  Document sale(const std::string& kind, const std::vector<Line>& lines, Date date,
                double customer) {
    Document d;
    d.date = date;
    const bool correction = kind.ends_with("K");
    std::vector<uint32_t> recs = enter_sales_lines(lines, !correction);
    if (!correction && !check_ktrk(cx_, "FAK")) return d;
    PostingLock lock(cx_);
    if (!lock.held()) return d;
    d.tm = cx_.clock().now();
    d.number = get_fnum(cx_, 0, kind);
    if (d.number <= 0) return d;
    d.text = number_text(d.number, date, var_text(cx_, "glob_opis"), suffix());
    assemble_kits(lines, date, d.tm, d.text);
    d.ne = entry("FV", d.text, date, d.tm, customer);
    if (d.ne == 0) return d;
    for (const char* n : {"un", "ex"}) set_var(cx_, n, Value(false));
    set_var(cx_, "ff_data", Value(date));
    set_var(cx_, "ne", Value(d.ne, 0));
    set_var(cx_, "tm", Value(d.tm));
    set_var(cx_, "ktr", Value(customer, 0));
    for (size_t i = 0; i < lines.size(); ++i) {
      const Line& l = lines[i];
      if (recs[i]) s_.go(recs[i], "FAK");
      set_var(cx_, "sb", Value(static_cast<double>(i + 1), 0));
      set_var(cx_, "lp", Value(static_cast<double>(i + 1), 0));
      const double cost = sprzed_one_el(
          cx_, SalesLine{"FV", l.ind, l.qty, l.cost, l.price, l.retail, 0, "PLN", l.status});
      if (recs[i]) s_.replace("FAK", {{"cenaz", Value(cost)}});
      d.costs.push_back(cost);
    }
    for (uint32_t r : recs)
      if (r && s_.go(r, "FAK")) s_.delete_record("FAK");
    return d;
  }

  // The kits that prod_zest assembled, and how many of each.
  struct Assembly {
    double ind = 0, il = 0;
  };
  const std::vector<Assembly>& assembled() const { return assembled_; }

 private:
  int mag() { return static_cast<int>(var_num(cx_, "mag_akt", 1)); }
  std::string suffix() { return var_text(cx_, "pex_cent_dop"); }

  // Number and register entry of a stock document of the current warehouse.
  Document open(int mg, const std::string& kind, Date date, double contractor) {
    Document d;
    d.date = date;
    d.tm = cx_.clock().now();
    d.number = get_fnum(cx_, mg, kind);
    if (d.number <= 0) return d;
    d.text = number_text(d.number, date, stock_series(var_text(cx_, "glob_opis"), mg), suffix());
    d.ne = entry(kind.substr(0, 2), d.text, date, d.tm, contractor);
    return d;
  }

  double entry(const std::string& rodzaj, const std::string& text, Date date, DateTime tm,
               double contractor) {
    return open_entry(cx_, "REJ",
                      {{"data", Value(date)},
                       {"data_rej", Value(cx_.clock().today())},
                       {"godzina", Value(time_of_day(tm))},
                       {"time_rej", Value(tm)},
                       {"rodzaj", Value(rodzaj)},
                       {"dokument", Value(text)},
                       {"kontrahent", Value(contractor, 0)},
                       {"user", Value(var_text(cx_, "has_user"))}});
  }

  // The stock workstation's line in DOK, the source line upd_mg reads.
  void stock_line(double ind, double qty, double cost, double retail) {
    if (!is_open(s_, "DOK")) return;
    s_.append_blank("DOK");
    s_.replace("DOK", {{"indeks", Value(ind, 0)},
                       {"ilosc", Value(qty)},
                       {"cenaz", Value(cost)},
                       {"cenas", Value(retail)}});
  }

  void turnover(const Document& d, int lp, double ind, double qty, const char* rodzaj, double cost,
                double price, double retail, double contractor, const char* status) {
    if (!s_.append_blank("OBR")) return;
    s_.replace("OBR", {{"indeks", Value(ind, 0)},
                       {"ilosc", Value(qty)},
                       {"rodzaj", Value(rodzaj)},
                       {"num_ewid", Value(d.ne, 0)},
                       {"data", Value(d.date)},
                       {"time_rej", Value(d.tm)},
                       {"subkonto", Value(lp, 0)},
                       {"licz_porz", Value(lp, 0)},
                       {"kontrahent", Value(contractor, 0)},
                       {"cenaz", Value(cost)},
                       {"cenar", Value(price)},
                       {"cenas", Value(retail)},
                       {"status", Value(status)},
                       {"stan", Value(seek_index(s_, "MG", ind) ? num(s_, "MG", "stan") : 0)}});
    s_.unlock("OBR");  // the new record stays locked until let go
  }

  void batch(const Document& d, int lp, double ind, double qty, double cost, Date date,
             double supplier) {
    if (!s_.append_blank("DSP")) return;
    s_.replace("DSP", {{"num_ewid", Value(d.ne, 0)},
                       {"data", Value(date)},
                       {"time_rej", Value(d.tm)},
                       {"z_dnia", Value(date)},
                       {"dostawca", Value(supplier, 0)},
                       {"indeks", Value(ind, 0)},
                       {"subkonto", Value(lp, 0)},
                       {"weszlo", Value(qty)},
                       {"weszlo_l", Value(qty)},
                       {"stan", Value(qty)},
                       {"stan_l", Value(qty)},
                       {"cenaz", Value(cost)}});
    s_.unlock("DSP");
  }

  // Lines typed into the sales station's buffer; ordinary sales lines take
  // available stock as they are entered.
  std::vector<uint32_t> enter_sales_lines(const std::vector<Line>& lines, bool reserve) {
    std::vector<uint32_t> recs;
    for (const Line& l : lines) {
      if (reserve) zdejm_stan_dp(cx_, l.ind, l.qty);
      if (!is_open(s_, "FAK") || !s_.append_blank("FAK")) continue;
      s_.replace("FAK", {{"indeks", Value(l.ind, 0)},
                         {"ilosc", Value(l.qty)},
                         {"cenar", Value(l.price)},
                         {"cenas", Value(l.retail)},
                         {"status", Value(l.status)}});
      recs.push_back(s_.recno("FAK"));
    }
    if (recs.size() != lines.size()) recs.assign(lines.size(), 0);
    return recs;
  }

  // A produced kit sold beyond its own stock: the missing units assembled
  // before the sale's own entry (its stock counted 0 when negative).
  void assemble_kits(const std::vector<Line>& lines, Date date, DateTime tm,
                     const std::string& text) {
    const Procedure* prod_zest = cx_.registry().find("prod_zest");
    for (const Line& l : lines) {
      if (l.status != "P" || !prod_zest) continue;
      const double stan = seek_index(s_, "MG", l.ind) ? num(s_, "MG", "stan") : 0;
      const double missing = r3(l.qty - std::max(stan, 0.0));
      if (missing <= 0) continue;
      std::vector<Value> args = {Value(l.ind, 0), Value(missing), Value(date), Value(tm),
                                 Value(text)};
      (*prod_zest)(cx_, args);
      assembled_.push_back({l.ind, missing});
    }
  }

  Context& cx_;
  store::Session& s_;
  std::vector<Assembly> assembled_;
};

}  // namespace qel::trade::scenario
