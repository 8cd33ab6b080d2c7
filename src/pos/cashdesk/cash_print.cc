#include "pos/cashdesk/cash_print.h"

#include <cmath>

#include "platform/core/context.h"
#include "platform/device/printers.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/printer_output.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/resources.h"
#include "shell/services/state.h"
#include "trade/trade_env.h"

namespace qel::pos {
namespace {

namespace fs = std::filesystem;
using trade::num;
using trade::set_var;
using trade::txt;

}  // namespace

fs::path pos_layouts(const Context& cx) {
  return shell::lib::resource_folder(cx,
                                     {"qel_reports_dir", "reports", "pos", [](const fs::path& t) {
                                        std::error_code ec;
                                        return fs::exists(t / "kpw_dr.xml", ec);
                                      }});
}

bool print_layout(Context& cx, const std::string& layout, const std::string& alias) {
  const fs::path file = pos_layouts(cx) / (layout + ".xml");
  std::error_code ec;
  if (!cx.dialogs || !fs::exists(file, ec)) return false;
  auto l = report::read_layout(file, cx.errors());
  if (!l) return false;
  shell::services::State& st = shell::services::state(cx);
  ui::PrinterRequest r;
  r.title = "Wybierz drukarkę";
  r.names = device::queue_names(*st.printers);
  r.current = device::default_queue(*st.printers).value_or("");
  const auto chosen = cx.dialogs->choose_printer(r);
  if (!chosen) return false;
  report::AliasReportData rows(cx, {}, alias);
  auto doc = report::render(*l, rows);
  return doc && report::print_to(*doc, *chosen, *st.printers, cx.errors());
}

void drk_kpw(Context& cx) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "OPK") || s.eof("OPK")) return;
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
  print_layout(cx, "kpw_dr", "OPK");
}

void fak_druk(Context& cx, bool dupl, bool org) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "FAKTZ")) return;
  if (s.reccount("FAKTZ") == 0) {
    if (cx.dialogs) cx.dialogs->tell("W zbiorze faktur nie ma nic...");
    return;
  }
  if (s.eof("FAKTZ")) return;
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
  for (int copy = 1; copy <= copies; ++copy) {
    set_var(cx, "nr_kopi", Value(copy));
    s.go(rec, "FAKTZ");
    print_layout(cx, "fak_zal", "FAKTZ");
  }
  s.go(rec, "FAKTZ");
}

}  // namespace qel::pos
