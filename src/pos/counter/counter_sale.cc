/*
 * Runs a quick counter sale: goods are looked up or searched in CN, put as lines into the LDA
 * cursor, priced with one discount and handed to the procedure lada_rej. The state between calls
 * is the CounterSale of the context, the lines in LDA and the position and order of CN, which a
 * repeated search continues from. lada_open must succeed first, as it opens the tables, creates
 * LDA and resets the state. Functions that change the lines rewrite the whole cursor and then call
 * lada_totals, so that the discounted prices and the amount match the lines.
 */
#include "pos/counter/counter_sale.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>

#include "data/open/open_tables.h"
#include "data/runtime.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/store/tag_keys.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/text.h"
#include "trade/documents/header_sets.h"
#include "trade/documents/prices.h"
#include "trade/documents/stock_lookups.h"
#include "trade/documents/vat.h"
#include "trade/trade_env.h"

namespace qel::pos {

using store::place_of;
using store::plain_tag;
using store::TagPlace;
namespace {

using trade::num;
using trade::txt;

constexpr const char* kRefused = "Nic z tego...";
// Goods "Szukaj" tries in the list's order before it reads the whole file.
constexpr int kNear = 2000;

// write_basket and basket name these same columns: a column added here must be added to both, or
// its value is lost the next time the lines are read and rewritten.
const store::Structure& basket_structure() {
  static const store::Structure s = {
      {"LICZ_PORZ", 'N', 5, 0}, {"INDEKS", 'N', 8, 0},     {"KOD_PROD", 'C', 20, 0},
      {"NAZWA", 'C', 50, 0},    {"ILOSC", 'N', 12, 3},     {"CENAZ", 'N', 12, 2},
      {"CENAB", 'N', 12, 2},    {"CENAS", 'N', 12, 2},     {"CENAR", 'N', 12, 2},
      {"VAT", 'N', 2, 0},       {"JEDN_MIARY", 'C', 6, 0}, {"STAN", 'N', 12, 3},
      {"STAN_DP", 'N', 12, 3}};
  return s;
}

void tell(Context& cx, const std::string& text, const std::string& title, int secs = 4) {
  if (cx.dialogs) cx.dialogs->tell(text, title, secs);
}

// Replaces the whole content of LDA by the lines, in their order. The numbers in licz_porz are
// written as the lines carry them, not counted anew. Without an open LDA nothing happens.
void write_basket(Context& cx, const std::vector<BasketLine>& lines) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "LDA")) return;
  s.zap("LDA");
  for (const BasketLine& l : lines) {
    s.append_blank("LDA");
    s.replace("LDA", {{"licz_porz", Value(l.licz_porz)},
                      {"indeks", Value(l.indeks)},
                      {"kod_prod", Value(l.kod_prod)},
                      {"nazwa", Value(l.nazwa)},
                      {"ilosc", Value(l.ilosc)},
                      {"cenaz", Value(l.cenaz)},
                      {"cenab", Value(l.cenab)},
                      {"cenas", Value(l.cenas)},
                      {"cenar", Value(l.cenar)},
                      {"vat", Value(l.vat)},
                      {"jedn_miary", Value(l.jedn_miary)},
                      {"stan", Value(l.stan)},
                      {"stan_dp", Value(l.stan_dp)}});
  }
}

// The per-rate sums of the sales set zeroed, as every total starts.
void zero_sums(Context& cx) {
  for (std::string_view r : trade::kRateSuffixes)
    trade::set_var(cx, "ff_r" + std::string(r), Value(0.0));
  for (int r : trade::kTaxedRates) trade::set_var(cx, "ff_v" + std::to_string(r), Value(0.0));
  trade::set_var(cx, "ff_brutto", Value(0.0));
}

// An empty text is not a number here. The character is taken as unsigned because isdigit is
// undefined for the negative values that bytes of accented letters can have.
bool is_digits(const std::string& t) {
  return !t.empty() &&
         std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool seek_cn(Context& cx, int tag, const std::string& key) {
  return trade::seek_in(*cx.session, "CN", tag, Value(key));
}

// Stock of a goods' card in the window's warehouse: book and available.
std::pair<double, double> card_stock(Context& cx, double ind, bool* found = nullptr) {
  store::Session& s = *cx.session;
  // A missing card and a card with no stock both give 0 and 0; a caller that must tell them apart
  // passes `found`.
  bool hit = trade::is_open(s, "MG") && trade::seek_index(s, "MG", ind);
  if (found) *found = hit;
  if (!hit) return {0, 0};
  // The record is read again before its stock is taken, so that the figures are not those of an
  // earlier read.
  s.refresh_record("MG");
  return {num(s, "MG", "stan"), num(s, "MG", "stan_dp")};
}

// The "D" net and its gross at the same level, glob_cen aside.
std::pair<double, double> prices_of(Context& cx, double ind) {
  // glob_cen is set to "D" for both price queries and put back afterwards, so the level chosen
  // elsewhere does not affect the sale. Pricing can move CN; a caller that goes on reading CN must
  // seek its goods again.
  Value kept = cx.vars->get("glob_cen");
  cx.vars->set("glob_cen", Value("D"));
  double net = text::val(trade::test_cena(cx, ind, "D"));
  double brt = text::val(trade::test_cena(cx, ind, "B"));
  cx.vars->set("glob_cen", kept);
  return {net, brt};
}

std::string amount_text(double v) {
  return text::ltrim(text::transform(Value(v), "999,999,999.99"));
}

// CN's order and record put back after the seeks by index that selecting
// and pricing make: the goods list keeps the order of the lookup's last tag.
class KeepCn {
 public:
  // With CN not open the guard does nothing, at the start and at the end.
  explicit KeepCn(store::Session& s) : s_(s), wa_(s.area(s.area_of("CN"))) {
    if (!wa_) return;
    order_ = s_.order_number(*wa_);
    rec_ = s_.recno("CN");
  }
  ~KeepCn() {
    if (!wa_) return;
    // The order comes back before the record, so that CN ends on the kept record within the kept
    // order and a following skip goes on from there.
    if (s_.order_number(*wa_) != order_) s_.set_order(*wa_, order_);
    s_.go(rec_, "CN");
  }
  KeepCn(const KeepCn&) = delete;
  KeepCn& operator=(const KeepCn&) = delete;

 private:
  store::Session& s_;
  store::WorkArea* wa_;
  int order_ = 0;
  uint32_t rec_ = 0;
};

// A wait text shown while the opening works.
ui::Notice wait_text(Context& cx, const std::string& text) {
  // Without a dialog service the notice is an empty one, so callers can close it or let it go out
  // of scope without asking.
  return cx.dialogs ? cx.dialogs->notice(text) : ui::Notice();
}

// What "Szukaj" looks in: a goods record's name, codes, index and info
// texts joined and in capitals, searched for the capitalised text typed.
// Done on the record's bytes in the table's code page, with the fields
// found once; a record or text the code page cannot carry one to one goes
// the way of the decoded texts.
class GoodsText {
 public:
  // Decides once per search whether records can be compared as bytes, and prepares the tables for
  // it. `wanted` must already be in capitals, as only the record's side is capitalised later.
  GoodsText(const store::Table& t, const std::string& wanted) : wanted_(wanted) {
    const char* names[] = {"nazwa",  "kod_prod", "kod_dostaw", "indeks", "info_1",
                           "info_2", "info_3",   "info_4",     "info_5", "info_6"};
    for (const char* n : names) {
      Part p{t.field_index(n)};
      // A field the table lacks is left out of the search; the others are still searched.
      if (p.field < 0) continue;
      p.number = std::string_view(n) == "indeks";
      // One text field without a fixed place in the record, or a binary one, sends all records
      // through decoded.
      if (!p.number && (t.fields()[static_cast<size_t>(p.field)].binary() ||
                        !t.text_slot(p.field, p.offset, p.len)))
        bytes_ = false;
      width_ += p.number ? kIndexRoom : p.len;
      parts_.push_back(p);
    }
    const text::CodePage cp = t.code_page();
    needle_ = text::from_utf8(wanted, cp);
    // The typed text must survive the way into the code page and back; a letter the page lacks
    // would otherwise be searched for as some other byte.
    bytes_ = bytes_ && text::to_utf8(needle_, cp) == wanted;
    // For each byte value, its capital as a byte, marked plain only if the byte and its capital
    // both convert there and back unchanged and the capital is a single byte. So "a" gives "A" and
    // is plain, while a letter whose capital needs two bytes is not.
    for (int b = 0; b < 256; ++b) {
      const std::string one(1, static_cast<char>(b));
      const std::string u = text::to_utf8(one, cp);
      const std::string up = text::upper(u);
      const std::string back = text::from_utf8(up, cp);
      const bool same =
          text::from_utf8(u, cp) == one && back.size() == 1 && text::to_utf8(back, cp) == up;
      upper_[b] = same ? back[0] : '\0';
      plain_[b] = same;
    }
  }

  // Joins the fields in the order of `parts_` and looks for the needle in the whole, so a match
  // may also run across the border of two fields, with the padding blanks between them.
  bool holds(const store::Table& t) const {
    if (!bytes_) return decoded(t);
    const std::string_view raw = t.raw();
    // The buffer is kept between records to save an allocation for each. It is sized for the
    // widest case, since the loop writes through a bare pointer, and is cut to the written length
    // before the search.
    joined_.resize(width_);
    char* out = joined_.data();
    bool odd = false;
    for (const Part& p : parts_) {
      if (p.number) {
        out = index_text(t.get(p.field).number(), out);
        continue;
      }
      // A record shorter than the field's place would be read past its end, so it goes the way of
      // the values.
      if (p.offset + p.len > raw.size()) return decoded(t);
      const auto* in = reinterpret_cast<const unsigned char*>(raw.data() + p.offset);
      for (size_t i = 0; i < p.len; ++i) {
        // Bytes that are not plain are only noted here; the joined text is then dropped and the
        // record decoded, as its capitals could be wrong.
        odd |= !plain_[in[i]];
        *out++ = upper_[in[i]];
      }
    }
    if (odd) return decoded(t);
    joined_.resize(static_cast<size_t>(out - joined_.data()));
    return joined_.find(needle_) != std::string::npos;
  }

 private:
  struct Part {
    int field = -1;
    bool number = false;
    size_t offset = 0, len = 0;
  };
  // STR(indeks, 8), written where `out` points; room enough for any number.
  static constexpr size_t kIndexRoom = 32;
  static char* index_text(double v, char* out) {
    // Within these limits a whole number takes at most 8 characters, sign included: -9999999 and
    // 99999999 just fit. 1234 becomes four blanks and "1234".
    if (v == static_cast<double>(static_cast<int64_t>(v)) && v > -1e7 && v < 1e8) {
      char digits[16];
      const auto r = std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(v));
      const size_t n = static_cast<size_t>(r.ptr - digits);
      for (size_t i = n; i < 8; ++i) *out++ = ' ';
      return std::copy(digits, r.ptr, out);
    }
    // Fractions and numbers outside the limits take the slower way, cut to the room that the
    // buffer reserves for the index.
    const std::string s = text::str(v, 8);
    return std::copy(s.begin(), s.begin() + static_cast<long>(std::min(s.size(), kIndexRoom)), out);
  }
  // The texts as values, joined and put in capitals.
  bool decoded(const store::Table& t) const {
    std::string all;
    for (const Part& p : parts_)
      all += p.number ? text::str(t.get(p.field).number(), 8) : t.get(p.field).text();
    return text::upper(all).find(wanted_) != std::string::npos;
  }

  std::string wanted_, needle_;
  std::vector<Part> parts_;
  bool bytes_ = true;
  size_t width_ = 0;
  char upper_[256] = {};
  bool plain_[256] = {};
  mutable std::string joined_;
};

// From the current record on in the area's order, the first goods that
// hold the text (the area stands there), or false at the end.
bool first_hit_after(store::Session& s, store::WorkArea& wa, const GoodsText& goods) {
  const int order = s.order_number(wa);
  store::TagBinding* tag = plain_tag(wa, order);
  // The place of the current record in the tag is the lower limit of the search. If the order has
  // no such tag or the record no place in it, the order is walked record by record.
  std::optional<TagPlace> from = tag ? place_of(wa, *tag) : std::nullopt;
  if (!from) {
    for (; !s.eof(wa.alias); s.skip(1, wa.alias))
      if (goods.holds(*wa.table)) return true;
    return false;
  }
  std::optional<TagPlace> best;
  // Order 0 reads the file in its physical order. Hits then come in no useful sequence, so all of
  // them are compared and the lowest place is kept: with hits at places 5000 and 2100, read in
  // that sequence, 2100 wins.
  s.set_order(wa, 0);
  s.scan(wa, [&] {
    if (!goods.holds(*wa.table)) return true;
    std::optional<TagPlace> at = place_of(wa, *tag);
    // The starting record counts too, as the caller stops on one it has not tested yet. A hit
    // without a place in the tag is passed over, since walking the order would not meet it either.
    if (at && *at >= *from && (!best || *at < *best)) best = std::move(at);
    return true;
  });
  // The order is set back before moving, so that the next skip follows the list again. Without a
  // hit the area is left behind its last record, just as the walk above leaves it.
  s.set_order(wa, order);
  if (best) return s.go(best->recno, wa.alias);
  s.go_bottom(wa.alias);
  s.skip(1, wa.alias);
  return false;
}

}  // namespace

double lada_gross(Context& cx, double indeks) {
  // Pricing can move CN, and the caller's place in the goods list must not change for a price
  // shown.
  KeepCn keep(*cx.session);
  return prices_of(cx, indeks).second;
}

std::string lada_stock_text(Context& cx, double indeks) {
  KeepCn keep(*cx.session);
  return trade::test_stan(cx, indeks, "K");
}

SelectedGoods lada_selected(Context& cx) {
  // Gives an empty result when nothing is selected or the selected goods can no longer be found in
  // CN.
  SelectedGoods g;
  const double ind = counter_sale(cx).selected;
  if (ind == 0) return g;
  store::Session& s = *cx.session;
  KeepCn keep(s);
  if (!trade::seek_index(s, "CN", ind)) return g;
  g.nazwa = text::rtrim(txt(s, "CN", "nazwa"));
  g.ref = "[" + trade::int_text(ind) + "] - " + text::rtrim(txt(s, "CN", "kod_prod"));
  g.gross = lada_gross(cx, ind);
  auto [stan, stan_dp] = card_stock(cx, ind);
  // The smaller of book and available stock is what can be sold, the same limit that short_stock
  // uses.
  g.stock = std::min(stan, stan_dp);
  return g;
}

bool BasketLine::short_stock() const {
  // Looks at this line alone: 3 pieces with a stock of 5 and 2 available are short. Several lines
  // of the same goods are added up only in lada_stock_check.
  return ilosc > std::min(stan, stan_dp);
}

CounterSale& counter_sale(Context& cx) {
  // The reference is to the one state held by the context, so a change made through it is seen by
  // all functions of the sale.
  return cx.slot<CounterSale>();
}

// Returns copies of the lines; changes to them count only after write_basket. Without an LDA
// cursor the basket is simply empty.
std::vector<BasketLine> basket(Context& cx) {
  std::vector<BasketLine> out;
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(s.area_of("LDA"));
  if (!wa) return out;
  s.scan(*wa, [&] {
    BasketLine l;
    l.licz_porz = static_cast<int>(num(s, "LDA", "licz_porz"));
    l.indeks = num(s, "LDA", "indeks");
    l.kod_prod = text::rtrim(txt(s, "LDA", "kod_prod"));
    l.nazwa = text::rtrim(txt(s, "LDA", "nazwa"));
    l.jedn_miary = text::rtrim(txt(s, "LDA", "jedn_miary"));
    l.ilosc = num(s, "LDA", "ilosc");
    l.cenaz = num(s, "LDA", "cenaz");
    l.cenab = num(s, "LDA", "cenab");
    l.cenas = num(s, "LDA", "cenas");
    l.cenar = num(s, "LDA", "cenar");
    l.vat = static_cast<int>(num(s, "LDA", "vat"));
    l.stan = num(s, "LDA", "stan");
    l.stan_dp = num(s, "LDA", "stan_dp");
    out.push_back(l);
    return true;
  });
  return out;
}

// count_vat adds each line to the shared ff_ variables, so they are zeroed first and hold only the
// last set of lines counted. `after_discount` picks cenar instead of cenas as the price.
double basket_gross(Context& cx, const std::vector<BasketLine>& lines, bool after_discount) {
  zero_sums(cx);
  for (const BasketLine& l : lines)
    trade::count_vat(cx, l.ilosc, after_discount ? l.cenar : l.cenas, l.vat, std::string("S"));
  return trade::var_num(cx, "ff_brutto");
}

namespace {

// Step 2 of the opening; a warehouse that cannot be opened ends the program.
bool open_warehouse(Context& cx, int mag) {
  if (data::open_mag(cx, mag, true)) return true;
  tell(cx, "Uruchom program ponownie...",
       "Błąd otwarcia danych... " + trade::var_text(cx, "glob_file") +
           " magazyn: " + text::str(mag, 2),
       0);
  // The hook to end the program may be unset; false is returned in either case, so the caller
  // stops too.
  if (auto& quit = data::runtime(cx).quit) quit();
  return false;
}

}  // namespace

// Brings the sale and the current warehouse into line. With the sale in 1 and mag_akt at 2, an
// empty basket moves the sale to 2; a basket with lines sets mag_akt back to 1, because the lines
// carry the stock of warehouse 1.
bool lada_activate(Context& cx) {
  CounterSale& c = counter_sale(cx);
  const int mag = static_cast<int>(trade::var_num(cx, "mag_akt", c.mag));
  if (!c.open || mag == c.mag) return true;
  if (basket(cx).empty())
    c.mag = mag;
  else
    cx.vars->set("mag_akt", Value(c.mag));
  return open_warehouse(cx, c.mag);
}

bool lada_open(Context& cx) {
  CounterSale& c = counter_sale(cx);
  ui::Notice wait = wait_text(cx, "Inicjowanie systemu QEL, czekaj...");
  const bool opened = data::open_all(cx);
  // Closed before the result is looked at, so that the wait text does not stand beside the error
  // message.
  wait.close();
  if (!opened) {
    tell(cx, "Uruchom program ponownie...",
         "Błąd otwarcia danych... " + trade::var_text(cx, "glob_file"), 0);
    return false;
  }
  const int mag = static_cast<int>(trade::var_num(cx, "mag_akt", 1));
  {
    ui::Notice wait =
        wait_text(cx, "Inicjowanie magazynu numer: " + std::to_string(mag) + ", czekaj...");
    if (!open_warehouse(cx, mag)) return false;
  }
  // The state is reset only after both openings worked; a failed opening leaves it as it was.
  c = CounterSale{};
  c.mag = mag;
  // A negative limit counts as 0, which allows no discount.
  c.max_discount = std::max(0.0, trade::var_num(cx, "has_rabat_t"));
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "LDA")) {
    // Creating the cursor needs a free area to be selected; the guard gives the caller's area
    // back. A cursor left from before is kept and only emptied.
    trade::AreaGuard guard(s);
    if (!s.select(0) || !s.create_cursor("LDA", basket_structure())) return false;
  }
  s.zap("LDA");
  c.open = true;
  lada_totals(cx);
  lada_turnover(cx);
  return true;
}

void lada_close(Context& cx) {
  CounterSale& c = counter_sale(cx);
  store::Session& s = *cx.session;
  if (int a = s.area_of("LDA")) s.close(a);
  // The reset also clears `open`, after which lada_activate does nothing.
  c = CounterSale{};
}

namespace {
// The goods CN stands on as the selection.
void select_current(CounterSale& c, store::Session& s, double indeks) {
  // CN must already stand on the goods, as the two marks are read from its current record. Goods
  // with uzup starting with "U" or zestaw "Z" can be selected but not added.
  c.selected = indeks;
  c.can_add = !text::upper(txt(s, "CN", "uzup")).starts_with("U") && txt(s, "CN", "zestaw") != "Z";
}
}  // namespace

void lada_select(Context& cx, double indeks) {
  store::Session& s = *cx.session;
  KeepCn keep(s);
  // An index that is not found leaves the earlier selection in place.
  if (trade::seek_index(s, "CN", indeks)) select_current(counter_sale(cx), s, indeks);
}

void lada_lookup(Context& cx, const std::string& typed) {
  CounterSale& c = counter_sale(cx);
  c.search = typed;
  const std::string t = text::upper(text::alltrim(typed));
  // A leading sign means a quantity or a discount, which lada_sign reads on its own; the selection
  // must survive it.
  if (t.starts_with("+") || t.starts_with("-")) return;
  // an emptied field looks nothing up: the selection stays for Enter
  if (t.empty()) {
    c.search_red = false;
    return;
  }
  store::Session& s = *cx.session;
  // One keystroke's seeks: the goods' index checked once for all of them.
  store::ReadHold hold(s);
  // The tags are tried in turn until one hits. CN is not put back afterwards: it stays on the
  // goods found and in the order of the tag last tried, which is the order the list shows.
  bool hit = !t.empty() && seek_cn(cx, 2, t);
  if (!hit && !t.empty())
    hit = trade::seek_in(s, "CN", 1, Value(text::str(text::val(t), 8))) && is_digits(t);
  if (!hit && !t.empty()) {
    // tag 3 holds the first 20 characters: an exact match, trailing blanks aside
    hit = text::length(t) <= 20 && seek_cn(cx, 3, t) &&
          text::rtrim(text::upper(text::substr(txt(s, "CN", "info_1"), 0, 20))) == t;
  }
  if (!hit && !t.empty()) hit = seek_cn(cx, 4, t);
  c.search_red = !hit;
  c.search_found = false;
  // The seeks have moved CN, so a following search by text has to begin at the top of the list
  // instead of after its last hit.
  c.restart = true;
  // The goods found is the one CN stands on: selected without seeking it again.
  if (hit) select_current(c, s, num(s, "CN", "indeks"));
}

// "+3" sets the quantity for the next line, "-5,5" the discount for all lines. True means the text
// was used up and cleared; a text without a sign or with a zero stays for the caller.
bool lada_sign(Context& cx) {
  CounterSale& c = counter_sale(cx);
  const std::string t = text::alltrim(c.search);
  if (!(t.starts_with("+") || t.starts_with("-"))) return false;
  // the clerk types a decimal comma, as in every number box
  double n = shell::lib::vals(t.substr(1));
  if (n == 0) return false;
  if (t[0] == '+') {
    c.quantity = n;
  } else {
    // With a limit of 10, "-15" gives 10. The discount changes every line's price, so the totals
    // are counted again; a quantity touches no line until lada_add.
    c.discount = std::min(n, c.max_discount);
    lada_totals(cx);
  }
  c.search.clear();
  return true;
}

// Each call finds the next goods that hold the text. This relies on CN still standing on the last
// hit, which is why selecting, pricing and adding put it back.
bool lada_szukaj(Context& cx) {
  CounterSale& c = counter_sale(cx);
  const std::string t = text::upper(text::alltrim(c.search));
  if (t.empty()) {
    c.search_found = false;
    c.restart = true;
    return false;
  }
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(s.area_of("CN"));
  if (!wa) return false;
  bool hit = false;
  {
    // A scan of the whole list: its index checked once, records read in blocks.
    store::ReadHold hold(s);
    if (c.restart) {
      s.go_top("CN");
    } else {
      s.skip(1, "CN");
    }
    // The text and the byte tables are prepared once here and then used for all records of this
    // search.
    const GoodsText goods(*wa->table, t);
    // A hit is mostly near: the order is walked first; past that, one pass
    // over the file in its order finds the first hit after.
    for (int walked = 0; !s.eof("CN") && walked < kNear; s.skip(1, "CN"), ++walked)
      if (goods.holds(*wa->table)) {
        hit = true;
        break;
      }
    // Reached with records left only after kNear misses; CN then stands on the first record not
    // tested.
    if (!hit && !s.eof("CN")) hit = first_hit_after(s, *wa, goods);
  }
  c.search_found = hit;
  // After a miss the next call starts at the top, so repeated searching goes round the list.
  c.restart = !hit;
  if (hit) lada_select(cx, num(s, "CN", "indeks"));
  return hit;
}

// Appends the selected goods as a new line with the quantity set before. Returns false and adds
// nothing when no goods are selected, they are gone from CN, may not be added or have no price.
bool lada_add(Context& cx) {
  CounterSale& c = counter_sale(cx);
  c.can_remove = false;
  store::Session& s = *cx.session;
  KeepCn keep(s);
  if (c.selected == 0 || !trade::seek_index(s, "CN", c.selected)) return false;
  // The selection is read again because `can_add` may date from an earlier state of the record.
  lada_select(cx, c.selected);
  if (!c.can_add) return false;
  auto [net, brt] = prices_of(cx, c.selected);
  if (net == 0) {
    tell(cx, "Cena równa zero...", kRefused);
    return false;
  }
  // Pricing may have left CN on another record, and the fields below must come from the goods
  // being added.
  trade::seek_index(s, "CN", c.selected);
  std::vector<BasketLine> lines = basket(cx);
  BasketLine l;
  // One more than the last line's number, not the count of lines: after removing the second of
  // three lines the next one gets 4, so numbers do not repeat.
  l.licz_porz = lines.empty() ? 1 : lines.back().licz_porz + 1;
  l.indeks = c.selected;
  l.kod_prod = text::rtrim(txt(s, "CN", "kod_prod"));
  l.nazwa = text::rtrim(txt(s, "CN", "nazwa"));
  l.jedn_miary = text::rtrim(txt(s, "CN", "jedn_miary"));
  l.vat = static_cast<int>(num(s, "CN", "vat"));
  l.ilosc = c.quantity;
  // Both start at the undiscounted net; lada_totals below then lowers cenar by the discount in
  // force.
  l.cenas = l.cenar = net;
  l.cenab = brt;
  std::tie(l.stan, l.stan_dp) = card_stock(cx, c.selected);
  lines.push_back(l);
  write_basket(cx, lines);
  // The quantity applies to one line only, while the discount stays for the whole sale.
  c.quantity = 1;
  c.search.clear();
  lada_totals(cx);
  return true;
}

void lada_totals(Context& cx) {
  CounterSale& c = counter_sale(cx);
  std::vector<BasketLine> lines = basket(cx);
  // Always counted from cenas, so calling this again does not take the discount twice. 19.99 with
  // 10 percent gives 17.991, rounded to 17.99.
  for (BasketLine& l : lines) l.cenar = trade::r2(l.cenas * (100 - c.discount) / 100);
  if (!lines.empty()) write_basket(cx, lines);
  // The discounted sum is counted second, so the shared ff_ variables are left with the sums of
  // the amount to pay. The value of the discount is the difference of the two gross sums.
  const double full = basket_gross(cx, lines, false);
  c.amount = basket_gross(cx, lines, true);
  c.discount_value = trade::r2(full - c.amount);
}

void lada_remove_last(Context& cx) {
  std::vector<BasketLine> lines = basket(cx);
  if (lines.empty()) return;
  lines.pop_back();
  write_basket(cx, lines);
  lada_totals(cx);
}

void lada_remove_row(Context& cx, int row) {
  std::vector<BasketLine> lines = basket(cx);
  // Rows count from 1; a row outside the basket changes nothing.
  if (row < 1 || row > static_cast<int>(lines.size())) return;
  lines.erase(lines.begin() + (row - 1));
  write_basket(cx, lines);
  lada_totals(cx);
}

// Empties the basket but keeps the discount and quantity; lada_esc does the reverse and keeps the
// lines.
void lada_new(Context& cx) {
  write_basket(cx, {});
  counter_sale(cx).can_remove = false;
  lada_totals(cx);
}

void lada_esc(Context& cx) {
  CounterSale& c = counter_sale(cx);
  c.search.clear();
  c.discount = 0;
  c.quantity = 1;
  lada_totals(cx);
  lada_turnover(cx);
}

bool lada_stock_check(Context& cx) {
  // Lines of the same goods are added up first: two lines of 3 against a stock of 5 each look
  // covered, but together they need 6 and raise the question.
  std::map<double, double> per_goods;  // index order
  for (const BasketLine& l : basket(cx)) per_goods[l.indeks] += l.ilosc;
  for (const auto& [ind, qty] : per_goods) {
    const std::string title = "Indeks: " + trade::int_text(ind);
    bool found = false;
    // The stock is read fresh from the card, not taken from the lines, which hold the figures of
    // the moment they were added. A missing card counts as 0, so agreeing to it is followed by the
    // question about cover.
    auto [stan, stan_dp] = card_stock(cx, ind, &found);
    if (!found && !cx.dialogs->ask_yes_no("Brak indeksu - czy mimo wszystko zarejestrować?", title))
      return false;
    if (qty > std::min(stan, stan_dp) &&
        !cx.dialogs->ask_yes_no(
            "Brak pokrycia w stanie magazynowym - czy mimo wszystko zarejestrować?", title))
      return false;
  }
  return true;
}

void lada_register(Context& cx) {
  CounterSale& c = counter_sale(cx);
  if (trade::var_text(cx, "has_status").find('L') == std::string::npos) {
    tell(cx, "Do wystawiania paragonów szybkich wymagane jest upranienie 'L'-lada...", kRefused);
    return;
  }
  if (basket(cx).empty() || !lada_stock_check(cx)) return;
  // Found by name at run time, the procedure gets the amount that lada_totals last counted, so the
  // totals must be up to date here.
  if (const Procedure* p = cx.registry().find("lada_rej")) {
    std::vector<Value> args{Value(c.amount)};
    (*p)(cx, args);
  }
  c.discount = 0;
  c.quantity = 1;
  // Counts whatever lines are left in LDA after the call, now without a discount; the turnover
  // then takes in the new receipt lines.
  lada_totals(cx);
  lada_turnover(cx);
}

void lada_turnover(Context& cx) {
  CounterSale& c = counter_sale(cx);
  store::Session& s = *cx.session;
  // The day comes from the clock, not from glob_dzis, so after midnight the turnover starts anew
  // although the working date stays.
  const Date today = cx.clock().today();
  char ymd[32];
  std::snprintf(ymd, sizeof ymd, "%04d.%02d.%02d", today.year(), today.month(), today.day());
  const std::string crlf = "\r\n";
  c.turnover_all = std::string(ymd) + " obroty ogółem" + crlf;
  c.turnover_own = std::string(ymd) + " " +
                   text::alltrim(text::alltrim(trade::var_text(cx, "has_imie")) + " " +
                                 text::alltrim(trade::var_text(cx, "has_nazwisko"))) +
                   crlf;
  store::WorkArea* wa = s.area(s.area_of("PAR"));
  // Without the receipts table the two texts keep just their headings.
  if (!wa) return;
  struct Sums {
    double gross = 0, card = 0;
  };
  // receipt lines of today gathered per seller and receipt
  struct Receipt {
    std::vector<BasketLine> lines;
    double card = 0;
  };
  // Lines are gathered per receipt because each receipt's gross must be counted on its own, with
  // the sums starting from zero, and not over all lines of the day at once.
  std::map<std::string, std::map<std::string, Receipt>> by_seller;
  trade::AreaGuard guard(s);
  s.scan(*wa, [&] {
    auto d = s.field("PAR", "data");
    if (!d || d->date() != today) return true;
    Receipt& r = by_seller[text::rtrim(txt(s, "PAR", "sprzedawca"))][txt(s, "PAR", "paragon")];
    BasketLine l;
    l.ilosc = num(s, "PAR", "ilosc");
    l.cenar = num(s, "PAR", "cenar");
    l.vat = static_cast<int>(num(s, "PAR", "vat"));
    r.lines.push_back(l);
    // Set, not added: the card amount is taken once per receipt from its last line read. Three
    // lines with 50 give 50, not 150.
    r.card = num(s, "PAR", "karta");
    return true;
  });
  std::map<std::string, Sums> sellers;
  Sums all;
  for (auto& [seller, receipts] : by_seller) {
    for (auto& [id, r] : receipts) {
      // The price in PAR is put into cenar, the one that the discounted count reads. Each call
      // overwrites the shared ff_ sums, so after this function they no longer belong to the
      // basket.
      const double g = basket_gross(cx, r.lines, true);
      sellers[seller].gross += g;
      sellers[seller].card += r.card;
    }
    all.gross += sellers[seller].gross;
    all.card += sellers[seller].card;
  }
  // Both sides are trimmed, as the sellers' names were when gathered. A user without receipts
  // today gets zeros.
  auto mine = sellers.find(text::rtrim(trade::var_text(cx, "has_user")));
  const Sums own = mine == sellers.end() ? Sums{} : mine->second;
  // Cash is what the card did not cover: 100 gross with 30 by card shows 70 as cash.
  auto block = [&](const std::string& first, const Sums& x) {
    return first + amount_text(x.gross) + " zł" + crlf +
           "- gotówka: " + amount_text(trade::r2(x.gross - x.card)) + " zł" + crlf +
           "- karty płatnicze: " + amount_text(x.card) + " zł" + crlf;
  };
  c.turnover_own += block("ogółem obrót: ", own) + crlf;
  c.turnover_all += block("obrót ogółem: ", all) + crlf + "w tym: " + crlf + crlf;
  for (const auto& [seller, x] : sellers) {
    c.turnover_all += block("[" + seller + "] obrót ogółem: ", x) + crlf;
  }
}

}  // namespace qel::pos
