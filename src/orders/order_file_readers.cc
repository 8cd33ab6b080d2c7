/*
 * Turns the bytes of outside order files into rows for the order import, in two passes. The first,
 * keb_file, mb_file and kit_rows, works on bytes alone and writes no table, so a damaged file is
 * refused before a card exists. The second, read_keb and read_mb, takes the checked records or
 * lines, looks up or makes the goods behind them and returns one ImportRow per order line it
 * keeps. For KEB files the kit list is passed along too, because a record may be a component that
 * its kit already stands for.
 */
#include "orders/order_file_readers.h"

#include <algorithm>
#include <map>

#include "orders/order_lines.h"
#include "orders/order_tables.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "service/parts/part_goods.h"
#include "shell/lib/win_text.h"
#include "trade/documents/rates.h"
#include "trade/exchange/order_files.h"
#include "trade/exchange/partner_kits.h"
#include "trade/exchange/partner_orders.h"
#include "trade/posting/new_record.h"
#include "trade/trade_env.h"

namespace qel::orders {

namespace fs = std::filesystem;

using trade::Keb;
using trade::KebRecord;
using trade::num;
using trade::txt;

namespace {

// The cut is made before the fields are split, so whatever lies past 250 characters reaches
// neither the raw lines nor the order line.
constexpr size_t kMbLine = 250;
// Characters a dealer line may hold before it is damage rather than a long
// line to cut: a few short fields.
constexpr size_t kMbMaxLine = 4096;

// ZS is searched by this text: one key finds a kit's rows, two joined (kit, then component) find
// one component. The width of 8 has to stay fixed, or the joined key would no longer line up.
std::string kit_key(double kit) {
  return text::str(kit, 8);
}

bool has_components(store::Session& s, double kit) {
  return trade::is_open(s, "ZS") && trade::seek_in(s, "ZS", 1, Value(kit_key(kit)));
}

// A card that is missing or already marked is left alone before a lock is asked for; when the lock
// is not obtained the card stays unmarked and the reading goes on.
void mark_kit(store::Session& s, double ind) {
  if (!trade::seek_index(s, "CN", ind) || txt(s, "CN", "zestaw") == "Z") return;
  trade::RecordLock lock(s, "CN");
  if (lock.held()) s.replace("CN", {{"zestaw", Value("Z")}});
}

// The kit's rows of the list added unless it has components (looked for
// again under ZS's lock).
void define_kit(store::Session& s, double kit, const std::vector<KitRow>& rows) {
  // The first look spares the table lock for kits already defined, which is the common path when
  // the same kit turns up again.
  if (!trade::is_open(s, "ZS") || has_components(s, kit)) return;
  trade::FileLock lock(s, "ZS");
  if (!lock.held() || has_components(s, kit)) return;
  for (const KitRow& r : rows) {
    if (r.kit != kit) continue;
    if (!s.append_blank("ZS")) return;
    s.replace(
        "ZS",
        {{"indeks", Value(kit, 0)}, {"indeks_bis", Value(r.part, 0)}, {"ilosc", Value(r.qty, 5)}});
  }
}

bool listed_kit(const std::vector<KitRow>& kits, double ind) {
  return std::any_of(kits.begin(), kits.end(), [&](const KitRow& r) { return r.kit == ind; });
}

// The card of the record's index, made when missing and completed from it.
void keb_goods(Context& cx, const KebRecord& r) {
  store::Session& s = *cx.session;
  const double ind = r.n(Keb::indeks);
  if (trade::goods_card_at(cx, ind, {}) == trade::Keyed::Failed) return;
  trade::RecordLock lock(s, "CN");
  if (!lock.held()) return;
  // The card is read again once the lock is held, so the names and marks completed below start
  // from what the table holds now, not from what was read before the wait.
  s.refresh_record("CN");
  std::string name = txt(s, "CN", "nazwa"), second = txt(s, "CN", "nazwa_brd");
  // The two names are replaced as a pair: if either is blank on the card, both come from the
  // record, so they do not end up describing different goods.
  if (text::alltrim(name).empty() || text::alltrim(second).empty()) {
    name = r.t(Keb::nazwa);
    second = r.t(Keb::nazwa_brd);
  }
  // Padding to 10 makes sure a first character exists to overwrite; the other positions of uzup
  // keep what the card had.
  std::string uzup = text::pad_right(txt(s, "CN", "uzup"), 10);
  uzup[0] = r.t(Keb::ind_typ) == "U" ? 'U' : ' ';
  if (text::alltrim(name).empty()) name = second;
  trade::Fields f = {{"nazwa", Value(name)}, {"nazwa_brd", Value(second)}, {"uzup", Value(uzup)}};
  // A blank product code is taken as the sign of a card not yet filled in. Only then are code,
  // unit and VAT rate set; a card that has a code keeps its own.
  if (text::alltrim(txt(s, "CN", "kod_prod")).empty()) {
    f.emplace_back("kod_prod", Value(r.t(Keb::kod_prod)));
    f.emplace_back("jedn_miary", Value(text::left(r.t(Keb::jedn_miary), 4)));
    f.emplace_back("vat", Value(r.n(Keb::vat), 0));
  }
  s.replace("CN", f);
}

// The record's currency prices go to the DEW row of its index; cenas is stored there under the
// name cenat, with waluta_s as its waluta.
void keb_price(store::Session& s, const KebRecord& r) {
  if (!trade::is_open(s, "DEW")) return;
  const double ind = r.n(Keb::indeks);
  trade::find_or_append(s, "DEW", 1, Value(text::str(ind, 8)),
                        {{"indeks", Value(ind, 0)},
                         {"taryfa", Value(r.t(Keb::taryfa))},
                         {"cenar", Value(r.n(Keb::cenar), 3)},
                         {"waluta_r", Value(r.t(Keb::waluta_r))},
                         {"cenat", Value(r.n(Keb::cenas), 3)},
                         {"waluta", Value(r.t(Keb::waluta_s))}});
}

// Whether the record is a component of the current kit (it gives no row);
// a kit record becomes the current kit.
bool kit_component(store::Session& s, const KebRecord& r, const std::vector<KitRow>& kits,
                   double& kit) {
  // The caller carries `kit` from record to record, so file order matters. With kit 100 made of 7
  // and 8, the records 100, 7, 8, 9 give rows for 100 and 9 only: 7 and 8 are found under 100,
  // while 9 is not and ends the kit. A 7 coming after that gives a row of its own.
  const double ind = r.n(Keb::indeks);
  if (listed_kit(kits, ind)) {
    mark_kit(s, ind);
    define_kit(s, ind, kits);
  }
  // Tested before the component search, so a component that is itself a kit gets its own row and
  // becomes the current kit.
  if (has_components(s, ind)) {
    mark_kit(s, ind);
    kit = ind;
    return false;
  }
  if (kit == 0) return false;
  if (trade::seek_in(s, "ZS", 1, Value(kit_key(kit) + kit_key(ind)))) return true;
  kit = 0;
  return false;
}

// T, E and G pass as they are; anything else, an empty format included, becomes T.
std::string kind_of_order(const std::string& f) {
  return f == "T" || f == "E" || f == "G" ? f : std::string("T");
}

// For a customer order: the order under ZMA_O takes the file's first
// contractor, once the clerk has seen both and agreed. False: the order
// keeps its own.
bool take_file_contractor(Context& cx, double file_ktr) {
  // With no order to compare, or with the same contractor on both sides, nothing is asked and the
  // file's records are all accepted.
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "ZMA_O") || s.eof("ZMA_O")) return true;
  const double own = num(s, "ZMA_O", "kontrahent");
  if (own == file_ktr) return true;
  auto named = [&](double kod) {
    std::string n;
    if (trade::is_open(s, "ODB") && trade::seek_in(s, "ODB", 1, Value(text::str(kod, 6))))
      n = " " + text::alltrim(txt(s, "ODB", "nazwa"));
    return trade::int_text(kod) + n;
  };
  if (!ask(cx,
           "Kontrahent zamówienia: " + named(own) + "\rKontrahent w pliku: " + named(file_ktr) +
               "\rZmienić kontrahenta zamówienia na kontrahenta z pliku?",
           "Jesteś pewien?"))
    return false;
  trade::RecordLock lock(s, "ZMA_O");
  if (lock.held()) s.replace("ZMA_O", {{"kontrahent", Value(file_ktr, 0)}});
  return true;
}

}  // namespace

// The widths are 30 + 4 + 4 + 10 + 10 with four bars between, 62 in all. A delivery date that
// can't be parsed becomes an empty date rather than a shorter text, which keeps the later
// positions in place.
std::string keb_reference(const KebRecord& r) {
  return text::pad_right(text::left(r.t(Keb::nr_zam), 30), 30) + "|" +
         text::pad_right(r.t(Keb::anu), 4) + "|" + text::pad_right(r.t(Keb::ant), 4) + "|" +
         text::dtoc(r.d(Keb::data_zam)) + "|" +
         text::dtoc(trade::parse_date8(text::alltrim(r.t(Keb::data_real))).value_or(Date()));
}

KebFile keb_file(std::string_view bytes) {
  KebFile f;
  text::LineRules rules;
  rules.max_line = trade::kKebMaxLine;
  if ((f.damage = text::check_lines(bytes, rules))) return f;
  for (const auto& [n, l] : trade::numbered_lines(shell::lib::from_win_bytes(std::string(bytes)))) {
    // This check is what allows the parse result below to be dereferenced without a test. At the
    // first fault the records already collected are dropped, so a caller gets the whole file or
    // nothing.
    if (std::string why = trade::keb_order_fault(l); !why.empty()) {
      f.damage = text::Damage{n, std::move(why)};
      f.records.clear();
      return f;
    }
    f.records.push_back(*trade::parse_keb_record(l));
  }
  return f;
}

std::vector<KitRow> kit_rows(const fs::path& dir, std::vector<std::string>& refused) {
  std::vector<KitRow> out;
  for (const fs::path& p : trade::files_with_ext(dir, ".csz")) {
    // One another station has claimed is being read there.
    if (p.filename().string().rfind(".qel_", 0) == 0) continue;
    std::optional<text::Damage> damage;
    text::LineRules rules;
    rules.max_line = 256;
    // The file is read once and the same bytes are both checked and parsed, so a change on disk in
    // between can't slip past the check.
    const std::string bytes = trade::read_bytes(p);
    damage = text::check_lines(bytes, rules);
    std::vector<trade::PartnerKitRow> rows;
    // The parser can report damage of its own, hence the second test; either kind leaves out this
    // file alone and the others are still read.
    if (!damage) rows = trade::partner_kit_rows(bytes, damage);
    if (damage) {
      refused.push_back(text::refusal_text(p.filename().string(), *damage));
      continue;
    }
    for (const auto& r : rows) out.push_back({r.kit, r.part, r.qty});
  }
  return out;
}

// define_kit goes through the whole list for its kit, so each number is needed once: 30, 10, 30 is
// handled as 10, 30.
void define_kits(Context& cx, const std::vector<KitRow>& kits) {
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  std::vector<double> order;
  for (const KitRow& r : kits) order.push_back(r.kit);
  std::sort(order.begin(), order.end());
  order.erase(std::unique(order.begin(), order.end()), order.end());
  for (double kit : order) {
    if (trade::is_open(s, "CN")) mark_kit(s, kit);
    define_kit(s, kit, kits);
  }
}

std::vector<ImportRow> read_keb(Context& cx, const std::vector<KebRecord>& records,
                                const std::vector<KitRow>& kits, const KebRead& how) {
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  const char* cards = how.customer ? "ODB" : "DST";
  if (trade::is_open(s, cards)) {
    // Neighbouring records of one contractor need its card looked at once. This covers the records
    // left out further down as well.
    double run = -1;
    for (const KebRecord& r : records) {
      if (r.n(Keb::kontrahent) == run) continue;
      run = r.n(Keb::kontrahent);
      trade::keb_contractor(s, cards, r);
    }
  }
  // `all` lets records of other contractors through. A supplier order starts with it set, a
  // customer order only with fix_contractor; a clerk who refuses the file's contractor clears it,
  // and then only records of how.ktr give rows.
  bool all = !how.customer || how.fix_contractor;
  if (how.customer && !records.empty() &&
      !take_file_contractor(cx, records.front().n(Keb::kontrahent)))
    all = false;
  std::vector<ImportRow> rows;
  double kit = 0;
  for (const KebRecord& r : records) {
    if (!all && r.n(Keb::kontrahent) != how.ktr) continue;
    const trade::KebContract c = trade::keb_contract(cx, r);
    const double ind = r.n(Keb::indeks);
    // Index 0 names no card: the acceptance matches the row by its code.
    if (ind != 0 && trade::is_open(s, "CN")) {
      keb_goods(cx, r);
      keb_price(s, r);
      // A component is skipped only after its own card and price have been dealt with, so it loses
      // its row but not its goods data.
      if (kit_component(s, r, kits, kit)) continue;
    }
    ImportRow row;
    row.kod_prod = r.t(Keb::kod_prod);
    row.nazwa = text::alltrim(r.t(Keb::nazwa)).empty() ? r.t(Keb::nazwa_brd) : r.t(Keb::nazwa);
    row.ilosc = r.n(Keb::ilosc);
    row.indeks = ind;
    row.cenas = r.n(Keb::cenas);
    row.waluta_s = r.t(Keb::waluta_s);
    row.cenar = r.n(Keb::cenar);
    row.waluta_r = r.t(Keb::waluta_r);
    row.vat = r.n(Keb::vat);
    row.typ_zam = kind_of_order(r.t(Keb::zam_format));
    row.kontr_nr = c.nr;
    row.kontr_dt = c.dt;
    row.kontr_kat = c.kat;
    row.kontrahent = r.n(Keb::kontrahent);
    row.komentarz = keb_reference(r);
    rows.push_back(std::move(row));
  }
  return rows;
}

MbFile mb_file(std::string_view bytes, bool part_list) {
  MbFile f;
  text::LineRules rules;
  rules.max_line = kMbMaxLine;
  rules.last_line_ended = false;  // part lists are often saved without a last line end
  if ((f.damage = text::check_lines(bytes, rules))) return f;
  const std::string utf8 = shell::lib::from_win_bytes(std::string(bytes));
  bool first = true;
  for (const auto& [n, l] : trade::numbered_lines(utf8)) {
    // Kept before any skipping, so raw also holds header lines, blank lines and lines flagged "@".
    f.raw.push_back(text::left(l, kMbLine));
    const std::string line = text::alltrim(f.raw.back());
    if (part_list && first) {
      first = false;
      continue;
    }
    first = false;
    // A line naming an .XFR file near its start switches the layout for the lines after it, even
    // in a file not opened as a part list.
    if (text::upper(text::left(f.raw.back(), 30)).find(".XFR") != std::string::npos) {
      part_list = true;
      continue;
    }
    if (line.empty()) continue;
    std::vector<std::string> v;
    size_t from = 0;
    for (size_t bar; (bar = line.find('|', from)) != std::string::npos; from = bar + 1)
      v.push_back(line.substr(from, bar - from));
    v.push_back(line.substr(from));
    // Short lines are filled up with empty fields so that v[0] to v[3] can be read below; extra
    // fields are ignored.
    v.resize(std::max<size_t>(v.size(), 4));
    MbLine m;
    std::string code;
    if (part_list) {
      m.flag = text::left(v[0], 1);
      code = text::substr(v[0], 1, 30);
      m.nazwa = text::left(text::alltrim(v[1]), 50);
      m.priorytet = "1";
    } else {
      // In this layout "B|123|2|N" gives flag B, quantity 2 and priority "0", and the code becomes
      // "B123" further down.
      m.flag = text::alltrim(v[0]);
      code = v[1];
      m.priorytet = text::alltrim(v[3]) == "N" ? "0" : "1";
    }
    m.ilosc = text_number(v[2]);
    // Dropped before the quantity check, so an odd quantity on such a line does not refuse the
    // file.
    if (m.flag.rfind('@', 0) == 0) continue;
    if (!text::fits_field(m.ilosc, 14, 3)) {
      f.damage = text::Damage{n, "ilość poza zakresem pola"};
      f.lines.clear();
      return f;
    }
    code = text::alltrim(code);
    // The letter goes in front before the cut to 20, so it counts as one of the 20 characters.
    if (m.flag == "B" || m.flag == "Q") code = m.flag + code;
    m.code = text::pad_right(text::left(code, 20), 20);
    f.lines.push_back(std::move(m));
  }
  return f;
}

std::vector<ImportRow> read_mb(Context& cx, const std::vector<MbLine>& lines, double ktr) {
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  const bool priced = trade::is_open(s, "CEN_ZEW");
  std::map<std::string, double> rates;
  // Each currency's rate is asked for once per call and only when a line needs it, so the lines of
  // one file are converted alike.
  auto rate = [&](const std::string& wl) {
    auto it = rates.find(wl);
    if (it == rates.end()) it = rates.emplace(wl, trade::ask_krs(cx, wl)).first;
    return it->second;
  };
  std::vector<ImportRow> rows;
  for (const MbLine& m : lines) {
    ImportRow row;
    row.kod_prod = m.code;
    row.nazwa = m.nazwa;
    row.kod = text::left(m.flag, 1);
    row.ilosc = m.ilosc;
    row.priorytet = m.priorytet;
    row.kontrahent = ktr;
    // A line without a code names no goods: the acceptance calls it unknown.
    if (priced && !text::alltrim(m.code).empty()) {
      const service::PartGoods g = service::goods_of_part(
          cx, {service::catalogue_code(m.code), text::left(m.flag, 1), m.nazwa},
          service::PartVariant::PartList);
      // A line without a price counts as PLN, so a list with no prices never asks for the euro
      // rate. A price of 10.00 at a rate of 4.25 gives 42.50 in both cenas and cenar.
      const std::string wl = g.cena != 0 ? "EUR" : "PLN";
      row.indeks = g.indeks;
      row.cenaz = g.cost;
      row.cenas = row.cenar = trade::r2(g.cena * rate(wl));
      double stan = 0;
      if (g.indeks != 0 && trade::is_open(s, "MG") && trade::seek_index(s, "MG", g.indeks))
        stan = num(s, "MG", "stan");
      // Logged for lines that matched no goods too, with a stock of 0.
      search_log(cx, m.code, stan, m.ilosc, "Z");
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace qel::orders
