/*
 * Fills two work cursors for printing: ROBD with the lines of an order from ZLO, ZLOD and REZ, and
 * KCP with its time records from LISTA_ZL. create_robd has to succeed before rebuild_robd can fill
 * the cursor, and number_line_groups then works on the rows that are there. The builders first
 * collect record numbers through records_of and only afterwards go to each record, so moving,
 * changing or deleting records does not upset the walk. Booked minutes from LISTA_ZL reach the
 * ROBD lines through their running number.
 */
#include "service/workshop/print_lines.h"

#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "service/tables/work_cursor.h"
#include "service/workshop/labour_rates.h"
#include "service/workshop/workshop_tables.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

using store::Fields;
using store::num;
using store::Session;
using store::txt;
using store::val;

// Counted against operation and additional lines only, not parts: 5 such lines and 3 parts get 11
// blank rows, 19 rows in all.
constexpr int kBlankRowsUpTo = 16;
constexpr int kKcpRowsUpTo = 6;
constexpr int kNamedGroups = 4;

// Seconds since midnight of "HH:MM[:SS]"; -1 when it is no time.
int seconds_of(const std::string& t) {
  const std::string s = text::alltrim(t);
  int h = 0, m = 0, sec = 0;
  char c1 = 0, c2 = 0;
  // "8:30" reads 3 items and gives 30600, "07:45:30" reads 5 and gives 27930. A blank time reads
  // none and ends as -1, which minutes_worked turns into 0 minutes.
  const int n = std::sscanf(s.c_str(), "%d%c%d%c%d", &h, &c1, &m, &c2, &sec);
  if (n < 3 || c1 != ':' || (n == 5 && c2 != ':')) return -1;
  if (n < 5) sec = 0;
  return h * 3600 + m * 60 + sec;
}

// The position comes first and the order second, six characters each. records_of tells this key
// from a bare order number by its length, so the widths must stay as they are.
std::string key_of(double pozycja, double zlecenie) {
  return text::str(pozycja, 6) + text::str(zlecenie, 6);
}

// The record numbers of `alias` whose tag-1 key begins with `key`.
std::vector<uint32_t> records_of(Session& s, const char* alias, const std::string& key) {
  // A list of numbers rather than a live walk, because callers move the record pointer and may
  // replace or delete what they visit. A table that is not open gives an empty list, so its lines
  // are simply absent from the print.
  std::vector<uint32_t> recs;
  if (!trade::is_open(s, alias)) return recs;
  store::WorkArea* wa = s.area(alias);
  s.set_order(*wa, 1);
  // A key of six characters is an order number alone, as for LISTA_ZL; a longer one is position
  // plus order, and both fields are compared.
  const int width = static_cast<int>(key.size());
  auto prefix = [&] {
    const double poz = num(s, alias, "pozycja");
    const double zl = num(s, alias, "zlecenie");
    return width == 6 ? text::str(zl, 6) : key_of(poz, zl);
  };
  // Equal keys stand together in the order of tag 1, so the first record with another prefix ends
  // the walk.
  if (s.seek(*wa, Value(key)))
    for (; !s.eof(alias) && prefix() == key; s.skip(1, alias)) recs.push_back(s.recno(alias));
  return recs;
}

// Minutes booked against each running number of the order.
std::map<int, double> minutes_by_operation(Session& s, double zlecenie) {
  // Several records of one czynnosc add up: 8:00 to 9:30 and 10:00 to 10:15 give 105 minutes under
  // that number.
  std::map<int, double> m;
  for (uint32_t rec : records_of(s, "LISTA_ZL", text::str(zlecenie, 6))) {
    s.go(rec, "LISTA_ZL");
    m[static_cast<int>(num(s, "LISTA_ZL", "czynnosc"))] +=
        minutes_worked(txt(s, "LISTA_ZL", "start"), txt(s, "LISTA_ZL", "stop"));
  }
  return m;
}

bool is_hd(Session& s, const char* alias) {
  return text::alltrim(txt(s, alias, "stat_hd")) == "HD";
}

// Price, quantity and value of an operation or additional line by its unit.
void price_line(Context& cx, Session& s, const char* alias, Fields& f) {
  const std::string unit = text::alltrim(txt(s, alias, "jedn_miary"));
  const double jednostki = num(s, alias, "jednostki");
  // The unit decides what jednostki means. For "mag" it is a quantity priced by wskaznik; for
  // "###" it is itself the price of a single piece; for other units it is a quantity priced by the
  // labour rate for stawka.
  double ilosc = jednostki, cenas = 0;
  if (unit == "mag") {
    cenas = num(s, alias, "wskaznik");
  } else if (unit == "###") {
    ilosc = 1;
    cenas = jednostki;
  } else {
    cenas = labour_rate(cx, txt(s, alias, "stawka"), vars::var_text(cx, "glob_st_k"));
  }
  // The two discounts are added, not applied one after the other, and the unit price is rounded
  // before it is multiplied. With cenas 100, rabat 10 and rabat_dod 5, cenar is 85.00 and 2.5
  // units are worth 212.50.
  const double cenar =
      trade::r2(cenas * (100 - num(s, alias, "rabat") - num(s, alias, "rabat_dod")) / 100);
  f.insert(f.end(), {{"ilosc", Value(ilosc, 3)},
                     {"cenas", Value(cenas, 2)},
                     {"cenar", Value(cenar, 2)},
                     {"wartosc", Value(trade::r2(ilosc * cenar), 2)}});
}

Fields work_line(Context& cx, Session& s, const char* alias, const char* typ, int lp) {
  // The part of a row that ZLO and ZLOD share; alias must already stand on the record. rekord
  // keeps the source record number, and vat comes from one variable for all work, unlike parts,
  // which take it from CN.
  Fields f = {{"typ_rek", Value(typ)},
              {"rekord", Value(static_cast<double>(s.recno(alias)), 0)},
              {"licz_porz", Value(lp)},
              {"vat", Value(vars::var_num(cx, "glob_vat_A", 23), 0)}};
  for (const char* n : {"jednostki", "stawka", "wskaznik", "mechanik", "mech_2", "mech_3", "mech_4",
                        "mech_5", "jedn_miary", "typ_oper", "tw", "rabat", "rabat_dod", "ssl"})
    f.emplace_back(n, val(s, alias, n));
  price_line(cx, s, alias, f);
  return f;
}

Fields operation_row(Context& cx, Session& s, int lp) {
  Fields f = work_line(cx, s, "ZLO", "1", lp);
  const std::string kod = txt(s, "ZLO", "kod");
  f.emplace_back("kod", Value(kod));
  // Only a filled kod that OPER knows brings descriptions; otherwise the row is still printed,
  // with its kod alone.
  if (trade::is_open(s, "OPER") && trade::seek_in(s, "OPER", 1, Value(kod)) &&
      !text::alltrim(kod).empty()) {
    f.emplace_back("opis_1", val(s, "OPER", "opis_1"));
    f.emplace_back("opis_2", val(s, "OPER", "opis_2"));
  }
  return f;
}

Fields additional_row(Context& cx, Session& s, int lp) {
  Fields f = work_line(cx, s, "ZLOD", "2", lp);
  for (const char* n : {"opis_1", "opis_2", "oper_mb"}) f.emplace_back(n, val(s, "ZLOD", n));
  // An additional line has no catalogue code, so the kod column carries its kind text. typ_oper is
  // trimmed because additional_kind compares it with whole one-letter strings.
  f.emplace_back("kod", Value(additional_kind(cx, text::alltrim(txt(s, "ZLOD", "typ_oper")),
                                              txt(s, "ZLOD", "oper_mb"))));
  return f;
}

// The part's cenar brought up to date in REZ, then its row.
Fields part_row(Session& s) {
  // REZ must stand on the part's record. With status_1 "V" in CN the price is kept without
  // discount and blok_r is "T"; otherwise both discounts apply, so cenas 40 with 10 and 5 gives
  // 34.00. A cenas of 0 leaves the stored cenar alone.
  const double indeks = num(s, "REZ", "indeks");
  const bool card = trade::seek_index(s, "CN", indeks);
  const double cenas = num(s, "REZ", "cenas");
  std::string blok = "N";
  if (cenas != 0) {
    const bool kept = card && text::alltrim(txt(s, "CN", "status_1")) == "V";
    blok = kept ? "T" : "N";
    const double cenar =
        kept ? cenas
             : trade::r2(cenas * (100 - num(s, "REZ", "rabat") - num(s, "REZ", "rabat_dod")) / 100);
    // An unchanged price takes no lock and writes nothing. When the lock is not held, REZ keeps
    // its old cenar and the print goes on.
    if (num(s, "REZ", "cenar") != cenar) {
      store::RecordLock lock(s, "REZ");
      if (lock.held()) s.replace("REZ", {{"cenar", Value(cenar, 2)}});
    }
  }
  // Read again after the update, so that the row and its wartosc agree with what REZ really holds,
  // whether or not the write took place.
  const double ilosc = num(s, "REZ", "ilosc"), cenar = num(s, "REZ", "cenar");
  Fields f = {{"typ_rek", Value("3")},
              {"rekord", Value(static_cast<double>(s.recno("REZ")), 0)},
              {"indeks", Value(indeks, 0)},
              {"opis_1", Value(card ? txt(s, "CN", "nazwa") : "")},
              {"kod_prod", Value(card ? txt(s, "CN", "kod_prod") : "")},
              {"vat", Value(card ? num(s, "CN", "vat") : 0, 0)},
              {"blok_r", Value(blok)},
              {"wartosc", Value(trade::r2(ilosc * cenar), 2)}};
  for (const char* n : {"ilosc", "cenas", "cenar", "rabat", "rabat_dod", "ssl", "rezerwacja",
                        "gotowe", "realizacja", "cenaz", "cenab", "magazyn", "firma", "system",
                        "stat_zam", "zestaw", "lokal"})
    f.emplace_back(n, val(s, "REZ", n));
  return f;
}

bool add_row(Session& s, const char* alias, const Fields& f) {
  return s.append_blank(alias) && s.replace(alias, f);
}

// An empty name when SPRAC is not open or does not know the code; the caller still makes its row.
std::string staff_name(Session& s, double code) {
  if (!trade::is_open(s, "SPRAC") || !trade::seek_in(s, "SPRAC", 1, Value(text::str(code, 6))))
    return "";
  return text::alltrim(txt(s, "SPRAC", "imie")) + " " + text::alltrim(txt(s, "SPRAC", "nazwisko"));
}

}  // namespace

double minutes_worked(const std::string& start, const std::string& stop) {
  // "07:45" to "08:00:30" gives 15.5. The texts carry no date, so a stop after midnight counts as
  // before the start and gives 0.
  const int a = seconds_of(start), b = seconds_of(stop);
  if (a < 0 || b < 0 || b < a) return 0;
  return (b - a) / 60.0;
}

std::string additional_kind(const Context& cx, const std::string& typ_oper,
                            const std::string& oper_mb) {
  // typ_oper is tested before oper_mb: an "M" or "O" line gets its own text even when oper_mb is
  // filled.
  if (typ_oper == "M") return "materiał";
  if (typ_oper == "O") return vars::var_text(cx, "std_usl_obc");
  if (text::alltrim(oper_mb).empty()) return "usługa";
  // The padding keeps each substr within the text, since a start past the end would throw.
  // "12345678" becomes "12-3456-78"; a shorter text ends in spaces.
  const std::string m = oper_mb + std::string(8, ' ');
  return m.substr(0, 2) + "-" + m.substr(2, 4) + "-" + m.substr(6, 2);
}

bool create_robd(Context& cx) {
  Session& s = *cx.session;
  if (!work_cursor(s, "ROBD", structure_of(robd_cursor()), kRobdArea)) return false;
  // Only the first tag is built here; number_line_groups later selects it by the name rbd1.
  const SiblingTag& t = robd_cursor().tags[0];
  return s.index_on(*s.area("ROBD"), std::string(t.name), std::string(t.key), "");
}

int rebuild_robd(Context& cx, double pozycja, double zlecenie) {
  Session& s = *cx.session;
  if (!trade::is_open(s, "ROBD")) return -1;
  trade::AreaGuard back(s);
  s.zap("ROBD");
  // One numbering runs through operations and then additional lines. Rows marked "HD" are left out
  // and use up no number.
  int lp = 0;
  // Held in memory until the minutes are known, then written in the same sequence.
  std::vector<Fields> work;
  for (uint32_t rec : records_of(s, "ZLO", key_of(pozycja, zlecenie))) {
    s.go(rec, "ZLO");
    if (!is_hd(s, "ZLO")) work.push_back(operation_row(cx, s, ++lp));
  }
  for (uint32_t rec : records_of(s, "ZLOD", key_of(pozycja, zlecenie))) {
    s.go(rec, "ZLOD");
    if (!is_hd(s, "ZLOD")) work.push_back(additional_row(cx, s, ++lp));
  }
  const std::map<int, double> minutes = minutes_by_operation(s, zlecenie);
  for (size_t i = 0; i < work.size(); ++i) {
    // Position i + 1 equals the row's licz_porz, so time booked on czynnosc 3 lands on the third
    // line. This holds only while work has one entry for each number given out.
    const auto m = minutes.find(static_cast<int>(i) + 1);
    work[i].emplace_back("czas_real", Value(m == minutes.end() ? 0.0 : m->second, 2));
    add_row(s, "ROBD", work[i]);
  }
  // Parts follow the work lines without a running number and do not count in the result.
  for (uint32_t rec : records_of(s, "REZ", key_of(pozycja, zlecenie))) {
    s.go(rec, "REZ");
    if (!is_hd(s, "REZ")) add_row(s, "ROBD", part_row(s));
  }
  for (int i = lp; i < kBlankRowsUpTo; ++i) s.append_blank("ROBD");
  return lp;
}

int number_line_groups(Context& cx) {
  Session& s = *cx.session;
  // Cleared before anything else, so that a print with fewer groups shows no name left from an
  // earlier one, even when ROBD is not open.
  for (int i = 1; i <= kNamedGroups; ++i) vars::set_var(cx, "ssl_" + std::to_string(i), Value(""));
  if (!trade::is_open(s, "ROBD")) return 0;
  trade::AreaGuard back(s);
  store::WorkArea* wa = s.area("ROBD");
  // Numbers are given in the order of this tag, hence by group text and not by the order in which
  // rows were added. The walk writes only ssl_num, which is not part of the tag's key.
  s.set_order(*wa, "rbd1");
  // Texts past the fourth get numbers of their own but no name to print.
  std::map<std::string, int> given;
  int last = 0;
  std::vector<uint32_t> unnamed;
  for (s.go_top("ROBD"); !s.eof("ROBD"); s.skip(1, "ROBD")) {
    const std::string g = text::alltrim(txt(s, "ROBD", "ssl"));
    if (g.empty()) {
      // Rows without a group text, among them the blank filler rows, wait until the number of
      // named groups is known.
      unnamed.push_back(s.recno("ROBD"));
      continue;
    }
    auto it = given.find(g);
    if (it == given.end()) {
      it = given.emplace(g, ++last).first;
      if (last <= kNamedGroups) vars::set_var(cx, "ssl_" + std::to_string(last), Value(g));
    }
    s.replace("ROBD", {{"ssl_num", Value(it->second)}});
  }
  // The rows without a text share one number after the named groups: with groups "A" and "B" these
  // get 1 and 2, the rest get 3, and 3 is returned.
  const int rest = last + 1;
  for (uint32_t rec : unnamed) {
    s.go(rec, "ROBD");
    s.replace("ROBD", {{"ssl_num", Value(rest)}});
  }
  return unnamed.empty() ? last : rest;
}

int build_kcp(Context& cx, double zlecenie) {
  Session& s = *cx.session;
  if (!work_cursor(s, "KCP", structure_of(kcp_cursor()), kKcpArea)) return 0;
  trade::AreaGuard back(s);
  for (const SiblingTag& t : kcp_cursor().tags)
    s.index_on(*s.area("KCP"), std::string(t.name), std::string(t.key), "");
  // Two records are repeats when all five values are equal. Each record is compared only with the
  // last one kept, so repeats are recognised when they follow one another.
  struct Taken {
    Value dnia, start, stop, mechanik, czynnosc;
    bool operator==(const Taken&) const = default;
  };
  std::optional<Taken> last;
  int made = 0;
  for (uint32_t rec : records_of(s, "LISTA_ZL", text::str(zlecenie, 6))) {
    s.go(rec, "LISTA_ZL");
    const Taken t{val(s, "LISTA_ZL", "dnia"), val(s, "LISTA_ZL", "start"),
                  val(s, "LISTA_ZL", "stop"), val(s, "LISTA_ZL", "mechanik"),
                  val(s, "LISTA_ZL", "czynnosc")};
    // The repeat stays out of KCP in any case; it is deleted from LISTA_ZL only when its lock is
    // held.
    if (last && *last == t) {
      store::RecordLock lock(s, "LISTA_ZL");
      if (lock.held()) s.delete_record("LISTA_ZL");
      continue;
    }
    last = t;
    // A record without a stop is shown as unfinished, and its czas is 0 because minutes_worked
    // finds no end time.
    const std::string stop = text::alltrim(t.stop.text());
    const std::string opis = "czynność: " + text::str(t.czynnosc.number(), 3) + " - " +
                             text::dtoc(t.dnia.date()) + "   start: " + t.start.text() +
                             (stop.empty() ? "   - niezakończona" : "   stop: " + t.stop.text());
    add_row(s, "KCP",
            {{"data", t.dnia},
             {"start", t.start},
             {"stop", t.stop},
             {"mechanik", t.mechanik},
             {"czynnosc", t.czynnosc},
             {"czas_opis", Value(opis)},
             {"czas", Value(minutes_worked(t.start.text(), t.stop.text()), 0)},
             {"mech_opis", Value(staff_name(s, t.mechanik.number()))}});
    ++made;
  }
  store::WorkArea* wa = s.area("KCP");
  // licz_porz follows the kcp1 order, so it can be given only once all rows are in.
  s.set_order(*wa, "kcp1");
  int n = 0;
  for (s.go_top("KCP"); !s.eof("KCP"); s.skip(1, "KCP"))
    s.replace("KCP", {{"licz_porz", Value(++n)}});
  // Goes on from the last number: 4 records get two rows with just the numbers 5 and 6, while 6 or
  // more get none. These rows are not in the returned count.
  for (; n < kKcpRowsUpTo;) add_row(s, "KCP", {{"licz_porz", Value(++n)}});
  // The cursor is left in kcp2 order on its first row for whoever reads it next.
  s.set_order(*wa, "kcp2");
  s.go_top("KCP");
  return made;
}

}  // namespace qel::service
