/*
 * Posts one sale: stock, kit production, document number, REJ entry, lines, FAKT header, station,
 * customer points and advances. p_rej_qel collects the input from the dialog and the z_* variables
 * into a Sale, which the steps fill in turn, and post_sale runs them inside one DocumentPosting.
 * The order is binding, since later steps use the number, the entry, the sums and the r_* fields
 * left by earlier ones. The fiscal receipt follows only after the commit. A refusal shows in
 * pole_stop set to 1.
 */
#include "sales/registration/sale_posting.h"

#include <cmath>
#include <map>
#include <utility>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/array.h"
#include "platform/vars/var_store.h"
#include "sales/registration/sale_advances.h"
#include "sales/station/fields.h"
#include "sales/station/stations.h"
#include "shell/lib/not_built.h"
#include "shell/lib/text.h"
#include "trade/documents/header_sets.h"
#include "trade/documents/vat.h"
#include "trade/posting/kits.h"
#include "trade/posting/numbering.h"
#include "trade/posting/posting_journal.h"
#include "trade/posting/sales_line.h"
#include "trade/posting/stock_card.h"
#include "trade/trade_env.h"

namespace qel::sales {

using trade::Fields;
using trade::num;
using trade::set_var;
using trade::txt;
using trade::var_num;
using trade::var_text;

namespace {

// The most rows sent to the fiscal printer; acceptable refuses a longer document, and post_lines
// checks the limit again before writing to the array.
constexpr size_t kFiscalRows = 5000;

std::string two(int n) {
  return text::pad_left(std::to_string(n), 2, '0');
}

// The message alone would be lost once the dialog closes; pole_stop keeps the fact of the refusal
// for the caller.
void refuse(Context& cx, const std::string& text, const std::string& title) {
  cx.dialogs->tell(text, title, 4);
  fset(cx, "pole_stop", Value(1));
}

// Needed before each counting pass: the sale is counted once in totals and again in post_lines,
// and the second must not add to the first.
void reset_totals(Context& cx) {
  for (std::string_view r : trade::kRateSuffixes) set_var(cx, "ff_r" + std::string(r), Value(0));
  for (int r : trade::kTaxedRates) set_var(cx, "ff_v" + std::to_string(r), Value(0));
  for (const char* n : {"ff_brutto", "ff_netto", "ff_vat"}) set_var(cx, n, Value(0));
}

// A copy of what the steps need from a FAK line, with its record number, so that each step can go
// back to the line after other calls have moved the cursor.
struct Line {
  uint32_t rec;
  double ind, qty;
  std::string status;
};

// Taken once, before the posting, in the table's order; stock_check takes its own fresh list.
std::vector<Line> lines(Context& cx) {
  store::Session& s = *cx.session;
  std::vector<Line> out;
  for (bool more = s.go_top("FAK"); more && !s.eof("FAK"); more = s.skip(1, "FAK"))
    out.push_back({s.recno("FAK"), num(s, "FAK", "indeks"), num(s, "FAK", "ilosc"),
                   text::alltrim(txt(s, "FAK", "status"))});
  return out;
}

// Goods found in neither CNZ nor CN are not skipped, so they have to pass the stock check. Exempt
// are zestaw Z, typ_zest P while test_jux_stan is set, and uzup beginning with U.
bool skipped_by_stock_check(Context& cx, double ind) {
  store::Session& s = *cx.session;
  if (!trade::seek_index(s, "CNZ", ind) && !trade::seek_index(s, "CN", ind)) return false;
  // A card in CNZ takes precedence over one in CN; the repeated seek also puts the chosen table on
  // the right record for the reads below.
  const char* a = trade::is_open(s, "CNZ") && trade::seek_index(s, "CNZ", ind) ? "CNZ" : "CN";
  return text::alltrim(txt(s, a, "zestaw")) == "Z" ||
         (text::alltrim(txt(s, a, "typ_zest")) == "P" && trade::var_flag(cx, "test_jux_stan")) ||
         text::left(txt(s, a, "uzup"), 1) == "U";
}

// The stock check, one goods at a time: its lines added up against its book stock.
bool stock_check(Context& cx) {
  store::Session& s = *cx.session;
  // Summing first catches goods split over lines: 3 and 4 pieces against a stock of 5 would pass
  // singly, but 7 is refused. Keeping the order makes the message name the first short goods on
  // the document.
  std::vector<std::pair<double, double>> need;  // in the order first met
  for (const Line& l : lines(cx)) {
    if (skipped_by_stock_check(cx, l.ind)) continue;
    auto it = std::find_if(need.begin(), need.end(), [&](auto& p) { return p.first == l.ind; });
    if (it == need.end())
      need.emplace_back(l.ind, l.qty);
    else
      it->second += l.qty;
  }
  for (const auto& [ind, qty] : need) {
    // Goods without a stock record are refused like goods with too little stock.
    if (!trade::seek_index(s, "MG", ind) || num(s, "MG", "stan") < qty) {
      refuse(cx,
             "Nie mogę zarejestrować faktury, gdyż stan magazynu musiałby zejść poniżej zera...",
             "Problem z towarem: " + trade::int_text(ind));
      return false;
    }
  }
  return true;
}

struct Number {
  double number = 0;
  std::string series;
};

// Chooses the counter, the warehouse's own or the common one numbered 0, and the series text that
// goes with it. std_osnum T selects the warehouse's own counter in both branches.
Number take_number(Context& cx, const std::string& kind) {
  const int mg = static_cast<int>(var_num(cx, "mag_akt", 1));
  const bool ext_m2 = var_num(cx, "std_ext_m2") == 1, ext_m = var_num(cx, "std_ext_m") == 1;
  const bool own = var_text(cx, "std_osnum") == "T";
  Number n;
  if (ext_m2) {
    // With std_ext_m2 the warehouse's counter is read first and its number replaced by the common
    // counter's unless std_osnum is T; the series is glob_opis either way.
    n.number = trade::get_fnum(cx, mg, kind);
    n.series = var_text(cx, "glob_opis");
    if (!own) n.number = trade::get_fnum(cx, 0, kind);
    return n;
  }
  n.number = trade::get_fnum(cx, own ? mg : 0, kind);
  // With std_ext_m the series names the warehouse: number 3 gives _03.
  n.series = ext_m ? "_" + two(mg) : var_text(cx, "glob_opis");
  return n;
}

// Used only in the additional argument of the fisk_hd call; any form other than G, T or P gives 6.
std::string fiscal_code(const std::string& form) {
  return form == "G" ? "0" : form == "T" ? "2" : form == "P" ? "5" : "6";
}

// The document archive's list, when that window is open, shows the new entry.
void refresh_archive(Context& cx) {
  // Without a window registry, or with the archive window closed, there is nothing to refresh and
  // the sale is unaffected.
  if (!cx.windows) return;
  if (QWidget* w = cx.windows->find("arch_obj"))
    if (auto* g = w->findChild<ui::GridView*>(QStringLiteral("Grid1"))) g->refresh();
}

}  // namespace

// The result is exactly 40 characters long: goods 123 named Farba at 23 percent gives "123 Farba"
// and 31 dots, and a longer text is cut. A zero rate is marked by a leading "0-".
std::string fiscal_row_text(double ind, const std::string& name, double rate) {
  std::string t = text::alltrim((rate == 0 ? "0-" : "") + text::str(ind, 8) + " " + name);
  return text::left(text::pad_right(t, 40, '.'), 40);
}

// The tests run from the strongest to the default: no configured printer means never, then
// fisk_all decides, and only without S or T there do the kind of document and the buyer count.
bool goes_to_fiscal(Context& cx, const std::string& kind, bool payer_has_nip, bool vip) {
  const std::string opc = text::alltrim(var_text(cx, "fisk_opc"));
  const bool configured =
      (opc == "T" && !text::alltrim(var_text(cx, "fisk_d_name")).empty()) || opc == "HD";
  if (!configured) return false;
  const std::string all = text::alltrim(var_text(cx, "fisk_all"));
  // With S only an FV for a payer with a NIP is printed.
  if (all == "S") return kind == "FV" && payer_has_nip;
  if (all == "T") return true;
  if (kind == "FR") return true;
  // The default: an FR has already been accepted above, and any other kind is printed only for a
  // payer with neither a NIP nor the vip mark.
  return !payer_has_nip && !vip;
}

// Produces the kits that the sale needs and the stock lacks. Lines with status P are grouped by
// goods and kontr_kat, the first line of a group giving the number and date; production is then
// ordered for each group's shortage only.
void p_rej_zest(Context& cx, Date dat, DateTime tm, const std::string& ref) {
  store::Session& s = *cx.session;
  struct Group {
    double ind = 0, qty = 0, nr = 0;
    std::string kat;
    Date dt;
  };
  std::vector<Group> groups;
  for (bool more = s.go_top("FAK"); more && !s.eof("FAK"); more = s.skip(1, "FAK")) {
    if (text::alltrim(txt(s, "FAK", "status")) != "P") continue;
    const double ind = num(s, "FAK", "indeks");
    const std::string kat = text::rtrim(txt(s, "FAK", "kontr_kat"));
    set_var(cx, "glob_knot", Value(kat));
    set_var(cx, "glob_knot_nr", Value(num(s, "FAK", "kontr_nr"), 0));
    set_var(cx, "glob_knot_dt", trade::val(s, "FAK", "kontr_dt"));
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const Group& g) { return g.ind == ind && g.kat == kat; });
    if (it == groups.end()) {
      groups.push_back(
          {ind, 0, num(s, "FAK", "kontr_nr"), kat, trade::val(s, "FAK", "kontr_dt").date()});
      it = groups.end() - 1;
    }
    it->qty += num(s, "FAK", "ilosc");
  }
  // A later group of the same kit counts only what the earlier ones left.
  std::map<double, double> used;
  // The groups are processed one by one with their own kontr_* values in the glob_knot variables,
  // set again before each production.
  for (const Group& g : groups) {
    set_var(cx, "glob_knot", Value(g.kat));
    set_var(cx, "glob_knot_nr", Value(g.nr, 0));
    set_var(cx, "glob_knot_dt", Value(g.dt));
    // A kit without a stock record is passed over and nothing is produced for it.
    if (!trade::seek_index(s, "MG", g.ind)) continue;
    // With 5 in stock and groups of 3 and 4, the first needs nothing; the second sees 5 less 3,
    // that is 2, and has 2 produced. The lower limit of 0 keeps an overdrawn remainder from
    // increasing the order.
    const double stock = std::max(num(s, "MG", "stan") - used[g.ind], 0.0);
    if (stock < g.qty) trade::prod_zest(cx, g.ind, g.qty - stock, dat, tm, ref);
    used[g.ind] += g.qty;
  }
}

namespace {

// What the steps of one sale posting share.
struct Sale {
  Sale(Context& c, std::string k) : cx(c), s(*c.session), kind(std::move(k)) {}
  Context& cx;
  store::Session& s;
  std::string kind;
  double payer = 0;
  // eu and exp bring the VAT of all lines to 0, oo marks the header's format, and fiscal is
  // settled once, before any check.
  bool eu = false, exp = false, oo = false, payer_nip = false, fiscal = false;
  // The document's lines as read before the posting; empty when FAK is not open.
  std::vector<Line> all;
  double rabkw = 0;
  // One reading of the clock serves the whole document, so the entry, the header and the line
  // comments carry the same time. reg_day is its date, while dat is the document date from
  // ff_data.
  DateTime tm;
  Date reg_day, dat;
  std::string hour, suffix;
  Number n;
  int year2 = 0;
  std::string ref;
  // Number of the REJ entry, and the link between the entry, the FAKT header and the line
  // comments; not above 0 means that the entry could not be opened.
  double ne = 0;
  uint32_t rej_rec = 0;
  // Overwritten by each posted line, so after post_lines these hold the last line's values, which
  // the entry uses and the header takes when z_kontrakt is empty.
  std::string kat = "-------";
  Value kdt = Value(Date()), knr = Value(0);
  // Quantity times price, summed over the posted lines: cost, cenar, cenas and cenat, and in
  // sum_us the cenar value of lines with status U.
  double sum_z = 0, sum_r = 0, sum_s = 0, sum_t = 0, sum_us = 0;
  int lp_fisk = 0;
  // Two of the four conditions for the format S: split_b for the amount and split_c for the
  // payment form.
  bool split_b = false, split_c = false;
  std::string form;
  double points = 0;
  // Stays 0 when no header was appended, and fiscal_receipt then marks nothing.
  uint32_t fakt_rec = 0;
  std::string op_fisk;
  // EU and export sales are counted at rate 0 whatever rate the line still shows.
  double line_rate(double v) const { return eu || exp ? 0.0 : v; }
};

// Whether the document goes to the fiscal printer.
void fiscal_decision(Sale& d) {
  store::Session& s = d.s;
  // A payer not found in ODB is treated as one without a NIP.
  if (trade::is_open(s, "ODB") && trade::seek_in(s, "ODB", 1, Value(text::str(d.payer, 6))))
    d.payer_nip = !text::alltrim(txt(s, "ODB", "nip")).empty();
  d.fiscal = goes_to_fiscal(d.cx, d.kind, d.payer_nip, fnum(d.cx, "pole_vip") == 1);
}

// The refusals that come before anything is locked or written.
bool acceptable(Sale& d) {
  Context& cx = d.cx;
  if (!trade::is_open(d.s, "FAK")) {
    refuse(cx, "Nie wybrano stanowiska sprzedaży - brak dokumentu do zarejestrowania...",
           "Nic z tego...");
    return false;
  }
  // The advances reach the printer as one amount, so their percentage has to equal the rate of
  // each line: an advance at 23 with lines at 23 and 8 is refused. Mixed advances carry 999 and
  // therefore fail on any ordinary rate.
  if (d.fiscal && !d.eu && fnum(cx, "pole_zaliczki") != 0) {
    for (const Line& l : d.all) {
      d.s.go(l.rec, "FAK");
      if (num(d.s, "FAK", "vat") != fnum(cx, "pole_proc")) {
        refuse(cx,
               "Nie mogę sfiskalizować faktury, z różnymi stawkami VAT razem z zaliczką - "
               "zwróć zaliczkę a potem rejestruj fakturę...",
               "Nic z tego, problem z zaliczkami...");
        return false;
      }
    }
  }
  if (d.fiscal && !d.eu) {
    size_t rows = 0;
    // The same condition by which post_lines sends a line to the printer; the two have to stay
    // alike for the limit to hold.
    for (const Line& l : d.all) rows += l.qty != 0 && l.status != "E";
    if (rows > kFiscalRows) {
      refuse(cx,
             "Dokument ma więcej pozycji niż przyjmuje drukarka fiskalna (5000) - podziel go na "
             "kilka dokumentów...",
             "Nic z tego...");
      return false;
    }
  }
  return true;
}

// Amount discount: spread over the lines by one factor.
void spread_discount(Sale& d) {
  const double gross_in = fnum(d.cx, "pole_brutto");
  // No discount leaves the prices untouched, and a zero gross would divide by zero.
  if (d.rabkw == 0 || gross_in == 0) return;
  set_var(d.cx, "glob_rab_kw", Value(d.rabkw, 2));
  // The percentage of the price that remains: a discount of 50 on a gross of 1000 leaves 95, so a
  // price of 19.99 becomes 18.99. Each price is rounded separately, so the total may differ
  // slightly from the exact discount.
  const double f = 100 - (d.rabkw / gross_in) * 100;
  if (f == 0) return;
  for (const Line& l : d.all) {
    if (l.qty == 0 || l.status == "E") continue;
    d.s.go(l.rec, "FAK");
    trade::post_replace(
        d.cx, "FAK",
        {{"cenar", Value(text::round_half(num(d.s, "FAK", "cenar") * f / 100, 2), 4)}});
  }
}

// A first count, made after the discount and before the number is taken; it serves the amount
// condition below. post_lines counts again from zero, and those values go into the documents.
void totals(Sale& d) {
  reset_totals(d.cx);
  for (const Line& l : d.all) {
    if (l.qty == 0 || l.status == "E") continue;
    d.s.go(l.rec, "FAK");
    trade::count_vat(d.cx, l.qty, num(d.s, "FAK", "cenar"), d.line_rate(num(d.s, "FAK", "vat")),
                     std::string("S"));
  }
  const double brutto = var_num(d.cx, "ff_brutto"), vat_total = var_num(d.cx, "ff_vat");
  // Strictly above the limit, so a gross of exactly 15000 does not qualify; nor does a sale
  // without VAT, such as an EU or export one.
  d.split_b = brutto > 15000 && vat_total > 0;
  d.form = text::alltrim(var_text(d.cx, "z_frm"));
  d.split_c = d.form == "P";
}

// Runs only after the stock check, so a sale refused for lack of stock does not ask for a number.
// The reference built here goes to the kit production.
void take_document_number(Sale& d) {
  Context& cx = d.cx;
  d.tm = cx.clock().now();
  d.reg_day = d.tm.date();
  d.hour = trade::time_of_day(d.tm);
  d.dat = cx.vars->get("ff_data").date();
  d.suffix = var_text(cx, "pex_cent_dop");
  set_var(cx, "ff_dop", Value(d.suffix));
  d.n = take_number(cx, d.kind);
  // Two digits of the document year, so 2024 gives 24; an empty date gives 0.
  d.year2 = d.dat.empty() ? 0 : d.dat.year() % 100;
  // Number, year and series with the suffix, such as 123/24/A, cut to 12 characters.
  d.ref = text::left(text::str(d.n.number, 5) + "/" + two(d.year2) + "/" + d.n.series +
                         shell::lib::fk_dop(d.suffix),
                     12);
}

bool register_entry(Sale& d) {
  Context& cx = d.cx;
  set_var(cx, "glob_num", Value(d.n.number, 0));
  set_var(cx, "glob_rok", Value(d.year2));
  set_var(cx, "glob_opis", Value(d.n.series));
  set_var(cx, "z_bank", Value(fnum(cx, "pole_bank"), 0));
  // Opened with the bare number as the document text; entry_values completes it once the lines
  // have produced the sums. It has to exist before the lines, which refer to its number.
  d.ne = trade::open_entry(cx, "REJ",
                           {{"data", Value(d.dat)},
                            {"data_rej", Value(d.reg_day)},
                            {"godzina", Value(d.hour)},
                            {"time_rej", Value(d.tm)},
                            {"dokument", Value(trade::int_text(d.n.number))}});
  // Read straight after the opening, while REJ still stands on the new record, so that
  // entry_values can find it again.
  d.rej_rec = d.s.recno("REJ");
  return d.ne > 0;
}

// Every line through sprzed_one_el, its comments and its fiscal row.
void post_lines(Sale& d) {
  Context& cx = d.cx;
  store::Session& s = d.s;
  reset_totals(cx);
  set_var(cx, "ne", Value(d.ne, 0));
  set_var(cx, "tm", Value(d.tm));
  set_var(cx, "ktr", Value(d.payer, 0));
  set_var(cx, "un", Value(d.eu));
  set_var(cx, "ex", Value(d.exp));
  int line_no = 0;
  vars::Array* fisk = cx.vars->array("tb_fisk");
  // Emptied first, so that rows of a longer previous document do not remain behind this one's.
  if (d.fiscal && fisk) fisk->fill(Value());
  for (const Line& l : d.all) {
    if (l.qty == 0) continue;
    s.go(l.rec, "FAK");
    // Written to the line before the rate is read below, so the fiscal row and the VAT count both
    // see 0.
    if (d.eu || d.exp) trade::post_replace(cx, "FAK", {{"vat", Value(0)}});
    d.kat = text::rtrim(txt(s, "FAK", "kontr_kat"));
    d.kdt = trade::val(s, "FAK", "kontr_dt");
    d.knr = Value(num(s, "FAK", "kontr_nr"), 0);
    // Numbers the lines with a quantity, including those with status E, whereas lp_fisk counts
    // only the rows for the printer; the two can therefore differ.
    ++line_no;
    set_var(cx, "sb", Value(line_no));
    set_var(cx, "lp", Value(line_no));
    const double cenar = num(s, "FAK", "cenar"), rate = num(s, "FAK", "vat");
    if (l.status != "E" && !d.eu && d.fiscal && fisk &&
        static_cast<size_t>(d.lp_fisk) < kFiscalRows) {
      ++d.lp_fisk;
      fisk->set(d.lp_fisk, 1,
                Value(fiscal_row_text(l.ind, text::rtrim(txt(s, "FAK", "nazwa")), rate)));
      fisk->set(d.lp_fisk, 2, Value(l.qty, 3));
      fisk->set(d.lp_fisk, 3, Value(cenar, 2));
      fisk->set(d.lp_fisk, 4, Value(rate, 0));
    }
    trade::SalesLine sl{d.kind,
                        l.ind,
                        l.qty,
                        num(s, "FAK", "cenaz"),
                        cenar,
                        num(s, "FAK", "cenas"),
                        num(s, "FAK", "cenat"),
                        text::rtrim(txt(s, "FAK", "waluta")),
                        l.status};
    // The returned cost, not the price shown on the line, becomes the line's cenaz and enters the
    // cost total.
    const double cost = trade::sprzed_one_el(cx, sl);
    // The posting of the line may have moved the FAK cursor; without going back, the cost would be
    // written to another line.
    s.go(l.rec, "FAK");
    trade::post_replace(cx, "FAK", {{"cenaz", Value(cost, 4)}});
    const std::string koment = txt(s, "FAK", "koment");
    // The comment is cut into three pieces of 80 characters, at most 240 in all; each non-blank
    // piece becomes its own OBR_K record, tied to the line by entry number and line number.
    for (size_t p = 0; p < 3; ++p) {
      const std::string slice = text::substr(koment, p * 80, 80);
      if (text::alltrim(slice).empty() || !trade::is_open(s, "OBR_K")) continue;
      trade::post_append(cx, "OBR_K",
                         {{"num_ewid", Value(d.ne, 0)},
                          {"time_rej", Value(d.tm)},
                          {"linia", Value(slice)},
                          {"subkonto", Value(line_no)},
                          {"indeks", Value(l.ind, 0)}});
    }
    // A line with status E stays out of the VAT totals, but its amounts do enter the sums below.
    if (l.status != "E") trade::count_vat(cx, l.qty, cenar, d.line_rate(rate), std::string("S"));
    d.sum_z += cost * l.qty;
    d.sum_r += cenar * l.qty;
    d.sum_s += num(s, "FAK", "cenas") * l.qty;
    d.sum_t += num(s, "FAK", "cenat") * l.qty;
    if (l.status == "U") d.sum_us += l.qty * cenar;
  }
  // Tells how many rows of tb_fisk belong to this document.
  set_var(cx, "lp_fisk", Value(d.lp_fisk));
}

// Completes the REJ entry with the sums of post_lines and the per-rate totals it left in the ff_*
// variables, so it has to follow that step.
void entry_values(Sale& d) {
  Context& cx = d.cx;
  const std::string number = trade::number_text_year(d.n.number, d.year2, d.n.series, d.suffix);
  Fields rej = {
      {"dokument", Value(number)},
      {"rodzaj", Value(d.kind)},
      {"kontrahent", Value(var_num(cx, "ff_ktr"), 0)},
      {"dokument_k", Value("")},
      {"z_dnia", Value(Date())},
      {"wart_z", Value(d.sum_z, 3)},
      {"wart_r", Value(d.sum_r, 3)},
      {"wart_s", Value(d.sum_s, 3)},
      {"wart_t", Value(d.sum_t, 3)},
      {"waluta", Value(var_text(cx, "ff_waluta"))},
      {"tabela", Value(var_text(cx, "z_tabela"))},
      {"tab_data",
       cx.vars->get("z_tab_data").is_date() ? cx.vars->get("z_tab_data") : Value(Date())},
      {"kurs_sr", Value(var_num(cx, "ff_kursu"), 6)},
      {"termin", cx.vars->get("ff_termin").is_date() ? cx.vars->get("ff_termin") : Value(Date())},
      {"data_rej", Value(d.reg_day)},
      {"godzina", Value(d.hour)},
      {"user", Value(var_text(cx, "has_user"))},
      {"uwagi", Value(ftxt(cx, "pole_uwagi"))},
      {"kontr_kat", Value(d.kat)},
      {"kontr_dt", d.kdt.is_date() ? d.kdt : Value(Date())},
      {"kontr_nr", d.knr},
      {"wart_r_us", Value(d.sum_us, 3)}};
  // Field names are built from the rate: for a rate of 8 they are vat_8 and wart_r_8. Rates
  // without VAT have only the value field.
  for (int r : trade::kTaxedRates) {
    rej.emplace_back("vat_" + std::to_string(r), Value(var_num(cx, "ff_v" + std::to_string(r)), 3));
    rej.emplace_back("wart_r_" + std::to_string(r),
                     Value(var_num(cx, "ff_r" + std::to_string(r)), 3));
  }
  for (const char* r : {"0", "zw", "np"})
    rej.emplace_back(std::string("wart_r_") + r, Value(var_num(cx, std::string("ff_r") + r), 3));
  // The lines' posting may have moved REJ, hence the return to the remembered record.
  if (d.ne > 0 && d.s.go(d.rej_rec, "REJ")) {
    trade::RecordLock rl(d.s, "REJ");
    trade::post_replace(cx, "REJ", rej);
  }
  // Raised before the commit; post_sale lowers it again if the commit fails.
  set_var(cx, "ff_rejestr", Value(true));
  set_var(cx, "ff_wydruk", Value(false));
}

// Writes the FAKT header and then publishes the document's data: r_* for settle_advances, op_fisk
// for the receipt, and ff_* for use after the dialog has closed.
void header(Sale& d) {
  Context& cx = d.cx;
  store::Session& s = d.s;
  const std::string doc_kat = text::alltrim(var_text(cx, "z_kontrakt"));
  // A contract named for the whole document wins and is stored without date and number; otherwise
  // the last posted line's contract is used.
  Fields contract = doc_kat.empty() ? Fields{{"kontr_kat", Value(d.kat)},
                                             {"kontr_dt", d.kdt.is_date() ? d.kdt : Value(Date())},
                                             {"kontr_nr", d.knr}}
                                    : Fields{{"kontr_kat", Value(doc_kat)},
                                             {"kontr_dt", Value(Date())},
                                             {"kontr_nr", Value(0)}};
  // All four have to hold: a payer with a NIP, the amount, payment form P and station setting 53.
  // When they do, S takes precedence over the O of z_oo.
  const bool split = d.payer_nip && d.split_b && d.split_c && std_flag(cx, 53);
  const std::string format = split ? "S" : d.oo ? "O" : "";
  const std::string z_wal = var_text(cx, "z_wal");
  const double z_wart_t = var_num(cx, "z_wart_t");
  // Whole points only: a gross of 257 with one point per 10 gives 25. The test for a positive
  // divisor also prevents a division by zero.
  if (var_text(cx, "pkt_qel_on") == "T" && var_num(cx, "pkt_qel1") > 0)
    d.points = std::trunc(var_num(cx, "ff_brutto") / var_num(cx, "pkt_qel1"));
  Fields h = {
      {"num_ewid", Value(d.ne, 0)},
      {"faktura", Value(d.n.number, 0)},
      {"rok", Value(d.year2)},
      {"opis", Value(d.n.series)},
      {"opis_dod", Value(d.suffix)},
      {"data", Value(d.dat)},
      {"data_s", cx.vars->get("ff_datas").is_date() ? cx.vars->get("ff_datas") : Value(Date())},
      {"time_rej", Value(d.tm)},
      {"odbiorca", Value(var_num(cx, "ff_ktr"), 0)},
      {"nabywca", Value(var_num(cx, "ff_nbc"), 0)},
      {"platnik", Value(var_num(cx, "ff_nbc"), 0)},
      {"data_rej", Value(d.reg_day)},
      {"godzina", Value(d.hour)},
      {"sprzedawca", Value(var_text(cx, "has_user"))},
      {"termin", cx.vars->get("ff_termin").is_date() ? cx.vars->get("ff_termin") : Value(Date())},
      {"platnosc", Value(d.form)},
      {"rabat_k", Value(d.rabkw, 2)},
      {"wartosc", Value(var_num(cx, "ff_brutto"), 3)},
      {"wartosc_z", Value(d.sum_z, 3)},
      {"wartosc_s", Value(d.sum_s, 3)},
      {"vat", Value(var_num(cx, "ff_vat"), 3)},
      {"zaplacono", Value(0)},
      {"doplata", Value(0)},
      {"magazyn", Value(var_num(cx, "mag_akt", 1), 0)},
      {"rodzaj", Value(text::substr(d.kind, 1, 1))},
      {"bank", Value(fnum(cx, "pole_bank"), 0)},
      {"uwagi", Value(ftxt(cx, "pole_uwagi"))},
      {"zal_kwt", Value(fnum(cx, "pole_zalzl"), 3)},
      {"zal_vat", Value(fnum(cx, "pole_vat"), 3)},
      {"zal_kwd", Value(fnum(cx, "pole_zaliczki"), 3)},
      {"zal_vad", Value(fnum(cx, "pole_vad"), 3)},
      {"zal_proc", Value(fnum(cx, "pole_proc"), 0)},
      {"uwagi_7", Value(text::left(ftxt(cx, "pole_op"), 60))},
      {"stat_ue", Value(d.eu ? "U" : "")},
      {"format", Value(format)},
      {"odbiera", Value(ftxt(cx, "pole_odbiera"))},
      {"rabat", Value(fnum(cx, "pole_rab1"), 1)},
      {"punkty_in", Value(d.points, 0)}};
  h.insert(h.end(), contract.begin(), contract.end());
  // The currency total and its VAT are added only when there is a currency and a total other than
  // 0; the rate below is stored even without a total.
  if (!z_wal.empty() && z_wart_t != 0) {
    h.emplace_back("wartosc_t", Value(z_wart_t, 3));
    h.emplace_back("vat_t", Value(var_num(cx, "z_wart_tv"), 3));
    h.emplace_back("waluta", Value(z_wal));
    h.emplace_back("kurs_fakt", Value(var_num(cx, "ff_kursu"), 6));
  }
  if (!z_wal.empty() && var_num(cx, "ff_kursu") != 0)
    h.emplace_back("kurs_euro", Value(var_num(cx, "ff_kursu"), 6));
  set_var(cx, "ff_rabat_k", Value(d.rabkw, 2));
  set_var(cx, "lok_uw", Value(ftxt(cx, "pole_uwagi")));
  set_var(cx, "lok_odbi", Value(ftxt(cx, "pole_odbiera")));
  // The record number is kept because the receipt is printed later, when FAKT may stand elsewhere.
  if (trade::is_open(s, "FAKT") && trade::post_append(cx, "FAKT", h)) d.fakt_rec = s.recno("FAKT");
  if (!z_wal.empty() && var_num(cx, "ff_kursu") != 0 && trade::is_open(s, "MFK"))
    trade::post_replace(
        cx, "MFK",
        {{"eur_wal", Value(z_wal)},
         {"eur_kurs", Value(var_num(cx, "ff_kursu"), 6)},
         {"eur_dat",
          cx.vars->get("z_tab_data").is_date() ? cx.vars->get("z_tab_data") : Value(Date())}});
  // settle_advances copies these into the advances it closes, so they have to be set before it
  // runs.
  fset(cx, "r_magazyn", Value(var_num(cx, "mag_akt", 1), 0));
  fset(cx, "r_num_ewid", Value(d.ne, 0));
  fset(cx, "r_faktura", Value(d.n.number, 0));
  fset(cx, "r_rok", Value(d.year2));
  fset(cx, "r_data_dok", Value(d.reg_day));
  fset(cx, "r_godz_dok", Value(d.hour));
  d.op_fisk = "F" + text::substr(d.kind, 1, 1) + " " + text::alltrim(trade::int_text(d.n.number)) +
              "/" + two(d.year2) + "/" + d.n.series + shell::lib::fk_dop(d.suffix) + " QEL";
  s.flush();
  // The pole_* fields get their old values back when the dialog closes; these copies remain.
  // fiscal_receipt also takes the advance amount from here.
  set_var(cx, "ff_zal_kwt", Value(fnum(cx, "pole_zalzl"), 2));
  set_var(cx, "ff_zal_vat", Value(fnum(cx, "pole_vat"), 2));
  set_var(cx, "ff_zal_pr", Value(fnum(cx, "pole_proc"), 0));
  set_var(cx, "ff_zal_kwd", Value(fnum(cx, "pole_zaliczki"), 2));
  set_var(cx, "ff_zal_vad", Value(fnum(cx, "pole_vad"), 2));
  set_var(cx, "ff_zal_op", Value(ftxt(cx, "pole_op")));
  set_var(cx, "z_split", Value(format));
  set_var(cx, "ff_numer", Value(d.n.number, 0));
  set_var(cx, "ff_rok", Value(d.year2));
  set_var(cx, "ff_litera", Value(d.n.series));
  set_var(cx, "ff_rodzaj", Value(d.kind));
  set_var(cx, "ff_typ", Value(text::substr(d.kind, 1, 1)));
  set_var(cx, "ff_id", Value(d.ne, 0));
  if (trade::is_open(s, "MFK"))
    trade::post_replace(cx, "MFK",
                        {{"zal_kwt", Value(fnum(cx, "pole_zalzl"), 2)},
                         {"zal_vat", Value(fnum(cx, "pole_vat"), 2)},
                         {"zal_opis", Value(text::left(ftxt(cx, "pole_op"), 50))},
                         {"zal_proc", Value(fnum(cx, "pole_proc"), 0)},
                         {"zal_kwd", Value(fnum(cx, "pole_zaliczki"), 2)},
                         {"zal_vad", Value(fnum(cx, "pole_vad"), 2)}});
}

// The station registered and the customer's points, in the posting so that
// a station is never shown registered without its document, nor the reverse.
void station_and_customer(Sale& d) {
  Context& cx = d.cx;
  store::Session& s = d.s;
  // A number below 1 means no station, and the sale is then posted without marking one.
  const int station = static_cast<int>(var_num(cx, "akt_stan_f"));
  if (station >= 1 && station_row(cx, station)) {
    trade::post_replace(cx, "STN", {{"po_rej", Value("T")}, {"po_dr", Value("N")}});
    s.unlock("STN");
  }
  if (trade::is_open(s, "ODB") && trade::seek_in(s, "ODB", 1, Value(text::str(d.payer, 6)))) {
    trade::RecordLock rl(s, "ODB");
    // The points are added to the total as it stands under the lock, and the result is kept from
    // falling below 0. If the lock is not obtained, the customer's record stays as it is.
    if (rl.held())
      trade::post_replace(
          cx, "ODB",
          {{"data_opr", Value(today(cx))},
           {"system_opr", Value("QEL")},
           {"suma_punkt", Value(std::max(num(s, "ODB", "suma_punkt") + d.points, 0.0), 0)}});
  }
}

// Runs after the commit, so a failed print leaves the sale registered, only without the F in
// stat_fisk.
void fiscal_receipt(Sale& d) {
  if (!d.fiscal) return;
  Context& cx = d.cx;
  const bool hd = text::alltrim(var_text(cx, "fisk_opc")) == "HD";
  std::vector<Value> args = {Value(d.op_fisk), Value("N"), Value(var_num(cx, "ff_zal_kwt"), 2)};
  // Only the HD variant takes the payment form, as a fourth argument.
  if (hd) args.emplace_back(fiscal_code(d.form));
  const bool ok = shell::lib::run_or_tell(cx, hd ? "fisk_hd" : "fisk_fak", args).logical();
  // Marked only after a successful print and only when a header exists. The posting is already
  // closed, so this is a plain replace.
  if (ok && d.fakt_rec > 0 && d.s.go(d.fakt_rec, "FAKT"))
    d.s.replace("FAKT", {{"stat_fisk", Value("F")}});
}

// Stock check to the customer's points under one posting; false: nothing
// of the document is left.
bool post_sale(Sale& d) {
  trade::DocumentPosting posting(d.cx, d.kind + " " + trade::int_text(var_num(d.cx, "mag_akt", 1)) +
                                           " station " +
                                           trade::int_text(var_num(d.cx, "akt_stan_f")));
  // The stock is checked inside the held posting, just before it is used up.
  if (!posting.held() || !stock_check(d.cx)) return false;
  // The discount changes the prices that everything after it counts. The number precedes kit
  // production, which needs the reference, and production precedes the lines, which sell the kits.
  spread_discount(d);
  totals(d);
  take_document_number(d);
  p_rej_zest(d.cx, d.dat, d.tm, d.ref);
  // Leaving without a commit gives up the posting together with the discount and kits already
  // written.
  if (!register_entry(d)) return false;
  post_lines(d);
  entry_values(d);
  header(d);
  station_and_customer(d);
  // Last of the writing steps, because the advances receive the number and entry that header has
  // put into r_*.
  settle_advances(d.cx);
  if (posting.commit()) return true;
  // entry_values has already raised the flag, and without this the window would take the sale as
  // registered.
  set_var(d.cx, "ff_rejestr", Value(false));
  refuse(d.cx,
         "Rejestracja dokumentu nie powiodła się, dokument pozostaje na stanowisku - spróbuj "
         "ponownie...",
         "Nic z tego...");
  return false;
}

}  // namespace

// Returns nothing; the outcome is read from ff_rejestr and pole_stop. Everything up to acceptable
// only reads, post_sale writes, and the receipt and archive refresh follow a successful commit.
void p_rej_qel(Context& cx) {
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  set_var(cx, "glob_rab_kw", Value(0));
  fset(cx, "pole_stop", Value(0));
  // Only the first two characters of pole_typ make the kind, such as FV or FR.
  Sale d(cx, text::left(ftxt(cx, "pole_typ"), 2));
  d.payer = fnum(cx, "pole_ktr");
  d.eu = var_text(cx, "z_unia") == "T";
  d.exp = var_text(cx, "z_eksp") == "T";
  d.oo = var_text(cx, "z_oo") == "T";
  d.rabkw = fnum(cx, "pole_rabkw");
  fiscal_decision(d);
  if (trade::is_open(s, "FAK")) d.all = lines(cx);
  if (!acceptable(d)) return;
  if (!post_sale(d)) {
    // Covers the failures without a message as well, such as a posting not held or an entry not
    // opened.
    fset(cx, "pole_stop", Value(1));
    return;
  }
  fiscal_receipt(d);
  s.flush();
  refresh_archive(cx);
}
}  // namespace qel::sales
