/*
 * Reads what the picker shows about one product and fills two work cursors with substitutes.
 * read_panel collects CN's current record with its MG, NISP and ODZ rows into a PanelData.
 * build_closure lists the codes that ZAMIEN gives as substitutes for a product, then has each
 * expanded further; build_reverse goes the other way, from the typed beginning of a substitute to
 * the products it stands in for. create_substitute_cursors has to come first, since both builders
 * return at once when their cursor is not open.
 */
#include "catalogue/picker/picker_panel.h"

#include <optional>
#include <set>
#include <vector>

#include "catalogue/picker/picker_work_cursor.h"
#include "platform/core/context.h"
#include "platform/store/bound_fields.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "shell/lib/lookups.h"
#include "shell/lib/substitutes.h"
#include "trade/documents/stock_lookups.h"
#include "trade/trade_env.h"

namespace qel::catalogue {
namespace {

using trade::num;
using trade::txt;

constexpr int kCodeTag = 2;     // CENNIK, ZAMIEN tag 1 too: codes in capitals
constexpr int kReverseTag = 2;  // ZAMIEN: kod_prod_z + kod_prod in capitals

const store::Structure& closure_structure() {
  static const store::Structure st =
      structure_of({"INDEKS,N,8", "KOD_PROD,C,20", "NAZWA,C,50", "DOSTAWCA,N,6", "CENAZ,N,10,2",
                    "STAN,N,10,3", "STAN_DP,N,10,3", "LEV,N,6", "REKORD,N,8", "PRODUCENT,C,10"});
  return st;
}

const store::Structure& reverse_structure() {
  static const store::Structure st = [] {
    store::Structure s = closure_structure();
    for (const store::FieldDef& d : structure_of({"KOD_PROD_Z,C,20", "NAZWA_Z,C,50"}))
      s.push_back(d);
    return s;
  }();
  return st;
}

std::string up_trim(const std::string& s) {
  return text::upper(text::alltrim(s));
}

// A code as the first part of a key in capitals: padded to the field's 20.
std::string code_key(const std::string& code) {
  // The padding makes the match exact: without it a seek for AB1 could stop on AB12.
  return text::pad_right(text::upper(text::rtrim(code)), 20);
}

struct Card {
  bool found = false;
  double indeks = 0, dostawca = 0;
  std::string nazwa, producent;
};

// CNZ's, MG's and ZAMIEN's fields the lists read, found once while no table
// is opened or closed (the session's layout): a list is built at every
// keystroke and row change.
// The panel's fields of CN and MG, and the work cursors' (see cursor_fields),
// likewise.
struct GoodsFields {
  // The numbers of these enums are positions in the name lists of goods_fields, so a field added
  // or moved here has to change there at the same place.
  enum { kIndeks, kDostawca, kNazwa, kProducent };
  enum {
    kPIndeks,
    kPKodProd,
    kPUzup,
    kPNazwa,
    kPNazwaBrd,
    kPKodDostaw,
    kPJednMiary,
    kPJednM2,
    kPDostawca,
    kPVat,
    kPZestaw,
    kPZnacznik,
    kPPkwiu,
    // Stays last: read_panel reaches info_2 to info_6 as kPInfo1 + 1 to kPInfo1 + 5.
    kPInfo1  // .. info_6
  };
  enum { kMStan, kMStanDp, kMCenas, kMCenab, kMCenaz, kMStanWz, kMIndeks };
  store::Session* session = nullptr;
  uint64_t layout = 0;
  std::optional<trade::RecordFields> f, card, links;  // decoded into room kept from row to row
  std::optional<store::BoundFields> panel, panel_card, closure, reverse;
};

store::BoundFields cursor_fields(store::Session& s, const char* alias);

GoodsFields& goods_fields(Context& cx) {
  GoodsFields& g = cx.slot<GoodsFields>();
  store::Session& s = *cx.session;
  if (g.session != &s || g.layout != s.layout() || !g.f) {
    g.session = &s;
    g.layout = s.layout();
    g.f.emplace(s, "CNZ",
                std::initializer_list<const char*>{"indeks", "dostawca", "nazwa", "producent"});
    g.card.emplace(s, "MG", std::initializer_list<const char*>{"stan", "stan_dp"});
    g.links.emplace(s, "ZAMIEN",
                    std::initializer_list<const char*>{"kod_prod_z", "kod_prod", "cenaz"});
    g.panel.emplace(s, "CN",
                    std::initializer_list<const char*>{
                        "indeks", "kod_prod", "uzup", "nazwa", "nazwa_brd", "kod_dostaw",
                        "jedn_miary", "jedn_m2", "dostawca", "vat", "zestaw", "znacznik", "pkwiu",
                        "info_1", "info_2", "info_3", "info_4", "info_5", "info_6"});
    g.panel_card.emplace(s, "MG",
                         std::initializer_list<const char*>{"stan", "stan_dp", "cenas", "cenab",
                                                            "cenaz", "stan_wz", "indeks"});
    g.closure.emplace(cursor_fields(s, kClosureCursor));
    g.reverse.emplace(cursor_fields(s, kReverseCursor));
  }
  return g;
}

// The catalogue card of a producer code through CNZ (tag 2).
Card card_of(store::Session& s, const GoodsFields& g, const std::string& code) {
  // A code without a card, or CNZ not open, gives found = false with zeros and empty names. The
  // seek moves CNZ, so both callers hold a RecordGuard on it, and the values are copied out before
  // CNZ moves again.
  Card c;
  if (!g.f->open() || !trade::seek_in(s, "CNZ", kCodeTag, Value(code_key(code)))) return c;
  c.found = true;
  c.indeks = g.f->num(GoodsFields::kIndeks);
  c.dostawca = g.f->num(GoodsFields::kDostawca);
  c.nazwa = g.f->txt(GoodsFields::kNazwa);
  c.producent = g.f->txt(GoodsFields::kProducent);
  return c;
}

// The work cursors' fields (the reverse list's last two are its own).
enum {
  kCIndeks,
  kCKodProd,
  kCNazwa,
  kCDostawca,
  kCCenaz,
  kCStan,
  kCStanDp,
  kCLev,
  kCProducent,
  kCKodProdZ,
  kCNazwaZ
};
using Row = std::vector<std::pair<size_t, Value>>;

// The names follow the kC enum, not the order of the cursor's structure, where REKORD stands
// between LEV and PRODUCENT. The last two names exist only in the reverse cursor.
store::BoundFields cursor_fields(store::Session& s, const char* alias) {
  return store::BoundFields(s, alias,
                            {"indeks", "kod_prod", "nazwa", "dostawca", "cenaz", "stan", "stan_dp",
                             "lev", "producent", "kod_prod_z", "nazwa_z"});
}

// APPEND BLANK and REPLACE as one change: the row is written once, keyed once.
bool add_row(const store::BoundFields& cursor, Row row) {
  return cursor.append(std::move(row));
}

// Stock of each code the closure lists in the current warehouse, and with
// `cost` its cost in place of the pair's price. The rows are walked in their
// order: the fields written are no part of its key.
void fill_stock(Context& cx, bool cost) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "MG")) return;
  shell::lib::RecordGuard keep(s, "MG");
  using G = GoodsFields;
  const GoodsFields& g = goods_fields(cx);
  const store::BoundFields& card = *g.panel_card;
  const store::BoundFields& row = *g.closure;
  const char* alias = kClosureCursor;
  for (s.go_top(alias); !s.eof(alias); s.skip(1, alias)) {
    const double ind = row.num(kCIndeks);
    // Direct rows without a catalogue card carry index 0; they and products without an MG card
    // keep the values they were added with.
    if (ind == 0 || !trade::seek_index(s, "MG", ind)) continue;
    const double stan = card.num(G::kMStan), cenaz = card.num(G::kMCenaz);
    Row f = {{kCStan, Value(stan)}, {kCStanDp, Value(card.num(G::kMStanDp))}};
    // Example: stan 4 and stan_wz 50 give 12.50. With no stock cenaz is used, and when both are 0
    // the pair's own price stays.
    if (cost && (stan != 0 || cenaz != 0))
      f.emplace_back(kCCenaz, Value(trade::r2(stan != 0 ? card.num(G::kMStanWz) / stan : cenaz)));
    row.replace(std::move(f));
  }
}

// Empties a work cursor; one already empty is left as it is.
void empty_cursor(store::Session& s, const char* alias) {
  if (trade::is_open(s, alias) && s.reccount(alias) > 0) s.zap(alias);
}

}  // namespace

double margin_cost(double cenaz, double stan, double stan_wz) {
  return stan != 0 ? trade::r2(stan_wz / stan) : cenaz;
}

// The margin is a share of the price, not of the cost: cost 75 and price 100 give 25.0%. A cost of
// 0 returns nullopt, so the caller can tell a missing cost from a missing margin.
std::optional<std::string> margin_text(double cost, double price) {
  if (cost == 0) return std::nullopt;
  // A price of 0 or below has no margin to show, whatever the cost.
  if (price <= cost || price <= 0) return std::string("- % !!!");
  const double m = (price - cost) / price * 100;
  // A negative cost can push the share past 100: cost -5 at price 10 gives 150, which does not fit
  // the four places of the format below.
  if (m >= 100) return std::string("99.9%");
  return text::str(m, 4, 1) + "%";
}

bool create_substitute_cursors(Context& cx) {
  return make_cursor(cx, kClosureCursor, closure_structure(), {{"zm1", "kod_prod"}}) &&
         make_cursor(cx, kReverseCursor, reverse_structure(), {{"zm2", "kod_prod"}});
}

void close_substitute_cursors(Context& cx) {
  close_alias(cx, kClosureCursor);
  close_alias(cx, kReverseCursor);
}

// With CN closed or past its end the result is a default PanelData. MG and ODZ are optional, and
// their parts keep the defaults without a row. The seeks in NISP, MG and ODZ run under a
// RecordGuard, so those tables stay where the caller had them.
PanelData read_panel(Context& cx) {
  PanelData p;
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, "CN") || s.eof("CN")) return p;
  store::ReadHold held(s);  // each index checked once for the panel
  using G = GoodsFields;
  const GoodsFields& g = goods_fields(cx);
  const store::BoundFields& cn = *g.panel;
  p.indeks = cn.num(G::kPIndeks);
  p.kod_prod = cn.txt(G::kPKodProd);
  // Padding to 10 keeps the positions readable for a short or empty field, uzup[0] below included.
  // For "U05" the layout letter is U and the discount group 05.
  const std::string uzup = text::pad_right(cn.txt(G::kPUzup), 10);
  p.layout_letter = text::substr(uzup, 1, 1);
  p.discount_group = text::substr(uzup, 2, 2);
  p.nazwa = cn.txt(G::kPNazwa);
  p.nazwa_brd = cn.txt(G::kPNazwaBrd);
  p.kod_dostaw = cn.txt(G::kPKodDostaw);
  p.jedn_miary = cn.txt(G::kPJednMiary);
  p.jedn_m2 = cn.txt(G::kPJednM2);
  p.dostawca = cn.num(G::kPDostawca);
  p.vat = cn.num(G::kPVat);
  p.vat_note = p.vat == -1 ? "(zw)" : p.vat == -2 ? "(np)" : "";
  p.zestaw = text::alltrim(cn.txt(G::kPZestaw)) == "Z";
  p.znacznik = cn.num(G::kPZnacznik);
  p.pkwiu = cn.txt(G::kPPkwiu);
  for (size_t i = 0; i < 6; ++i) {
    if (i > 0) p.info += "\n";
    p.info += text::alltrim(cn.txt(G::kPInfo1 + i));
  }
  const bool service = uzup[0] == 'U';
  p.service_note = service ? "USŁUGA" : "";
  const std::string code = text::alltrim(p.kod_prod);
  // For a service, USŁUGA remains only when NISP is not open. With NISP open the note becomes the
  // loyalty text with the code if a row is found, and empty if not.
  if (service && trade::is_open(s, "NISP")) {
    shell::lib::RecordGuard keep(s, "NISP");
    p.service_note = trade::seek_in(s, "NISP", 2, Value(text::pad_right(code, 18)))
                         ? "progr.lojaln.  >" + code + "<"
                         : "";
  }
  if (trade::is_open(s, "MG")) {
    shell::lib::RecordGuard keep(s, "MG");
    if (trade::seek_index(s, "MG", p.indeks)) {
      const store::BoundFields& mg = *g.panel_card;
      // found speaks of the MG card, not of the product: it stays false for a product in CN
      // without a stock card, and log_search reads it.
      p.found = true;
      p.stan = mg.num(G::kMStan);
      p.stan_dp = mg.num(G::kMStanDp);
      p.cenas = mg.num(G::kMCenas);
      p.cenab = mg.num(G::kMCenab);
      p.margin = margin_text(margin_cost(mg.num(G::kMCenaz), p.stan, mg.num(G::kMStanWz)), p.cenas);
    }
  }
  if (!code.empty() && trade::is_open(s, "ODZ")) {
    shell::lib::RecordGuard keep(s, "ODZ");
    if (trade::seek_in(s, "ODZ", 1, Value(code)))
      p.branches =
          text::alltrim(txt(s, "ODZ", "kod_prod")) + "  " + shell::lib::info_odz(cx, code, "TAK");
  }
  return p;
}

bool has_pairs(Context& cx, const std::string& code) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  // The key is the one build_closure starts with, so true here means it has at least one pair to
  // begin from.
  const std::string want = up_trim(code);
  if (want.empty() || !trade::is_open(s, "ZAMIEN")) return false;
  shell::lib::RecordGuard keep(s, "ZAMIEN");
  return trade::seek_in(s, "ZAMIEN", 1, Value(code_key(want)));
}

void build_closure(Context& cx, const std::string& code) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, kClosureCursor)) return;
  // Reads held for the whole closure: only the session's own cursors change.
  store::ReadHold held(s);
  // Both lists are emptied before the checks, so a blank code or a closed ZAMIEN leaves them empty
  // rather than showing the previous product's rows.
  empty_cursor(s, kClosureCursor);
  empty_cursor(s, kReverseCursor);
  const std::string kdp = up_trim(code);
  if (kdp.empty() || !trade::is_open(s, "ZAMIEN")) return;
  {
    shell::lib::RecordGuard keep_cnz(s, "CNZ");
    const GoodsFields& goods = goods_fields(cx);
    const store::BoundFields& cursor = *goods.closure;
    std::vector<std::pair<std::string, Row>> direct;
    if (trade::seek_in(s, "ZAMIEN", 1, Value(code_key(kdp)))) {
      for (; !s.eof("ZAMIEN"); s.skip(1, "ZAMIEN")) {
        if (up_trim(txt(s, "ZAMIEN", "kod_prod")) != kdp) break;
        const std::string z = txt(s, "ZAMIEN", "kod_prod_z");
        const double supplier = num(s, "ZAMIEN", "dostawca"), price = num(s, "ZAMIEN", "cenaz");
        const uint32_t at = s.recno("ZAMIEN");
        const Card c = card_of(s, goods, z);
        // card_of seeks in CNZ; if ZAMIEN moved with it, it goes back, because the loop's skip
        // counts from the pair just read.
        if (s.recno("ZAMIEN") != at) s.go(at, "ZAMIEN");
        // A substitute without a catalogue card is still listed, with index 0, the name --- and
        // the pair's supplier. The price is the pair's until fill_stock replaces it.
        direct.push_back({z,
                          {{kCIndeks, Value(c.indeks)},
                           {kCNazwa, Value(c.found ? c.nazwa : "---")},
                           {kCKodProd, Value(z)},
                           {kCDostawca, Value(c.found ? c.dostawca : supplier)},
                           {kCCenaz, Value(price)},
                           {kCLev, Value(0)},
                           {kCProducent, Value(c.producent)}}});
      }
    }
    std::set<std::string> listed;
    for (const auto& [z, row] : direct)
      if (listed.insert(text::rtrim(z)).second) add_row(cursor, row);
    // Deeper levels: only the direct rows are expanded, in code order.
    std::vector<std::string> level0;
    // The codes are copied out before any is expanded, so rows added by get_in_z are not picked up
    // by this scan.
    s.scan(*s.area(kClosureCursor), [&] {
      if (cursor.num(kCLev) == 0) level0.push_back(cursor.txt(kCKodProd));
      return true;
    });
    for (const std::string& z : level0) {
      trade::set_var(cx, "glob_level", Value(0));
      shell::lib::get_in_z(cx, text::rtrim(z));
    }
  }
  // Comes after the expansion so that rows of the deeper levels get stock and cost as well.
  fill_stock(cx, true);
  s.go_top(kClosureCursor);
}

// A row is a product whose substitute code begins with the typed text. Unlike in the closure,
// products without a catalogue card are left out, and the price stays the pair's.
void build_reverse(Context& cx, const std::string& search) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, kReverseCursor)) return;
  store::ReadHold held(s);  // only the session's own cursor changes
  empty_cursor(s, kReverseCursor);
  const std::string t = up_trim(search);
  if (text::length(t) < static_cast<size_t>(kReverseMinLength) || !trade::is_open(s, "ZAMIEN"))
    return;
  {
    shell::lib::RecordGuard keep_cnz(s, "CNZ");
    const GoodsFields& goods = goods_fields(cx);
    const store::BoundFields& cursor = *goods.reverse;
    const trade::RecordFields& card = *goods.card;
    enum { kZKodProdZ, kZKodProd, kZCenaz };
    const trade::RecordFields& links = *goods.links;
    std::optional<shell::lib::RecordGuard> keep_mg;
    if (card.open()) keep_mg.emplace(s, "MG");
    // The rows' values by the cursor's field numbers, kept from row to row;
    // with a field missing the bound append reports it.
    constexpr size_t kRowFields = 9, kStockFields = 11;
    // The order matters: the first kRowFields entries are written for every row, the two stock
    // fields only when there is a card, and the numbers given to put below are positions in this
    // list.
    const size_t fields[kStockFields] = {kCKodProdZ,  kCNazwaZ,   kCIndeks, kCNazwa,
                                         kCKodProd,   kCDostawca, kCCenaz,  kCLev,
                                         kCProducent, kCStan,     kCStanDp};
    int number[kStockFields];
    bool numbered = cursor.open();
    for (size_t i = 0; i < kStockFields; ++i) {
      number[i] = cursor.at(fields[i]);
      numbered = numbered && number[i] >= 0;
    }
    std::vector<std::pair<int, Value>> row;
    int added = 0;
    std::set<std::string> listed;
    // The text is not padded here, so AB1 finds AB10 and AB12 as well. The loop ends when a code
    // no longer begins with it.
    if (trade::seek_in(s, "ZAMIEN", kReverseTag, Value(t))) {
      for (; !s.eof("ZAMIEN") && added < kReverseMaxRows; s.skip(1, "ZAMIEN")) {
        const std::string z = links.txt(kZKodProdZ);
        if (up_trim(z).rfind(t, 0) != 0) break;
        const std::string first = links.txt(kZKodProd);
        if (text::alltrim(first).empty()) continue;
        const double price = links.num(kZCenaz);
        const uint32_t at = s.recno("ZAMIEN");
        const Card c = card_of(s, goods, first);
        std::string name_z;
        if (c.found && trade::seek_in(s, "CNZ", kCodeTag,
                                      Value(text::upper(text::left(text::alltrim(z), 18)))))
          name_z = goods.f->txt(GoodsFields::kNazwa);
        // Done before the skips below, as each continue also steps ZAMIEN on from its current
        // record.
        if (s.recno("ZAMIEN") != at) s.go(at, "ZAMIEN");
        if (!c.found) continue;
        std::string listed_as = text::rtrim(first);
        // Each product is listed once, with its first matching substitute: for AB1 the pairs X to
        // AB10 and X to AB12 give one X row showing AB10.
        if (listed.count(listed_as)) continue;
        listed.insert(std::move(listed_as));
        // The row's stock goes in with it, from the card.
        const bool stock = c.indeks != 0 && card.open() && trade::seek_index(s, "MG", c.indeks);
        if (!numbered) {
          Row r = {{kCKodProdZ, Value(z)},           {kCNazwaZ, Value(name_z)},
                   {kCIndeks, Value(c.indeks)},      {kCNazwa, Value(c.nazwa)},
                   {kCKodProd, Value(first)},        {kCDostawca, Value(c.dostawca)},
                   {kCCenaz, Value(price)},          {kCLev, Value(0)},
                   {kCProducent, Value(c.producent)}};
          if (stock) {
            r.emplace_back(kCStan, Value(card.num(0)));
            r.emplace_back(kCStanDp, Value(card.num(1)));
          }
          add_row(cursor, std::move(r));
          ++added;
          continue;
        }
        // The row's room is reused, so after a stocked row of 11 values one without a card shrinks
        // to 9; otherwise it would carry the earlier stock figures.
        row.resize(stock ? kStockFields : kRowFields);
        const auto put = [&](size_t i, Value v) { row[i] = {number[i], std::move(v)}; };
        put(0, Value(z));
        put(1, Value(std::move(name_z)));
        put(2, Value(c.indeks));
        put(3, Value(c.nazwa));
        put(4, Value(first));
        put(5, Value(c.dostawca));
        put(6, Value(price));
        put(7, Value(0));
        put(8, Value(c.producent));
        if (stock) {
          put(kRowFields, Value(card.num(0)));
          put(kRowFields + 1, Value(card.num(1)));
        }
        store::append_values(s, *cursor.area(), row);
        ++added;
      }
    }
  }
  s.go_top(kReverseCursor);
}

}  // namespace qel::catalogue
