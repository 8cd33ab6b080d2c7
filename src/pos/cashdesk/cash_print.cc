/*
 * Prints the cash desk's reports from XML layouts over open table aliases. Callers put the values
 * a layout needs into shared variables, choose the rows, and hand over to print_layout, which
 * alone decides between numbered PDF files and the chosen printer. The variables must be set
 * before that call, because rendering reads them. A filtered print puts the alias's filter, order
 * and record back afterwards. The till report copies its rows into an exclusively opened work
 * table first and prints from there.
 */
#include "pos/cashdesk/cash_print.h"

#include <cmath>
#include <functional>
#include <optional>

#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/device/printers.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/report/printer_output.h"
#include "platform/store/field.h"
#include "platform/store/session.h"
#include "platform/store/table.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "pos/cashdesk/day_balances.h"
#include "shell/lib/areas.h"
#include "shell/lib/resources.h"
#include "shell/services/state.h"
#include "trade/documents/print_choice.h"
#include "trade/trade_env.h"

namespace qel::pos {
namespace {

namespace fs = std::filesystem;
using trade::num;
using trade::set_var;
using trade::txt;

}  // namespace

// A folder passes the test only when kpw_dr.xml lies in it, so that layout must stay with the
// others. With an error_code, a path that cannot be checked counts as absent instead of throwing.
fs::path pos_layouts(const Context& cx) {
  return shell::lib::resource_folder(cx,
                                     {"qel_reports_dir", "reports", "pos", [](const fs::path& t) {
                                        std::error_code ec;
                                        return fs::exists(t / "kpw_dr.xml", ec);
                                      }});
}

// The target sits in a slot of the context and is handed out by reference: a folder written into
// pdf_folder redirects later print_layout calls on the same context.
CashPrintTarget& cash_print_target(Context& cx) {
  return cx.slot<CashPrintTarget>();
}

bool print_layout(Context& cx, const std::string& layout, const std::string& alias, uint32_t only) {
  const fs::path file = pos_layouts(cx) / (layout + ".xml");
  std::error_code ec;
  if (!fs::exists(file, ec)) return false;
  auto l = report::read_layout(file, cx.errors());
  if (!l) return false;
  // Record 17 gives "RECNO() = 17"; 0 leaves the condition empty, and the alias's own filter then
  // decides the rows, which is what print_filtered relies on.
  const std::string cond = only ? "RECNO() = " + std::to_string(only) : std::string();
  CashPrintTarget& target = cash_print_target(cx);
  // A folder wins over the printer choice. The counter goes up before the render's result is
  // tested, so a failed render leaves a gap rather than reusing a number. One count serves all
  // layouts: after kpw_dr_1.pdf the next till report is kas_dr_2.pdf.
  if (!target.pdf_folder.empty()) {
    report::AliasReportData rows(cx, cond, alias);
    auto doc = report::render(*l, rows);
    const fs::path pdf =
        target.pdf_folder / (layout + "_" + std::to_string(++target.written) + ".pdf");
    return doc && report::write_pdf(*doc, pdf, cx.errors());
  }
  // The rows are built inside the callback, so each time it is called it reads the alias afresh.
  // It refers to locals of this call and must not be kept beyond it.
  return trade::print_on_chosen(cx, [&]() -> std::optional<report::Document> {
    report::AliasReportData rows(cx, cond, alias);
    return report::render(*l, rows);
  });
}

void drk_kpw(Context& cx) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "OPK") || s.eof("OPK")) return;
  // From here the sign carries the direction: a row on side MA with kwota 50 becomes -50 and
  // prints as a KW over 50.00.
  double amount = num(s, "OPK", "kwota");
  if (txt(s, "OPK", "strona") == "MA") amount = -amount;
  set_var(cx, "k_kasa", Value(num(s, "OPK", "kasa"), 0));
  set_var(cx, "k_kopie", Value(trade::var_num(cx, "std_ikp", 2), 0));
  set_var(cx, "k_data", trade::val(s, "OPK", "data"));
  set_var(cx, "k_numer", Value(text::str(num(s, "OPK", "numer"), 10)));
  set_var(cx, "k_kto", Value(txt(s, "OPK", "nazwa_ktr")));
  set_var(cx, "k_opis", Value(txt(s, "OPK", "opis")));
  set_var(cx, "k_karta", Value(txt(s, "OPK", "karta")));
  set_var(cx, "k_konto", Value(txt(s, "OPK", "konto")));
  set_var(cx, "pic_cen1", Value("9,999,999.99"));
  if (amount == 0) return;
  set_var(cx, "kpkw", Value(amount > 0 ? "KP" : "KW"));
  set_var(cx, "k_kwota", Value(std::fabs(amount), 2));
  print_layout(cx, "kpw_dr", "OPK", s.recno("OPK"));
}

void fak_druk(Context& cx, bool dupl, bool org) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "FAKTZ")) return;
  if (s.reccount("FAKTZ") == 0) {
    if (cx.dialogs) cx.dialogs->tell("W zbiorze faktur nie ma nic...");
    return;
  }
  if (s.eof("FAKTZ")) return;
  // The buyer's lines stay empty when ODB is closed or lacks the payer. They are written to the
  // variables either way, so the buyer of the invoice printed before cannot reappear. The key is
  // the number right-aligned in six places.
  const double payer = num(s, "FAKTZ", "platnik");
  std::string l1, l2, l3, nip;
  if (trade::is_open(s, "ODB") && trade::seek_in(s, "ODB", 1, Value(text::str(payer, 6)))) {
    l1 = text::alltrim(txt(s, "ODB", "nazwa_1"));
    l2 = text::alltrim(txt(s, "ODB", "nazwa_2"));
    l3 = text::alltrim(txt(s, "ODB", "nazwa_3")) + " " + text::alltrim(txt(s, "ODB", "nazwa_4"));
    nip = txt(s, "ODB", "nip");
  }
  set_var(cx, "line_nbc1", Value(l1));
  set_var(cx, "line_nbc2", Value(l2));
  set_var(cx, "line_nbc3", Value(l3));
  set_var(cx, "nbc_nip", Value(nip));
  set_var(cx, "fak_dupl", Value(dupl));
  set_var(cx, "fak_org", Value(org));
  for (int i = 1; i <= 5; ++i) {
    const std::string n = "uwaga_" + std::to_string(i);
    set_var(cx, "fak_" + n, Value(txt(s, "FAKTZ", n)));
  }
  const int copies = static_cast<int>(trade::var_num(cx, "std_ifv", 2));
  const uint32_t rec = s.recno("FAKTZ");
  // Each copy is a print of its own, so that nr_kopi can differ. The row is selected again before
  // each one, as rendering may leave the alias on another record. With std_ifv at 0 nothing
  // prints.
  for (int copy = 1; copy <= copies; ++copy) {
    set_var(cx, "nr_kopi", Value(copy));
    s.go(rec, "FAKTZ");
    print_layout(cx, "fak_zal", "FAKTZ", rec);
  }
  s.go(rec, "FAKTZ");
}

namespace {

// Prints `alias` restricted to the rows `keep` takes; its previous filter back after.
bool print_filtered(Context& cx, const std::string& layout, const char* alias, int order,
                    std::function<bool()> keep, const std::string& text) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(alias);
  if (!wa) return false;
  const int old_order = s.order_number(*wa);
  // The guard sits in an optional so that it can be released by hand below, once the old filter
  // and order are back. Left to the end of the scope it would also outlast them, but the explicit
  // reset keeps that order visible.
  std::optional<shell::lib::RecordGuard> back(std::in_place, s, alias);
  if (order > 0) s.set_order(*wa, order);
  auto old_filter = wa->filter;
  s.set_filter(*wa, std::move(keep), text);
  s.go_top(alias);
  const bool printed = print_layout(cx, layout, alias);
  s.set_filter(*wa, old_filter, {});
  s.set_order(*wa, old_order);
  back.reset();
  return printed;
}

}  // namespace

// Both ends count, so equal dates print a single day; an empty date is refused like a reversed
// period.
bool print_sales_register(Context& cx, Date from, Date to) {
  if (from.empty() || to.empty() || to < from) {
    if (cx.dialogs) cx.dialogs->tell("Daty są... dziwne, popraw...", "NIE BĘDZIE WYDRUKU");
    return false;
  }
  store::Session& s = *cx.session;
  // Order 0 leaves FAKT in whatever order it has. The test reads the row FAKT stands on, so it
  // holds the session by reference and the dates by value.
  return print_filtered(
      cx, "rej_zal", "FAKT", 0,
      [&s, from, to] {
        const Date d = trade::val(s, "FAKT", "data").date();
        return d >= from && d <= to;
      },
      "BETWEEN(data, od, do)");
}

bool print_settled_advances(Context& cx) {
  // glob_zal keeps the value OLD after the print.
  set_var(cx, "glob_zal", Value("OLD"));
  store::Session& s = *cx.session;
  return print_filtered(
      cx, "zal_nier", "WPL", 1,
      [&s] { return text::rtrim(trade::txt(s, "WPL", "status")) == "OLD"; }, "status = 'OLD'");
}

bool drk_rap_kas(Context& cx, double kas_akt, Date d_day1, Date d_day2, int zkr) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "STK") || !trade::is_open(s, "OPK")) return false;
  if (kas_akt < 1 || d_day1.empty()) {
    if (cx.dialogs) cx.dialogs->tell("Powtórz próbę wydruku...", "Nie udało się...");
    return false;
  }
  const int till = static_cast<int>(kas_akt);
  const int back = s.current();
  // An unused work area is selected first, so that opening ROB does not replace a table in use.
  // Its number is kept for the close at the end, and `back` leads to the caller's area on every
  // way out from here.
  s.select(0);
  const int area = s.current();
  data::DbcRequest r;
  r.baza = (cx.data_dir() / "QEL").string();
  r.a_plik = "KAS_ROB";
  // The exclusive opening keeps two stations from filling the same work table, and zap needs it
  // too.
  r.stato = "E";
  r.ali = "ROB";
  if (!data::open_dbc(cx, r) || !trade::is_open(s, "ROB")) {
    s.select(back);
    if (cx.dialogs)
      cx.dialogs->tell("Kasa jest zajęta na innym stanowisku, spróbuj ponownie...", "Nic z tego...",
                       3);
    return false;
  }
  s.zap("ROB");
  // The opening balance: the first day's row, or the till's next one after it.
  double opening = 0;
  {
    store::WorkArea* wa = s.area("STK");
    const int order = s.order_number(*wa);
    s.set_order(*wa, 1);
    // Order 1 sorts by till and day, so the seek lands on the till's first row and the walk ends
    // at the first day not before d_day1. With rows for the 3rd and the 5th and a report from the
    // 4th, the 5th gives the balance; with no such row it stays 0.
    s.seek(*wa, Value(text::str(till, 2)));
    for (; !s.eof("STK") && static_cast<int>(num(s, "STK", "kasa")) == till; s.skip(1, "STK"))
      if (trade::val(s, "STK", "data").date() >= d_day1) {
        opening = num(s, "STK", "kwota");
        break;
      }
    s.set_order(*wa, order);
  }
  double wn = 0, ma = 0, kwn = 0, kma = 0;
  int count = 0;
  bool cards = false;
  std::vector<std::string> names;
  // ROB's own structure decides which columns are copied from OPK, matched by name.
  for (const store::FieldDef& f : s.area("ROB")->table->fields()) names.push_back(f.name);
  store::WorkArea* opk = s.area("OPK");
  const int order = s.order_number(*opk);
  s.set_order(*opk, 1);
  s.scan(*opk, [&] {
    const Date d = trade::val(s, "OPK", "data").date();
    if (static_cast<int>(num(s, "OPK", "kasa")) != till || d < d_day1 || d > d_day2) return true;
    trade::Fields copy;
    for (const std::string& n : names) copy.push_back({n, trade::val(s, "OPK", n)});
    if (!s.append_blank("ROB") || !s.replace("ROB", copy)) return false;
    ++count;
    // Card rows are summed apart from the others, each split by side.
    const bool card = text::left(txt(s, "OPK", "karta"), 1) == "T";
    const bool in = txt(s, "OPK", "strona") == "WN";
    const double k = num(s, "OPK", "kwota");
    cards = cards || card;
    (card ? (in ? kwn : kma) : (in ? wn : ma)) += k;
    return true;
  });
  s.set_order(*opk, order);
  set_var(cx, "stan_pocz", Value(opening, 2));
  set_var(cx, "obr_wn", Value(trade::r2(wn), 2));
  set_var(cx, "obr_ma", Value(trade::r2(ma), 2));
  set_var(cx, "obrk_wn", Value(trade::r2(kwn), 2));
  set_var(cx, "obrk_ma", Value(trade::r2(kma), 2));
  // Card sums stay out of the closing balance: opening 100, in 50, out 30 and 20 in by card give
  // 120.
  set_var(cx, "stan_akt", Value(trade::r2(opening + wn - ma), 2));
  set_var(cx, "byl_kart", Value(cards));
  set_var(cx, "lp", Value(count));
  set_var(cx, "full_rap", Value(zkr == 1));
  set_var(cx, "kas_akt", Value(till));
  set_var(cx, "d_day1", Value(d_day1));
  set_var(cx, "d_day2", Value(d_day2));
  set_var(cx, "pic_cen1", Value("9,999,999.99"));
  s.go_top("ROB");
  const bool printed = print_layout(cx, "kas_dr", "ROB");
  // ROB is closed only after the print, which reads its rows from there; closing frees KAS_ROB for
  // the next station.
  s.close(area);
  s.select(back);
  return printed;
}

}  // namespace qel::pos
