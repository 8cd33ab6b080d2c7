// The vehicle maker's dealer invoice files: format M (.mi, a header line
// and a 240-character line per document line, names in code page 852) and
// format D (.z, the coded records +00, +60 and one +61 per line, names in
// plain letters). Built from a typed snapshot; the three dealer identifiers
// of the +61 records are kept in DLR.MEM of the data folder.
#pragma once
#include <string>
#include <vector>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::archive::exports {

struct ExportDoc;

struct DealerLine {
  double indeks = 0, ilosc = 0, cenar = 0, cenas = 0;
  std::string uzup, kod_prod, nazwa, nazwa_brd, jedn_miary;  // blank without a goods card
  double vat = 0, waga = 0;
};

struct DealerDoc {
  std::string kind, dokument, stem;  // stem: the file-name box text
  Date data;
  Date header_due;  // the sales header's due date, for kinds beginning with "F"
  Date due;         // the export window's due date (FV and FR)
  double wart_r = 0;
  std::string line_adr1;
  std::string dealer_code, dealer_number, dealer_ref;
  std::vector<DealerLine> lines;
};

// The text of each format, UTF-8 (format M's bytes are its code page 852 form).
std::string dealer_m(const DealerDoc& d);
std::string dealer_d(const DealerDoc& d);
// What goes to disk.
std::string dealer_m_bytes(const DealerDoc& d);

// The snapshot of the shown document: REJ, FAKT, ROB, CN and the settings.
DealerDoc read_dealer_doc(Context& cx, const ExportDoc& doc, const std::string& stem);

}  // namespace qel::archive::exports
