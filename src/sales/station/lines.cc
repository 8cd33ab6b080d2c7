/*
 * Keeps the lines of the document in preparation, the records of FAK, in step with the entry
 * fields on the screen and with the goods' stock. A new line is checked first, then its stock is
 * taken, its record appended, the document recalculated and the header saved. A correction gives
 * back the old quantity before taking the new one, and a delete only gives back. Most changes end
 * in refresh_lines, which renumbers the lines, applies discounts and minimum prices and sets the
 * totals. FAK's current record is shared state: pole_det shows it, and bt_popraw, bt_usun and
 * save_comment act on whichever line it stands on.
 */
#include "sales/station/lines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/context.h"
#include "platform/store/bound_fields.h"
#include "platform/store/session.h"
#include "platform/store/slice_hold.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/array.h"
#include "platform/vars/var_store.h"
#include "sales/station/fields.h"
#include "sales/station/header.h"
#include "sales/station/links.h"
#include "sales/station/pricing.h"
#include "sales/station/search_log.h"
#include "trade/documents/header_sets.h"
#include "trade/documents/prices.h"
#include "trade/documents/vat.h"
#include "trade/posting/kit_rows.h"
#include "trade/posting/sales_line.h"
#include "trade/trade_env.h"

namespace qel::sales {

using trade::Fields;
using trade::num;
using trade::set_var;
using trade::txt;

namespace {

// The sales set's VAT totals (ff_r*, ff_v*, ff_netto, ff_vat, ff_brutto)
// summed as count_vat sums them line by line, but set once after the last
// line instead of all of them after every line.
class SaleVat {
 public:
  // Rounds the line's net value before adding it to its rate: 3 pieces at 1.234 make 3.702 and
  // count as 3.70. A rate that is not whole, or is none of the taxed rates, 0, -1 or -2, adds
  // nothing to the totals.
  void add(double il, double cr, double vt) {
    // Set before the rate is checked, so publish still sets the sums when no line had a known
    // rate.
    any_ = true;
    const double net = trade::r2(cr * il);
    const int rate = static_cast<int>(vt);
    if (rate != vt) return;
    const bool taxed = std::find(trade::kTaxedRates.begin(), trade::kTaxedRates.end(), rate) !=
                       trade::kTaxedRates.end();
    if (!taxed && rate != 0 && rate != -1 && rate != -2) return;
    double& total = nets_[rate];
    total = trade::r2(total + net);
  }
  // The variables as count_vat leaves them after the same lines (all zero before).
  void publish(Context& cx) const {
    // With no line added the variables stay as they were, which is why reset_totals has to run
    // beforehand.
    if (!any_) return;
    for (const auto& [rate, total] : nets_) set_var(cx, "ff_r" + suffix(rate), Value(total));
    // VAT is taken from the rate's whole net total, not line by line: a total of 200.00 at a taxed
    // rate of 8 gives 16.00. Only rates that had lines are written.
    for (int r : trade::kTaxedRates)
      if (auto it = nets_.find(r); it != nets_.end())
        set_var(cx, "ff_v" + suffix(r), Value(trade::r2(it->second * r / 100)));
    // The sums are read back from the variables of all the rates, so a value left there from an
    // earlier run would be counted in. reset_totals zeroes them first.
    double net = 0, vat = 0;
    for (std::string_view r : trade::kRateSuffixes)
      net += trade::var_num(cx, "ff_r" + std::string(r));
    for (int r : trade::kTaxedRates) vat += trade::var_num(cx, "ff_v" + std::to_string(r));
    set_var(cx, "ff_netto", Value(trade::r2(net)));
    set_var(cx, "ff_vat", Value(trade::r2(vat)));
    set_var(cx, "ff_brutto", Value(trade::r2(net + vat)));
  }

 private:
  // A taxed rate by its number; 0, exempt (-1) and not taxed (-2) by their own.
  static std::string suffix(int rate) {
    if (std::find(trade::kTaxedRates.begin(), trade::kTaxedRates.end(), rate) !=
        trade::kTaxedRates.end())
      return std::to_string(rate);
    // Reached only for 0, -1 and -2, since add lets no other untaxed rate into the map.
    return rate == 0 ? "0" : rate == -1 ? "zw" : "np";
  }
  // A rate seen for the first time starts at 0, because the map's operator[] creates the entry.
  std::map<int, double> nets_;  // by rate, summed per line
  bool any_ = false;
};

// A line's new values by field number, written only when one of them
// differs from what the record holds as the table would write it: a line
// the refresh leaves as it is is not written again. Unsure (a type not
// compared, a text cut, a nullable field, a field not in the table): written.
class LineWrite {
 public:
  // Holds references to the session and the work area, so one object serves the whole pass over
  // the lines, with clear called before each line.
  LineWrite(store::Session& s, store::WorkArea& wa) : s_(s), wa_(wa) {}
  void clear() {
    assign_.clear();
    names_.clear();
    differs_ = false;
  }
  // Field `at` (named `name`) to hold `v`; `now`: its value in the record.
  void set(const char* name, int at, Value v, const Value& now) {
    // The comparison must come before v is moved away below. Once one field differs the others are
    // not compared, but they are still collected, as the line is written as a whole.
    if (!differs_ && !holds(at, v, now)) differs_ = true;
    names_.push_back(name);
    assign_.emplace_back(at, std::move(v));
  }
  // The same for a character field, compared with the record's bytes where
  // they read as the text (plain ASCII); `now` decoded only otherwise.
  void set_text(const char* name, int at, std::string v, const store::BoundFields& line,
                size_t k) {
    if (!differs_) {
      const std::optional<bool> same = same_bytes(at, v);
      // The byte comparison decides when it can. Otherwise the field is decoded and holds decides,
      // which is the slower way.
      if (same ? !*same : !holds(at, Value(v), line.val(k))) differs_ = true;
    }
    names_.push_back(name);
    assign_.emplace_back(at, Value(std::move(v)));
  }
  void write() {
    if (!differs_) return;
    // Positions are used only when every field was found in the table. One missing field (position
    // below 0) makes holds answer false, so the line counts as changed and reaches the write by
    // name below.
    if (std::all_of(assign_.begin(), assign_.end(), [](const auto& a) { return a.first >= 0; })) {
      s_.replace_at(wa_, assign_);
      return;
    }
    Fields named;  // a field missing is told as REPLACE tells it
    for (size_t k = 0; k < assign_.size(); ++k) named.emplace_back(names_[k], assign_[k].second);
    s_.replace(wa_.alias, named);
  }

 private:
  // Whether the text slot `at` holds `v` up to trailing blanks; nothing
  // known when the field is no text slot or `v` is not plain ASCII.
  std::optional<bool> same_bytes(int at, std::string_view v) const {
    // A value longer than the slot also gives no answer here. holds then finds it too long and the
    // line is written.
    size_t off = 0, len = 0;
    if (at < 0 || !wa_.table->text_slot(at, off, len) || v.size() > len ||
        wa_.table->fields()[static_cast<size_t>(at)].binary())
      return std::nullopt;
    if (!std::all_of(v.begin(), v.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
      return std::nullopt;
    const std::string_view rec = wa_.table->raw();
    // Guards the substr below against a slot reaching past the record's bytes.
    if (off + len > rec.size()) return std::nullopt;
    return trimmed(rec.substr(off, len)) == trimmed(v);
  }

  // True only when writing v would leave the field as it is. With two decimals, 12.346 against a
  // stored 12.35 counts as held, since the table would round it to the same figure. Any doubt
  // gives false, which costs a write but loses no change.
  bool holds(int at, const Value& v, const Value& now) const {
    if (at < 0) return false;
    const store::FieldDef& d = wa_.table->fields()[static_cast<size_t>(at)];
    if (d.nullable()) return false;
    // A figure read from the field is already rounded to its decimals.
    if (d.type == 'N' || d.type == 'F')
      return v.is_number() && now.is_number() &&
             (now.number() == v.number() ||
              now.number() == text::round_half(v.number(), d.dec));
    if (d.type == 'C' && !d.binary())
      return v.is_text() && text::length(v.text()) <= static_cast<size_t>(d.len) &&
             trimmed(v.text()) == trimmed(now.text());
    return false;
  }

  // The text without its trailing blanks, as rtrim leaves it.
  static std::string_view trimmed(std::string_view t) {
    const size_t end = t.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : t.substr(0, end + 1);
  }

  store::Session& s_;
  store::WorkArea& wa_;
  std::vector<std::pair<int, Value>> assign_;
  std::vector<const char*> names_;
  bool differs_ = false;
};

// A character field of the current record as its bytes, blanks trimmed
// (a text slot: fixed width, never null); compared with plain ASCII they
// say what the decoded text would. ok() false when the field is none.
class SlotText {
 public:
  // Keeps a reference to the bound fields, so they must outlive this object. The slot's place is
  // found once here and reused for every record.
  SlotText(const store::BoundFields& f, size_t k) : f_(f), k_(k) {
    ok_ = f.open() && f.at(k) >= 0 && f.area()->table->text_slot(f.at(k), off_, len_);
  }
  // Trimmed bytes, or the decoded text kept in `keep` when there is no slot.
  std::string_view trimmed(std::string& keep) const {
    if (ok_) {
      const std::string_view rec = f_.area()->table->raw();
      if (off_ + len_ <= rec.size()) return text::alltrim_view(rec.substr(off_, len_));
    }
    keep = f_.txt(k_);
    return text::alltrim_view(keep);
  }
  // The first character (SUBSTR(f, 1, 1)).
  std::string first() const {
    if (ok_) {
      const std::string_view rec = f_.area()->table->raw();
      // A first byte of 0x80 or above is not plain ASCII, so the character is taken from the
      // decoded text instead.
      if (len_ > 0 && off_ + len_ <= rec.size() && static_cast<unsigned char>(rec[off_]) < 0x80)
        return std::string(1, rec[off_]);
    }
    return text::substr(f_.txt(k_), 1, 1);
  }

 private:
  const store::BoundFields& f_;
  size_t k_;
  size_t off_ = 0, len_ = 0;
  bool ok_ = false;
};

// STR(ind, 8), the goods tag's key, printed directly for a whole index.
std::string goods_key(double ind) {
  // Negative, fractional or longer than eight digits: left to the general formatting.
  if (ind < 0 || ind >= 1e8 || ind != std::trunc(ind)) return text::str(ind, 8);
  std::string key(8, ' ');
  auto n = static_cast<uint32_t>(ind);
  size_t at = key.size();
  // Digits are filled from the right, so 1234 becomes four blanks and "1234". The loop runs at
  // least once, which gives index 0 its single "0".
  do {
    key[--at] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  return key;
}

std::string fak(Context& cx, const char* f) {
  return text::alltrim(txt(*cx.session, "FAK", f));
}

// A service is a goods card whose uzup begins with "U". An index without a card is not a service.
bool is_service(Context& cx, double ind) {
  trade::AreaGuard g(cx);
  return trade::seek_index(*cx.session, "CN", ind) &&
         text::left(txt(*cx.session, "CN", "uzup"), 1) == "U";
}

// Gives an empty text for index 0, for an unknown card and for a card without a kit type. It moves
// CN to the card it looks for, so callers must not count on CN's earlier position.
std::string kit_type_of(Context& cx, double ind) {
  if (ind == 0 || !trade::seek_index(*cx.session, "CN", ind)) return {};
  return text::alltrim(txt(*cx.session, "CN", "typ_zest"));
}

bool registration_open(Context& cx) {
  return in_preparation(cx);
}

// Has to precede SaleVat::publish, which writes only the rates in use but sums all of them.
void reset_totals(Context& cx) {
  for (std::string_view r : trade::kRateSuffixes) set_var(cx, "ff_r" + std::string(r), Value(0));
  for (int r : trade::kTaxedRates) set_var(cx, "ff_v" + std::to_string(r), Value(0));
  for (const char* n : {"ff_brutto", "ff_netto", "ff_vat"}) set_var(cx, n, Value(0));
}

// The area emptied after an add, a correction or a delete.
void clear_after_change(Context& cx) {
  // Read before clear_entry and put back after it, so the index survives the emptying of the area.
  const double ind = fnum(cx, "pole_indeks");
  clear_entry(cx);
  fset(cx, "pole_indeks", Value(ind, 0));
  fset(cx, "pole_rab1", Value(0));
  edit_state(cx).line_buttons = false;
}

Fields line_contract(Context& cx) {
  return {{"kontr_nr", Value(fnum(cx, "pole_kontr_nr"), 0)},
          {"kontr_dt", Value(fdate(cx, "pole_kontr_dt"))},
          {"kontr_kat", Value(ftxt(cx, "pole_kontr_kat"))}};
}

// An empty currency counts as PLN.
bool foreign_document(Context& cx) {
  const std::string wl = ftxt(cx, "pole_wal");
  return !wl.empty() && wl != "PLN";
}

// The list price as entered or, when it is 0, worked back from the net price: net 80 with
// discounts of 15 and 5 gives 80 / 80 * 100 = 100.00. Discounts of 100 or more together give 0
// instead of a division by zero or a negative price.
double list_price(double B, double N, double d, double e) {
  if (B != 0) return B;
  const double rest = 100 - (d + e);
  return rest > 0 ? text::round_half(N / rest * 100, 2) : 0;
}

// The transaction price and currency: a foreign document's price in its
// currency, else the net price in PLN.
Fields currency_fields(Context& cx, double net, double foreign_price) {
  if (foreign_document(cx))
    return {{"cenat", Value(foreign_price, 4)}, {"waluta", Value(ftxt(cx, "pole_wal"))}};
  return {{"cenat", Value(net, 4)}, {"waluta", Value("PLN")}};
}

// A new line's fields as the entry area holds them, with quantity q, list
// price `list` and for goods the cost `cost`: names, discounts, prices, VAT,
// origin, locations, the transaction price, the goods card's PKWiU, kind and
// price status, and the contract.
Fields entry_line(Context& cx, double ind, double q, double list, double cost) {
  // Reads the screen and looks up CN but takes no stock and writes no record. The caller takes the
  // stock first and passes in the cost.
  store::Session& s = *cx.session;
  const double N = fnum(cx, "pole_cenar"), r = fnum(cx, "pole_kursu");
  Fields f = {{"indeks", Value(ind, 0)},
              {"nazwa", Value(ftxt(cx, "pole_nazwa_1"))},
              {"kod_prod", Value(ftxt(cx, "pole_kod_prod"))},
              {"jedn_miary", Value(ftxt(cx, "pole_jedn_miary"))},
              {"ilosc", Value(q, 3)},
              {"rabat", Value(fnum(cx, "pole_rab"), 3)},
              {"rabat_dod", Value(fnum(cx, "pole_rab1"), 3)},
              {"cenar", Value(N, 4)},
              {"cenas", Value(list, 4)},
              {"vat", Value(fnum(cx, "pole_vat"), 0)},
              {"kraj", Value(ftxt(cx, "pole_grt"))}};
  // A service line gets no cost and no locations.
  if (ftxt(cx, "pole_usluga") != "T") {
    f.emplace_back("cenaz", Value(cost, 4));
    f.emplace_back("lokal", Value(ftxt(cx, "pole_lok")));
    f.emplace_back("lokal_rez", Value(ftxt(cx, "pole_lok_r")));
  }
  // With an exchange rate the foreign price is worked out from the net one: 43.00 at 4.3 gives
  // 10.00. With a rate of 0 the price in pole_cenat2 is used, which avoids the division.
  const Fields money =
      currency_fields(cx, N, r != 0 ? text::round_half(N / r, 2) : fnum(cx, "pole_cenat2"));
  f.insert(f.end(), money.begin(), money.end());
  if (trade::seek_index(s, "CN", ind)) {
    f.emplace_back("pkwiu", Value(text::rtrim(txt(s, "CN", "pkwiu"))));
    f.emplace_back("uzup", Value(txt(s, "CN", "uzup")));
    f.emplace_back("stat_cen", Value(txt(s, "CN", "status_1")));
  }
  const Fields contract = line_contract(cx);
  f.insert(f.end(), contract.begin(), contract.end());
  return f;
}

// Appends one component of a kit with status "E" and zero prices. refresh_lines counts such a line
// in quantity and weight but not in value, and bt_usun finds the components by this status
// directly after their kit. The stock is taken by the caller.
void append_component(Context& cx, double comp, double qty, const Fields& contract) {
  store::Session& s = *cx.session;
  Fields f = {{"indeks", Value(comp, 0)},
              {"ilosc", Value(qty, 3)},
              {"cenar", Value(0)},
              {"cenas", Value(0)},
              {"status", Value("E")}};
  if (trade::seek_index(s, "CN", comp))
    for (const char* n : {"nazwa", "nazwa_brd", "kod_prod", "kod_dostaw", "jedn_miary"})
      f.emplace_back(n, Value(text::rtrim(txt(s, "CN", n))));
  f.insert(f.end(), contract.begin(), contract.end());
  s.append_blank("FAK");
  s.replace("FAK", f);
}

}  // namespace

// The discounted price, lifted to a minimum built on cost. Take list 100, cost 75, min_s 10 and
// min_d 2, so the minimums are 82.50 and 76.50. A discount of 20 gives 80.00: without right_d it
// becomes 82.50, with right_d it stays 80.00 and info names 82.50. A discount of 25 gives 75.00,
// which right_d lifts to 76.50.
double minimum_price(const MinimumRule& m, std::string& info) {
  double price = text::round_half(m.list * (100 - m.discount) / 100, 2);
  double min_s = text::round_half(m.cost * (100 + m.min_s) / 100, 2);
  double min_d = text::round_half(m.cost * (100 + m.min_d) / 100, 2);
  // The goods' own margin can only raise the two minimums, as the larger figure is kept.
  if (m.own > 0) {
    const double own = text::round_half(m.cost * (100 + m.own) / 100, 2);
    min_s = std::max(min_s, own);
    min_d = std::max(min_d, own);
  }
  // Emptied first, so a line whose price no longer falls below the minimum loses its earlier note
  // when the caller writes info.
  info.clear();
  // off_for_all switches off both minimums, the lower one included, since min_d is applied only
  // inside this branch.
  if (price < min_s && !m.off_for_all) {
    if (!m.right_d) {
      price = min_s;
      info = "min";
    } else {
      info = "min:" + text::alltrim(text::str(min_s, 12, 2)) + " zł" + (m.own > 0 ? "!!!" : "");
      price = std::max(price, min_d);
    }
  }
  return price;
}

// Recalculates the whole document in one pass over FAK: numbers, VAT rates, weights, discounts,
// controlled prices, then the totals on the screen. Discounts are capped and prices controlled
// only while the document is in preparation, though the other line fields are compared and written
// in either case.
void refresh_lines(Context& cx) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "FAK")) return;
  trade::AreaGuard guard(cx);
  const uint32_t back = s.recno("FAK");
  const bool open = registration_open(cx);
  const double limit = discount_limit(cx);
  // The discount is noted before and after the cap, so the window can tell that it was lowered.
  edit_state(cx).refresh_found = fnum(cx, "pole_rab");
  if (open && fnum(cx, "pole_rab") > limit) fset(cx, "pole_rab", Value(limit, 3));
  const double d = fnum(cx, "pole_rab");
  edit_state(cx).refresh_used = d;
  reset_totals(cx);
  double qty_total = 0, value = 0, cur_net = 0, cur_vat = 0, weight = 0;
  const std::string tp = price_type(ftxt(cx, "pole_typc"));
  // A one-time request: any text in pole_refc has the extra discounts worked out anew from the
  // price type, and it is cleared at once so the next refresh leaves them alone.
  const bool reprice = !ftxt(cx, "pole_refc").empty();
  fset(cx, "pole_refc", Value(""));
  const bool zero_vat = fbox(cx, "ch_unia") || fbox(cx, "ch_eksp");
  // Prices are controlled only in preparation and while pole_off is empty. switch_margin_control
  // sets and clears that field.
  const bool control = open && ftxt(cx, "pole_off").empty();
  // What holds for every line, found once.
  const bool oo = fbox(cx, "ch_oo");
  // Decides how the currency totals arise: summed from each line's own cenat, or, with flag 49
  // set, worked out at the end from the PLN totals and the exchange rate.
  const bool own_currency = !std_flag(cx, 49);
  // The parts of the rule common to all lines. Cost, list price, discount and own margin are
  // filled in for each controlled line below.
  MinimumRule rule{.min_s = fnum(cx, "mr_mins"),
                   .min_d = fnum(cx, "mr_mind"),
                   .right_d = has_right(cx, 'D'),
                   .off_for_all = std_flag(cx, 25)};
  const Date day = today(cx);
  // Every field of a line read once, the written ones compared with what was read.
  const store::BoundFields line(
      s, "FAK",
      {"indeks", "rabat_dod", "cenas", "ilosc", "status", "cenar", "stat_cen", "cenaz", "cenat",
       "licz_porz", "vat", "waga", "kod", "rabat", "info_1"});
  // These names are positions in the field list above, so both must keep the same order. The same
  // holds for the CN list and its enum below.
  enum {
    kInd,
    kExtra,
    kList,
    kQty,
    kStatus,
    kNet,
    kPriceStatus,
    kCost,
    kCurrency,
    kLp,
    kVatNow,
    kWeightNow,
    kKindNow,
    kDiscount,
    kInfo
  };
  const store::BoundFields goods(s, "CN", {"status_1", "marza_2", "waga", "uzup", "vat"});
  enum { kBlock, kOwn, kWeight, kKind, kVat };
  const SlotText block(goods, kBlock), kind(goods, kKind), status(line, kStatus),
      price_status(line, kPriceStatus);
  store::WorkArea* cn = s.area("CN");
  // Finds the goods card through CN's order 1, setting that order only when another one is active.
  // Without CN or that order the line is handled as having no card.
  auto card = [&](double ind) {
    if (!cn) return false;
    if (s.order_number(*cn) != 1 && !s.set_order(*cn, 1)) return false;
    return s.seek(*cn, Value(goods_key(ind)));
  };
  LineWrite write(s, *s.area("FAK"));
  SaleVat vat_sums;
  int lp = 0;
  // The document's file is the only table written: its lock and held reads
  // for a slice of lines, its index pages written once a slice.
  store::SliceHold slice(s, 256, {"FAK"});
  for (bool more = s.go_top("FAK"); more && !s.eof("FAK"); more = s.skip(1, "FAK")) {
    slice.step();
    const double ind = line.num(kInd);
    const Value extra_now = line.val(kExtra);
    const double list = line.num(kList);
    double e = extra_now.number();
    // For price types D and H the two discounts together may not pass the limit: with a limit of
    // 30 and a document discount of 25, an extra discount of 10 is cut to 5.
    if (open && (tp == "D" || tp == "H")) e = std::min(e, limit - d);
    bool blocked = false;
    double own = 0, waga = 0, vat = 0;
    std::string kod;
    if (card(ind)) {
      std::string keep;
      const std::string_view st = block.trimmed(keep);
      // Goods with status V or M take no discount, and both discounts count as 0 for their price
      // below.
      blocked = st == "V" || st == "M";
      const double m2 = goods.num(kOwn);
      // A margin of 0 or less means that the goods have none of their own, and a larger one is
      // held to 99.
      own = m2 > 0 ? std::min(m2, 99.0) : 0;
      waga = goods.num(kWeight);
      kod = kind.first();
      vat = oo ? -2 : goods.num(kVat);
      if (reprice) {
        Prices p;
        p.B = list;
        p.L = text::val(trade::test_cena(cx, ind, tp, day));
        p.d = d;
        r1_level_set(p);
        e = p.e;
        cn = s.area("CN");  // the price's expression may have moved the areas
      }
    } else if (oo) {
      vat = -2;
    }
    // The union and export boxes outrank the card's rate and the -2 set by ch_oo. A line with
    // neither a card nor ch_oo also gets 0.
    const double line_vat = zero_vat ? 0 : vat;
    const double il = line.num(kQty);
    write.clear();
    write.set("licz_porz", line.at(kLp), Value(++lp), line.val(kLp));
    write.set("rabat_dod", line.at(kExtra), Value(e, 3), extra_now);
    write.set("vat", line.at(kVatNow), Value(line_vat, 0), line.val(kVatNow));
    write.set("waga", line.at(kWeightNow), Value(waga, 3), line.val(kWeightNow));
    write.set_text("kod", line.at(kKindNow), std::move(kod), line, kKindNow);
    // Weight and quantity are added before the component check, so the parts of a kit count in
    // both.
    weight += waga * il;
    qty_total += il;
    std::string keep;
    // A component has no price of its own, so it is written here and skips the discounts, the
    // price control and the value totals.
    if (status.trimmed(keep) == "E") {
      write.write();
      continue;
    }
    const double rabat = blocked ? 0 : d;
    const double total = blocked ? 0 : rabat + e;
    write.set("rabat", line.at(kDiscount), Value(rabat, 3), line.val(kDiscount));
    const Value net_now = line.val(kNet);
    double cenar = net_now.number();
    if (control) {
      const std::string_view sc = price_status.trimmed(keep);
      // An empty price status means the net price is worked out anew from the list price and
      // discounts, replacing what the line held. With "V" the stored price is kept but not below
      // the list price, and any other status leaves it alone.
      if (sc.empty()) {
        rule.cost = line.num(kCost);
        rule.list = list;
        rule.discount = total;
        rule.own = own;
        std::string info;
        cenar = minimum_price(rule, info);
        write.set_text("info_1", line.at(kInfo), std::move(info), line, kInfo);
      } else if (sc == "V") {
        cenar = std::max(cenar, list);
      }
      write.set("cenar", line.at(kNet), Value(cenar, 4), net_now);
    }
    write.write();
    // Rounded line by line, so the total matches the sum of the rounded line values.
    value += text::round_half(il * cenar, 2);
    vat_sums.add(il, cenar, line_vat);
    if (own_currency) {
      const double ct = line.num(kCurrency);
      cur_net += text::round_half(il * ct, 2);
      // The rates -1 and -2 are codes, not percentages. Taking them as 0 keeps them from producing
      // negative VAT.
      cur_vat += text::round_half(il * ct * std::max(line_vat, 0.0) / 100, 2);
    }
  }
  slice.pause();
  vat_sums.publish(cx);
  fset(cx, "wart_n", Value(value, 2));
  fset(cx, "wart_v", Value(trade::var_num(cx, "ff_vat"), 2));
  if (!std_flag(cx, 49)) {
    fset(cx, "wart_tn", Value(cur_net, 2));
    fset(cx, "wart_tv", Value(cur_vat, 2));
    fset(cx, "wart_t", Value(cur_net + cur_vat, 2));
  }
  fset(cx, "lab_razem_il", Value(text::transform(Value(qty_total, 2), "999,999.99")));
  fset(cx, "lab_razem_war", Value(text::transform(Value(value, 2), "999,999,999.99")));
  const double brutto = trade::var_num(cx, "ff_brutto");
  fset(cx, "lab_brutto", Value(text::transform(Value(brutto, 2), "999,999,999.99")));
  fset(cx, "lab_vat",
       Value(text::transform(Value(trade::var_num(cx, "ff_vat"), 2), "999,999,999.99")));
  fset(cx, "pole_kg", Value(weight, 3));
  fset(cx, "lab_kg", Value(text::alltrim(text::str(weight, 12, 3)) + " kg"));
  fset(cx, "pole_brutto", Value(brutto, 2));
  const double rate = fnum(cx, "pole_kursu");
  // The net figure is the difference of the other two, so the three add up. Gross 123.00 and VAT
  // 23.00 at 4.3 give 28.60 and 5.35, hence net 23.25, where dividing 100.00 directly would give
  // 23.26.
  if (rate != 0 && std_flag(cx, 49)) {
    fset(cx, "wart_t", Value(text::round_half(brutto / rate, 2), 2));
    fset(cx, "wart_tv", Value(text::round_half(fnum(cx, "wart_v") / rate, 2), 2));
    fset(cx, "wart_tn", Value(fnum(cx, "wart_t") - fnum(cx, "wart_tv"), 2));
  }
  fset(cx, "lab_off", Value(ftxt(cx, "pole_off") == "X" ? "KONTROLA MARŻY - OFF" : ""));
  // When points are on, their count replaces the margin control text in the same label. Only full
  // points count: gross 250 with pkt_qel1 at 100 gives 2.
  if (trade::var_text(cx, "pkt_qel_on") == "T" && trade::var_num(cx, "pkt_qel1") > 0)
    fset(cx, "lab_off",
         Value("ilość punktów: " +
               trade::int_text(std::trunc(brutto / trade::var_num(cx, "pkt_qel1")))));
  // Puts FAK back on the line it stood on, which the callers working on the current line rely on.
  // A position of 0 or past the last record is not restored.
  if (back > 0 && back <= s.reccount("FAK")) s.go(back, "FAK");
}

// Adds the entry area's goods as a new line. All refusals come before the first stock movement, so
// a refused line leaves stock and FAK as they were. The result is true only when a line was added.
bool bt_dopisz(Context& cx) {
  store::Session& s = *cx.session;
  const double ind = fnum(cx, "pole_indeks"), q = fnum(cx, "pole_ilosc");
  const double kit = fnum(cx, "pole_zestaw");
  const std::string kit_type = kit_type_of(cx, kit);
  // The goods entered are the kit itself, not a part of it. This decides the status, the stock
  // taken and whether a zero price is allowed.
  const bool kit_line = kit != 0 && ind == kit;
  const bool service = ftxt(cx, "pole_usluga") == "T";
  auto refuse = [&](const char* text, const char* title = "Nic z tego...",
                    const char* focus = nullptr) {
    cx.dialogs->tell(text, title);
    if (focus) focus_to(cx, focus);
    return false;
  };
  if (ind == 0) return refuse("Zerowych indeksów nie rejestrujemy...");
  if (q == 0) return refuse("Zdefiniuj ilosc jednostek...", "Nic z tego...", "pole_ilosc");
  if (q < 0)
    return refuse("Zwroty  (i korekty cenowe) rejestrujemy w archiwum dokumentów...",
                  "Nic z tego...", "pole_ilosc");
  const double N = fnum(cx, "pole_cenar");
  if (N == 0 && !kit_line)
    return refuse("Zdefiniuj cenę jednostkową...", "Nic z tego...", "pole_cenar");
  // The quantity may not exceed the smaller of the two stock figures: with 10 and 7, at most 7 can
  // be sold. Services and the head of a type D kit have no stock of their own to check.
  if (!service && !(kit_line && kit_type == "D") &&
      q > std::min(fnum(cx, "pole_stan"), fnum(cx, "pole_stan_dp")))
    return refuse("Aktualny stan towaru w magazynie uniemożliwia wykonanie takiej operacji...",
                  "Przykro mi...", "pole_ilosc");
  if (!trade::is_open(s, "FAK")) return false;
  std::string status = service ? "U" : "";
  if (kit != 0) {
    if (ftxt(cx, "pole_typ") == "FZ") {
      cx.dialogs->tell("Ten typ dokumentu nie dopuszcza sprzedaży zestawów...", "Nic z tego...", 4);
      return false;
    }
    // The head line carries the kit's type as its status. Other goods entered while a type D kit
    // is set become its components, status "E", while under other kit types they keep the plain or
    // service status.
    if (kit_line)
      status = kit_type;
    else if (kit_type == "D")
      status = "E";
  }
  {
    trade::AreaGuard guard(cx);
    // With flag 48 set, a goods card without a category takes the one from the entry area. A
    // category already there is kept.
    if (std_flag(cx, 48) && trade::seek_index(s, "CN", ind) &&
        text::alltrim(txt(s, "CN", "kat_1")).empty())
      s.replace("CN", {{"kat_1", Value(ftxt(cx, "pole_kontr_kat"))}});
    double cost = 0;
    // Takes the stock and gets the cost in one call. The head of a type K kit takes none here, as
    // its components take theirs below, and the head of a type D kit takes none either.
    if (status.empty() || (status == "E" && !service) || status == "P")
      cost = trade::zdejm_stan_dp(cx, ind, q);
    const double list =
        list_price(fnum(cx, "pole_cenas"), N, fnum(cx, "pole_rab"), fnum(cx, "pole_rab1"));
    Fields f = entry_line(cx, ind, q, list, cost);
    f.emplace_back("nazwa_brd", Value(ftxt(cx, "pole_nazwa_2")));
    f.emplace_back("status", Value(status));
    if (trade::seek_index(s, "CN", ind))
      f.emplace_back("kod_dostaw", Value(text::rtrim(txt(s, "CN", "kod_dostaw"))));
    const Fields contract = line_contract(cx);
    if (kit_line && kit_type == "D") {
      // entry_line has already put cenaz and cenat in the list. This zero, like those for status
      // "E" below, relies on replace letting the later value stand.
      f.emplace_back("cenaz", Value(0));
      f.emplace_back("cenat", Value(0));
    }
    if (status == "E") {
      f.emplace_back("cenar", Value(0));
      f.emplace_back("cenas", Value(0));
    }
    if (kit == 0 || (!kit_line && kit_type != "D")) f.emplace_back("line_dr", Value("T"));
    s.append_blank("FAK");
    s.replace("FAK", f);
    // A type K kit is spread into its components at once: 2 kits with 3 of a part each append a
    // line of 6 and take 6 from stock. A component that is a service is listed but takes no stock.
    if (kit_line && kit_type == "K") {
      for (const trade::KitRow& row : trade::kit_rows(s, kit)) {
        append_component(cx, row.ind, q * row.qty, contract);
        if (!is_service(cx, row.ind)) trade::zdejm_stan_dp(cx, row.ind, q * row.qty);
      }
      // FAK now stands on the last component, so the mark goes there, or on the head line when the
      // kit has no rows.
      s.replace("FAK", {{"line_dr", Value("T")}});
    }
    if (!service) log_line_search(cx, fnum(cx, "pole_stan_dp"));
    // Kits of type K and P are complete after one line, so the kit field is zeroed. For type D
    // this step leaves it, as a set pole_zestaw is what makes the following goods its components.
    if ((kit_line && (kit_type == "K" || kit_type == "P")) ||
        (!kit_line && (kit_type == "K" || kit_type == "P")))
      fset(cx, "pole_zestaw", Value(0));
  }
  set_var(cx, "ff_rejestr", Value(false));
  // The order matters: the totals are recalculated before the header is saved, and the entry area
  // is emptied only after both have read the screen.
  refresh_lines(cx);
  fun_zap_mag(cx, 1);
  clear_after_change(cx);
  edit_state(cx).print = true;
  focus_to(cx, "bt_ind");
  return true;
}

// Shows FAK's current line in the entry area. Everything is read from the record first, then
// pole_tow loads the goods, and the line's own values are laid over them so that the screen shows
// what was sold and not the card's present state.
void pole_det(Context& cx) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "FAK") || !trade::is_open(s, "MFK") || s.eof("FAK")) return;
  const double ind = num(s, "FAK", "indeks");
  const double q = num(s, "FAK", "ilosc");
  const std::string status = fak(cx, "status");
  const double il = q;
  const double cost = num(s, "FAK", "cenaz"), list = num(s, "FAK", "cenas");
  const double net = num(s, "FAK", "cenar"), ct = num(s, "FAK", "cenat");
  const double vat = num(s, "FAK", "vat"), e = num(s, "FAK", "rabat_dod");
  const std::string wl = fak(cx, "waluta");
  const Value knr = trade::val(s, "FAK", "kontr_nr"), kdt = trade::val(s, "FAK", "kontr_dt");
  const std::string kkat = fak(cx, "kontr_kat");
  const std::string names[] = {fak(cx, "nazwa"),      fak(cx, "kod_prod"), fak(cx, "kraj"),
                               fak(cx, "jedn_miary"), fak(cx, "pkwiu"),    fak(cx, "uzup")};
  pole_tow(cx, ind);
  take_focus(cx);  // showing a line leaves the clerk in the list
  fset(cx, "pole_nazwa_1", Value(names[0]));
  fset(cx, "pole_kod_prod", Value(names[1]));
  fset(cx, "pole_grt", Value(names[2]));
  fset(cx, "pole_jedn_miary", Value(names[3]));
  fset(cx, "pole_pkwiu", Value(names[4]));
  fset(cx, "pole_ilosc", Value(il, 3));
  fset(cx, "pole_cenaz", Value(cost, 4));
  Prices p = read_prices(cx);
  p.v = vat;
  // The list price is set first and the levels derived from it, then the net price with its own
  // derivation. The stored extra discount, currency price and gross come last, so the derived
  // figures don't replace them.
  p.B = list;
  p.L = list;
  r1_level_set(p);
  p.N = net;
  r5_net_set(p);
  p.e = e;
  p.C = ct;
  p.Nd = ct;
  // Gross from the stored net price: 10.00 at a rate of 8 gives 10.80. The codes -1 and -2 count
  // as no VAT.
  p.G = text::round_half(net * (100 + std::max(vat, 0.0)) / 100, 2);
  write_prices(cx, p);
  fset(cx, "pole_vat", Value(vat, 0));
  fset(cx, "pole_waluta", Value(wl));
  fset(cx, "pole_kontr_nr", knr.is_number() ? knr : Value(0));
  fset(cx, "pole_kontr_dt", kdt.is_date() ? kdt : Value(Date()));
  fset(cx, "pole_kontr_kat", Value(kkat));
  contract_shown(cx);
  // For the head of a kit, the line's own index is the kit's. Components and plain lines show 0.
  fset(cx, "pole_zestaw", Value(status == "K" || status == "P" || status == "D" ? ind : 0.0, 0));
  fset(cx, "pole_usluga", Value(text::left(names[5], 1) == "U" ? "T" : "N"));
  // The line's quantity is already taken from the available stock, so it is added back for the
  // screen: 3 available and 5 on the line show as 8. bt_popraw checks the new quantity against
  // this figure.
  fset(cx, "pole_stan_dp", Value(fnum(cx, "pole_stan_dp") + q, 3));
  edit_state(cx).line_buttons = in_preparation(cx);
}

// Writes the entry area over FAK's current line, the one pole_det has shown. A negative quantity
// or one above the stock is refused before stock or line is changed, though the header has been
// saved by then.
bool bt_popraw(Context& cx) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "FAK") || s.eof("FAK") || num(s, "FAK", "indeks") == 0) return false;
  fun_zap_mag(cx, 1);
  const double q = fnum(cx, "pole_ilosc");
  const std::string status = fak(cx, "status");
  const bool service = status == "U" || ftxt(cx, "pole_usluga") == "T";
  if (q < 0) {
    cx.dialogs->tell("Zwroty  (i korekty cenowe) rejestrujemy w archiwum dokumentów...",
                     "Nic z tego...");
    return false;
  }
  if (!service && status != "D" && q > std::min(fnum(cx, "pole_stan"), fnum(cx, "pole_stan_dp"))) {
    cx.dialogs->tell("Aktualny stan towaru w magazynie uniemożliwia wykonanie takiej operacji...",
                     "Przykro mi...");
    return false;
  }
  const double ind = num(s, "FAK", "indeks");
  const uint32_t rec = s.recno("FAK");
  {
    trade::AreaGuard g(cx);
    // The old quantity goes back before the new one is taken, so going from 5 to 4 works even when
    // nothing else is available. Heads of type K and D kits and services move no stock here.
    if (status != "K" && status != "D" && !service) {
      give_back(cx, status, ind, num(s, "FAK", "ilosc"));
      trade::zdejm_stan_dp(cx, ind, q);
    }
  }
  // Makes sure that the write below lands on the corrected line, wherever the stock calls left
  // FAK.
  s.go(rec, "FAK");
  const double N = fnum(cx, "pole_cenar"), d = fnum(cx, "pole_rab"), e = fnum(cx, "pole_rab1");
  Fields f = {{"nazwa", Value(ftxt(cx, "pole_nazwa_1"))},
              {"kod_prod", Value(ftxt(cx, "pole_kod_prod"))},
              {"ilosc", Value(q, 3)},
              {"rabat", Value(d, 3)},
              {"rabat_dod", Value(e, 3)},
              {"cenar", Value(N, 4)},
              {"cenas", Value(list_price(fnum(cx, "pole_cenas"), N, d, e), 4)}};
  const Fields money = currency_fields(cx, N, fnum(cx, "pole_cenat2"));
  f.insert(f.end(), money.begin(), money.end());
  const Fields contract = line_contract(cx);
  f.insert(f.end(), contract.begin(), contract.end());
  s.replace("FAK", f);
  refresh_lines(cx);
  clear_entry(cx);
  pole_pok(cx);
  focus_to(cx, "pole_indeks");
  return true;
}

// Drops the current line and gives its stock back. Status, index and quantity are read before the
// record is deleted, because give_back works from them.
void bt_usun(Context& cx) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "FAK") || s.eof("FAK")) return;
  {
    trade::AreaGuard g(cx);
    const std::string status = fak(cx, "status");
    give_back(cx, status, num(s, "FAK", "indeks"), num(s, "FAK", "ilosc"));
    s.delete_record("FAK");
    if (status == "K") {
      // The components of a type K kit stand directly after it, so they are dropped with it up to
      // the first line of another status or the end of the table.
      while (s.skip(1, "FAK") && !s.eof("FAK") && fak(cx, "status") == "E") {
        give_back(cx, "E", num(s, "FAK", "indeks"), num(s, "FAK", "ilosc"));
        s.delete_record("FAK");
      }
    }
    // Packing comes after the loop, since it renumbers the records and would disturb the walk
    // through the components.
    s.pack("FAK");
  }
  pole_pok(cx);
  focus_to(cx, "pole_indeks");
}

void bt_nowa(Context& cx) {
  refresh_lines(cx);
  clear_after_change(cx);
  fset(cx, "pole_cenab", Value(0));
  fset(cx, "pole_cenat", Value(0));
  focus_to(cx, "pole_indeks");
}

// Stores three comment lines in two forms. koment has a fixed place of 80 characters for each,
// blanks included, while kmt holds only the filled ones, each ended by a carriage return: "ab", an
// empty line and "c" give "ab\rc\r". Longer lines are cut at 80.
void save_comment(Context& cx, const std::string& l1, const std::string& l2,
                  const std::string& l3) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "FAK") || s.eof("FAK")) return;
  std::string koment, kmt;
  for (const std::string* l : {&l1, &l2, &l3}) {
    const std::string part = text::left(*l, 80);
    koment += text::pad_right(part, 80);
    if (!text::alltrim(part).empty()) kmt += text::rtrim(part) + "\r";
  }
  s.replace("FAK", {{"koment", Value(koment)}, {"kmt", Value(kmt)}});
  refresh_lines(cx);
  clear_after_change(cx);
}

// Turns the buffer's rows into lines of the document after one confirmation. A row holds the goods
// index, the quantity and the price in its first three columns.
void bt_buf_dok(Context& cx) {
  store::Session& s = *cx.session;
  const int rows = static_cast<int>(trade::var_num(cx, "lp_buf"));
  const vars::Array* buf = cx.vars->array("tb_buf");
  if (rows <= 0 || !buf) {
    cx.dialogs->tell("Bufor jest pusty...", "Nic z tego...", 4);
    return;
  }
  auto cell = [&](int r, int c) {
    // Rows and columns count from 0 here and from 1 in the array. A missing cell reads as 0, and a
    // row whose quantity reads 0 is skipped below.
    const Value* v = buf->at(static_cast<size_t>(r) + 1, static_cast<size_t>(c) + 1);
    return v ? v->number() : 0.0;
  };
  std::string ask = "Bufor zawiera " + trade::int_text(rows) + " pozycji, wczytać je?\n\n";
  // The question lists at most ten rows, but all of them are loaded on a yes.
  for (int r = 0; r < std::min(rows, 10); ++r)
    ask += text::str(cell(r, 0), 8) + ", ilość: " + text::alltrim(text::str(cell(r, 1), 12, 2)) +
           ", cena: " + text::alltrim(text::str(cell(r, 2), 12, 2)) + "zł\n";
  if (!cx.dialogs->ask_yes_no(ask, "Na pewno?")) return;
  trade::AreaGuard g(cx);
  for (int r = 0; r < rows; ++r) {
    const double ind = cell(r, 0);
    const double free = trade::seek_index(s, "MG", ind) ? num(s, "MG", "stan_dp") : 0;
    // Only what is available is sold: 10 wanted with 4 free makes a line of 4. Goods missing from
    // MG or with nothing free are passed over without a message.
    const double q = std::min(cell(r, 1), free);
    if (q <= 0) continue;
    trade::zdejm_stan_dp(cx, ind, q);
    // The buffer's price serves as both list and net price. The refresh after the loop may still
    // change the net one through the discount and the price control.
    Fields f = {{"indeks", Value(ind, 0)},
                {"ilosc", Value(q, 3)},
                {"cenas", Value(cell(r, 2), 4)},
                {"cenar", Value(cell(r, 2), 4)}};
    if (trade::seek_index(s, "CN", ind)) {
      for (const char* n : {"nazwa", "kod_prod", "jedn_miary"})
        f.emplace_back(n, Value(text::rtrim(txt(s, "CN", n))));
      f.emplace_back("vat", Value(num(s, "CN", "vat"), 0));
    }
    s.append_blank("FAK");
    s.replace("FAK", f);
  }
  refresh_lines(cx);
}

// Makes one line for each MG card with stock to sell, after a confirmation. pole_tow loads each
// card into the entry area, which entry_line then reads, so the entry fields change as the loop
// runs.
void sell_whole_warehouse(Context& cx) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "MG") || !trade::is_open(s, "FAK")) return;
  if (!cx.dialogs->ask_yes_no("Czy rzeczywiście chcesz sprzedać cały magazyn?!",
                              "Czy to nie pomyłka?"))
    return;
  ui::Notice wait = cx.dialogs->notice("C Z E K A J . . . trwa analiza magazynu...");
  // The indexes are collected before any selling, since the loop below seeks in MG and would
  // disturb a scan still under way.
  std::vector<double> cards;
  {
    trade::AreaGuard g(cx);
    store::WorkArea* mg = s.area("MG");
    s.set_order(*mg, 1);
    s.scan(*mg, [&] { return cards.push_back(num(s, "MG", "indeks")), true; });
  }
  for (double ind : cards) {
    pole_tow(cx, ind);
    if (!trade::seek_index(s, "MG", ind)) continue;
    // The smaller of the two stock figures, with a negative one taken as 0, so such goods are
    // skipped.
    const double q = std::max(std::min(num(s, "MG", "stan"), num(s, "MG", "stan_dp")), 0.0);
    fset(cx, "pole_ilosc", Value(q, 3));
    if (q == 0) continue;
    trade::zdejm_stan_dp(cx, ind, q);
    Fields f = entry_line(cx, ind, q, fnum(cx, "pole_cenas"), fnum(cx, "pole_cenaz"));
    s.append_blank("FAK");
    s.replace("FAK", f);
  }
  // One refresh after the loop covers all the new lines. Running it for each line would
  // recalculate the whole document every time.
  refresh_lines(cx);
  wait.close();
}

// Turning the control back on needs no right and no question. Turning it off takes the rights A, D
// and O and then a yes, and the question is not asked when a right is missing.
void switch_margin_control(Context& cx) {
  if (ftxt(cx, "pole_off") == "X") {
    fset(cx, "pole_off", Value(""));
  } else if (has_right(cx, 'A') && has_right(cx, 'D') && has_right(cx, 'O') &&
             cx.dialogs->ask_yes_no("Czy rzeczywiście chcesz wyłączyć kontrolę marży minimalnej?!",
                                    "Robisz coś bardzo głupiego, jesteś pewien?!")) {
    fset(cx, "pole_off", Value("X"));
  }
  // Runs whatever was chosen. When the control is back on, this is what lifts prices below the
  // minimum.
  refresh_lines(cx);
}

}  // namespace qel::sales
