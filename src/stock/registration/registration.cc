// "Rejestracja" as the window runs it: the questions, the checks and the
// cost spread of StockRegistration on the document's snapshot, a purchase's
// summary panel, the posting (a transfer's two legs in one, the customer's
// orders realised inside it), and "jest ok, rejestruj" that posts a
// purchase and offers its goods to waiting orders.
#include "data/files.h"
#include "data/open/open_tables.h"
#include "data/run_state.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "shell/lib/dates.h"
#include "stock/document/kinds.h"
#include "stock/registration/stock_registration.h"
#include "stock/registration/stock_report.h"
#include "stock/window/desk.h"
#include "trade/documents/header_sets.h"
#include "trade/posting/sales_line.h"
#include "trade/trade_env.h"

namespace qel::stock {

using trade::num;
using trade::txt;

namespace {

std::string ymd(Date d) {
  if (d.empty()) return "";
  return text::str(d.year(), 4) + "." + two(d.month()) + "." + two(d.day());
}

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool has_right(Context& cx, char letter) {
  return trade::var_text(cx, "has_status").find(letter) != std::string::npos;
}

// The list of the document archive, when that window is open.
void refresh_archive(Context& cx) {
  if (!cx.windows) return;
  if (QWidget* w = cx.windows->find("arch_obj"))
    if (auto* g = w->findChild<ui::GridView*>(QStringLiteral("Grid1"))) g->refresh();
}

// The checks of "Rejestracja" that ask nothing, on the document's snapshot:
// false, with the refusal told and the focus put, when it cannot be
// registered as it is. "jest ok, rejestruj" runs them again, so that no way
// of reaching the posting passes by them.
bool document_checks(Desk& d) {
  const StockRegistration registration(d.cx(), d.registration_snapshot(d.warehouse()));
  double quantity = -1;
  const std::optional<Refusal> no = registration.refusal(&quantity);
  if (quantity >= 0) d.set("pole_lp", Value(quantity));
  if (!no) return true;
  if (!no->focus.empty()) d.focus = no->focus;
  if (!no->text.empty()) d.tell(no->text, no->title, no->seconds);
  return false;
}

}  // namespace

std::string Desk::receipt_description() {
  return trim(c("lab_nr_fak").caption) + " z dnia: " + ymd(date("pole_data")) +
         " wg: " + trim(text("pole_dok")) + " z dnia: " + ymd(date("pole_datas"));
}

void Desk::bt_rej_dok() {
  store::Session& s = *cx_.session;
  const std::string kind = text("pole_typ");
  const std::string sk = kind.substr(0, std::min<size_t>(2, kind.size()));
  const Date dt = date("pole_data");
  const Date today = cx_.clock().today();
  if (!document_checks(*this)) return;
  stop = 0;
  const int target = static_cast<int>(num("pole_mag"));
  if (dt != today) {
    const bool yes =
        ask("Czy masz świadomość, że data operacji jest  'dziwna'?", "Dzisiaj jest: " + ymd(today));
    if (!yes || !has_right(cx_, 'A')) {
      focus = "pole_data";
      return;
    }
  }
  if (trim(text("pole_dok")).empty()) {
    focus = "pole_dok";
    return tell("Określ 'dokument źródłowy'...", "Nic z tego...", 4);
  }
  if (!ask("Czy na pewno chcesz już zarejestrować ten dokument?", "PYTANIE...")) return;
  fun_zap_mag();
  if (!kind_view(kind))
    return tell("Nieznany typ dokumentu, rejestracja niemożliwa...", "Coś się...");
  if (kind == "MM.") {
    if (!target_exists(cx_, target))
      return tell("Wskazany magazyn docelowy nie istnieje, rejestracja niemożliwa...",
                  "Coś Ci się...");
    if (target < 1 || target > 99 || target == pole_akt_)
      return tell(
          "Nie mogę zarejestrować takiej MM-ki - błędny magazyn docelowy (nr: " + two(target) + ")",
          "Nic z tego...", 4);
  }
  if (kind == "ZL.") {
    if (!rej_zl()) return;
    realise_customer_orders(cx_, num("pole_rktr"));
    trade::set_var(cx_, "mm_rejestr", Value(true));
    trade::set_var(cx_, "mm_wydruk", Value(false));
    save_plk(header_path());
    if (station_row(station())) s.replace("STN", {{"po_rej", Value("T")}, {"po_dr", Value("N")}});
    s.go_top("DOK");
    pole_ref();
    c("bt_rej_dok").enabled = false;
    focus = "bt_dr_dok";
  } else if (sk == "PZ") {
    if (!spread_costs(cx_, trade::var_num(cx_, "mm_koszt")))
      return tell("Podane koszty są bez sensu...", "Nic z tego...", 4);
    c("bt_rej_dok").enabled = false;
    pole_vat_ref();
    vat_panel = true;
    fill_vat();
    c("bt_rej2").enabled = true;
  } else {
    pole_tm_ = cx_.clock().now();
    if (kind == "MM.") {
      // The target must open before anything of the source leg is written.
      const bool ok = data::open_mag(cx_, target, true);
      const std::string failed = data::text_var(cx_, "glob_file");
      data::open_mag(cx_, pole_akt_, true);
      if (!ok) return tell("Uruchom program ponownie...", "Błąd otwarcia danych... " + failed);
    }
    // Both legs of a transfer, or a production receipt with its component
    // issue, the customer's orders, the header and the workstation row: one
    // posting.
    pole_rej_mag(pole_akt_, kind == "PW." && flag("ch_prod"), num("pole_rktr"));
    if (stop == 1) return;
    s.go_top("DOK");
    pole_ref();
    c("bt_rej_dok").enabled = false;
    focus = "bt_dr_dok";
  }
  set_timer(kTimerMs);
  if (!vat_panel) refresh_archive(cx_);
  changed();
}

void Desk::bt_rej2() {
  store::Session& s = *cx_.session;
  store::WorkArea* dok = s.area(kDokArea);
  if (!dok) return;
  // Only a purchase that "Rejestracja" accepted, and that still passes its
  // checks, is posted, however this is reached.
  if (!vat_panel)
    return tell("Najpierw zatwierdź dokument przyciskiem \"Rejestracja\"...", "Nic z tego...", 4);
  if (!document_checks(*this)) return;
  if (date("pole_data") != cx_.clock().today() && !has_right(cx_, 'A')) {
    focus = "pole_data";
    return;
  }
  if (trim(text("pole_dok")).empty()) {
    focus = "pole_dok";
    return tell("Określ 'dokument źródłowy'...", "Nic z tego...", 4);
  }
  set_timer(0);
  pole_tm_ = cx_.clock().now();
  if (trade::var_num(cx_, "mm_koszt") != 0) take_spread_costs(cx_);
  const std::string kind = text("pole_typ");
  trade::set_var(cx_, "error_ktrk", Value(std::string()));
  // The check only reads: two seeks a line, each index checked once for all.
  const bool stock_ok = [&] {
    // A document none of whose lines the check looks at (a receipt taking
    // goods in) passes without its lines read again.
    const DocumentLines& read = document_lines(cx_);
    if (read.open && (read.lines == 0 || (!trade::may_be_short(kind, read.least) &&
                                          !trade::may_be_short(kind, read.most))))
      return true;
    store::ReadHold hold(s);
    return trade::check_ktrk(cx_, "DOK", kind);
  }();
  if (!stock_ok) {
    refuse_stock(cx_, trade::var_text(cx_, "error_ktrk"), true);
    return;
  }
  stop = 0;
  pole_rej_mag(pole_akt_, false, num("pole_rktr"));
  if (stop == 1) return;
  s.go_top("DOK");
  vat_panel = false;
  pole_ref();
  c("bt_rej2").enabled = false;
  c("bt_rej_dok").enabled = false;
  focus = "bt_dr_dok";
  if (kind.starts_with("PZ")) {
    const std::string ops = receipt_description();
    if (flag("ch_wlasne")) {
      s.go_top("DOK");
      if (trade::seek_index(s, "CN", trade::num(s, "DOK", "indeks")))
        s.replace("CN", {{"info_1", Value(text("pole_uwagi"))}, {"status_6", Value("T")}});
    } else {
      run_named("check_rez", {Value(ops)});
    }
  }
  set_timer(kTimerMs);
  refresh_archive(cx_);
  changed();
}

}  // namespace qel::stock
