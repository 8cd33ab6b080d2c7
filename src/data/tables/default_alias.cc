#include "data/tables/open_table.h"
#include "platform/text/codepage.h"

namespace qel::data {

std::string default_alias(std::string_view a_plik) {
  std::string a = text::alltrim(text::right(a_plik, 12));
  for (size_t at = a.find_first_of("\\:"); at != std::string::npos; at = a.find_first_of("\\:"))
    a.erase(0, at + 1);
  return text::upper(a);
}

}  // namespace qel::data
