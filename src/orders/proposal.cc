/*
 * Fills the ZM_TMP cursor with proposed order rows, in a way picked by opc_typ. Types 1 and 4
 * collect shortages or issued quantities per item in a map, and demand_rows then writes one row
 * for each item. Other types walk the stock cards of MG in stock_modes and work out a quantity for
 * each card. Tests holds the user's filters for both ways. compute_proposal checks the
 * preconditions, empties the cursor, runs one way and puts back the index orders of the shared
 * aliases, since the lookups change them freely.
 */
#include "orders/proposal.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "data/files.h"
#include "data/open/siblings.h"
#include "orders/order_tables.h"
#include "orders/turnover_kind.h"
#include "platform/core/context.h"
#include "platform/store/bound_fields.h"
#include "platform/store/session.h"
#include "platform/store/slice_hold.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/lookups.h"
#include "trade/trade_env.h"

namespace qel::orders {

using trade::num;
using trade::txt;
using trade::val;
using trade::var_num;
using trade::var_text;

namespace {

constexpr const char* kNic = "Nic z tego...";
// Cards worked under one hold of the reads: another station's writes wait
// at most this long.
constexpr uint32_t kSlice = 256;

// Turns a line such as "ILOSC,N,12,3" into a field definition: name, type, width and decimals.
store::FieldDef field(const char* line) {
  store::FieldDef d;
  store::parse_field_line(line, d);
  return d;
}

using Bound = store::BoundFields;

// What a scan keeps of a stock card.
struct Card {
  double indeks = 0, stan = 0, stan_dp = 0, stan_min = 0, stan_max = 0, stan_opt = 0;
  double cenaz = 0, cenas = 0;
  std::string typ_zam;
};

// When found is false the other members keep their defaults, and callers use those as they are:
// VAT 0, supplier 0 and empty texts.
struct Goods {
  bool found = false;
  double indeks = 0, vat = 0, dostawca = 0;
  std::string kod_prod, nazwa, uzup, kod_zam, zamiennik, blok_licz, kod_nc;
};

// The fields of CN a goods keeps.
Bound goods_fields(store::Session& s) {
  // goods_of reads these fields by position, 0 for vat up to 8 for kod_nc, so a change of order
  // here needs the same change there.
  return Bound(s, "CN",
               {"vat", "dostawca", "kod_prod", "nazwa", "uzup", "kod_zam", "zamiennik", "blok_licz",
                "kod_nc"});
}

// Leaves the CN pointer on the item, which moves it for anyone else reading CN.
Goods goods_of(store::Session& s, double ind, const Bound& cn) {
  Goods g;
  if (!trade::is_open(s, "CN") || !trade::seek_index(s, "CN", ind)) return g;
  g.found = true;
  g.indeks = ind;
  g.vat = cn.num(0);
  g.dostawca = cn.num(1);
  g.kod_prod = text::rtrim(cn.txt(2));
  g.nazwa = cn.txt(3);
  // uzup is cut by position later: character 1 is the flag, 2 and 3 the group, 5 to 9 the market
  // code. The padding makes those cuts valid for short values.
  g.uzup = text::pad_right(cn.txt(4), 10);
  g.kod_zam = cn.txt(5);
  g.zamiennik = text::rtrim(cn.txt(6));
  g.blok_licz = cn.txt(7);
  g.kod_nc = cn.txt(8);
  return g;
}

// Finds the fields anew on each call. The stock loop passes fields bound once instead, as it calls
// for every card.
Goods goods_of(store::Session& s, double ind) {
  return goods_of(s, ind, goods_fields(s));
}

// The fields of MG a card keeps.
Bound card_fields(store::Session& s) {
  // The positions are the ones current_card reads, from 0 for indeks to 8 for typ_zam.
  return Bound(s, "MG",
               {"indeks", "stan", "stan_dp", "stan_min", "stan_max", "stan_opt", "cenaz", "cenas",
                "typ_zam"});
}

// The card under the pointer of MG.
Card current_card(const Bound& mg) {
  Card c;
  c.indeks = mg.num(0);
  c.stan = mg.num(1);
  c.stan_dp = mg.num(2);
  c.stan_min = mg.num(3);
  c.stan_max = mg.num(4);
  c.stan_opt = mg.num(5);
  c.cenaz = mg.num(6);
  c.cenas = mg.num(7);
  c.typ_zam = mg.txt(8);
  return c;
}

// No value means MG is closed or has no card for the item. Otherwise the MG pointer is left on the
// card found.
std::optional<Card> card_of(store::Session& s, double ind, const Bound& mg) {
  if (!trade::is_open(s, "MG") || !trade::seek_index(s, "MG", ind)) return std::nullopt;
  Card c = current_card(mg);
  c.indeks = ind;
  return c;
}

std::optional<Card> card_of(store::Session& s, double ind) {
  return card_of(s, ind, card_fields(s));
}

// Keeps a reference to the options, so they must outlive the object; Run holds them the same way.
class Tests {
 public:
  explicit Tests(const ProposalOptions& o) : o_(o) {
    // The check boxes match these letters by position: with boxes 0, 4 and 7 ticked, admitted_ is
    // "AX1".
    static const char kLetters[] = "ABCDXYZ123";
    for (int i = 0; i < 10; ++i)
      if (o.ch_class[i]) admitted_ += kLetters[i];
    market_ = text::alltrim(o.pole_kod_m);
  }
  // A complete mark is one of A-D, then X-Z, then 1-3, and it passes when all three characters are
  // ticked. A shorter or odd mark passes with ch_all; without it the padding blanks are never
  // among the admitted letters, so "AX" fails.
  bool cls(const std::string& mark) const {
    const std::string m = text::pad_right(mark, 3);
    const bool complete =
        m[0] >= 'A' && m[0] <= 'D' && m[1] >= 'X' && m[1] <= 'Z' && m[2] >= '1' && m[2] <= '3';
    if (o_.ch_all && !complete) return true;
    for (int i = 0; i < 3; ++i)
      if (admitted_.find(m[i]) == std::string::npos) return false;
    return true;
  }
  bool supplier(double dostawca) const {
    if (o_.opc_dst != 2) return true;
    // Goods with no supplier, held as 0, pass beside the chosen supplier's when ch_dst is on.
    return dostawca == o_.pole_ktr || (dostawca == 0 && o_.ch_dst);
  }
  bool market(const std::string& kod_nc) const {
    if (market_.empty() || market_[0] == '?') return true;
    // A prefix test: "AB" admits "AB12" but not "A". An empty entry or one starting with '?'
    // admits everything.
    return kod_nc.compare(0, market_.size(), market_) == 0;
  }
  // Moves the pointers of CN and MG. An item without a stock card is tested with an empty mark, so
  // it passes only with ch_all.
  bool goods(store::Session& s, double ind) const {
    const Goods g = goods_of(s, ind);
    const auto c = card_of(s, ind);
    return cls(c ? c->typ_zam : std::string()) && supplier(g.dostawca) && market(g.kod_nc);
  }

 private:
  const ProposalOptions& o_;
  std::string admitted_, market_;
};

// value adds up quantity times cost, so that dividing it by qty gives a weighted average price.
struct Demand {
  double qty = 0, value = 0;
  std::string source;
};

class Run {
 public:
  Run(Context& cx, const ProposalOptions& o) : cx_(cx), s_(*cx.session), o_(o), t_(o) {}

  // Called once per step of the long loops. It counts and reports progress first, then returns
  // true when the user wants to stop.
  bool esc() {
    ++count_;
    if (o_.progress) o_.progress(count_);
    return o_.escape && o_.escape();
  }

  // --- demand modes
  void add_demand(double ind, double qty, double cost, double order_no, uint32_t rec,
                  const char* kind) {
    Demand& d = demand_[ind];
    d.qty += qty;
    d.value += qty * cost;
    // Order 123 is noted as "Z000123," in type 1 and "K000123," otherwise. The find keeps an order
    // that supplies several lines from being listed twice.
    const std::string entry = std::string(o_.opc_typ == 1 ? "Z" : "K") +
                              text::pad_left(trade::int_text(order_no), 6, '0') + ",";
    if (d.source.find(entry) == std::string::npos) d.source += entry;
    // A null kind means the line adds to the demand but leaves no record in LST_REK.
    if (kind && s_.append_blank("LST_REK"))
      s_.replace("LST_REK", {{"rekord", Value(static_cast<double>(rec), 0)},
                             {"rodzaj", Value(kind)},
                             {"ilosc", Value(qty, 3)},
                             {"indeks", Value(ind, 0)}});
  }

  std::set<char> priorities() const {
    std::set<char> p;
    if (o_.ch_ts) p.insert('S');
    if (o_.ch_tp) p.insert('P');
    if (o_.ch_te) p.insert('E');
    return p;
  }
  // With all three boxes ticked the filter is off altogether, so lines with an empty or unknown
  // priority pass too. Once one box is unticked, such lines are dropped.
  bool priority_filter() const { return !(o_.ch_ts && o_.ch_tp && o_.ch_te); }

  void mode4() {
    const std::set<char> pr = priorities();
    const bool filter = priority_filter();
    const double mg = var_num(cx_, "mag_akt", 1);
    store::WorkArea* head = s_.area("ZMA_O");
    // Seeking headers below moves ZMA_O and changes its order, so both are kept and put back at
    // the end.
    const int head_order = head ? s_.order_number(*head) : 0;
    const uint32_t head_rec = head ? s_.recno("ZMA_O") : 0;
    std::vector<uint32_t> recs;
    if (store::WorkArea* wa = s_.area("ZMP_O")) {
      s_.scan(*wa, [&] {
        recs.push_back(s_.recno("ZMP_O"));
        return true;
      });
    }
    for (uint32_t rec : recs) {
      if (esc()) break;
      s_.go(rec, "ZMP_O");
      const double ind = num(s_, "ZMP_O", "indeks"), ktr = num(s_, "ZMP_O", "kontrahent");
      const double qty = num(s_, "ZMP_O", "ilosc"), rez = num(s_, "ZMP_O", "rezerwacja"),
                   real = num(s_, "ZMP_O", "realizacja");
      const Date dt = val(s_, "ZMP_O", "data").date();
      const double ne = num(s_, "ZMP_O", "num_ewid");
      const std::string godz = txt(s_, "ZMP_O", "godzina"), typ = txt(s_, "ZMP_O", "typ_zam");
      if (txt(s_, "ZMP_O", "status") == "R") continue;
      if (o_.opc_odb == 2 && ktr != o_.pole_odb) continue;
      if (num(s_, "ZMP_O", "wskaznik") > 2) continue;
      if (o_.opc_okres == 2 && (dt < o_.pole_od || dt > o_.pole_do)) continue;
      if (!t_.goods(s_, ind)) continue;
      // The header is looked up only when a chosen option needs it. In that case a line whose
      // header cannot be found is dropped.
      if (filter || o_.ch_nblok || o_.opc_hnd == 2) {
        if (!head) continue;
        s_.set_order(*head, 4);
        if (!s_.seek(*head, Value(header_key(mg, ne, dt, godz)))) continue;
        if (o_.ch_nblok && txt(s_, "ZMA_O", "blok") == "N") continue;
        if (o_.opc_hnd == 2 && num(s_, "ZMA_O", "prac_rej") != o_.pole_hnd) continue;
        // The line's own type has precedence and the header's priority fills in when it is blank.
        // Only the first character counts.
        std::string p = text::alltrim(typ).empty() ? txt(s_, "ZMA_O", "priorytet") : typ;
        if (filter && (p.empty() || !pr.count(p[0]))) continue;
      }
      // For 10 ordered, 4 reserved and 3 delivered the shortage is 3. An over-covered line gives 0
      // and adds nothing. The cost is passed as 0 because demand_rows takes the card's price in
      // this mode.
      const double shortage = std::max(qty - rez - real, 0.0);
      if (shortage > 0) add_demand(ind, shortage, 0, ktr, rec, "O");
    }
    if (head) {
      s_.set_order(*head, head_order);
      if (head_rec) s_.go(head_rec, "ZMA_O");
    }
  }

  // The order test of mode 1: the order's type and the service number given.
  bool order_passes(double pozycja, double zlecenie, double serwis) {
    std::string types;
    if (o_.ch_zp) types += 'P';
    if (o_.ch_zs) types += 'S';
    if (o_.ch_zg) types += 'G';
    if (o_.ch_zc) types += 'C';
    if (o_.ch_zb) types += 'B';
    if (o_.ch_ks) types += 'K';
    const int sv = static_cast<int>(serwis);
    // Service numbers 1 to 8 match ch_s[0] to ch_s[7]; the range is checked before the array is
    // read.
    if (sv < 1 || sv > 8 || !o_.ch_s[sv - 1]) return false;
    if (!trade::is_open(s_, "ZLC")) return false;
    const std::string key = text::str(pozycja, 6) + text::str(zlecenie, 6);
    store::WorkArea* wa = s_.area("ZLC");
    bool found = false;
    // Tag 1 answers the seek when the table has indexes; otherwise the walk compares both numbers.
    // Either way ZLC is left on the order, whose type is read next.
    if (wa->indexes) {
      s_.set_order(*wa, 1);
      found = s_.seek(*wa, Value(key));
    } else {
      for (s_.go_top("ZLC"); !s_.eof("ZLC"); s_.skip(1, "ZLC"))
        if (num(s_, "ZLC", "pozycja") == pozycja && num(s_, "ZLC", "zlecenie") == zlecenie) {
          found = true;
          break;
        }
    }
    if (!found) return false;
    const std::string t = text::alltrim(txt(s_, "ZLC", "typ_zlec"));
    // The first letter of the type must be among the ticked ones, so an order with a blank type is
    // refused.
    return !t.empty() && types.find(t[0]) != std::string::npos;
  }

  // Records of an alias whose tag 1 starts with `key`, or by a walk when it has none.
  std::vector<uint32_t> keyed(const char* alias, const std::string& key,
                              const std::function<bool()>& same) {
    // Returns record numbers rather than visiting the records, so callers may move pointers while
    // they work. same is asked about the record the alias stands on.
    std::vector<uint32_t> out;
    store::WorkArea* wa = s_.area(alias);
    if (!wa) return out;
    if (wa->indexes) {
      s_.set_order(*wa, 1);
      if (!s_.seek(*wa, Value(key))) return out;
      // Equal keys lie together in the index, so the first mismatch ends the walk. The unindexed
      // scan below has no such order and has to read the whole table.
      while (!s_.eof(alias) && same()) {
        out.push_back(s_.recno(alias));
        s_.skip(1, alias);
      }
      return out;
    }
    s_.scan(*wa, [&] {
      if (same()) out.push_back(s_.recno(alias));
      return true;
    });
    return out;
  }

  void mode1_reservations() {
    const std::set<char> pr = priorities();
    const bool filter = priority_filter();
    const double mg = var_num(cx_, "mag_akt", 1);
    struct Active {
      double poz, zl, serwis;
    };
    // The open orders are copied out first, because order_passes moves the ZLC pointer that this
    // scan uses.
    std::vector<Active> orders;
    if (store::WorkArea* wa = s_.area("ZLC")) {
      s_.scan(*wa, [&] {
        if (text::alltrim(txt(s_, "ZLC", "status")) == "N")
          orders.push_back(
              {num(s_, "ZLC", "pozycja"), num(s_, "ZLC", "zlecenie"), num(s_, "ZLC", "serwis")});
        return true;
      });
    }
    for (const auto& [poz, zl, serwis] : orders) {
      if (esc()) break;
      if (o_.opc_zlec == 2 && zl != o_.pole_zlec) continue;
      if (!order_passes(poz, zl, serwis)) continue;
      const std::string key = text::str(poz, 6) + text::str(zl, 6);
      auto recs = keyed("REZ", key, [&] {
        return num(s_, "REZ", "pozycja") == poz && num(s_, "REZ", "zlecenie") == zl;
      });
      for (uint32_t rec : recs) {
        // Leaves the whole method, whereas the outer check only ends its loop; in both cases the
        // demand gathered so far stays.
        if (esc()) return;
        s_.go(rec, "REZ");
        if (o_.ch_tym && txt(s_, "REZ", "ext_op") == "T") continue;
        if (num(s_, "REZ", "magazyn") != mg) continue;
        const std::string p = txt(s_, "REZ", "stat_zam");
        if (filter && (p.empty() || !pr.count(p[0]))) continue;
        const double ind = num(s_, "REZ", "indeks");
        const double il = num(s_, "REZ", "ilosc");
        // With ilosc 10, rezerwacja 2, gotowe 1, zamowiono 3 and realizacja 0 the shortage is 4.
        const double shortage =
            std::max(il - num(s_, "REZ", "rezerwacja") - num(s_, "REZ", "gotowe") -
                         num(s_, "REZ", "zamowiono") - num(s_, "REZ", "realizacja"),
                     0.0);
        if (!t_.goods(s_, ind)) continue;
        // A shortage above the quantity itself can arise only when the subtracted fields add up to
        // less than zero, and such a record is skipped.
        if (shortage > 0 && shortage <= il) add_demand(ind, shortage, 0, zl, rec, "S");
      }
    }
  }

  // The turnover lines of one RW issue (LRW current).
  void issue_lines(double zl) {
    // The issue's keys are copied before the walk, so the loop depends on OBR alone and not on
    // where LRW stands.
    const double ne = num(s_, "LRW", "num_ewid");
    const Date dt = val(s_, "LRW", "data").date();
    const DateTime tm = val(s_, "LRW", "time_rej").datetime();
    if (!trade::is_open(s_, "OBR")) return;
    store::WorkArea* wa = s_.area("OBR");
    s_.set_order(*wa, 4);
    if (!s_.seek(*wa, Value(text::str(ne, 6) + text::dtoc(dt)))) return;
    while (!s_.eof("OBR") && num(s_, "OBR", "num_ewid") == ne &&
           val(s_, "OBR", "data").date() == dt) {
      const uint32_t rec = s_.recno("OBR");
      if (esc()) break;
      // Number and date bring the walk to the right group, and the registration time then
      // separates issues that share both.
      if (val(s_, "OBR", "time_rej").datetime() == tm) {
        const double ind = num(s_, "OBR", "indeks"), qty = num(s_, "OBR", "ilosc"),
                     cost = num(s_, "OBR", "cenaz");
        if (qty > 0 && t_.goods(s_, ind)) add_demand(ind, qty, cost, zl, rec, nullptr);
      }
      // Record and order are set again before the skip, so the walk goes on along tag 4 from this
      // same line whatever the work in between did.
      s_.go(rec, "OBR");
      s_.set_order(*wa, 4);
      s_.skip(1, "OBR");
    }
  }

  // Takes the order's issues from the current warehouse only; the date range is not applied to
  // them here.
  void mode1_issues_of(double poz, double zl) {
    const double mg = var_num(cx_, "mag_akt", 1);
    const std::string key = text::str(poz, 6) + text::str(zl, 6);
    auto recs = keyed("LRW", key, [&] {
      return num(s_, "LRW", "pozycja") == poz && num(s_, "LRW", "zlecenie") == zl;
    });
    for (uint32_t rec : recs) {
      s_.go(rec, "LRW");
      if (num(s_, "LRW", "magazyn") != mg) continue;
      issue_lines(zl);
    }
  }

  void mode1_invoiced() {
    std::vector<std::pair<double, double>> listed;
    std::vector<uint32_t> invoices;
    if (store::WorkArea* wa = s_.area("FAKTS")) {
      s_.scan(*wa, [&] {
        const Date d = val(s_, "FAKTS", "data").date();
        if (d >= o_.p_od && d <= o_.p_do) invoices.push_back(s_.recno("FAKTS"));
        return true;
      });
      // Date order matters because the loop below lets a later invoice undo an earlier one. The
      // comparison moves the FAKTS pointer, so the loop goes to each record again.
      std::stable_sort(invoices.begin(), invoices.end(), [&](uint32_t a, uint32_t b) {
        s_.go(a, "FAKTS");
        const Date da = val(s_, "FAKTS", "data").date();
        s_.go(b, "FAKTS");
        return da < val(s_, "FAKTS", "data").date();
      });
    }
    for (uint32_t rec : invoices) {
      if (esc()) break;
      s_.go(rec, "FAKTS");
      const double serwis = num(s_, "FAKTS", "serwis"), poz = num(s_, "FAKTS", "pozycja"),
                   zl = num(s_, "FAKTS", "zlecenie");
      const std::string st = txt(s_, "FAKTS", "status");
      if (serwis == 0 || !order_passes(poz, zl, serwis)) continue;
      if (st == "K") continue;
      // The first accepted invoice of an order lists it, and a later one with status "S" takes it
      // off again. Invoices with status "K" have no effect on the list.
      auto it = std::find(listed.begin(), listed.end(), std::make_pair(poz, zl));
      if (it == listed.end())
        listed.emplace_back(poz, zl);
      else if (st == "S")
        listed.erase(it);
    }
    // Issues are read only once the list is settled, so an order taken off the list adds no
    // demand.
    for (auto [poz, zl] : listed) mode1_issues_of(poz, zl);
  }

  void mode1_issued() {
    const double mg = var_num(cx_, "mag_akt", 1);
    std::vector<uint32_t> issues;
    if (store::WorkArea* wa = s_.area("LRW")) {
      s_.scan(*wa, [&] {
        const Date d = val(s_, "LRW", "data").date();
        // Both ends of the period count, as they do for invoices.
        if (d >= o_.p_od && d <= o_.p_do) issues.push_back(s_.recno("LRW"));
        return true;
      });
    }
    for (uint32_t rec : issues) {
      if (esc()) break;
      s_.go(rec, "LRW");
      const double serwis = num(s_, "LRW", "serwis"), poz = num(s_, "LRW", "pozycja"),
                   zl = num(s_, "LRW", "zlecenie");
      if (serwis == 0 || !order_passes(poz, zl, serwis)) continue;
      // Goes back to the issue after the order test, since issue_lines reads its keys from the
      // current LRW record.
      s_.go(rec, "LRW");
      if (num(s_, "LRW", "magazyn") != mg) continue;
      issue_lines(zl);
    }
  }

  void demand_rows() {
    // Issued goods have real costs, so the price is their weighted average: 2 at 10 and 3 at 20
    // give 80 / 5 = 16. Reservations and type 4 use the card's cenaz, or 0 without a card.
    const bool issued = o_.opc_typ == 1 && o_.pole_tryb != 0;
    // The map is ordered by its key, so rows are appended by rising indeks.
    for (const auto& [ind, d] : demand_) {
      const Goods g = goods_of(s_, ind);
      const auto c = card_of(s_, ind);
      const double price = issued && d.qty != 0 ? d.value / d.qty : (c ? c->cenaz : 0);
      Fields row = {{"indeks", Value(ind, 0)},
                    {"nazwa", Value(g.nazwa)},
                    {"kod_prod", Value(g.kod_prod)},
                    {"vat", Value(g.vat, 0)},
                    {"flaga", Value(text::substr(g.uzup, 1, 1))},
                    {"grupa", Value(text::substr(g.uzup, 2, 2))},
                    {"kod_market", Value(text::substr(g.uzup, 5, 5))},
                    {"ilosc", Value(d.qty, 3)},
                    {"cenar", Value(price, 2)},
                    {"komentarz", Value(text::left(d.source, 200))},
                    {"priorytet", Value(o_.pole_pr)},
                    {"typ_zam", Value(c ? c->typ_zam : std::string())}};
      if (!issued)
        row.emplace_back("oddzialy", Value(shell::lib::info_odz(cx_, g.kod_prod, "TAK")));
      if (s_.append_blank("ZM_TMP")) s_.replace("ZM_TMP", row);
    }
  }

  // --- stock modes
  std::vector<double> predecessors(const std::string& kdp) {
    // Finds the items that name this product code as their zamiennik, that is, those it replaces.
    std::vector<double> out;
    // An empty code would become a key of blanks and match the goods that have no replacement at
    // all.
    if (kdp.empty()) return out;
    const char* alias = trade::is_open(s_, "CNZ") ? "CNZ" : "CN";
    store::WorkArea* wa = s_.area(alias);
    if (!wa || !s_.set_order(*wa, 5)) return out;
    const std::string key = text::pad_right(text::upper(kdp), 20);
    if (!s_.seek(*wa, Value(key))) return out;
    // Dereferences a binding that stock_modes must have made already, on the same choice of CNZ or
    // CN as above.
    const Bound& f = *pred_;
    while (!s_.eof(alias) && text::upper(text::pad_right(f.txt(0), 20)) == key) {
      const double ind = f.num(1);
      if (ind != 0) out.push_back(ind);
      s_.skip(1, alias);
    }
    return out;
  }

  // Outflow and days of one item's turnover lines since `start`.
  void outflow(double ind, Date start, double& out, double& days) {
    if (!trade::is_open(s_, "OBR")) return;
    store::WorkArea* wa = s_.area("OBR");
    if (s_.order_number(*wa) != 1) s_.set_order(*wa, 1);
    // The start date is the same for a whole run, so its text form is made once and reused for
    // each item.
    if (start_ != start) {
      start_ = start;
      start_key_ = text::dtoc(start);
    }
    const bool near = s_.near;
    // An item need not have a line on the start date itself; a near seek stops at the next key
    // instead of failing. The old setting is restored at once so that other seeks stay exact.
    s_.near = true;
    s_.seek(*wa, Value(text::str(ind, 8) + start_key_));
    s_.near = near;
    const Bound& obr = *obr_;
    const store::Table& lines = *wa->table;
    std::string spare;
    while (!wa->eof && obr.num(0) == ind) {
      const Date d = obr.val(1).date();
      if (d >= start) {
        if (kind_ && is_outflow(kind_->of(lines, spare))) out += obr.num(3);
        // Every line counts towards the days, not just outflow, and both ends are included: a
        // start on the 1st and a last line on the 10th make 10 days. Both results build on what
        // the caller passes in, so predecessors can be added by further calls.
        days = std::max(days, static_cast<double>(d.jdn() - start.jdn() + 1));
      }
      s_.skip(1, "OBR");
    }
  }

  double on_order(double ind) {
    double sd = 0;
    if (!trade::is_open(s_, "ZMP_D")) return 0;
    if (!trade::seek_in(s_, "ZMP_D", 1, Value(text::str(ind, 8)))) return 0;
    const Bound& zmp = *zmp_;
    while (!s_.eof("ZMP_D") && zmp.num(0) == ind) {
      // Each line is floored at 0 on its own, so an over-delivered line does not hide another's
      // rest: 10 less 4 and 5 less 7 give 6, not 4.
      sd += std::max(zmp.num(1) - zmp.num(2), 0.0);
      s_.skip(1, "ZMP_D");
    }
    return sd;
  }

  struct Log {
    DateTime od, dd;
    double ile = 0, ok = 0, missing = 0, q5 = 0;
  };
  Log search_log(const std::string& kdp) {
    Log l;
    if (kdp.empty() || !trade::is_open(s_, "SG")) return l;
    store::WorkArea* wa = s_.area("SG");
    s_.set_order(*wa, 1);
    const std::string key = text::pad_right(kdp, 20);
    if (!s_.seek(*wa, Value(key))) return l;
    const Bound& sg = *sg_;
    while (!wa->eof && text::pad_right(sg.txt(0), 20) == key) {
      const DateTime t = sg.val(1).datetime();
      // A count of 0 marks the first record, which sets both ends of the time span whatever the
      // defaults are.
      if (l.ile == 0 || t < l.od) l.od = t;
      if (l.ile == 0 || t > l.dd) l.dd = t;
      ++l.ile;
      const bool ok = text::alltrim(sg.txt(2)) == "OK";
      const double m = missing_quantity(sg.num(3), sg.num(4));
      if (ok)
        ++l.ok;
      else {
        l.missing += m;
        // missing sums the unsuccessful searches of all dates, while q5 takes only those inside
        // the chosen period and serves type 5.
        if (t.date() >= o_.sg_od && t.date() <= o_.sg_do) l.q5 += m;
      }
      s_.skip(1, "SG");
    }
    return l;
  }

  void stock_modes() {
    // The cards are read into memory first, because the main loop moves the MG pointer whenever it
    // looks up a predecessor.
    std::vector<Card> cards;
    if (store::WorkArea* wa = s_.area("MG")) {
      s_.set_order(*wa, 1);
      store::SliceHold slices(s_, kSlice);
      const Bound mg = card_fields(s_);
      s_.scan(*wa, [&] {
        cards.push_back(current_card(mg));
        slices.step();
        return true;
      });
    }
    const std::string param = var_text(cx_, "std_param");
    // This is the 38th character of std_param; when it is '1', a positive stan_opt replaces the
    // computed quantity further down.
    const bool forced = param.size() > 37 && param[37] == '1';
    const Date today = cx_.clock().today();
    // Every table's fields found once for the whole run.
    const Bound cn = goods_fields(s_), mg = card_fields(s_);
    pred_.emplace(s_, trade::is_open(s_, "CNZ") ? "CNZ" : "CN",
                  std::initializer_list<const char*>{"zamiennik", "indeks"});
    obr_.emplace(s_, "OBR",
                 std::initializer_list<const char*>{"indeks", "data", "rodzaj", "ilosc"});
    // Position 2 is rodzaj in the list just bound. Without OBR kind_ stays empty, and outflow
    // returns before it would need it.
    if (obr_->open()) kind_.emplace(*obr_->area()->table, obr_->at(2));
    zmp_.emplace(s_, "ZMP_D", std::initializer_list<const char*>{"indeks", "ilosc", "realizacja"});
    sg_.emplace(
        s_, "SG",
        std::initializer_list<const char*>{"kod_prod", "time_rej", "status", "ilosc", "stan"});
    // The append at the end of the loop names these fields by position, 0 for indeks to 15 for
    // sg_ilosc, so the two lists must change together.
    const Bound row(
        s_, "ZM_TMP",
        {"indeks", "ilosc", "cenas", "cenar", "typ_zam", "kod_prod", "nazwa", "oddzialy", "flaga",
         "grupa", "kod_market", "sg_od", "sg_do", "sg_ile", "sg_ok", "sg_ilosc"});
    store::SliceHold slices(s_, kSlice);
    for (const Card& c : cards) {
      slices.step();
      if (esc()) break;
      if (o_.ch_zer && c.stan_min <= 0 && c.stan_opt <= 0) continue;
      const Goods g = goods_of(s_, c.indeks, cn);
      const std::string& kdp = g.kod_prod;
      const bool only_forced = g.kod_zam == "!!!";
      // Without an optimum stock, goods marked "!!!" and goods that have a replacement are not
      // proposed. A positive stan_opt lets them through, and it also lifts the class test below.
      if (c.stan_opt <= 0 && (only_forced || !g.zamiennik.empty())) continue;
      if (!t_.supplier(g.dostawca)) continue;
      if (o_.ch_zam && g.blok_licz == "T") continue;
      if (c.stan_opt <= 0 && !t_.cls(c.typ_zam)) continue;
      if (!t_.market(g.kod_nc)) continue;
      std::vector<double> preds = predecessors(kdp);
      double S = c.stan, SD = c.stan_dp;
      for (double p : preds) {
        // An item that names itself as its replacement is already in S and SD and must not be
        // counted twice.
        if (p == c.indeks) continue;
        if (auto pc = card_of(s_, p, mg)) {
          S += pc->stan;
          SD += pc->stan_dp;
        }
      }
      // With S 8 and SD 5, type "K" works with 8 and the others with the smaller 5. A negative
      // stock counts as 0.
      double st = o_.pole_typ_stan == "K" ? std::max(S, 0.0) : std::max(std::min(SD, S), 0.0);
      double q = 0;
      if (o_.opc_typ == 2) {
        const Date start = today.plus_days(-o_.pole_d2);
        double out = 0, days = 0;
        outflow(c.indeks, start, out, days);
        if (o_.ch_zam) {
          for (double p : preds) {
            if (p == c.indeks) continue;
            outflow(p, start, out, days);
            // The mark makes the ch_zam test above skip the predecessor when its own card comes up
            // afterwards, as its outflow is already counted here. Cards already marked are not
            // written again.
            if (trade::seek_index(s_, "CN", p) && txt(s_, "CN", "blok_licz") != "T") {
              // A change of the shared goods table is made outside the held
              // reads: two stations each holding them would wait on each other.
              slices.pause();
              s_.replace("CN", {{"blok_licz", Value("T")}});
            }
          }
        }
        // An outflow of 30 over 10 days is 3 a day, so with pole_d1 at 14 the quantity is 42. No
        // turnover gives 0 and avoids a division by zero.
        const double avg = days > 0 ? out / days : 0;
        q = std::max(o_.pole_d1 * avg, 0.0);
      } else if (o_.opc_typ == 3) {
        // This type replaces the stock worked out above by the card's own, leaving the
        // predecessors out.
        st = std::max(std::min(c.stan_dp, c.stan), 0.0);
        // With opc_typ3 at 1 each card gets a quantity; otherwise only those below their minimum
        // do and the rest keep 0.
        if (o_.opc_typ3 == 1 || std::min(c.stan, c.stan_dp) < c.stan_min) {
          // The first choice scales the minimum and rounds halves up: 5 times 1.5 is 7.5 and gives
          // 8. The second aims at the larger of maximum and optimum, or at the optimum alone for
          // "!!!" goods.
          if (o_.opc_typ2 == 1)
            q = std::floor(std::max(c.stan_min, 0.0) * o_.pole_wsk + 0.5);
          else
            q = only_forced ? c.stan_opt : std::max({c.stan_max, c.stan_opt, 0.0});
        }
      }
      const Log log = search_log(kdp);
      if (o_.opc_typ == 5) q = log.q5;
      const double sd = on_order(c.indeks);
      // The order of these steps matters: the limits shape the target level, and only then are
      // stock and open orders taken off. With q 3, minimum 5, maximum 20, stock 2 and 1 on order,
      // and all these options on, q goes 5, 5, 3, 2.
      if (o_.ch_min && !only_forced) q = std::max(q, c.stan_min);
      // The cap applies only when the maximum is above the minimum, so cards with no maximum set
      // are not cut down to 0.
      if (o_.ch_max && q > c.stan_max && c.stan_max > c.stan_min && !only_forced)
        q = std::max(c.stan_max, c.stan_opt);
      if (forced && c.stan_opt > 0) q = c.stan_opt;
      if (o_.ch_stan) q = std::max(q - st, 0.0);
      if (o_.ch_drg) q = std::max(q - sd, 0.0);
      // Rows with nothing to order stay in the proposal unless ch_zero is on. A card with item
      // number 0 is always left out.
      if (c.indeks == 0 || (q <= 0 && o_.ch_zero)) continue;
      row.append({{0, Value(c.indeks, 0)},
                  {1, Value(std::floor(q + 0.5), 3)},
                  {2, Value(c.cenas, 2)},
                  {3, Value(c.cenaz, 2)},
                  {4, Value(c.typ_zam)},
                  {5, Value(kdp)},
                  {6, Value(g.nazwa)},
                  {7, Value(shell::lib::info_odz(cx_, kdp, "TAK"))},
                  {8, Value(text::substr(g.uzup, 1, 1))},
                  {9, Value(text::substr(g.uzup, 2, 2))},
                  {10, Value(text::substr(g.uzup, 5, 5))},
                  {11, Value(log.od)},
                  {12, Value(log.dd)},
                  {13, Value(log.ile, 0)},
                  {14, Value(log.ok, 0)},
                  {15, Value(log.missing, 3)}});
    }
  }

 private:
  Context& cx_;
  store::Session& s_;
  const ProposalOptions& o_;
  Tests t_;
  std::map<double, Demand> demand_;
  long count_ = 0;
  // Fields of the stock modes' lookups, found once a run.
  std::optional<Bound> pred_, obr_, zmp_, sg_;
  std::optional<KindField> kind_;  // of OBR, as obr_
  std::optional<Date> start_;      // the outflow's start and its key, made once
  std::string start_key_;
};

// Checks from the cheapest up: a path is set, VUD.DBC is there, VUD.MEM is there, and the tables
// open. The first failure is told to the user and ends the checks.
bool car_service_ready(Context& cx) {
  const std::string pth = text::alltrim(var_text(cx, "ser_pth"));
  if (pth.empty()) {
    tell(cx,
         "Najpierw zdefiniuj położenie systemu WIN_VUD (prawy klawisz na guziku 'rezewacje')...",
         kNic, 0);
    return false;
  }
  // The file checks need a trailing backslash, while open_vud is given the path as it was entered.
  const std::string dir = pth.back() == '\\' ? pth : pth + "\\";
  if (!data::data_file_exists(cx, dir + "VUD.DBC")) {
    tell(cx,
         "Błędne określenie położenia systemu WIN_VUD - popraw (prawy klawisz na guziku "
         "'rezewacje')...",
         kNic, 0);
    return false;
  }
  if (!data::data_file_exists(cx, dir + "VUD.MEM")) {
    tell(cx, "System WIN_VUD nie został jeszcze uruchomiony...", kNic, 0);
    return false;
  }
  if (!data::open_vud(cx, pth)) {
    tell(cx, "Nie mogą dokonać połączenia z systemem WIN_VUD...", kNic, 0);
    return false;
  }
  return true;
}

}  // namespace

double missing_quantity(double ilosc, double stan) {
  // A quantity of 0 or -999 counts as one piece, and a stock of -999 leaves the whole quantity
  // missing. So (5, 2) gives 3, (0, -999) gives 1 and (2, 7) gives 0.
  const double want = (ilosc == 0 || ilosc == -999) ? 1 : ilosc;
  return std::max(stan == -999 ? want : want - stan, 0.0);
}

store::Structure proposal_structure() {
  // demand_rows and stock_modes write these fields by name, so a renamed field has to change in
  // all three places.
  static const char* kFields[] = {
      "INDEKS,N,8",      "NAZWA,C,50",    "FLAGA,C,1",         "GRUPA,C,2",    "KOD_MARKET,C,6",
      "KOD_PROD,C,20",   "ILOSC,N,12,3",  "REZERWACJA,N,11,3", "VAT,N,2",      "ODDZIALY,C,200",
      "KOMENTARZ,C,200", "PRIORYTET,C,1", "TYP_ZAM,C,3",       "CENAS,N,12,2", "CENAR,N,12,2",
      "SG_OD,T,8",       "SG_DO,T,8",     "SG_ILE,N,10",       "SG_OK,N,10",   "SG_ILOSC,N,12,3"};
  store::Structure out;
  for (const char* f : kFields) out.push_back(field(f));
  return out;
}

bool create_proposal(Context& cx) {
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  // A proposal left open is closed first, so its rows are lost and the alias is free again.
  if (const int a = s.area_of("ZM_TMP")) s.close(a);
  s.select(0);
  if (!s.create_cursor("ZM_TMP", proposal_structure())) return false;
  store::WorkArea* wa = s.area("ZM_TMP");
  return wa && s.index_on(*wa, "zm1", "STR(indeks,8)");
}

void discard_source_list(Context& cx) {
  store::Session& s = *cx.session;
  if (const int a = s.area_of("LST_REK")) s.close(a);
  // The two variables describe where the list came from, so they are cleared together with it.
  trade::set_var(cx, "lst_rek_mag", Value(0));
  trade::set_var(cx, "lst_rek_vud", Value(""));
}

bool compute_proposal(Context& cx, const ProposalOptions& o) {
  store::Session& s = *cx.session;
  // Type 5 reads the search log alone, so it is refused unless the feature is switched on and SG
  // is open.
  if (o.opc_typ == 5 && !(trade::var_flag(cx, "test_grad") && trade::is_open(s, "SG"))) {
    tell(cx, "Analiza service grad nie została włączona - opcja niedostępna...", kNic, 4);
    return false;
  }
  if (!trade::is_open(s, "ZM_TMP") && !create_proposal(cx)) return false;
  trade::AreaGuard guard(cx);
  // Empties the cursor but keeps it open with its tag zm1, so each run starts from no rows.
  s.zap("ZM_TMP");
  ui::Notice note;
  if (cx.dialogs) note = cx.dialogs->notice("C Z E K A J . . . trwa generowanie zamówienia...");
  const bool demand = o.opc_typ == 1 || o.opc_typ == 4;
  if (demand) {
    discard_source_list(cx);
    s.select(0);
    const store::Structure lst = {field("REKORD,N,10"), field("RODZAJ,C,1"), field("ILOSC,N,10,3"),
                                  field("INDEKS,N,8")};
    if (!s.create_cursor("LST_REK", lst)) {
      // The wait notice is closed before the message on each early exit, so that it does not stay
      // up behind it.
      note.close();
      tell(cx, "Nie mogę otworzyć plików roboczych...", "Spróbuj za chwilę...", 4);
      return false;
    }
    trade::set_var(cx, "lst_rek_mag", Value(var_num(cx, "mag_akt", 1), 0));
  }
  // The shared aliases keep the orders the windows gave them.
  std::vector<std::pair<std::string, int>> orders;
  // Only aliases open at this moment are noted; the same list is used to restore them on the
  // refused start of type 1 and at the normal end.
  for (const char* a : {"CN", "CNZ", "MG", "OBR", "ZMP_D", "ZMP_O", "ZMA_O", "SG"})
    if (store::WorkArea* wa = s.area(a)) orders.emplace_back(a, s.order_number(*wa));
  Run run(cx, o);
  if (o.opc_typ == 1) {
    // Has to come before REZ is looked up and the orders are scanned, because it makes the
    // connection to the service system.
    if (!car_service_ready(cx)) {
      note.close();
      for (const auto& [a, n] : orders)
        if (store::WorkArea* wa = s.area(a)) s.set_order(*wa, n);
      return false;
    }
    if (store::WorkArea* rez = s.area("REZ"))
      trade::set_var(cx, "lst_rek_vud", Value(rez->table->path().parent_path().string()));
    if (o.pole_tryb == 0)
      run.mode1_reservations();
    else if (o.pole_tryb == 1)
      run.mode1_invoiced();
    else
      run.mode1_issued();
    run.demand_rows();
  } else if (o.opc_typ == 4) {
    run.mode4();
    run.demand_rows();
  } else {
    run.stock_modes();
  }
  for (const auto& [a, n] : orders)
    if (store::WorkArea* wa = s.area(a)) s.set_order(*wa, n);
  // The caller gets the cursor on its first row. True is returned after an interrupted run as
  // well, with the rows made up to that point, and also when no row was made.
  s.go_top("ZM_TMP");
  note.close();
  return true;
}

}  // namespace qel::orders
