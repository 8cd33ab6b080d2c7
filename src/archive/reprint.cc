/*
 * Prints a registered stock or sales document again from its archive entry. Either reprint moves
 * REJ to the entry, fills the named variables the layouts read, copies ROB into the cursor DOK_DR,
 * renders layouts over it and closes it. The order matters: common_values reads the current REJ
 * record, the sales footer is summed from DOK_DR, and labels are read from it before it closes.
 * Scope objects give back variables and record positions, on early returns too. An empty PDF path
 * means the printer chosen.
 */
#include "archive/reprint.h"

#include <map>
#include <vector>

#include "archive/archive_entry.h"
#include "archive/pok_dok.h"
#include "archive/work_sets.h"
#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/store/area_guard.h"
#include "platform/store/field.h"
#include "platform/store/keep_place.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/array.h"
#include "platform/vars/var_store.h"
#include "sales/print/invoice_print.h"
#include "shell/lib/cursor_sets.h"
#include "shell/lib/letterhead_images.h"
#include "shell/lib/resources.h"
#include "shell/lib/vat_footer.h"
#include "shell/services/labels.h"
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

bool make_print_cursor(Context& cx, bool plain, int pos, bool no_kit_rows) {
  store::Session& s = *cx.session;
  store::WorkArea* rob = s.area("ROB");
  if (!rob) return false;
  store::Structure fields = rob->table->fields();
  // The sales layouts number the printed lines.
  store::FieldDef lp;
  store::parse_field_line("LICZ_PORZ,N,6", lp);
  // LICZ_PORZ goes into a copy because the scan below still walks the plain field list and reads
  // each of its names from ROB.
  store::Structure with_lp = fields;
  with_lp.push_back(lp);
  if (!shell::lib::make_set(cx, "DOK_DR", with_lp)) return false;
  // The rows are collected in memory first, so ROB is back at its former record before DOK_DR is
  // written.
  std::vector<trade::Fields> rows;
  {
    KeepPlace keep(s, "ROB");
    s.scan(*rob, [&] {
      // A skipped component takes no number: of three rows with the second at status E, the other
      // two get licz_porz 1 and 2.
      if (no_kit_rows && txt(s, "ROB", "status") == "E") return true;
      trade::Fields f;
      for (const store::FieldDef& fd : fields) f.emplace_back(fd.name, val(s, "ROB", fd.name));
      // The stock layouts print the quantity of the new side.
      if (plain) f.emplace_back("n_ilosc", val(s, "ROB", "ilosc"));
      f.emplace_back("licz_porz", Value(static_cast<int>(rows.size()) + 1));
      rows.push_back(std::move(f));
      return true;
    });
  }
  for (const trade::Fields& f : rows) {
    s.append_blank("DOK_DR");
    s.replace("DOK_DR", f);
  }
  // Without an index the rows keep the order they were appended in, which is the order of the ROB
  // scan.
  if (pos == 0) {
    s.go_top("DOK_DR");
    return true;
  }
  s.index_on(*s.area("DOK_DR"), "dr1", trade::stock_line_key(cx, pos));
  // The index changes which record comes first, so the cursor is moved to the top only after it is
  // built.
  s.go_top("DOK_DR");
  return true;
}

namespace {

// A ";" inside a field would split the label line: it is written as ",".
std::string label_text(const std::string& t) {
  // The text is trimmed first, so " A;B " becomes "A,B".
  std::string out = text::alltrim(t);
  for (char& c : out)
    if (c == ';') c = ',';
  return out;
}

// The barcode labels offered after a purchase receipt has been printed.
void offer_labels(Context& cx) {
  // Runs over DOK_DR, so the cursor must still be open. The user is not asked at all when the
  // label path is blank, the type is ASK or no label program is found.
  store::Session& s = *cx.session;
  const std::string typ = text::alltrim(trade::var_text(cx, "std_lab_typ"));
  if (text::alltrim(trade::var_text(cx, "std_lab_pth")).empty() || typ == "ASK" ||
      shell::services::label_program(cx).empty())
    return;
  if (!cx.dialogs->ask_yes_no("Czy wydrukować nalepki z kodem paskowym?",
                              std::string("Jedna nalepka do każdej ") +
                                  (typ == "SZT" ? "sztuki towaru" : "pozycji PZ")))
    return;
  const std::string etk = text::alltrim(trade::var_text(cx, "std_lab_etk"));
  std::vector<shell::services::LabelItem> items;
  // The scan moves DOK_DR, and its place is restored when the function ends.
  KeepPlace keep(s, "DOK_DR");
  s.scan(*s.area("DOK_DR"), [&] {
    const double ind = num(s, "DOK_DR", "indeks");
    // Rows with an index of 10000000 or more get no label, except with label kind "3", which takes
    // every row.
    if (etk != "3" && ind >= 10000000) return true;
    shell::services::LabelItem it;
    it.date = cx.clock().today();
    it.indeks = ind;
    it.kod_prod = label_text(txt(s, "DOK_DR", "kod_prod"));
    it.nazwa = label_text(txt(s, "DOK_DR", "nazwa"));
    // Kind "3" fills this text from the first 12 characters of info_1 instead of the storage field
    // lokal.
    it.lokal = label_text(etk == "3" ? text::left(txt(s, "DOK_DR", "info_1"), 12)
                                     : txt(s, "DOK_DR", "lokal"));
    // The pieces rounded half away from zero, as the system rounds.
    it.count = typ == "SZT" ? static_cast<int>(text::round_half(num(s, "DOK_DR", "ilosc"), 0)) : 1;
    items.push_back(it);
    return true;
  });
  // The label program is started only when the file could be written.
  if (auto file = shell::services::write_label_file(cx, items))
    shell::services::dymo_lab_dr(cx, etk, *file);
}

// Gives an empty name when the table is closed or the code is not found. The name is read before
// KeepPlace moves the record back, so the caller's position is unchanged.
std::string contractor_name(store::Session& s, const char* alias, double code) {
  if (!trade::is_open(s, alias)) return "";
  KeepPlace keep(s, alias);
  return trade::seek_in(s, alias, 1, Value(text::str(code, 6))) ? txt(s, alias, "nazwa_1") : "";
}

void set(Context& cx, const std::string& name, Value v) {
  cx.vars->set(name, std::move(v));
}

// The header of the entry's document in `alias` (FAKT, DOST), by the identity.
bool seek_header(Context& cx, const char* alias, const ViewFields& f) {
  // On success the alias stays on the record found, and the caller reads its fields from there.
  // The caller therefore has to hold its own KeepPlace, as reprint_stock does for DOST. A closed
  // table counts as not found.
  store::Session& s = *cx.session;
  return trade::is_open(s, alias) &&
         trade::seek_in(s, alias, 4,
                        Value(document_key(cx, f.pole_ne, f.pole_dt) + text::ttoc(f.pole_tm)));
}

}  // namespace

// REJ must already stand on the entry, because poj_info is built from its current record. The
// values emptied here are defaults that buyer_values and the reprints fill later, so this has to
// run before them.
void common_values(Context& cx, int mode, const PrintOptions& o, const std::string& odbiera,
                   const std::string& remarks) {
  store::Session& s = *cx.session;
  for (auto& [n, v] : shell::lib::letterhead_images(shell::lib::letterhead_folder(cx)))
    set(cx, n, v);
  set(cx, "zlc_inf_dod", Value(trade::var_text(cx, "mb_logo_graf")));
  set(cx, "org", Value(mode == 2));
  set(cx, "dr_org", Value(true));
  set(cx, "bez_cen", Value(o.bez_cen));
  set(cx, "brut_dr", Value(o.brut_dr));
  set(cx, "tp_cen", Value(o.tp_cen));
  set(cx, "nr_kopi", Value(1));
  // Emptied so that a text which no later step fills prints as blank rather than with a value left
  // from before.
  for (const char* n : {"dr_eu", "dane_ktr", "dane_ktrk", "dane_ktrn", "dane_odb", "kod_odb",
                        "nip_odb", "line_adr_dod"})
    set(cx, n, Value(""));
  set(cx, "to_zapl", Value(false));
  // The firm's letterhead lines, empty where the installation names none.
  for (const char* n : {"line_adr1", "line_adr2", "line_adr3", "std_nip"})
    if (!cx.vars->exists(n)) cx.vars->set(n, Value(""));
  set(cx, "odbi", Value(odbiera));
  set(cx, "ff_uw1", Value(remarks));
  set(cx, "poj_info",
      Value(text::alltrim(text::alltrim(txt(s, "REJ", "vin")) + " " +
                          text::alltrim(txt(s, "REJ", "komis")) + " " +
                          text::alltrim(txt(s, "REJ", "nr_rej")))));
}

// The code in brackets is set even when the buyer cannot be looked up: buyer 42 gives "[000042]"
// while the name and tax number stay empty.
void buyer_values(Context& cx, double buyer, double customer, bool with_receiver) {
  store::Session& s = *cx.session;
  // Cleared before the early returns below, so a closed ODB or an unknown buyer leaves blanks and
  // not the previous buyer's texts.
  for (const char* n : {"dane_ktr", "dane_ktrn", "dane_odb"}) set(cx, n, Value(""));
  set(cx, "dane_ktrk", Value("[" + data::strzero(buyer, 6) + "]"));
  set(cx, "ff_unia", Value(false));
  set(cx, "no_rb_qel", Value(false));
  if (!trade::is_open(s, "ODB")) return;
  KeepPlace k(s, "ODB");
  // Reads whatever record ODB stands on, so each use below must come directly after the seek for
  // the contractor it describes.
  auto t = [&](const char* f) { return text::alltrim(txt(s, "ODB", f)); };
  if (with_receiver && customer != buyer &&
      trade::seek_in(s, "ODB", 1, Value(text::str(customer, 6))))
    set(cx, "dane_odb",
        Value("[" + data::strzero(customer, 6) + "]  -  " + t("nazwa_1") + " " + t("nazwa_2") +
              "\r" + t("nazwa_3") + " " + t("nazwa_4")));
  // The customer's seek above may have moved ODB, so the buyer is sought again before the name
  // lines are read. If this fails, a receiver already set is kept.
  if (!trade::seek_in(s, "ODB", 1, Value(text::str(buyer, 6)))) return;
  set(cx, "dane_ktr",
      Value(t("nazwa_1") + "\r" + t("nazwa_2") + "\r" + t("nazwa_3") + " " + t("nazwa_4")));
  set(cx, "dane_ktrn", Value(text::rtrim(txt(s, "ODB", "nip"))));
  set(cx, "ff_unia", Value(t("status") == "U"));
  set(cx, "no_rb_qel", Value(t("no_r_qel") == "T"));
}

// FAKT must stand on the invoice's header. All the ff_ values are written in either case: for a
// złoty invoice they become empty text, zero or an empty date, so nothing of an earlier currency
// invoice remains.
bool currency_values(Context& cx, store::Session& s, const char* rej_alias) {
  std::string wal = text::alltrim(txt(s, "FAKT", "waluta"));
  const double kurs = num(s, "FAKT", "kurs_fakt");
  const double wart_t = num(s, "FAKT", "wartosc_t"), vat_t = num(s, "FAKT", "vat_t");
  // All four conditions must hold; a rate alone does not make a currency invoice. The net below is
  // the difference of two rounded amounts, so it agrees with the printed figures: 123.00 with
  // 23.00 VAT gives 100.00.
  const bool currency = kurs != 0 && wart_t != 0 && !wal.empty() && wal != "PLN";
  set(cx, "ff_wal", Value(currency ? wal : std::string()));
  set(cx, "ff_kursu", Value(currency ? kurs : 0.0, 6));
  set(cx, "ff_wart_t", Value(currency ? trade::r2(wart_t) : 0.0, 2));
  set(cx, "ff_wart_tv", Value(currency ? trade::r2(vat_t) : 0.0, 2));
  set(cx, "ff_wart_tn", Value(currency ? trade::r2(wart_t) - trade::r2(vat_t) : 0.0, 2));
  set(cx, "ff_tabela", Value(currency ? text::alltrim(txt(s, rej_alias, "tabela")) : ""));
  set(cx, "ff_tab_data", currency ? Value(val(s, rej_alias, "tab_data").date()) : Value(Date()));
  // The caller passes this on to choose the layout and the bank account.
  return currency;
}

std::vector<shell::lib::VatLine> stored_rate_rows(store::Session& s) {
  // Pairs the suffix of the REJ fields with the rate put in the row. The two rates without a
  // percentage get negative codes, zw -1 and np -2.
  static constexpr std::pair<const char*, double> kRates[] = {
      {"24", 24}, {"23", 23}, {"22", 22}, {"19", 19}, {"12", 12}, {"9", 9}, {"8", 8},   {"7", 7},
      {"6", 6},   {"5", 5},   {"4", 4},   {"3", 3},   {"2", 2},   {"0", 0}, {"zw", -1}, {"np", -2}};
  std::vector<shell::lib::VatLine> rows;
  for (auto [suffix, rate] : kRates) {
    const double net = num(s, "REJ", std::string("wart_r_") + suffix);
    // The net alone decides whether a rate gets a row; a rate with a net of zero is left out.
    if (net == 0) continue;
    // Only rates above zero have a VAT field read. A net of 100 at 23 with VAT 23 gives {23, 100,
    // 23}, while 50 under zw gives {-1, 50, 0}.
    rows.push_back({rate, net, rate > 0 ? num(s, "REJ", std::string("vat_") + suffix) : 0.0});
  }
  return rows;
}

std::string correction_layout(Context& cx, bool currency) {
  static const std::map<std::string, std::string> kOf = {{"fakt_gr.xml", "fakt_grk.xml"},
                                                         {"fakt_drk.xml", "fakt_kdr.xml"},
                                                         {"fakt_drkd.xml", "fakt_kdrd.xml"},
                                                         {"fakt_drkl.xml", "fakt_kdrl.xml"},
                                                         {"fakt_ld.xml", "fakt_kld.xml"}};
  // The lookup throws std::out_of_range for a name missing from the map, so each layout that
  // invoice_layout can return needs its correction counterpart above.
  return kOf.at(sales::invoice_layout(cx, currency, 1));
}

std::filesystem::path sales_layouts(const Context& cx) {
  // A folder is accepted by the presence of fakt_drk.xml in it.
  return shell::lib::resource_folder(
      cx, {"qel_reports_dir", "reports", "sales", [](const std::filesystem::path& t) {
             std::error_code ec;
             // The overload with an error code does not throw, so a folder that cannot be examined
             // counts as not matching.
             return std::filesystem::exists(t / "fakt_drk.xml", ec);
           }});
}

bool run_once(Context& cx, const report::Layout& layout, const std::string& alias,
              const std::string& for_condition, const std::filesystem::path& pdf) {
  // The rendering has to start from the first row, wherever an earlier run left the alias.
  cx.session->go_top(alias);
  report::AliasReportData data(cx, for_condition, alias);
  // The printer path hands over the rendering as a callback, while the PDF path below renders at
  // once. If rendering gives no document, no file is written.
  if (pdf.empty()) return trade::print_on_chosen(cx, [&] { return report::render(layout, data); });
  auto doc = report::render(layout, data);
  return doc && report::write_pdf(*doc, pdf, cx.errors());
}

// An empty path stays empty, so a second printout follows the first one to the printer.
std::filesystem::path beside(const std::filesystem::path& pdf, const std::string& suffix) {
  if (pdf.empty()) return pdf;
  // Only the last extension is moved behind the suffix: "a.b.pdf" with "_fw" becomes "a.b_fw.pdf".
  return pdf.parent_path() / (pdf.stem().string() + suffix + pdf.extension().string());
}

bool reprint_stock(Context& cx, const DocumentView& v, int mode, const PrintOptions& o,
                   const std::filesystem::path& pdf) {
  store::Session& s = *cx.session;
  const ViewFields& f = v.fields();
  // Kinds starting with F belong to reprint_sales, and without a REJ record number there is no
  // entry to read.
  if (text::left(f.pole_rodz, 1) == "F" || f.pole_rek == 0) return false;
  // Created before the first value is set, since what it gives back has to be noted before this
  // print overwrites it.
  PrintScope scope(cx);
  KeepPlace keep_rej(s, "REJ");
  s.go(f.pole_rek, "REJ");
  common_values(cx, mode, o, "", "");
  const std::string kind = f.pole_rodz;
  const bool purchase = kind == "PZ" || kind == "ZW";
  const double ktr = num(s, "REJ", "kontrahent");
  trade::init_mag(cx);
  set(cx, "rdz", Value(kind));
  set(cx, "mm_unia", Value(""));
  set(cx, "mech_opis", Value(""));
  set(cx, "glob_kat_op", Value(""));
  if (purchase) {
    {
      // The view's rows are run through count_vat for purchases only, under the tag "M"; the sales
      // reprint uses "S".
      KeepPlace k(s, "ROB");
      s.scan(*s.area("ROB"), [&] {
        trade::count_vat(cx, num(s, "ROB", "ilosc"), num(s, "ROB", "cenar"), num(s, "ROB", "vat"),
                         std::string("M"));
        return true;
      });
    }
    KeepPlace k(s, "DOST");
    // mm_unia was emptied above and gets its value only here. Without a DOST header it stays
    // empty, and the internal invoice at the end, which needs "U", is not printed.
    if (seek_header(cx, "DOST", f)) {
      auto table = [&](const char* t, const char* d) {
        const Date td = val(s, "DOST", d).date();
        return text::alltrim(txt(s, "DOST", t)) + "  z dnia: " + text::dtoc(td);
      };
      set(cx, "mm_unia", Value(text::alltrim(txt(s, "DOST", "stat_ue"))));
      set(cx, "u_nr", Value(num(s, "DOST", "num_wewn"), 0));
      set(cx, "u_dt", Value(val(s, "DOST", "data").date()));
      set(cx, "u_dok", val(s, "DOST", "dokument"));
      set(cx, "u_dok_dat", Value(val(s, "DOST", "z_dnia").date()));
      set(cx, "u_waluta", val(s, "DOST", "waluta_ue"));
      set(cx, "u_kurs1", Value(num(s, "DOST", "kurs_euro"), 4));
      set(cx, "u_kurs2", Value(num(s, "DOST", "kurs_eurov"), 4));
      set(cx, "u_tabela1", Value(table("tabela", "tab_data")));
      set(cx, "u_tabela2", Value(table("tabelav", "tab_datav")));
    }
  }
  set(cx, "ff_id", Value(num(s, "REJ", "num_ewid"), 0));
  // The per-rate values as the entry stores them.
  double net = 0, vat = 0;
  // The loop sets one mm_r value per rate and also sums the nets for mm_nettov and mm_brutto.
  for (std::string_view r : trade::kRateSuffixes) {
    const std::string n(r);
    const double rn = num(s, "REJ", "wart_r_" + n);
    set(cx, "mm_r" + n, Value(rn, 2));
    net += rn;
  }
  // Only taxed rates have VAT to add. Nets of 100.00 and 50.00 with VAT of 23.00 and 4.00 give
  // mm_nettov 150.00 and mm_brutto 177.00.
  for (int r : trade::kTaxedRates) {
    const std::string n = std::to_string(r);
    const double rv = num(s, "REJ", "vat_" + n);
    set(cx, "mm_v" + n, Value(rv, 2));
    vat += rv;
  }
  set(cx, "mm_vin", val(s, "REJ", "vin"));
  set(cx, "mm_kom", val(s, "REJ", "komis"));
  set(cx, "mm_nrj", val(s, "REJ", "nr_rej"));
  // These rows carry the VAT stored with the entry. The sales reprint instead passes rows with a
  // VAT of 0.0 and the flag 'N'.
  trade::set_vat_footer(cx, stored_rate_rows(s), 'S');
  set(cx, "mm_nettop", Value(num(s, "REJ", "wart_z"), 2));
  set(cx, "mm_nettov", Value(trade::r2(net), 2));
  set(cx, "mm_brutto", Value(trade::r2(net + vat), 2));
  set(cx, "mm_numer", Value(text::val(f.p_num), 0));
  set(cx, "mm_rok", Value(text::val(f.p_rok), 0));
  set(cx, "mm_litera", Value(text::alltrim(f.p_opis)));
  set(cx, "mm_dop", Value(text::alltrim(f.p_dop)));
  set(cx, "mm_data", Value(f.pole_dt));
  set(cx, "mm_rodzaj", Value(kind + (num(s, "REJ", "wart_r") >= 0 ? "." : "K")));
  set(cx, "mm_dok", val(s, "REJ", "dokument_k"));
  set(cx, "mm_data_dok", Value(val(s, "REJ", "z_dnia").date()));
  set(cx, "mm_ktr", Value(ktr, 0));
  set(cx, "mm_ktr_1", Value(contractor_name(s, purchase ? "DST" : "ODB", ktr)));
  set(cx, "mm_uwagi", val(s, "REJ", "uwagi"));
  // The key joins the document kind and the number in four places, so the same number under
  // another kind finds another record. A miss leaves glob_kat_op empty, as set above.
  if (!purchase && trade::is_open(s, "HIB_DEK")) {
    KeepPlace k(s, "HIB_DEK");
    if (trade::seek_in(s, "HIB_DEK", 1, Value(kind + text::str(ktr, 4))))
      set(cx, "glob_kat_op",
          Value("[" + data::strzero(ktr, 4) + "]  -  " +
                text::alltrim(txt(s, "HIB_DEK", "nazwa"))));
  }
  // An entry with an empty pole_kor counts as plain, which also fills n_ilosc from ilosc.
  if (!make_print_cursor(cx, f.pole_kor.empty(), 2, false)) return false;
  set(cx, "ops_rez", Value(""));
  if (kind == "ZW") {
    set(cx, "kor_ops", Value("KOREKTA KOSZTU WŁASNEGO"));
    set(cx, "kor_pds",
        Value("dokument źródłowy: " + kind + " " + text::alltrim(txt(s, "REJ", "dokument_k"))));
  }
  bool printed = false;
  // The working directory is noted here and set again after the last run, so the caller finds it
  // unchanged.
  const std::filesystem::path back = std::filesystem::current_path();
  const std::string name = kind == "PZ"   ? "dok_drpz.xml"
                           : kind == "ZW" ? "dok_dpzk.xml"
                                          : "dok_dr.xml";
  if (auto layout = report::read_layout(stock_layouts(cx) / name, cx.errors()))
    printed = run_once(cx, *layout, "DOK_DR", "", pdf);
  // An EU purchase has its internal invoice printed after it.
  if (printed && purchase && trade::var_text(cx, "mm_unia") == "U") {
    // Stays empty when the supplier's table is closed or the supplier is not found; the internal
    // invoice is printed all the same.
    std::string opis;
    if (trade::is_open(s, "DST")) {
      KeepPlace k(s, "DST");
      if (trade::seek_in(s, "DST", 1, Value(text::str(ktr, 6)))) {
        auto t = [&](const char* fd) { return text::alltrim(txt(s, "DST", fd)); };
        opis = t("nazwa_1") + " " + t("nazwa_2") + "\r" + t("nazwa_3") + "\r" + t("nazwa_4") +
               "\rNIP: " + t("nip");
      }
    }
    set(cx, "u_ktr_opis", Value(opis));
    // The outcome of this run is not kept: the function's result tells only about the main
    // printout.
    if (auto fw = report::read_layout(stock_layouts(cx) / "dok_drfw.xml", cx.errors()))
      run_once(cx, *fw, "DOK_DR", "", beside(pdf, "_fw"));
  }
  std::error_code ec;
  std::filesystem::current_path(back, ec);
  // Must come before the cursor is closed, because the labels are made from the rows of DOK_DR.
  if (printed && kind == "PZ") offer_labels(cx);
  close_set(cx, "DOK_DR");
  return printed;
}

bool print_two_copies(Context& cx, const report::Layout& layout, const std::string& alias,
                      const std::filesystem::path& pdf, const report::Layout* after_first,
                      const std::string& for_condition) {
  store::Session& s = *cx.session;
  // Builds one document holding both copies, so they leave as a single job. A two-page invoice
  // with a one-page back gives 2 + 1 + 2 = 5 pages.
  auto both = [&]() -> std::optional<report::Document> {
    std::optional<report::Document> all;
    // The first rendering becomes the document itself; later ones only add their pages to it.
    // False means that nothing was rendered.
    auto add = [&](std::optional<report::Document> doc) {
      if (!doc) return false;
      if (!all)
        all = std::move(doc);
      else
        for (auto& p : doc->pages) all->pages.push_back(std::move(p));
      return true;
    };
    for (int copy = 1; copy <= 2; ++copy) {
      // Set before the rendering, since the layout reads the copy's number while it is rendered.
      cx.vars->set("nr_kopi", Value(copy));
      s.go_top(alias);
      report::AliasReportData data(cx, for_condition, alias);
      // One failed rendering gives up the whole job, so a single copy is never sent alone.
      if (!add(report::render(layout, data))) return std::nullopt;
      if (copy == 1 && after_first) {
        // The back of the first page follows in the same job, over the
        // line stored first.
        s.go(1, alias);
        // The condition lets through one record only, so the back page is not repeated for the
        // other lines. The next copy goes to the top again.
        report::AliasReportData first(cx, "RECNO() = 1", alias);
        if (!add(report::render(*after_first, first))) return std::nullopt;
      }
    }
    return all;
  };
  if (pdf.empty()) return trade::print_on_chosen(cx, both);
  auto doc = both();
  return doc && report::write_pdf(*doc, pdf, cx.errors());
}

bool reprint_sales(Context& cx, const DocumentView& v, int mode, const PrintOptions& o,
                   const std::string& odbiera, const std::string& remarks,
                   const std::filesystem::path& pdf) {
  store::Session& s = *cx.session;
  const ViewFields& f = v.fields();
  // The counterpart of the test in reprint_stock: only kinds starting with F pass, and the REJ
  // record must be known.
  if (text::left(f.pole_rodz, 1) != "F" || f.pole_rek == 0) return false;
  PrintScope scope(cx);
  KeepPlace keep_rej(s, "REJ");
  s.go(f.pole_rek, "REJ");
  common_values(cx, mode, o, odbiera, remarks);
  set(cx, "rdz", Value(f.pole_rodz));
  trade::init_spr(cx);
  {
    KeepPlace k(s, "ROB");
    s.scan(*s.area("ROB"), [&] {
      trade::count_vat(cx, num(s, "ROB", "ilosc"), num(s, "ROB", "cenar"), num(s, "ROB", "vat"),
                       std::string("S"));
      return true;
    });
  }
  // The header's values, when the entry has its sales header.
  std::string numer = f.p_num, rok = f.p_rok, litera = f.p_opis, dop = f.p_dop;
  // These defaults hold for an entry without a sales header: no currency, bank 0, and the number
  // parts taken from the view.
  bool currency = false;
  int bank = 0;
  Date invoice_date;
  {
    KeepPlace k(s, "FAKT");
    const bool header = f.pole_rekf && trade::is_open(s, "FAKT");
    if (header) s.go(f.pole_rekf, "FAKT");
    // Gives an empty date when there is no header, so FAKT is not read at a record of some other
    // invoice.
    auto d = [&](const char* fd) {
      return header ? Value(val(s, "FAKT", fd).date()) : Value(Date());
    };
    set(cx, "ff_termin", d("termin"));
    // Also used further down for the invoice title and the rate note, which therefore follow the
    // header's date when there is one.
    invoice_date = header ? val(s, "FAKT", "data").date() : f.pole_dt;
    set(cx, "ff_data", Value(invoice_date));
    set(cx, "ff_datas", header ? d("data_s") : Value(f.pole_datas));
    const std::string platn = header ? text::alltrim(txt(s, "FAKT", "platnosc")) : f.platnosc;
    set(cx, "ff_platn", Value(platn));
    set(cx, "ff_forma", Value(text::left(platn, 1)));
    if (header) {
      // The header's own number, year and letters replace those taken from the view.
      numer = trade::int_text(num(s, "FAKT", "faktura"));
      rok = trade::int_text(num(s, "FAKT", "rok"));
      litera = txt(s, "FAKT", "opis");
      dop = txt(s, "FAKT", "opis_dod");
      bank = static_cast<int>(num(s, "FAKT", "bank"));
      currency = currency_values(cx, s, "REJ");
      // S marks a storno and K a correction; both set ff_korekta, and any other status leaves
      // kor_ops empty.
      const std::string st = text::alltrim(txt(s, "FAKT", "status"));
      set(cx, "ff_korekta", Value(st == "S" || st == "K"));
      set(cx, "kor_ops", Value(st == "S" ? "KOREKTA - STORNO" : st == "K" ? "KOREKTA" : ""));
      set(cx, "kor_pds", Value(text::rtrim(txt(s, "FAKT", "podstawa"))));
      // to_zapl needs form G or T and a settled amount, with both sides rounded to avoid stray
      // fractions. For wartosc 1230.00, zal_kwt 230.00, zaplacono 900.00 and doplata 100.00, both
      // sides are 1000.00 and it is true.
      const std::string forma = text::left(platn, 1);
      set(cx, "to_zapl",
          Value((forma == "G" || forma == "T") &&
                trade::r2(num(s, "FAKT", "wartosc") - num(s, "FAKT", "zal_kwt")) ==
                    trade::r2(num(s, "FAKT", "zaplacono") + num(s, "FAKT", "doplata"))));
      set(cx, "ff_typ", val(s, "FAKT", "rodzaj"));
    } else {
      currency_values(cx, s, "REJ");
      set(cx, "ff_typ", Value(text::substr(f.pole_rodz, 1, 1)));
    }
  }
  set(cx, "fk_naz", Value(sales::invoice_title(invoice_date)));
  set(cx, "ff_zal_kwt", Value(f.zal_kwt, 2));
  set(cx, "ff_zal_kwd", Value(f.zal_kwd, 2));
  set(cx, "ff_zal_vat", Value(f.zal_vat, 2));
  set(cx, "ff_zal_vad", Value(f.zal_vad, 2));
  set(cx, "ff_zal_op", Value(f.zal_text));
  set(cx, "ff_rejestr", Value(true));
  set(cx, "ff_numer", Value(text::val(numer), 0));
  set(cx, "ff_rok", Value(text::val(rok), 0));
  set(cx, "ff_litera", Value(text::alltrim(litera)));
  set(cx, "ff_dop", Value(text::alltrim(dop)));
  set(cx, "ff_ktr", Value(f.odbiorca, 0));
  set(cx, "ff_nbc", Value(f.nabywca, 0));
  set(cx, "ff_id", Value(f.pole_ne, 0));
  set(cx, "ff_rabat", Value(f.rabat, 2));
  set(cx, "ff_oo", Value(f.pole_format == "O" ? "T" : "N"));
  set(cx, "ff_split", Value(f.pole_split == "S" ? " - mechanizm podzielonej płatności" : ""));
  set(cx, "glob_konto", Value(sales::invoice_account(cx, currency, bank)));
  // Inside this loop v is the value of the pair and hides the view parameter; f still refers to
  // the view's fields.
  for (auto& [n, v] : sales::rate_note(cx, invoice_date)) set(cx, n, v);
  buyer_values(cx, f.nabywca, f.odbiorca, true);
  // These six names are separate from ff_uw1, which keeps the remarks given by the caller.
  for (int i = 1; i <= 6; ++i) set(cx, "ff_uwag" + std::to_string(i), Value(""));
  const bool no_kits = text::substr(trade::var_text(cx, "std_param"), 13, 1) == "1";
  // Kit components left out here are missing from the VAT footer too, since it is summed from
  // DOK_DR.
  if (!make_print_cursor(cx, false, 3, no_kits)) return false;
  // The VAT footer of the printed lines.
  std::vector<shell::lib::VatLine> rows;
  {
    KeepPlace k(s, "DOK_DR");
    s.scan(*s.area("DOK_DR"), [&] {
      // Format O puts every line under -2, the np code, whatever its own rate. Each line is
      // rounded by itself: 0.25 at 1.25 is 0.3125 and counts as 0.31, so two such lines carry
      // 0.62, not 0.63.
      rows.push_back({f.pole_format == "O" ? -2.0 : num(s, "DOK_DR", "vat"),
                      text::round_half(num(s, "DOK_DR", "ilosc") * num(s, "DOK_DR", "cenar"), 2),
                      0.0});
      return true;
    });
  }
  trade::set_vat_footer(cx, rows, 'N');
  bool printed = false;
  const std::filesystem::path back = std::filesystem::current_path();
  const std::filesystem::path folder = sales_layouts(cx);
  const std::string name = sales::invoice_layout(cx, currency, 1);
  std::optional<report::Layout> back_page;
  std::error_code ec;
  const std::string graf = trade::var_text(cx, "mb_logo_graf");
  // The back page is read only for the fakt_ld.xml layout, and only when the named graphic exists
  // as a file.
  if (name == "fakt_ld.xml" && !text::alltrim(graf).empty() && std::filesystem::exists(graf, ec))
    back_page = report::read_layout(folder / "inf_dod.xml", cx.errors());
  // If the back page was not wanted or could not be read, a null pointer is passed and the two
  // copies are printed without it.
  if (auto layout = report::read_layout(folder / name, cx.errors()))
    printed = print_two_copies(cx, *layout, "DOK_DR", pdf, back_page ? &*back_page : nullptr);
  if (printed && o.wz)
    if (auto wz = report::read_layout(folder / "fakt_wz.xml", cx.errors()))
      run_once(cx, *wz, "DOK_DR", "indeks <> 0", beside(pdf, "_wz"));
  // The error code keeps a failed change of directory from throwing, so the cursor is still closed
  // below.
  std::filesystem::current_path(back, ec);
  close_set(cx, "DOK_DR");
  return printed;
}

}  // namespace qel::archive
