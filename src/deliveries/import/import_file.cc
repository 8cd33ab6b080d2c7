/*
 * Cuts the bytes of an import file into lines and each line into typed values by fixed columns.
 * read_import_file splits the lines and hands them to a Reader, which notes each line's type and
 * place in `order` and then stores it in the list of that type. Columns are cut on the raw bytes
 * and only then converted to UTF-8, since a converted letter may take several bytes. The header
 * must be read before the amounts, because its kind decides their sign. Fields that can't be read
 * become 0 or an empty date; no line is refused.
 */
#include "deliveries/import/import_file.h"

#include <cmath>

#include "deliveries/import/import_dictionary.h"
#include "platform/text/codepage.h"
#include "platform/text/rounding.h"

namespace qel::deliveries {

namespace {

// Shorter lines are padded to this width, so every column cut below stays inside the line; the
// last column used is 300.
constexpr size_t kWidth = 300;

// Columns from..to (from 1) of a line padded to 300 columns, as bytes.
std::string_view cols(const std::string& line, size_t from, size_t to) {
  return std::string_view(line).substr(from - 1, to - from + 1);
}

std::string utf8(std::string_view bytes) {
  return text::to_utf8(bytes, text::CodePage::Win1250);
}

std::string text_of(const std::string& line, size_t from, size_t to) {
  return text::rtrim(utf8(cols(line, from, to)));
}

// Gathers the result line by line. It keeps only a reference to the dictionary, which must outlive
// it.
struct Reader {
  ImportFileData out;
  const ImportDictionary& dict;

  double sign(const std::string& line, size_t col) const {
    // In a correction the result is -1 whatever the sign column holds, so a "-" there does not
    // turn the amount positive again.
    return line[col - 1] == '-' || out.header.rodzaj == "C" ? -1 : 1;
  }

  // The line's place among those of its type, before it is added.
  void note(char type) {
    size_t n = 0;
    switch (type) {
      case '1':
        n = 0;
        break;
      case '2':
        n = out.goods.size();
        break;
      case '3':
        n = out.summary.size();
        break;
      case '4':
        n = out.vehicle.size();
        break;
      case '5':
        n = out.services.size();
        break;
      case '6':
        n = out.line_comments.size();
        break;
      case '7':
        n = out.invoice_comments.size();
        break;
      default:
        // Unknown types are all recorded as '0', so a reader of `order` finds them in `log`
        // whatever their first character was.
        type = '0', n = out.log.size();
        break;
    }
    out.order.emplace_back(type, n);
  }

  void header(const std::string& l) {
    ImportHeader& h = out.header;
    h.waluta = utf8(cols(l, 2, 4));
    h.data = field_date(cols(l, 5, 14));
    h.termin = field_date(cols(l, 15, 24));
    h.rodzaj = std::string(cols(l, 25, 25));
    // A blank kind is stored as an empty string, not as a space.
    if (h.rodzaj == " ") h.rodzaj.clear();
    h.numer = field_number(cols(l, 26, 31));
    h.ktr_kod = text::alltrim(utf8(cols(l, 32, 41)));
    h.ktr_nazwa = text_of(l, 42, 81);
    out.has_header = true;
  }

  void goods(const std::string& l) {
    ImportGoods g;
    g.linia = static_cast<int>(field_number(cols(l, 2, 6)));
    g.kod_prod = text::alltrim(utf8(cols(l, 7, 26)));
    g.kod_zam = text::alltrim(utf8(cols(l, 27, 46)));
    g.nazwa_brd = text_of(l, 47, 86);
    g.nazwa = text_of(l, 87, 126);
    // Hundredths to units: a blank sign column with "0000250" gives 2.50, and a "-" gives -2.50.
    g.ilosc = sign(l, 127) * field_number(cols(l, 128, 134)) / 100;
    g.cena_det = field_number(cols(l, 135, 146)) / 100;
    g.rabat = field_number(cols(l, 147, 151)) / 100;
    g.vat = field_vat(cols(l, 152, 156));
    g.netto = sign(l, 157) * field_number(cols(l, 158, 169)) / 100;
    g.waga = field_number(cols(l, 194, 200)) / 1000;
    // The unit price is derived from the net: 100.00 for 3 pieces gives 33.33. With quantity 0 the
    // line becomes one piece at the whole net, which also avoids dividing by zero.
    if (g.ilosc != 0) {
      g.cena = text::r2(g.netto / g.ilosc);
    } else {
      g.cena = g.netto;
      g.ilosc = 1;
    }
    out.goods.push_back(std::move(g));
  }

  void vehicle(const std::string& l) {
    const std::string key = text::alltrim(utf8(cols(l, 2, 11)));
    const std::string value = utf8(cols(l, 12, 51));
    if (key == "VIN") out.vin = text::alltrim(value);
    if (key == "CUSTOMS") {
      // The document number runs into the clearance date at its end.
      const std::string v = text::alltrim(value);
      // The last ten bytes are taken as the date: "ABC1232024-05-17" gives "ABC123" and
      // 2024-05-17. A shorter value is all document number.
      if (v.size() >= 10) {
        out.customs_doc = v.substr(0, v.size() - 10);
        out.customs_date = field_date(v.substr(v.size() - 10));
      } else {
        out.customs_doc = v;
      }
    }
    out.vehicle.emplace_back(key, text::rtrim(value));
  }

  void service(const std::string& l) {
    ImportService sv;
    sv.linia = static_cast<int>(field_number(cols(l, 2, 6)));
    sv.tekst = dict.apply(utf8(cols(l, 7, 46)));
    sv.netto = sign(l, 47) * field_number(cols(l, 48, 59)) / 100;
    sv.vat = field_vat(cols(l, 60, 64));
    out.services.push_back(std::move(sv));
  }

  void line(std::string l) {
    // Longer lines are not cut; what lies past column 300 is simply not read.
    if (l.size() < kWidth) l.resize(kWidth, ' ');
    note(l[0]);
    switch (l[0]) {
      case '1':
        header(l);
        break;
      case '2':
        goods(l);
        break;
      case '3':
        out.summary.push_back(
            {sign(l, 7) * field_number(cols(l, 8, 19)) / 100, field_vat(cols(l, 46, 50))});
        break;
      case '4':
        vehicle(l);
        break;
      case '5':
        service(l);
        break;
      case '6': {
        // `read` keeps the wording of the file, while `tekst` passes through the dictionary first
        // and the fixed phrases second.
        const std::string read = text::alltrim(utf8(cols(l, 7, 86)));
        out.line_comments.push_back({static_cast<int>(field_number(cols(l, 2, 6))),
                                     fixed_comment_translation(dict.apply(read)), read});
        break;
      }
      case '7': {
        const std::string read = utf8(cols(l, 7, 86));
        out.invoice_comments.push_back(
            {static_cast<int>(field_number(cols(l, 2, 6))), dict.apply(read), read});
        break;
      }
      default:
        out.log.push_back(utf8(cols(l, 1, 220)) + text::alltrim(utf8(cols(l, 221, 300))));
        break;
    }
  }
};

}  // namespace

// Reading stops at the first character that is not a digit: "  -45" gives -45, "12.5" gives 12 and
// a blank field 0.
double field_number(std::string_view f) {
  size_t i = 0;
  while (i < f.size() && f[i] == ' ') ++i;
  bool minus = false;
  if (i < f.size() && f[i] == '-') {
    minus = true;
    ++i;
  }
  double v = 0;
  for (; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i) v = v * 10 + (f[i] - '0');
  return minus ? -v : v;
}

Date field_date(std::string_view f) {
  if (f.size() < 10) return {};
  // Fails on any character that is not a digit, so blanks inside a date make the whole date empty.
  auto digits = [&f](size_t from, size_t n, int& out) {
    out = 0;
    for (size_t i = from; i < from + n; ++i) {
      if (f[i] < '0' || f[i] > '9') return false;
      out = out * 10 + (f[i] - '0');
    }
    return true;
  };
  int y, m, d;
  // The separators at the fifth and eighth places are not checked: "2024-05-17" and "2024.05.17"
  // read the same.
  if (!digits(0, 4, y) || !digits(5, 2, m) || !digits(8, 2, d)) return {};
  // An impossible day such as 2024-02-31 also ends as the empty date.
  return Date::from_ymd(y, m, d).value_or(Date());
}

int field_vat(std::string_view f) {
  // "02300" gives 23 and "-0100" gives -1.
  return static_cast<int>(std::lround(field_number(f) / 100));
}

ImportFileData read_import_file(std::string_view bytes, const ImportDictionary& dict) {
  Reader r{{}, dict};
  if (!bytes.empty() && bytes.back() == '\x1a') bytes.remove_suffix(1);
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = bytes.size();
    std::string_view l = bytes.substr(start, end - start);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    // An empty line within the file is kept and, once padded with blanks, is logged as an unknown
    // type; only an empty remainder after the last LF is dropped.
    if (!(last && l.empty())) r.line(std::string(l));
    start = end + 1;
  }
  return std::move(r.out);
}

}  // namespace qel::deliveries
