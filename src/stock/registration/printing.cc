// Printing of the workstation's document (DocumentPrint, printing.h): the
// print cursor DOK_DR in the order the settings give, the layout of the kind (with the internal
// invoice of an EU purchase after each copy of its receipt), all copies in
// one job, the barcode labels of a receipt, and the printed marks of a
// registered document.
#include <filesystem>
#include <fstream>

#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/report/printer_output.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/dates.h"
#include "shell/lib/not_built.h"
#include "shell/lib/vat_footer.h"
#include "shell/services/labels.h"
#include "shell/services/printer_choice.h"
#include "shell/services/printer_list.h"
#include "shell/services/state.h"
#include "stock/registration/printing.h"
#include "trade/documents/header_sets.h"
#include "trade/trade_env.h"

namespace qel::stock {

using trade::num;
using trade::set_var;
using trade::txt;
using trade::var_num;
using trade::var_text;

namespace {

// Strips blanks alone, at both ends; tabs and line ends stay. A string of nothing but blanks
// returns early, since the substr below needs a real start position.
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Expects n of 0 or more: 3 gives "03", 12 stays "12", and a three-digit number keeps its full
// width.
std::string two(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

// A value that is no date, or an empty date, gives "", so a text built on it simply ends after its
// caption.
std::string ymd(const Value& v) {
  if (!v.is_date() || v.date().empty()) return "";
  const Date d = v.date();
  return text::str(d.year(), 4) + "." + two(d.month()) + "." + two(d.day());
}

// Positions in std_param count from 1, so pos must be at least 1. A setting shorter than pos reads
// as a blank, which sends callers to their default branch instead of past the end of the string.
char param(Context& cx, int pos) {
  const std::string p = var_text(cx, "std_param");
  return static_cast<int>(p.size()) >= pos ? p[pos - 1] : ' ';
}

}  // namespace

std::string kat_op(Context& cx, const std::string& kind, double ktr, int from, int to) {
  if (kind.starts_with("PZ")) return "";
  store::Session& s = *cx.session;
  std::string t;
  // The key is the kind's first two letters and the number right-aligned in four characters: RW.
  // with 7 seeks "RW   7". A number outside 0 to 9999 would not fit those four places, so it skips
  // the lookup and leaves the text empty. The blanks become zeros only afterwards, for the printed
  // code.
  if (ktr >= 0 && ktr <= 9999 &&
      trade::seek_in(s, "HIB_DEK", 1, Value(kind.substr(0, 2) + text::str(ktr, 4)))) {
    std::string code = text::str(ktr, 4);
    for (char& ch : code)
      if (ch == ' ') ch = '0';
    t = "[" + code + "]  -  " + trim(trade::txt(s, "HIB_DEK", "nazwa"));
  }
  if (kind == "MM.") t = trim(t) + "    (" + two(from) + " > " + two(to) + ")";
  return t;
}

// Reads the print cursor, so it must run while DOK_DR is open; without it the result is empty.
// Each row gives date;index;code;name;fifth column;count, ended by CR LF.
std::string label_lines(Context& cx, const std::string& lab_typ, const std::string& etk) {
  store::Session& s = *cx.session;
  std::string out;
  store::WorkArea* wa = s.area("DOK_DR");
  if (!wa) return out;
  const std::string today = shell::lib::dto_(cx.clock().today());
  s.scan(*wa, [&] {
    const double ind = trade::num(s, "DOK_DR", "indeks");
    const std::string digits = trim(text::str(ind, 8));
    // Unless etk is "3", rows with an eight-digit index get no label: 1234567 is kept, 12345678 is
    // passed over. Returning true here moves the scan on to the next row.
    if (etk != "3" && digits.size() == 8) return true;
    const std::string fifth = etk == "3" ? trim(trade::txt(s, "DOK_DR", "info_1").substr(0, 12))
                                         : trim(trade::txt(s, "DOK_DR", "lokal"));
    // With SZT the count is the line's quantity printed without decimals, so 12.00 gives "12";
    // with another type each row asks for one label.
    const std::string count =
        lab_typ == "SZT" ? trim(text::str(trade::r2(trade::num(s, "DOK_DR", "ilosc")), 10, 0))
                         : "1";
    out += today + ";" + digits + ";" + trim(trade::txt(s, "DOK_DR", "kod_prod")) + ";" +
           trim(trade::txt(s, "DOK_DR", "nazwa")) + ";" + fifth + ";" + count + "\r\n";
    return true;
  });
  return out;
}

namespace {

// A rate absent from the snapshot counts as 0. That lets print() set the variable of every rate,
// so no amount from an earlier document stays behind. The first match wins if a key is repeated.
double value_of(const std::vector<std::pair<std::string, double>>& rows, const std::string& key) {
  for (const auto& [k, v] : rows)
    if (k == key) return v;
  return 0;
}
double value_of(const std::vector<std::pair<int, double>>& rows, int key) {
  for (const auto& [k, v] : rows)
    if (k == key) return v;
  return 0;
}

}  // namespace

// The snapshot and the request are taken by value and moved in, so later changes by the caller
// don't reach the print. The context is held by reference and must outlive this object.
DocumentPrint::DocumentPrint(Context& cx, StockDocument document, PrintRequest request)
    : cx_(cx), d_(std::move(document)), r_(std::move(request)) {}

// Sets the variables the layouts read, copies DOK into DOK_DR, renders each copy into one job,
// sends that job once and then makes the labels from the same cursor. The variables stay set
// afterwards; the selected area is restored. Without DOK it returns before changing anything, with
// went_out false.
Printed DocumentPrint::print() {
  Printed out;
  store::Session& s = *cx_.session;
  store::WorkArea* dok = s.area(s.area_of("DOK"));
  if (!dok) return out;
  const int back = s.current();
  set_var(cx_, "bez_cen", Value(r_.without_prices));
  const std::string& kind = d_.kind;
  set_var(cx_, "mm_ktr", Value(d_.ktr, 0));
  set_var(cx_, "glob_kat_op", Value(kat_op(cx_, kind, d_.ktr, d_.mg, d_.transfer_to)));
  set_var(cx_, "mm_vin", Value(d_.vin));
  set_var(cx_, "mm_kom", Value(d_.kom));
  set_var(cx_, "mm_nrj", Value(d_.nrj));
  set_var(cx_, "poj_info", Value(trim(d_.vin) + " " + trim(d_.kom) + " " + trim(d_.nrj)));
  // These variables are also the source of the VAT footer below, which reads them back by name, so
  // they must be set before the copies are rendered.
  for (const auto& key : trade::kRateSuffixes) {
    const std::string k(key);
    set_var(cx_, "mm_r" + k, Value(value_of(d_.net, k)));
  }
  for (int r : trade::kTaxedRates)
    set_var(cx_, "mm_v" + std::to_string(r), Value(value_of(d_.vat, r)));
  set_var(cx_, "mm_brutto", Value(d_.brutto));

  // The print cursor: the lines as they are, n_ilosc the quantity.
  s.close(s.area_of("DOK_DR"));
  s.select(0);
  s.create_cursor("DOK_DR", dok->table->fields());
  store::WorkArea* dr = s.area("DOK_DR");
  // The second replace comes after the row copy so that ilosc wins over whatever the copy put into
  // n_ilosc.
  s.scan(*dok, [&] {
    std::vector<std::pair<std::string, Value>> row;
    for (const auto& f : dok->table->fields())
      if (auto val = s.field("DOK", f.name)) row.push_back({f.name, *val});
    s.append_blank("DOK_DR");
    s.replace("DOK_DR", row);
    s.replace("DOK_DR", {{"n_ilosc", Value(trade::num(s, "DOK", "ilosc"), 3)}});
    return true;
  });
  // Component lines carry status "X" from StockRegistration::components(), so ordering by status
  // keeps them together on a production receipt, whatever order the settings ask for.
  const bool production = kind.starts_with("PW") && d_.production;
  // STR pads on the left to eight characters, which makes text order equal number order: "
  // 9" sorts before "      10". This is also the order when the setting is blank or unknown.
  std::string key = "STR(indeks, 8)";
  if (production) {
    key = "status";
  } else {
    switch (param(cx_, 2)) {
      case '1':
        key = "kod_prod";
        break;
      case '2':
        key = "UPPER(lokal) + kod_prod";
        break;
      case '3':
        key = "nazwa";
        break;
      default:
        break;
    }
  }
  s.index_on(*dr, "dr1", key);

  // The order of this list is the order on paper within a copy. Two copies of a PZ with mm_unia
  // "U" and dnf unset give dok_drpz, dok_drfw, dok_drpz, dok_drfw, and four entries in out.layouts
  // if each renders.
  std::vector<std::string> per_copy;
  if (kind.starts_with("PZ")) {
    per_copy.push_back("dok_drpz");
    if (var_text(cx_, "mm_unia") == "U" && !d_.dnf) per_copy.push_back("dok_drfw");
  } else if (kind.starts_with("PW") && var_text(cx_, "mm_prod") == "T") {
    per_copy.push_back("dok_drp");
  } else {
    per_copy.push_back("dok_dr");
  }
  set_var(cx_, "org", Value(true));
  set_var(cx_, "ops_rez", Value(std::string()));
  report::Document job;
  // An unset std_il_dok means one copy, and a fraction is cut off, so 2.9 prints two. At 0 or less
  // the loop is skipped and nothing is sent, yet went_out is true.
  const int copies = static_cast<int>(var_num(cx_, "std_il_dok", 1));
  const std::filesystem::path folder = std::filesystem::current_path();
  for (int copy = 1; copy <= copies; ++copy) {
    // Each copy is rendered anew instead of repeating the first one's pages, so a layout can show
    // its own copy number.
    set_var(cx_, "nr_kopi", Value(copy));
    // The VAT footer of the header's rates.
    std::vector<std::array<double, 3>> rows;
    // Rates without a net amount get no row. The exempt suffixes have no number to print, so zw is
    // passed as -1 and np as -2, both with VAT 0: a net of 50 under zw becomes {-1, 50, 0}.
    for (const auto& k2 : trade::kRateSuffixes) {
      const std::string k(k2);
      const double net = var_num(cx_, "mm_r" + k);
      if (net == 0) continue;
      const double rate = k == "zw" ? -1 : k == "np" ? -2 : text::val(k);
      // The VAT variables were named with std::to_string of the rate, so a taxed rate's suffix
      // must be those same plain digits for its VAT to be found here.
      const double vat = rate > 0 ? var_num(cx_, "mm_v" + k) : 0;
      rows.push_back({rate, net, vat});
    }
    // The array is declared with at least one row even when there are no rates, and its indexes
    // start at 1. The true number of rows, possibly 0, is in vat_tr_lp.
    cx_.vars->declare_array("vat_tr", std::max<size_t>(rows.size(), 1), 3);
    if (vars::Array* a = cx_.vars->array("vat_tr"))
      for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < 3; ++j) a->set(i + 1, j + 1, Value(rows[i][j]));
    set_var(cx_, "vat_tr_lp", Value(static_cast<int>(rows.size())));
    set_var(cx_, "vat_tr_typ", Value("S"));
    // Must follow the three settings above: it gets nothing but the context, so the rows reach it
    // through those variables.
    shell::lib::fill_stopka(cx_);
    std::string rez;
    if (trade::is_open(s, "RZ_TMP") && param(cx_, 50) == '1') {
      // The reservation list is this receipt's only: another document shows none.
      if (var_text(cx_, "rz_tmp_opis") == r_.receipt)
        s.scan(*s.area("RZ_TMP"), [&] {
          // Reservations with a blank description are left out of the list.
          if (trim(trade::txt(s, "RZ_TMP", "opis")).empty()) return true;
          rez += "Indeks: " + trim(text::str(trade::num(s, "RZ_TMP", "indeks"), 8)) +
                 ", Oznaczenie: " +
                 trim(shell::lib::run_or_tell(cx_, "cnv_prod",
                                              {Value(trade::txt(s, "RZ_TMP", "kod_prod")),
                                               Value(trade::txt(s, "RZ_TMP", "flaga")), Value(20)})
                          .text()) +
                 ", Ilość: " + trim(text::str(trade::num(s, "RZ_TMP", "ilosc"), 12, 3)) +
                 ", Opis: " + trim(trade::txt(s, "RZ_TMP", "opis")) + "\r";
          return true;
        });
    }
    set_var(cx_, "ops_rez", Value(rez));
    for (const std::string& layout_name : per_copy) {
      // The internal invoice reads its own u_ variables, filled from the document's mm_ ones just
      // before it is rendered. Missing exchange rates count as 1.
      if (layout_name == "dok_drfw") {
        set_var(cx_, "ff_id", Value(0));
        set_var(cx_, "u_nr", Value(var_num(cx_, "mm_unia_nr"), 0));
        set_var(cx_, "u_dt", cx_.vars->get("mm_data"));
        set_var(cx_, "u_dok", Value(var_text(cx_, "mm_dok")));
        set_var(cx_, "u_dok_dat", cx_.vars->get("mm_data_dok"));
        set_var(cx_, "u_waluta", Value(var_text(cx_, "mm_waluta")));
        set_var(cx_, "u_kurs1", Value(var_num(cx_, "mm_kurs", 1)));
        set_var(cx_, "u_kurs2", Value(var_num(cx_, "mm_kurs2", 1)));
        set_var(cx_, "u_tabela1",
                Value(trim(var_text(cx_, "mm_tab")) + " z dnia: " + ymd(cx_.vars->get("mm_tabd"))));
        set_var(
            cx_, "u_tabela2",
            Value(trim(var_text(cx_, "mm_tab2")) + " z dnia: " + ymd(cx_.vars->get("mm_tabd2"))));
        // Stays empty when the contractor isn't found, and is set all the same, so the details of
        // an earlier document's contractor can't be printed.
        std::string ktr;
        if (trade::seek_in(s, "DST", 1, Value(text::str(var_num(cx_, "mm_ktr"), 6))))
          ktr = trim(trade::txt(s, "DST", "nazwa_1")) + " " +
                trim(trade::txt(s, "DST", "nazwa_2")) + "\r" +
                trim(trade::txt(s, "DST", "nazwa_3")) + "\r" +
                trim(trade::txt(s, "DST", "nazwa_4")) + "\r" +
                "NIP: " + trim(trade::txt(s, "DST", "nip"));
        set_var(cx_, "u_ktr_opis", Value(ktr));
      }
      // A layout that can't be read or rendered is skipped, and the rest of the job still goes
      // out; out.layouts then shows which ones made it.
      auto layout = report::read_layout(stock_layouts(cx_) / (layout_name + ".xml"), cx_.errors());
      if (!layout) continue;
      // The previous layout may have left the cursor at its end, so each one starts again from the
      // first line.
      s.go_top("DOK_DR");
      report::AliasReportData data(cx_, {}, "DOK_DR");
      auto doc = report::render(*layout, data);
      if (!doc) continue;
      // The first rendered document gives the whole job its title and page setup; later ones, the
      // invoice included, add only their pages.
      if (job.pages.empty()) {
        job.title = doc->title;
        job.page = doc->page;
      }
      for (auto& p : doc->pages) job.pages.push_back(std::move(p));
      out.layouts.push_back(layout_name);
    }
    // Puts the working directory back after each copy; the error_code form keeps a failure here
    // from throwing in the middle of the job.
    std::error_code ec;
    std::filesystem::current_path(folder, ec);
  }
  // Printed counts only when the job went out, or when no copy was asked.
  const bool went_out = copies <= 0 || (!job.pages.empty() && send(job));

  // Labels of a receipt.
  if (kind.starts_with("PZ")) {
    const std::string pth = trim(var_text(cx_, "std_lab_pth"));
    const std::string typ = var_text(cx_, "std_lab_typ", "POZ");
    // Doesn't depend on went_out: labels are offered even if the print was cancelled. The question
    // comes last, so the user sees it only when a path, a type other than ASK and a label program
    // are set.
    if (!pth.empty() && typ != "ASK" && !shell::services::label_program(cx_).empty() &&
        cx_.dialogs &&
        cx_.dialogs->ask_yes_no("Czy wydrukować nalepki z kodem paskowym?",
                                std::string("Jedna nalepka do każdej ") +
                                    (typ == "SZT" ? "sztuki towaru" : "pozycji PZ"))) {
      const std::string etk = var_text(cx_, "std_lab_etk", "1");
      const std::string lines = label_lines(cx_, typ, etk);
      const DateTime now = cx_.clock().now();
      // Milliseconds rounded to whole seconds: 12600 gives 13.LAB. A second file named for the
      // same second replaces the first.
      const std::string name = std::to_string((now.msecs() + 500) / 1000) + ".LAB";
      const std::filesystem::path file = cx_.data_dir() / name;
      {
        // Binary mode keeps the CR LF ends as they were built. The inner block closes the stream,
        // so the file is complete before the label call below gets its path.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << lines;
      }
      shell::services::dymo_lab_dr(cx_, etk, file.string());
    }
  }
  // Closed no earlier than this because label_lines reads the cursor too.
  s.close(s.area_of("DOK_DR"));
  s.select(back);
  out.went_out = went_out;
  return out;
}

// A PDF file in the request goes before any printer. Otherwise the preset printer is used, and the
// dialog opens only when there is no preset. Returns false when the user picks no printer or the
// output fails, and print() then reports went_out as false.
bool DocumentPrint::send(const report::Document& job) {
  if (!r_.pdf_file.empty()) return report::write_pdf(job, r_.pdf_file, cx_.errors());
  auto& st = shell::services::state(cx_);
  const std::string preset = shell::services::ask_druk(cx_, "QEL", 4, true);
  // A preset with no printer list fails here and does not fall back to the dialog.
  if (!preset.empty())
    return st.printers && report::print_to(job, preset, *st.printers, cx_.errors());
  if (!cx_.dialogs || !st.printers) return false;
  const auto chosen = cx_.dialogs->choose_printer(shell::services::printer_request(cx_));
  return chosen && report::print_to(job, *chosen, *st.printers, cx_.errors());
}

}  // namespace qel::stock
