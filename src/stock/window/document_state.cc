// The document of the workstation: the header variables mm_* and their
// file, starting a new document and dropping one with the stock it reserved.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "data/run_state.h"
#include "platform/store/os/case_path.h"
#include "platform/store/os/file_bytes.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/vars/bound_vars.h"
#include "platform/vars/name_pattern.h"
#include "platform/vars/value_changes.h"
#include "platform/vars/var_store.h"
#include "stock/document/line_totals.h"
#include "stock/window/desk.h"
#include "trade/documents/header_sets.h"
#include "trade/trade_env.h"

namespace qel::stock {

using trade::set_var;

std::filesystem::path Desk::header_path() const {
  return work_file("MA", "");
}

namespace {

const std::string kNoText;

}  // namespace

bool Desk::save_plk(const std::filesystem::path& path, HeaderSave how) {
  store::Session& s = *cx_.session;
  // Work files whose header the controls do not show yet (new ones, or a
  // workstation being taken) keep their own header: the controls still hold
  // the previous workstation's document.
  if (pole_plik_ != shown_plik_ && path == header_path()) return write_plk(path, how), false;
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
  // The controls a save reads, in this order.
  static const char* const kControls[] = {
      "pole_typ",    "pole_data", "pole_ktr",   "pole_nip",    "pole_termin", "pole_uwagi",
      "pole_nr",     "pole_rr",   "pole_op",    "pole_waluta", "pole_kurs",   "pole_tab",
      "pole_tab2",   "pole_tabd", "pole_tabd2", "pole_datas",  "pole_dok",    "lab_forma",
      "pole_system", "ch_dnf",    "ch_prod",    "ch_wlasne",   "pole_koszt1", "pole_koszt2"};
  enum : size_t {
    cTyp,
    cData,
    cKtr,
    cNip,
    cTermin,
    cUwagi,
    cNr,
    cRr,
    cOp,
    cWaluta,
    cKurs,
    cTab,
    cTab2,
    cTabd,
    cTabd2,
    cDatas,
    cDok,
    cForma,
    cSystem,
    cDnf,
    cProd,
    cWlasne,
    cKoszt1,
    cKoszt2
  };
  static_assert(std::size(kControls) == cKoszt2 + 1);
  const Bound& ctl = bind(header_controls_, kControls);
  if (!header_vars_)
    header_vars_ = std::make_unique<vars::BoundVars>(
        std::vector<std::string>(std::begin(kNames), std::end(kNames)));
  vars::BoundVars& vars = *header_vars_;
  // A variable that holds the value already is left as it is: a save at
  // every line would otherwise copy every text of the header twice. Each
  // kind is compared as assigning its value would leave it.
  auto put_text = [&](size_t k, std::string_view t) {
    if (const Value* at = vars.get(cx_, k);
        at && at->is_text() && at->decimals() == -1 && at->text() == t)
      return;
    own_set(vars, k, Value(std::string(t)));
  };
  auto text_of = [&](size_t control) -> const std::string& {
    const Value& shown = ctl[control].value;
    return shown.is_text() ? shown.text() : kNoText;
  };
  auto put_num = [&](size_t k, size_t control, int decimals) {
    const Value& shown = ctl[control].value;
    const double n = shown.is_number() ? shown.number() : 0;
    if (const Value* at = vars.get(cx_, k); at && holds_number(*at, n, decimals)) return;
    own_set(vars, k, Value(n, decimals));
  };
  auto put_date = [&](size_t k, size_t control) {
    const Value& shown = ctl[control].value;
    const Date d = shown.is_date() ? shown.date() : Date();
    if (const Value* at = vars.get(cx_, k);
        at && at->is_date() && at->decimals() == -1 && at->date() == d)
      return;
    own_set(vars, k, Value(d));
  };
  auto flag_of = [&](size_t control) {
    const Value& v = ctl[control].value;
    return v.is_logical() && v.logical();
  };
  const std::string& kind = text_of(cTyp);
  put_date(kData, cData);
  put_num(kKtr, cKtr, 0);
  std::string typed[4];  // the category's or those typed
  const std::string* names[4] = {&typed[0], &typed[1], &typed[2], &typed[3]};
  const std::string_view shortk = std::string_view(kind).substr(0, 2);
  const bool category =
      kind == "PW." || kind == "PWK" || kind == "RW." || kind == "RWK" || kind.starts_with("MM");
  bool supplier_read = false;
  if (shortk == "PZ") {
    const double code = num("pole_ktr");
    if (dst_area_.layout != s.layout()) dst_area_ = {s.layout(), s.area("DST")};
    const store::WorkArea* dst = dst_area_.wa;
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
    if (kept.valid)
      for (int i = 0; i < 4; ++i) names[i] = &kept.names[i];
  } else if (category && !(kind == "PW." && flag_of(cProd))) {
    const std::string key = std::string(shortk) + text::str(num("pole_ktr"), 4);
    const bool found = trade::seek_in(s, "HIB_DEK", 1, Value(key));
    typed[0] = found ? trade::txt(s, "HIB_DEK", "nazwa") : std::string();
  } else {
    typed[0] = text("pole_odb1"), typed[1] = text("pole_odb2");
    typed[2] = text("pole_odb3"), typed[3] = text("pole_odb4");
  }
  put_text(kKtr1, *names[0]);
  put_text(kKtr2, *names[1]);
  put_text(kKtr3, *names[2]);
  put_text(kKtr4, *names[3]);
  put_text(kNip, text_of(cNip));
  put_date(kTermin, cTermin);
  put_text(kUw1, text_of(cUwagi));
  put_text(kUwagi, text_of(cUwagi));
  put_num(kNumer, cNr, 0);
  put_num(kRok, cRr, 0);
  put_text(kLitera, text_of(cOp));
  put_text(kWaluta, text_of(cWaluta));
  put_num(kKurs, cKurs, -1);
  put_num(kKurs2, cKurs, -1);
  put_text(kTab, text_of(cTab));
  put_text(kTab2, text_of(cTab2));
  put_date(kTabd, cTabd);
  put_date(kTabd2, cTabd2);
  put_text(kRodzaj, kind);
  put_date(kDataDok, cDatas);
  put_text(kDok, text_of(cDok));
  put_text(kForma, std::string_view(ctl[cForma].caption).substr(0, 1));
  put_text(kSystem, text_of(cSystem));
  put_text(kDnf, flag_of(cDnf) ? "T" : "N");
  put_text(kProd, flag_of(cProd) ? "T" : "");
  put_text(kNyf, flag_of(cWlasne) && shortk == "PZ" ? "T" : "N");
  put_num(kKosztDew, cKoszt1, -1);
  put_num(kKoszt, cKoszt2, -1);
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
// Numbers, nearly all of a header, are compared here without a call.
bool same_value(const Value& a, const Value& b) {
  if (a.decimals() != b.decimals()) return false;
  if (a.is_number() && b.is_number()) return a.number() == b.number();
  return a == b;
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
bool same_rest(const std::vector<vars::MemItem>& items, const std::vector<char>& sum,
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
    sum_items_.at.clear();
    for (size_t i = 0; i < items.size(); ++i) {
      sum_items_.sum.push_back(line_sum(items[i].name));
      if (sum_items_.sum.back()) sum_items_.at.push_back(i);
    }
  }
  // Only the sums of a line moved: the file is rewritten later, not per line.
  const bool rest_layout = header_file_.rest_layout == cx_.vars->layout();
  auto rest_same = [&] {
    if (rest_layout && header_file_.pairs &&
        header_file_.rest_changes == qel::vars::value_changes()) {
      const auto& places = header_file_.by_place;
      for (const Value* t : header_file_.touched) {
        auto at = std::lower_bound(
            places.begin(), places.end(), t,
            [](const auto& p, const Value* v) { return std::less<const Value*>()(p.first, v); });
        if (at != places.end() && at->first == t && !same_value(*at->first, *at->second))
          return false;
      }
      return true;
    }
    if (!rest_layout || !header_file_.pairs)
      return same_rest(items, sum_items_.sum, header_file_.rest, rest_layout);
    for (const auto& [now, was] : header_file_.rest_pairs)
      if (!same_value(*now, *was)) return false;
    return true;
  };
  if (how == HeaderSave::SumsMayWait && !registered() && path == header_file_.path && rest_same()) {
    header_file_.rest_changes = qel::vars::value_changes();
    header_file_.touched.clear();
    std::vector<vars::NamedVariable>& w = header_file_.waiting;
    std::vector<std::pair<Value*, const Value*>>& pairs = header_file_.sum_pairs;
    if (header_file_.waiting_layout == cx_.vars->layout() && !pairs.empty()) {
      // The save before took the same items: each sum copied to its place,
      // where it is not the same number already (most stay from line to line).
      for (const auto& [to, from] : pairs) {
        if (to->is_number() && from->is_number() && to->decimals() == from->decimals()) {
          const double a = to->number(), b = from->number();
          if (std::memcmp(&a, &b, sizeof a) == 0) continue;
        }
        *to = *from;
      }
      header_file_.waits = true;
      return;
    }
    // The same names as the save before: the values taken in place.
    bool same_names = w.size() == items.size();
    if (header_file_.waiting_layout != cx_.vars->layout())
      for (size_t i = 0; same_names && i < items.size(); ++i)
        same_names = w[i].name == items[i].name;
    if (same_names) {
      for (size_t i : sum_items_.at) {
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
    pairs.clear();
    for (size_t i : sum_items_.at) {
      Value* to = w[i].var.scalar();
      const Value* from = items[i].var->scalar();
      if (!to || !from) {
        pairs.clear();
        break;
      }
      pairs.emplace_back(to, from);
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
  header_file_.rest_changes = qel::vars::value_changes();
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
  header_file_.by_place = header_file_.rest_pairs;
  std::sort(
      header_file_.by_place.begin(), header_file_.by_place.end(),
      [](const auto& x, const auto& y) { return std::less<const Value*>()(x.first, y.first); });
}

void Desk::own_set(vars::BoundVars& vars, size_t i, Value v) {
  const bool followed = header_file_.rest_changes == qel::vars::value_changes();
  vars.set(cx_, i, std::move(v));
  if (!followed) return;
  const Value* at = vars.get(cx_, i);
  if (!at || cx_.vars->layout() != header_file_.rest_layout) return;  // made now: compared in full
  std::vector<const Value*>& t = header_file_.touched;
  if (std::find(t.begin(), t.end(), at) == t.end()) t.push_back(at);
  header_file_.rest_changes = qel::vars::value_changes();
}

void Desk::sums_set(uint64_t changes_before) {
  if (header_file_.rest_changes == changes_before)
    header_file_.rest_changes = qel::vars::value_changes();
}

std::string Desk::waiting_bytes() const {
  std::vector<vars::MemItem> items;
  items.reserve(header_file_.waiting.size());
  for (const vars::NamedVariable& v : header_file_.waiting) items.push_back({v.name, &v.var});
  return vars::write_mem(items);
}

bool Desk::write_header_bytes(const std::filesystem::path& path, const std::string& bytes) {
  // The header is saved at many steps; one the file holds already is not
  // written again (a file made and renamed over costs a millisecond).
  if (store::file_holds(store::find_case_insensitive(mem_file(path)), bytes)) return true;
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
