// The product card's display refresh (pole_ref) without the window: what the
// card shows of the product CN stands on, computed in the refresh's order
// (undelete, currency section, stock-card repair, stock, summary, graph).
// The window fills its controls from it; qelsh runs it over the open tables.
#pragma once
#include <string>

#include "catalogue/main/card_currency.h"
#include "catalogue/main/card_graph.h"
#include "catalogue/main/card_save.h"
#include "catalogue/main/card_summary.h"

namespace qel {
class Context;
}

namespace qel::catalogue {

struct CardView {
  bool has_product = false;  // CN stands on a record
  bool merged = false;       // duplicate stock cards were folded: the card closes
  double indeks = 0;
  std::string caption;
  bool fixed_asset = false;  // status_6 "T"
  bool service = false, kit = false;
  char kit_kind = 0;
  std::string supplier_name;
  std::string vat_note;               // lab_vat
  std::string discount_note;          // lab_rab, empty when hidden
  std::string registered, corrected;  // lab_rej, lab_upd
  std::string packaging;              // lab_opak
  SeasonLabels season;
  CurrencyView currency;
  bool has_card = false;
  std::string card_note;  // lab_kart
  std::string margin;     // lab_mr; empty when hidden
  double stan = 0, stan_dp = 0;
  double cenas = 0, cenab = 0, cenar = 0;
  std::string lokal, lokal_rez;
  double stan_min = 0, stan_max = 0, stan_opt = 0;
  std::string typ_zam;        // three characters
  bool class_labels = false;  // "Zapas max."/"Zapas zab." and the two boxes hidden
  std::string branches;       // pole_odz
  Summary summary;
  SiblingReservations reservations;
  bool special_prices = false;    // "ceny specj." green
  bool packaging_levels = false;  // "opak.zbior." green
  Graph graph;
  std::string picture;  // the picture's path as the system writes it
};

// The caption "[" index "]  -  (" code ") " name of CN's record.
std::string card_caption(Context& cx);

// Runs the refresh; `kind` the graph's period kind.
CardView pole_ref(Context& cx, const std::string& kind = "D");

// Names of KODY's user `code` ("imie nazwisko"), the code itself when unknown.
std::string user_name(Context& cx, const std::string& code);

}  // namespace qel::catalogue
