// A transaction import file cut into its typed lines: fixed columns of
// Windows-1250 text, a header (1), goods (2), VAT summary (3), vehicle (4),
// service (5), line comment (6) and invoice comment (7) lines. Amounts and
// quantities in hundredths with a sign column, negative throughout a
// correction ("C") from its header on; rates in hundredths of a percent.
// Lines end with CR LF or a lone LF; a final end-of-file byte (0x1A) is
// dropped. Texts come out as UTF-8; the dictionary is applied to services
// and comments.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/date.h"

namespace qel::deliveries {

class ImportDictionary;

struct ImportHeader {
  std::string waluta = "PLN";
  Date data, termin;
  std::string rodzaj;  // "I", "C", "R" or blank
  double numer = 0;
  std::string ktr_kod, ktr_nazwa;
};

struct ImportGoods {
  int linia = 0;
  std::string kod_prod, kod_zam, nazwa_brd, nazwa;
  double ilosc = 0, cena_det = 0, rabat = 0, netto = 0, cena = 0, waga = 0;
  int vat = 0;
};

struct ImportSummary {
  double netto = 0;
  int vat = 0;
};

struct ImportService {
  int linia = 0;
  std::string tekst;  // after the dictionary
  double netto = 0;
  int vat = 0;
};

struct ImportComment {
  int linia = 0;
  std::string tekst;  // after the dictionary (and, for a line comment, the fixed translations)
  std::string read;   // as the file gives it
};

struct ImportFileData {
  ImportHeader header;
  bool has_header = false;
  std::vector<ImportGoods> goods;
  std::vector<ImportSummary> summary;
  std::vector<std::pair<std::string, std::string>> vehicle;  // key trimmed, value
  std::string vin, customs_doc;
  Date customs_date;
  std::vector<ImportService> services;
  std::vector<ImportComment> line_comments, invoice_comments;
  std::vector<std::string> log;  // lines of no known type, as shown
  // Every line in file order: its type ('0' for an unknown one) and its place
  // in the list of that type (summary, goods, vehicle, ... or log).
  std::vector<std::pair<char, size_t>> order;
};

// The number of a field: leading blanks, an optional minus and digits.
double field_number(std::string_view f);
// YYYY?MM?DD; anything else the empty date.
Date field_date(std::string_view f);
// A rate field in hundredths of a percent as the VAT code (-1 zw, -2 np).
int field_vat(std::string_view f);

ImportFileData read_import_file(std::string_view bytes, const ImportDictionary& dict);

}  // namespace qel::deliveries
