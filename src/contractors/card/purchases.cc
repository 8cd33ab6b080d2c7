/*
 * Collects the goods lines of a contractor's invoices or deliveries, sums invoices by month and
 * writes collected lines to spreadsheet files. document_lines walks the partner's headers by tag 2
 * and sorts them newest first; add_lines then finds each document's register entry and turnover
 * lines, and goods_of adds the card texts. monthly_totals works from the FAKT headers alone. The
 * exports write the rows they are handed without reading the tables again. Record positions, index
 * order and the near setting belong to the shared session, so the readers change them only under
 * guards or put them back.
 */
#include "contractors/card/purchases.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/store/bound_fields.h"
#include "platform/store/session.h"
#include "platform/store/slice_hold.h"
#include "platform/store/transfer/xl5_export.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "shell/lib/dates.h"
#include "shell/settings/folder_settings.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

// Headers, lines and goods are read in held slices: each index checked once
// a slice, not at every step; nothing here changes a table.
constexpr uint32_t kSlice = 256;

// What is copied from a header so that its table can be left before the lines are read. num_ewid,
// data and time_rej together identify the document in REJ and OBR.
struct Header {
  double num_ewid = 0, rok = 0, numer = 0;
  Date data;
  Value time_rej;
  std::string dokument, z_dnia_text;
  Date z_dnia;
};

store::FieldDef fd(const char* name, char type, int len, int dec = 0) {
  return store::FieldDef{.name = name, .type = type, .len = len, .dec = dec};
}

// What a list reads besides the headers, each table's fields found once,
// and the goods cards read so far.
struct Sources {
  explicit Sources(store::Session& s)
      : rej(s, "REJ", {"num_ewid", "data", "time_rej", "dokument"}),
        obr(s, "OBR",
            {"num_ewid", "data", "time_rej", "indeks", "ilosc", "cenaz", "cenas", "cenar"}),
        cn(s, "CN", {"uzup", "kod_prod", "nazwa", "kod_nc"}) {}
  store::BoundFields rej, obr, cn;
  struct Goods {
    bool found = false;
    std::string kod_prod, nazwa, kod_market, flaga, grupa;
  };
  std::unordered_map<double, Goods> goods;
};

const Sources::Goods& goods_of(store::Session& s, Sources& src, double ind) {
  // An item missing from CN is remembered too, with found false, so each item number is sought
  // once per list. References into an unordered_map stay valid when later items are added.
  auto [it, fresh] = src.goods.try_emplace(ind);
  Sources::Goods& g = it->second;
  if (fresh && trade::seek_index(s, "CN", ind)) {
    const std::string uzup = src.cn.txt(0);
    g.found = true;
    g.kod_prod = text::rtrim(src.cn.txt(1));
    g.nazwa = text::rtrim(src.cn.txt(2));
    g.kod_market = text::rtrim(text::left(src.cn.txt(3), 6));
    g.flaga = text::rtrim(text::substr(uzup, 1, 1));
    g.grupa = text::rtrim(text::substr(uzup, 2, 2));
  }
  return g;
}

// The register entry and the turnover lines of one document identity.
void add_lines(store::Session& s, Sources& src, const Header& h, std::vector<PurchaseRow>& out) {
  // The number is padded to six places to match the index key: 42 gives four spaces, "42" and then
  // the date text.
  const std::string key = text::str(h.num_ewid, 6) + text::dtoc(h.data);
  std::string dokument;
  if (trade::is_open(s, "REJ") && trade::seek_in(s, "REJ", 2, Value(key)))
    for (; !s.eof("REJ") && src.rej.num(0) == h.num_ewid && src.rej.val(1).date() == h.data;
         s.skip(1, "REJ"))
      if (src.rej.val(2) == h.time_rej) {
        // The key holds only number and date, so the registration time picks the right entry among
        // several. With no match the document name stays empty and the lines are still listed.
        dokument = text::rtrim(src.rej.txt(3));
        break;
      }
  if (!trade::is_open(s, "OBR") || !trade::seek_in(s, "OBR", 4, Value(key))) return;
  for (; !s.eof("OBR") && src.obr.num(0) == h.num_ewid && src.obr.val(1).date() == h.data;
       s.skip(1, "OBR")) {
    // Another document's lines may share the number and date and lie in between, so the walk skips
    // them and does not stop.
    if (!(src.obr.val(2) == h.time_rej)) continue;
    PurchaseRow r;
    r.data = h.data;
    r.dokument = dokument;
    r.dokument_k = h.dokument;
    r.z_dnia = h.z_dnia;
    r.indeks = src.obr.num(3);
    r.ilosc = src.obr.num(4);
    r.cenaz = trade::r3(src.obr.num(5));
    r.cenas = trade::r3(src.obr.num(6));
    r.cenar = trade::r3(src.obr.num(7));
    // Without an open CN, or for an item it lacks, the line is kept with empty goods texts.
    if (trade::is_open(s, "CN")) {
      const Sources::Goods& g = goods_of(s, src, r.indeks);
      if (g.found) {
        r.kod_prod = g.kod_prod;
        r.nazwa = g.nazwa;
        r.kod_market = g.kod_market;
        r.flaga = g.flaga;
        r.grupa = g.grupa;
      }
    }
    out.push_back(std::move(r));
  }
}

// Stands on the first header of the partner dated on or after `from` in
// tag 2 (its dates sort as text), false when there is none.
bool seek_partner_from(store::Session& s, store::WorkArea& wa, const char* alias,
                       const char* partner, double code, Date from) {
  // With near set, a failed exact seek stops on the next higher key, which is how the first header
  // after `from` is found. That record may belong to the next partner, hence the test on the code.
  // The former setting is put back at once, since other seeks in the session depend on it.
  const bool near = std::exchange(s.near, true);
  s.seek(wa, Value(text::str(code, 6) + text::dtoc(from)));
  s.near = near;
  return !s.eof(alias) && trade::num(s, alias, partner) == code;
}

std::string user_folder(Context& cx) {
  return data::fun_pth(text::alltrim(trade::var_text(cx, "has_folder")));
}

bool write_rows(Context& cx, const std::filesystem::path& file, const store::Structure& st,
                const std::vector<PurchaseRow>& rows, bool customer) {
  size_t at = 0;
  transfer::RowSource src = [&](transfer::Row& row) {
    if (at >= rows.size()) return false;
    row.clear();
    // Values are written by position and the names are dropped, so the column functions must keep
    // the same order and count as the Structure passed in.
    for (auto& [name, v] : customer ? customer_columns(rows[at]) : supplier_columns(rows[at]))
      row.push_back(v);
    ++at;
    return true;
  };
  return transfer::copy_to_xl5(file, st, src, cx.errors());
}

}  // namespace

std::vector<PurchaseRow> document_lines(Context& cx, Side side, double code, Date from, Date to) {
  store::Session& s = *cx.session;
  const char* alias = side == Side::Sales ? "FAKT" : "DOST";
  const char* partner = side == Side::Sales ? "odbiorca" : "dostawca";
  // A reversed range shrinks to its end day: from 10 May to 3 May lists 3 May only.
  if (to < from) from = to;
  std::vector<PurchaseRow> out;
  store::WorkArea* wa = shell::lib::open_area(s, alias);
  if (!wa) return out;
  const double mag = trade::var_num(cx, "mag_akt", 1);
  std::vector<Header> heads;
  store::SliceHold hold(s, kSlice);
  {
    // The guards live in this inner block, so the header table is released before the register and
    // turnover tables are walked.
    shell::lib::RecordGuard back(s, alias);
    shell::lib::OrderGuard order(s, *wa, 2);
    if (!order.ok() || !seek_partner_from(s, *wa, alias, partner, code, from)) return out;
    const store::BoundFields f(s, alias,
                               {partner, "data", "magazyn", "num_ewid", "rok", "faktura",
                                "time_rej", "dokument", "z_dnia"});
    for (; !wa->eof && f.num(0) == code; s.skip(1, alias)) {
      hold.step();
      const Date d = f.val(1).date();
      // Dates rise within one partner in this tag, so nothing further on can fall in the range.
      if (to < d) break;
      // Tag 2 does not select by warehouse, so headers of other warehouses are passed over here.
      if (d < from || f.num(2) != mag) continue;
      Header h;
      h.data = d;
      h.num_ewid = f.num(3);
      h.rok = f.num(4);
      h.numer = f.num(5);
      h.time_rej = f.val(6);
      // Only deliveries carry the partner's own document name and date; for sales both stay empty
      // in the rows.
      if (side == Side::Purchases) {
        h.dokument = text::rtrim(f.txt(7));
        h.z_dnia = f.val(8).date();
      }
      heads.push_back(std::move(h));
    }
  }
  // The tag's descending order: the newest date, then the higher year and number.
  std::stable_sort(heads.begin(), heads.end(), [](const Header& a, const Header& b) {
    // The sides are swapped to sort downwards: 5 May comes before 3 May, and on one day number 12
    // before number 9. Headers equal in all three keep the order of the walk.
    return std::tie(b.data, b.rok, b.numer) < std::tie(a.data, a.rok, a.numer);
  });
  shell::lib::RecordGuard rej(s, "REJ"), obr(s, "OBR"), cn(s, "CN");
  // The goods cache lives for this one call, so the next list reads the cards afresh.
  Sources src(s);
  for (const Header& h : heads) {
    hold.step();
    add_lines(s, src, h, out);
  }
  return out;
}

// Sums the partner's invoices of this year and the two before, for every warehouse. A table that
// cannot be opened, or no invoice in the period, gives the years with the initial totals.
MonthlyTotals monthly_totals(Context& cx, double code, Measure m) {
  store::Session& s = *cx.session;
  MonthlyTotals t;
  const int year = cx.clock().today().year();
  // In 2024 this gives 2022, 2023 and 2024.
  for (int i = 0; i < 3; ++i) t.years[static_cast<size_t>(i)] = year - 2 + i;
  store::WorkArea* wa = shell::lib::open_area(s, "FAKT");
  if (!wa) return t;
  store::SliceHold hold(s, kSlice);
  shell::lib::RecordGuard back(s, "FAKT");
  shell::lib::OrderGuard order(s, *wa, 2);
  const Date first = *Date::from_ymd(year - 2, 1, 1), last = *Date::from_ymd(year, 12, 31);
  if (!order.ok() || !seek_partner_from(s, *wa, "FAKT", "odbiorca", code, first)) return t;
  const store::BoundFields f(s, "FAKT",
                             {"odbiorca", "data", "wartosc", "vat", "wartosc_z", "wartosc_s"});
  for (; !wa->eof && f.num(0) == code; s.skip(1, "FAKT")) {
    hold.step();
    const Date d = f.val(1).date();
    if (last < d) break;
    if (d.empty() || d < first) continue;
    int dy = 0, dm = 0, dd = 0;
    d.ymd(dy, dm, dd);
    const double net = f.num(2) - f.num(3);
    // Net is value less VAT: 123 with VAT 23 gives 100. With wartosc_z 80 the margin is 20; with
    // wartosc_s 110 the last measure is 10. Each invoice is rounded before it is added.
    const double v = m == Measure::Sales    ? trade::r2(net)
                     : m == Measure::Margin ? trade::r2(net - f.num(4))
                                            : trade::r2(f.num(5) - net);
    // With 2024 as the current year, a March 2023 invoice goes to row 1, column 2. The date tests
    // above keep both indexes in range.
    const auto y = static_cast<size_t>(dy - (year - 2));
    t.cells[y][static_cast<size_t>(dm - 1)] += v;
    t.totals[y] += v;
  }
  // Adding doubles leaves tiny binary remainders even when each amount was rounded, so the sums
  // are rounded once more.
  for (auto& row : t.cells)
    for (double& c : row) c = trade::r2(c);
  for (double& c : t.totals) c = trade::r2(c);
  return t;
}

// The picture pads to a fixed width, so the blanks are cut: 1234.5 gives "1,234.50".
std::string total_text(double v) {
  return text::alltrim(text::transform(Value(v, 2), "999,999,999.99"));
}

// The order must match the Structure in export_customer_list, as write_rows matches values to
// fields by position.
std::vector<std::pair<std::string, Value>> customer_columns(const PurchaseRow& r) {
  return {{"data", Value(r.data)},
          {"dokument", Value(r.dokument)},
          {"dokument_k", Value(r.dokument_k)},
          {"z_dnia", Value(r.z_dnia)},
          {"indeks", Value(r.indeks, 0)},
          {"kod_market", Value(r.kod_market)},
          {"kod_prod", Value(r.kod_prod)},
          {"nazwa", Value(r.nazwa)},
          {"ilosc", Value(r.ilosc, 3)},
          {"cenaz", Value(r.cenaz, 3)},
          {"cenas", Value(r.cenas, 3)},
          {"cenar", Value(r.cenar, 3)},
          {"flaga", Value(r.flaga)},
          {"grupa", Value(r.grupa)}};
}

// Follows the Structure in export_supplier_list, where kod_market comes last and there is no cenar
// or grupa.
std::vector<std::pair<std::string, Value>> supplier_columns(const PurchaseRow& r) {
  return {{"data", Value(r.data)},
          {"dokument", Value(r.dokument)},
          {"dokument_k", Value(r.dokument_k)},
          {"z_dnia", Value(r.z_dnia)},
          {"indeks", Value(r.indeks, 0)},
          {"kod_prod", Value(r.kod_prod)},
          {"nazwa", Value(r.nazwa)},
          {"ilosc", Value(r.ilosc, 3)},
          {"cenaz", Value(r.cenaz, 3)},
          {"cenas", Value(r.cenas, 3)},
          {"flaga", Value(r.flaga)},
          {"kod_market", Value(r.kod_market)}};
}

std::optional<std::filesystem::path> export_customer_list(Context& cx, double code,
                                                          const std::vector<PurchaseRow>& rows) {
  const std::string shown = user_folder(cx) + "raporty";
  const std::filesystem::path folder = shell::settings::native_folder(cx, shown);
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  // The directory test decides, not the result of the creation, which is also false when the
  // folder already existed. The error_code forms report failure without throwing.
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
    if (cx.dialogs) cx.dialogs->tell("Nie mogę utworzyć foldera: " + shown, "Nic z tego...", 4);
    return std::nullopt;
  }
  // The name depends on the contractor alone, so each export for one contractor goes to the same
  // file.
  const std::string name = "lista_cz_" + trade::int_text(code);
  const store::Structure st{
      fd("DATA", 'D', 8),      fd("DOKUMENT", 'C', 20), fd("DOKUMENT_K", 'C', 20),
      fd("Z_DNIA", 'D', 8),    fd("INDEKS", 'N', 8),    fd("KOD_MARKET", 'C', 6),
      fd("KOD_PROD", 'C', 20), fd("NAZWA", 'C', 50),    fd("ILOSC", 'N', 12, 3),
      fd("CENAZ", 'N', 12, 3), fd("CENAS", 'N', 12, 3), fd("CENAR", 'N', 12, 3),
      fd("FLAGA", 'C', 1),     fd("GRUPA", 'C', 2)};
  const std::filesystem::path file = folder / (name + ".xls");
  // A failed write returns no path and skips the message that the file is ready.
  if (!write_rows(cx, file, st, rows, true)) return std::nullopt;
  if (cx.dialogs)
    cx.dialogs->tell("Gotowe, plik: " + shown + "\\" + name + " został wygenerowany...", "Już...",
                     4);
  return file;
}

std::string supplier_copy_name(Context& cx, double code, Date from, Date to) {
  return user_folder(cx) + "zakupy_" + trade::int_text(code) + "_" + shell::lib::dat8(from) + "_" +
         shell::lib::dat8(to);
}

bool export_supplier_list(Context& cx, double code, Date from, Date to,
                          const std::vector<PurchaseRow>& rows) {
  const std::string shown = supplier_copy_name(cx, code, from, to);
  const std::string folder_text = user_folder(cx);
  const std::filesystem::path folder = shell::settings::native_folder(cx, folder_text);
  // supplier_copy_name begins with this same folder text, so cutting off its length leaves the
  // bare file name to join to the native folder.
  const std::filesystem::path file =
      folder / (text::substr(shown, text::length(folder_text)) + ".xls");
  const store::Structure st{
      fd("DATA", 'D', 8),      fd("DOKUMENT", 'C', 20), fd("DOKUMENT_K", 'C', 20),
      fd("Z_DNIA", 'D', 8),    fd("INDEKS", 'N', 8),    fd("KOD_PROD", 'C', 20),
      fd("NAZWA", 'C', 50),    fd("ILOSC", 'N', 12, 3), fd("CENAZ", 'N', 12, 3),
      fd("CENAS", 'N', 12, 3), fd("FLAGA", 'C', 1),     fd("KOD_MARKET", 'C', 6)};
  // An empty native folder ends the export with false before anything is written.
  return !folder.empty() && write_rows(cx, file, st, rows, false);
}

}  // namespace qel::contractors
