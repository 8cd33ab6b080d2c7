// The document archive of the current warehouse (arch_dok) without its
// window: the register REJ in date order as the list, the detail panel of
// the current entry with its header brought into line with the register,
// the lines of the entry in T_OBR, the four searches, the kind filter, the
// deleted-entries mode and the windows the archive opens.
//
// Locks: every repair of a header or of the entry is one record write under
// the record's lock (a rebuilt header one append); nothing else is written.
#pragma once
#include <optional>
#include <string>

#include "archive/archive_entry.h"
#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::archive {

// What the detail panel shows of the current entry.
struct Detail {
  std::string data, dokument, kontrahent, dokument_k, z_dnia, rodzaj;
  std::string wart_z, wart_r, wart_s, kwota;
  bool kwota_bold = false;
  std::string uwagi;
  std::string caption;
  bool vat_enabled = false;
  bool vat_red = false;  // the line costs differ from the value at cost
  std::string lab_ktr = "Kontrahent", lab_adr = "Adres", lab_nip = "NIP";
  std::string nazwa[4], nip;
  bool rej_shown = false, rej_checked = false;
  bool pds_shown = false;
  std::string podstawa;
  bool dnf_shown = false, dnf_red = false;
  bool fisk_shown = false, fisk_checked = false;
  bool kontr_shown = false;
  std::string kontr_kat;
  bool data_s_shown = false;
  std::string data_s;
  std::string transfer;
  std::string platnosc, termin, zaplata;
  std::string rejestrowal, dnia;
  bool weryf_shown = false;
};

enum class Search { None, Date, Number, Amount, Contractor };

class Archive {
 public:
  // `type` 1: modal and centred.
  Archive(Context& cx, int type);
  int type() const { return type_; }

  // The register in date order, the entry twenty before the last current.
  void open();
  std::string caption() const;
  // Removes the kind filter and hides deleted records again.
  void close();

  // The detail panel and the line list of the current entry.
  void refresh_detail();
  const Detail& detail() const { return d_; }
  // Identity of the shown entry and its sales header (0 when none).
  double shown_ne() const { return ne_; }
  Date shown_date() const { return date_; }
  unsigned header_recno() const { return fakt_rec_; }
  double line_cost_sum() const { return line_cost_; }

  // Row colour of the list as 0xRRGGBB for a kind and its deleted mark.
  unsigned row_colour(const std::string& kind, bool deleted) const;

  // --- searches: true when found (the button turns green, the date one never).
  bool find_date(Date d);
  bool find_number(double number, double year);
  bool find_amount(double amount);
  bool find_contractor(double code);
  // The green button pressed again: the next entry of the latest search.
  bool find_next();
  Search green() const { return green_; }
  // A search field changed: the buttons back to normal.
  void search_changed() { green_ = Search::None; }

  // --- kind filter (a double click on the list)
  void toggle_filter();
  const std::string& filter() const { return filter_; }
  bool picker_enabled() const;
  // "?" beside the contractor search: the code chosen, 0 when none.
  double pick_contractor();

  // --- deleted-entries mode "N" or "S"; the right click on "Rezygnacja".
  bool toggle_deleted();
  const std::string& mode() const { return mode_; }
  bool deleted_seen() const { return mode_ == "S"; }

  // "Pokaż treść": the view of the current entry, then the list as before.
  void pokaz();
  // "pokaż strukturę VAT-u": true when "Ceny zak." becomes editable instead.
  bool vat_structure();
  // "Dostawa niefakturowana".
  void settle_delivery();

  // "Zakończenie miesiąca": enabled as decided at opening; the press and its right click.
  bool month_enabled() const { return month_enabled_; }
  void month_close();
  void month_import();

 private:
  void refresh_sales(Detail& d);
  void refresh_purchase(Detail& d);
  void payment(Detail& d, const char* alias, double rest);
  void names_of(Detail& d, const char* alias, double code);
  void registration(Detail& d);
  void rebuild_lines();
  bool retime_allowed(const std::string& header_alias, double ne, Date dt);
  void add_sales_header();
  void add_purchase_header();
  void apply_filter();
  bool walk(bool from_top);
  bool matches() const;
  bool not_found();
  bool right(char letter) const;

  Context& cx_;
  int type_;
  std::string mode_ = "N";
  std::string filter_;
  Detail d_;
  double ne_ = 0;
  Date date_;
  unsigned fakt_rec_ = 0;
  double line_cost_ = 0;
  bool month_enabled_ = false;
  Search green_ = Search::None, last_ = Search::None;
  double s_amount_ = 0, s_code_ = 0;
  std::optional<NumberNeedles> needles_;
};

// Shows deleted records to the archive's own lookups for its life, in mode "S".
class DeletedSeen {
 public:
  DeletedSeen(Context& cx, bool seen);
  ~DeletedSeen();
  DeletedSeen(const DeletedSeen&) = delete;
  DeletedSeen& operator=(const DeletedSeen&) = delete;

 private:
  Context& cx_;
  bool keep_;
};

}  // namespace qel::archive
