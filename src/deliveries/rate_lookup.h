// The rate of a final invoice (licz_kurs): złoty at 1 "nie dotyczy"; any
// other currency at the average rate of the latest table strictly before
// the invoice date, or 0 "brak danych" when the rate table has none.
#pragma once
#include <string>

#include "platform/core/date.h"

namespace qel::store {
class Session;
}

namespace qel::deliveries {

struct InvoiceRate {
  double kurs = 0;
  std::string tabela;
  Date tab_data;
};

InvoiceRate licz_kurs(store::Session& s, const std::string& waluta, Date invoice_date);

}  // namespace qel::deliveries
