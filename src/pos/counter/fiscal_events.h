// The logic of fisk_dod: up to three extra fiscal events on one receipt,
// their data check (pole_licz), the hand-over to fisk_fak or fisk_hd, the
// daily and periodic reports, the paper-feed test and the check tool. A
// fiscal procedure answering false is no success: it is said and the
// window stays open.
#pragma once
#include <array>
#include <string>

#include "platform/core/context.h"
#include "platform/core/date.h"

namespace qel::pos {

struct FiscalEvent {
  std::string opis;
  double netto = 0, ilosc = 0;
  int vat = 0;
};

struct FiskDod {
  std::string opis_dok;
  std::array<FiscalEvent, 3> ev;
  Date od, do_;
  int forma = 1;  // 1 gotówka, 2 karta, 3 kredyt (przelew), 4 inna; 0 none
  std::string uwagi1, uwagi2;
  // what the data check showed
  std::array<std::string, 3> brutto;
  std::string razem;
  bool can_fiscalize = false;
};

// The window's start values: glob_sys, glob_vat_a, today.
FiskDod fisk_dod_start(Context& cx);
// The event's gross: ROUND(ROUND(net × qty, 2) × (100 + r) / 100, 2).
double event_gross(const FiscalEvent& e);
bool qualifies(Context& cx, const FiscalEvent& e);
// The data check.
void pole_licz(Context& cx, FiskDod& f);
// tb_fisk rows of the qualifying events; their count.
int fill_event_lines(Context& cx, const FiskDod& f);
// "Fiskalizuj": true when the window closes.
bool fiskalizuj(Context& cx, FiskDod& f);
// The reports (mode "T") and the paper-feed test (mode "HD"); true when sent.
bool raport_dobowy(Context& cx);
bool raport_okresowy(Context& cx, Date od, Date do_);
bool wysuw_papieru(Context& cx);
// "Go" of the check tool.
std::string check_line(Context& cx, const std::string& line);
// The captions: at the top and by the reports.
std::string printer_caption(Context& cx);
std::string report_caption(Context& cx);

}  // namespace qel::pos
