/*
 * Prepares the lines of an RW or RWK issue for a service order and tracks which of them the user
 * has marked. open() fills the header, then read_lines loads the work table RW_TMP from the
 * reservations or the returns register, and read_stock adds stock, cost and state; each stage
 * relies on the one before. Afterwards the marking and quantity methods take a row through line(),
 * change it and store it with put(). The field stat_il steers them: "Y" can be marked, "G" is
 * marked, "W" and "R" can't be, and a temporary line has it empty.
 */
#include "service/issue/issue_lines.h"

#include <algorithm>

#include "contractors/card/vehicles.h"
#include "data/library/text_functions.h"
#include "data/open/open_tables.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "service/reservation/line_rules.h"
#include "service/tables/car_service_tables.h"
#include "service/tables/work_cursor.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

using trade::num;
using trade::txt;

std::string trim(const std::string& s) {
  return text::alltrim(s);
}

// Rights are single letters within has_status, so holding one means that the letter occurs
// anywhere in that text.
bool has_right(Context& cx, char r) {
  return trade::var_text(cx, "has_status").find(r) != std::string::npos;
}

std::string may_text(const std::string& kind) {
  return kind == "RW" ? "można wystawić RW" : "można wystawić RWK";
}

// The typed view's fields in RW_TMP.
struct NumField {
  const char* name;
  double IssueLine::*member;
  int dec;
};
struct TextField {
  const char* name;
  std::string IssueLine::*member;
};
// line() and put() both walk these two tables, so an IssueLine member left out of them would be
// lost between reading and writing. The last number is the count of decimals used when writing.
constexpr NumField kNums[] = {
    {"indeks", &IssueLine::indeks, 0},   {"magazyn", &IssueLine::magazyn, 0},
    {"system", &IssueLine::system, 0},   {"firma", &IssueLine::firma, 0},
    {"ilosc", &IssueLine::ilosc, 3},     {"rezerwacja", &IssueLine::rezerwacja, 3},
    {"gotowe", &IssueLine::gotowe, 3},   {"realizacja", &IssueLine::realizacja, 3},
    {"wydano", &IssueLine::wydano, 3},   {"cenaz", &IssueLine::cenaz, 4},
    {"cenar", &IssueLine::cenar, 2},     {"cenas", &IssueLine::cenas, 2},
    {"rabat", &IssueLine::rabat, 1},     {"rabat_dod", &IssueLine::rabat_dod, 1},
    {"stan", &IssueLine::stan, 3},       {"stan_dp", &IssueLine::stan_dp, 3},
    {"stan_wz", &IssueLine::stan_wz, 3}, {"ilosc_akt", &IssueLine::ilosc_akt, 3}};
constexpr TextField kTexts[] = {
    {"zrodlo", &IssueLine::zrodlo},     {"nazwa", &IssueLine::nazwa},
    {"kod_prod", &IssueLine::kod_prod}, {"jedn_miary", &IssueLine::jedn_miary},
    {"stat_sp", &IssueLine::stat_sp},   {"ext_op", &IssueLine::ext_op},
    {"usluga", &IssueLine::usluga},     {"uwagi", &IssueLine::uwagi},
    {"stat_il", &IssueLine::stat_il},   {"opis", &IssueLine::opis}};

// RW_TMP: the fields of the open REZ (else of the car-service list's), and
// the issue's own.
store::Structure rw_tmp_fields(store::Session& s) {
  store::Structure f;
  if (const store::WorkArea* rez = s.area("REZ"); rez && rez->table)
    f = rez->table->fields();
  else if (const SiblingTable* t = car_service_table("REZERW"))
    f = structure_of(*t);
  // A field the source structure already has keeps its own definition and isn't added twice. The
  // comparison upper-cases only the existing name, so names must be passed here in capitals.
  auto add = [&f](const char* name, char type, int len, int dec) {
    for (const store::FieldDef& d : f)
      if (text::upper(d.name) == name) return;
    f.push_back({name, type, len, dec});
  };
  add("OPIS", 'C', 60, 0);
  add("STAN", 'N', 12, 3);
  add("STAN_DP", 'N', 12, 3);
  add("STAN_WZ", 'N', 12, 3);
  add("ILOSC_AKT", 'N', 12, 3);
  add("ZRODLO", 'C', 4, 0);
  add("REKORD", 'N', 10, 0);
  add("STAT_IL", 'C', 1, 0);
  return f;
}

}  // namespace

ServiceIssue::ServiceIssue(Context& cx) : cx_(cx) {}

bool ServiceIssue::may_change_status() const {
  return has_right(cx_, 'D');
}

// The category is fixed when open() took it from DEKS; then only right "D" may change it.
bool ServiceIssue::may_change_category() const {
  return !header.category_fixed || has_right(cx_, 'D');
}

// Starts from a blank header, so nothing of an earlier issue survives. Any kind but "RWK" is
// treated as "RW", and only variant "S" is the service one. The header has to be complete before
// read_lines, which chooses its source by kind and order_open.
void ServiceIssue::open(const std::string& kind, const std::string& variant, double zlecenie,
                        Date data, const std::string& opis, double pozycja) {
  store::Session& s = *cx_.session;
  IssueHeader& h = header;
  h = IssueHeader{};
  h.kind = kind == "RWK" ? "RWK" : "RW";
  h.service = variant == "S";
  h.zlecenie = zlecenie;
  h.data = data;
  h.opis = opis;
  h.pozycja = pozycja;
  // The service variant needs the car service's ZLC and REZ; a production
  // window opened meanwhile may have taken them over.
  if (h.service) {
    const bool moved =
        !trade::is_open(s, "ZLC") || s.eof("ZLC") || num(s, "ZLC", "zlecenie") != zlecenie;
    // car_service_open comes first in the condition, so it runs whether or not ZLC has moved. Only
    // the seek back to the order depends on `moved`.
    if (contractors::car_service_open(cx_) && moved)
      trade::seek_in(s, "ZLC", 1, Value(text::str(pozycja, 6) + text::str(zlecenie, 6)));
  }
  h.order_open = trade::is_open(s, "ZLC") && !s.eof("ZLC") && txt(s, "ZLC", "status") == "N";
  // An unset variable counts as 1, so the signature is required unless it was switched off.
  h.pin_required = h.service && trade::var_num(cx_, "glob_pin_jest", 1) != 0;
  if (h.service) {
    if (trade::seek_in(s, "MAIN", 7, Value(text::str(pozycja, 6)))) {
      h.vin = trim(txt(s, "MAIN", "nr_nadwoz"));
      h.komis = data::strzero(num(s, "MAIN", "nr_komis"), 10);
      h.nr_rej = trim(txt(s, "MAIN", "nr_rej_pl"));
      h.klasa = trim(txt(s, "MAIN", "klasa"));
      h.rodzaj = trim(txt(s, "MAIN", "rodzaj"));
    }
    h.serwis = num(s, "ZLC", "serwis");
    h.typ_zlec = trim(txt(s, "ZLC", "typ_zlec"));
    h.kod_sp = num(s, "ZLC", "kod_sp");
    h.nabywca = num(s, "ZLC", "nabywca");
    h.kategoria = num(s, "ZLC", "kod_RW");
    // An order without its own category gets one by its type: "G" takes vud_kat_g, or 1003 if that
    // isn't set, and a type not listed takes vud_kat_p, or 1001.
    if (h.kategoria == 0) {
      const std::string t = h.typ_zlec;
      h.kategoria = t == "B"   ? trade::var_num(cx_, "vud_kat_b", 1002)
                    : t == "G" ? trade::var_num(cx_, "vud_kat_g", 1003)
                    : t == "C" ? trade::var_num(cx_, "vud_kat_c", 1004)
                               : trade::var_num(cx_, "vud_kat_p", 1001);
    }
    // A category from DEKS overrides both the order's own and the one derived from its type, so
    // this must come after them. It also fixes the category, and to_koszt "T" turns the sale off.
    if (h.kod_sp != 0 && trade::seek_in(s, "DEKS", 1, Value(text::str(h.kod_sp, 4))) &&
        num(s, "DEKS", "kod_RW") != 0) {
      h.kategoria = num(s, "DEKS", "kod_RW");
      h.category_fixed = true;
      if (txt(s, "DEKS", "to_koszt") == "T") h.for_sale = false;
    }
  } else {
    h.for_sale = false;
    h.pin_required = false;
  }
  h.remove_returned = is_rwk() && h.order_open;
  read_lines();
  read_stock();
}

size_t ServiceIssue::count() const {
  return cx_.session->reccount(kRwTmp);
}

// Rows count from 0 and records from 1, so row 0 is record 1. The former record is made current
// again, which lets callers loop over rows without moving the list. A row past the end gives a
// default IssueLine.
IssueLine ServiceIssue::line(size_t row) const {
  store::Session& s = *cx_.session;
  IssueLine l;
  if (row >= count()) return l;
  const uint32_t back = s.recno(kRwTmp);
  s.go(static_cast<uint32_t>(row + 1), kRwTmp);
  l.rekord = static_cast<uint32_t>(num(s, kRwTmp, "rekord"));
  for (const NumField& f : kNums) l.*f.member = num(s, kRwTmp, f.name);
  for (const TextField& f : kTexts) l.*f.member = trim(txt(s, kRwTmp, f.name));
  s.go(back, kRwTmp);
  return l;
}

// Writes every mapped field, not just the changed ones. Pass a line obtained from line() and then
// altered; a freshly made one would overwrite the rest with its defaults.
void ServiceIssue::put(size_t row, const IssueLine& l) {
  store::Session& s = *cx_.session;
  if (row >= count()) return;
  const uint32_t back = s.recno(kRwTmp);
  s.go(static_cast<uint32_t>(row + 1), kRwTmp);
  std::vector<std::pair<std::string, Value>> v;
  v.emplace_back("rekord", Value(static_cast<double>(l.rekord), 0));
  for (const NumField& f : kNums) v.emplace_back(f.name, Value(l.*f.member, f.dec));
  for (const TextField& f : kTexts) v.emplace_back(f.name, Value(l.*f.member));
  s.replace(kRwTmp, v);
  s.go(back, kRwTmp);
}

std::vector<IssueLine> ServiceIssue::lines() const {
  std::vector<IssueLine> all;
  const size_t n = count();
  all.reserve(n);
  for (size_t i = 0; i < n; ++i) all.push_back(line(i));
  return all;
}

// RW lines, and RWK lines of an open order, come from the reservations in REZ; RWK lines of an
// order no longer open come from ZWRS. RW_TMP is made before either is tried, so a closed source
// table leaves an empty list.
void ServiceIssue::read_lines() {
  store::Session& s = *cx_.session;
  // A row as read: its typed values, and for a reservation line the whole record.
  struct Read {
    IssueLine l;
    std::vector<std::pair<std::string, Value>> record;
  };
  // Rows are gathered in memory first because they must be sorted by warehouse before they are
  // written to RW_TMP.
  std::vector<Read> rows;
  work_cursor(s, kRwTmp, rw_tmp_fields(s), kRwTmpArea);
  const IssueHeader& h = header;
  if (h.order_open || h.kind == "RW") {
    if (!trade::is_open(s, "REZ")) return;
    store::WorkArea* rez = s.area("REZ");
    s.set_order(*rez, 1);
    // Record numbers are collected before any record is handled, so a deletion further down can't
    // disturb the walk along the index.
    std::vector<uint32_t> recs;
    if (s.seek(*rez, Value(text::str(h.pozycja, 6) + text::str(h.zlecenie, 6))))
      for (; !s.eof("REZ") && num(s, "REZ", "pozycja") == h.pozycja &&
             num(s, "REZ", "zlecenie") == h.zlecenie;
           s.skip(1, "REZ"))
        recs.push_back(s.recno("REZ"));
    for (uint32_t rec : recs) {
      s.go(rec, "REZ");
      Read r;
      IssueLine& l = r.l;
      l.rekord = rec;
      l.indeks = num(s, "REZ", "indeks");
      l.magazyn = num(s, "REZ", "magazyn");
      l.system = num(s, "REZ", "system");
      l.firma = num(s, "REZ", "firma");
      l.ilosc = num(s, "REZ", "ilosc");
      l.rezerwacja = num(s, "REZ", "rezerwacja");
      l.gotowe = num(s, "REZ", "gotowe");
      l.realizacja = num(s, "REZ", "realizacja");
      l.wydano = num(s, "REZ", "wydano");
      // A reservation with all four quantities at zero is deleted from REZ while the list is being
      // read. If the lock isn't obtained it stays there, but it is left out of the list either
      // way.
      if (l.ilosc == 0 && l.rezerwacja == 0 && l.gotowe == 0 && l.realizacja == 0) {
        trade::RecordLock lock(s, "REZ");
        if (lock.held()) s.delete_record("REZ");
        continue;
      }
      l.cenaz = num(s, "REZ", "cenaz");
      l.cenar = num(s, "REZ", "cenar");
      l.cenas = num(s, "REZ", "cenas");
      l.rabat = num(s, "REZ", "rabat");
      l.rabat_dod = num(s, "REZ", "rabat_dod");
      l.nazwa = trim(txt(s, "REZ", "nazwa"));
      l.kod_prod = trim(txt(s, "REZ", "kod_prod"));
      l.jedn_miary = trim(txt(s, "REZ", "jedn_miary"));
      l.stat_sp = trim(txt(s, "REZ", "stat_sp"));
      l.ext_op = trim(txt(s, "REZ", "ext_op"));
      l.usluga = trim(txt(s, "REZ", "usluga"));
      l.uwagi = trim(txt(s, "REZ", "uwagi"));
      const double iss = issued(l.gotowe, l.realizacja);
      // The proposed quantity is what remains to be done. For RW, 5 ordered with 2 issued gives 3;
      // for RWK, 4 issued with wydano 1 gives 3. It never drops below 0.
      l.ilosc_akt = h.kind == "RW" ? std::max(l.ilosc - iss, 0.0) : std::max(iss - l.wydano, 0.0);
      // The whole record travels along, so that REZ fields with no IssueLine member reach RW_TMP
      // as well.
      for (const store::FieldDef& f : rez->table->fields())
        if (std::optional<Value> v = s.field("REZ", f.name)) r.record.emplace_back(f.name, *v);
      rows.push_back(std::move(r));
    }
  } else if (trade::is_open(s, "ZWRS")) {
    store::WorkArea* z = s.area("ZWRS");
    s.set_order(*z, 1);
    if (s.seek(*z, Value(text::str(h.zlecenie, 6))))
      for (; !s.eof("ZWRS") && num(s, "ZWRS", "zlecenie") == h.zlecenie; s.skip(1, "ZWRS")) {
        Read r;
        IssueLine& l = r.l;
        l.zrodlo = "ZWRS";
        l.rekord = s.recno("ZWRS");
        l.indeks = num(s, "ZWRS", "indeks");
        l.ilosc = num(s, "ZWRS", "ilosc");
        // What can still be returned: a quantity of 5 with 2 already returned gives 3.
        l.gotowe = l.ilosc - num(s, "ZWRS", "zwrocono");
        l.cenaz = num(s, "ZWRS", "cenaz");
        l.cenar = num(s, "ZWRS", "cenar");
        l.cenas = num(s, "ZWRS", "cenas");
        l.magazyn = num(s, "ZWRS", "magazyn");
        l.firma = num(s, "ZWRS", "firma");
        l.system = num(s, "ZWRS", "system");
        l.uwagi = trim(txt(s, "ZWRS", "uwagi"));
        // Order and position come from the header, so these rows carry the same keys as the ones
        // read from REZ.
        r.record = {{"pozycja", Value(h.pozycja, 0)}, {"zlecenie", Value(h.zlecenie, 0)}};
        // The register line's registration as the row's.
        if (std::optional<Value> t = s.field("ZWRS", "time_rej"); t && t->is_datetime()) {
          const DateTime when = t->datetime();
          r.record.emplace_back("data_rej", Value(when.date()));
          // Each part is padded to two digits, so five past nine and three seconds is "09:05:03".
          r.record.emplace_back("godz_rej",
                                Value(text::pad_left(std::to_string(when.hour()), 2, '0') + ":" +
                                      text::pad_left(std::to_string(when.minute()), 2, '0') + ":" +
                                      text::pad_left(std::to_string(when.second()), 2, '0')));
        }
        rows.push_back(std::move(r));
      }
    // Names for ZWRS rows are looked up in CN by goods index. A row whose index isn't found there
    // keeps them empty.
    for (Read& r : rows)
      if (trade::seek_index(s, "CN", r.l.indeks)) {
        r.l.nazwa = trim(txt(s, "CN", "nazwa"));
        r.l.kod_prod = trim(txt(s, "CN", "kod_prod"));
        r.l.jedn_miary = trim(txt(s, "CN", "jedn_miary"));
      }
  }
  // Sorting by warehouse spares read_stock from opening the same one repeatedly: 2, 1, 2 becomes
  // 1, 2, 2. The sort is stable, so lines within one warehouse stay in the order read.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Read& a, const Read& b) { return a.l.magazyn < b.l.magazyn; });
  for (const Read& r : rows) {
    if (!s.append_blank(kRwTmp)) break;
    for (const auto& v : r.record) s.replace(kRwTmp, {v});  // a field it lacks, alone
    // put() comes after the raw fields, so the typed values win where both hold the same field.
    // The row just appended is the last one, hence count() - 1.
    put(count() - 1, r.l);
  }
  s.go_top(kRwTmp);
}

// MG shows one warehouse at a time, so another is opened whenever the row's warehouse differs from
// the open one. If that fails, the loop stops and the remaining rows get neither stock nor a
// state. The warehouse that was current before is reopened at the end if the loop left it.
void ServiceIssue::read_stock() {
  store::Session& s = *cx_.session;
  const int back = static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
  int open = back;
  const size_t n = count();
  for (size_t i = 0; i < n; ++i) {
    IssueLine l = line(i);
    const int mg = static_cast<int>(l.magazyn);
    if (mg != open) {
      if (!data::open_mag(cx_, mg, true)) {
        if (cx_.dialogs)
          cx_.dialogs->tell("Uruchom program ponownie...", "Błąd otwarcia danych... " +
                                                               trade::var_text(cx_, "glob_file") +
                                                               " magazyn: " + text::str(mg, 2));
        break;
      }
      open = mg;
    }
    if (trade::seek_index(s, "MG", l.indeks)) {
      l.stan = num(s, "MG", "stan");
      l.stan_dp = num(s, "MG", "stan_dp");
      l.stan_wz = num(s, "MG", "stan_wz");
      // The unit cost is stock value over quantity: stan 4 and stan_wz 100 give 25. Without stock
      // the card's cenaz is used. RW takes this cost over the line's own, RWK only when the line
      // has none, and a zero cost replaces nothing.
      const double cost = l.stan > 0 ? l.stan_wz / l.stan : num(s, "MG", "cenaz");
      if (cost != 0 && (header.kind == "RW" || l.cenaz == 0)) l.cenaz = cost;
    }
    // The state is worked out after the stock figures are filled in, since an RW line is compared
    // with stan_dp.
    state_of(l);
    put(i, l);
  }
  if (open != back) data::open_mag(cx_, back, true);
}

// Sets state and description by the first test that holds, so the order matters: a temporary line
// stays unmarkable even if stock would cover it, and a fully issued one is never reported as
// short.
void ServiceIssue::state_of(IssueLine& l) const {
  const double iss = issued(l.gotowe, l.realizacja);
  if (header.kind == "RW") {
    if (l.ext_op == "T") {
      l.stat_il = "";
      l.opis = "pozycja tymczasowa";
    } else if (iss >= l.ilosc) {
      l.stat_il = "W";
      l.opis = "RW już było zrobione";
    } else if (l.ilosc_akt > l.rezerwacja + l.stan_dp && !(!header.service && l.usluga == "T")) {
      // With ilosc_akt 5 and rezerwacja 2, a stan_dp of 2 falls short and 3 is just enough.
      // Outside the service variant, a line with usluga "T" needs no cover and passes on to "Y".
      l.stat_il = "R";
      l.opis = "brak pokrycia w stanie magazynowym";
    } else {
      l.stat_il = "Y";
      l.opis = may_text("RW");
    }
    return;
  }
  // A return doesn't depend on stock. It only needs something to have been issued, so both gotowe
  // and realizacja at zero rule it out.
  if (l.ext_op == "T") {
    l.stat_il = "";
    l.opis = "pozycja tymczasowa";
  } else if (l.gotowe == 0 && l.realizacja == 0) {
    l.stat_il = "W";
    l.opis = "nie wystawiono RW";
  } else {
    l.stat_il = "Y";
    l.opis = may_text("RWK");
  }
}

// Switches a line between "Y" and "G". Lines in any other state, and temporary ones, are left
// alone without a message.
void ServiceIssue::toggle(size_t row) {
  if (row >= count()) return;
  IssueLine l = line(row);
  if (l.ext_op == "T") return;
  if (l.stat_il == "Y") {
    l.stat_il = "G";
    l.opis = "do " + header.kind;
  } else if (l.stat_il == "G") {
    l.stat_il = "Y";
    l.opis = may_text(header.kind);
  } else {
    return;
  }
  put(row, l);
}

// Marks only lines in state "Y", so short or finished lines are passed over. The count can be read
// once because put() adds no rows.
void ServiceIssue::mark_all() {
  for (size_t i = 0, n = count(); i < n; ++i)
    if (IssueLine l = line(i); l.stat_il == "Y" && l.ext_op != "T") {
      l.stat_il = "G";
      l.opis = "do " + header.kind;
      put(i, l);
    }
}

void ServiceIssue::unmark_all() {
  for (size_t i = 0, n = count(); i < n; ++i)
    if (IssueLine l = line(i); l.stat_il == "G") {
      l.stat_il = "Y";
      l.opis = may_text(header.kind);
      put(i, l);
    }
}

// The marks live only in RW_TMP, so they are counted from the rows each time and no separate
// counter has to be kept in step.
size_t ServiceIssue::marked() const {
  size_t n = 0;
  for (size_t i = 0, all = count(); i < all; ++i) n += line(i).stat_il == "G";
  return n;
}

// Takes a typed quantity and works out the line's state anew. A refused quantity leaves the row
// unchanged. An accepted one stores "Y" at best, so a line already marked "G" has to be marked
// again.
bool ServiceIssue::set_quantity(size_t row, double q) {
  if (row >= count()) return false;
  IssueLine l = line(row);
  const double iss = issued(l.gotowe, l.realizacja);
  // A return may not exceed what was issued less wydano: 4 and 1 allow 3. The small margin absorbs
  // binary rounding, as 0.3 - 0.1 comes out slightly under 0.2 and would otherwise refuse a typed
  // 0.2.
  if (is_rwk() && (q < 0 || q > std::max(iss - l.wydano, 0.0) + 1e-9)) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Nie można zwrócić więcej niż wydano...", "Nic z tego...", 4);
    return false;
  }
  // For RW a negative quantity is refused without a message.
  if (q < 0) return false;
  l.ilosc_akt = q;
  if (header.kind == "RW") {
    if (iss >= l.ilosc) {
      l.stat_il = "W";
      l.opis = "RW już było zrobione";
    } else if (q > l.rezerwacja + l.stan_dp) {
      l.stat_il = "R";
      l.opis = "brak pokrycia w stanie magazynowym";
    } else {
      l.stat_il = "Y";
      l.opis = may_text("RW");
    }
  } else if (iss > 0) {
    l.stat_il = "Y";
    l.opis = may_text("RWK");
  } else {
    l.stat_il = "W";
    l.opis = "nie wystawiono RW";
  }
  // Runs last so that a temporary line stays unmarkable, whatever state the branches above gave
  // it.
  if (l.ext_op == "T") l.stat_il = "";
  put(row, l);
  return true;
}

// Turning the signature on is open to everyone; turning it off needs right "D". The choice is also
// kept in glob_pin_jest, where the next open() of a service issue picks it up.
bool ServiceIssue::set_pin_required(bool on) {
  if (!on && !has_right(cx_, 'D')) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Wyłączenie podpisu mechanika wymaga uprawnień 'D'...", "Nic z tego...", 4);
    return false;
  }
  header.pin_required = on;
  trade::set_var(cx_, "glob_pin_jest", Value(on ? 1 : 0));
  return true;
}

// Gives an empty text for code 0 or a code not found in SPRAC, so a caller can tell by the name
// whether the mechanic exists.
std::string ServiceIssue::mechanic_name(double code) const {
  store::Session& s = *cx_.session;
  if (code == 0 || !trade::seek_in(s, "SPRAC", 1, Value(text::str(code, 6)))) return "";
  return trim(txt(s, "SPRAC", "imie")) + " " + trim(txt(s, "SPRAC", "nazwisko"));
}

// Margin is measured against the present stock cost where there is stock: stan 5 and stan_wz 60
// give 12. Otherwise the line's own cenaz is used. `red` may be null, and it is cleared for a row
// past the end so that the caller isn't left with an old value.
std::string ServiceIssue::margin_text(size_t row, bool* red) const {
  if (row >= count()) {
    if (red) *red = false;
    return "";
  }
  const IssueLine l = line(row);
  const double cost = l.stan > 0 ? trade::r4(l.stan_wz / l.stan) : l.cenaz;
  const Margin m = margin_of(l.cenar, cost, l.stat_sp == "K");
  if (red) *red = m.red;
  return m.text;
}

}  // namespace qel::service
