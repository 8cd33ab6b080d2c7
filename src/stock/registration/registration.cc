// "Rejestracja": the checks of a document before it is posted, the cost
// spread of a purchase and its summary panel, the postings (with the
// target leg of a transfer), and "jest ok, rejestruj" that posts a purchase
// and offers its goods to waiting orders.
#include <cmath>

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
#include "stock/registration/stock_report.h"
#include "stock/window/desk.h"
#include "trade/documents/header_sets.h"
#include "trade/posting/order_realisation.h"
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

bool target_exists(Context& cx, int mag) {
  return mag >= 1 && mag <= 99 &&
         data::data_file_exists(cx, "MAG_" + two(mag) + "\\QEL_" + two(mag) + ".DBC");
}

// The list of the document archive, when that window is open.
void refresh_archive(Context& cx) {
  if (!cx.windows) return;
  if (QWidget* w = cx.windows->find("arch_obj"))
    if (auto* g = w->findChild<ui::GridView*>(QStringLiteral("Grid1"))) g->refresh();
}

// Tells the refusal; false for the caller to hand on.
bool refused(Desk& d, const std::string& text, const std::string& title, int seconds = 0) {
  d.tell(text, title, seconds);
  return false;
}

// The checks of "Rejestracja" that ask nothing: false, with the refusal told
// and the focus put, when the document cannot be registered as it is. "jest
// ok, rejestruj" runs them again, so that no way of reaching the posting
// passes by them.
bool document_checks(Desk& d) {
  Context& cx_ = d.cx();
  store::Session& s = *cx_.session;
  const std::string kind = d.text("pole_typ");
  const std::string sk = kind.substr(0, std::min<size_t>(2, kind.size()));
  const Date dt = d.date("pole_data");
  const Date today = cx_.clock().today();
  if (!shell::lib::is_dat_ok(cx_, DateTime(dt, 0), true)) return false;
  if (sk == "MM" && !has_right(cx_, 'M'))
    return refused(d, "Do rejestracji dokumentów MM wymagane uprawnienie 'M'...", "Nic z tego...",
                   4);
  const std::string param = trade::var_text(cx_, "std_param");
  if (param.size() >= 44 && param[43] == '1') {
    if (dt != today) {
      d.focus = "pole_data";
      return refused(d, "Niestety, dziś jest " + ymd(today) + ", popraw datę dokumentu...",
                     "Nic z tego...", 4);
    }
    const int m = static_cast<int>(trade::var_num(cx_, "mmm_miesiac"));
    const int y = static_cast<int>(trade::var_num(cx_, "mmm_rok"));
    if (dt.month() != m || dt.year() != y) {
      d.focus = "pole_data";
      return refused(d,
                     "Aktywny miesiąc to: " + shell::lib::mies(m) + "-" + text::str(y, 4) + "...",
                     "Nic z tego...", 4);
    }
  }
  if (d.num("pole_ktr") == 0) {
    d.focus = "pole_ktr";
    return refused(d, "Zdefiniuj kontrahenta...", "NIC Z TEGO...");
  }
  store::WorkArea* dok = s.area(kDokArea);
  size_t lines = 0;
  bool zero_index = false;
  double abs_sum = 0;
  if (dok)
    s.scan(*dok, [&] {
      ++lines;
      abs_sum += std::fabs(trade::num(s, "DOK", "ilosc"));
      if (trade::num(s, "DOK", "indeks") == 0) {
        zero_index = true;
        return false;
      }
      return true;
    });
  if (lines == 0)
    return refused(d, "Na tym dokumencie brak choćby jednej pozycji!", "NIC Z TEGO...");
  if (zero_index) {
    d.focus = "Grid1";
    return refused(d, "Dokument zawiera pozycje o zerowym indeksie - usuń je!", "NIC Z TEGO...");
  }
  d.set("pole_lp", Value(abs_sum));
  // One asset is one line of one piece (two halves are not one asset).
  if (sk == "PZ" && d.flag("ch_wlasne") && (std::fabs(abs_sum - 1) > 1e-9 || lines != 1)) {
    d.focus = "Grid1";
    return refused(d, "Dokument zakupu środka trwałego może zawierać tylko jedną pozycję...",
                   "NIC Z TEGO...");
  }
  if (sk == "RW") {
    const std::string doc = d.text("pole_dok");
    const bool vin_form = doc.size() >= 19 && doc[0] == '#' && doc[18] == '#';
    const bool salon = d.flag("ch_salon");
    const std::string sys = d.text("pole_system");
    const char* title = "Popraw opis dokumentu...";
    if (vin_form) {
      if (salon && !trade::is_open(s, "PJ"))
        return refused(d,
                       "Brak dostępu do systemu YOP, nie mogę zweryfikować poprawności określenia "
                       "numuru nadwozia...",
                       title, 4);
      if (!salon && !trade::is_open(s, "MAIN"))
        return refused(d,
                       "Brak dostępu do systemu VUD, nie mogę zweryfikować poprawności określenia "
                       "numuru nadwozia...",
                       title, 4);
      const bool in_pj = salon || sys == "YOP";
      const char* alias = in_pj ? "PJ" : "MAIN";
      if (!trade::is_open(s, alias) ||
          !trade::seek_in(s, alias, in_pj ? 9 : 3, Value(doc.substr(1, 17) + "   "))) {
        d.focus = "pole_dok";
        return refused(d, "Podany numer nadwozia nie istnieje...", title, 4);
      }
      if (in_pj) {
        const std::string st = trade::txt(s, "PJ", "status");
        if (st.starts_with("Z"))
          return refused(d, "Pojazd jest dopiero zamówiony, za wcześnie na pobieranie części...",
                         title, 4);
        const Value wyd = trade::val(s, "PJ", "data_wyd");
        const bool late =
            wyd.is_date() && !wyd.date().empty() && today.jdn() - wyd.date().jdn() > 365;
        if (trim(st) == "SP1" && (late || trade::txt(s, "PJ", "stat_tran") == "R"))
          return refused(
              d,
              "Pojazd został już ywdany a dział sprzedaży zablokował wydania RW - za późno "
              "na pobieranie części...",
              "Wskaż inny pojazd lub zdejmij blokadę w YOP...", 4);
      } else if (trade::txt(s, "MAIN", "wlasny") != "T") {
        return refused(
            d, "Pojazd nie ma statusu 'pojazd własny', nie można pobierać na niego części...",
            title, 4);
      }
    } else if (salon || d.flag("ch_wlasne") || sys == "YOP" || sys == "VUD") {
      return refused(
          d,
          "Aby pobrać części na pojazd (doposażenie lub własny) musisz poprawnie określić "
          "jego numer VIN...",
          title, 4);
    }
  }
  const int target = static_cast<int>(d.num("pole_mag"));
  if (kind != "ZL.") {
    const bool exempt = kind == "PZ." && d.flag("ch_dnf");
    if ((kind == "PZ." || kind == "PZK") && !exempt) {
      const std::string f = d.c("lab_forma").caption.substr(0, 1);
      if (f != "G" && f != "P" && f != "K")
        return refused(d, "Zdefiniuj formę płatności...", "NIC Z TEGO...");
      if (d.date("pole_termin") < d.date("pole_datas")) {
        d.focus = "pole_termin";
        return refused(d, "Termin płatności powinien być wyższy lub równy dacie faktury...",
                       "NIC Z TEGO...");
      }
    }
    if (kind == "MM.") {
      if (target == 0) {
        d.focus = "pole_mag";
        return refused(d, "Musisz określić numer magazynu docelowego...", "NIC Z TEGO...");
      }
      if (!target_exists(cx_, target)) {
        d.focus = "pole_mag";
        return refused(d, "Wskazany magazyn docelowy nie istnieje...", "NIC Z TEGO...");
      }
    }
  }
  return true;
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
  store::WorkArea* dok = s.area(kDokArea);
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
    trade::set_var(cx_, "mm_rejestr", Value(true));
    trade::set_var(cx_, "mm_wydruk", Value(false));
    save_plk(header_path());
    if (station_row(station())) s.replace("STN", {{"po_rej", Value("T")}, {"po_dr", Value("N")}});
    s.go_top("DOK");
    pole_ref();
    c("bt_rej_dok").enabled = false;
    focus = "bt_dr_dok";
  } else if (sk == "PZ") {
    const double costs = trade::var_num(cx_, "mm_koszt");
    if (costs != 0) {
      // Spread over the prices paid: a foreign line's cenar is its price
      // before the discount, and "jest ok" makes the spread price its cost.
      double value = 0;
      s.scan(*dok, [&] {
        value += trade::num(s, "DOK", "ilosc") * trade::num(s, "DOK", "cenaz");
        return true;
      });
      // A spread needs lines of some worth: without it the costs have no base.
      if (value + costs <= 0 || value == 0)
        return tell("Podane koszty są bez sensu...", "Nic z tego...", 4);
      const double factor = (value + costs) / value;
      s.scan(*dok, [&] {
        s.replace("DOK", {{"cenar", Value(trade::r4(trade::num(s, "DOK", "cenaz") * factor), 4)}});
        return true;
      });
      s.go_top("DOK");
    }
    c("bt_rej_dok").enabled = false;
    pole_vat_ref();
    vat_panel = true;
    fill_vat();
    c("bt_rej2").enabled = true;
  } else {
    pole_tm_ = cx_.clock().now();
    if (kind == "PW." && flag("ch_prod")) {
      pole_rej_jux(pole_akt_);
      if (stop == 1) return;
    }
    if (kind == "MM.") {
      // The target must open before anything of the source leg is written.
      const bool ok = data::open_mag(cx_, target, true);
      const std::string failed = data::text_var(cx_, "glob_file");
      data::open_mag(cx_, pole_akt_, true);
      if (!ok) return tell("Uruchom program ponownie...", "Błąd otwarcia danych... " + failed);
    }
    // Both legs of a transfer, the header and the workstation row: one posting.
    pole_rej_mag(pole_akt_);
    if (stop == 1) return;
    s.go_top("DOK");
    pole_ref();
    c("bt_rej_dok").enabled = false;
    focus = "bt_dr_dok";
  }
  const double rktr = num("pole_rktr");
  if (rktr != 0 && dok) {
    s.go_top("DOK");
    while (!s.eof("DOK")) {
      const uint32_t rec = s.recno("DOK");
      const double rek = trade::num(s, "DOK", "rek_part");
      const double ind = trade::num(s, "DOK", "indeks");
      const double il = trade::num(s, "DOK", "ilosc");
      if (rek != 0) {
        if (rek <= s.reccount("ZMP_O") && s.go(static_cast<uint32_t>(rek), "ZMP_O") &&
            trade::num(s, "ZMP_O", "indeks") == ind &&
            trade::num(s, "ZMP_O", "kontrahent") == rktr) {
          trade::RecordLock lock(s, "ZMP_O");
          if (lock.held()) {
            s.refresh_record("ZMP_O");
            s.replace("ZMP_O", {{"realizacja",
                                 Value(trade::num(s, "ZMP_O", "realizacja") + std::fabs(il), 3)}});
          }
        }
      } else {
        trade::zdejm_zam(cx_, "O", rktr, ind, il, "");
      }
      s.go(rec, "DOK");
      s.skip(1, "DOK");
    }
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
  if (trade::var_num(cx_, "mm_koszt") != 0)
    s.scan(*dok, [&] {
      s.replace("DOK", {{"cenaz", Value(trade::num(s, "DOK", "cenar"), 4)}});
      return true;
    });
  const std::string kind = text("pole_typ");
  trade::set_var(cx_, "error_ktrk", Value(std::string()));
  if (!trade::check_ktrk(cx_, "DOK", kind)) {
    refuse_stock(cx_, trade::var_text(cx_, "error_ktrk"), true);
    return;
  }
  stop = 0;
  pole_rej_mag(pole_akt_);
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
