/*
 * Prints a registered correction. print_correction puts REJ on the entry, fills the variables the
 * layout reads, from ROB for sales and from the stored entry for purchases, and then prints the
 * rows of ROB in two copies. A sales correction can be followed by a goods-issue note. The values
 * must be complete before the layout is chosen, because the currency found on the way decides
 * which one is used.
 */
#include "archive/correction_print.h"

#include "archive/archive_entry.h"
#include "archive/delivery_check.h"
#include "archive/pok_dok.h"
#include "archive/reprint.h"
#include "archive/work_sets.h"
#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/store/keep_place.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "sales/print/invoice_print.h"
#include "trade/documents/header_sets.h"
#include "trade/documents/print_choice.h"
#include "trade/documents/print_cursor.h"
#include "trade/documents/vat.h"
#include "trade/trade_env.h"

namespace qel::archive {

using store::KeepPlace;

using trade::num;
using trade::txt;
using trade::val;

namespace {

void set(Context& cx, const char* name, Value v) {
  cx.vars->set(name, std::move(v));
}

// Kit lines (status E or Z) are left out when position 14 of std_param says so.
std::string shown_lines(Context& cx) {
  // The index counts from 0, so 13 is position 14. An empty filter prints every line.
  return text::substr(trade::var_text(cx, "std_param"), 13, 1) == "1"
             ? "!INLIST(ALLTRIM(status), 'E', 'Z')"
             : "";
}

// The same rule as shown_lines, applied to the current ROB row. Both must change together, or the
// totals would include lines that the print leaves out.
bool shown(Context& cx, store::Session& s) {
  if (text::substr(trade::var_text(cx, "std_param"), 13, 1) != "1") return true;
  const std::string st = text::alltrim(txt(s, "ROB", "status"));
  return st != "E" && st != "Z";
}

int bank_number(const ViewFields& f) {
  return static_cast<int>(text::val(f.bank));
}

// The sales values; true for a currency invoice.
bool sales_values(Context& cx, const DocumentView& v) {
  store::Session& s = *cx.session;
  const ViewFields& f = v.fields();
  trade::init_spr(cx);
  // With "O" all lines are counted under rate code -2, whatever rate the row holds, in the header
  // set and in the footer alike.
  const bool oo = f.pole_split == "O";
  std::vector<shell::lib::VatLine> rows;
  // Only changed lines count, both sides of each; the footer has both sides
  // of every shown line, an unchanged one cancelling out.
  {
    KeepPlace keep(s, "ROB");
    s.scan(*s.area("ROB"), [&] {
      if (!shown(cx, s)) return true;
      // Each side is rounded to two decimals before it enters the footer, so the footer adds up
      // rounded line values.
      rows.push_back({oo ? -2.0 : num(s, "ROB", "vat"),
                      trade::r2(num(s, "ROB", "ilosc") * num(s, "ROB", "cenar")), 0.0});
      rows.push_back({oo ? -2.0 : num(s, "ROB", "n_vat"),
                      trade::r2(num(s, "ROB", "n_ilosc") * num(s, "ROB", "n_cenar")), 0.0});
      // The footer rows are already stored at this point; returning earlier would drop unchanged
      // lines from the footer too.
      if (row_unchanged(s)) return true;
      trade::count_vat(cx, num(s, "ROB", "ilosc"), num(s, "ROB", "cenar"),
                       oo ? -2 : num(s, "ROB", "vat"), std::string("S"));
      trade::count_vat(cx, num(s, "ROB", "n_ilosc"), num(s, "ROB", "n_cenar"),
                       oo ? -2 : num(s, "ROB", "n_vat"), std::string("S"));
      return true;
    });
  }
  trade::set_vat_footer(cx, rows, 'N');
  set(cx, "ff_oo", Value(oo ? "T" : "N"));
  for (const char* z : {"ff_zal_kwt", "ff_zal_kwd", "ff_zal_vat", "ff_zal_vad"})
    set(cx, z, Value(0.0, 2));
  set(cx, "ff_zal_op", Value(""));
  set(cx, "ff_data", Value(f.pole_data));
  set(cx, "ff_datas", Value(f.pole_datas));
  set(cx, "ff_termin", Value(Date()));
  set(cx, "ff_forma", Value(text::left(f.platnosc, 1)));
  set(cx, "ff_platn", Value(f.platnosc));
  set(cx, "ff_rabat", Value(f.rabat, 2));
  set(cx, "ff_numer", Value(text::val(f.p_num), 0));
  set(cx, "ff_rok", Value(text::val(f.p_rok), 0));
  set(cx, "ff_litera", Value(text::alltrim(f.p_opis)));
  set(cx, "ff_dop", Value(text::alltrim(f.p_dop)));
  set(cx, "ff_typ", Value(text::substr(f.pole_rodz, 1, 1)));
  set(cx, "ff_rejestr", Value(true));
  set(cx, "ff_korekta", Value(true));
  set(cx, "ff_ktr", Value(f.odbiorca, 0));
  set(cx, "ff_nbc", Value(f.nabywca, 0));
  set(cx, "ff_id", Value(f.pole_ne, 0));
  set(cx, "ff_uw1", Value(f.uwagi));
  for (int i = 1; i <= 6; ++i) set(cx, ("ff_uwag" + std::to_string(i)).c_str(), Value(""));
  bool currency = false;
  {
    KeepPlace k(s, "FAKT");
    // Without a FAKT record the currency values are still set, but their result is ignored: the
    // flag stays false, and with it the account and the layout for an invoice without currency.
    if (f.pole_rekf && trade::is_open(s, "FAKT")) {
      s.go(f.pole_rekf, "FAKT");
      currency = currency_values(cx, s, "REJ");
    } else {
      currency_values(cx, s, "REJ");
    }
  }
  set(cx, "ff_split", Value(f.pole_split == "S" ? " - mechanizm podzielonej płatności" : ""));
  set(cx, "glob_konto", Value(sales::invoice_account(cx, currency, bank_number(f))));
  buyer_values(cx, f.nabywca, f.odbiorca, false);
  set(cx, "kor_ops", Value(f.pole_kor == "S" ? "KOREKTA - STORNO" : "KOREKTA"));
  set(cx, "kor_pds", Value(text::alltrim(f.podstawa)));
  set(cx, "to_zapl", Value(false));
  // print_correction passes this on to correction_layout.
  return currency;
}

// Relies on REJ standing on the correction's entry: the totals are those stored at registration
// and are not recounted from ROB.
void purchase_values(Context& cx, const DocumentView& v) {
  store::Session& s = *cx.session;
  const ViewFields& f = v.fields();
  trade::init_mag(cx);
  double net = 0, vat = 0;
  // Adds up net and tax over the taxed rates while setting each rate's own variables. The groups
  // 0, zw and np that follow add to net only, and rounding is left to the final totals.
  for (int r : trade::kTaxedRates) {
    const std::string n = std::to_string(r);
    const double rn = num(s, "REJ", "wart_r_" + n), rv = num(s, "REJ", "vat_" + n);
    set(cx, ("mm_r" + n).c_str(), Value(rn, 2));
    set(cx, ("mm_v" + n).c_str(), Value(rv, 2));
    net += rn;
    vat += rv;
  }
  for (const char* u : {"0", "zw", "np"}) {
    const double rn = num(s, "REJ", std::string("wart_r_") + u);
    set(cx, ("mm_r" + std::string(u)).c_str(), Value(rn, 2));
    net += rn;
  }
  trade::set_vat_footer(cx, stored_rate_rows(s), 'S');
  set(cx, "glob_konto", Value(sales::invoice_account(cx, false, bank_number(f))));
  set(cx, "mm_datas", Value(f.pole_data));
  set(cx, "mm_forma", Value(text::left(f.platnosc, 1)));
  set(cx, "mm_platn", Value(f.platnosc));
  for (int i = 1; i <= 6; ++i) set(cx, ("mm_uwag" + std::to_string(i)).c_str(), Value(""));
  set(cx, "mm_uwagi", Value(""));
  set(cx, "mm_netto", Value(trade::r2(net), 2));
  set(cx, "mm_vat", Value(trade::r2(vat), 2));
  set(cx, "mm_brutto", Value(trade::r2(net + vat), 2));
  set(cx, "mm_koszt", Value(0.0, 2));
  set(cx, "mm_data", Value(f.pole_data));
  set(cx, "mm_termin", Value(Date()));
  set(cx, "mm_rejestr", Value(true));
  set(cx, "mm_typ", Value(text::substr(f.pole_rodz, 1, 1)));
  set(cx, "mm_numer", Value(text::val(f.p_num), 0));
  set(cx, "mm_rok", Value(text::val(f.p_rok), 0));
  set(cx, "mm_litera", Value(text::alltrim(f.p_opis)));
  set(cx, "mm_dop", Value(text::alltrim(f.p_dop)));
  set(cx, "mm_ktr", Value(num(s, "REJ", "kontrahent"), 0));
  set(cx, "mm_nbc", Value(num(s, "REJ", "kontrahent"), 0));
  set(cx, "mm_id", Value(f.pole_ne, 0));
  set(cx, "mm_rodzaj", Value(f.pole_kor == "S" ? "PZK" : "ZW"));
  set(cx, "mm_dok", val(s, "REJ", "dokument_k"));
  set(cx, "mm_data_dok", Value(val(s, "REJ", "z_dnia").date()));
  set(cx, "kor_ops", Value(f.pole_kor == "S" ? "KOREKTA - STORNO" : "KOREKTA KOSZTU WŁASNEGO"));
  set(cx, "kor_pds",
      Value("podstawa: " + text::alltrim(v.shape().caption) +
            "\r przyczyna: " + text::alltrim(f.podstawa)));
}

// The goods-issue note after a sales correction: every line with an index.
void wz_note(Context& cx, const std::filesystem::path& pdf) {
  // The note is optional output: if its layout cannot be read or the cursor cannot be made, it is
  // left out without a sign to the caller. The cursor is closed only when it was made.
  auto wz = report::read_layout(sales_layouts(cx) / "fakt_wz.xml", cx.errors());
  if (!wz || !make_print_cursor(cx, false, 0, false)) return;
  run_once(cx, *wz, "DOK_DR", "indeks <> 0", beside(pdf, "_wz"));
  close_set(cx, "DOK_DR");
}

}  // namespace

// Returns false before any value is set when the view shows no correction, has no entry record or
// ROB is not open. Otherwise the result tells whether the main document was printed.
bool print_correction(Context& cx, const DocumentView& v, int mode, const PrintOptions& o,
                      const std::filesystem::path& pdf, const std::function<void()>& check) {
  store::Session& s = *cx.session;
  const ViewFields& f = v.fields();
  if (f.pole_kor.empty() || f.pole_rek == 0 || !trade::is_open(s, "ROB")) return false;
  PrintScope scope(cx);
  KeepPlace keep_rej(s, "REJ");
  // Both value builders read the current REJ record, so this has to come before them; the guard
  // above restores the place afterwards.
  s.go(f.pole_rek, "REJ");
  const bool sales = text::left(f.pole_rodz, 1) == "F";
  common_values(cx, mode, o, f.odbiera, f.uwagi);
  const bool currency = sales ? sales_values(cx, v) : false;
  if (!sales) purchase_values(cx, v);
  // The caller's hook runs when all values are set but no layout has been read yet; it may be
  // empty.
  if (check) check();
  const std::filesystem::path file = sales ? archive_layouts(cx) / correction_layout(cx, currency)
                                           : stock_layouts(cx) / "dok_dpzk.xml";
  auto layout = report::read_layout(file, cx.errors());
  if (!layout) return false;
  // Remembered because printing may change the working directory. It is put back with an error
  // code, so a failure there does not throw and the print's result is kept.
  const std::filesystem::path back = std::filesystem::current_path();
  bool printed = false;
  {
    KeepPlace keep_rob(s, "ROB");
    // ROB supplies the printed rows, so its place is guarded around both prints. Only sales lines
    // are filtered.
    printed = print_two_copies(cx, *layout, "ROB", pdf, nullptr, sales ? shown_lines(cx) : "");
    // The note follows only a main print that succeeded, and its own outcome does not change the
    // result.
    if (printed && sales && o.wz) wz_note(cx, pdf);
  }
  std::error_code ec;
  std::filesystem::current_path(back, ec);
  return printed;
}

}  // namespace qel::archive
