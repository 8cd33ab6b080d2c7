#include "stock/stocktaking/rem_rej.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

#include "data/files.h"
#include "data/runtime.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/store/bound_fields.h"
#include "platform/store/index_set.h"
#include "platform/store/session.h"
#include "platform/store/slice_hold.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "stock/stocktaking/bound_field.h"
#include "stock/stocktaking/rem_rob.h"
#include "trade/posting/numbering.h"
#include "trade/posting/posting_journal.h"
#include "trade/posting/stock_card.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

constexpr const char* kList = "DOK_R";
// Cards worked under one hold of the reads: another station waits at most this long.
constexpr uint32_t kSlice = 256;

std::string two(int n) {
  return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

std::string dotted(Date d) {
  if (d.empty()) return "    .  .  ";
  const std::string t = d.dtos();
  return t.substr(0, 4) + "." + t.substr(4, 2) + "." + t.substr(6, 2);
}

int warehouse(Context& cx) {
  return static_cast<int>(trade::var_num(cx, "mag_akt", 1));
}

// A wait notice that closes when the work it covers ends, however it ends.
class WaitNotice {
 public:
  WaitNotice(Context& cx, const std::string& text) {
    if (cx.dialogs) n_ = cx.dialogs->notice(text);
  }
  ~WaitNotice() { n_.close(); }
  WaitNotice(const WaitNotice&) = delete;
  WaitNotice& operator=(const WaitNotice&) = delete;

 private:
  ui::Notice n_;
};

// The time stamp of a document after another stamped `before`: the first
// instant of the next second when the clock still shows `before`'s second,
// else the time now. Its own second either way.
DateTime stamp_after(Context& cx, DateTime before) {
  const DateTime now = cx.clock().now();
  if (now.date() != before.date() || now.msecs() / 1000 != before.msecs() / 1000) return now;
  return before.plus_msecs(1000 - before.msecs() % 1000);
}

// Until the clock shows `stamp`: a document is not let go with a time stamp
// still to come. The writes that do not need the stamp to be past go
// before this, so the pause is spent writing. The stamp is at most a second
// ahead: a clock set back meanwhile does not hold the station longer.
void wait_for(Context& cx, DateTime stamp) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1100);
  while (cx.clock().now() < stamp && std::chrono::steady_clock::now() < until) data::pause(cx, 20);
}

// FLUSH of every open table but the list (and `but`, when given): the list
// is this window's own work table, erased on closing and made again by the
// next registration, so forcing it to disk keeps nothing. The files of the
// tables flushed are forced together.
bool flush_but_list(store::Session& s, const std::string& but = {}) {
  return s.flush([&](const store::WorkArea& wa) {
    return wa.alias != kList && (but.empty() || wa.alias != but);
  });
}

// FLUSH of one open table and its index.
bool flush_one(store::Session& s, const std::string& alias) {
  return s.flush([&](const store::WorkArea& wa) { return wa.alias == alias; });
}

}  // namespace

StocktakingRegistration::StocktakingRegistration(Context& cx) : cx_(cx) {
  pole_data = cx_.clock().now().date();
}

StocktakingRegistration::~StocktakingRegistration() {
  store::Session& s = *cx_.session;
  if (s.area_of(kList) != 0) s.close(s.area_of(kList));
  if (!file_.empty()) {
    std::error_code ec;
    std::filesystem::remove(file_, ec);
    auto cdx = file_;
    std::filesystem::remove(cdx.replace_extension(".CDX"), ec);
    std::filesystem::remove(cdx.replace_extension(".cdx"), ec);
  }
}

bool StocktakingRegistration::open() {
  store::Session& s = *cx_.session;
  store::AreaGuard guard(s);
  if (s.area_of(kList) != 0) return false;  // another registration holds the name
  s.select(0);
  const int area = s.current();
  if (!data::open_dbf(cx_, data::data_file(cx_, "DOKUMENT").string(), "S", kList)) return false;
  const store::Structure fields = s.area(kList)->table->fields();
  s.close(area);
  // Seconds since midnight name it; a name already there moves on to a free one.
  const DateTime now = cx_.clock().now();
  int sec = static_cast<int>(now.msecs() / 1000) % 86400;
  std::error_code ec;
  std::filesystem::create_directories(data::data_file(cx_, "doks"), ec);
  for (int i = 0; i < 86400; ++i, sec = (sec + 1) % 86400) {
    file_ = data::data_file(cx_, "doks\\rtmp_" + std::to_string(sec) + ".DBF");
    if (!std::filesystem::exists(file_, ec)) break;
  }
  s.select(area);
  opened_ = s.create(file_, fields, kList);
  if (!opened_) {
    file_.clear();
    return false;
  }
  // Only this window reads the list, through this handle, and it is erased
  // on closing: its records may wait in memory.
  s.area(kList)->table->set_private(true);
  return true;
}

std::string StocktakingRegistration::caption() const {
  return "Rejestracja remanentu - Magazyn nr " + text::str(warehouse(cx_), 2, 0);
}

void StocktakingRegistration::get_pwr() {
  store::Session& s = *cx_.session;
  surpluses = shortages = 0;
  pole_pw = pole_rw = 0;
  if (!opened_) return;
  s.zap(kList);
  WaitNotice wait(cx_, "C Z E K A J . . . trwa pobieranie danych do rejestracji");
  const bool as_stock = trade::var_num(cx_, "glob_rem", 1) == 1;
  store::WorkArea* mg = s.area("MG");
  if (!mg) return;
  store::AreaGuard guard(s);
  std::optional<shell::lib::RecordGuard> back(std::in_place, s, "MG");
  const int order = s.order_number(*mg);
  s.set_order(*mg, 1);
  // The cards are read with the indexes checked once per slice of cards;
  // the list lines of a slice go out after it, with no reads held.
  struct Line {
    double ind, diff, price;
    Value nazwa, kod_prod, jm, lokal;
  };
  std::vector<Line> pending;
  const store::BoundFields out(
      s, kList, {"indeks", "nazwa", "kod_prod", "jedn_miary", "lokal", "ilosc", "cenaz"});
  auto write_pending = [&] {
    for (Line& l : pending)
      out.append({{0, Value(l.ind, 0)},
                  {1, std::move(l.nazwa)},
                  {2, std::move(l.kod_prod)},
                  {3, std::move(l.jm)},
                  {4, std::move(l.lokal)},
                  {5, Value(l.diff, 3)},
                  {6, Value(l.price, 4)}});
    pending.clear();
  };
  const BoundField stan_f(s, "MG", "stan"), rem_f(s, "MG", "remanent"), cenad_f(s, "MG", "cenad"),
      cenaz_f(s, "MG", "cenaz"), stan_wz_f(s, "MG", "stan_wz"), indeks_f(s, "MG", "indeks"),
      lokal_f(s, "MG", "lokal"), nazwa_f(s, "CN", "nazwa"), kod_prod_f(s, "CN", "kod_prod"),
      jm_f(s, "CN", "jedn_miary");
  uint32_t seen = 0;
  s.hold_reads(true);
  s.scan(*mg, [&] {
    if (++seen % kSlice == 0) {
      s.hold_reads(false);
      write_pending();
      s.hold_reads(true);
    }
    const double stan = stan_f.num();
    const double rem = rem_f.num();
    const double diff = trade::r3(count_figures(stan, rem, as_stock).counted - stan);
    if (diff == 0) return true;
    double price;
    if (diff > 0) {
      const double cenad = cenad_f.num();
      price = cenad > 0 ? cenad : cenaz_f.num();
      pole_pw += trade::r2(diff * price);
      ++surpluses;
    } else {
      price = stan != 0 ? trade::r2(stan_wz_f.num() / stan) : cenaz_f.num();
      pole_rw += trade::r2(-diff * price);
      ++shortages;
    }
    const double ind = indeks_f.num();
    const bool known = trade::seek_index(s, "CN", ind);
    auto t = [&](const BoundField& f) { return Value(known ? f.txt() : ""); };
    pending.push_back({ind, diff, price, t(nazwa_f), t(kod_prod_f),
                       Value(text::alltrim(t(jm_f).text()).substr(0, 3)), Value(lokal_f.txt())});
    return true;
  });
  s.hold_reads(false);
  write_pending();
  s.set_order(*mg, order);
  back.reset();
  s.go_top(kList);
}

bool StocktakingRegistration::post(bool receipt, DateTime& stamp) {
  store::Session& s = *cx_.session;
  const int mg = warehouse(cx_);
  const std::string sk = receipt ? "PW" : "RW";
  const DateTime start = cx_.clock().now();
  trade::DocumentPosting posting(cx_, sk + " " + std::to_string(mg) + " " + start.date().dtos() +
                                          " " + std::to_string(start.msecs()));
  if (!posting.held()) return false;
  const double number = trade::get_fnum(cx_, mg, sk);
  if (number < 0) return false;
  // A document after another takes a second of its own, the first instant
  // of the next one when the clock has not reached it yet. Its cards (no
  // stamp), its entry, its turnover lines and their forced writes go first;
  // the wait for that second, if any is left, comes after them, before the
  // entry is completed with the time now and the document let go.
  const bool after_other = !stamp.empty();
  stamp = after_other ? stamp_after(cx_, stamp) : start;
  std::vector<PostedLine> posted;
  double value = 0;
  bool ok = post_cards(receipt, sk, posted, value);
  const double ne = ok ? register_entry(stamp) : 0;
  const uint32_t rej_rec = s.recno("REJ");
  // From the turnover on the posting's reads are held to its end: the lines
  // appended go out in runs, their marks in the journal after them. It
  // reads nothing then but the turnover and the register, which its locks
  // keep from other stations anyway; the cards above it took their goods
  // under slices of their own.
  if (ok && ne != 0) posting.hold_reads();
  ok = ok && ne != 0 && post_turnover(posted, sk, ne, stamp);
  if (!ok) {
    posting.fail();
    posting.commit();
    return false;
  }
  flush_but_list(s, "REJ");
  const auto before_wait = std::chrono::steady_clock::now();
  wait_for(cx_, stamp);
  waited_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - before_wait).count();
  entry_values(rej_rec, number, sk, value);
  flush_one(s, "REJ");
  return posting.commit();
}

double StocktakingRegistration::register_entry(DateTime stamp) {
  return trade::open_entry(cx_, "REJ",
                           {{"data", Value(pole_data)},
                            {"data_rej", Value(stamp.date())},
                            {"godzina", Value(trade::time_of_day(stamp))},
                            {"time_rej", Value(stamp)}});
}

// The list lines of one kind onto their cards, each line's cost back into it.
bool StocktakingRegistration::post_cards(bool receipt, const std::string& sk,
                                         std::vector<PostedLine>& posted, double& value) {
  store::Session& s = *cx_.session;
  // The posting reads the document date from mm_data.
  const Value held_date = cx_.vars->get("mm_data");
  trade::set_var(cx_, "mm_data", Value(pole_data));
  const BoundField ilosc(s, kList, "ilosc"), indeks(s, kList, "indeks"), cenaz(s, kList, "cenaz");
  const BoundField stan(s, "MG", "stan"), card_indeks(s, "MG", "indeks");
  const store::BoundFields line_cost(s, kList, {"cenaz", "cenar"});
  // The goods card's fields the posting reads, found once for the run.
  const trade::CardGoodsFields goods_f(s);
  bool ok = true;
  // Each line's cost goes back into it once its run of cards is over: a
  // write of the list between two cards would send the first one's change
  // out alone (the files get our changes in the order made, so one table's
  // at a time wait), where cards side by side go out together.
  std::vector<std::pair<uint32_t, double>> costs;
  {
    // The posting holds the cards' file lock: under it the reads are held
    // and the index pages written once a slice. A step changes the cards.
    store::SliceHold slices(s, kSlice, {"MG"});
    s.go_top(kList);
    while (ok && !s.eof(kList)) {
      slices.step();
      const double diff = ilosc.num();
      if ((diff > 0) != receipt || diff == 0) {
        s.skip(1, kList);
        continue;
      }
      const uint32_t rec = s.recno(kList);
      const double ind = indeks.num(), q = std::fabs(diff);
      trade::set_var(cx_, "cen_zak", Value(0.0));
      // The goods read here, under the posting's locks, as upd_mg reads them.
      ok = trade::upd_mg(cx_, trade::MgLine{sk + ".", ind, q, cenaz.num(), 0, 0, 0, "PLN", "R"},
                         trade::card_goods(s, ind, goods_f));
      const double cost = trade::var_num(cx_, "cen_zak");
      costs.emplace_back(rec, cost);
      // The posting leaves the card current; another one only if it did not.
      const bool on_card =
          card_indeks.area() && !card_indeks.area()->eof && card_indeks.num() == ind;
      const double after = on_card || trade::seek_index(s, "MG", ind) ? stan.num() : 0;
      posted.push_back({ind, q, cost, after});
      value += cost * q;
      s.go(rec, kList);
      s.skip(1, kList);
    }
  }
  for (const auto& [rec, cost] : costs) {
    s.go(rec, kList);
    line_cost.replace({{0, Value(cost, 4)}, {1, Value(cost, 4)}});
  }
  cx_.vars->set("mm_data", held_date);
  return ok;
}

// The turnover lines of the cards posted, in the list's order.
bool StocktakingRegistration::post_turnover(const std::vector<PostedLine>& posted,
                                            const std::string& sk, double ne, DateTime stamp) {
  store::Session& s = *cx_.session;
  // Under the turnover's file lock, which the posting holds.
  store::SliceHold slices(s, kSlice, {"OBR"});
  for (const PostedLine& l : posted) {
    slices.step();
    if (!trade::post_append(cx_, "OBR",
                            {{"indeks", Value(l.indeks, 0)},
                             {"ilosc", Value(l.qty, 3)},
                             {"cenaz", Value(l.cost, 4)},
                             {"cenar", Value(l.cost, 4)},
                             {"cenat", Value(l.cost, 4)},
                             {"cenas", Value(0.0, 4)},
                             {"vat", Value(-2)},
                             {"rodzaj", Value(sk)},
                             {"data", Value(pole_data)},
                             {"num_ewid", Value(ne, 0)},
                             {"waluta", Value("PLN")},
                             {"time_rej", Value(stamp)},
                             {"stan", Value(l.after, 3)}}))
      return false;
  }
  return true;
}

void StocktakingRegistration::entry_values(uint32_t rej_rec, double number, const std::string& sk,
                                           double value) {
  store::Session& s = *cx_.session;
  const int mg = warehouse(cx_);
  const Date today = cx_.clock().now().date();
  const Value start = cx_.vars->get("rem_data");
  const Date started = start.is_date() ? start.date() : Date();
  s.go(rej_rec, "REJ");
  trade::post_replace(
      cx_, "REJ",
      {{"dokument", Value(trade::number_text(number, pole_data, "_" + two(mg), ""))},
       {"rodzaj", Value(sk)},
       {"kontrahent", Value(pole_ktr, 0)},
       {"dokument_k", Value("REMANENT")},
       {"z_dnia", Value(started)},
       {"wart_z", Value(trade::r2(value), 2)},
       {"wart_r", Value(trade::r2(value), 2)},
       {"wart_s", Value(0.0, 2)},
       {"data_rej", Value(today)},
       {"godzina", Value(trade::time_of_day(cx_.clock().now()))},
       {"user", Value(trade::var_text(cx_, "has_user"))},
       {"uwagi", Value("Remanent rozpoczęto dnia: " + dotted(started) +
                       " zakończono dnia: " + dotted(today))}});
}

bool StocktakingRegistration::bt_rej() {
  if (!opened_ || !can_register()) return false;
  if (!cx_.dialogs ||
      !cx_.dialogs->ask_yes_no("Czy jesteś pewien, że już można zarejestrować ten remanent?",
                               "UWAGA: tej operacji nie da się cofnąć!"))
    return false;
  bool posted = true;
  {
    WaitNotice wait(cx_, "C Z E K A J . . . trwa rejestracja remanentu...");
    // The second document takes a time stamp of its own, after the first's.
    DateTime stamp;
    if (surpluses != 0) posted = post(true, stamp);
    if (posted && shortages != 0) posted = post(false, stamp);
  }
  // A document not posted is undone whole; the stocktaking stays open, and
  // registering it again posts only the differences still there.
  if (!posted) {
    cx_.dialogs->tell(
        "Rejestracja remanentu nie powiodła się, remanent pozostaje otwarty - spróbuj ponownie...",
        "Nic z tego...", 4);
    return false;
  }
  const int mg = warehouse(cx_);
  read_rem(cx_, mg);
  trade::set_var(cx_, "rem_dataz", Value(cx_.clock().now().date()));
  trade::set_var(cx_, "rem_status", Value("REJ"));
  save_rem(cx_, mg);
  return true;
}

}  // namespace qel::stock
