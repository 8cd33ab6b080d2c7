/*
 * Calculates and saves sale prices for the current row of the cursor DEFC. load takes the row's
 * prices as both current and new, recompute derives net price and margin from the new ones, and
 * save writes them out and loads again. The new_ fields are public, so whoever sets them must call
 * recompute before reading results or saving.
 */
#include "prices/sale_calc.h"

#include "data/catalogue/catalogue.h"
#include "data/tables/append.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "shell/settings/loader.h"
#include "trade/documents/rates.h"
#include "trade/trade_env.h"

namespace qel::prices {
namespace {

using trade::num;
using trade::r2;
using trade::txt;

// One field per line: name, type, width and, for some, decimals.
constexpr std::string_view kDefc = R"(INDEKS,N,8
FLAGA,C,1
KOD_PROD,C,20
NAZWA,C,50
NAZWA_BRD,C,50
JEDN_MIARY,C,6
CENAZ,N,12,2
CENAS,N,12,2
CENA_SP,N,12,2
MARZA,N,10,1
CENA_PLN,N,12,2
CENA_DEW,N,12,2
WALUTA_DEW,C,3
TARYFA,C,12
VAT,N,2
KURS,N,12,4
DEW,C,1
MARZA2,N,10,1
)";

bool cdb(Context& cx) {
  return shell::settings::marker_exists(cx, "CDB.MEM");
}

}  // namespace

bool make_defc(Context& cx) {
  store::Session& s = *cx.session;
  if (int a = s.area_of("DEFC")) s.close(a);
  store::Structure f;
  size_t at = 0;
  while (at < kDefc.size()) {
    // The last line needs its newline too: without one, end would be npos, end + 1 would wrap to 0
    // and the loop would start over.
    size_t end = kDefc.find('\n', at);
    store::FieldDef d;
    if (store::parse_field_line(std::string(kDefc.substr(at, end - at)), d)) f.push_back(d);
    at = end + 1;
  }
  store::AreaGuard back(s);
  s.select(0);
  return s.create_cursor("DEFC", f);
}

SaleCalc::SaleCalc(Context& cx, std::string kr) : cx_(cx), kr_(std::move(kr)) {}

// 23 gives 1.23; 0 and negative values give 1.
double SaleCalc::vat_factor() const {
  double v = num(*cx_.session, "DEFC", "vat");
  return (100 + (v > 0 ? v : 0)) / 100;
}

bool SaleCalc::changed() const {
  return new_pln != cur_pln_ || new_dew != cur_dew_ || new_wal != cur_wal_;
}

void SaleCalc::open() {
  cx_.session->go_top("DEFC");
  refresh_list();
  load();
}

void SaleCalc::refresh_list() {
  store::Session& s = *cx_.session;
  store::WorkArea* wa = s.area(s.area_of("DEFC"));
  if (!wa) return;
  // The scan moves DEFC, and callers go on to read the current row, so the position is put back
  // afterwards.
  uint32_t at = s.recno("DEFC");
  s.scan(*wa, [&] {
    double c = txt(s, "DEFC", "dew") == "T" ? num(s, "DEFC", "cena_dew") * num(s, "DEFC", "kurs")
                                            : num(s, "DEFC", "cena_pln");
    // The margin is a share of the sale price, not of the cost: price 125 and cost 100 give 20. A
    // price of 0 gives 0 instead of a division by zero.
    double m = c != 0 ? (c - num(s, "DEFC", "cenaz")) / c * 100 : 0;
    s.replace("DEFC", {{"marza2", Value(trade::r2(m * 10) / 10, 1)}});
    return true;
  });
  s.go(at, "DEFC");
}

// Only the symbol and rate change here; net price and margin wait for recompute.
void SaleCalc::set_currency(const std::string& wal) {
  new_wal = wal;
  rate_ = trade::ask_krs(cx_, text::alltrim(wal));
}

void SaleCalc::load() {
  store::Session& s = *cx_.session;
  net_ = rate_ = 0;
  const double ind = num(s, "DEFC", "indeks");
  {
    store::AreaGuard back(s);
    // Without a stock card the row's own purchase price stands in for the average cost.
    avg_cost_ = trade::seek_index(s, "MG", ind) ? num(s, "MG", "cenaz") : num(s, "DEFC", "cenaz");
  }
  // While gross_ is on, the current and new prices include VAT: 100 at 23 % becomes 123.
  const double g = gross_ ? vat_factor() : 1;
  cur_pln_ = r2(num(s, "DEFC", "cenas") * g);
  cur_dew_ = r2(num(s, "DEFC", "cena_dew") * g);
  cur_wal_ = txt(s, "DEFC", "waluta_dew");
  new_pln = cur_pln_;
  new_dew = cur_dew_;
  set_currency(cur_wal_);
  recompute();
}

void SaleCalc::recompute() {
  store::Session& s = *cx_.session;
  const double ind = num(s, "DEFC", "indeks");
  const double g = vat_factor();
  double card_cenas = 0, dew_cenar = 0;
  bool has_card = false, has_dew = false;
  std::string dew_wal;
  {
    store::AreaGuard back(s);
    if ((has_card = trade::seek_index(s, "MG", ind))) card_cenas = num(s, "MG", "cenas");
    if ((has_dew = trade::seek_index(s, "DEW", ind))) {
      dew_cenar = num(s, "DEW", "cenar");
      dew_wal = text::alltrim(txt(s, "DEW", "waluta_r"));
      if (dew_wal.empty()) dew_wal = txt(s, "DEW", "waluta");
    }
  }
  // The currency price applies when DEW has a price, wal_cennik is "T", and either std_ncend is
  // not "T" or the card has no złoty price. With both switches "T", a card price of 50 wins over
  // any DEW price.
  dew_ = has_dew && text::alltrim(trade::var_text(cx_, "wal_cennik")) == "T" &&
         (text::alltrim(trade::var_text(cx_, "std_ncend")) != "T" || card_cenas == 0) &&
         dew_cenar != 0;
  if (!dew_) {
    net_ = gross_ ? r2(new_pln / g) : new_pln;
    // This is the card's stored price, not the one being tried; new prices reach DEFC only in
    // save.
    s.replace("DEFC", {{"dew", Value("N")}, {"cena_pln", Value(has_card ? card_cenas : 0, 2)}});
  } else {
    double p = r2(new_dew * rate_);
    // VAT comes off a gross price, and also when the CDB.MEM marker exists and the row has VAT:
    // 123 at 23 % gives 100.
    if ((cdb(cx_) && num(s, "DEFC", "vat") > 0) || gross_) p = r2(p / (g * 100) * 100);
    net_ = p;
    s.replace("DEFC", {{"dew", Value("T")},
                       {"cena_dew", Value(dew_cenar, 2)},
                       {"waluta_dew", Value(dew_wal)},
                       {"kurs", Value(trade::ask_krs(cx_, text::alltrim(dew_wal)), 4)}});
  }
  const double cz = num(s, "DEFC", "cenaz");
  margin_ = net_ != 0 ? (net_ - cz) / net_ * 100 : 0;
  refresh_list();
}

// Loading again restates the prices with or without VAT and drops new prices not yet saved.
void SaleCalc::set_gross(bool on) {
  gross_ = on;
  refresh_list();
  load();
}

// Changes only the price that applies, and each call builds on the last: 50 raised by 10 % twice
// gives 55, then 60.50.
void SaleCalc::change_by(double percent) {
  const double p = up_ ? percent : -percent;
  if (dew_)
    new_dew = r2(new_dew * (100 + p) / 100);
  else
    new_pln = r2(new_pln * (100 + p) / 100);
  recompute();
}

void SaleCalc::save() {
  store::Session& s = *cx_.session;
  const double ind = num(s, "DEFC", "indeks");
  const double g = vat_factor();
  s.replace("DEFC", {{"marza", Value(r2(margin_ * 10) / 10, 1)}});
  if (!dew_) {
    const double n = gross_ ? r2(new_pln / g) : r2(new_pln);
    s.replace("DEFC", {{"cenas", Value(n, 2)}});
    if (trade::is_open(s, "MG")) {
      // a price on the card, no posting: the file lock covers the card's append
      trade::FileLock lock(s, "MG");
      store::AreaGuard back(s);
      if (!trade::seek_index(s, "MG", ind)) {
        // app_bl is given no alias, so MG must be selected first.
        s.select("MG");
        data::app_bl(cx_);
        s.replace("MG", {{"indeks", Value(ind, 0)}});
      }
      s.replace("MG", {{"cenas", Value(n, 4)}});
    }
  }
  // Not an alternative to the branch above: a changed currency price with a known rate is saved
  // even when the złoty price applies.
  if (new_dew != cur_dew_ && rate_ != 0) {
    s.replace("DEFC", {{"cena_dew", Value(gross_ ? r2(new_dew / g) : r2(new_dew), 2)},
                       {"waluta_dew", Value(new_wal)}});
    if (trade::is_open(s, "DEW")) {
      trade::FileLock lock(s, "DEW");
      store::AreaGuard back(s);
      if (!trade::seek_index(s, "DEW", ind)) {
        s.select("DEW");
        data::app_bl(cx_);
        s.replace("DEW", {{"indeks", Value(ind, 0)}});
      }
      // With CDB.MEM the price is stored as entered; without it a gross 12.30 at 23 % is stored as
      // 10.00.
      const double stored = gross_ && !cdb(cx_) ? r2(new_dew / g) : r2(new_dew);
      s.replace("DEW", {{"cenar", Value(stored, 3)}, {"waluta_r", Value(new_wal)}});
    }
  }
  if (kr_ == "T" && net_ > 0 && trade::is_open(s, "DOK")) {
    store::AreaGuard back(s);
    store::WorkArea* dok = s.area(s.area_of("DOK"));
    // Every document line with this indeks gets the price, not just one.
    s.scan(*dok, [&] {
      if (num(s, "DOK", "indeks") == ind) s.replace("DOK", {{"cenas", Value(net_, 4)}});
      return true;
    });
  }
  refresh_list();
  // Loading makes the new prices equal the current ones again, so changed() turns false.
  load();
}

}  // namespace qel::prices
