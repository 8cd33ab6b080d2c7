/*
 * Works out the price of one goods item at a price level and leaves its parts in glob_* variables
 * for the caller. The Pricing constructor settles the level and reads the goods; run() then
 * applies the rules in a fixed order: stock card, currency list, customer's prices, group
 * discount. Each rule may replace work_, the price so far, while r_ gathers the figures to
 * publish. Level "Z" and goods priced by margin leave through early() right after the card. Either
 * path publishes once, just before the result is formatted.
 */
#include "trade/documents/prices.h"

#include <bit>
#include <cstdint>
#include <cstdio>

#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "trade/documents/rates.h"
#include "trade/documents/stock_lookups.h"

namespace qel::trade {
namespace {

bool blank(const std::string& s) {
  // An empty text counts as blank too.
  return s.find_first_not_of(' ') == std::string::npos;
}

// A switch of the settings: "T" or a logical true; `def` when it is not declared.
bool setting_on(Context& cx, std::string_view name, bool def) {
  if (!cx.vars || !cx.vars->find(name)) return def;
  return var_flag(cx, name);
}

struct GoodsCard {
  double vat = 0;
  int group = 0;           // discount_group of uzup, for levels 1-9 only
  bool by_margin = false;  // status_1 "M": a fixed price by margin
  double marza_2 = 0;      // read for prices by margin only
};

using T = LookupTables;

// The caller's CN record when it is the goods; else the goods looked up in CNZ,
// so that CN's position is never moved. Only what the level needs is read.
GoodsCard goods_card(T& t, double ind, bool grouped) {
  const T::GoodsRecord g = t.goods(ind);
  // Unknown goods are priced with zero VAT, group 0 and no margin rule.
  if (!g.found) return {};
  const RecordFields& f = *g.fields;
  const char* rec = f.record();
  GoodsCard c;
  c.vat = f.num(rec, T::kVat);
  if (grouped) c.group = discount_group(std::string(f.text(rec, T::kUzup)));
  c.by_margin = f.text(rec, T::kStatus1).starts_with("M");
  if (c.by_margin) c.marza_2 = f.num(rec, T::kMarza2);
  return c;
}

bool numbered(std::string_view l) {
  return l.size() == 1 && l[0] >= '1' && l[0] <= '9';
}

bool card_level(std::string_view l) {
  // At these levels the calculation starts from a price or cost chosen by level; at others it
  // starts from the cost.
  return l == "R" || l == "N" || l == "D" || l == "H" || l == "B" || numbered(l);
}

// The special prices' own home-currency test, on the stored three characters.
bool special_home(const std::string& cur3) {
  // This is a substring search, so an empty text would match at once; special_rate turns blanks
  // into "PLN" before asking.
  return std::string_view("ZLP|ZL | ZL|ZL.|PLN").find(cur3) != std::string_view::npos;
}

std::string zeros6(double n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%06lld", static_cast<long long>(n));
  return buf;
}

struct Result {
  double cenar = 0, cenas = 0, cenab = 0, cenaz = 0, cenah = 0;
  bool customer = false;
};

void publish(T& t, const Result& r) {
  T::Nums(t)
      .set(T::kGlobCenar, r.cenar)
      .set(T::kGlobCenas, r.cenas)
      .set(T::kGlobCenab, r.cenab)
      .set(T::kGlobCenaz, r.cenaz)
      .set(T::kGlobCenah, r.cenah);
  t.set_text(T::kGlobCs, r.customer ? "T" : "N");
}

std::string picture(double price) {
  return amount_picture(price, "9999999.99");
}

class Pricing {
 public:
  Pricing(Context& cx, double ind, std::string_view tp, Date dt)
      : cx_(cx),
        s_(*cx.session),
        t_(T::of(cx)),
        mg_(t_.mg()),
        ind_(ind),
        tp_(tp),
        dt_(dt) {
    if (tp == "B" || tp == "M") {
      // "B" and "M" say what to return, not which level to use; the level comes from glob_cen, or
      // is "D" when that holds no text. With glob_cen "3", tp "B" gives the gross price of level
      // 3.
      const Value* cen = t_.get(T::kGlobCen);
      level_room_ = cen && cen->is_text() ? std::string_view(cen->text()) : "D";
      // level_ is a view into level_room_, so a Pricing must stay where it was built and not be
      // copied.
      level_ = level_room_;
    } else {
      level_ = tp;
    }
    g_ = goods_card(t_, ind, numbered(level_));
  }

  std::string run() {
    // stock_card() stands first because it also loads the cost and the starting price. Without a
    // card, even goods priced by margin go through the ordinary rules, starting from 0.
    if (stock_card() && (g_.by_margin || level_ == "Z")) return early();
    currency_list();
    customer_prices();
    discount_group_of_level();
    r_.cenar = work_;
    r_.cenab = gross_of(work_);
    // Done after cenab is set: for "B" the gross amount also takes the place of the net one in
    // cenar and in the result.
    if (tp_ == "B") r_.cenar = work_ = r_.cenab;
    publish(t_, r_);
    if (tp_ != "M") return picture(work_);
    // Spares the division by zero and shows no margin when the cost is unknown. A price of 125
    // with a cost of 100 gives (125 - 100) / 125, shown as "  20.0%".
    if (r_.cenaz == 0 || r_.cenar == 0) return "";
    return text::str((r_.cenar - r_.cenaz) / r_.cenar * 100, 6, 1) + "%";
  }

 private:
  // The card's prices and cost; false without a card.
  bool stock_card() {
    if (!t_.card(ind_)) return false;
    const char* card = mg_.record();
    const double cenas = mg_.num(card, T::kCenas), cenar = mg_.num(card, T::kCenar);
    const double stan = mg_.num(card, T::kStan);
    const double cenaz = mg_.num(card, T::kCenaz);
    // The cost per unit is stan_wz divided by stan, so 50 over 4 pieces gives 12.5. With no stock
    // there is nothing to divide by, and cenaz stands in, or cenad when that is zero too.
    cost_ = stan != 0    ? mg_.num(card, T::kStanWz) / stan
            : cenaz != 0 ? cenaz
                         : mg_.num(card, T::kCenad);
    r_.cenar = r_.cenas = cenas;
    r_.cenaz = cost_;
    r_.cenah = cenar;
    if (card_level(level_)) {
      work_ = level_ == "H" ? cenar : level_ == "B" ? cost_ : cenas;
      r_.cenar = work_;
      r_.cenab = gross_of(cenas);
    } else {
      work_ = cost_;
    }
    return true;
  }

  // Level "Z", or goods priced by margin: no further rule.
  std::string early() {
    // Drops what stock_card() put in r_ except the cost; cenab then stays 0 unless a gross price
    // is worked out below.
    r_ = Result{0, 0, 0, cost_, 0, false};
    const char* card = mg_.record();
    r_.cenar = r_.cenas = mg_.num(card, T::kCenas);
    r_.cenah = mg_.num(card, T::kCenar);
    double price = cost_;
    if (g_.by_margin) {
      // The margin is a share of the selling price, not a mark-up on the cost: cost 80 with
      // marza_2 20 gives 80 / 0.8 = 100.
      price = r2(cost_ / (1 - g_.marza_2 / 100));
      if (tp_ == "B") {
        // The net price is kept before price turns gross: at 23% VAT, 100 stays in cenar and cenas
        // while 123 is returned.
        r_.cenas = r_.cenar = price;
        price = r_.cenab = gross(price, g_.vat);
      }
    }
    publish(t_, r_);
    return picture(price);
  }

  // gross() at the goods' rate; the card's price is asked for twice when
  // no rule changed it.
  double gross_of(double x) {
    // Comparing bits instead of values reuses the result only for an identical input: 0.0 and -0.0
    // stay apart, and a repeated NaN still matches.
    if (!gross_known_ || std::bit_cast<uint64_t>(x) != std::bit_cast<uint64_t>(gross_in_)) {
      gross_in_ = x;
      gross_out_ = gross(x, g_.vat);
      gross_known_ = true;
    }
    return gross_out_;
  }

  // The day of the rates: today unless given, asked for only when a rate is.
  Date day() {
    if (dt_.empty()) dt_ = cx_.clock().now().date();
    return dt_;
  }

  // Currency amounts are gross when CDB.MEM was present at start-up.
  double net_of(double x) const {
    // A gross 123 at 23% VAT gives 123 / 123 * 100 = 100.
    if (setting_on(cx_, "sstd_dew_br", false) && g_.vat > 0) return r2(x / (100 + g_.vat) * 100);
    return x;
  }

  void currency_list() {
    if (!t_.seek_dew(ind_) || !setting_on(cx_, "wal_cennik", true)) return;
    // With std_ncend on, the list only fills in for goods that have no price yet.
    if (setting_on(cx_, "std_ncend", false) && work_ != 0) return;
    const store::BoundFields& dew = t_.dew();
    const double cenar = dew.num(T::kDewCenar), cenah = dew.num(T::kDewCenah);
    // A row without cenar is ignored as a whole, even when its cenah is filled in.
    if (cenar == 0) return;
    const std::string wl = dew.txt(T::kWaluta);
    std::string wh = dew.txt(T::kWalutaH), wr = dew.txt(T::kWalutaR);
    // A price without a currency of its own is taken to be in the row's main currency.
    if (blank(wh)) wh = wl;
    if (blank(wr)) wr = wl;
    if (cenah != 0) r_.cenah = work_ = net_of(r2(cenah * ask_krs(cx_, wh, day())));
    const bool h = level_ == "H";
    const double col = h ? cenah : cenar;
    // At level "H" with an empty cenah, col is 0 and the card's price stays. At the other levels
    // col is cenar, which is non-zero here, so it replaces the cenah amount just put in work_.
    if (col != 0) r_.cenas = work_ = net_of(r2(col * ask_krs(cx_, h ? wh : wr, day())));
  }

  double special_rate(std::string cur) {
    if (blank(cur)) cur = "PLN";
    return special_home(cur) ? 1 : ask_krs(cx_, cur, day());
  }

  void customer_prices() {
    const Value* odb_var = t_.get(T::kGlobOdb);
    const double odb = odb_var && odb_var->is_number() ? odb_var->number() : 0;
    // Without a customer, or without ODB open, neither the cost-plus rule nor the special prices
    // apply.
    if (odb == 0 || !is_open(s_, "ODB")) return;
    if (seek_in(s_, "ODB", 1, Value(text::str(odb, 6))) &&
        txt(s_, "ODB", "nrz_use").starts_with("T")) {
      // Cost-plus customer: a cost of 80 with nrz_prc 15 gives 92. This is not final, as a valid
      // special price below still replaces it.
      work_ = r2(r_.cenaz * (100 + num(s_, "ODB", "nrz_prc")) / 100);
      customer_price();
    }
    if (!(level_ == "D" || level_ == "H" || numbered(level_))) return;
    if (!seek_in(s_, "CS", 1, Value(text::str(odb, 6) + text::str(ind_, 8)))) return;
    // A date in spec_data takes the place of today when choosing the price window.
    const Date day = cx_.vars->get("spec_data").is_date() ? cx_.vars->get("spec_data").date()
                                                          : cx_.clock().now().date();
    const auto covers = [&](const char* from, const char* to) {
      return val(s_, "CS", from).date() <= day && day <= val(s_, "CS", to).date();
    };
    // Both ends of a window count as inside it. The second window is tried first and wins when the
    // two overlap.
    const bool w2 = covers("data_str2", "data_waz2");
    if (!w2 && !covers("data_str", "data_waz")) return;
    // The suffix picks the window's own fields, cenar2 and cenas2 or cenar and cenas.
    const std::string n = w2 ? "2" : "";
    const double rate_r = special_rate(txt(s_, "CS", "waluta_r"));
    // The wholesale reference follows the special wholesale price of the window.
    r_.cenah = r2(num(s_, "CS", "cenar" + n) * rate_r);
    if (level_ == "H")
      work_ = r2(num(s_, "CS", "cenar" + n) * rate_r);
    else
      work_ = r2(num(s_, "CS", "cenas" + n) * special_rate(txt(s_, "CS", "waluta_s")));
    customer_price();
  }

  void customer_price() {
    r_.cenas = work_;
    r_.cenab = gross(work_, g_.vat);
    // This flag also keeps discount_group_of_level() from discounting a price agreed with the
    // customer.
    r_.customer = true;
  }

  void discount_group_of_level() {
    if (!numbered(level_) || r_.customer) return;
    // The customer's own row is sought first, then the one under code 000000: customer 42 and
    // group 7 give "000042       7", then "000000       7". The level names the field, so level 3
    // reads grupa_3.
    const std::string group = text::str(g_.group, 8);
    double d = 0;
    if (is_open(s_, "RAB_GR") &&
        (seek_in(s_, "RAB_GR", 1, Value(zeros6(var_num(cx_, "glob_odb")) + group)) ||
         seek_in(s_, "RAB_GR", 1, Value("000000" + group))))
      d = num(s_, "RAB_GR", "grupa_" + std::string(level_));
    const int places = static_cast<int>(var_num(cx_, "dokl_2", 2));
    // A price of 200 with a discount of 5 becomes 190. Without a discount the amount is still
    // rounded to dokl_2 places.
    work_ = text::round_half(work_ * (100 - d) / 100, places);
  }

  Context& cx_;
  store::Session& s_;
  T& t_;
  const RecordFields& mg_;
  double ind_;
  std::string_view tp_;     // the caller's, for the call
  std::string level_room_;  // glob_cen's level, copied: pricing sets variables
  std::string_view level_;
  Date dt_;
  GoodsCard g_;
  Result r_;
  double cost_ = 0, work_ = 0;
  bool gross_known_ = false;
  double gross_in_ = 0, gross_out_ = 0;
};

}  // namespace

double gross(double x, double v) {
  // A negative rate counts as zero, so the price is never lowered by it; 100 at 23 gives 123.
  return r2(x * (100 + (v > 0 ? v : 0)) / 100);
}

int discount_group(const std::string& uzup) {
  // Only the third and fourth characters matter: "AB 7" gives 7 and "AB12" gives 12. A short text
  // or one without digits there gives 0.
  std::string t = uzup.size() > 2 ? uzup.substr(2, 2) : std::string();
  const size_t a = t.find_first_not_of(' ');
  int n = 0;
  for (size_t i = a; i != std::string::npos && i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
    n = n * 10 + (t[i] - '0');
  return n;
}

std::string test_cena(Context& cx, double ind, std::string_view tp, Date dt) {
  AreaGuard guard(cx);
  // The Pricing lives only within this statement, so its view of tp stays valid throughout.
  return Pricing(cx, ind, tp, dt).run();
}

}  // namespace qel::trade
