/*
 * Prints the stock list of the current warehouse for a stocktaking. The options and filters are
 * fields of StockPrint; drukuj has make_rows join the goods to their stock cards in MG and collect
 * the chosen ones in the cursor ROB. From ROB it then writes labels, a printed report or a PDF,
 * and on request a spreadsheet as well. ROB lives only for one run: it is built anew at the start
 * and closed at the end.
 */
#include "stock/stocktaking/rem_drk.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>

#include "data/files.h"
#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/store/session.h"
#include "platform/store/transfer/xl5_export.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/services/labels.h"
#include "shell/services/state.h"
#include "stock/registration/printing.h"
#include "stock/stocktaking/rem_rob.h"
#include "trade/documents/print_choice.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

constexpr const char* kRows = "ROB";
// The cursor's alias, by which the filling, the report and the export all reach the rows.
const std::string kAny(20, '?');

std::string two(int n) {
  return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// Brings a text to exactly 20 places, cutting a longer one, so that pattern and value compare
// place by place.
std::string padded(std::string s) {
  s.resize(20, ' ');
  return s;
}

// Every position of the pattern other than "?" must match, case ignored.
bool fits(const std::string& pattern, const std::string& value) {
  // Blanks count as well: "A?1" fits "AB1" but not "AB12", whose fourth place should be blank. An
  // empty pattern therefore fits only an empty value; twenty "?" fit everything.
  const std::string p = text::upper(padded(pattern)), v = text::upper(padded(value));
  for (size_t i = 0; i < 20 && i < p.size(); ++i)
    if (p[i] != '?' && (i >= v.size() || p[i] != v[i])) return false;
  return true;
}

}  // namespace

StockPrint::StockPrint(Context& cx, int loc_offered, int typ)
    : cx_(cx), loc_(loc_offered == 1), typ_(typ) {
  pole_cls();
}

std::string StockPrint::caption() const {
  return "Wydruk stanów remanentowych - magazyn: " +
         two(static_cast<int>(trade::var_num(cx_, "mag_akt", 1)));
}

// Back to filters that let everything through: no name fragments, and "?" in every place of the
// three patterns.
void StockPrint::pole_cls() {
  for (auto& t : pn) t.clear();
  po = pl = pl_r = kAny;
}

// ch_bs makes make_rows put 0 into STAN_DR, so choice 1 starts with quantities and the other
// choices without them.
void StockPrint::set_jako(int choice) {
  opc_jako = choice;
  ch_bs = choice != 1;
  if (choice == 1) ch_poms = false;
}

// One of the name fragments is enough, anywhere in the name and in any case; with all of them
// blank the name is not tested. The code and both locations must each fit their pattern.
bool StockPrint::pole_lok(const std::string& nazwa, const std::string& kod_prod,
                          const std::string& lokal, const std::string& lokal_rez) const {
  bool any = false, hit = false;
  const std::string name = text::upper(nazwa);
  for (const std::string& t : pn) {
    const std::string k = text::upper(text::alltrim(t));
    if (k.empty()) continue;
    any = true;
    hit = hit || name.find(k) != std::string::npos;
  }
  if (any && !hit) return false;
  return fits(po, kod_prod) && fits(pl, lokal) && fits(pl_r, lokal_rez);
}

bool StockPrint::make_rows() {
  store::Session& s = *cx_.session;
  s.close(s.area_of(kRows));
  // Choice 5 goes by the group list GRPL; the others go by the goods list itself, CNZ when it is
  // open and CN otherwise.
  const char* src = opc_hr == 5 ? "GRPL" : (s.area_of("CNZ") ? "CNZ" : "CN");
  store::WorkArea* source = s.area(src);
  if (opc_hr == 5 && !source) {
    if (cx_.dialogs) cx_.dialogs->tell("Spróbuj ponownie...", "Chwilowo nic z tego...", 4);
    return false;
  }
  if (!source) return false;
  s.select(0);
  s.create_cursor(kRows,
                  {{"INDEKS", 'N', 8, 0},      {"NAZWA", 'C', 40, 0},    {"NAZWA_BRD", 'C', 40, 0},
                   {"PRODUCENT", 'C', 10, 0},  {"KOD_PROD", 'C', 20, 0}, {"DOSTAWCA", 'N', 6, 0},
                   {"KOD_DOSTAW", 'C', 20, 0}, {"PKWIU", 'C', 14, 0},    {"JEDN_MIARY", 'C', 4, 0},
                   {"VAT", 'N', 2, 0},         {"GRUPA_ZAM", 'N', 2, 0}, {"GRUPA_REM", 'N', 2, 0},
                   {"ZNACZNIK", 'N', 1, 0},    {"ZESTAW", 'C', 1, 0},    {"CENAZ", 'N', 14, 4},
                   {"CENAR", 'N', 14, 4},      {"CENAS", 'N', 14, 4},    {"CENAB", 'N', 14, 4},
                   {"STAN", 'N', 11, 3},       {"STAN_WZ", 'N', 17, 4},  {"STAN_WZ_2", 'N', 17, 4},
                   {"STAN_DP", 'N', 11, 3},    {"LOKAL", 'C', 20, 0},    {"LOKAL_REZ", 'C', 20, 0},
                   {"STAN_SP", 'N', 11, 3},    {"STAN_DR", 'N', 11, 3}});
  // Held in an optional so that it can be ended by hand below, after the source's order has been
  // set back.
  std::optional<shell::lib::RecordGuard> back(std::in_place, s, src);
  const int order = s.order_number(*source);
  if (opc_hr != 5) {
    static const char* const tags[] = {"cennik1", "cennik2", "cennik3", "cennik4"};
    // Choices 1 to 4 pick the order of the rows; a value below 1 counts as 1 and one above 4 as 4.
    s.set_order(*source, tags[std::clamp(opc_hr, 1, 4) - 1]);
  }
  // GRPL supplies only the goods index, so the goods' own fields are looked up in CNZ or CN; a
  // group line whose goods are not found there is passed over.
  const char* goods = s.area_of("CNZ") && opc_hr == 5 ? "CNZ" : (opc_hr == 5 ? "CN" : src);
  s.scan(*source, [&] {
    const double ind = trade::num(s, src, "indeks");
    if (opc_hr == 5 && !trade::seek_index(s, goods, ind)) return true;
    const std::string zestaw = text::alltrim(trade::txt(s, goods, "zestaw"));
    // Sets are left out when opc_zest is 1, and goods whose uzup starts with "U" whatever the
    // options.
    if ((zestaw == "Z" && opc_zest == 1) || trade::txt(s, goods, "uzup").starts_with("U"))
      return true;
    // Goods without a card in this warehouse read as 0 and empty texts, so they pass only with
    // opc_zkr 2 and location patterns that fit a blank.
    const bool card = trade::seek_index(s, "MG", ind);
    auto mg = [&](const char* f) { return card ? trade::num(s, "MG", f) : 0.0; };
    auto mgt = [&](const char* f) { return card ? trade::txt(s, "MG", f) : std::string(); };
    const std::string nazwa = trade::txt(s, goods, "nazwa"), kod = trade::txt(s, goods, "kod_prod");
    if (!pole_lok(nazwa, kod, mgt("lokal"), mgt("lokal_rez"))) return true;
    const double stan = mg("stan");
    // Stock within 0.001 of zero, on either side, counts as none.
    if (opc_zkr != 2 && std::fabs(stan) <= 0.001) return true;
    const double rem = mg("remanent");
    // An item not counted yet carries a marker instead of a quantity, which must not reach the
    // list. With a stock of 12 it is given 12 when typ_ is 1 and 0 otherwise; an item counted as
    // 10 keeps 10.
    const double sp = card && rem == kNotCounted ? (typ_ == 1 ? stan : 0) : rem;
    // The quantity to print: none, STAN_DP, the counted one, or the current stock.
    const double dr = ch_bs ? 0 : opc_stan == 2 ? mg("stan_dp") : opc_stan == 3 ? sp : stan;
    s.append_blank(kRows);
    // CENAZ is the average cost, so a value of 250 for a stock of 20 gives 12.5; at zero stock the
    // card's own price stands in, as there is nothing to divide by. PKWIU carries the start of the
    // location here.
    s.replace(kRows, {{"indeks", Value(ind, 0)},
                      {"nazwa", Value(nazwa)},
                      {"kod_prod", Value(kod)},
                      {"pkwiu", Value(mgt("lokal").substr(0, 14))},
                      {"jedn_miary", Value(trade::txt(s, goods, "jedn_miary"))},
                      {"vat", Value(trade::num(s, goods, "vat"), 0)},
                      {"zestaw", Value(zestaw)},
                      {"cenaz", Value(stan != 0 ? mg("stan_wz") / stan : mg("cenaz"), 4)},
                      {"cenas", Value(mg("cenas"), 4)},
                      {"cenab", Value(mg("cenab"), 4)},
                      {"stan", Value(stan, 3)},
                      {"stan_wz", Value(mg("stan_wz"), 4)},
                      {"stan_dp", Value(mg("stan_dp"), 3)},
                      {"lokal", Value(mgt("lokal"))},
                      {"lokal_rez", Value(mgt("lokal_rez"))},
                      {"stan_sp", Value(sp, 3)},
                      {"stan_dr", Value(dr, 3)}});
    return true;
  });
  // The order goes back first, then the guard is released.
  if (opc_hr != 5) s.set_order(*source, order);
  back.reset();
  return true;
}

// Returns the number of rows collected, or -1 when the run could not start. The count says nothing
// about whether the printing or the export succeeded.
int StockPrint::drukuj() {
  store::Session& s = *cx_.session;
  // Checked before the rows are built, so that a station without a label program is told at once.
  if (opc_jako == 3 && shell::services::label_program(cx_).empty()) {
    shell::services::tell_no_label_program(cx_);
    return -1;
  }
  store::AreaGuard guard(s);
  if (!make_rows()) return -1;
  trade::set_var(cx_, "rem_kom", Value(pole_kom));
  trade::set_var(cx_, "rem_bs", Value(ch_bs ? 1 : 0));
  trade::set_var(cx_, "rem_poms", Value(ch_poms ? 1 : 0));
  trade::set_var(cx_, "rem_bk", Value(ch_bk ? "BK" : "KOD"));
  int rows = 0;
  // The condition is true for each row, so the scan runs to the end and just counts.
  s.scan(*s.area(kRows), [&] { return ++rows > 0; });
  if (opc_jako == 3) {
    const std::string etk = trade::var_text(cx_, "std_lab_etk", "1");
    s.scan(*s.area(kRows), [&] {
      const double ind = trade::num(s, kRows, "indeks");
      // Goods with an index of 10000000 or more get no label, though they stay in the count and
      // the export.
      if (ind >= 10000000) return true;
      shell::services::LabelItem item;
      item.indeks = ind;
      item.kod_prod = text::alltrim(trade::txt(s, kRows, "kod_prod"));
      item.nazwa = text::alltrim(trade::txt(s, kRows, "nazwa"));
      item.lokal = "---";
      // One file for each label; when a file cannot be written, that label is skipped and the rest
      // go on.
      if (auto file = shell::services::write_label_file(cx_, {item}))
        shell::services::dymo_lab_dr(cx_, etk, *file);
      return true;
    });
  } else {
    const std::string name = opc_jako == 2 ? "rem_drka" : "rem_drk";
    auto layout = report::read_layout(stock_layouts(cx_) / (name + ".xml"), cx_.errors());
    if (layout) {
      s.go_top(kRows);
      report::AliasReportData data(cx_, {}, kRows);
      if (auto doc = report::render(*layout, data)) {
        // A given pdf_file takes the place of the printer and needs no dialogs, so it also works
        // without a window.
        if (!pdf_file.empty()) {
          report::write_pdf(*doc, pdf_file, cx_.errors());
        } else if (cx_.dialogs) {
          trade::print_on_chosen(cx_, [&] { return std::optional(std::move(*doc)); });
        }
      }
    }
  }
  if (ch_ex) {
    const DateTime now = cx_.clock().now();
    // Made from the milliseconds since midnight: 47109000 gives 130509, for 13:05:09.
    char hms[16];
    std::snprintf(hms, sizeof hms, "%02d%02d%02d", now.msecs() / 3600000, now.msecs() / 60000 % 60,
                  now.msecs() / 1000 % 60);
    const std::string folder = data::fun_pth(text::alltrim(trade::var_text(cx_, "has_folder")));
    last_xls = data::data_file(cx_, folder + "rem_" + now.date().dtos() + hms + ".xls");
    store::WorkArea* wa = s.area(kRows);
    const store::Structure fields = wa->table->fields();
    s.go_top(kRows);
    // The writer asks for one row at a time until it hears false. A field that cannot be read
    // gives an empty value, which keeps the later columns in place.
    transfer::copy_to_xl5(
        last_xls, fields,
        [&](transfer::Row& row) {
          if (s.eof(kRows)) return false;
          row.clear();
          for (const auto& f : fields) row.push_back(s.field(kRows, f.name).value_or(Value()));
          s.skip(1, kRows);
          return true;
        },
        cx_.errors());
  }
  s.close(s.area_of(kRows));
  return rows;
}

}  // namespace qel::stock
