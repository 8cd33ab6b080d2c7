// The document of the workstation: the header variables mm_* and their
// file, starting a new document and dropping one with the stock it reserved.
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "data/run_state.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/vars/name_pattern.h"
#include "platform/vars/var_store.h"
#include "platform/vars/bound_vars.h"
#include "stock/window/desk.h"
#include "trade/documents/header_sets.h"
#include "trade/trade_env.h"

namespace qel::stock {

using trade::set_var;

std::filesystem::path Desk::header_path() const {
  return work_file("MA", "");
}

namespace {

std::string first_letter(const std::string& s) {
  return s.empty() ? std::string() : s.substr(0, 1);
}

const std::string kNoText;

// The same kind, value and decimals, a number to its last bit (-0 is not 0):
// what assigning `b` to `a` would leave in `a`.
bool same_exactly(const Value& a, const Value& b) {
  if (a.kind() != b.kind() || a.decimals() != b.decimals()) return false;
  if (a.is_number()) {
    const double x = a.number(), y = b.number();
    return std::memcmp(&x, &y, sizeof x) == 0;
  }
  return a == b;
}

}  // namespace

bool Desk::save_plk(const std::filesystem::path& path, HeaderSave how) {
  store::Session& s = *cx_.session;
  // Work files whose header the controls do not show yet (new ones, or a
  // workstation being taken) keep their own header: the controls still hold
  // the previous workstation's document.
  if (pole_plik_ != shown_plik_ && path == header_path()) return write_plk(path, how), false;
  const std::string kind = text("pole_typ");
  // Set at every save, each found by name once (made in this order where
  // missing, as by name).
  static const char* const kNames[] = {
      "mm_data",   "mm_ktr",    "mm_ktr_1",  "mm_ktr_2",    "mm_ktr_3",     "mm_ktr_4",
      "mm_nip",    "mm_termin", "mm_uw1",    "mm_uwagi",    "mm_numer",     "mm_rok",
      "mm_litera", "mm_waluta", "mm_kurs",   "mm_kurs2",    "mm_tab",       "mm_tab2",
      "mm_tabd",   "mm_tabd2",  "mm_rodzaj", "mm_data_dok", "mm_dok",       "mm_forma",
      "mm_system", "mm_dnf",    "mm_prod",   "mm_nyf",      "mm_koszt_dew", "mm_koszt"};
  enum : size_t {
    kData,
    kKtr,
    kKtr1,
    kKtr2,
    kKtr3,
    kKtr4,
    kNip,
    kTermin,
    kUw1,
    kUwagi,
    kNumer,
    kRok,
    kLitera,
    kWaluta,
    kKurs,
    kKurs2,
    kTab,
    kTab2,
    kTabd,
    kTabd2,
    kRodzaj,
    kDataDok,
    kDok,
    kForma,
    kSystem,
    kDnf,
    kProd,
    kNyf,
    kKosztDew,
    kKoszt
  };
  static_assert(std::size(kNames) == kKoszt + 1);
  if (!header_vars_)
    header_vars_ = std::make_unique<vars::BoundVars>(
        std::vector<std::string>(std::begin(kNames), std::end(kNames)));
  vars::BoundVars& vars = *header_vars_;
  // A variable that holds the value already is left as it is: a save at
  // every line would otherwise copy every text of the header twice.
  auto put = [&](size_t k, Value v) {
    if (const Value* at = vars.get(cx_, k); !at || !same_exactly(*at, v))
      vars.set(cx_, k, std::move(v));
  };
  auto put_text = [&](size_t k, std::string_view control) {
    const Value& shown = c(control).value;
    const std::string& t = shown.is_text() ? shown.text() : kNoText;
    if (const Value* at = vars.get(cx_, k);
        at && at->is_text() && at->decimals() == -1 && at->text() == t)
      return;
    vars.set(cx_, k, Value(t));
  };
  put(kData, Value(date("pole_data")));
  put(kKtr, Value(num("pole_ktr"), 0));
  std::string names[4];  // the supplier's, the category's or those typed
  const std::string shortk = kind.substr(0, 2);
  const bool category =
      kind == "PW." || kind == "PWK" || kind == "RW." || kind == "RWK" || kind.starts_with("MM");
  bool supplier_read = false;
  if (shortk == "PZ") {
    const double code = num("pole_ktr");
    const store::WorkArea* dst = s.area("DST");
    SupplierRead& kept = supplier_;
    // A line's sums change nothing of the supplier: the one the save before
    // found serves, without seeking it again at every line.
    if (!(how == HeaderSave::SumsMayWait && kept.valid && kept.code == code && dst &&
          kept.opening == dst->opening)) {
      // No supplier has the code 0: a document without one keeps no names.
      const bool found = code != 0 && seek_code(s, "DST", code);
      static const char* const kSupplierNames[] = {"nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4"};
      kept = {found && dst, code, dst ? dst->opening : 0, {}, {}};
      for (int i = 0; i < 4 && found; ++i) kept.names[i] = trade::txt(s, "DST", kSupplierNames[i]);
      if (found) kept.status = trade::txt(s, "DST", "status");
    }
    supplier_read = kept.valid;
    for (int i = 0; i < 4; ++i) names[i] = kept.valid ? kept.names[i] : std::string();
  } else if (category && !(kind == "PW." && flag("ch_prod"))) {
    const std::string key = shortk + text::str(num("pole_ktr"), 4);
    const bool found = trade::seek_in(s, "HIB_DEK", 1, Value(key));
    names[0] = found ? trade::txt(s, "HIB_DEK", "nazwa") : std::string();
  } else {
    names[0] = text("pole_odb1"), names[1] = text("pole_odb2");
    names[2] = text("pole_odb3"), names[3] = text("pole_odb4");
  }
  put(kKtr1, Value(std::move(names[0])));
  put(kKtr2, Value(std::move(names[1])));
  put(kKtr3, Value(std::move(names[2])));
  put(kKtr4, Value(std::move(names[3])));
  put_text(kNip, "pole_nip");
  put(kTermin, Value(date("pole_termin")));
  put_text(kUw1, "pole_uwagi");
  put_text(kUwagi, "pole_uwagi");
  put(kNumer, Value(num("pole_nr"), 0));
  put(kRok, Value(num("pole_rr"), 0));
  put_text(kLitera, "pole_op");
  put_text(kWaluta, "pole_waluta");
  put(kKurs, Value(num("pole_kurs")));
  put(kKurs2, Value(num("pole_kurs")));
  put_text(kTab, "pole_tab");
  put_text(kTab2, "pole_tab2");
  put(kTabd, Value(date("pole_tabd")));
  put(kTabd2, Value(date("pole_tabd2")));
  put_text(kRodzaj, "pole_typ");
  put(kDataDok, Value(date("pole_datas")));
  put_text(kDok, "pole_dok");
  put(kForma, Value(first_letter(c("lab_forma").caption)));
  put_text(kSystem, "pole_system");
  put(kDnf, Value(flag("ch_dnf") ? "T" : "N"));
  put(kProd, Value(flag("ch_prod") ? "T" : ""));
  put(kNyf, Value(flag("ch_wlasne") && shortk == "PZ" ? "T" : "N"));
  put(kKosztDew, Value(num("pole_koszt1")));
  put(kKoszt, Value(num("pole_koszt2")));
  write_plk(path, how);
  return supplier_read;
}

namespace {

// The header variables the totals of the lines set.
bool line_sum(std::string_view name) {
  static const std::unordered_set<std::string> sums = [] {
    std::unordered_set<std::string> n = {"mm_netto", "mm_vat", "mm_brutto", "mm_nettop",
                                         "mm_nettot"};
    for (const auto& k : trade::kRateSuffixes) n.insert("mm_r" + std::string(k));
    for (int r : trade::kTaxedRates) n.insert("mm_v" + std::to_string(r));
    return n;
  }();
  return sums.count(vars::fold_name(name)) != 0;
}

// Equal values that a file holds alike: the decimals of numbers count too.
bool same_value(const Value& a, const Value& b) {
  return a == b && a.decimals() == b.decimals();
}

bool same_variable(const vars::Variable& a, const vars::Variable& b) {
  if (a.scalar() && b.scalar()) return same_value(*a.scalar(), *b.scalar());
  const vars::Array* x = a.array();
  const vars::Array* y = b.array();
  if (!x || !y || !(*x == *y)) return false;
  for (size_t i = 0; i < x->cells().size(); ++i)
    if (!same_value(x->cells()[i], y->cells()[i])) return false;
  return true;
}

// The header variables but the line sums (`sum`, by item) are those last written.
// `names_same`: no variable came or went since, so the names are those.
bool same_rest(const std::vector<vars::MemItem>& items, const std::vector<bool>& sum,
               const std::vector<vars::NamedVariable>& written, bool names_same) {
  size_t k = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const vars::MemItem& it = items[i];
    if (sum[i]) continue;
    if (k == written.size() || (!names_same && written[k].name != it.name) ||
        !same_variable(written[k].var, *it.var))
      return false;
    ++k;
  }
  return k == written.size();
}

std::filesystem::path mem_file(const std::filesystem::path& path) {
  std::filesystem::path file = path;
  file += ".MEM";
  return file;
}

}  // namespace

void Desk::write_plk(const std::filesystem::path& path, HeaderSave how) {
  // Every change is in the files already (the store writes through); forcing
  // every open table to disk at each line would cost far more than the line.
  if (header_items_.layout != cx_.vars->layout()) {
    header_items_.items = cx_.vars->chosen(vars::Selection::like("mm_*"));
    header_items_.layout = cx_.vars->layout();
  }
  const std::vector<vars::MemItem>& items = header_items_.items;
  // Which items are line sums holds while no variable comes or goes.
  if (sum_items_.layout != cx_.vars->layout() || sum_items_.sum.size() != items.size()) {
    sum_items_.layout = cx_.vars->layout();
    sum_items_.sum.clear();
    for (const vars::MemItem& it : items) sum_items_.sum.push_back(line_sum(it.name));
  }
  // Only the sums of a line moved: the file is rewritten later, not per line.
  const bool rest_layout = header_file_.rest_layout == cx_.vars->layout();
  auto rest_same = [&] {
    if (!rest_layout || !header_file_.pairs)
      return same_rest(items, sum_items_.sum, header_file_.rest, rest_layout);
    for (const auto& [now, was] : header_file_.rest_pairs)
      if (!same_value(*now, *was)) return false;
    return true;
  };
  if (how == HeaderSave::SumsMayWait && !registered() && path == header_file_.path &&
      rest_same()) {
    std::vector<vars::NamedVariable>& w = header_file_.waiting;
    // The same names as the save before: the values taken in place.
    bool same_names = w.size() == items.size();
    if (header_file_.waiting_layout != cx_.vars->layout())
      for (size_t i = 0; same_names && i < items.size(); ++i)
        same_names = w[i].name == items[i].name;
    if (same_names) {
      for (size_t i = 0; i < items.size(); ++i) {
        if (!sum_items_.sum[i]) continue;
        Value* to = w[i].var.scalar();
        const Value* from = items[i].var->scalar();
        if (to && from)
          *to = *from;  // into the room the text had
        else
          w[i].var = *items[i].var;
      }
    } else {
      w.clear();
      for (const vars::MemItem& it : items) w.push_back({std::string(it.name), *it.var});
    }
    header_file_.waiting_layout = cx_.vars->layout();
    header_file_.waits = true;
    return;
  }
  if (path != header_file_.path) flush_header();
  header_file_ = {};
  if (!write_header_bytes(path, vars::write_mem(items))) return;
  header_file_.path = path;
  header_file_.rest_layout = cx_.vars->layout();
  for (size_t i = 0; i < items.size(); ++i)
    if (!sum_items_.sum[i])
      header_file_.rest.push_back({std::string(items[i].name), *items[i].var});
  // The pairs point into `rest` as it now stands and into the store's
  // variables of this layout.
  header_file_.pairs = true;
  for (size_t i = 0, k = 0; i < items.size() && header_file_.pairs; ++i) {
    if (sum_items_.sum[i]) continue;
    const Value* now = items[i].var->scalar();
    const Value* was = header_file_.rest[k++].var.scalar();
    header_file_.pairs = now && was;
    header_file_.rest_pairs.emplace_back(now, was);
  }
  if (!header_file_.pairs) header_file_.rest_pairs.clear();
}

std::string Desk::waiting_bytes() const {
  std::vector<vars::MemItem> items;
  items.reserve(header_file_.waiting.size());
  for (const vars::NamedVariable& v : header_file_.waiting) items.push_back({v.name, &v.var});
  return vars::write_mem(items);
}

bool Desk::write_header_bytes(const std::filesystem::path& path, const std::string& bytes) {
  const std::string back = data::text_var(cx_, "glob_file");
  data::set_text_var(cx_, "glob_file", "plik MEM");
  const bool ok = cx_.vars->save_bytes(mem_file(path), bytes);
  data::set_text_var(cx_, "glob_file", back);
  return ok;
}

void Desk::flush_header() {
  if (!header_file_.waits) return;
  header_file_.waits = false;
  if (!write_header_bytes(header_file_.path, waiting_bytes())) header_file_ = {};
}

void Desk::fun_zap_mag(HeaderSave how) {
  if (station() == 0 || pole_plik_.empty() || pole_plik_ == "x") return;
  // A save that may wait writes nothing: the path found for the same
  // workstation files is good for it, without looking at the folder again.
  HeaderPlace& at = header_place_;
  if (how == HeaderSave::Now || at.warehouse != pole_akt_ || at.plik != pole_plik_ ||
      at.data_dir.native() != cx_.data_dir().native()) {
    at = {pole_akt_, pole_plik_, cx_.data_dir(), header_path()};
  }
  pole_zag(save_plk(at.path, how));
}

bool Desk::read_header() {
  if (station() == 0 || pole_plik_.empty() || pole_plik_ == "x") return false;
  const std::filesystem::path file = mem_file(header_path());
  // A save that waited is what the file would hold.
  if (header_file_.waits && header_file_.path == header_path())
    return cx_.vars->restore_bytes(waiting_bytes(), file, vars::Restore::Additive);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return false;
  return cx_.vars->restore(file, vars::Restore::Additive);
}

void Desk::clear_header() {
  set("pole_typ", Value(std::string()));
  // The boxes of the previous document do not carry over into the next one.
  for (const char* b : {"ch_prod", "ch_dnf", "ch_wlasne", "ch_salon"}) set(b, Value(false));
  set("pole_lp", Value(0.0));
  set("pole_data", Value(cx_.clock().today()));
  set("pole_ktr", Value(0.0));
  for (const char* n : {"pole_dok", "pole_uwagi", "pole_vin", "pole_kom", "pole_nrj", "pole_odb1",
                        "pole_odb2", "pole_odb3", "pole_odb4", "pole_nip"})
    set(n, Value(std::string()));
  set("pole_datas", Value(Date()));
  set("pole_termin", Value(Date()));
  set("pole_waluta", Value("PLN"));
  set("pole_kurs", Value(1.0));
  c("lab_forma").caption = "???";
}

void Desk::bt_new_dok() {
  set_timer(0);
  store::Session& s = *cx_.session;
  bool dropped = false;
  if (!trade::var_flag(cx_, "mm_rejestr")) {
    if (!ask("Czy na pewno chcesz skasować rozpoczęty dokument?!", "DOKUMENT ZOSTANIE SKASOWANY")) {
      set_timer(kTimerMs);
      return;
    }
    const std::string kind = trade::var_text(cx_, "mm_rodzaj");
    store::WorkArea* dok = s.area(kDokArea);
    if (dok && reserving_kind(cx_, kind)) {
      // Every line gives back what its entry took.
      const bool back = kind == "PZK" || kind == "PWK";
      s.scan(*dok, [&] {
        if (trade::txt(s, "DOK", "status") == "U") return true;
        const double il = trade::num(s, "DOK", "ilosc");
        if (trade::seek_index(s, "MG", trade::num(s, "DOK", "indeks"))) {
          trade::RecordLock lock(s, "MG");
          if (lock.held()) {
            s.refresh_record("MG");
            const double dp = trade::num(s, "MG", "stan_dp");
            s.replace("MG", {{"stan_dp", Value(back ? dp - il : dp + il)}});
          }
        }
        return true;
      });
    }
    restore_all_card_prices(kind);
    trade::init_mag(cx_);
    dropped = true;
  } else {
    forget_card_prices();
  }
  trade::init_mag(cx_);
  clear_header();
  shown_plik_ = pole_plik_;
  store::WorkArea* dok = s.area(kDokArea);
  if (!dok || station() == 0) {
    tell("Musisz ponownie zalogować się na wybranym stanowisku...", "Drobny problem...", 3);
    return;
  }
  s.zap("DOK");
  // The lines are gone: nothing is left to add or to price.
  enable({"bt_dopisz", "bt_nowa", "bt_usun", "bt_popraw"}, false);
  cal_panel = false;
  if (dropped) {
    set_var(cx_, "mm_rejestr", Value(true));
  } else {
    set_var(cx_, "mm_rejestr", Value(false));
    set_var(cx_, "mm_fix", Value(false));
    set_var(cx_, "mm_data", Value(cx_.clock().today()));
  }
  if (station_row(station()))
    s.replace("STN", {{"po_rej", Value(dropped ? "T" : "N")}, {"po_dr", Value("T")}});
  focus = "pole_data";
  save_plk(header_path());
  c("bt_new_dok").caption = dropped ? "Przygotowanie" : "Skasowanie";
  pole_ref();
  if (dropped) set_timer(kTimerMs);
}

void Desk::bt_esc() {
  store::Session& s = *cx_.session;
  if (trade::var_num(cx_, "mm_koszt") != 0 && s.area(kDokArea)) {
    s.scan(*s.area(kDokArea), [&] {
      s.replace("DOK", {{"cenar", Value(trade::num(s, "DOK", "cenaz"), 4)}});
      return true;
    });
    s.go_top("DOK");
  }
  vat_panel = false;
  totals();
  c("bt_rej_dok").enabled = true;
  changed();
}

}  // namespace qel::stock
