/*
 * Turns the typed form into the stored fields of the product and its stock card. save_card seeks
 * the goods first, because part of what it writes is built from what CN holds now: a character of
 * uzup, status_6 and the "!!!" mark. CN is written next, and a failure there ends the save before
 * MG or the substitutes are touched. The season helpers share one rule, that a zero in any of the
 * four numbers means no window.
 */
#include "catalogue/main/card_save.h"

#include <algorithm>

#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/lookups.h"
#include "trade/trade_env.h"

namespace qel::catalogue {

namespace {

using trade::num;
using trade::txt;

// Stands in zamiennik, together with "!!!" in kod_zam, while the goods are left out of stock
// orders.
constexpr const char* kNoOrder = "NIE ZAMAWIAJ";

std::string trim(const std::string& s) {
  return text::alltrim(s);
}

// Empty for a date that does not exist, such as 31 April.
std::string date_text(int y, int m, int d) {
  const auto dt = Date::from_ymd(y, m, d);
  return dt ? text::dtoc(*dt) : std::string();
}

// Day 31 in April gives 30, and day 0 gives 1. 29 February is lowered even in a leap year, so that
// the stored day exists in whichever year the window is shown later.
int held_day(int day, int month, int year) {
  int d = std::clamp(day, 1, data::dni_mies(year, month));
  if (month == 2 && d == 29) d = 28;
  return d;
}

// The first flag set wins, so the order of the tests is a ranking: bub and prom together store
// "B".
std::string status_1(const CardForm& f) {
  if (f.bub) return "B";
  if (f.prom) return "P";
  if (f.rab) return "V";
  if (f.blocen) return "M";
  return "";
}

// The substitute chain: every product naming `code` as its substitute
// names `subst` afterwards, found through CNZ by its tag 5.
void follow_substitutes(store::Session& s, const std::string& code, const std::string& subst) {
  store::WorkArea* wa = s.area("CNZ");
  if (!wa || !s.set_order(*wa, 5)) return;
  const std::string key = text::upper(code);
  // Each replacement takes the record out of this key, so the same seek finds the next product
  // until none is left. This needs subst to differ from code by more than case; the count ends the
  // loop should the key not change.
  for (int guard = 0; guard < 100000 && s.seek(*wa, Value(key)); ++guard) {
    if (text::upper(txt(s, "CNZ", "zamiennik")) != key) break;
    // The store locks the record while it replaces it.
    if (!s.replace("CNZ", {{"zamiennik", Value(subst)}})) break;
  }
}

}  // namespace

Season stored_season(const Season& t, int year) {
  // One missing number drops the whole window, so that a half-typed one is not stored.
  if (t.d_od == 0 || t.m_od == 0 || t.d_do == 0 || t.m_do == 0) return {};
  Season s;
  // Months are held first because the day's limit depends on the month: day 31 of month 14 becomes
  // 31 December.
  s.m_od = std::clamp(t.m_od, 1, 12);
  s.m_do = std::clamp(t.m_do, 1, 12);
  s.d_od = held_day(t.d_od, s.m_od, year);
  s.d_do = held_day(t.d_do, s.m_do, year);
  return s;
}

SeasonLabels season_labels(const Season& s, int year) {
  if (s.d_od == 0 || s.m_od == 0 || s.d_do == 0 || s.m_do == 0) return {};
  const std::string start = date_text(year, s.m_od, s.d_od);
  const std::string end = date_text(year, s.m_do, s.d_do);
  if (end > start) return {start + " - " + end, ""};
  // A window from 15 November to 10 March is shown in two parts: 1 January to 10 March, then 15
  // November to 31 December.
  return {date_text(year, 1, 1) + " - " + end, "i " + start + " - " + date_text(year, 12, 31)};
}

std::string tyre_class(const std::string& code) {
  return shell::lib::typ_ozn(code);
}

bool save_card(Context& cx, const CardForm& f) {
  store::Session& s = *cx.session;
  store::WorkArea* cn = s.area("CN");
  if (!cn) return false;
  store::AreaGuard guard(s);
  s.set_order(*cn, 1);
  if (!s.seek(*cn, Value(text::str(f.indeks, 8)))) return false;

  // Read before the write replaces them. The padding to ten makes the fifth character readable
  // even when the stored text is short.
  const std::string old_uzup = text::pad_right(txt(s, "CN", "uzup"), 10);
  const std::string old_status_6 = trim(txt(s, "CN", "status_6"));
  const int year = cx.clock().now().date().year();
  const Season season = stored_season({f.d_od, f.m_od, f.d_do, f.m_do}, year);
  const bool season_on = season.d_od != 0;

  std::string zamiennik = trim(f.zamiennik);
  std::string kod_zam = f.kod_zam;
  // Ticking stock overrides the typed substitute. Unticking clears kod_zam only where CN still
  // carries "!!!", and a substitute typed in the meantime is kept unless it is the fixed text.
  if (f.stock) {
    zamiennik = kNoOrder;
    kod_zam = "!!!";
  } else if (trim(txt(s, "CN", "kod_zam")) == "!!!") {
    kod_zam = "";
    if (trim(zamiennik) == kNoOrder) zamiennik = "";
  }
  const std::string letter = text::pad_right(text::left(text::upper(f.fl), 1), 1);
  const std::string group = text::pad_left(text::left(trim(f.gr), 2), 2, '0');
  // Ten characters by position: service mark, letter, two-digit group, the old fifth character,
  // and five of kmr. With usluga, fl "a", gr "5", old fifth "C" and kmr "ab1" the result is
  // "UA05CAB1" and two blanks. pole_ref reads the same positions.
  const std::string uzup = std::string(f.usluga ? "U" : " ") + letter + group +
                           text::pad_right(text::substr(old_uzup, 4, 1), 1) +
                           text::pad_right(text::left(text::upper(trim(f.kmr)), 5), 5);

  trade::Fields v = {
      {"nazwa", Value(trim(f.nazwa))},
      {"nazwa_brd", Value(trim(f.nazwa_brd))},
      {"kod_prod", Value(trim(f.kod_prod))},
      {"kod_dostaw", Value(trim(f.kod_dostaw))},
      {"jedn_miary", Value(trim(f.jedn_miary))},
      {"jedn_m2", Value(trim(f.jedn_m2))},
      {"pkwiu", Value(trim(f.pkwiu))},
      {"producent", Value(trim(f.producent))},
      {"vat", Value(f.vat, 0)},
      {"dostawca", Value(f.dostawca, 0)},
      {"znacznik", Value(f.znacznik ? 1 : 0)},
      {"zestaw", Value(f.zestaw ? "Z" : "")},
  };
  // A kit with no kind chosen keeps the kind stored in CN; goods that are no kit have it cleared.
  if (f.zestaw) {
    if (f.typ_zest) v.emplace_back("typ_zest", Value(std::string(1, f.typ_zest)));
  } else {
    v.emplace_back("typ_zest", Value(""));
  }
  for (int i = 0; i < 6; ++i) v.emplace_back("info_" + std::to_string(i + 1), Value(f.info[i]));
  // dod_min and dod_max are stored as 0 without a window, so no seasonal limits outlive it.
  // status_3 is derived from the producer code on every save.
  v.insert(v.end(), {
                        {"uzup", Value(uzup)},
                        {"kat_tow", Value(f.kat_tow)},
                        {"gwar", Value(f.gwar, 0)},
                        {"blok_min", Value(f.saut ? "T" : "N")},
                        {"blok_typ", Value(f.taut ? "T" : "N")},
                        {"zamiennik", Value(zamiennik)},
                        {"kod_zam", Value(text::upper(kod_zam))},
                        {"blok_licz", Value(f.licz ? "T" : "N")},
                        {"time_upd", Value(cx.clock().now())},
                        {"user_upd", Value(trade::var_text(cx, "has_user"))},
                        {"marza", Value(f.marza, 3)},
                        {"marza_2", Value(f.marza_2, 3)},
                        {"status_3", Value(tyre_class(trim(f.kod_prod)))},
                        {"dod_d_od", Value(season.d_od)},
                        {"dod_m_od", Value(season.m_od)},
                        {"dod_d_do", Value(season.d_do)},
                        {"dod_m_do", Value(season.m_do)},
                        {"dod_min", Value(season_on ? f.dod_min : 0, 3)},
                        {"dod_max", Value(season_on ? f.dod_max : 0, 3)},
                        {"waga", Value(f.waga, 4)},
                        {"wag_op_pa", Value(f.pap, 3)},
                        {"wag_op_dr", Value(f.drew, 3)},
                        {"wag_op_op", Value(f.plas, 3)},
                        {"wag_op_in", Value(f.inn, 3)},
                        {"kwota_kgo", Value(f.kgo, 2)},
                        {"status_1", Value(status_1(f))},
                        {"status_2", Value(f.zmc ? "T" : "")},
                        {"status_5", Value(f.kolor)},
                        {"kod_nc", Value(text::upper(trim(f.kmr)))},
                        {"kat_1", Value(text::upper(f.kt))},
                    });
  // The serial flag (a kit's) and the fixed-asset mark stay.
  std::string status_6 = f.zestaw ? (f.seria ? "S" : "") : old_status_6;
  // blok decides only where the mark is empty or "X", so unticking it clears "X". Goods that are
  // no kit and hold "T" keep it even with blok ticked.
  if (status_6.empty() || status_6 == "X") status_6 = f.blok ? "X" : "";
  v.emplace_back("status_6", Value(status_6));
  {
    // The block gives the CN lock back before a lock on MG is asked for, so the two are not held
    // together.
    trade::RecordLock lock(s, "CN");
    if (!lock.held() || !s.replace("CN", v)) return false;
  }

  if (trade::is_open(s, "MG")) {
    // A missing card is appended with its index alone; the common write below then fills it like
    // an existing one.
    if (!trade::seek_index(s, "MG", f.indeks)) {
      s.append_blank("MG");
      trade::RecordLock lock(s, "MG");
      if (lock.held()) s.replace("MG", {{"indeks", Value(f.indeks, 0)}});
    }
    trade::RecordLock lock(s, "MG");
    if (lock.held())
      s.replace("MG", {{"cenas", Value(f.cenas, 4)},
                       {"cenab", Value(f.cenab, 4)},
                       {"cenar", Value(f.cenar, 4)},
                       {"lokal", Value(text::upper(trim(f.lokal)))},
                       {"lokal_rez", Value(text::upper(trim(f.lokal_rez)))},
                       {"stan_min", Value(f.stan_min, 3)},
                       {"stan_max", Value(f.stan_max, 3)},
                       {"stan_opt", Value(f.stan_opt, 3)},
                       {"typ_zam", Value(f.typ_zam)}});
  }
  s.flush();

  const std::string p = text::pad_right(f.kod_prod, 20);
  const std::string sub = text::pad_right(f.zamiennik, 20);
  // Codes equal but for case are left out, because replacing one by the other would leave the key
  // in place and the same record would be found again and again.
  if (!trim(p).empty() && !trim(sub).empty() && text::upper(p) != text::upper(sub)) {
    follow_substitutes(s, p, sub);
    s.flush();
  }
  return true;
}

bool store_marker(Context& cx, double ind, bool on) {
  store::Session& s = *cx.session;
  store::WorkArea* cn = s.area("CN");
  if (!cn) return false;
  // No AreaGuard is set here, so CN is left on tag 1 at the goods sought.
  s.set_order(*cn, 1);
  if (!s.seek(*cn, Value(text::str(ind, 8)))) return false;
  trade::RecordLock lock(s, "CN");
  const bool ok = lock.held() && s.replace("CN", {{"znacznik", Value(on ? 1 : 0)}});
  s.flush();
  return ok;
}

}  // namespace qel::catalogue
