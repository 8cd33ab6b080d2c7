// The electronic invoice (document type Document-Invoice) of a registered
// sales invoice: a typed snapshot of what the file carries, the text built
// from it, and the reading of the snapshot from the archive's tables.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::archive::exports {

struct EParty {
  std::string iln, nip, nazwa_1, nazwa_2, nazwa_3, nazwa_4, nasz_kod;
};

struct ELine {
  double qty = 0, price = 0;
  int rate = 0;  // -1 exempt, -2 not subject
  std::string info_1, buyer_code, kod_prod, nazwa, pkwiu, order_no;
  Date order_date;
};

struct ESeller {
  std::string n1, n2, kod, miasto, adres, iln, nip, konto;
};

struct EInvoice {
  double number = 0;
  std::string series, suffix;  // as stored: the suffix keeps its blanks
  char rodzaj = 'V';
  Date data, data_s, termin, today;
  double gross = 0, vat = 0;
  EParty buyer, recipient;
  ESeller seller;
  std::vector<ELine> lines;
  // A correction names the invoice it corrects.
  bool correction = false;
  std::string corrected_number;
  Date corrected_date;
};

// "F" + kind letter + "_" + the number with leading zeros to five digits
// (a longer number keeps all its digits).
std::string e_invoice_stem(char rodzaj, double number);
// The number text: 123/23/ without a series, 7/24/A/K   with one and a suffix.
std::string invoice_number_text(double number, Date issued, const std::string& series,
                                const std::string& suffix);
// Amounts with two decimals, quantities with three: point, no blanks.
std::string amount_text(double v, int dec = 2);
// The file's lines, UTF-8, CR LF.
std::string e_invoice_text(const EInvoice& inv);

// The snapshot of the document shown in the view: REJ and FAKT on it, ROB
// filled, ODB, CN and OZN open; the seller from the xml_* and std_* values.
EInvoice read_e_invoice(Context& cx);
// The number text of the invoice the shown correction names; "" when none.
std::string corrected_invoice_number(Context& cx);

}  // namespace qel::archive::exports
