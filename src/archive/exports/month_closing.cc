/*
 * Closes a month in one locked pass over the stock cards and then saves the new active month.
 * start_closing checks the month and asks the user, then close_month takes the lock, compares the
 * active month with the warehouse's file and draws a document number. For each card closed_card
 * computes the new field values and adds any write-off to a shared Totals, from which write_zc
 * makes the document. The month's file is written last, and its result decides whether the closing
 * counts as done.
 */
#include "archive/exports/month_closing.h"

#include <array>
#include <cmath>
#include <vector>

#include "data/files.h"
#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/store/session.h"
#include "platform/store/table.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/dates.h"
#include "trade/posting/numbering.h"
#include "trade/posting/posting_journal.h"
#include "trade/trade_env.h"

namespace qel::archive::exports {

using store::KeepPlace;

namespace {

// The third letter of each name must be the "m" of the monthly counter: CardFields replaces it
// with "r" to find the yearly one, so "spm_wz" leads to "spr_wz".
constexpr const char* kMonthCounters[] = {"spm",      "prm",      "rom",      "zwm",    "spm_wz",
                                          "spm_wz_2", "spm_wr",   "spm_ws",   "prm_wz", "prm_wz_2",
                                          "prm_ws",   "rom_wz",   "rom_wz_2", "rom_wr", "rom_ws",
                                          "zwm_wz",   "zwm_wz_2", "zwm_wr",   "zwm_ws"};

// Steps back one day from the first of the next month, so leap years need no table: for February
// 2024 it goes from 1 March to 29 February. The month must be 1 to 12, because the result of
// from_ymd is dereferenced unchecked.
Date last_day(int year, int month) {
  const Date first =
      month == 12 ? *Date::from_ymd(year + 1, 1, 1) : *Date::from_ymd(year, month + 1, 1);
  return Date::from_jdn(first.jdn() - 1);
}

std::string two(int v) {
  return (v < 10 ? "0" : "") + std::to_string(v);
}

std::string folder_of(int mg) {
  return "MAG_" + two(mg) + "\\";
}

// True when the card's CN record has an uzup text beginning with "U". The seek moves the place in
// CN, which is why close_month keeps that place around the pass.
bool is_service(store::Session& s, double indeks) {
  return trade::is_open(s, "CN") && trade::seek_index(s, "CN", indeks) &&
         trade::txt(s, "CN", "uzup").rfind('U', 0) == 0;
}

// Summed over the whole pass by closed_card; write_zc turns the sums into the REJ entry and each
// pair in lines into one OBR record.
struct Totals {
  double cost = 0, cost_2 = 0, retail = 0;
  std::vector<std::pair<double, double>> lines;  // index, value
};

// The fields of MG that the closing reads and writes, by number: the pass
// touches every card, so names are looked up once.
struct CardFields {
  explicit CardFields(const store::Table& t) {
    auto at = [&](const std::string& n) { return t.field_index(n); };
    for (int h = 0; h < 3; ++h)
      for (int i = 1; i <= 9; ++i) hist[h][i] = at(std::string(kHistory[h]) + std::to_string(i));
    // month[c] and year[c] belong to the same counter, so one loop can clear both.
    for (size_t c = 0; c < std::size(kMonthCounters); ++c) {
      std::string y = kMonthCounters[c];
      y[2] = 'r';
      month[c] = at(kMonthCounters[c]);
      year[c] = at(y);
    }
    for (auto [to, name] : {std::pair{&stan, "stan"},
                            {&wz, "stan_wz"},
                            {&wz2, "stan_wz_2"},
                            {&ws, "stan_ws"},
                            {&rm, "roznice_m"},
                            {&rr, "roznice_r"},
                            {&indeks, "indeks"},
                            {&spm, "spm"},
                            {&rom, "rom"},
                            {&prm, "prm"},
                            {&spm_wz, "spm_wz"},
                            {&rom_wz, "rom_wz"},
                            {&pm, "stan_pm"},
                            {&pm_wz, "stan_pm_wz"},
                            {&pm_wz2, "st_pm_wz_2"},
                            {&pr, "stan_pr"},
                            {&pr_wz, "stan_pr_wz"},
                            {&pr_wz2, "st_pr_wz_2"}})
      *to = at(name);
  }
  // A negative number marks a field the table lacks. close_month asks this before the pass, so a
  // table without one of the fields ends the closing with no card changed.
  bool complete() const {
    for (const auto& h : hist)
      for (int i = 1; i <= 9; ++i)
        if (h[i] < 0) return false;
    for (size_t c = 0; c < std::size(kMonthCounters); ++c)
      if (month[c] < 0 || year[c] < 0) return false;
    for (int f : {stan, wz, wz2, ws, rm, rr, indeks, spm, rom, prm, spm_wz, rom_wz, pm, pm_wz,
                  pm_wz2, pr, pr_wz, pr_wz2})
      if (f < 0) return false;
    return true;
  }
  static constexpr const char* kHistory[3] = {"roz_i_", "zak_i_", "roz_w_"};
  // The second subscript equals the digit in the field name, 1 to 9; column 0 is not used.
  int hist[3][10] = {};
  int month[std::size(kMonthCounters)] = {}, year[std::size(kMonthCounters)] = {};
  int stan = -1, wz = -1, wz2 = -1, ws = -1, rm = -1, rr = -1, indeks = -1, spm = -1, rom = -1,
      prm = -1, spm_wz = -1, rom_wz = -1, pm = -1, pm_wz = -1, pm_wz2 = -1, pr = -1, pr_wz = -1,
      pr_wz2 = -1;
};

// One card: its new values, its write-off added to the totals.
std::vector<std::pair<int, Value>> closed_card(store::Session& s, const store::Table& t,
                                               const CardFields& k, bool january, Totals& tot) {
  // Values are only collected here and written by the caller's replace, so every t.get below still
  // reads the old card. That lets the history take the counters although the same list sets them
  // to zero.
  std::vector<std::pair<int, Value>> f;
  // The longest list, for a zero-stock card in January, has 76 entries: 27 for history, 38 for
  // counters, 5 for the write-off and 6 for the opening stock.
  f.reserve(90);
  auto n = [&](int field) { return t.get(field).number(); };
  // Each history value moves up one place, so old 8 becomes 9 and old 9 drops out; place 1 is
  // filled from the month's counters just below.
  for (const auto& h : k.hist)
    for (int i = 9; i >= 2; --i) f.emplace_back(h[i], t.get(h[i - 1]));
  f.emplace_back(k.hist[0][1], Value(n(k.spm) + n(k.rom), 3));
  f.emplace_back(k.hist[1][1], Value(n(k.prm), 3));
  f.emplace_back(k.hist[2][1], Value(n(k.spm_wz) + n(k.rom_wz), 3));
  for (size_t c = 0; c < std::size(kMonthCounters); ++c) {
    f.emplace_back(k.month[c], Value(0.0, 3));
    // The yearly counters restart only when the new month is January; in other months they are
    // left as they are.
    if (january) f.emplace_back(k.year[c], Value(0.0, 3));
  }
  const double stan = n(k.stan);
  double wz = n(k.wz), wz2 = n(k.wz2);
  // Only a card with no stock gives up its remaining value; on any other card the values and
  // roznice_m stay. With stan 0, stan_wz 2.5 and roznice_m -0.5, cost grows by 2 and the card gets
  // a line of 2.
  if (stan == 0) {
    const double rm = n(k.rm);
    tot.cost += wz + rm;
    tot.cost_2 += wz2;
    tot.retail += n(k.ws);
    const double ind = n(k.indeks);
    // A service card gets no line of its own, though its amounts have already gone into the
    // totals.
    if ((rm != 0 || wz != 0) && !is_service(s, ind)) tot.lines.emplace_back(ind, text::r3(rm + wz));
    // The locals are cleared too, because the opening stock below must match the zeros written to
    // the card.
    wz = wz2 = 0;
    for (int c : {k.wz, k.ws, k.wz2, k.rm}) f.emplace_back(c, Value(0.0, 4));
    if (january) f.emplace_back(k.rr, Value(0.0, 4));
  }
  f.emplace_back(k.pm, Value(stan, 3));
  f.emplace_back(k.pm_wz, Value(wz, 4));
  f.emplace_back(k.pm_wz2, Value(wz2, 4));
  if (january) {
    f.emplace_back(k.pr, Value(stan, 3));
    f.emplace_back(k.pr_wz, Value(wz, 4));
    f.emplace_back(k.pr_wz2, Value(wz2, 4));
  }
  return f;
}

// Writes the REJ entry first, since the number it returns ties the OBR lines to it through
// num_ewid. The caller must hold the posting lock. False means that the entry or one of its lines
// could not be written.
bool write_zc(Context& cx, const ClosingDates& d, int closed_month, double number,
              const std::string& series, DateTime stamp, const Totals& t) {
  store::Session& s = *cx.session;
  char num[16];
  // The number is right-aligned to five places and followed by a two-digit year: 57 in 2024 begins
  // "   57/24/".
  std::snprintf(num, sizeof num, "%5lld", static_cast<long long>(number));
  const std::string dokument = std::string(num) + "/" + two(cx.clock().today().year() - 2000) +
                               "/" + text::pad_right(series, 3);
  const double cost = text::r3(t.cost);
  const double ne = trade::open_entry(cx, "REJ",
                                      {{"data_rej", Value(cx.clock().today())},
                                       {"godzina", Value(trade::time_of_day(cx.clock().now()))},
                                       {"data", Value(d.closing)},
                                       {"rodzaj", Value("ZC")},
                                       {"dokument", Value(dokument)},
                                       {"dokument_k", Value("ROZNICE-" + two(closed_month))},
                                       {"time_rej", Value(stamp)},
                                       {"wart_z", Value(cost, 3)},
                                       {"wart_r", Value(cost, 3)},
                                       {"wart_z_bis", Value(text::r3(t.cost_2), 3)},
                                       {"wart_s", Value(text::r3(t.retail), 3)},
                                       {"user", Value(trade::var_text(cx, "has_user"))}});
  if (ne <= 0) return false;
  for (const auto& [ind, v] : t.lines) {
    if (!s.append_blank("OBR")) return false;
    // The sign goes into ilosc and cenar keeps the size: a value of -12.5 becomes quantity -1 at
    // 12.5.
    if (!s.replace("OBR", {{"num_ewid", Value(ne, 0)},
                           {"data", Value(d.closing)},
                           {"rodzaj", Value("ZC")},
                           {"time_rej", Value(stamp)},
                           {"indeks", Value(ind, 0)},
                           {"ilosc", Value(v < 0 ? -1.0 : 1.0, 3)},
                           {"cenaz", Value(v, 4)},
                           {"cenar", Value(std::fabs(v), 4)}}))
      return false;
  }
  return true;
}

}  // namespace

// The closed month is the one before m, and its year comes from today unless the active month
// corrects it. For m = 1 in January 2024 the document is dated 31 December 2023 and the new year
// is 2024.
ClosingDates closing_dates(int m, Date today, int active_month, int active_year) {
  const int closed = m == 1 ? 12 : m - 1;
  int year = today.year();
  // January and February look back to the December just past, while a December closed before the
  // year ends keeps today's year.
  if (m == 1 && today.month() <= 2) --year;
  // Late: the closed month is the active one of another year than the rule gives.
  if (closed == active_month && active_year > 0 && active_year != year) year = active_year;
  return {last_day(year, closed), m == 1 ? year + 1 : year};
}

std::string start_caption(int m) {
  return m == 1 ? "Start procedury zakończenia roku" : "Start procedury zakończenia miesiąca";
}

std::string new_month_label(Context& cx, int m) {
  if (m < 1 || m > 12) return "";
  const ClosingDates d =
      closing_dates(m, cx.clock().today(), static_cast<int>(trade::var_num(cx, "mmm_miesiac")),
                    static_cast<int>(trade::var_num(cx, "mmm_rok")));
  return shell::lib::mies(m) + " " + std::to_string(d.year);
}

std::pair<int, int> saved_month(Context& cx, int mg) {
  const std::string file = folder_of(mg) + "MIESIAC.MEM";
  if (!data::data_file_exists(cx, file)) return {0, 0};
  // Restored into a store of its own, so the session's current month variables are not overwritten
  // by the reading.
  vars::VarStore v;
  if (!v.restore(data::data_file(cx, file))) return {0, 0};
  return {static_cast<int>(v.get("mmm_miesiac").number()),
          static_cast<int>(v.get("mmm_rok").number())};
}

// Asks nothing and can run without dialogs. Every early return leaves done false and the session's
// month variables unchanged, since those are set only after the pass and the document.
ClosingResult close_month(Context& cx, int m, const std::function<void(int)>& progress) {
  ClosingResult r;
  store::Session& s = *cx.session;
  const int mg = static_cast<int>(trade::var_num(cx, "mag_akt"));
  const int active_m = static_cast<int>(trade::var_num(cx, "mmm_miesiac"));
  const int active_y = static_cast<int>(trade::var_num(cx, "mmm_rok"));
  trade::PostingLock lock(cx);
  if (!lock.held()) return r;
  // Another station may have closed this month while the question was open.
  const auto [file_m, file_y] = saved_month(cx, mg);
  // A file month of 0 means none was saved, and then there is nothing to compare and the closing
  // goes on.
  if (file_m != 0 && (file_m != active_m || file_y != active_y)) {
    if (cx.dialogs)
      cx.dialogs->tell("Ten miesiąc zamknięto już na innym stanowisku - otwórz magazyn ponownie...",
                       "Nic z tego....", 4);
    return r;
  }
  const ClosingDates d = closing_dates(m, cx.clock().today(), active_m, active_y);
  r.zc_number = trade::get_fnum(cx, mg, "ZC");
  if (r.zc_number < 0) return r;
  const std::string series = trade::var_text(cx, "glob_opis");
  const DateTime stamp = cx.clock().now();
  const bool january = m == 1;
  Totals t;
  {
    // The pass moves through MG and is_service seeks in CN, so both places are kept for the length
    // of this block.
    KeepPlace keep(s, "MG");
    KeepPlace keep_cn(s, "CN");
    store::WorkArea& wa = *s.area("MG");
    const CardFields k(*wa.table);
    if (!k.complete()) return r;
    s.set_order(wa, 0);
    int left = static_cast<int>(s.reccount("MG"));
    bool ok = true;
    s.scan(wa, [&] {
      ok = s.begin_change(wa);
      if (ok) {
        // Read again under the change's lock before the new values are computed.
        const bool written = wa.table->replace(closed_card(s, *wa.table, k, january, t));
        // The change is ended even when the write failed, with the outcome passed on, so that no
        // card is left in an open change.
        ok = s.end_change(wa, written) && written;
      }
      ++r.cards;
      if (progress) progress(--left);
      return ok;
    });
    if (!ok) return r;
  }
  r.cost = text::r3(t.cost);
  r.cost_2 = text::r3(t.cost_2);
  r.retail = text::r3(t.retail);
  r.lines = static_cast<int>(t.lines.size());
  // The retail sum alone makes no document; one of the two costs must differ from zero.
  if (r.cost != 0 || r.cost_2 != 0) {
    if (!write_zc(cx, d, m == 1 ? 12 : m - 1, r.zc_number, series, stamp, t)) return r;
    r.zc_written = true;
  }
  // Cards and document are flushed before the month's file is saved, because that file is what
  // tells other stations the month is closed.
  s.flush();
  // Both variables must be set before the save, which takes their values from this store.
  cx.vars->set("mmm_miesiac", Value(m));
  cx.vars->set("mmm_rok", Value(d.year));
  r.done = cx.vars->save(data::data_file(cx, folder_of(mg) + "MIESIAC.MEM"),
                         vars::Selection::list({"mmm_miesiac", "mmm_rok"}));
  return r;
}

ClosingResult start_closing(Context& cx, int m, const std::function<void(int)>& progress) {
  if (m < 1 || m > 12) {
    if (cx.dialogs) cx.dialogs->tell("Podaj lepszy, nowy miesiąc...", "Nic z tego....", 4);
    return {};
  }
  ui::MessageRequest q;
  q.text =
      "Jesteś pewien? To zablokuje możliwość wystawiania dokumentów pod datą poprzedniego "
      "miesiąca";
  q.title = "Przemyśl to przez chwilę...";
  q.buttons = ui::Buttons::YesNo;
  q.icon = ui::Icon::Stop;
  q.default_button = 2;
  // Without a dialog service nobody can answer Yes, so nothing is closed; the second button is the
  // default, so a stray Enter does not confirm.
  if (!cx.dialogs || cx.dialogs->message(q) != ui::Answer::Yes) return {};
  return close_month(cx, m, progress);
}

}  // namespace qel::archive::exports
