// The view of one registered document (pok_dok) without its window: the
// lines of the entry in ROB, its totals in the sales totals, the header data
// of its sales or purchase header and the hidden fields the view's other
// functions read. Opening repairs what older data lack, record by record.
//
// The header sets ff_* and mm_* of an open workstation are given back when
// the view closes: the view's totals and postings are its own.
#pragma once
#include <map>
#include <string>

#include "platform/core/date.h"
#include "platform/core/value.h"

namespace qel {
class Context;
}

namespace qel::store {
class Session;
}

namespace qel::archive {

// What the archive hands over: the entry's record, identity and sales header.
struct ViewArgs {
  uint32_t rec = 0;
  double ne = 0;
  Date dt;
  DateTime tm;
  uint32_t fakt_rec = 0;
};

// The window's hidden fields and header data, by the names the view's
// functions read.
struct ViewFields {
  uint32_t pole_rek = 0, pole_rekf = 0;
  double pole_ne = 0;
  Date pole_dt;
  DateTime pole_tm;
  std::string pole_rodz, pole_kor, pole_init;
  std::string p_num, p_rok, p_opis, p_dop;
  std::string pole_tab;
  Date pole_tabd;
  std::string pole_stat, pole_format, pole_split;
  Date pole_data, pole_datas;
  std::string podstawa, platnosc, odbiera, uwagi, zal_text, bank;
  double odbiorca = 0, nabywca = 0, rabat = 0;
  double zal_kwt = 0, zal_kwd = 0, zal_vat = 0, zal_vad = 0;
  std::string waluta;
  double kurs = 0, wart = 0;
  std::string info;  // name lines and tax number of the contractor
};

// How the header part of the window is shown.
struct ViewShape {
  std::string caption, kind_caption;
  bool st_kr = false;  // "Storno - zwrot" and "Korekta cenowa"
  bool cennik = false, opcje = false, wz = false;
  bool wal_shown = false, wal_checked = false;
  std::string wal_caption;
  bool oo_shown = false, oo_checked = false;
  bool rc_shown = false;  // "odwrotne obciążenie" in place of the VAT total
  bool print_box = false;
  std::string print_caption = "pomiń ceny det.";
  bool odbiera_shown = false, odbiera_editable = false;
  std::string odbiera_label = "Odbiera:";
  std::string lab_fold;
};

struct ViewTotals {
  double qty = 0, net = 0, vat = 0, gross = 0;
  bool any_marked = false;  // a row of a price correction is corrected
};

// The current ROB row is left as it was by a correction: n_ilosc = -ilosc,
// the same price and rate.
bool row_unchanged(store::Session& s);

// The caption of a kind in the view ("HGW" for one not known).
std::string view_kind_caption(const std::string& kind);
// The rate as the grid shows it: "23", " 8", "zw", "np".
std::string rate_text(double vat);

class DocumentView {
 public:
  DocumentView(Context& cx, ViewArgs args);
  ~DocumentView();
  DocumentView(const DocumentView&) = delete;
  DocumentView& operator=(const DocumentView&) = delete;

  // Fills ROB and the fields; false when the entry cannot be read.
  bool open();
  const ViewFields& fields() const { return f_; }
  ViewFields& fields() { return f_; }
  const ViewShape& shape() const { return shape_; }
  ViewShape& shape() { return shape_; }
  double purchase_value() const { return purchase_; }

  // The totals over ROB into the sales totals; in a correction those of
  // the change, with the marks of a price correction set.
  ViewTotals totals();
  const ViewTotals& last_totals() const { return totals_; }

  // "pokaż strukturę VAT-u".
  void vat_structure();

 private:
  void set_kind(const std::string& kind);
  void number_parts();
  void retime_lines();
  void read_lines();
  void header();
  std::string contractor_info(const char* alias, double code);

  Context& cx_;
  ViewArgs args_;
  ViewFields f_;
  ViewShape shape_;
  ViewTotals totals_;
  double purchase_ = 0;
  std::map<std::string, Value> kept_;  // the ff_* found at opening
};

}  // namespace qel::archive
