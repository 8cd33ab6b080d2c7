// The stock-operations window as a model that needs no display: the values,
// captions and states of its controls by control name, the workstation it
// holds and the routines its buttons and hidden fields run. The Qt window
// (m_rob_zak.h) shows this model and hands its events to it; qelsh and the
// tests drive the model alone.
//
// Tables: the line table of the workstation is DOK in work area 302, its
// buffer file BUF_M in 303; both are the shared templates while no
// workstation is held.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/context.h"
#include "platform/core/date.h"
#include "platform/core/value.h"
#include "platform/vars/mem_format.h"
#include "platform/vars/variable.h"
#include "stock/registration/stock_registration.h"

namespace qel::store {
class BoundFields;
class Session;
struct WorkArea;
}  // namespace qel::store
namespace qel::vars {
class BoundVars;
}

namespace qel::stock {

class LineTotals;
struct LineSums;

// Seeks a contractor's code in a table whose tag 1 is str(kod,6) (the
// suppliers, the customers). The key is that text: a number seeks an empty
// key in a character tag, which finds the first record whatever the code.
bool seek_code(store::Session& s, std::string_view alias, double code);

inline constexpr int kDokArea = 302;
inline constexpr int kBufArea = 303;
inline constexpr int kStations = 40;
inline constexpr int kPageButtons = 20;
inline constexpr int kTimerMs = 10000;

// One control of the window: its value (a number, a date, a text or a
// logical, by what the control holds), its caption and its states.
struct Control {
  Value value;
  std::string caption;
  bool enabled = true;
  bool visible = true;
  bool read_only = false;
  bool red = false;    // a value out of range is shown red
  int max_length = 0;  // characters a text box takes; 0 no limit
  bool upper = false;  // typed letters become capitals
};

// Colours of the workstation buttons (RGB).
struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kGrey{224, 223, 227};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kLightBlue{0, 127, 255};

// A row of the purchase summary panel as the layout placed it.
struct VatRowPlace {
  bool shown = false;
  int y = 0;  // offset below the anchor, 22 points per shown row
};

class Desk {
 public:
  explicit Desk(Context& cx);
  ~Desk();
  Desk(const Desk&) = delete;
  Desk& operator=(const Desk&) = delete;

  Context& cx() { return cx_; }

  // --- controls
  Control& c(std::string_view name) {
    const NameMemo* ways = &name_memo_[memo_set(name.data()) * kMemoWays];
    for (size_t w = 0; w < kMemoWays; ++w)
      if (ways[w].at == name.data() && ways[w].names(name)) return *ways[w].control;
    return find_control(name);
  }
  bool has(const std::string& name) const { return controls_.count(name) != 0; }
  const std::map<std::string, Control>& controls() const { return controls_; }
  double num(std::string_view name);
  std::string text(std::string_view name);
  Date date(std::string_view name);
  bool flag(std::string_view name);
  void set(std::string_view name, Value v) { c(name).value = std::move(v); }
  void enable(std::initializer_list<const char*> names, bool on);
  void show(std::initializer_list<const char*> names, bool on);
  void set_read_only(std::initializer_list<const char*> names, bool on);

  // --- window state
  int warehouse() const { return pole_akt_; }
  int station() const;      // akt_stan_m
  bool registered() const;  // mm_rejestr
  // The state variables a line reads and sets, each reached through its
  // place: a line asks for them a dozen times.
  enum StateVar : size_t { kRejestr, kStation, kVatA, kNyf, kFix };
  vars::BoundVars& state_vars() const;
  const std::string& plik() const { return pole_plik_; }
  DateTime stamp() const { return pole_tm_; }
  void set_stamp(DateTime t) { pole_tm_ = t; }
  bool closed() const { return closed_; }
  int timer_interval() const { return timer_ms_; }
  void set_timer(int ms);
  // Called when the timer is set (the window starts its clock timer).
  std::function<void(int)> on_timer;
  // Called when the model wants the view to show it again.
  std::function<void()> on_changed;
  // Called when the window is to close.
  std::function<void()> on_close;
  std::string caption;
  double dew_krs = 0;
  std::string focus;    // the control that has the focus
  bool notref = false;  // pole_notref "X"
  int stop = 0;         // pole_stop

  // Workstation buttons of the page: captions and colours.
  std::array<std::string, kPageButtons> button_caption{};
  std::array<Rgb, kPageButtons> button_colour{};
  // Purchase summary panel: shown beside the narrowed grid.
  bool vat_panel = false;
  std::array<VatRowPlace, 16> vat_rows{};

  // --- opening and events (window/desk_open.cc)
  bool init();
  void activate();
  void deactivate() { set_timer(0); }
  void release();  // pole_end: closes, frees the workstation's row
  // Esc: the sale-price panel closes when shown, else the focus goes to "?".
  void key_escape();

  // --- workstations (window/workstations.cc)
  void pole_check();
  void page();                     // "<>"
  void click_station(int button);  // cmd_m<button>, 1..20
  void pole_stn(int n);
  void bt_logout();
  // The workstations table row of (warehouse, n), appended when missing.
  bool station_row(int n);

  // --- the document (window/document_state.cc)
  std::filesystem::path header_path() const;  // MAG_nn\doks\MA<plik> without extension
  std::filesystem::path work_file(const std::string& prefix, const std::string& ext) const;
  // How a header save reaches its file: at once, or, when the save changes
  // nothing but the sums of the lines of a document in preparation, at the
  // next save or when the workstation's files close (a workstation taken
  // after a crash counts its sums again from the lines).
  enum class HeaderSave { Now, SumsMayWait };
  // True when it found the document's supplier (supplier_ holds it): read
  // just now, or at the save before when only a line's sums moved.
  bool save_plk(const std::filesystem::path& path, HeaderSave how = HeaderSave::Now);
  void fun_zap_mag(HeaderSave how = HeaderSave::Now);
  bool read_header();
  // The header file brought up to date with a save that waited.
  void flush_header();
  void bt_new_dok();
  void bt_esc();
  // The header controls blank, as a new document or new work files have them.
  void clear_header();

  // --- the view (window/document_view.cc)
  void pole_ref();
  // `header_read`: the header file was read just now and is not read again.
  void pole_init(bool header_read = false);
  void pole_pok(bool header_read = false);
  // `supplier_read`: the document's supplier is in supplier_, as save_plk found it.
  void pole_zag(bool supplier_read = false);
  std::string number_label() const;

  // --- kinds and header (document/kinds.cc)
  void set_kind(const std::string& kind);
  void pole_def_ktr(double k);
  void bts_o();
  void check_source_document(bool typed);
  void due_button(int days);
  void payment_button(char letter);
  void date_typed();

  // --- lines (document/line_entry.cc)
  void bt_dopisz();
  void bt_popraw();
  void bt_usun();
  void bt_nowa();
  void pole_pok_poz();
  void grid_click();
  void totals();
  void clear_line_fields(bool keep_location = false);
  void index_typed();
  void index_left();
  // The goods lookup (document/goods_lookup.cc): the item k into the line fields.
  void pok_tow(double k);
  // The item picker "?" (get_tow); right: the latest stock listing, or on a
  // PZ. the supplier's open order lines.
  void bt_ind(bool right);

  // --- sale prices written to the stock cards (document/card_prices.cc)
  // Before the document's first write of item `ind`'s card (MG on it; `made`: a new card).
  void remember_card_prices(double ind, bool made);
  void card_prices_written(double ind);
  // The gross of a net retail price at the entry's VAT rate (exempt counts 0):
  // the card keeps both, so a new net price takes its gross along.
  double card_gross(double net);
  // The card's prices as they were before the document; false when none were kept.
  bool restore_card_prices(double ind);
  // The document of `kind` dropped: every card it wrote, and a word on those it cannot.
  void restore_all_card_prices(const std::string& kind);
  void forget_card_prices();

  // --- aids beside the line fields (document/price_aids.cc)
  std::string bt_ind_tip();
  void bt_tr();
  void taryfa_left();
  // The purchase price of a foreign line from its price, rate, duty and discount.
  void customs_price();
  void bt_cen();
  void close_price_history();
  void rate_tables();  // Command3
  // DKT: a copy of the lines for the supplier-order picker, tag dk1.
  void build_dkt();
  void drop_dkt();

  // --- switches and the line's contract (document/flags.cc)
  void bt_knot(bool right);
  void basis_field(bool vin);
  void vehicle_boxes();
  void ch_salon_clicked();
  void ch_wlasne_clicked();
  void ch_wlasne_changed(bool by_clerk, bool shape_basis = true);
  void ch_dnf_changed();
  void ch_prod_changed(bool by_clerk);
  // The service flag of the entry: location and quantity follow it.
  void usluga_set(const std::string& s);

  // --- lines from customer orders (document/order_lines.cc)
  void bt_zam();
  void pole_zam(const std::string& what);
  void take_order_line(uint32_t rec, double k);

  // --- currency, rate and costs (document/currency.cc)
  // The rate of the currency in pole_waluta; `typed` when the clerk typed it.
  void rate_lookup(bool typed = false);
  void currency_button(int n);  // bt_w1, bt_w2
  void koszt1_typed();
  void koszt2_typed();
  void koszt_left(int field);  // 1 pole_koszt1, 2 pole_koszt2
  // A right click on the lines of a PW.: the cost fields show as the price
  // rescale, the cursor in the złoty one.
  void grid_right_click();
  void cost_indicator();
  bool rescale_typed = false;  // a PW rescale waits for the field to be left

  // --- sale-price proposal (document/price_proposal.cc)
  void read_calc();
  void default_percentages();
  void cenar_left();
  // The retail (or wholesale) proposal from `base` into the entry and the panel.
  void propose(double base, bool wholesale);
  void prc_typed(bool wholesale);
  void prc_left();
  void colour_percentages();
  void mode_box(bool margin_box);  // ch_m or ch_n clicked (its value already changed)
  void display_option(int n);      // ch1..ch3 clicked (its value already changed)
  void cal_show(int v);
  // The panel left by Esc or its button: the focus to the retail price it proposed.
  void close_cal_panel();
  void cennik();  // Command2
  bool cal_panel = false;
  int cal_licz = 1;
  int cal_pok = 1;

  // --- purchase summary (registration/vat_panel.cc)
  void fill_vat();
  void pole_vat_ref();
  void ref_vats(int row);
  void net_typed(int row);
  void vat_typed(int row);
  void vat_label_double_click(int row);

  // --- registration (registration/registration.cc, window/desk_registration.cc)
  void bt_rej_dok();
  void bt_rej2();
  // Posts the document into warehouse w (a transfer with its target leg),
  // or its target leg alone into w - 100; stop 1 when it is not posted.
  // `issue`: a production receipt's component issue in the same posting;
  // `customer`: the customer whose orders the lines realise in it.
  void pole_rej_mag(int w, bool issue = false, double customer = 0);
  // The document as StockRegistration takes it, for pole_rej_mag(w).
  StockDocument registration_snapshot(int w);
  // Inside the posting: the number shown, the header file (journaled) and,
  // `whole`, the workstation row marked registered. False: undo it.
  bool mark_registered(const PostedNumber& n, bool whole);
  // The component issue of a production receipt alone, from warehouse w
  // (StockRegistration::issue_components); stop 1 when it is not posted.
  void pole_rej_jux(int w);
  // The registration of an order to a work order (ZL.).
  // False when no number or entry could be had (nothing written).
  bool rej_zl();

  // --- printing (window/desk_printing.cc, DocumentPrint in registration/printing.h)
  void pole_druk(int v);
  // A job goes to this PDF file instead of a printer when it is set.
  std::filesystem::path pdf_file;
  // The layouts printed so far, in order (one per copy and layout).
  std::vector<std::string> printed_layouts;
  // "<number> z dnia: <date> wg: <source> z dnia: <date>" of the document.
  std::string receipt_description();

  // Messages through the dialog service.
  void tell(const std::string& text, const std::string& title, int seconds = 0);
  bool ask(const std::string& text, const std::string& title);

  // Runs a routine of another subsystem by name (its notice while not built).
  Value run_named(const std::string& name, std::vector<Value> args = {});

  void changed() {
    if (on_changed) on_changed();
  }

 private:
  void declare_controls();
  void take_station(int n);
  bool new_work_files(int n);
  bool open_templates();
  void close_work_areas();
  // The header variables into the header file as they stand.
  void write_plk(const std::filesystem::path& path, HeaderSave how);
  // Variable i of `vars` set by the desk itself: the header's next save
  // compares it alone, where nothing else changed a variable meanwhile.
  void own_set(vars::BoundVars& vars, size_t i, Value v);
  // Around the line sums' sets (no header variable but sums among them).
  void sums_set(uint64_t changes_before);
  bool write_header_bytes(const std::filesystem::path& path, const std::string& bytes);
  std::string waiting_bytes() const;  // of the save that waited

  Context& cx_;
  std::map<std::string, Control> controls_;
  // Each control found by a hash, not a walk of the map (nodes stay put).
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view n) const { return std::hash<std::string_view>{}(n); }
  };
  std::unordered_map<std::string, Control*, NameHash, std::equal_to<>> control_at_;
  // Names are mostly literals of a few call sites, asked for many times a
  // line: the place of the name's text finds its control without hashing it
  // (the text is compared, so a reused buffer with another name misses).
  struct NameMemo {
    const char* at = nullptr;
    const std::string* name = nullptr;
    Control* control = nullptr;
    // The kept name is `n`: compared a word at a time, the names being a
    // dozen letters (no call to memcmp at each of a line's many lookups).
    bool names(std::string_view n) const {
      if (!name || name->size() != n.size()) return false;
      const char* a = name->data();
      const char* b = n.data();
      const size_t len = n.size();
      auto word = [](const char* p) {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
      };
      if (len >= 8) {
        for (size_t i = 0; i + 8 < len; i += 8)
          if (word(a + i) != word(b + i)) return false;
        return word(a + len - 8) == word(b + len - 8);
      }
      for (size_t i = 0; i < len; ++i)
        if (a[i] != b[i]) return false;
      return true;
    }
  };
  // A line asks for some hundred and fifty names: two ways a set keep two
  // names that fall on the same set from driving each other out.
  static constexpr size_t kMemoSets = 1024, kMemoWays = 2;
  std::array<NameMemo, kMemoSets * kMemoWays> name_memo_{};
  // Literals lie a few bytes apart: their places are spread over the memo.
  static size_t memo_set(const char* at) {
    static_assert(kMemoSets == size_t{1} << 10);
    return (reinterpret_cast<uintptr_t>(at) * 0x9E3779B97F4A7C15ull) >> 54;
  }
  Control& find_control(std::string_view name);
  // Controls a routine of every line reads, found by name once: the map's
  // nodes stay where they are while the desk lives.
  struct Bound {
    std::vector<Control*> at;
    Control& operator[](size_t i) const { return *at[i]; }
    // As num(), text(), date() and flag() read a control by name.
    double num(size_t i) const {
      const Value& v = at[i]->value;
      return v.is_number() ? v.number() : 0;
    }
    std::string text(size_t i) const {
      const Value& v = at[i]->value;
      return v.is_text() ? v.text() : std::string();
    }
    // The text where it is, while the control keeps it.
    std::string_view view(size_t i) const {
      const Value& v = at[i]->value;
      return v.is_text() ? std::string_view(v.text()) : std::string_view();
    }
    Date date(size_t i) const {
      const Value& v = at[i]->value;
      return v.is_date() ? v.date() : Date();
    }
    bool flag(size_t i) const {
      const Value& v = at[i]->value;
      return v.is_logical() && v.logical();
    }
  };
  const Bound& bind(Bound& b, std::span<const char* const> names) {
    if (b.at.size() != names.size()) {
      b.at.clear();
      for (const char* n : names) b.at.push_back(&c(n));
    }
    return b;
  }
  Bound header_controls_, totals_controls_, rate_boxes_, line_controls_, cleared_controls_,
      view_controls_, line_buttons_, kind_buttons_;
  int pole_akt_ = 0;
  // The workstations' folder as found on disk, and the name it was found by.
  mutable std::filesystem::path work_folder_;
  mutable std::string work_folder_name_;
  // Each line's numbers as the totals last decoded them, with the record's
  // bytes they came from: a line not changed since is not decoded again.
  struct CountedLine {
    std::string raw;
    double ilosc = 0, cenar = 0, cenat = 0, cenaz = 0, vat = 0;
  };
  std::map<uint32_t, CountedLine> counted_;
  uint64_t counted_opening_ = 0;  // the opening of DOK they belong to
  // The sums kept line by line; walk_totals where they cannot be.
  std::unique_ptr<LineTotals> line_totals_;
  LineSums walk_totals(store::WorkArea& dok, bool prep);
  std::string pole_plik_;
  std::string shown_plik_;  // the work files whose header the controls show
  // The header file as last written (its variables but the line sums) and
  // the variables of a save that waited.
  struct HeaderFile {
    std::filesystem::path path;
    std::vector<vars::NamedVariable> rest;
    std::vector<vars::NamedVariable> waiting;
    bool waits = false;
    // The variables' layout each list's names were taken in.
    uint64_t rest_layout = ~uint64_t{0}, waiting_layout = ~uint64_t{0};
    // Each scalar of `rest` beside the variable it was written from, in the
    // layout of rest_layout (empty with an array among them): a line's save
    // compares these pairs, not the items by name.
    std::vector<std::pair<const Value*, const Value*>> rest_pairs;
    bool pairs = false;
    // The count of value changes (value_changes.h) under which the
    // variables but the sums were last seen to be `rest`: while it stands,
    // only those the desk set itself since (`touched`, places in the store)
    // need a compare.
    uint64_t rest_changes = ~uint64_t{0};
    std::vector<const Value*> touched;
    // rest_pairs ordered by the store's place, to find a touched one's pair.
    std::vector<std::pair<const Value*, const Value*>> by_place;
    // Each sum of `waiting` beside the variable it is copied from, in the
    // layout of waiting_layout (empty with an array among them).
    std::vector<std::pair<Value*, const Value*>> sum_pairs;
  };
  HeaderFile header_file_;
  // The header path last found, and what it was found for.
  struct HeaderPlace {
    int warehouse = 0;
    std::string plik;
    std::filesystem::path data_dir, path;
  };
  HeaderPlace header_place_;
  // Which of the mm_* variables (in their order) are line sums, for the
  // variable layout it was found in.
  struct SumItems {
    uint64_t layout = ~uint64_t{0};
    std::vector<char> sum;
    std::vector<size_t> at;  // the places of the sums
  };
  SumItems sum_items_;
  // The mm_* variables a header save writes, as chosen in the variable
  // layout they were chosen in: the choice holds while no variable comes
  // or goes, and a line's save need not walk the store for it.
  struct HeaderItems {
    uint64_t layout = ~uint64_t{0};
    std::vector<vars::MemItem> items;
  };
  HeaderItems header_items_;
  // The variables the totals and the header save set at every line.
  std::unique_ptr<vars::BoundVars> sum_vars_, header_vars_;
  mutable std::unique_ptr<vars::BoundVars> state_vars_;
  // The supplier as a save of the header last found it (names, status):
  // a save of a line's sums takes them from here, every other save reads
  // the supplier again.
  struct SupplierRead {
    bool valid = false;
    double code = 0;
    uint64_t opening = 0;  // the opening of DST it was read from
    std::string names[4];
    std::string status;
  };
  SupplierRead supplier_;
  // The supplier table's area, found again when tables open or close.
  struct AreaFound {
    uint64_t layout = ~uint64_t{0};
    store::WorkArea* wa = nullptr;
  };
  AreaFound dst_area_;
  // Field numbers of the names a line's append writes, for one opening of
  // the table: found once, not by name at every line.
  struct AppendFields {
    uint64_t opening = 0;
    std::vector<const char*> names;  // as the caller keeps them
    std::vector<int> at;
    // The line's values by field number, set in place: their room stays
    // from line to line.
    std::vector<std::pair<int, Value>> assign;
    store::WorkArea* wa = nullptr;  // from line_values() to append_line()
  };
  AppendFields dok_append_, mg_append_;
  // The values of a line for `alias`, one per name in its order, each with
  // its field's number; the caller sets every one of them.
  std::vector<std::pair<int, Value>>& line_values(const char* alias, AppendFields& known,
                                                  std::span<const char* const> names);
  // APPEND BLANK and REPLACE of the names line_values() took with the
  // values set there, into `alias` as one change; false when the append or
  // the replace fails. The values are moved from.
  bool append_line(const char* alias, AppendFields& known);
  struct CardPrices {
    bool made = false;  // the document made the card
    double cenas = 0, cenab = 0, cenar = 0, wrote_cenas = 0, wrote_cenar = 0;
  };
  std::map<int, std::map<double, CardPrices>> card_before_;  // by workstation, by item
  // The current card's sale prices read by field number (kCenas, kCenab,
  // kCenar), for the layout of tables they were found in.
  enum : size_t { kCenas, kCenab, kCenar };
  store::BoundFields& card_prices();
  std::unique_ptr<store::BoundFields> card_prices_;
  uint64_t card_prices_layout_ = ~uint64_t{0};
  DateTime pole_tm_;
  bool closed_ = false;
  int timer_ms_ = 0;
  int info_timer_ = 0;  // hides the rate warning
};

// Two digits with a leading zero ("03").
std::string two(int n);
// The kinds of document the window knows, in the order of their buttons.
const std::vector<std::string>& kinds();
// Whether a kind's lines reserve available stock as they are entered.
bool reserving_kind(Context& cx, const std::string& kind);
// The read button's caption "Czytaj z pliku" in the user's language ("aus
// Datei" for glob_lang "DE"); its other caption has no German form.
std::string read_caption(Context& cx, const std::string& polish);

}  // namespace qel::stock
