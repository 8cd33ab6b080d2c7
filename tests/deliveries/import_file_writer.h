// Lines of a transaction import file written field by field at the columns
// the file layout gives, in Windows-1250: the fixtures of the reader's
// tests, kept apart from the reader.
#pragma once
#include <string>

#include "platform/text/codepage.h"

namespace qel::deliveries::testing {

class ImportLine {
 public:
  explicit ImportLine(char type) : bytes_(300, ' ') { bytes_[0] = type; }
  // Text from column `col` (from 1), in Windows-1250, cut to `width`.
  ImportLine& at(size_t col, size_t width, const std::string& utf8) {
    std::string b = text::from_utf8(utf8, text::CodePage::Win1250);
    b.resize(width, ' ');
    bytes_.replace(col - 1, width, b);
    return *this;
  }
  // A number right-aligned with leading zeros.
  ImportLine& num(size_t col, size_t width, long v) {
    std::string d = std::to_string(v < 0 ? -v : v);
    if (v < 0)
      d = "-" + std::string(width > d.size() + 1 ? width - d.size() - 1 : 0, '0') + d;
    else
      d = std::string(width > d.size() ? width - d.size() : 0, '0') + d;
    return at(col, width, d);
  }
  std::string str() const { return bytes_; }
  std::string cut(size_t n) const { return bytes_.substr(0, n); }

 private:
  std::string bytes_;
};

// Header: currency, invoice date, due date, kind, number, contractor code and name.
inline ImportLine header_line(const std::string& waluta, const std::string& data,
                              const std::string& termin, const std::string& kind, long numer,
                              const std::string& kod, const std::string& nazwa) {
  ImportLine l('1');
  l.at(2, 3, waluta).at(5, 10, data).at(15, 10, termin).at(25, 1, kind).num(26, 6, numer);
  l.at(32, 10, kod).at(42, 40, nazwa);
  return l;
}

struct GoodsFields {
  long linia = 1;
  std::string kod_prod{}, kod_zam{}, nazwa_brd{}, nazwa{};
  char sign_il = ' ';
  long ilosc = 0;  // hundredths
  long cena_det = 0, rabat = 0, vat = 2300;
  char sign_net = ' ';
  long netto = 0, waga = 0;
};

inline ImportLine goods_line(const GoodsFields& g) {
  ImportLine l('2');
  l.num(2, 5, g.linia).at(7, 20, g.kod_prod).at(27, 20, g.kod_zam).at(47, 40, g.nazwa_brd);
  l.at(87, 40, g.nazwa).at(127, 1, std::string(1, g.sign_il)).num(128, 7, g.ilosc);
  l.num(135, 12, g.cena_det).num(147, 5, g.rabat).num(152, 5, g.vat);
  l.at(157, 1, std::string(1, g.sign_net)).num(158, 12, g.netto).num(194, 7, g.waga);
  return l;
}

inline ImportLine service_line(long linia, const std::string& tekst, long netto, long vat) {
  ImportLine l('5');
  l.num(2, 5, linia).at(7, 40, tekst).num(48, 12, netto).num(60, 5, vat);
  return l;
}

inline ImportLine vehicle_line(const std::string& key, const std::string& value) {
  ImportLine l('4');
  l.at(2, 10, key).at(12, 40, value);
  return l;
}

inline ImportLine comment_line(char type, long linia, const std::string& tekst) {
  ImportLine l(type);
  l.num(2, 5, linia).at(7, 80, tekst);
  return l;
}

}  // namespace qel::deliveries::testing
