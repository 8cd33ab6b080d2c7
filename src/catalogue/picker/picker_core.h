// The product picker get_tow without its window: the list's source (the
// catalogue CN, or the bill of materials DF a production order prepared),
// the six search orders, the search of a typed or scanned text, the results
// glob_* written on confirmation only, the two buttons that use glob_indeks
// as their own channel (bm24, Command7) and the scanner hand-off file.
// The window (get_tow_window.h) shows what this holds.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "catalogue/picker/picker_panel.h"

namespace qel {
class Context;
}

namespace qel::catalogue {

// The order numbers the picker keeps in z_ord; each is the CENNIK tag of
// that number. 5 (substitute code) has no button.
inline constexpr int kOrderIndex = 1;
inline constexpr int kOrderCode = 2;
inline constexpr int kOrderInfo1 = 3;
inline constexpr int kOrderName = 4;
inline constexpr int kOrderSubstitute = 5;
inline constexpr int kOrderSupplierCode = 6;
inline constexpr int kOrderInfo2 = 7;

struct OrderButton {
  const char* name;
  const char* caption;
  const char* caption_de;
  int order;
};
// bt_ind, bt_ozn, bt_dst, bt_inf1, bt_inf2, bt_naz: the ALT+1 .. ALT+6 sequence.
const OrderButton (&order_buttons())[6];

enum class Source { Catalogue, BillOfMaterials };

struct SearchOutcome {
  bool searched = false;   // a seek was made
  bool not_found = false;  // index order, nothing found: red text, dimmed bar
};

class PickerCore {
 public:
  explicit PickerCore(Context& cx);
  ~PickerCore();
  PickerCore(const PickerCore&) = delete;
  PickerCore& operator=(const PickerCore&) = delete;

  // Opening steps 1, 2, 5, 6: `args` as the caller gave them.
  void open(int arg_count, const std::string& typ_zap, const std::string& typ_get);
  // Closing: the cursors go, the catalogue gets its opening order back.
  void close();

  Source source() const { return source_; }
  const std::string& typ_zap() const { return typ_zap_; }
  const std::string& typ_get() const { return typ_get_; }
  // The order whose button is highlighted; 5 when none is.
  int highlighted() const { return highlighted_; }

  // An order button, its hot key or a header click: z_ord and the tag.
  void choose_order(int order);
  // A header double click: the list re-sorted by `tag`, the button kept.
  void sort_by_tag(int tag);
  SearchOutcome search(const std::string& text);

  // The confirming actions: the nine results from the current item.
  void confirm();
  // The search log on a focus loss of the search field or on Esc.
  bool log_search(const std::string& text, bool on_escape);

  PanelData panel(int kind, const std::string& search_text);

  // bm24 and Command7.
  void nonzero_stock(const std::string& search_text);
  void price_list(const std::string& search_text);

  // One tick of the scanner timer: the text to search, if the file held one.
  // `folder_missing` tells the timer to stop.
  std::optional<std::string> poll_scanner(bool& folder_missing);
  std::filesystem::path scanner_folder() const;

  // The catalogue's current index (0 past its end); in the bill-of-materials
  // mode the DF row's item.
  double current_index();
  const PanelData& last_panel() const { return last_panel_; }
  // Sounds played for log entries (the bell has nothing to look at).
  int sounds_played() const { return sounds_; }

 private:
  void stand_on_df_item();
  void play_sound(const std::string& file);

  Context& cx_;
  Source source_ = Source::Catalogue;
  std::string typ_zap_;
  std::string typ_get_ = "T";
  int highlighted_ = kOrderCode;
  int opening_order_ = 0;
  std::string last_logged_;
  PanelData last_panel_;
  int sounds_ = 0;
  bool open_ = false;
};

}  // namespace qel::catalogue
