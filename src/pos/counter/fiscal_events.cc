/*
 * Turns the three events of a FiskDod into jobs for the fiscal printer. pole_licz judges the
 * fields and sets the texts and can_fiscalize; fiskalizuj then asks the user, writes the rows into
 * the shared array tb_fisk and calls fisk_fak in mode "T" or fisk_hd in mode "HD". The shared
 * variable lp_fisk holds the row count for a receipt, -1 for the daily report and -2 for the
 * periodic one, so it is set before those calls. The printer procedures are looked up by name in
 * the registry, and an absent one counts as not printed.
 */
#include "pos/counter/fiscal_events.h"

#include <cstdio>
#include <vector>

#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/array.h"
#include "platform/vars/var_store.h"
#include "trade/trade_env.h"

namespace qel::pos {
namespace {

constexpr const char* kRefused = "Nic z tego...";
constexpr const char* kThink = "Przemyśl to...";
constexpr const char* kSure = "Jesteś pewien? Sprawdziłeś dokładnie wpisane dane?";

// Trimmed, so that a padded "T " still equals "T".
std::string mode(Context& cx) {
  return text::alltrim(trade::var_text(cx, "fisk_opc"));
}

// Only a logical true is a success; a missing procedure or a result of another type gives false.
bool call_fiscal(Context& cx, const char* name, std::vector<Value> args) {
  const Procedure* p = cx.registry().find(name);
  if (!p) return false;
  Value r = (*p)(cx, args);
  return r.is_logical() && r.logical();
}

void say_not_printed(Context& cx) {
  if (cx.dialogs)
    cx.dialogs->tell("Paragon nie został wydrukowany na drukarce fiskalnej...", kRefused, 4);
}

std::string ymd(Date d) {
  char b[32];
  std::snprintf(b, sizeof b, "%04d.%02d.%02d", d.year(), d.month(), d.day());
  return b;
}

// Gives the form in which glob_vat_lista is searched: 8 becomes "08", 23 stays "23", and a
// negative number is left unpadded.
std::string strzero2(int v) {
  char b[32];
  if (v < 0)
    std::snprintf(b, sizeof b, "%d", v);
  else
    std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

}  // namespace

FiskDod fisk_dod_start(Context& cx) {
  FiskDod f;
  f.opis_dok = trade::var_text(cx, "glob_sys", "QEL");
  const int vat = static_cast<int>(trade::var_num(cx, "glob_vat_a", 23));
  for (FiscalEvent& e : f.ev) e.vat = vat;
  f.od = f.do_ = cx.clock().today();
  return f;
}

double event_gross(const FiscalEvent& e) {
  const double r = e.vat > 0 ? e.vat : 0;
  return trade::r2(trade::r2(e.netto * e.ilosc) * (100 + r) / 100);
}

// Netto and quantity are tested against zero, not for their sign; the sign is judged on the total
// in pole_licz.
bool qualifies(Context& cx, const FiscalEvent& e) {
  const std::string lista = trade::var_text(cx, "glob_vat_lista");
  return lista.find(strzero2(e.vat)) != std::string::npos && !text::alltrim(e.opis).empty() &&
         e.netto != 0 && e.ilosc != 0;
}

void pole_licz(Context& cx, FiskDod& f) {
  // One qualifying event and a document description that is not blank are enough to go on to the
  // amounts.
  bool any = false;
  for (const FiscalEvent& e : f.ev) any = any || qualifies(cx, e);
  if (!any || text::alltrim(f.opis_dok).empty()) {
    f.can_fiscalize = false;
    f.razem = "błędne dane";
    return;
  }
  double total = 0;
  for (size_t i = 0; i < f.ev.size(); ++i) {
    const double g = event_gross(f.ev[i]);
    f.brutto[i] = g > 0 ? text::transform(Value(g), "9,999,999.99") : "---.--";
    total += g;
  }
  // Rounding the sum removes binary residue, so the test against 0 below works on whole
  // hundredths.
  total = trade::r2(total);
  f.can_fiscalize = total > 0;
  f.razem = total > 0 ? text::transform(Value(total), "9,999,999.99") : "błędne dane";
}

int fill_event_lines(Context& cx, const FiskDod& f) {
  // Zeroed first, so that without tb_fisk no count of an earlier receipt remains.
  cx.vars->set("lp_fisk", Value(0));
  vars::Array* tb = cx.vars->array("tb_fisk");
  if (!tb) return 0;
  int n = 0;
  for (const FiscalEvent& e : f.ev) {
    if (!qualifies(cx, e)) continue;
    ++n;
    std::string t = text::alltrim(e.opis);
    const size_t len = text::length(t);
    // The text is made exactly 40 characters long: one of 12 gets 28 spaces, one of 45 loses its
    // last 5.
    t = len < 40 ? t + std::string(40 - len, ' ') : text::substr(t, 0, 40);
    tb->set(n, 1, Value(t));
    // The quantity is folded into the value: 1.5 at 10.00 is handed over as 1 and 15.00.
    tb->set(n, 2, Value(1));
    tb->set(n, 3, Value(trade::r2(e.netto * e.ilosc)));
    tb->set(n, 4, Value(e.vat));
  }
  cx.vars->set("lp_fisk", Value(n));
  return n;
}

bool fiskalizuj(Context& cx, FiskDod& f) {
  const std::string m = mode(cx);
  if (m != "T" && m != "HD") return false;
  for (const FiscalEvent& e : f.ev) {
    if (event_gross(e) > 999999.99) {
      cx.dialogs->tell("Jednostkowa cena brutto nie może przekroczyć 999999.99...", kRefused, 4);
      return false;
    }
  }
  if (!cx.dialogs->ask_yes_no(kSure, kThink)) return false;
  fill_event_lines(cx, f);
  bool printed = false;
  if (m == "T") {
    printed = call_fiscal(cx, "fisk_fak", {Value(f.opis_dok), Value("N"), Value(0)});
  } else {
    static const char* codes[] = {"0", "2", "5", "6"};
    // Checked before codes is indexed with forma - 1; forma is 0 when no payment box is ticked.
    if (f.forma < 1 || f.forma > 4) {
      cx.dialogs->tell("Określ formę płatności...", kRefused, 4);
      return false;
    }
    printed = call_fiscal(cx, "fisk_hd",
                          {Value(""), Value("N"), Value(0), Value(codes[f.forma - 1]),
                           Value(text::alltrim(f.uwagi1)), Value(text::alltrim(f.uwagi2))});
  }
  if (!printed) say_not_printed(cx);
  return printed;
}

bool raport_dobowy(Context& cx) {
  if (mode(cx) != "T") return false;
  if (!cx.dialogs->ask_yes_no("Jesteś pewien, że chcesz  zrobić raport dobowy?", kThink))
    return false;
  cx.vars->set("lp_fisk", Value(-1));
  return call_fiscal(cx, "fisk_fak", {Value("")});
}

bool raport_okresowy(Context& cx, Date od, Date do_) {
  if (mode(cx) != "T") return false;
  if (!cx.dialogs->ask_yes_no(kSure, kThink)) return false;
  cx.vars->set("lp_fisk", Value(-2));
  // Both dates go as one text of 20 characters with nothing between them, such as
  // "2024.01.012024.01.31".
  return call_fiscal(cx, "fisk_fak", {Value(ymd(od) + ymd(do_))});
}

bool wysuw_papieru(Context& cx) {
  if (mode(cx) != "HD") return false;
  return call_fiscal(cx, "fisk_hd", {Value("3LINIE")});
}

// Without cnv_fisk in the registry the trimmed line comes back as it is.
std::string check_line(Context& cx, const std::string& line) {
  const std::string t = text::alltrim(line);
  const Procedure* p = cx.registry().find("cnv_fisk");
  if (!p) return t;
  std::vector<Value> args{Value(t)};
  return (*p)(cx, args).text();  // the line with its two characters
}

namespace {

std::string port_text(const Value& v) {
  return v.is_number() ? trade::int_text(v.number()) : text::alltrim(v.text());
}

std::string hd_printer(Context& cx) {
  const int com = static_cast<int>(trade::var_num(cx, "fisk_com"));
  // A nonzero fisk_com wins over the network address, and only its last digit is shown: 13 reads
  // COM-3.
  if (com != 0) return "POSNET COM-" + std::to_string(com % 10);
  const std::string family = trade::var_text(cx, "fisk_tpd") == "N" ? "Novitus HD" : "POSNET";
  return family + " " + text::alltrim(trade::var_text(cx, "fisk_ip")) + " (" +
         port_text(cx.vars->get("fisk_port")) + ")";
}

}  // namespace

std::string printer_caption(Context& cx) {
  return "Drukarka fiskalna: " +
         (mode(cx) == "HD" ? hd_printer(cx) : text::alltrim(trade::var_text(cx, "fisk_d_name")));
}

std::string report_caption(Context& cx) {
  const std::string m = mode(cx);
  if (m == "T") return text::alltrim(trade::var_text(cx, "fisk_d_name"));
  if (m == "HD") return hd_printer(cx);
  return "Drukarka nieaktywna";
}

}  // namespace qel::pos
