// What the customer and the supplier order books (zam_o, zam_d) do alike,
// with no display: the identity and panel of the shown header, the writes to
// that header, the goods panel of the line being typed and a stored line
// with its row in the window's copy. Each book keeps its own rules (what a
// header holds, prices, reservations) and names them where it differs.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "orders/order_tables.h"

namespace qel::orders {

// The tables of one book.
struct OrderBookTables {
  const char* head;   // ZMA_O, ZMA_D
  const char* lines;  // ZMP_O, ZMP_D
  const char* copy;   // RZMP_O, RZMP_D
  const char* kind;   // "ZO", "ZD": the goods picker's and the numbering's kind
};

// What either book shows of its current header.
struct OrderHeaderPanel {
  Date data, termin;
  double magazyn = 0, kontrahent = 0, wartosc = 0;
  std::string numer, zam_ktr, priorytet = "S", info, opis_ktr;
  std::string rejestr, koryg;  // "Rejestr." / "Koryg." texts
};

// The goods panel of the line being typed.
struct GoodsPanel {
  double indeks = 0, ilosc = 0, cena = 0, cena_baz = 0, vat = 0;
  double stan = 0, stan_dp = 0, smin = 0, smax = 0;
  std::string nazwa, kod_prod, jm, komentarz;
  bool red = false, hist_green = false, can_add = false, can_remove = false;
};

// A row of the import cursor IMPT as either book takes it: the currencies
// PLN where empty, the texts as they stand.
struct ImportedLine {
  double indeks = 0, ilosc = 0, cenar = 0, cenas = 0, vat = 0, kontrahent = 0;
  std::string waluta_s, waluta_r, komentarz, priorytet, typ_zam;
  Fields contract;  // kontr_nr, kontr_dt and kontr_kat the file names
};
// The row IMPT stands on.
ImportedLine imported_line(store::Session& s);

// The order a new line goes to: its identity, partner and due date.
struct LineTarget {
  double ne = 0;
  Date dt;
  std::string godz;
  double ktr = 0;
  Date termin;
};

// The goods and figures of a new line, whichever way it came.
struct NewLine {
  double indeks = 0, ilosc = 0, cenar = 0, cenas = 0, rezerwacja = 0;
  std::string nazwa, kod_prod;
};

class OrderBookCore {
 public:
  virtual ~OrderBookCore() = default;
  const OrderBookTables& tables() const { return t_; }
  virtual const GoodsPanel& goods() const = 0;
  // What the panel shows after the stock figures.
  virtual std::string stock_more() const { return ""; }

  // The list: moving the pointer to a record (0: past the end) shows it.
  virtual void choose(uint32_t recno) = 0;
  virtual void sort_by_column(int column) = 0;
  // A warehouse button: its data opened; the panel is cleared at the next showing.
  void switch_warehouse(int mg);

  // The goods panel for index `ind`; red when the copy holds more than
  // `threshold` lines of it.
  virtual void set_index(double ind, int threshold) = 0;
  // The copy's row `copy_recno` into the goods panel.
  virtual void choose_line(uint32_t copy_recno) = 0;
  // "?" beside the index: the goods picker, then the panel of its choice.
  virtual void pick_goods() = 0;
  // Del in the lines list.
  virtual void del_key() = 0;
  // "usuń" on the copy's current line.
  virtual void remove_line() = 0;
  // The lock button: the shown order locked or unlocked.
  virtual void lock_toggle() = 0;
  // The partner's document store.
  virtual void documents() = 0;

  // A right click on the partner of the shown stored order: true when the
  // user (right A or D) means to change it.
  bool partner_change_confirmed();
  // The shown order and each of its stored lines go to partner `kod`; the
  // partner's card is not looked at.
  void change_partner(double kod);

  // What the last refused action missed, for the window's focus; taken once.
  enum class Missing { nothing, partner, order_type, vin, phone };
  Missing take_missing() { return std::exchange(missing_, Missing::nothing); }

 protected:
  OrderBookCore(Context& cx, const OrderBookTables& t) : cx_(cx), t_(t) {}

  // A blank header panel: today, this warehouse, no order's identity.
  void blank_header(OrderHeaderPanel& h);
  // The list in the tag of a clicked column, the pointer back on `back`.
  void sort_list(int column, uint32_t back);
  // Headers of warehouse 0 belong nowhere: the shown order moves past them.
  void pass_over_nowhere();
  // Nothing to show (no order, or a warehouse switched): the copy emptied
  // and true; the caller blanks its panels.
  bool shows_nothing();
  // The header under the pointer into `h` (the value from `value_field`)
  // and its identity kept as the shown order's.
  void read_header(OrderHeaderPanel& h, const char* value_field);
  // The shown order of another usable warehouse opens that warehouse; the
  // pointer stays on the shown order.
  void follow_warehouse();
  // Writes `f` into the shown header; the header's pointer stays where it was.
  void write_header(const Fields& f);

  // A new header's partner and type: without a partner, or with a type
  // other than S, P or E, it is refused with its message (false).
  bool partner_chosen(double kontrahent);
  bool order_type_known(const std::string& pr);
  // Appends a new header of this warehouse numbered in the book's kind,
  // with `more` after its own fields; its record, 0 when refused.
  uint32_t append_header(double ktr, Date data, const std::string& pr, const std::string& zam_ktr,
                         Date termin, const Fields& more);
  // Locking is refused (and said) to a user of the right Z without S or D.
  bool lock_refused();
  // Unlocking the shown order: for a user of `by_right` or its creator
  // (else `refusal` is said), when the user means it.
  bool unlock_confirmed(bool by_right, const char* refusal);
  // An order is deleted in this warehouse only (else said: false).
  bool deleting_here();

  // Lines and lists of lines go to a shown stored order (else said: false);
  // `list`: the message of a list of lines.
  bool order_for_lines(bool list);
  // A line to add has goods and a quantity (else said: false).
  bool line_typed(const GoodsPanel& g);
  // The number of the next line in the copy.
  double next_line_number() const;
  // After a line is added: the copy's value into `value` and the header,
  // with the change stamp; the line may be removed, not added again.
  void line_added(GoodsPanel& g, double& value, DateTime now);
  // Del on a line of goods `ind`: true when the user means it.
  bool line_delete_confirmed(const std::string& numer, double ind);
  // The shown order has stored lines.
  bool has_stored_lines() const;
  // The order-file dialog (zam_o_plk) for the partner; true when the order
  // had stored lines before it.
  bool file_dialog(double kontrahent);

  // The card texts of `ind` into `g`, its marks cleared; without a card the
  // texts and figures are cleared, the VAT rate `vat_unknown`, and false.
  bool read_goods(GoodsPanel& g, double ind, double vat_unknown);
  // The goods picker from index `g.indeks`, then set_index at 0 and no
  // quantity; "usuń" is closed for the goods picked.
  void pick_goods_into(GoodsPanel& g);
  // The copy's row `recno` into `g` (set_index at 1 first), the copy on it;
  // none when it is not there.
  std::optional<CopyRow> take_copy_row(GoodsPanel& g, uint32_t recno);
  // The shown order as the target of a new line.
  LineTarget shown_target(double ktr, Date termin) const { return {ne_, dt_, godz_, ktr, termin}; }
  // What the copy's row and the stored line of a new line hold in either
  // book; the stored line of the book's kind, registered at `stamp`.
  static Fields copy_line(const LineTarget& o, const NewLine& l);
  Fields stored_line(const LineTarget& o, const NewLine& l, DateTime stamp) const;
  // Appends the stored line `stored` and its row `copy_row` of the copy with
  // the stored record in "rekord"; the stored record, 0 when it was not written.
  uint32_t append_line(const Fields& stored, Fields copy_row);

  Context& cx_;
  const OrderBookTables t_;
  uint32_t rec_ = 0;        // the shown order's header record; 0 none
  bool new_ = false;        // a new order is being typed
  bool clear_ = false;      // a warehouse switched: the next showing is blank
  double ne_ = 0, mg_ = 0;  // identity of the shown order as loaded
  Date dt_;
  std::string godz_;
  Missing missing_ = Missing::nothing;
};

}  // namespace qel::orders
