#include "pos/counter/receipt_posting.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "data/open/slots.h"
#include "platform/store/bound_fields.h"
#include "platform/store/index_write_hold.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/bound_vars.h"
#include "platform/vars/var_store.h"
#include "pos/counter/counter_sale.h"
#include "trade/documents/header_sets.h"
#include "trade/posting/counter.h"
#include "trade/posting/kit_rows.h"
#include "trade/posting/numbering.h"
#include "trade/posting/posting_journal.h"
#include "trade/posting/stock_card.h"
#include "trade/trade_env.h"

namespace qel::pos {
namespace {

using trade::num;
using trade::txt;

constexpr const char* kRefused = "Nic z tego...";
// Receipts posted under one take of the posting locks.
constexpr int kReceiptsPerSlice = 32;

struct Line {
  uint32_t recno = 0;
  std::string sprzedawca, paragon;
  double indeks = 0, ilosc = 0, cenar = 0, cenabrt = 0, karta = 0, stan_po = 0;
  int vat = 0;
  Date data;
  bool marked = false;
  // As the file held them: a line whose marks stay is not written again.
  double stan_po_was = 0;
  std::string status_was;
};

// The waiting lines in tag-1 order, read under one hold with the fields found once.
std::vector<Line> waiting(store::Session& s) {
  std::vector<Line> out;
  store::WorkArea* wa = s.area(s.area_of("PAR"));
  if (!wa) return out;
  if (s.order_number(*wa) != 1) s.set_order(*wa, 1);
  const store::Table& t = *wa->table;
  enum { kSeller, kReceipt, kIndex, kQty, kPrice, kGross, kVat, kCard, kAfter, kStatus, kDate };
  const store::BoundFields f(s, "PAR",
                             {"sprzedawca", "paragon", "indeks", "ilosc", "cenar", "cenabrt", "vat",
                              "karta", "stan_po", "status", "data"});
  auto get = [&](int k) { return f.val(static_cast<size_t>(k)); };
  store::ReadHold hold(s);
  s.scan(*wa, [&] {
    Line l;
    l.recno = t.recno();
    l.sprzedawca = text::rtrim(get(kSeller).text());
    l.paragon = text::rtrim(get(kReceipt).text());
    l.indeks = get(kIndex).number();
    l.ilosc = get(kQty).number();
    l.cenar = get(kPrice).number();
    l.cenabrt = get(kGross).number();
    l.vat = static_cast<int>(get(kVat).number());
    l.karta = get(kCard).number();
    l.stan_po = l.stan_po_was = get(kAfter).number();
    l.status_was = get(kStatus).text();
    l.marked = l.status_was == "E";
    if (f.at(kDate) >= 0) l.data = get(kDate).date();
    out.push_back(l);
    return true;
  });
  return out;
}

// A card's stan and stan_dp, as bound by stock_fields (found once for a
// run of cards).
std::optional<std::pair<double, double>> card_of(store::Session& s, double ind,
                                                 const store::BoundFields& mg) {
  if (!trade::seek_index(s, "MG", ind)) return std::nullopt;
  s.refresh_record("MG");
  return std::make_pair(mg.num(0), mg.num(1));
}

store::BoundFields stock_fields(store::Session& s) {
  return store::BoundFields(s, "MG", {"stan", "stan_dp"});
}

// The line's marks into PAR, when they are not there already.
void write_line(store::Session& s, const Line& l) {
  const char* status = l.marked ? "E" : "";
  if (l.stan_po == l.stan_po_was && text::rtrim(l.status_was) == status) return;
  if (!s.go(l.recno, "PAR")) return;
  s.replace("PAR", {{"stan_po", Value(l.stan_po)}, {"status", Value(status)}});
}

// Gives qty back to the goods' available stock under the card's lock.
void give_back(store::Session& s, double ind, double qty) {
  if (!trade::seek_index(s, "MG", ind)) return;
  trade::RecordLock lock(s, "MG");
  if (!lock.held()) return;
  s.refresh_record("MG");
  s.replace("MG", {{"stan_dp", Value(trade::r3(num(s, "MG", "stan_dp") + qty))}});
}

std::string amount_text(double v) {
  return text::ltrim(text::transform(Value(v), "999,999,999.99"));
}

std::string two_dec(double v) {
  return text::alltrim(text::str(v, 15, 2));
}

void fill_view(Context& cx, PostingView& v, const std::vector<Line>& lines) {
  v.receipts.clear();
  struct Sums {
    double gross = 0, card = 0;
  };
  std::map<std::string, Sums> sellers;
  Sums all;
  size_t i = 0;
  while (i < lines.size()) {
    size_t j = i;
    std::vector<BasketLine> rows;
    WaitingReceipt r;
    r.sprzedawca = lines[i].sprzedawca;
    r.paragon = lines[i].paragon;
    r.data = lines[i].data;
    r.karta = lines[i].karta;
    for (; j < lines.size() && lines[j].sprzedawca == r.sprzedawca && lines[j].paragon == r.paragon;
         ++j) {
      BasketLine b;
      b.ilosc = lines[j].ilosc;
      b.cenar = lines[j].cenar;
      b.vat = lines[j].vat;
      rows.push_back(b);
      r.marked = r.marked || lines[j].marked;
    }
    r.kwota = basket_gross(cx, rows, true);
    r.gotowka = trade::r2(r.kwota - r.karta);
    if (r.karta != 0) r.uwagi = "karta płatnicza: " + two_dec(r.karta) + " zł";
    sellers[r.sprzedawca].gross += r.kwota;
    sellers[r.sprzedawca].card += r.karta;
    all.gross += r.kwota;
    all.card += r.karta;
    v.receipts.push_back(r);
    i = j;
  }
  const std::string crlf = "\r\n";
  auto block = [&](const std::string& first, const Sums& x) {
    return first + amount_text(x.gross) + " zł" + crlf +
           "- gotówka: " + amount_text(trade::r2(x.gross - x.card)) + " zł" + crlf +
           "- karty płatnicze: " + amount_text(x.card) + " zł" + crlf;
  };
  v.summary = block("obrót ogółem: ", all) + crlf + "w tym: " + crlf + crlf;
  for (const auto& [seller, x] : sellers)
    v.summary += block("[" + seller + "] obrót ogółem: ", x) + crlf;
  v.can_post = !lines.empty();
}

// The goods a receipt takes from book stock, kits down to the components
// of their components, as upd_par would post them; `kits` learns which of
// the lines' goods are kits.
std::map<double, double> demand_of(store::Session& s, const std::vector<Line>& lines,
                                   bool& kit_missing, std::set<double>& kits) {
  std::map<double, double> need;
  auto is_kit = [&](double ind) {
    return trade::seek_index(s, "CNZ", ind) && txt(s, "CNZ", "zestaw").starts_with("Z");
  };
  for (const Line& l : lines) {
    if (l.indeks == 0 || l.ilosc == 0) continue;
    if (!is_kit(l.indeks)) {
      need[l.indeks] += l.ilosc;
      continue;
    }
    kits.insert(l.indeks);
    need[l.indeks] += 0;  // the kit's own card must be there
    std::vector<trade::KitRow> rows = trade::kit_rows(s, l.indeks);
    if (rows.empty()) kit_missing = true;
    for (const trade::KitRow& r : rows) {
      const double q = l.ilosc * r.qty;
      if (!is_kit(r.ind)) {
        need[r.ind] += q;
        continue;
      }
      need[r.ind] += 0;
      for (const trade::KitRow& sub : trade::kit_rows(s, r.ind)) need[sub.ind] += q * sub.qty;
    }
  }
  return need;
}

bool zs_open(Context& cx) {
  if (trade::is_open(*cx.session, "ZS")) return true;
  const data::Slot zs{80, "ZS", "ZESTAWY", "", 1, data::OpenWhen::AliasNotOpen};
  return data::open_slot(cx, "QEL", "", zs) == data::SlotResult::Opened;
}

// `cards` learns where each goods' card is: the lines go to it by number.
bool covered(store::Session& s, const std::map<double, double>& need,
             std::map<double, uint32_t>& cards) {
  const store::BoundFields mg = stock_fields(s);
  for (const auto& [ind, q] : need) {
    auto c = card_of(s, ind, mg);
    if (!c || (q > 0 && q > c->first)) return false;
    cards[ind] = s.recno("MG");
  }
  return true;
}

std::string hhmmss(DateTime t) {
  char b[32];
  std::snprintf(b, sizeof b, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
  return b;
}

bool open_ds_entry(Context& cx, const std::vector<Line>& lines, DateTime now, double& ne) {
  ne = trade::open_entry(cx, "REJ",
                         {{"data", Value(lines[0].data)},
                          {"time_rej", Value(now)},
                          {"rodzaj", Value("DS")},
                          {"kontrahent", Value(9999)},
                          {"data_rej", Value(now.date())},
                          {"godzina", Value(hhmmss(now))},
                          {"dokument", Value(lines[0].paragon)},
                          {"user", Value(lines[0].sprzedawca)}});
  return ne != 0;
}

// The receipt's lines off the waiting list once they are all posted. One
// attempt at the list's file lock first: had, the lines go out under it for
// those few writes, one lock for the receipt instead of a record lock (and
// a read under it) a line. Another station's lock on any record of the
// list is not waited for: each line is then locked on its own, as always.
bool take_off(Context& cx, const std::vector<Line>& lines) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(s.area_of("PAR"));
  const bool own = wa && !wa->table->holds_file_lock() && s.flock("PAR");
  bool ok = true;
  for (const Line& l : lines)
    if (s.go(l.recno, "PAR") && !trade::post_delete(cx, "PAR")) {
      ok = false;
      break;
    }
  if (own) s.unlock("PAR");
  return ok;
}

// Every line through upd_par, then all taken off the waiting list; false
// when one could not be posted (the receipt is then undone whole).
bool post_lines(Context& cx, const std::vector<Line>& lines, const std::set<double>& kits,
                const std::map<double, uint32_t>& cards) {
  // The VAT sums in memory, into mm_* once the lines are through (also
  // when one fails, as line by line).
  trade::StockVatTally vat(cx);
  bool ok = true;
  for (const Line& l : lines) {
    // the net the fiscal receipt carried, after the receipt's discount
    const auto card = cards.find(l.indeks);
    if (!trade::upd_par(cx, l.indeks, l.ilosc, l.cenar, l.vat, kits.count(l.indeks) != 0,
                        card == cards.end() ? 0 : card->second)) {
      ok = false;
      break;
    }
    if (l.indeks != 0 && l.ilosc != 0) vat.add(l.ilosc, l.cenar, l.vat);
  }
  vat.write();
  return ok && take_off(cx, lines);
}

// The DS entry's value fields, in the order entry_values gives them, with
// their numbers in REJ found once per table.
struct EntryValueFields {
  std::vector<std::string> names;
  std::vector<int> at;
  const store::Table* table = nullptr;
  std::string file;

  EntryValueFields() {
    for (int r : trade::kTaxedRates) {
      names.push_back("vat_" + std::to_string(r));
      names.push_back("wart_r_" + std::to_string(r));
    }
    for (const char* k : {"0", "zw", "np"}) names.push_back(std::string("wart_r_") + k);
    for (const char* k : {"wart_z", "wart_s", "wart_r"}) names.emplace_back(k);
  }
  const std::vector<int>& numbers(const store::Table& t) {
    if (table != &t || file != t.path().native()) {
      table = &t;
      file = t.path().native();
      at.clear();
      for (const std::string& n : names) at.push_back(t.field_index(n));
    }
    return at;
  }
};

void entry_values(Context& cx, uint32_t entry) {
  store::Session& s = *cx.session;
  static thread_local EntryValueFields names;
  static thread_local vars::BoundVars sums({"sum_z", "sum_s", "sum_r"});
  trade::Fields f;
  f.reserve(names.names.size());
  size_t k = 0;
  for (size_t r = 0; r < trade::kTaxedRates.size(); ++r) {
    f.emplace_back(names.names[k++], Value(trade::StockVatTally::vat(cx, r)));
    f.emplace_back(names.names[k++], Value(trade::StockVatTally::net(cx, r)));
  }
  for (size_t r = trade::kTaxedRates.size(); r < trade::kRateSuffixes.size(); ++r)
    f.emplace_back(names.names[k++], Value(trade::StockVatTally::net(cx, r)));
  for (size_t i = 0; i < 3; ++i) f.emplace_back(names.names[k++], Value(trade::r2(sums.num(cx, i))));
  if (!s.go(entry, "REJ")) return;
  store::WorkArea* wa = s.area(s.area_of("REJ"));
  if (wa)
    trade::post_replace(cx, "REJ", f, names.numbers(*wa->table));
  else
    trade::post_replace(cx, "REJ", f);
}

// One receipt as one DS entry, posted whole or not at all; false when it
// was left waiting (`locked`: the posting locks did not come).
bool post_receipt(Context& cx, const std::vector<Line>& lines, bool& locked) {
  store::Session& s = *cx.session;
  const DateTime now = cx.clock().now();
  trade::DocumentPosting posting(cx, "DS " + lines[0].sprzedawca + " " + lines[0].paragon);
  locked = !posting.held();
  if (locked) return false;
  // The receipt's reads held to its end: each goods file checked once, the
  // changed cards and entry going out together.
  posting.hold_reads();
  zs_open(cx);  // a kit without its rows is refused below
  bool kit_missing = false;
  bool enough = false;
  std::set<double> kits;
  std::map<double, uint32_t> cards;
  {
    // Read under the posting's locks, before anything of it is written.
    store::ReadHold hold(s);
    enough = covered(s, demand_of(s, lines, kit_missing, kits), cards);
  }
  if (!enough || kit_missing) return false;
  double ne = 0;
  if (!open_ds_entry(cx, lines, now, ne)) return false;
  const uint32_t entry = s.recno("REJ");
  trade::StockVatTally::zero(cx);
  trade::set_var(cx, "tm", Value(now));
  trade::set_var(cx, "ne", Value(ne));
  trade::set_var(cx, "dat", Value(lines[0].data));
  {
    // The posting's tables are under its file locks: the index pages of
    // those whose keys a receipt changes (its turnover lines and entry are
    // appended) written once, as its lines are in, not at every line. The
    // cards' keys do not change and DSP is not written: a hold of theirs
    // would only open and close its change list. Not held over the slice:
    // a receipt's keys are in the index files before its commit, since a
    // killed station's change lists are put right only where the table is
    // opened afterwards, not for a station that has it open already.
    const store::IndexWriteHold held(s, {"OBR", "REJ"});
    if (post_lines(cx, lines, kits, cards))
      entry_values(cx, entry);
    else
      posting.fail();
  }
  return posting.commit();
}

}  // namespace

bool rej_par_check(Context& cx, PostingView& v) {
  store::Session& s = *cx.session;
  v = PostingView{};
  if (!trade::is_open(s, "PAR")) {
    if (cx.dialogs)
      cx.dialogs->tell("Musisz powtórzyć całą operację, bo są problemy z rejestracją",
                       "Przykro mi...");
    return false;
  }
  v.table_open = true;
  trade::AreaGuard guard(s);
  std::vector<Line> lines = waiting(s);
  std::map<double, double> avail;
  {
    store::ReadHold hold(s);  // the cards read at once; PAR is written after
    const store::BoundFields mg = stock_fields(s);
    for (const Line& l : lines) {
      if (!avail.count(l.indeks)) {
        auto c = card_of(s, l.indeks, mg);
        avail[l.indeks] = c ? c->second : 0;
      }
      avail[l.indeks] += l.ilosc;
    }
  }
  std::vector<bool> was_marked;
  for (Line& l : lines) {
    was_marked.push_back(l.marked);
    avail[l.indeks] = trade::r3(avail[l.indeks] - l.ilosc);
    l.stan_po = avail[l.indeks];
    l.marked = l.stan_po < 0;
    write_line(s, l);
  }
  // a receipt shows red when any of its lines was marked as the check began
  for (size_t i = 0; i < lines.size(); ++i) lines[i].marked = was_marked[i];
  fill_view(cx, v, lines);
  return true;
}

bool rej_par_post(Context& cx, PostingView& v) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "PAR")) return false;
  trade::AreaGuard guard(s);
  std::vector<Line> lines = waiting(s);
  if (lines.empty()) return false;
  std::string failures;
  {
    store::ReadHold hold(s);  // the cards read at once; PAR is written after
    const store::BoundFields mg = stock_fields(s);
    for (Line& l : lines) {
      auto c = card_of(s, l.indeks, mg);
      const double stan = c ? c->first : 0, stan_dp = c ? c->second : 0;
      l.marked = l.ilosc > stan || stan_dp < 0 || l.stan_po < 0;
    }
  }
  for (const Line& l : lines) {
    write_line(s, l);
    if (l.marked)
      failures += "indeks: " + trade::int_text(l.indeks) + ", ilość: " + two_dec(l.ilosc) + "\r";
  }
  if (!failures.empty()) {
    fill_view(cx, v, lines);
    cx.dialogs->tell(
        "Niestety, brak pokrycia w stanie magazynowym lub dyspozycyjnym (wystaw PW na brakujące "
        "pozycje)...\r" +
            failures,
        kRefused, 4);
    return false;
  }
  if (!cx.dialogs->ask_yes_no("Zarejestrować sprzedaż paragonową?", "Gotów do rejestracji"))
    return false;
  bool whole = true;
  // The receipts go in slices, each under one take of the posting locks
  // and one hold of the reads: a receipt then takes no lock of its own.
  // Another station sees a slice's receipts once its locks go.
  struct Slice {
    explicit Slice(Context& c) : lock(c), reads(*c.session) {}
    trade::PostingLock lock;
    store::ReadHold reads;  // let go before the locks
  };
  std::unique_ptr<Slice> slice;
  int in_slice = 0;
  for (size_t i = 0; i < lines.size();) {
    if (in_slice == 0) {
      slice = std::make_unique<Slice>(cx);
      if (!slice->lock.held()) {  // told once; everything waits for the next posting
        whole = false;
        break;
      }
    }
    size_t j = i;
    while (j < lines.size() && lines[j].sprzedawca == lines[i].sprzedawca &&
           lines[j].paragon == lines[i].paragon)
      ++j;
    std::vector<Line> one(lines.begin() + i, lines.begin() + j);
    bool locked = false;
    if (!post_receipt(cx, one, locked)) whole = false;
    if (locked) break;  // told once; the rest wait for the next posting
    i = j;
    if (++in_slice == kReceiptsPerSlice) {
      slice.reset();
      in_slice = 0;
    }
  }
  slice.reset();
  s.flush();
  if (!waiting(s).empty()) whole = false;
  if (!whole) {
    cx.dialogs->tell(
        "Nie wszystkie towary udało się zarejestrować, zrób przychód i ponów rejestrację",
        "Braki na stanach magazynowych");
    rej_par_check(cx, v);
  }
  return whole;
}

bool rej_par_delete(Context& cx, PostingView& v, const std::string& sprzedawca,
                    const std::string& paragon) {
  if (paragon.empty()) return false;
  if (!cx.dialogs->ask_yes_no("Czy rzeczywiście chcesz usunąć paragon: " + paragon +
                                  ", bo wystawiasz w jego miejsce fakturę VAT?",
                              "Jesteś pewien?!"))
    return false;
  if (trade::var_text(cx, "has_status").find('D') == std::string::npos) {
    cx.dialogs->tell("Wymagane uprawnienia 'D'-dyspozytor...", kRefused, 4);
    return false;
  }
  store::Session& s = *cx.session;
  trade::AreaGuard guard(s);
  for (const Line& l : waiting(s)) {
    if (l.sprzedawca != sprzedawca || l.paragon != paragon) continue;
    give_back(s, l.indeks, l.ilosc);
    if (s.go(l.recno, "PAR")) s.delete_record("PAR");
  }
  return rej_par_check(cx, v);
}

bool rej_par_kosmos(Context& cx, PostingView& v) {
  const std::string st = trade::var_text(cx, "has_status");
  if (st.find('A') == std::string::npos || st.find('D') == std::string::npos) return false;
  if (!cx.dialogs->ask_yes_no("Czy jesteś absolutnie i do końca przekonany, że wiesz co robisz?!",
                              "Ocipiałeś?!"))
    return false;
  store::Session& s = *cx.session;
  trade::AreaGuard guard(s);
  for (const Line& l : waiting(s)) {
    // the quantities go back, as deleting one receipt gives them back
    give_back(s, l.indeks, l.ilosc);
    if (s.go(l.recno, "PAR")) s.delete_record("PAR");
  }
  return rej_par_check(cx, v);
}

}  // namespace qel::pos
