/*
 * Runs the product picker on the open tables: open settles whether the rows come from DF or CN and
 * creates the substitute cursors, and close undoes it. State passes between calls in three places:
 * highlighted_ decides which tag search uses and whether panel builds the substitute lists,
 * last_panel_ supplies the stock that log_search records, and glob_indeks carries a product to and
 * from other windows. In bill-of-materials mode panel and confirm first move CN to the DF row's
 * product.
 */
#include "catalogue/picker/picker_core.h"

#include <QApplication>

#include "catalogue/picker/open_named.h"
#include "catalogue/picker/scanner_file.h"
#include "catalogue/picker/picker_work_cursor.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/areas.h"
#include "shell/settings/folder_settings.h"
#include "trade/trade_env.h"

namespace qel::catalogue {
namespace {

using trade::num;
using trade::txt;

constexpr double kIndexWidth = 8;

bool open_alias(store::Session& s, const char* alias) {
  return trade::is_open(s, alias);
}

// SEEK in the catalogue's current order; the order stays.
bool seek_cn(store::Session& s, const Value& key) {
  store::WorkArea* wa = s.area("CN");
  return wa && s.seek(*wa, key);
}

void set_cn_order(store::Session& s, int tag) {
  if (store::WorkArea* wa = s.area("CN")) s.set_order(*wa, tag);
}

}  // namespace

// The digit in a caption is the button's place in the row, not its tag: "Ozn.dost.(3)" selects
// order 6 and "Inf.1(4)" selects order 3.
const OrderButton (&order_buttons())[6] {
  static const OrderButton kButtons[6] = {
      {"bt_ind", "Indeks(1)", "Indeks(1)", kOrderIndex},
      {"bt_ozn", "Oznaczenie(2)", "Bezeichn.(2)", kOrderCode},
      {"bt_dst", "Ozn.dost.(3)", "Ozn.dost.(3)", kOrderSupplierCode},
      {"bt_inf1", "Inf.1(4)", "Inf.1(4)", kOrderInfo1},
      {"bt_inf2", "Inf.2(5)", "Inf.2(5)", kOrderInfo2},
      {"bt_naz", "Nazwa(6)", "Name(6)", kOrderName}};
  return kButtons;
}

PickerCore::PickerCore(Context& cx) : cx_(cx) {}

PickerCore::~PickerCore() {
  close();
}

// DF becomes the source as soon as it is open with one row; the scan stops at the first. typ_get
// counts only when exactly three arguments came, otherwise it is "T".
void PickerCore::open(int arg_count, const std::string& typ_zap, const std::string& typ_get) {
  store::Session& s = *cx_.session;
  store::AreaGuard guard(s);
  typ_zap_ = typ_zap;
  typ_get_ = arg_count == 3 ? typ_get : "T";
  source_ = Source::Catalogue;
  if (store::WorkArea* df = s.area("DF")) {
    bool any = false;
    s.scan(*df, [&] { return any = true, false; });
    if (any) source_ = Source::BillOfMaterials;
  }
  if (source_ == Source::Catalogue && open_alias(s, "CN")) {
    store::WorkArea* cn = s.area("CN");
    opening_order_ = s.order_number(*cn);
    const double ind = trade::var_num(cx_, "glob_indeks");
    if (ind != 0) trade::seek_index(s, "CN", ind);
    int z = static_cast<int>(trade::var_num(cx_, "z_ord", kOrderCode));
    if (z < 1 || z > 6) z = kOrderCode;
    trade::set_var(cx_, "z_ord", Value(z));
    s.set_order(*cn, z);
    highlighted_ = z;
  } else if (source_ == Source::BillOfMaterials) {
    highlighted_ = kOrderSubstitute;
    s.go_top("DF");
  }
  create_substitute_cursors(cx_);
  open_ = true;
}

// Clearing open_ first makes a second call do nothing, so an explicit close followed by the
// destructor undoes things once. CN's order is restored only in catalogue mode, since open records
// it only there.
void PickerCore::close() {
  if (!open_ || !cx_.session) return;
  open_ = false;
  close_substitute_cursors(cx_);
  if (source_ == Source::Catalogue) set_cn_order(*cx_.session, opening_order_);
}

void PickerCore::choose_order(int order) {
  if (source_ == Source::BillOfMaterials) return;
  highlighted_ = order;
  trade::set_var(cx_, "z_ord", Value(order));
  set_cn_order(*cx_.session, order);
}

// highlighted_ and z_ord stay as they were, so the next search goes back to the highlighted
// button's tag.
void PickerCore::sort_by_tag(int tag) {
  set_cn_order(*cx_.session, tag);
}

// Only index order can report not_found; in the other orders the seek's result is dropped. In
// index order a text whose value is 0 or less makes no seek, so both flags stay false.
SearchOutcome PickerCore::search(const std::string& typed) {
  SearchOutcome out;
  store::Session& s = *cx_.session;
  store::AreaGuard guard(s);
  if (!open_alias(s, "CN")) return out;
  const std::string t = text::alltrim(typed);
  const bool at_end = s.eof("CN");
  const uint32_t back = s.recno("CN");
  set_cn_order(s, highlighted_);
  if (highlighted_ != kOrderIndex) {
    out.searched = true;
    seek_cn(s, Value(t));
    return out;
  }
  const double n = text::val(t);
  if (n <= 0) return out;
  out.searched = true;
  if (seek_cn(s, Value(text::str(n, kIndexWidth)))) return out;
  // A label's eighth digit may be a check digit.
  const double seven = text::val(text::left(t, 7));
  // Example: 12345678 is first sought whole, and only if that fails is 1234567 sought. The length
  // is that of the typed text, so a leading zero counts as a digit.
  if (text::length(t) == 8 && seven != 0 && seek_cn(s, Value(text::str(seven, kIndexWidth))))
    return out;
  out.not_found = true;
  // A failed seek must not lose the user's row. Past the end there is no record to return to, so
  // that state is made again by stepping one beyond the last record.
  if (at_end)
    s.go_bottom("CN"), s.skip(1, "CN");
  else
    s.go(back, "CN");
  return out;
}

void PickerCore::stand_on_df_item() {
  store::Session& s = *cx_.session;
  if (source_ != Source::BillOfMaterials || !open_alias(s, "DF") || !open_alias(s, "CN")) return;
  const double ind = s.eof("DF") ? 0 : num(s, "DF", "indeks");
  trade::seek_in(s, "CN", 1, Value(text::str(ind, kIndexWidth)));
}

double PickerCore::current_index() {
  store::Session& s = *cx_.session;
  if (source_ == Source::BillOfMaterials)
    return open_alias(s, "DF") && !s.eof("DF") ? num(s, "DF", "indeks") : 0;
  return open_alias(s, "CN") && !s.eof("CN") ? num(s, "CN", "indeks") : 0;
}

// All nine variables are written even when CN has no current product, then as blanks and zeros, so
// no value of an earlier pick stays behind. glob_cenab comes from MG and is 0 without a card
// there.
void PickerCore::confirm() {
  store::Session& s = *cx_.session;
  store::AreaGuard guard(s);
  stand_on_df_item();
  const bool none = !open_alias(s, "CN") || s.eof("CN");
  auto t = [&](const char* f) { return none ? std::string() : txt(s, "CN", f); };
  const double ind = none ? 0 : num(s, "CN", "indeks");
  trade::set_var(cx_, "glob_indeks", Value(ind, 0));
  trade::set_var(cx_, "glob_nazwa_1", Value(t("nazwa")));
  trade::set_var(cx_, "glob_nazwa_2", Value(t("nazwa_brd")));
  trade::set_var(cx_, "glob_kod_prod", Value(t("kod_prod")));
  trade::set_var(cx_, "glob_kod_dostaw", Value(t("kod_dostaw")));
  trade::set_var(cx_, "glob_vat", Value(none ? 0.0 : num(s, "CN", "vat"), 0));
  trade::set_var(cx_, "glob_pkwiu", Value(t("pkwiu")));
  trade::set_var(cx_, "glob_jm", Value(t("jedn_miary")));
  double cenab = 0;
  if (!none && open_alias(s, "MG")) {
    shell::lib::RecordGuard keep(s, "MG");
    if (trade::seek_index(s, "MG", ind)) cenab = num(s, "MG", "cenab");
  }
  trade::set_var(cx_, "glob_cenab", Value(cenab, 2));
}

PanelData PickerCore::panel(int kind, const std::string& search_text) {
  store::Session& s = *cx_.session;
  store::AreaGuard guard(s);
  stand_on_df_item();
  last_panel_ = read_panel(cx_);
  if (kind == 1 && highlighted_ != kOrderIndex) {
    if (has_pairs(cx_, last_panel_.kod_prod)) {
      build_closure(cx_, last_panel_.kod_prod);
    } else {
      // Without pairs build_closure is not called, so the rows of the product shown before are
      // cleared here.
      for (const char* a : {kClosureCursor, kReverseCursor})
        if (open_alias(s, a)) s.zap(a);
    }
    // Has to follow build_closure, which empties the reverse cursor too. It goes by the typed
    // text, not by the current product.
    build_reverse(cx_, search_text);
  }
  return last_panel_;
}

// Writes a row to SG only for a search in code order whose text is found in CEN_ZEW, with
// test_grad on and a context other than X, ZD or M. stan is the last panel's figure, or -999 if
// that product had no stock card.
bool PickerCore::log_search(const std::string& typed, bool on_escape) {
  store::Session& s = *cx_.session;
  store::AreaGuard guard(s);
  const std::string ctx = text::alltrim(typ_zap_);
  if (ctx == "X" || ctx == "ZD" || ctx == "M") return false;
  if (!open_alias(s, "CEN_ZEW") || !open_alias(s, "SG") || !trade::var_flag(cx_, "test_grad"))
    return false;
  if (highlighted_ != kOrderCode) return false;
  const std::string t = text::alltrim(typed);
  if (t.empty() || (on_escape && t == last_logged_)) return false;
  {
    shell::lib::RecordGuard keep(s, "CEN_ZEW");
    store::WorkArea* cz = s.area("CEN_ZEW");
    shell::lib::OrderGuard order(s, *cz, 1);
    if (!order.ok() || !s.seek(*cz, Value(t))) return false;
  }
  if (!s.append_blank("SG")) return false;
  s.replace("SG", {{"magazyn", Value(trade::var_num(cx_, "mag_akt"), 0)},
                   {"kod_prod", Value(t)},
                   {"ilosc", Value(-999.0)},
                   {"stan", Value(last_panel_.found ? last_panel_.stan_dp : -999.0)},
                   {"user", Value(trade::var_text(cx_, "has_user"))},
                   {"time_rej", Value(cx_.clock().now())},
                   {"status", Value("OK")},
                   {"typ_zap", Value(typ_zap_)}});
  play_sound("3.MEM");
  // Remembered on focus loss only: a later Esc with the same text adds no second row.
  if (!on_escape) last_logged_ = t;
  return true;
}

void PickerCore::play_sound(const std::string& file) {
  const auto path = shell::settings::file_in(cx_.data_dir(), file);
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return;
  ++sounds_;
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

void PickerCore::nonzero_stock(const std::string& search_text) {
  store::Session& s = *cx_.session;
  store::AreaGuard guard(s);
  if (!open_alias(s, "CN")) return;
  store::WorkArea* cn = s.area("CN");
  const int order = s.order_number(*cn);
  const double ind = s.eof("CN") ? 0 : num(s, "CN", "indeks");
  // 0 marks no choice: if pok_mag leaves it, the index from before the call is put back.
  trade::set_var(cx_, "glob_indeks", Value(0));
  open_named(cx_, "pok_mag",
             {Value(trade::var_num(cx_, "mag_akt"), 0), Value(text::alltrim(search_text))});
  if (trade::var_num(cx_, "glob_indeks") == 0) trade::set_var(cx_, "glob_indeks", Value(ind, 0));
  const double want = trade::var_num(cx_, "glob_indeks");
  // CN is moved only if it is not on the wanted product already. The record found is noted before
  // the order is restored and then gone to by number; a failed seek returns CN to where it stood.
  if (s.eof("CN") || num(s, "CN", "indeks") != want) {
    const bool at_end = s.eof("CN");
    const uint32_t back = s.recno("CN");
    const bool found = trade::seek_index(s, "CN", want);
    const uint32_t rec = s.recno("CN");
    s.set_order(*cn, order);
    if (found)
      s.go(rec, "CN");
    else if (at_end)
      s.go_bottom("CN"), s.skip(1, "CN");
    else
      s.go(back, "CN");
  }
}

void PickerCore::price_list(const std::string& search_text) {
  store::Session& s = *cx_.session;
  store::AreaGuard guard(s);
  if (cx_.windows) cx_.windows->close("cz_obj");
  trade::set_var(cx_, "glob_indeks", Value(0));
  open_named(cx_, "cen_zew", {Value(search_text), Value(1)});
  const double ind = trade::var_num(cx_, "glob_indeks");
  if (ind != 0 && open_alias(s, "CN")) trade::seek_index(s, "CN", ind);
}

std::filesystem::path PickerCore::scanner_folder() const {
  return shell::settings::native_folder(cx_, kScannerFolder);
}

std::optional<std::string> PickerCore::poll_scanner(bool& folder_missing) {
  return read_scan(cx_, scanner_folder(), folder_missing);
}

}  // namespace qel::catalogue
