/*
 * Prints the documents of one workshop order: open() finds the order and prepares rates, options
 * and the ROBD work cursor, activate() rebuilds ROBD, and print() runs the ticked documents.
 * print() first fills the named values the layouts read, then each group_ method picks its layout
 * and rows and calls put_job, which renders at once, collects the job and hands it to the output.
 * The groups share the named values, the record positions and ROBD, which some of them change.
 * Their order in print() therefore matters, and methods seek the order, vehicle or buyer again
 * before reading it.
 */
#include "service/workshop/work_order_print.h"

#include <QPrinter>
#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "platform/core/context.h"
#include "platform/device/printers.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/printer_output.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "service/issue/issue_print.h"
#include "service/tables/work_cursor.h"
#include "service/workshop/follow_up.h"
#include "service/workshop/labour_rates.h"
#include "service/workshop/print_lines.h"
#include "service/workshop/print_options.h"
#include "service/workshop/side_settings.h"
#include "service/workshop/tablet_file.h"
#include "service/workshop/workshop_tables.h"
#include "shell/lib/barcode_picture.h"
#include "shell/lib/barcodes.h"
#include "shell/lib/letterhead_images.h"
#include "shell/settings/folder_settings.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/documents/print_choice.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

using store::num;
using store::txt;

// Fixed work areas for the temporary cursors; group_km and group_zal close theirs by these
// numbers.
constexpr int kRobKpArea = 31104, kRobKmArea = 31105, kZlpdArea = 31106;
constexpr int kMaxCopies = 3;
// licz_porz given to the blank rows of spare_rows, and by group_kpr to rows numbered 0.
constexpr double kSpareRow = 99;

// The option keys of the documents that have stored options, by Doc.
constexpr const char* kKeys[kDocs] = {"zw", "kp", "kpr", "km", "po", "zal", "kcp", "kt", "", "zg"};

std::string strip(const std::string& s) {
  return text::alltrim(s);
}

void set(Context& cx, const char* name, const std::string& v) {
  trade::set_var(cx, name, Value(v));
}

// An empty date and a value that is no date both print as nothing.
std::string date_text(const Value& v) {
  return v.is_date() && !v.date().empty() ? text::dtoc(v.date()) : std::string();
}

std::string int_text(double v) {
  return trade::int_text(v);
}

// 1234 gives "001234".
std::string zero6(double v) {
  return text::pad_left(int_text(v), 6, '0');
}

// Works byte by byte; the cast keeps bytes above 127 from reaching toupper as negative numbers.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

WorkOrderPrint::WorkOrderPrint(Context& cx) : cx_(cx) {}

// The key is both numbers at width 6, right-aligned and joined: 12 and 345 give "    12   345".
// Besides answering, it places ZLC on the order, which is why it is called again before order
// fields are read.
bool WorkOrderPrint::seek_order() {
  store::Session& s = *cx_.session;
  return trade::is_open(s, "ZLC") &&
         trade::seek_in(s, "ZLC", 1, Value(text::str(pozycja_, 6) + text::str(zlecenie_, 6)));
}

// On false, MAIN is not on this vehicle; callers keep the answer and use empty texts instead of
// the record's fields.
bool WorkOrderPrint::seek_vehicle() {
  store::Session& s = *cx_.session;
  return trade::is_open(s, "MAIN") && trade::seek_in(s, "MAIN", 7, Value(text::str(pozycja_, 6)));
}

// The buyer's code is a field of the order, so the order has to be found first.
bool WorkOrderPrint::seek_buyer() {
  store::Session& s = *cx_.session;
  if (!seek_order()) return false;
  const double kod = num(s, "ZLC", "nabywca");
  return trade::is_open(s, "ODB") && trade::seek_in(s, "ODB", 1, Value(text::str(kod, 6)));
}

// False means the order was not found; the number and position are already stored by then, but
// caption, type and ROBD are not prepared.
bool WorkOrderPrint::open(double pozycja, double zlecenie, const std::string& rate_code) {
  pozycja_ = pozycja;
  zlecenie_ = zlecenie;
  read_rates(cx_);
  const std::string list = trade::var_text(cx_, "lista_stawek", rate_code_list());
  // Only a single character that is on the list is accepted: "12" or an unlisted letter falls back
  // to "0".
  std::string code = rate_code.size() == 1 && list.find(rate_code) != std::string::npos
                         ? rate_code
                         : std::string("0");
  if (!seek_order()) return false;
  store::Session& s = *cx_.session;
  // The order's own rate code stands in for the opener's when it has one.
  if (const std::string own = strip(txt(s, "ZLC", "typ_cen")); !own.empty()) code = own;
  set(cx_, "glob_st_k", code);
  serwis_ = num(s, "ZLC", "serwis");
  typ_ = strip(txt(s, "ZLC", "typ_zlec"));
  // True for the order types G and C.
  trade::set_var(cx_, "glob_gwar", Value(typ_ == "G" || typ_ == "C"));
  caption_ = "Zlecenie nr.[" + int_text(zlecenie_) +
             "]  z dnia: " + date_text(trade::val(s, "ZLC", "data")) + "  " + typ_;
  create_robd(cx_);
  read_print_options(cx_);
  // The answers are dropped on purpose of the flow: an order without a vehicle or buyer still
  // opens. The last seek leaves ZLC on the order.
  seek_vehicle();
  seek_buyer();
  seek_order();
  return true;
}

// Rebuilds the rows from the order and passes on the number rebuild_robd returned. The seek
// afterwards puts ZLC back on the order.
int WorkOrderPrint::activate() {
  const int n = rebuild_robd(cx_, pozycja_, zlecenie_);
  seek_order();
  return n;
}

// Positions count from 1, as in the stored string: with "010", position 2 gives "1" and position 4
// gives "0".
std::string WorkOrderPrint::param_char(int pos) const {
  const std::string p = trade::var_text(cx_, "std_param");
  // A position past the string is off, as a "0" would be.
  return pos >= 1 && static_cast<size_t>(pos) <= p.size() ? p.substr(pos - 1, 1) : "0";
}

bool WorkOrderPrint::param(int pos) const {
  return param_char(pos) == "1";
}

// Ticks and copy counts come from the c and p options of each document key. kWns has an empty key
// and so no options: it starts unticked with one copy. kZal takes its stored copies but is not
// ticked in advance.
PrintForm WorkOrderPrint::form_from_options() const {
  PrintForm f;
  for (int d = 0; d < kDocs; ++d) {
    if (d == kWns) {
      f.copies[d] = 1;
      continue;
    }
    f.tick[d] = d != kZal && trade::var_num(cx_, zdrk_var("c", kKeys[d])) != 0;
    f.copies[d] = static_cast<int>(trade::var_num(cx_, zdrk_var("p", kKeys[d])));
  }
  f.print_date = cx_.clock().now();
  return f;
}

// One digit of the service number, six of the order number and an EAN-8 check digit. Service 2 and
// order 1234 give 2001234; weighted 3, 1, 3, 1, 3, 1, 3 the sum is 28, so the check digit is 2 and
// the result 20012342. The outer % 10 turns a 10 into 0 when the sum ends in 0.
std::string WorkOrderPrint::barcode_digits() const {
  std::string d = int_text(serwis_).substr(0, 1) + zero6(zlecenie_);
  int sum = 0;
  for (size_t i = 0; i < d.size(); ++i) sum += (d[i] - '0') * (i % 2 == 0 ? 3 : 1);
  return d + std::to_string((10 - sum % 10) % 10);
}

std::string WorkOrderPrint::barcode_jpeg(int module) const {
  // Only the seven digits before the check digit are handed over.
  const std::string pattern = shell::lib::gen_ean8(cx_, barcode_digits().substr(0, 7));
  return shell::lib::draw_ean(pattern, module, 1);
}

// Stored or typed counts are held within 0 to 3: 5 prints three copies, -1 none.
int WorkOrderPrint::copies(const PrintForm& f, Doc d) const {
  return std::clamp(f.copies[d], 0, kMaxCopies);
}

// The groups pass the negated answer to put_job as `dialog`: a set option prints without asking
// for a printer.
bool WorkOrderPrint::default_printer(const char* key) const {
  return trade::var_num(cx_, zdrk_var("pr", key)) != 0;
}

std::string WorkOrderPrint::option_format(const char* key) const {
  return upper(strip(trade::var_text(cx_, zdrk_var("f", key))));
}

// Renders one document and queues it. A nonzero `rec` limits the report to that one record and
// overrides `condition`; with 0 the rows of the alias that meet `condition` are printed, or all of
// them when it is empty. An unreadable layout or a closed alias still queues a job, with an empty
// document.
void WorkOrderPrint::put_job(int group, const std::string& layout, const std::string& alias,
                             uint32_t rec, const std::string& condition, bool dialog) {
  store::Session& s = *cx_.session;
  PrintJob job;
  job.group = group;
  job.layout = layout;
  job.dialog = dialog;
  auto l = report::read_layout(service_layouts(cx_) / (layout + ".xml"), cx_.errors());
  if (l && trade::is_open(s, alias)) {
    // Puts the caller's selected work area back when the block ends.
    trade::AreaGuard back(s);
    s.select(alias);
    const std::string cond = rec ? "RECNO() = " + std::to_string(rec) : condition;
    report::AliasReportData rows(cx_, cond, alias);
    if (rec)
      s.go(rec, alias);
    else
      s.go_top(alias);
    if (auto doc = report::render(*l, rows)) job.doc = std::move(*doc);
    // Rendering walks the alias, so the record is set again for callers that go on reading it.
    if (rec) s.go(rec, alias);
  }
  jobs_.push_back(job);
  // Handed out at once, before the next group changes the named values or the rows.
  if (out_) out_(jobs_.back());
}

void WorkOrderPrint::back_side(const std::string& layout, uint32_t order_rec) {
  // The front is the job just made; the back page joins it in one duplex job.
  if (jobs_.empty()) return;
  PrintJob front = jobs_.back();
  jobs_.pop_back();
  put_job(1, "inf_dod", "ZLC", order_rec, "", false);
  PrintJob back = jobs_.back();
  jobs_.pop_back();
  front.layout = layout + "+inf_dod";
  front.dialog = false;
  front.duplex = true;
  for (auto& p : back.doc.pages) front.doc.pages.push_back(std::move(p));
  jobs_.push_back(front);
}

void WorkOrderPrint::logo_values(const std::string& format_zw) {
  std::string pth = trade::var_text(cx_, "std_d_pth");
  // With this setting on, path and the two texts come from the variables ending in the service
  // number, e.g. info_d_pth2 for service 2, and replace the std_d_ values in memory.
  if (trade::var_num(cx_, "std_os_def") == 1) {
    read_side_group(cx_, "INFO_D.MEM");
    const std::string n = int_text(serwis_);
    pth = trade::var_text(cx_, "info_d_pth" + n);
    set(cx_, "std_d_pth", pth);
    set(cx_, "std_d_u1", trade::var_text(cx_, "info_d_u1" + n));
    set(cx_, "std_d_u2", trade::var_text(cx_, "info_d_u2" + n));
  }
  // Comes last, so for format R this path wins over both sources above.
  if (format_zw == "R") pth = trade::var_text(cx_, "mb_logo_pth");
  for (auto& [n, v] : shell::lib::letterhead_images(shell::lib::setting_folder(cx_, pth)))
    trade::set_var(cx_, n, v);
}

// Sets the heading texts shared by several documents. Without a vehicle the numbers and brackets
// remain and the fields between them are empty. The chassis number is added only on request, which
// group_km makes.
void WorkOrderPrint::vehicle_texts(bool with_vin) {
  store::Session& s = *cx_.session;
  const bool car = seek_vehicle();
  // Returns empty text when the seek failed, so fields of whatever record MAIN stands on are not
  // printed.
  auto m = [&](const char* f) { return car ? strip(txt(s, "MAIN", f)) : std::string(); };
  set(cx_, "zlec_opis", int_text(zlecenie_) + " / " + int_text(serwis_) + "-" + typ_);
  std::string poj = "[" + int_text(pozycja_) + "]  " + m("marka") + " " + m("model") + " " +
                    m("wersja") + "  (" + m("nr_rej_pl") + ")";
  if (with_vin) poj += "  " + m("nr_nadwoz");
  set(cx_, "poj_opis", poj);
  set(cx_, "dane_poj",
      "[" + zero6(pozycja_) + "]  " + m("marka") + " " + m("model") + " " + m("wersja"));
}

// Fills the values the layouts read, from the form, the order, the vehicle, the adviser and the
// buyer, in that order. Every value is set even when its source is missing, so nothing from an
// earlier order stays behind.
void WorkOrderPrint::named_values(const PrintForm& f) {
  store::Session& s = *cx_.session;
  seek_order();
  auto z = [&](const char* n) { return strip(txt(s, "ZLC", n)); };
  auto zd = [&](const char* n) { return date_text(trade::val(s, "ZLC", n)); };
  set(cx_, "dat_dr", f.print_date.empty() ? "" : text::ttoc(f.print_date));
  set(cx_, "glob_data", f.data.empty() ? "" : text::dtoc(f.data));
  set(cx_, "glob_godzina", f.godzina);
  // A limit of 0 asks for a call each time; 500 asks for one when the order grows by more than
  // 500.00.
  const double dmax = num(s, "ZLC", "koszt_dmax");
  trade::set_var(cx_, "do_kwoty", Value(dmax, 2));
  set(cx_, "spos_post",
      dmax == 0 ? "każdorazowo telefonować w celu akceptacji"
                : "telefonować w przypadku jeśli wartość zlecenia wzrośnie o "
                  "więcej niż: " +
                      strip(text::str(dmax, 12, 2)) + " zł");
  const std::string digit = int_text(serwis_);
  // The text for this service number is printed only when uws_w is Z or W; otherwise the value is
  // emptied.
  const std::string uws_w = strip(trade::var_text(cx_, "uws_w"));
  set(cx_, "dane_info",
      uws_w == "Z" || uws_w == "W" ? trade::var_text(cx_, "uws_" + digit) + "\r" : "");
  const bool car = seek_vehicle();
  auto m = [&](const char* n) { return car ? strip(txt(s, "MAIN", n)) : std::string(); };
  auto md = [&](const char* n) { return car ? date_text(trade::val(s, "MAIN", n)) : ""; };
  std::string kind = m("rodzaj");
  // The length is tested first because find alone would accept "OD" and also an empty text.
  // Everything but one of the five letters is treated as I.
  if (kind.size() != 1 || std::string("ODCMI").find(kind) == std::string::npos) kind = "I";
  const std::string uws_g = strip(trade::var_text(cx_, "uws_g"));
  set(cx_, "dane_typ",
      uws_g == "Z" || uws_g == "W" ? trade::var_text(cx_, "uws_" + kind) + "\r" : "");
  set(cx_, "zlc_inf_dod", trade::var_text(cx_, "zdrk_plk_zal"));
  // Back to the order after the vehicle seek, as z() reads whatever record ZLC stands on.
  seek_order();
  set(cx_, "dane_zam", z("num_zam"));
  set(cx_, "zlc_nr", int_text(zlecenie_) + " (" + digit + " - " + typ_ + ")");
  set(cx_, "dane_zlec",
      zlecenie_ < 10000 ? int_text(zlecenie_)
                        : strip(text::transform(Value(zlecenie_, 0), "999-999")));
  set(cx_, "zlec_bar", "b_" + zero6(zlecenie_) + ".jpg");
  set(cx_, "glob_num_rej", m("nr_rej_pl"));
  set(cx_, "m_nrj", m("nr_rej_pl"));
  set(cx_, "m_mar", m("marka"));
  set(cx_, "m_mod", m("model") + " " + m("wersja"));
  set(cx_, "m_vin", m("nr_nadwoz"));
  set(cx_, "m_sil", m("nr_silnika"));
  set(cx_, "m_drj", md("dat_rej_pl"));
  set(cx_, "m_drej", md("data_prz"));
  set(cx_, "m_dprz", md("data_prz"));
  set(cx_, "m_dgw", md("start_gwar"));
  set(cx_, "m_przg", md("nast_przeg"));
  set(cx_, "m_job", m("kod_uzup"));
  seek_order();
  set(cx_, "m_osoba", z("tel_osoba") + " " + z("osoba"));
  set(cx_, "m_dzl", zd("data_przyj") + " " + z("godz_przyj"));
  // One of three boxes gets the x: P ticks d_prz, T ticks d_kar, and anything else, an empty field
  // too, ticks d_got.
  const std::string plan = z("plan_form");
  set(cx_, "d_prz", plan == "P" ? "x" : "");
  set(cx_, "d_kar", plan == "T" ? "x" : "");
  set(cx_, "d_got", plan != "P" && plan != "T" ? "x" : "");
  set(cx_, "d_zlt", z("old_parts") == "N" ? "x" : "");
  set(cx_, "d_zln", z("old_parts") == "N" ? "" : "x");
  // Each order field drives a pair of boxes. Only T ticks the first; an empty field ticks the
  // second.
  for (auto [field, yes, no] : {std::tuple{"depo_dr", "d_rjt", "d_rjn"},
                                {"depo_kg", "d_kst", "d_ksn"},
                                {"depo_oc", "d_oct", "d_ocn"},
                                {"transp_kl", "d_tkt", "d_tkn"}}) {
    const bool t = z(field) == "T";
    set(cx_, yes, t ? "x" : "");
    set(cx_, no, t ? "" : "x");
  }
  const double adviser = num(s, "ZLC", "mechanik");
  // Stays empty when SPRAC is closed or the number is not in it; the line then shows the number
  // alone.
  std::string name;
  if (trade::is_open(s, "SPRAC") && trade::seek_in(s, "SPRAC", 1, Value(text::str(adviser, 6))))
    name = strip(txt(s, "SPRAC", "imie")) + " " + strip(txt(s, "SPRAC", "nazwisko"));
  set(cx_, "dane_dor", "[" + int_text(adviser) + "]  -  " + name);
  const bool buyer = seek_buyer();
  auto o = [&](const char* n) { return buyer ? strip(txt(s, "ODB", n)) : std::string(); };
  // The carriage return starts the second line of the name.
  const std::string nazwa =
      o("nazwa_1") + " " + o("nazwa_2") + "\r" + o("nazwa_3") + " " + o("nazwa_4");
  set(cx_, "glob_nazwa", nazwa);
  set(cx_, "glob_nip", o("nip"));
  set(cx_, "glob_nazwa2", nazwa);
  set(cx_, "glob_nip2", o("nip"));
  // Position 62 decides the second name and tax number: "0" empties both, "1" swaps the name for
  // the field nazwa and keeps the number, any other character leaves the full name. A std_param
  // shorter than 62 counts as "0".
  if (param_char(62) == "0") {
    set(cx_, "glob_nazwa2", "");
    set(cx_, "glob_nip2", "");
  } else if (param_char(62) == "1") {
    set(cx_, "glob_nazwa2", o("nazwa"));
  }
  trade::set_var(cx_, "glob_no_rab", Value(o("no_r_vud") == "T"));
  set(cx_, "dane_ktr",
      o("nazwa_1") + "\r" + o("nazwa_2") + "\r" + o("nazwa_3") + " " + o("nazwa_4"));
  seek_order();
  set(cx_, "kod_ktr", text::str(num(s, "ZLC", "nabywca"), 6));
  set(cx_, "d_opis", "ZLECENIE DLA KLIENTA nr: ");
  set(cx_, "mrg_top",
      std::string(
          static_cast<size_t>(std::clamp(static_cast<int>(trade::var_num(cx_, "zdrk_top")), 0, 99)),
          '\r'));
}

// Runs the ticked documents in a fixed order and returns the jobs. `out`, when given, receives
// them from put_job while the run goes on. An order that cannot be found gives an empty list.
std::vector<PrintJob> WorkOrderPrint::print(const PrintForm& f, const PrintOutput& out) {
  jobs_.clear();
  out_ = out;
  if (!seek_order()) return jobs_;
  // std_param as stored, whatever a window changed in memory meanwhile.
  shell::settings::read_group(cx_, shell::settings::groups::kStd);
  named_values(f);
  logo_values(option_format("zw"));
  // The barcode picture is written before any group runs, since the layouts find it through
  // zlec_bar. The number in its name keeps orders apart.
  const std::filesystem::path bar = cx_.data_dir() / ("b_" + zero6(zlecenie_) + ".jpg");
  {
    // The enclosing block closes the stream, so the picture is complete on disk before a layout is
    // rendered.
    std::ofstream b(bar, std::ios::binary);
    b << barcode_jpeg(2);
  }
  set(cx_, "zlec_bar", bar.string());
  // Needed on every run: the tablet marks add up, and without a tablet file the protocol has to
  // print empty boxes.
  clear_tablet_values(cx_);
  const bool tablet = trade::var_num(cx_, "con_on") == 1 || trade::var_num(cx_, "con_lok") == 1;
  // The result is not tested: if nothing arrives, the protocol still prints, with the values just
  // emptied.
  if (f.tick[kKp] && tablet) fetch_tablet_file(cx_, zlecenie_);
  // The groups change ROBD as they go. group_zw deletes rows with quantity 0 and may append blank
  // ones, and group_kpr renumbers rows, so moving a group changes what later ones print.
  if (f.tick[kZw]) group_zw(f);
  if (f.tick[kKp]) group_kp(f);
  if (f.tick[kKpr]) group_kpr(f);
  if (f.tick[kKm]) group_km(f);
  set(cx_, "uste_op1",
      "Poinformowany o konsekwencjach nieusunięcia powyższych usterek, nie wyrażam zgody na ich "
      "usunięcie");
  // Reset here, as uste_op1 above, so that group_po and group_kcp start from these defaults;
  // next_visit replaces them when a visit is planned.
  for (const char* n : {"uste_op2", "uste_op3", "uw_zlec"}) set(cx_, n, "");
  if (f.tick[kPo]) group_po(f);
  if (f.tick[kZal]) group_zal(f);
  if (f.tick[kKcp]) group_kcp(f);
  if (f.tick[kKt]) group_kt(f);
  number_line_groups(cx_);
  if (f.tick[kWns]) group_wns(f);
  if (f.tick[kZg]) group_zg();
  std::error_code ec;
  // Only after the last group has rendered; an error in removing it is ignored.
  std::filesystem::remove(bar, ec);
  out_ = nullptr;
  return jobs_;
}

namespace {

// Rows of `alias` whose quantity is 0 deleted.
void drop_empty_rows(store::Session& s, const char* alias) {
  // An area that is not open is left alone.
  store::WorkArea* wa = s.area(alias);
  if (!wa) return;
  s.scan(*wa, [&] {
    if (num(s, alias, "ilosc") == 0) s.delete_record(alias);
    return true;
  });
}

// Appends n rows that are blank except for licz_porz and ssl; `ssl` puts them into one line group.
// A failed append is skipped.
void spare_rows(store::Session& s, const char* alias, int n, const std::string& ssl = "") {
  for (int i = 0; i < n; ++i)
    if (s.append_blank(alias))
      s.replace(alias, {{"licz_porz", Value(kSpareRow, 0)}, {"ssl", Value(ssl)}});
}

}  // namespace

// Works in three steps: choose the row source and make sure it has something to print, handle the
// two-document variant and return, or else print the layout of the stored format for each copy.
void WorkOrderPrint::group_zw(const PrintForm& f) {
  store::Session& s = *cx_.session;
  const int n = copies(f, kZw);
  const bool dialog = !default_printer("zw");
  const std::string fmt = option_format("zw");
  const bool ger = shell::settings::marker_exists(cx_, "LANG.GER");
  // The blank form has its own cursor with the fields of ROBD, so the same layouts can print it
  // without touching the order's rows.
  if (f.zw_blank) {
    work_cursor(s, "ROB_KP", s.area("ROBD")->table->fields(), kRobKpArea);
    spare_rows(s, "ROB_KP", 8);
  }
  drop_empty_rows(s, "ROBD");
  int left = 0;
  s.scan(*s.area("ROBD"), [&] { return ++left, true; });
  // An order with no rows left gets one blank row.
  if (left == 0) spare_rows(s, "ROBD", 1);
  const std::string src = f.zw_blank ? "ROB_KP" : "ROBD";
  // Rows with a nonzero indeks are filtered out unless the form asks for parts. The blank form has
  // no need of a filter.
  const std::string only = f.zw_blank || f.zw_parts ? "" : "indeks = 0";
  seek_order();
  // Noted right after the seek; the layouts on ZLC print this one record.
  const uint32_t order = s.recno("ZLC");
  const bool pap = trade::var_num(cx_, "zdrk_pap") == 1;
  std::string last;
  // Three ways into the two-document variant: format D, the switch for this service (service 2
  // reads position 32 of std_param) or the LANG.GER marker.
  if (fmt == "D" || param(30 + static_cast<int>(serwis_)) || ger) {
    // Switch 39 doubles the first document only: two copies become four, while the second stays at
    // two.
    const int w = param(39) ? 2 : 1;
    for (int i = 0; i < n * w; ++i) put_job(1, ger ? "zlec_gr" : "zlec_dk", src, 0, only, dialog);
    std::set<std::string> groups;
    s.scan(*s.area("ROBD"), [&] {
      // Collects the distinct ssl values of the rows that will print, with the same filter as
      // `only`.
      if (only.empty() || num(s, "ROBD", "indeks") == 0) groups.insert(txt(s, "ROBD", "ssl"));
      return true;
    });
    // Three blank rows for each line group, added after the first document is rendered, so they
    // appear only from the second one on.
    for (const std::string& g : groups) spare_rows(s, "ROBD", 3, g);
    set(cx_, "d_opis", "ZLECENIE WARSZTATOWE nr: ");
    const std::string work = ger ? "zlec_gr" : param(47) ? "zlec_dk" : "zlec_dw";
    for (int i = 0; i < n; ++i) put_job(1, work, src, 0, only, dialog);
    return;
  }
  // The layout reads the printer name from cPrinter; without a default queue it is empty.
  if (fmt == "C") {
    device::QtPrinterList list;
    set(cx_, "cPrinter", device::default_queue(list).value_or(""));
  }
  const bool back =
      (fmt == "P" || fmt == "C") && !strip(trade::var_text(cx_, "zdrk_plk_graf")).empty();
  for (int i = 0; i < n; ++i) {
    if (fmt == "P") {
      if (pap) {
        last = trade::var_text(cx_, "has_user") == "ZLEC" ? "zlec_P" : "zlec_PN";
        put_job(1, last, "ZLC", order, "", dialog);
      } else {
        // One copy in this format is three jobs, one for each layout.
        for (const char* l : {"zlec_P1", "zlec_P2", "zlec_P3"})
          put_job(1, last = l, "ZLC", order, "", dialog);
      }
    } else if (fmt == "C") {
      put_job(1, last = "zlec_C", "ZLC", order, "", dialog);
    } else if (fmt == "N" && pap) {
      put_job(1, "zlec_N", "ZLC", order, "", dialog);
    } else if (fmt == "M" || fmt == "U") {
      // Blank rows are added on the first pass only; on every pass each further copy would come
      // out three rows longer.
      if (i == 0) spare_rows(s, src.c_str(), 3);
      put_job(1, fmt == "M" ? "zlec_m" : "zlec_u", src, 0, only, dialog);
    } else if (fmt == "R") {
      // This format prints from the vehicle record, so MAIN has to stand on it before its number
      // is taken.
      seek_vehicle();
      put_job(1, "zlec_drR", "MAIN", s.recno("MAIN"), "", dialog);
    } else {
      if (i == 0) spare_rows(s, "ROBD", 3);
      put_job(1, "zlec_drk", src, 0, only, dialog);
    }
  }
  if (back && n > 0) back_side(last, order);
}

// Prepares the car picture, picks a layout by language, format and vehicle kind, and prints it
// from the single order record. The tablet values must already be set, which print() does before
// calling it.
void WorkOrderPrint::group_kp(const PrintForm& f) {
  store::Session& s = *cx_.session;
  const bool car = seek_vehicle();
  auto m = [&](const char* n) { return car ? strip(txt(s, "MAIN", n)) : std::string(); };
  set(cx_, "glob_zlec_opis", int_text(zlecenie_) + " / " + int_text(serwis_) + "-" + typ_);
  set(cx_, "glob_prz_opis", car ? date_text(trade::val(s, "MAIN", "nast_przeg")) : "");
  set(cx_, "glob_tc_opis", car ? date_text(trade::val(s, "MAIN", "data_tc")) : "");
  const std::string kind = m("rodzaj"), make = upper(m("marka"));
  // The picture depends on the kind: one for C, one shared by D and I, and one for all others, an
  // empty kind included.
  const std::string tmpl = kind == "C"                  ? "pic\\pic_cit.jpg"
                           : kind == "D" || kind == "I" ? "pic\\pic_dot.jpg"
                                                        : "pic\\pic_ost.jpg";
  std::filesystem::path made;
  const std::filesystem::path zlc = shell::settings::file_in(
      shell::settings::file_in(cx_.data_dir(), "doks"), tablet_file_name(zlecenie_));
  std::error_code ec;
  std::filesystem::path pic = shell::settings::native_folder(cx_, tmpl);
  // A copy is made only when the order's tablet file and the template both exist. If copying
  // fails, pic stays on the template.
  if (std::filesystem::is_regular_file(zlc, ec) && std::filesystem::is_regular_file(pic, ec)) {
    // This order's own copy of the picture; the template stays as it is.
    made = cx_.data_dir() / ("p_" + text::pad_left(int_text(zlecenie_), 6, '0') + ".jpg");
    std::filesystem::copy_file(pic, made, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec) pic = made;
  }
  set(cx_, "pic_car", pic.string());
  const bool tablet = trade::var_num(cx_, "con_on") == 1 || trade::var_num(cx_, "con_lok") == 1;
  const std::string fmt = option_format("kp");
  std::string layout;
  if (shell::settings::marker_exists(cx_, "LANG.GER"))
    layout = "pro_osde";
  else if (fmt == "1")
    layout = make.find("MAZDA") != std::string::npos ? "pro_maz" : "pro_os1";
  else if (kind == "C")
    layout = "pro_ci";
  else if (kind == "D" || kind == "I")
    layout = tablet ? "pro_do_t" : "pro_do";
  else if (kind == "M")
    layout = make.find("HAR") != std::string::npos ? "pro_mh" : "pro_mt";
  else
    layout = make.find("MAZDA") != std::string::npos ? "pro_maz" : tablet ? "pro_os_t" : "pro_os";
  seek_order();
  const uint32_t order = s.recno("ZLC");
  for (int i = 0; i < copies(f, kKp); ++i)
    put_job(2, layout, "ZLC", order, "", !default_printer("kp"));
  // Removed after the copies are rendered; the template is not touched because `made` only ever
  // names the copy.
  if (!made.empty()) std::filesystem::remove(made, ec);
}

void WorkOrderPrint::group_kpr(const PrintForm& f) {
  store::Session& s = *cx_.session;
  vehicle_texts(false);
  s.scan(*s.area("ROBD"), [&] {
    // Rows without a number get 99. This changes ROBD itself, so the later groups see it too.
    if (num(s, "ROBD", "licz_porz") == 0) s.replace("ROBD", {{"licz_porz", Value(kSpareRow, 0)}});
    return true;
  });
  std::string src = "ROBD";
  // The blank card has a cursor of its own with ten empty rows, under the alias and area group_zw
  // uses for its blank form.
  if (f.kpr_blank) {
    const store::Structure card = {
        {"INDEKS", 'N', 8},        {"OPIS_1", 'C', 60},     {"OPIS_2", 'C', 60},
        {"MECHANIK", 'N', 6},      {"MECH_2", 'N', 6},      {"MECH_3", 'N', 6},
        {"MECH_4", 'N', 6},        {"MECH_5", 'N', 6},      {"JEDNOSTKI", 'N', 12, 3},
        {"CZAS_REAL", 'N', 12, 3}, {"KOD", 'C', 1},         {"KOD_PROD", 'C', 1},
        {"LICZ_PORZ", 'N', 5},     {"WARTOSC", 'N', 12, 3}, {"RABAT", 'N', 5},
        {"RABAT_2", 'N', 5},       {"RABAT_3", 'N', 5},     {"RABAT_DOD", 'N', 5},
        {"VAT", 'N', 2},           {"SSL", 'C', 20}};
    work_cursor(s, "ROB_KP", card, kRobKpArea);
    spare_rows(s, "ROB_KP", 10);
    src = "ROB_KP";
  }
  const std::string fmt = option_format("kpr");
  // Format X prints nothing, but the renumbering above has already been done.
  if (fmt == "X") return;
  // As in group_zw, only rows with indeks 0 are printed unless parts or the blank card are wanted.
  const std::string only = f.kpr_parts || f.kpr_blank ? "" : "indeks = 0";
  const bool dialog = !default_printer("kpr");
  for (int i = 0; i < copies(f, kKpr); ++i) {
    if (fmt == "R") {
      seek_vehicle();
      put_job(3, "zlec_kpR", "MAIN", s.recno("MAIN"), "", dialog);
    } else {
      put_job(3, fmt == "M" ? "zkpr_m" : "zkpr_drk", src, 0, only, dialog);
    }
  }
}

// Prints an empty form: the cursor holds a dummy field, and its 16 blank rows serve only as lines
// to print. It is closed again even when format X suppresses the document.
void WorkOrderPrint::group_km(const PrintForm& f) {
  store::Session& s = *cx_.session;
  vehicle_texts(true);
  work_cursor(s, "ROB_KM", {{"DUMMY", 'C', 1}}, kRobKmArea);
  for (int i = 0; i < 16; ++i) s.append_blank("ROB_KM");
  if (option_format("km") != "X")
    for (int i = 0; i < copies(f, kKm); ++i)
      put_job(4, "km_emp", "ROB_KM", 0, "", !default_printer("km"));
  s.close(kRobKmArea);
}

// Replaces the three uste_op texts when the order has a date for the next visit; otherwise they
// stay as they were. Decision K names the customer, any other value the service.
void WorkOrderPrint::next_visit() {
  store::Session& s = *cx_.session;
  seek_order();
  const Value next = trade::val(s, "ZLC", "newz_data");
  if (!next.is_date() || next.date().empty()) return;
  set(cx_, "uste_op1",
      std::string("Dodatkowe, stwierdzone usterki wg powyższej listy zostaną usunięte podczas "
                  "kolejnej wizyty - ") +
          (strip(txt(s, "ZLC", "uste_dec")) == "K" ? "decyzja klienta" : "decyzja serwisu"));
  set(cx_, "uste_op2", "Wizytę w serwisie zaplanowano na dzień");
  set(cx_, "uste_op3", text::dtoc(next.date()) + "  " + strip(txt(s, "ZLC", "newz_godz")));
}

// Remarks are printed only with switch 15 on. After the copies it offers the follow-up, even when
// the copy count is 0.
void WorkOrderPrint::group_po(const PrintForm& f) {
  store::Session& s = *cx_.session;
  vehicle_texts(false);
  seek_order();
  if (param(15)) set(cx_, "uw_zlec", strip(txt(s, "ZLC", "uwagi")));
  next_visit();
  // Format D or the switch of this service, position 30 plus its number, selects the other layout.
  const std::string layout =
      option_format("po") == "D" || param(30 + static_cast<int>(serwis_)) ? "pot_wydd" : "pot_wyd";
  // Without a vehicle the record number is 0, so put_job uses the condition, and ".F." lets no row
  // of MAIN through.
  const bool car = seek_vehicle();
  for (int i = 0; i < copies(f, kPo); ++i)
    put_job(5, layout, "MAIN", car ? s.recno("MAIN") : 0, car ? "" : ".F.", !default_printer("po"));
  seek_order();
  offer_follow_up(cx_, typ_);
}

void WorkOrderPrint::group_zal(const PrintForm& f) {
  store::Session& s = *cx_.session;
  work_cursor(s, "ZLPD", {{"DUMMY", 'C', 1}}, kZlpdArea);
  // One blank row, so the report has a single row to run on.
  s.append_blank("ZLPD");
  for (int i = 0; i < copies(f, kZal); ++i)
    put_job(6, "inf_dod", "ZLPD", 0, "", !default_printer("zal"));
  s.close(kZlpdArea);
}

// The rows are built for this document and closed after it. build_kcp comes first because
// set_order needs the open KCP area; the order kcp2 then decides the sequence of rows.
void WorkOrderPrint::group_kcp(const PrintForm& f) {
  store::Session& s = *cx_.session;
  vehicle_texts(false);
  next_visit();
  build_kcp(cx_, zlecenie_);
  s.set_order(*s.area("KCP"), "kcp2");
  for (int i = 0; i < copies(f, kKcp); ++i)
    put_job(7, "zkprc_dr", "KCP", 0, "", !default_printer("kcp"));
  s.close(s.area_of("KCP"));
}

void WorkOrderPrint::group_kt(const PrintForm& f) {
  store::Session& s = *cx_.session;
  seek_order();
  const Value termin = trade::val(s, "ZLC", "termin");
  // Both the date and the hour of the appointment are required; if either is missing, nothing is
  // printed even though the document is ticked.
  if (!termin.is_date() || termin.date().empty() || strip(txt(s, "ZLC", "termin_g")).empty())
    return;
  vehicle_texts(false);
  const bool car = seek_vehicle();
  for (int i = 0; i < copies(f, kKt); ++i)
    put_job(8, "zkt_dr", "MAIN", car ? s.recno("MAIN") : 0, car ? "" : ".F.",
            !default_printer("kt"));
}

// Prints ROBD after the other groups have worked on it, with the order's rate in stw, then asks
// about mailing.
void WorkOrderPrint::group_wns(const PrintForm& f) {
  store::Session& s = *cx_.session;
  vehicle_texts(false);
  seek_order();
  const std::string code = strip(txt(s, "ZLC", "typ_cen"));
  const std::string list = trade::var_text(cx_, "lista_stawek", rate_code_list());
  // A single listed code takes its rate from the variable of that code; a missing or unlisted code
  // gives 1.00.
  trade::set_var(cx_, "stw",
                 Value(code.size() == 1 && list.find(code) != std::string::npos
                           ? trade::var_num(cx_, rate_var(code[0]))
                           : 1.0,
                       2));
  set(cx_, "wns_nr", zero6(zlecenie_));
  // Also removes the blank rows group_zw may have appended, since their quantity is 0.
  drop_empty_rows(s, "ROBD");
  // The printer dialog is shown each time, as this document has no stored printer option.
  for (int i = 0; i < copies(f, kWns); ++i) put_job(9, "zwg_dr", "ROBD", 0, "", true);
  if (cx_.dialogs && cx_.dialogs->ask_yes_no("Wysłać wniosek mailem?", "Mail..."))
    // No mail sending is built: say so instead of reporting a request sent.
    cx_.dialogs->tell("Wniosek nie został wysłany - brak modułu wysyłki...", "Mail...", 4);
}

// Chooses one of three sets of consent texts, fills in the person, the consents and the buyer, and
// prints a single copy through the printer dialog.
void WorkOrderPrint::group_zg() {
  store::Session& s = *cx_.session;
  read_side_group(cx_, "RODO.MEM");
  std::string variant = strip(trade::var_text(cx_, "rodo_typ"));
  // The setting of this service overrides the general one, but only when it is S, F or Z.
  const std::string own = strip(trade::var_text(cx_, "vud_rd" + int_text(serwis_)));
  if (own == "S" || own == "F" || own == "Z") variant = own;
  auto copy = [&](const char* to, const std::string& from) {
    set(cx_, to, trade::var_text(cx_, from));
  };
  // F fills the rodo_ values that dr_rodo2 is printed with; the other two fill the rod_ values for
  // dr_rodo. Anything but F and S, an empty setting too, takes the texts ending in Z.
  if (variant == "F") {
    copy("rodo_info", "rodo_info_VUD");
    for (const char* n : {"rodo_A1", "rodo_B1", "rodo_C1", "rodo_A2", "rodo_B2", "rodo_C2"})
      copy(n, std::string(n) + "_VUD");
  } else if (variant == "S") {
    copy("rod_info", "rodo_info");
    for (const char* n : {"A", "B", "C"})
      copy(("rod_" + std::string(n)).c_str(), "rodo_" + std::string(n));
  } else {
    copy("rod_info", "rodo_infoZ");
    for (const char* n : {"A", "B", "C"})
      copy(("rod_" + std::string(n)).c_str(), "rodo_" + std::string(n) + "Z");
  }
  seek_order();
  auto z = [&](const char* n) { return strip(txt(s, "ZLC", n)); };
  set(cx_, "rod_imie", z("osoba"));
  set(cx_, "rod_nazwisko", "");
  set(cx_, "rod_tel", z("tel_osoba"));
  set(cx_, "rod_email", z("em_osoba"));
  // A single box each: ticked for T, otherwise empty.
  for (auto [to, from] : {std::pair{"rod_T", "zgoda_T"},
                          {"rod_S", "zgoda_S"},
                          {"rod_E", "zgoda_E"},
                          {"rod_P", "zgoda_P"}})
    set(cx_, to, z(from) == "T" ? "X" : "");
  // Here yes and no have a box each, so a consent that is neither T nor N leaves both empty.
  for (const char* k : {"A", "B", "C"}) {
    const std::string v = z(("zgoda_" + std::string(k)).c_str());
    set(cx_, ("rod_" + std::string(k) + "T").c_str(), v == "T" ? "X" : "");
    set(cx_, ("rod_" + std::string(k) + "N").c_str(), v == "N" ? "X" : "");
  }
  // Read from the order itself, so the number is printed even when the buyer is not found.
  const double kod = num(s, "ZLC", "nabywca");
  const bool buyer = seek_buyer();
  auto o = [&](const char* n) { return buyer ? strip(txt(s, "ODB", n)) : std::string(); };
  set(cx_, "rod_opis",
      o("nazwa_1") + " " + o("nazwa_2") + "\r" + o("nazwa_3") + " " + o("nazwa_4"));
  set(cx_, "rod_nip", o("nip"));
  set(cx_, "rod_num", int_text(kod));
  put_job(10, variant == "F" ? "dr_rodo2" : "dr_rodo", "ODB", buyer ? s.recno("ODB") : 0,
          buyer ? "" : ".F.", true);
  seek_order();
}

// Builds the output to pass to print(). It keeps a reference to cx, which must outlive the
// returned function.
PrintOutput WorkOrderPrint::printers(Context& cx) {
  return [&cx](const PrintJob& job) {
    // A job that wants the dialog goes to the chosen printer and its duplex mark is not looked at.
    if (job.dialog)
      return trade::print_on_chosen(cx, [&] { return std::optional<report::Document>(job.doc); });
    device::QtPrinterList list;
    const auto queue = device::default_queue(list);
    // Without a default queue the user is asked after all, so the job is not dropped.
    if (!queue) return trade::print_on_chosen(cx, [&] { return std::optional(job.doc); });
    if (!job.duplex) return report::print_to(job.doc, *queue, list, cx.errors());
    // Two-sided printing needs its own QPrinter, because print_to above is given no duplex
    // setting. The sheet turns on its long side.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(QString::fromStdString(*queue));
    printer.setDuplex(QPrinter::DuplexLongSide);
    return report::print_document(job.doc, printer, cx.errors());
  };
}

}  // namespace qel::service
