/*
 * Builds the text forms of an issue's document number and of its link to the sibling's line.
 */
#include "service/issue/service_numbers.h"

#include "data/library/text_functions.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "trade/posting/numbering.h"

namespace qel::service {

std::string issue_number(double number, const std::string& series, int warehouse,
                         const std::string& suffix, Date today) {
  return trade::number_text(number, today, trade::stock_series(series, warehouse), suffix);
}

std::string issue_link(double pozycja, const std::string& sibling, double zlecenie,
                       const std::string& typ_zlec, double serwis) {
  std::string t = data::strzero(pozycja, 6) + "/" + sibling + "/" + data::strzero(zlecenie, 6);
  if (sibling == "JUX") return t + "   ";
  return t + " " + (typ_zlec.empty() ? std::string(" ") : typ_zlec.substr(0, 1)) +
         text::alltrim(text::str(serwis, 1));
}

}  // namespace qel::service
