/*
 * Prints the open sale as an invoice or writes it to a PDF. Both ways first set the layout's
 * private values; prepare_invoice then publishes the sale's fields as program variables and copies
 * its lines from FAK to DOK_DR, over which the layouts are rendered, and end_invoice closes that
 * cursor. Rendering a copy therefore needs prepare_invoice before it and the private values still
 * in scope. Printing goes copy by copy, each with its own choice of printer, and then marks a
 * registered sale as printed; the PDF is a single copy and marks nothing.
 */
#include "sales/print/invoice_print.h"

#include <system_error>

#include "data/files.h"
#include "platform/core/context.h"
#include "platform/device/printers.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/report/printer_output.h"
#include "platform/store/session.h"
#include "platform/store/table.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/array.h"
#include "platform/vars/var_store.h"
#include "sales/registration/sale_currency.h"
#include "sales/registration/scoped_vars.h"
#include "sales/station/fields.h"
#include "sales/station/stations.h"
#include "shell/lib/letterhead_images.h"
#include "shell/lib/resources.h"
#include "shell/lib/vat_footer.h"
#include "shell/services/printer_choice.h"
#include "shell/services/printer_list.h"
#include "shell/services/state.h"
#include "trade/documents/print_cursor.h"
#include "trade/trade_env.h"

namespace qel::sales {

namespace fs = std::filesystem;
using trade::num;
using trade::txt;
using trade::var_num;
using trade::var_text;

namespace {

// A numbered account equal to this text counts as not filled in; the spacing is part of the
// comparison.
constexpr const char* kEmptyAccount = "00 0000 0000 0000 0000 0000 0000 0000 0000";

fs::path layouts(const Context& cx) {
  return shell::lib::resource_folder(cx,
                                     {"qel_reports_dir", "reports", "sales", [](const fs::path& t) {
                                        // fakt_drk.xml identifies the folder, so it has to stay
                                        // there even where another layout is in use. A path error
                                        // counts as not found.
                                        std::error_code ec;
                                        return fs::exists(t / "fakt_drk.xml", ec);
                                      }});
}

std::string six(double code) {
  return text::pad_left(trade::int_text(code), 6, '0');
}

// Builds the values that last for one print, while those of public_values stay set afterwards. It
// moves the record of ODB, and both callers take an AreaGuard first.
std::vector<std::pair<std::string, Value>> layout_vars(Context& cx) {
  store::Session& s = *cx.session;
  std::vector<std::pair<std::string, Value>> v =
      shell::lib::letterhead_images(shell::lib::letterhead_folder(cx));
  v.emplace_back("zlc_inf_dod", Value(var_text(cx, "mb_logo_graf")));
  v.emplace_back("dr_org", Value(var_num(cx, "fp_ile", 1) != 1));
  v.emplace_back("org", Value(true));
  v.emplace_back("brut_dr", Value(true));
  v.emplace_back("to_zapl", Value(false));
  v.emplace_back("ff_korekta", Value(false));
  v.emplace_back("kor_ops", Value(""));
  v.emplace_back("kor_pds", Value(""));
  const Date dat = fdate(cx, "pole_data");
  v.emplace_back("fk_naz", Value(invoice_title(dat)));
  v.emplace_back("ff_split",
                 Value(ftxt(cx, "pole_split") == "S" ? " - mechanizm podzielonej płatności" : ""));
  const double payer = fnum(cx, "pole_nbc"), customer = fnum(cx, "pole_ktr");
  std::string dane, nip;
  if (trade::is_open(s, "ODB") && trade::seek_in(s, "ODB", 1, Value(text::str(payer, 6)))) {
    dane = text::alltrim(txt(s, "ODB", "nazwa_1")) + "\r" +
           text::alltrim(txt(s, "ODB", "nazwa_2")) + "\r" +
           text::alltrim(txt(s, "ODB", "nazwa_3")) + " " + text::alltrim(txt(s, "ODB", "nazwa_4"));
    nip = text::rtrim(txt(s, "ODB", "nip"));
  }
  v.emplace_back("dane_ktr", Value(dane));
  v.emplace_back("dane_ktrn", Value(nip));
  v.emplace_back("dane_ktrk", Value("[" + six(payer) + "]"));
  std::string odb;
  // The customer is printed when it differs from the payer; otherwise dane_odb stays empty and the
  // same firm is not shown twice. Its code and NIP are part of this text, since kod_odb and
  // nip_odb go out blank.
  if (customer != payer && trade::is_open(s, "ODB") &&
      trade::seek_in(s, "ODB", 1, Value(text::str(customer, 6))))
    odb = "[" + six(customer) + "]  -  " + text::alltrim(txt(s, "ODB", "nazwa_1")) + " " +
          text::alltrim(txt(s, "ODB", "nazwa_2")) + "\r" + text::alltrim(txt(s, "ODB", "nazwa_3")) +
          " " + text::alltrim(txt(s, "ODB", "nazwa_4")) +
          " NIP: " + text::alltrim(txt(s, "ODB", "nip"));
  v.emplace_back("dane_odb", Value(odb));
  for (const char* n : {"kod_odb", "nip_odb", "line_adr_dod"}) v.emplace_back(n, Value(""));
  v.emplace_back("odbi", Value(ftxt(cx, "pole_odbiera")));
  for (auto& nv : rate_note(cx, dat)) v.push_back(std::move(nv));
  return v;
}

void public_values(Context& cx) {
  store::Session& s = *cx.session;
  auto set = [&](const char* n, Value v) { trade::set_var(cx, n, std::move(v)); };
  set("ff_typ", Value(text::substr(ftxt(cx, "pole_typ"), 1, 1)));
  set("ff_numer", Value(fnum(cx, "p_num"), 0));
  set("ff_rok", Value(fnum(cx, "p_rok"), 0));
  set("ff_litera", Value(ftxt(cx, "p_opis")));
  set("ff_dop", Value(var_text(cx, "pex_cent_dop")));
  set("ff_rabat", Value(fnum(cx, "pole_rab"), 1));
  set("ff_data", Value(fdate(cx, "pole_data")));
  set("ff_datas", Value(fdate(cx, "pole_datasp")));
  set("ff_oo", Value(fbox(cx, "ch_oo") ? "T" : "N"));
  // Outside a currency invoice the currency variables are overwritten with blanks and zeros, so
  // values of an invoice printed earlier do not linger. A currency invoice whose pole_wal is PLN
  // still gets the ordinary account, not the currency one.
  const bool cur = currency_invoice(cx);
  set("ff_wal", Value(cur ? ftxt(cx, "pole_wal") : std::string()));
  set("ff_wart_t", Value(cur ? fnum(cx, "wart_t") : 0.0, 2));
  set("ff_wart_tn", Value(cur ? fnum(cx, "wart_tn") : 0.0, 2));
  set("ff_wart_tv", Value(cur ? fnum(cx, "wart_tv") : 0.0, 2));
  set("ff_kursu", Value(cur ? fnum(cx, "pole_kursu") : 0.0, 6));
  set("ff_tabela", Value(cur ? ftxt(cx, "pole_tab") : std::string()));
  set("ff_tab_data", Value(cur ? fdate(cx, "pole_tabd") : Date()));
  set("glob_konto", Value(invoice_account(cx, currency_invoice(cx) && ftxt(cx, "pole_wal") != "PLN",
                                          static_cast<int>(fnum(cx, "pole_bank")))));
  set("glob_rab_kw", Value(trade::is_open(s, "MFK") ? num(s, "MFK", "rabat_k") : 0.0, 2));
  // layout_vars may have left ODB on the customer, so the payer is sought again. An absent card or
  // column, or a value other than T, leaves this false.
  bool no_rb = false;
  if (trade::is_open(s, "ODB") &&
      trade::seek_in(s, "ODB", 1, Value(text::str(fnum(cx, "pole_nbc"), 6)))) {
    const auto f = s.field("ODB", "no_r_qel");
    no_rb = f && f->is_text() && text::alltrim(f->text()) == "T";
  }
  set("no_rb_qel", Value(no_rb));
}

bool build_cursor(Context& cx) {
  store::Session& s = *cx.session;
  const bool no_kit_rows = std_flag(cx, 14);
  const bool oo = fbox(cx, "ch_oo");
  // Rows of status E and Z are left out when position 14 of the general parameters is on;
  // otherwise the whole sale is copied.
  auto kept = [&] {
    const std::string st = text::alltrim(txt(s, "FAK", "status"));
    return !(no_kit_rows && (st == "E" || st == "Z"));
  };
  const char* key = fbox(cx, "ch_sort") ? nullptr : trade::print_line_key(cx, nullptr);
  if (!trade::fill_print_cursor(cx, "FAK", s.area("FAK")->table->fields(), kept, key)) return false;
  // The footer is taken from DOK_DR, after the filter, so it agrees with the rows on paper. Each
  // line is rounded before it is passed on: 1.5 at 2.25 counts as 3.38. With ch_oo ticked all
  // lines share the marker -2 in place of their own rates.
  std::vector<shell::lib::VatLine> vat;
  for (bool more = s.go_top("DOK_DR"); more && !s.eof("DOK_DR"); more = s.skip(1, "DOK_DR"))
    vat.push_back({oo ? -2.0 : num(s, "DOK_DR", "vat"),
                   text::round_half(num(s, "DOK_DR", "ilosc") * num(s, "DOK_DR", "cenar"), 2), 0});
  trade::set_vat_footer(cx, vat, 'N');
  s.go_top("DOK_DR");
  return true;
}

// The report engine may change the current folder; the one before it comes
// back (the data folder while the program runs).
struct KeepFolder {
  fs::path was;
  KeepFolder() {
    std::error_code ec;
    // On failure the path stays empty and the destructor changes nothing. Both calls take an error
    // code, so a filesystem error does not throw, which matters in a destructor.
    was = fs::current_path(ec);
  }
  ~KeepFolder() {
    std::error_code ec;
    if (!was.empty()) fs::current_path(was, ec);
  }
};

std::optional<report::Document> render(Context& cx, const std::string& layout,
                                       const std::string& for_condition = {}) {
  auto l = report::read_layout(layouts(cx) / layout, cx.errors());
  if (!l) return std::nullopt;
  // Building the cursor or rendering an earlier copy moves through the rows, so each rendering
  // starts again from the first.
  cx.session->go_top("DOK_DR");
  report::AliasReportData rows(cx, for_condition, "DOK_DR");
  return report::render(*l, rows);
}

// The slot's printer, else the one the user picks; empty when cancelled.
std::optional<std::string> printer_of(Context& cx, int slot) {
  const std::string preset = shell::services::ask_druk(cx, "QEL", slot, true);
  if (!preset.empty()) return preset;
  return cx.dialogs->choose_printer(shell::services::printer_request(cx));
}

}  // namespace

// Starts from std_konto, or std_konto2 for currency, and lets a more specific account replace it.
// A bank from 1 to 9 picks std_kb_1 to std_kb_9; if that one is not filled in, the starting
// account stands and the warehouse is not asked. The account of the current warehouse in MGS is
// tried just for a bank outside that range, and then replaces the currency account too.
std::string invoice_account(Context& cx, bool currency, int bank) {
  std::string acc = var_text(cx, "std_konto");
  if (currency) acc = var_text(cx, "std_konto2");
  if (bank >= 1 && bank <= 9) {
    const std::string kb = var_text(cx, "std_kb_" + std::to_string(bank));
    if (text::alltrim(kb) != kEmptyAccount) acc = kb;
  } else if (var_text(cx, "glob_konta") == "TAK" && trade::is_open(*cx.session, "MGS")) {
    trade::AreaGuard g(cx);
    if (trade::seek_in(*cx.session, "MGS", 1, Value(text::str(var_num(cx, "mag_akt", 1), 2))))
      acc = text::rtrim(txt(*cx.session, "MGS", "bank"));
  }
  return acc;
}

// Finds the latest std_wal_fr rate dated before the invoice: with rates of the 7th, 9th and 10th,
// an invoice of the 10th takes the 9th. If none is found, the note and currency are empty and the
// rate is 0, but the date is still the day before the invoice.
std::vector<std::pair<std::string, Value>> rate_note(Context& cx, Date invoice) {
  store::Session& s = *cx.session;
  const Date before = invoice.plus_days(-1);
  std::string eu, eu_wal;
  Date eu_dat = before;
  double eu_kurs = 0;
  const std::string fr = text::alltrim(var_text(cx, "std_wal_fr"));
  if (!fr.empty() && trade::is_open(s, "TAB_KUR")) {
    trade::AreaGuard g(cx);
    Date best;
    s.scan(*s.area("TAB_KUR"), [&] {
      const Date d = trade::val(s, "TAB_KUR", "data").date();
      // The table is read through without relying on its order; of two rates with the same date
      // the first one met is kept.
      if (text::alltrim(txt(s, "TAB_KUR", "waluta")) == fr && d <= before &&
          (best.empty() || d > best))
        best = d, eu_kurs = num(s, "TAB_KUR", "kurs_sr");
      return true;
    });
    if (!best.empty()) {
      eu_wal = fr;
      eu_dat = best;
      eu = "Przyjęty w kalkulacji kurs waluty: " + text::alltrim(text::str(eu_kurs, 12, 6)) +
           " zł/" + fr + " (z dn." + text::dtoc(best) + ")";
    }
  }
  return {{"dr_eu", Value(eu)},
          {"dr_eu_wal", Value(eu_wal)},
          {"dr_eu_dat", Value(eu_dat)},
          {"dr_eu_kurs", Value(eu_kurs, 6)}};
}

// The change falls on 1 January 2013: 31 December 2012 still gives the longer title. An empty date
// gives the short one.
std::string invoice_title(Date d) {
  const auto start = Date::from_ymd(2013, 1, 1);
  return !d.empty() && start && d < *start ? "FAKTURA VAT" : "FAKTURA";
}

// Copies 1 and 2 have slots of their own and later ones share the third, so four copies use 1, 2,
// 3 and 3.
int copy_slot(int copy) {
  return copy <= 2 ? copy : 3;
}

// The first match wins: LANG.GER in the data folder outranks the rest, and currency matters just
// when mb_logo_fak is T. The copy number has no influence, so all copies share one layout.
std::string invoice_layout(Context& cx, bool currency, int) {
  if (data::data_file_exists(cx, "LANG.GER")) return "fakt_gr.xml";
  if (var_text(cx, "mb_logo_fak") != "T") return "fakt_drk.xml";
  if (currency) return "fakt_drkd.xml";
  return var_text(cx, "mb_logo_db") == "T" ? "fakt_ld.xml" : "fakt_drkl.xml";
}

// Refuses with a message when there are no lines. On true DOK_DR is open and the caller has to
// finish with end_invoice.
bool prepare_invoice(Context& cx) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "FAK") || s.reccount("FAK") == 0) {
    cx.dialogs->tell("Nie ma nic do drukowania...", "Nic z tego...", 4);
    return false;
  }
  public_values(cx);
  return build_cursor(cx);
}

std::optional<report::Document> invoice_copy(Context& cx, int copy) {
  return render(cx, invoice_layout(cx, currency_invoice(cx), copy));
}

void end_invoice(Context& cx) {
  if (const int a = cx.session->area_of("DOK_DR")) cx.session->close(a);
}

void pole_druk(Context& cx) {
  KeepFolder folder;
  trade::AreaGuard guard(cx);
  ScopedVars privates(cx, layout_vars(cx));
  if (!prepare_invoice(cx)) return;
  auto& st = shell::services::state(cx);
  // A negative count becomes 0; the loop is then skipped, nothing counts as printed and the sale
  // is not marked.
  const int copies = std::max(0, static_cast<int>(var_num(cx, "fp_ile", 1)));
  bool printed = false;
  for (int copy = 1; copy <= copies; ++copy) {
    const auto printer = printer_of(cx, copy_slot(copy));
    // Cancelling the printer choice skips this copy alone; the next one asks again.
    if (!printer) continue;
    const std::string layout = invoice_layout(cx, currency_invoice(cx), copy);
    auto doc = render(cx, layout);
    if (!doc || !st.printers) continue;
    if (report::print_to(*doc, *printer, *st.printers, cx.errors())) printed = true;
    std::error_code ec;
    const std::string graf = var_text(cx, "mb_logo_graf");
    // The extra sheet follows the first copy of fakt_ld.xml if the file named in mb_logo_graf
    // exists. The condition limits the data to the first record, so the sheet is not repeated for
    // each invoice line. Its result does not affect the printed mark.
    if (copy == 1 && layout == "fakt_ld.xml" && !graf.empty() && fs::exists(graf, ec))
      if (auto back = render(cx, "inf_dod.xml", "RECNO() = 1"))
        report::print_to(*back, *printer, *st.printers, cx.errors());
  }
  end_invoice(cx);
  const bool registered = trade::var_flag(cx, "ff_rejestr") || ftxt(cx, "pole_rej") == "T";
  // One copy that went out is enough for the mark. A sale not yet registered can be printed too,
  // but leaves no trace in MFK, ff_wydruk or the station.
  if (registered && printed) {
    if (trade::is_open(*cx.session, "MFK")) cx.session->replace("MFK", {{"wydruk", Value("T")}});
    trade::set_var(cx, "ff_wydruk", Value(true));
    mark_station(cx, static_cast<int>(var_num(cx, "akt_stan_f")), "po_dr", "T");
  }
}

bool invoice_pdf(Context& cx, const fs::path& pdf) {
  KeepFolder folder;
  trade::AreaGuard guard(cx);
  ScopedVars privates(cx, layout_vars(cx));
  if (!prepare_invoice(cx)) return false;
  auto doc = invoice_copy(cx, 1);
  // Without a rendered document nothing is written and the result is false, but the cursor is
  // still closed below.
  const bool ok = doc && report::write_pdf(*doc, pdf, cx.errors());
  end_invoice(cx);
  return ok;
}

}  // namespace qel::sales
