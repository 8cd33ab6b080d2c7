// The product card's currency section: the product's row of the currency
// price list (DEW) with its tariff (CLA), which retail price the pricing
// uses, the row's save, and the margin indicator licz_mr.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::catalogue {

struct CurrencyView {
  bool has_row = false;
  std::string info;              // lab_infd
  std::string created, changed;  // lab_d_rej, lab_d_upd
  double cenat = 0, cenah = 0, cenar = 0;
  std::string waluta, waluta_h, waluta_r, taryfa;
  std::string tariff_text;
  double duty = 0, excise = 0, border = 0;
  bool currency_applies = false;  // the currency retail price is emphasised
  std::string margin_currency = "ZL";
};

// The display of goods `ind`; `pln_retail` the stock card's cenas (0 without one).
CurrencyView currency_view(Context& cx, double ind, double pln_retail);

struct CurrencyRow {
  double cenat = 0, cenah = 0, cenar = 0;
  std::string waluta, waluta_h, waluta_r, taryfa;
};
// Stores the row (created with manner "M", or its change stamped).
bool save_currency_row(Context& cx, double ind, const CurrencyRow& row);

// The margin text from the stock card of `ind` in MG, the currency retail
// price `currency_price` taken at the newest rate of `currency` ("ZL": the
// PLN price). Empty when the indicator is hidden (no cost, service, kit).
std::string margin_text(Context& cx, double ind, const std::string& currency, double currency_price,
                        bool service_or_kit);

// licz_mr(currency) for the product CN stands on.
std::string licz_mr(Context& cx, const std::string& currency);

}  // namespace qel::catalogue
