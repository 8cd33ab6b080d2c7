// The finished-goods receipt of an operation, jux_pw, without its window:
// what the operation plans, has received and may receive now with the unit
// cost of its issued materials (pok_wyrob), and the registration of one PW
// document of the current warehouse that records the consumption of the
// materials on the operation's lines.
//
// Locks: the stock side (register entry, stock card, turnover line,
// delivery batch) is one DocumentPosting of the warehouse, numbered by
// get_fnum and open_entry under their locks. The operation's record lock is
// held from the re-read of the operation and its material lines to the last
// write of the production tables, so two stations never receive more than
// the issued materials allow: a quantity the re-read no longer allows is
// refused before a number is taken.
#pragma once
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::production {

struct ReceiptView {
  double zlecenie = 0, pozycja = 0, magazyn = 0;
  std::string title, info, odb1, odb2, basis;
  double kontrahent = 0, indeks = 0;
  Date op_date;
  double planned = 0, received = 0, ready = 0, akt = 0, cena = 0;
};

// "000003/JUX/000125" for operation 3 of order 125.
std::string receipt_basis(double pozycja, double zlecenie);
// The PW number in five characters padded with blanks, "/", the year's two
// digits, "/", the series (or "_" and the warehouse) and "/" + suffix.
std::string receipt_number_text(double number, int year2, const std::string& series, int mg,
                                const std::string& suffix);

// The opening with pok_ktr and pok_wyrob; CNZ left on the product.
ReceiptView load_receipt(Context& cx, double zl, double op);

struct ReceiptForm {
  double zlecenie = 0, pozycja = 0;
  double ilosc = 0;  // p_akt
  double cena = 0;   // p_cenaz
  double kategoria = 0;
  std::string serial;  // only for a quantity of exactly 1
  std::string kontr;
  double knot_nr = 0;
  Date knot_dt;
  std::string product_text;  // the question's title
};

enum class ReceiptResult {
  BadQuantity,
  NoCategory,
  Declined,
  WarehouseFailed,
  NotProductKit,
  TooMuch,  // the operation re-read under its lock allows less
  Failed,
  Registered
};

ReceiptResult register_receipt(Context& cx, const ReceiptForm& f);

}  // namespace qel::production
