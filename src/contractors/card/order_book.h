// What the customer card's and the supplier card's order pages share: one
// contractor's order headers of every warehouse, newest first, the chosen
// one (its lines only for the current warehouse), the status letter kept in
// step with the lines, new headers, the lock switch and the printout. The
// two differ in their tables, in what a line carries and in what a line or
// a deleted order does to the stock; that is theirs.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/report/document.h"
#include "trade/trade_env.h"

namespace qel {
class Context;
}

namespace qel::contractors {

struct OrderHeader {
  double magazyn = 0, zamowienie = 0, rok = 0, kontrahent = 0, num_ewid = 0;
  std::string opis, zam_ktr, godzina, status, priorytet, blok;
  Date data, termin, data_rez;
};

struct OrderLine {
  double indeks = 0, ilosc = 0, rezerwacja = 0, realizacja = 0, cenar = 0;
  uint32_t rekord = 0;
  // Something still to deliver or reserved.
  bool outstanding() const { return realizacja < ilosc || rezerwacja != 0; }
};

struct NewHeader {
  Date termin, data_rez;
  std::string zam_ktr, priorytet = "S";
};

// The tables of one side and what differs in its headers.
struct OrderTables {
  const char* headers;    // ZMA_O, ZMA_D
  const char* lines;      // ZMP_O, ZMP_D
  const char* kind;       // "O", "D": the header's rodzaj; "Z" + kind the lines' and the number's
  bool reservation_date;  // the headers' data_rez is read and set
  bool stamp_lock;        // the lock switch records who and when
};

// A header's priority: S standard, P urgent, E express. A new header with
// another is refused with its message (true: refused).
bool priority_known(const std::string& pr);
bool refuse_unknown_priority(Context& cx, const std::string& pr);

class OrderBook {
 public:
  // Fills the list for contractor k (glob_ktr = k), newest first, and selects
  // the first row (its lines when it belongs to the current warehouse).
  void fill(double k);
  // Selects row i (no lines for another warehouse's order).
  void select(int row);

  const std::vector<OrderHeader>& headers() const { return roba_; }
  int row() const { return row_; }
  // The selected order of the current warehouse, or null.
  const OrderHeader* selected() const;
  // Open order of the current warehouse found: the line buttons may act.
  bool editable() const;

  // Defaults of a new header: due (and reservation) date today + 7, "S".
  NewHeader new_header_defaults() const;
  // Stores a new header; a priority outside S, P, E is refused (false).
  bool add_header(const NewHeader& h);
  // Locks or unlocks the order of the current row.
  bool toggle_lock();

 protected:
  OrderBook(Context& cx, const OrderTables& t) : cx_(cx), t_(t) {}
  virtual ~OrderBook() = default;

  // Reads the selected order's lines again (found_ and the status with them).
  virtual void show() = 0;
  // The walk of show(): each line of the selected order of this warehouse
  // given to `take` (the lines' table on it), the status kept by them;
  // false when nothing is selected or its header is gone.
  bool read_lines(const std::function<void(const OrderLine&)>& take);
  int warehouse() const;
  // Seeks the stored header of h (tag 4); false when it is gone.
  bool find_header(const OrderHeader& h);
  // The status letter by the lines ('0' something outstanding, '2' done) put
  // in h and in the stored header; found_ says whether the header was found.
  void keep_status(OrderHeader& h, bool outstanding);
  // Walks the lines of order h (tag 4 of the lines' table); fn stands on each.
  void each_line(const OrderHeader& h, const std::function<void()>& fn);
  // Appends a line of order h: its identity, rodzaj "Z" + kind, the
  // contractor, item and quantity, then `more`; written to disk at once.
  bool append_line(const OrderHeader& h, double indeks, double ilosc, const trade::Fields& more);
  // Deletes stored line `rekord` under its record lock; `before` runs on it
  // first. False when it is gone or its lock did not come.
  bool delete_stored_line(uint32_t rekord, const std::function<void()>& before = {});
  // Deletes the stored header of h and, `with_lines`, its lines, under the
  // lines' file lock; `before` runs on each line first. False when a lock
  // did not come.
  bool delete_stored_order(const OrderHeader& h, bool with_lines,
                           const std::function<void()>& before = {});
  // The line the lines' table stands on.
  OrderLine line_here() const;

  Context& cx_;
  const OrderTables t_;
  double contractor_ = 0;
  std::vector<OrderHeader> roba_;
  int row_ = -1;
  bool selected_ = false, found_ = false;
};

// A line as the printout of an order takes it.
struct PrintedLine {
  double indeks = 0, ilosc = 0, cenar = 0;
  std::string priorytet;
};

// The printout `layout` (zam_o.xml, zam_d.xml) of an order with its lines;
// lines without a price take the item's price at level "D" for the print
// only; net, VAT and gross totals in zz_netto, zz_vat, zz_brutto. `party`
// (ODB, DST) stands on the contractor; with `priority` the lines carry their
// priority. The current folder and the records are the caller's again afterwards.
std::optional<report::Document> order_printout(Context& cx, const char* layout, const char* party,
                                               const OrderHeader& h,
                                               const std::vector<PrintedLine>& lines,
                                               bool priority);
// The printout `doc` written as a PDF to `file`; false without one.
bool order_pdf_of(Context& cx, const std::optional<report::Document>& doc,
                  const std::filesystem::path& file);

}  // namespace qel::contractors
