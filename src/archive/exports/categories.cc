/*
 * Keeps the list the category picker shows and carries its changes into HIB_DEK. all_of reads the
 * whole kind; refresh narrows that to rows_, while free codes are worked out from the unnarrowed
 * list. start_new remembers the code it proposed, and save compares against it to tell a code that
 * was proposed from one typed in. archive and choose take positions in rows_, which hold only
 * until the next refresh, and both save and archive end in one.
 */
#include "archive/exports/categories.h"

#include <set>

#include "archive/no_filter.h"
#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "trade/trade_env.h"

namespace qel::archive::exports {

using store::KeepPlace;

namespace {

Category read_category(store::Session& s) {
  Category c;
  // The record number lets save and archive go straight to the record without another search.
  c.rec = s.recno("HIB_DEK");
  c.kod = trade::num(s, "HIB_DEK", "kod");
  c.nazwa = text::alltrim(trade::txt(s, "HIB_DEK", "nazwa"));
  c.konto = text::alltrim(trade::txt(s, "HIB_DEK", "konto"));
  c.konto_4 = text::alltrim(trade::txt(s, "HIB_DEK", "konto_4"));
  c.konto_5 = text::alltrim(trade::txt(s, "HIB_DEK", "konto_5"));
  c.koment = trade::txt(s, "HIB_DEK", "koment");
  c.zakres = text::alltrim(trade::txt(s, "HIB_DEK", "zakres"));
  c.archiw = text::alltrim(trade::txt(s, "HIB_DEK", "archiw")) == "T";
  c.kontrahent = trade::num(s, "HIB_DEK", "kontrahent");
  return c;
}

// Every category of the kind, hidden ones included, in code order.
std::vector<Category> all_of(store::Session& s, const std::string& kind) {
  std::vector<Category> out;
  if (!trade::is_open(s, "HIB_DEK")) return out;
  KeepPlace keep(s, "HIB_DEK");
  NoFilter all(s, "HIB_DEK");
  s.set_order(*s.area("HIB_DEK"), 1);
  s.scan(*s.area("HIB_DEK"), [&] {
    // Both sides are compared trimmed; the constructor trims the kind it is given.
    if (text::alltrim(trade::txt(s, "HIB_DEK", "symbol")) == kind) out.push_back(read_category(s));
    return true;
  });
  return out;
}

// Gaps are filled first: codes 1, 2 and 4 give 3, and an empty list gives 1.
std::optional<double> lowest_free(const std::vector<Category>& all) {
  std::set<double> taken;
  for (const Category& c : all) taken.insert(c.kod);
  for (double k = 1; k <= 9999; ++k)
    if (!taken.count(k)) return k;
  return std::nullopt;
}

}  // namespace

CategoryForm form_of(const Category& c) {
  CategoryForm f;
  f.kod = c.kod;
  f.nazwa = c.nazwa;
  f.konto = c.konto;
  f.konto_4 = c.konto_4;
  f.konto_5 = c.konto_5;
  f.koment = c.koment;
  f.kontrahent = c.kontrahent;
  // Any other range leaves both flags off, and saving the form then stores an empty range.
  f.range_s = c.zakres == "S";
  f.range_w = c.zakres == "W";
  return f;
}

CategoryModel::CategoryModel(Context& cx, std::string kind, std::string range)
    : cx_(cx), kind_(text::alltrim(kind)), range_(text::alltrim(range)) {
  refresh();
}

// Turning this on or off also ends the view of all, so the range filter applies again.
void CategoryModel::show_archived(bool on) {
  archived_ = on;
  all_ = false;
  refresh();
}

void CategoryModel::show_all(bool on) {
  all_ = on;
  // Showing all includes the archived ones, and switching it off hides them again even if they
  // were shown before.
  archived_ = on;
  refresh();
}

void CategoryModel::refresh() {
  rows_.clear();
  for (Category& c : all_of(*cx_.session, kind_)) {
    if (!archived_ && c.archiw) continue;
    // With range S a category of range W or of none is left out. A model made with an empty range
    // lets them all through.
    if (!all_ && !range_.empty() && c.zakres != range_) continue;
    rows_.push_back(std::move(c));
  }
}

std::optional<double> CategoryModel::free_code() const {
  return lowest_free(all_of(*cx_.session, kind_));
}

std::optional<CategoryForm> CategoryModel::start_new() {
  const std::optional<double> k = free_code();
  if (!k) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Wszystkie kody kategorii od 1 do 9999 są zajęte...", "Nic z tego...", 4);
    return std::nullopt;
  }
  proposed_ = *k;
  CategoryForm f;
  f.kod = *k;
  return f;
}

// A code that exists is corrected in place and one that does not is appended, whatever creating
// says. That flag matters only when the proposed code turns out to be taken.
double CategoryModel::save(const CategoryForm& f, bool creating) {
  if (text::alltrim(f.nazwa).empty()) {
    if (cx_.dialogs) cx_.dialogs->tell("Nie założyłem, za mało danych", "Ble...");
    return 0;
  }
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "HIB_DEK")) return 0;
  trade::FileLock lock(s, "HIB_DEK");
  if (!lock.held()) return 0;
  const std::vector<Category> all = all_of(s, kind_);
  double kod = f.kod;
  // Points into all, which must therefore stay unchanged while found is in use.
  const Category* found = nullptr;
  for (const Category& c : all)
    if (c.kod == kod) found = &c;
  // The proposed code taken by another station since: the next free one.
  if (creating && found && kod == proposed_) {
    const std::optional<double> k = lowest_free(all);
    if (!k) return 0;
    kod = *k;
    found = nullptr;
  }
  if (found) {
    // Only a new record is given its kind and code; the replace below is common to both cases.
    s.go(found->rec, "HIB_DEK");
  } else if (!s.append_blank("HIB_DEK") ||
             !s.replace("HIB_DEK", {{"symbol", Value(kind_)}, {"kod", Value(kod, 0)}})) {
    return 0;
  }
  // S wins if both flags are set.
  const std::string zakres = f.range_s ? "S" : f.range_w ? "W" : "";
  if (!s.replace("HIB_DEK", {{"nazwa", Value(f.nazwa)},
                             {"konto", Value(f.konto)},
                             {"konto_4", Value(text::upper(f.konto_4))},
                             {"konto_5", Value(text::upper(f.konto_5))},
                             {"koment", Value(f.koment)},
                             {"kontrahent", Value(f.kontrahent, 0)},
                             {"zakres", Value(zakres)}}))
    return 0;
  s.flush();
  // The proposal is used up. Proposed codes start at 1, so 0 matches none of them.
  proposed_ = 0;
  refresh();
  return kod;
}

// The record stays in the table with archiw set to T, so its code remains taken. The right, an A
// in has_status, is checked before the user is asked.
bool CategoryModel::archive(size_t row) {
  if (trade::var_text(cx_, "has_status").find('A') == std::string::npos) {
    if (cx_.dialogs) cx_.dialogs->tell("Brak uprawnień...", "Opcja tylko dla administratora...", 4);
    return false;
  }
  if (!cx_.dialogs || !cx_.dialogs->ask_yes_no("Na pewno przenieść tę kategorię do archiwum?",
                                               "Czy jesteś tego pewien?"))
    return false;
  if (row >= rows_.size()) return false;
  store::Session& s = *cx_.session;
  s.go(rows_[row].rec, "HIB_DEK");
  const bool ok = s.replace("HIB_DEK", {{"archiw", Value("T")}});
  refresh();
  return ok;
}

bool CategoryModel::choose(size_t row) {
  if (row >= rows_.size() || rows_[row].archiw) return false;
  const Category& c = rows_[row];
  cx_.vars->set("glob_odb", Value(c.kod, 0));
  cx_.vars->set("glob_nazwa_1", Value(c.nazwa));
  // A category has only a code and a name to give. The other results are cleared so that those of
  // an earlier choice don't remain beside it.
  for (const char* n : {"glob_nazwa_2", "glob_nazwa_3", "glob_nazwa_4", "glob_nip", "glob_forma"})
    cx_.vars->set(n, Value(""));
  for (const char* n : {"glob_plt", "glob_termin", "glob_rabat"}) cx_.vars->set(n, Value(0));
  return true;
}

}  // namespace qel::archive::exports
