/*
 * Joins stock cards from MG with their goods in CN into a filtered list with prices, totals and an
 * export. build_stock_list makes the list's cursor anew, walks MG in product order, appends the
 * cards that pass the StockFilters and then publishes the rows in tb_stan with their count in
 * lp_stan. export_stock_list works on the cursor so made, so a list has to exist first; it writes
 * a sheet file and fills tb_buf and lp_buf. log_stock_search uses neither the list nor the filters
 * and records a typed search in SG.
 */
#include "catalogue/detail/stock_list.h"

#include <algorithm>
#include <vector>

#include "catalogue/picker/picker_work_cursor.h"
#include "platform/core/context.h"
#include "platform/store/bound_fields.h"
#include "platform/store/slice_hold.h"
#include "platform/store/transfer/xl5_export.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/lib/keyed_append.h"
#include "shell/settings/folder_settings.h"
#include "trade/documents/prices.h"
#include "trade/documents/stock_lookups.h"
#include "trade/posting/batches.h"
#include "trade/trade_env.h"

namespace qel::catalogue {
namespace {

using trade::num;
using trade::txt;

const store::Structure& list_fields() {
  // export_stock_list walks this structure, so the field order here is also the column order of
  // the sheet.
  static const store::Structure st =
      structure_of({"indeks,N,8,0", "nazwa,C,50", "kod_prod,C,20", "jedn_miary,C,5",
                    "kod_dostaw,C,20", "vat,N,2,0", "cenas,N,12,2", "cenar,N,12,2", "cenaz,N,12,2",
                    "cenad,N,12,2", "stan,N,12,3", "stan_dp,N,12,3", "lokal,C,10", "zamiennik,C,20",
                    "uzup,C,10", "typ_zam,C,3", "kod_market,C,6", "info_1,C,50", "info_2,C,50"});
  return st;
}

}  // namespace

bool make_stock_list(Context& cx) {
  // The tags are chosen by position: build_stock_list ends on order 3, kod_prod, so a tag put in
  // before it would change the opening order.
  return make_cursor(cx, kStockList, list_fields(),
                     {{"indeks", "STR(indeks,8)"},
                      {"nazwa", "UPPER(nazwa)"},
                      {"kod_prod", "UPPER(kod_prod)"},
                      {"kod_dostaw", "UPPER(kod_dostaw)"},
                      {"zamiennik", "UPPER(zamiennik)"},
                      {"lokal", "UPPER(lokal)+UPPER(kod_prod)"},
                      {"typ_zam", "typ_zam"},
                      {"info_1", "UPPER(info_1)"},
                      {"info_2", "UPPER(info_2)"}});
}

namespace {

bool between(double v, double gt, double lt) {
  // Both limits are exclusive: with gt 0 and lt 5, neither 0 nor 5 passes.
  return v > gt && v < lt;
}

// A position of the order classes: one of its letters needs its box, any
// other character needs "inne".
bool class_kept(const StockFilters& f, char c, std::string_view letters) {
  // A 'B' in the first position needs B among f.classes; a blank or any letter not of that
  // position depends on f.inne alone.
  if (letters.find(c) != std::string_view::npos) return f.classes.find(c) != std::string::npos;
  return f.inne;
}

bool classes_kept(const StockFilters& f, const std::string& typ_zam) {
  // Padding makes the three positions exist even for an empty class. "AX" becomes "AX ", whose
  // third position is a blank and so needs f.inne.
  const std::string t = text::pad_right(typ_zam, 3);
  return class_kept(f, t[0], "ABCD") && class_kept(f, t[1], "XYZ") && class_kept(f, t[2], "123");
}

bool status_kept(const StockFilters& f, const std::string& status) {
  // Only the first character counts, in upper case; an empty status falls under status_inne.
  const std::string s = text::left(status, 1);
  if (s == "B") return f.bubel;
  if (s == "P") return f.promocja;
  return f.status_inne;
}

constexpr uint32_t kSlice = 256;

// A mask of `n` question marks or more takes any text.
bool takes_all(const std::string& mask, size_t n) {
  return mask.size() >= n && mask.find_first_not_of('?') >= n;
}

// The goods fields the list reads, found once; the tests of steps 7 and 9
// on the current CN record.
class GoodsFields {
 public:
  // These are positions in the name list given to f_ below, so both must keep one order. The names
  // from kNazwa to kInfo6 must also stay together, as the keyword search runs over that range.
  enum {
    kNazwa,
    kKodProd,
    kKodDostaw,
    kInfo1,
    kInfo2,
    kInfo3,
    kInfo4,
    kInfo5,
    kInfo6,
    kProducent,
    kKodNc,
    kKatTow,
    kStatus1,
    kJednMiary,
    kVat,
    kZamiennik,
    kUzup
  };
  explicit GoodsFields(store::Session& s)
      : f_(s, "CN",
           {"nazwa", "kod_prod", "kod_dostaw", "info_1", "info_2", "info_3", "info_4", "info_5",
            "info_6", "producent", "kod_nc", "kat_tow", "status_1", "jedn_miary", "vat",
            "zamiennik", "uzup"}) {}
  const std::string& txt(size_t k) const { return f_.txt(k); }
  double num(size_t k) const { return f_.num(k); }

  bool kept(const StockFilters& f) const {
    // Testing the mask first spares reading the producer field when any producer will do.
    if (!takes_all(f.producent, 10) && !mask_fits(txt(kProducent), f.producent, 10)) return false;
    const std::string key = text::upper(text::alltrim(f.klucz));
    if (!key.empty()) {
      std::string hay;
      // The name, both codes and the six info fields become one text, so a key found in any of
      // them keeps the goods, whatever its case.
      for (size_t k = kNazwa; k <= kInfo6; ++k) hay += txt(k);
      if (text::upper(hay).find(key) == std::string::npos) return false;
    }
    // "?" stands for any market; otherwise only the first characters are compared.
    if (f.kod_market != "?" && text::left(txt(kKodNc), 1) != text::left(f.kod_market, 1))
      return false;
    if (f.kategoria != "???") {
      const std::string want = text::alltrim(text::upper(f.kategoria));
      // A search from position 0 that must end at 0 is a prefix test: "AB" keeps "ABC" but not
      // "XAB".
      if (text::alltrim(txt(kKatTow)).rfind(want, 0) != 0) return false;
    }
    return status_kept(f, txt(kStatus1));
  }

 private:
  // Decoded into room kept from card to card: a refresh reads every goods.
  trade::RecordFields f_;
};

// The goods record of an orphan stock card: looked for again and added
// under CN's file lock, waited for as the engine waits, so that a station
// adding goods meanwhile neither costs the card its row nor makes two
// records of one index.
void add_missing_goods(Context& cx, double ind) {
  shell::lib::find_or_append(*cx.session, "CN", 1, Value(text::str(ind, 8)),
                             {{"indeks", Value(ind, 0)},
                              {"jedn_miary", Value("szt.")},
                              {"nazwa", Value("brak nazwy")},
                              {"vat", Value(trade::var_num(cx, "glob_vat_a"), 0)}});
}

void put_row(vars::Array& a, size_t row, std::vector<Value> cells) {
  // The array counts its columns from 1.
  for (size_t c = 0; c < cells.size(); ++c) a.set(row, c + 1, std::move(cells[c]));
}

// A three-column public array of at least `rows` rows, kept as it was when
// large enough (the document windows hold on to it).
vars::Array& shared_rows(Context& cx, const char* name, size_t rows) {
  vars::Array* a = cx.vars->array(name);
  // An array that is large enough keeps its old rows beyond the new ones, so the count set beside
  // it, lp_stan or lp_buf, tells how many are current.
  if (!a || a->cols() < 3 || a->rows() < rows) {
    vars::Array bigger(std::max<size_t>(rows, 5000), 3);
    // The old cells are copied out before the name is declared again, and the pointer is then
    // fetched anew, as the earlier one may no longer hold.
    if (a && a->cols() >= 3)
      for (size_t r = 1; r <= a->rows(); ++r)
        for (size_t c = 1; c <= 3; ++c) bigger.set(r, c, *a->at(r, c));
    cx.vars->declare_array(name, bigger.rows(), 3);
    a = cx.vars->array(name);
    *a = std::move(bigger);
  }
  return *a;
}

std::string user_folder(Context& cx) {
  std::string f = text::alltrim(trade::var_text(cx, "has_folder"));
  if (f.empty()) f = "c:\\";
  // back() needs a text that is not empty, which the default above ensures. "d:\dane" gives
  // "d:\dane\raporty", and so does "d:\dane\".
  if (f.back() != '\\') f += '\\';
  return f + "raporty";
}

}  // namespace

StockFilters StockFilters::opening(const std::string& search) {
  StockFilters f;
  f.klucz = text::alltrim(search);
  // Opening with a search text turns on the cards with zero stock, so that the search also finds
  // goods that have run out.
  f.zerowe = !f.klucz.empty();
  return f;
}

bool mask_fits(const std::string& text, const std::string& mask, size_t n) {
  // The opening masks take anything: no text to cut.
  if (takes_all(mask, n)) return true;
  // Both sides are padded to n, so the part of the mask after its last character demands blanks:
  // with n = 4, "A?" fits "ab" but not "abc".
  const std::string t = text::upper(text::pad_right(text, n));
  const std::string m = text::upper(text::pad_right(mask, n));
  for (size_t i = 0; i < n; ++i) {
    const std::string mc = text::substr(m, i, 1);
    if (mc != "?" && mc != text::substr(t, i, 1)) return false;
  }
  return true;
}

bool build_stock_list(Context& cx, const StockFilters& f, StockTotals& totals,
                      const StockProgress& progress) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  // Cleared before the checks, so a false return leaves zero totals and not those of an earlier
  // list.
  totals = {};
  if (!trade::is_open(s, "MG") || !trade::is_open(s, "CN") || !make_stock_list(cx)) return false;
  store::WorkArea* mg = s.area("MG");
  // Product order is needed by the walk: it lets CN be stepped forward beside MG and brings the
  // cards of one product together.
  s.set_order(*mg, 1);
  ui::Notice wait;
  if (cx.dialogs) wait = cx.dialogs->notice("Analiza stanów, czekaj...");
  // Seven question marks stand for no contract; then the card's own stock is tested.
  const bool contract = f.kontrakt != "???????";
  struct Kept {
    double ind;
    std::string code, name;
  };
  std::vector<Kept> kept;
  // The cards are counted only for a progress that shows the count.
  size_t all = 0;
  if (progress) {
    store::SliceHold hold(s, kSlice);
    for (s.go_top("MG"); !s.eof("MG"); s.skip(1, "MG")) ++all, hold.step();
    progress(0, all);
  }
  // Positions in the name list of card just below; keep the two in step.
  enum { kInd, kStan, kDysp, kLokal, kStanWz, kCenas, kCenad, kTypZam };
  const trade::RecordFields card(
      s, "MG", {"indeks", "stan", "stan_dp", "lokal", "stan_wz", "cenas", "cenad", "typ_zam"});
  const GoodsFields goods(s);
  enum {
    kLIndeks,
    kLNazwa,
    kLKodProd,
    kLJednMiary,
    kLKodDostaw,
    kLVat,
    kLCenas,
    kLCenar,
    kLCenaz,
    kLCenad,
    kLStan,
    kLStanDp,
    kLLokal,
    kLZamiennik,
    kLUzup,
    kLTypZam,
    kLKodMarket,
    kLInfo1,
    kLInfo2
  };
  const store::BoundFields row(s, kStockList,
                               {"indeks", "nazwa", "kod_prod", "jedn_miary", "kod_dostaw", "vat",
                                "cenas", "cenar", "cenaz", "cenad", "stan", "stan_dp", "lokal",
                                "zamiennik", "uzup", "typ_zam", "kod_market", "info_1", "info_2"});
  // The cards, their goods and prices are read in held slices; the list is
  // the session's own cursor, and a missing goods record is added between
  // slices, as CN is shared.
  store::SliceHold hold(s, kSlice);
  // The goods are in the cards' order: CN is stepped to the next ones.
  const store::BoundFields goods_index(s, "CN", {"indeks"});
  uint32_t goods_at = 0;
  double goods_ind = 0;
  size_t visited = 0;
  // The row's values by the list's field numbers, kept from row to row.
  store::WorkArea* list = s.area(kStockList);
  // kLInfo2 has to stay the last enumerator, as it gives the number of cells.
  std::vector<std::pair<int, Value>> cells(kLInfo2 + 1);
  bool numbered = row.open() && list;
  for (size_t k = 0; k < cells.size(); ++k) {
    cells[k].first = row.at(k);
    // One field that is not found makes the whole build use row.append instead of the direct
    // append by field number.
    numbered = numbered && cells[k].first >= 0;
  }
  // The price is read from the card visited, the first of its goods in the
  // order; the walk goes on from it.
  uint32_t rec = 0;
  double previous = -1;
  // Being the loop's own step, this also runs after each continue. It first returns to the visited
  // card if a lookup moved MG; skipping from elsewhere could miss or repeat cards.
  const auto next = [&] {
    if (s.recno("MG") != rec) s.go(rec, "MG");
    s.skip(1, "MG");
  };
  for (s.go_top("MG"); !s.eof("MG"); next()) {
    hold.step();
    if (progress && ++visited % 100 == 0) progress(visited, all);
    rec = s.recno("MG");
    const double ind = card.num(kInd);
    // The lookup tables are told of a product once, at the first of its cards in a row.
    if (ind != previous) trade::LookupTables::of(cx).card_found(ind);
    previous = ind;
    if (ind <= 0) continue;
    const double stan = card.num(kStan), dysp = card.num(kDysp);
    // The contract's stock serves the filter only; the row and the totals still use the card's
    // stan.
    const double tested = contract ? trade::test_ktk(cx, ind, f.kontrakt) : stan;
    // With zerowe on, a zero in either the tested or the available stock lets the card in past
    // both pairs of limits. With stan_gt at 0 and zerowe off, a card with stock 0 is left out.
    const bool zero_shown = f.zerowe && (tested == 0 || dysp == 0);
    if (!zero_shown &&
        (!between(tested, f.stan_gt, f.stan_lt) || !between(dysp, f.dysp_gt, f.dysp_lt)))
      continue;
    const std::string lokal = card.txt(kLokal);
    if (!mask_fits(text::left(lokal, 20), f.lokal, 20)) continue;
    // Stepping on from the last goods comes first; the seek is the fallback when that does not
    // reach the product, and only when both fail is a record added.
    if (!trade::step_to_index(s, goods_index, 0, goods_at, goods_ind, ind) &&
        !trade::seek_index(s, "CN", ind)) {
      hold.pause();
      add_missing_goods(cx, ind);
      if (!trade::seek_index(s, "CN", ind)) continue;
    }
    // Remembered before the goods filters run, so that goods they reject still move the starting
    // point forward.
    goods_at = s.recno("CN");
    goods_ind = ind;
    const std::string typ_zam = card.txt(kTypZam);
    // Possible only now: the goods are read from the current CN record, which the step or seek
    // above has placed.
    if (!goods.kept(f) || !classes_kept(f, typ_zam)) continue;
    // The names cross here: the list's cenar is the card's cenas, while the list's cenas is the
    // price test_cena returns.
    const double stan_wz = card.num(kStanWz), cenar = card.num(kCenas), cenad = card.num(kCenad);
    const double cenas = text::val(trade::test_cena(cx, ind, "D"));
    // The average purchase price, rounded to two decimals; a stock of zero or less gives 0 and
    // avoids the division.
    const double cenaz = stan > 0 ? trade::r2(stan_wz / stan) : 0;
    const std::string code = goods.txt(GoodsFields::kKodProd),
                      name = goods.txt(GoodsFields::kNazwa);
    // The row goes into the list with its values at once: each tag keyed
    // once. Its values are set in place, in room kept from row to row.
    std::pair<int, Value>* c = cells.data();
    c[kLIndeks].second.set_number(ind, 0);
    c[kLNazwa].second.set_text(name);
    c[kLKodProd].second.set_text(code);
    c[kLJednMiary].second.set_text(goods.txt(GoodsFields::kJednMiary));
    c[kLKodDostaw].second.set_text(goods.txt(GoodsFields::kKodDostaw));
    c[kLVat].second.set_number(goods.num(GoodsFields::kVat), 0);
    c[kLCenas].second.set_number(cenas, 2);
    c[kLCenar].second.set_number(cenar, 2);
    c[kLCenaz].second.set_number(cenaz, 2);
    c[kLCenad].second.set_number(cenad, 2);
    c[kLStan].second.set_number(stan, 3);
    c[kLStanDp].second.set_number(dysp, 3);
    // The filter looked at up to 20 characters of the place, but the list's field holds 10.
    c[kLLokal].second.set_text(text::left(lokal, 10));
    c[kLZamiennik].second.set_text(goods.txt(GoodsFields::kZamiennik));
    c[kLUzup].second.set_text(goods.txt(GoodsFields::kUzup));
    c[kLTypZam].second.set_text(typ_zam);
    c[kLKodMarket].second.set_text(text::left(goods.txt(GoodsFields::kKodNc), 6));
    c[kLInfo1].second.set_text(goods.txt(GoodsFields::kInfo1));
    c[kLInfo2].second.set_text(goods.txt(GoodsFields::kInfo2));
    if (numbered) {
      store::append_values(s, *list, cells);
    } else {
      // A field missing: the bound append reports it.
      std::vector<std::pair<size_t, Value>> values;
      values.reserve(cells.size());
      for (size_t k = 0; k < cells.size(); ++k) values.emplace_back(k, cells[k].second);
      row.append(std::move(values));
    }
    // The prices are read back from the row just added, so the totals agree with what the list
    // shows: a stock of 3 worth 10.00 has cenaz 3.33 and adds 9.99.
    totals.purchase += stan * row.num(kLCenaz);
    totals.selling += stan * row.num(kLCenas);
    kept.push_back({ind, code, name});
  }
  hold.pause();
  wait.close();
  totals.rows = static_cast<int>(kept.size());
  vars::Array& tb = shared_rows(cx, "tb_stan", kept.size());
  for (size_t i = 0; i < kept.size(); ++i)
    put_row(tb, i + 1, {Value(kept[i].ind, 0), Value(kept[i].code), Value(kept[i].name)});
  // Set also for an empty list, so that a count from an earlier one does not remain.
  trade::set_var(cx, "lp_stan", Value(static_cast<int>(kept.size())));
  s.set_order(*s.area(kStockList), 3);
  s.go_top(kStockList);
  return true;
}

std::string stock_caption(int warehouse, bool zerowe) {
  return std::string(zerowe ? "Wszystkie" : "Niezerowe") +
         " pozycje w magazynie nr: " + text::str(warehouse, 2);
}

std::string totals_text(const StockTotals& t) {
  auto amount = [](double v) {
    return text::alltrim(text::transform(Value(v, 2), "999,999,999.99"));
  };
  return "Wartość magazynu - w cenach zakupu: " + amount(t.purchase) +
         "zł, w cenach sprzedaży: " + amount(t.selling) +
         "zł (netto), pozycji: " + text::alltrim(text::transform(Value(t.rows), "999,999,999"));
}

std::optional<std::filesystem::path> export_stock_list(Context& cx) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  store::WorkArea* wa = s.area(kStockList);
  if (!wa) return std::nullopt;
  const std::string shown = user_folder(cx);
  // Messages use the path as the user knows it, while the file work uses the native one.
  const std::filesystem::path folder = shell::settings::native_folder(cx, shown);
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  // The test is whether the folder is there now, not whether create_directories reported an error,
  // so one that already existed is fine.
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
    if (cx.dialogs) cx.dialogs->tell("Brak dostępu do foldera: " + shown, "Nic z tego...", 4);
    return std::nullopt;
  }
  std::vector<uint32_t> rows;
  // Taken in the list's current order, which both the sheet and the buffer then follow.
  s.scan(*wa, [&] { return rows.push_back(s.recno(kStockList)), true; });
  const store::Structure& st = list_fields();
  size_t at = 0;
  // Called for one row at a time; at keeps the place between calls, and false ends the sheet.
  transfer::RowSource src = [&](transfer::Row& row) {
    if (at >= rows.size()) return false;
    s.go(rows[at++], kStockList);
    row.clear();
    for (const store::FieldDef& fd : st)
      row.push_back(s.field(kStockList, fd.name).value_or(Value()));
    return true;
  };
  const std::filesystem::path file = folder / "lista_tow.xls";
  const bool ok = transfer::copy_to_xl5(file, st, src, cx.errors());
  // Filled whether or not the file could be written; a failed copy is answered only after tb_buf
  // and lp_buf are set.
  vars::Array& buf = shared_rows(cx, "tb_buf", rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    s.go(rows[i], kStockList);
    put_row(buf, i + 1,
            {Value(num(s, kStockList, "indeks"), 0), Value(num(s, kStockList, "stan"), 3),
             Value(num(s, kStockList, "cenaz"), 2)});
  }
  trade::set_var(cx, "lp_buf", Value(static_cast<int>(rows.size())));
  s.go_top(kStockList);
  if (!ok) return std::nullopt;
  // The sheet takes kSheetRows rows and the rest stay out of the file: 40 rows too many are
  // reported as 40, while the buffer holds them all.
  if (cx.dialogs && rows.size() > kSheetRows)
    cx.dialogs->tell("Arkusz mieści " + std::to_string(kSheetRows) +
                         " wierszy: do pliku nie weszło " +
                         std::to_string(rows.size() - kSheetRows) +
                         " ostatnich pozycji, bufor zawiera wszystkie.",
                     "Uwaga", 4);
  if (cx.dialogs)
    cx.dialogs->tell("Plik " + shown + "\\lista_tow" + " oraz bufor zostały utworzone...",
                     "Gotowe... ", 4);
  return file;
}

bool log_stock_search(Context& cx, const std::string& typed, bool found, double stan_dp) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  const std::string t = text::alltrim(typed);
  if (t.empty() || !trade::var_flag(cx, "test_grad") || !trade::is_open(s, "CEN_ZEW") ||
      !trade::is_open(s, "SG"))
    return false;
  {
    // The block ends the two guards before SG is written. Only a text found as a key in order 1 of
    // CEN_ZEW is recorded; it is sought in upper case but stored as typed.
    shell::lib::RecordGuard keep(s, "CEN_ZEW");
    shell::lib::OrderGuard order(s, *s.area("CEN_ZEW"), 1);
    if (!order.ok() || !s.seek(*s.area("CEN_ZEW"), Value(text::upper(t)))) return false;
  }
  if (!s.append_blank("SG")) return false;
  // ilosc is -999 in each such record; stan holds the available stock for a hit and -999
  // otherwise, with status telling the two apart.
  return s.replace("SG", {{"magazyn", Value(trade::var_num(cx, "mag_akt"), 0)},
                          {"kod_prod", Value(t)},
                          {"ilosc", Value(-999.0)},
                          {"stan", Value(found ? stan_dp : -999.0)},
                          {"user", Value(trade::var_text(cx, "has_user"))},
                          {"time_rej", Value(cx.clock().now())},
                          {"status", Value(found ? "OK" : "ER")}});
}

}  // namespace qel::catalogue
