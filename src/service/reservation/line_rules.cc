/*
 * Computes reservation quantities and line prices from plain numbers, without reading tables. The
 * price functions work on one Prices record: each changes its input, brings realisation and r2 in
 * line and ends with set_gross, so the gross price follows the final realisation.
 */
#include "service/reservation/line_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "trade/trade_env.h"

namespace qel::service {

bool propose_reservation(const std::string& typ_zlec, double quantity, double issued,
                         double available, double& reservation) {
  // Returns before writing, so the caller's reservation keeps its earlier value.
  if (typ_zlec == "K") return false;
  // Quantity 10 with 4 issued and 5 available proposes 5; a negative available proposes 0.
  reservation = std::max(std::min(std::max(quantity - issued, 0.0), available), 0.0);
  return true;
}

double to_order(double quantity, double issued, double reservation, bool temporary) {
  if (temporary) return 0;
  return std::max(quantity - issued - reservation, 0.0);
}

double reservable(double stan_dp, double current, double wanted) {
  return std::max(std::min(stan_dp + current, wanted), 0.0);
}

double top_up_amount(double shortfall, double stan, double stan_dp) {
  return std::max(std::min(shortfall, std::max(std::min(stan, stan_dp), 0.0)), 0.0);
}

namespace {

double realised(const Prices& p) {
  return trade::r2(p.retail * (100 - (p.r1 + p.r2)) / 100);
}

}  // namespace

void set_gross(Prices& p) {
  p.gross = trade::r2(p.realisation * (100 + std::max(p.vat, 0.0)) / 100);
}

void set_retail(Prices& p, double retail) {
  p.retail = retail;
  p.realisation = realised(p);
  set_gross(p);
}

void leave_r2(Prices& p, double r2) {
  p.r2 = r2;
  // With r1 10 and a limit of 15, a typed r2 of 8 becomes 5.
  if (p.r1 + p.r2 > p.limit) p.r2 = p.limit - p.r1;
  p.realisation = realised(p);
  set_gross(p);
}

double r2_from(double retail, double realisation, double r1) {
  if (retail == 0) return 0;
  return (retail - realisation) / retail * 100 - r1;
}

void leave_realisation(Prices& p, double realisation) {
  p.realisation = realisation;
  p.r2 = (p.retail == 0 ? 0 : (p.retail - realisation) / p.retail * 100) - p.r1;
  // Retail 100, realisation 80 and r1 5 give r2 15; a limit of 15 cuts it to 10 and raises the
  // realisation to 85.
  if (p.r2 > p.limit - p.r1) {
    p.r2 = p.limit - p.r1;
    p.realisation = realised(p);
  }
  set_gross(p);
}

Margin margin_of(double realisation, double cost, bool cost_line) {
  if (cost_line) return {"Towar typu koszt - nie do sprzedaży", true};
  if (cost == 0 || realisation == 0) return {"Marża nieznana", false};
  const double m = (realisation - cost) / realisation * 100;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", std::round(m * 10) / 10);
  // The warning tests the unrounded margin: 4.96 is shown as 5.0 and is still red.
  return {std::string("Marża wynikowa: ") + buf + " %", m < 5};
}

std::string price_type(const std::string& kod_ceny) {
  if (kod_ceny == "D" || kod_ceny == "H") return kod_ceny;
  if (kod_ceny.size() == 1 && kod_ceny[0] >= '1' && kod_ceny[0] <= '9') return kod_ceny;
  return "D";
}

}  // namespace qel::service
