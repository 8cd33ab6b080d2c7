// The goods-issue notes window's work (zam_w), with no display: the notes of
// every warehouse (WYD), the shown note and its lines in the work cursor
// RZMP_W, the warehouse switch, the customer, priority class and lock of a
// note, and the corrections that change what a note holds off available
// stock (deleting a note, removing a line, correcting a line's quantity).
//
// Locks: each correction changes MG.stan_dp and the line's reservation
// together under the PostingLock of the warehouse, reading the stored line
// again first, so two stations correcting one line end as after one of
// them. The other edits replace fields of the current record under the
// store's record lock.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/core/value.h"

namespace qel {
class Context;
}

namespace qel::orders {

inline constexpr const char* kNotes = "WYD";
inline constexpr const char* kNoteLines = "WYP";
inline constexpr const char* kNoteCopy = "RZMP_W";

struct NotePanel {
  Date data;
  double magazyn = 0, kontrahent = 0, wart_n = 0;
  std::string numer;  // "    7/24/_01"
  int prior_kl = 0;
  std::string opis_ktr;        // the customer's description box
  std::string rejestr, koryg;  // "Rejestr." / "Koryg." texts
  std::string blok;
};

struct NoteLinePanel {
  double indeks = 0, ilosc = 0;
  std::string nazwa, kod_prod, jm;
  bool red = false;  // the goods stand on more than one line of the note
};

class IssueNotes {
 public:
  explicit IssueNotes(Context& cx);

  // The opening: the warehouses offered, the switch to mag_akt, the empty
  // work cursor and the note under WYD's pointer shown.
  bool open();

  NotePanel head;
  NoteLinePanel line;
  // The warehouses offered (amags): usable, in ascending order; the first
  // 15 have buttons.
  const std::vector<int>& warehouses() const { return mags_; }
  // "01 Hurtownia": an entry of the chooser.
  std::string chooser_entry(int mg) const;
  // "WYDANIA WZ - Magazyn nr:  1  -  name".
  const std::string& caption() const { return caption_; }
  // The list's columns are those after a switch (priority, no due date).
  bool switched_columns() const { return switched_columns_; }
  // The current note's record in WYD; 0 when none is shown.
  uint32_t current() const { return cur_; }
  // The note belongs to the current warehouse: delete and print are offered.
  bool own_warehouse() const { return own_; }
  bool open_for_del_key() const { return cur_ && head.blok == "N"; }
  bool editing() const { return editing_; }

  // pole_mag_c: a warehouse button, the chooser (`from_chooser`) or the opening.
  void switch_warehouse(int mg, bool from_chooser = false);
  // pole_ref: the note under the list pointer `recno` (0: none).
  void choose(uint32_t recno);
  void show();
  // pole_pok: row `row` of RZMP_W (0: none); ends a quantity edit.
  void choose_line(uint32_t row);
  // Header clicks: 1 tag 4, 2 tag 1, 4 and 5 tag 2, 8 tag 3.
  void sort_by_column(int column);

  // A right click on the customer: A or D and a Yes; true when it may be typed.
  bool allow_customer_change();
  // The typed code into the note and all its lines; the note shown again.
  void set_customer(double kod);
  // The description of a customer code: names, and "NIP: ".
  std::string customer_text(double kod) const;
  void set_priority(int kl);
  // "Blokada + / -": "N" becomes blank, anything else "N".
  void toggle_lock();

  // "Usuń wydanie": the note and its lines, giving back what they hold.
  void delete_note();
  // "usuń": the shown line.
  void remove_line();
  // Del in the line list: the line under the cursor, while the lock is "N".
  void delete_key(uint32_t row);
  // "popraw" / "zapisz": the first call starts the edit (true), the second
  // saves `qty` (true when saved). False when refused.
  bool popraw();
  bool zapisz(double qty);

  // The net value the print would give (lines priced as the print prices them).
  double print_value();
  // The note to the printer(s), std_il_dok copies; false when nothing printed.
  bool print();
  bool print_pdf(const std::string& file);

 private:
  void empty_state();
  void fill_lines();
  bool follow_warehouse(int mg);
  void set_caption(int mg);
  double rzmp_rekord(uint32_t row) const;
  bool line_ok_for_edit();
  // A line of the note goes: its stored record deleted and its reservation
  // given back, under the posting lock. False when the lock did not come.
  bool drop_line(uint32_t wyp_rec);
  // The values the note's layout reads, private to one printout.
  std::vector<std::pair<std::string, Value>> print_values();
  // DOK_DR, its order and the VAT footer.
  bool build_print_cursor();

  Context& cx_;
  std::vector<int> mags_;
  std::string caption_;
  bool switched_columns_ = false;
  bool own_ = false;
  bool editing_ = false;
  uint32_t cur_ = 0;
  uint32_t row_ = 0;  // the shown line's row of RZMP_W
  double ne_ = 0;
  Date dt_;
  std::string godz_;
};

}  // namespace qel::orders
