/*
 * Keeps the deposit list and the entry panel in step. Browsing commands move DPZ's order or record
 * pointer and then call show_current, which reloads the panel from the record. bt_nowy and
 * bt_popraw leave browsing, and a successful bt_zapisz returns to it. Reading and writing of the
 * record itself is left to the deposit_record functions, with DPZ's current record as the state
 * shared between them. Filter conditions are held here and handed to the session by apply_filter.
 */
#include "service/deposits/deposit_register.h"

#include "platform/core/context.h"
#include "platform/report/pdf_output.h"
#include "platform/store/copy.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "service/deposits/deposit_print.h"
#include "shell/settings/folder_settings.h"
#include "trade/documents/print_choice.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

using trade::num;
using trade::txt;

constexpr const char* kDpz = "DPZ";

store::WorkArea* dpz(Context& cx) {
  return trade::is_open(*cx.session, kDpz) ? cx.session->area(kDpz) : nullptr;
}

}  // namespace

DepositRegister::DepositRegister(Context& cx) : cx_(cx) {
  show_current();
}

// Reloading also ends an entry in progress: whatever was typed into the form is replaced by the
// stored record, or by an empty form when there is none.
void DepositRegister::show_current() {
  mode_ = 'S';
  was_mag_.clear();
  form = read_deposit(cx_);
}

// The status tested is the one last loaded into the panel. stamp_step reads it from the record
// again before asking.
bool DepositRegister::may_confirm() const {
  return mode_ == 'S' && has_current_deposit(cx_) && form.status == "0";
}

bool DepositRegister::may_return() const {
  return mode_ == 'S' && has_current_deposit(cx_) && form.status == "A";
}

void DepositRegister::bt_nowy() {
  if (mode_ != 'S') return;
  form = new_deposit(cx_);
  was_mag_.clear();
  mode_ = 'N';
}

// The record is read again so that the correction starts from what is stored now. Its storage
// place is kept aside, because save_deposit needs the old one to notice a move.
void DepositRegister::bt_popraw() {
  if (mode_ != 'S' || !has_current_deposit(cx_)) return;
  form = read_deposit(cx_);
  was_mag_ = form.magazyn;
  mode_ = 'E';
}

DepositSave DepositRegister::bt_zapisz() {
  if (mode_ == 'S') return DepositSave::Failed;
  const DepositSave r = save_deposit(cx_, form, mode_ == 'N', was_mag_);
  // After a refusal the mode and the form stay as they are, so the user can mend the entry and
  // save again. Only a saved one goes back to browsing, with the list in order 1.
  if (r != DepositSave::Saved) return r;
  if (store::WorkArea* wa = dpz(cx_)) cx_.session->set_order(*wa, 1);
  show_current();
  return r;
}

void DepositRegister::bt_potwierdz() {
  if (!may_confirm()) return;
  confirm_deposit(cx_);
  show_current();
}

void DepositRegister::bt_zwrot() {
  if (!may_return()) return;
  return_deposit(cx_);
  show_current();
}

// An unknown code stays in the form beside "nieznany". Typing isn't blocked here; save_deposit
// does its own lookup and refuses such a customer.
void DepositRegister::customer_typed(double kod) {
  bool found = false;
  form.kontrah = kod;
  form.nazwy = customer_lines(cx_, kod, found);
  if (!found) form.nazwy = {"nieznany", "", "", ""};
}

// The mode decides what a chosen customer means: during an entry it fills the panel, while
// browsing it moves the list. A cancelled picker (0) changes nothing in an entry, but in browsing
// it falls back to the customer already shown.
void DepositRegister::customer_chosen(double kod) {
  if (mode_ != 'S') {
    if (kod == 0) return;
    customer_typed(kod);
    return;
  }
  store::WorkArea* wa = dpz(cx_);
  if (!wa) return;
  const double code = kod != 0 ? kod : form.kontrah;
  store::Session& s = *cx_.session;
  // Order 3 is searched by customer code as six-character text. If 120 has no deposit and the list
  // holds 100, 115 and 130, the walk below stops at 130. With no higher code it runs to the end
  // and the panel is emptied.
  s.set_order(*wa, 3);
  const Value key(text::str(code, 6));
  if (!s.seek(*wa, key)) {
    // the next deposit in that order
    s.go_top(kDpz);
    while (!s.eof(kDpz) && text::str(num(s, kDpz, "kontrah"), 6) < key.text()) s.skip(1, kDpz);
  }
  show_current();
}

// Goods are accepted only during an entry. If the index isn't found in CN it is still kept, and
// the code and name stay as they were.
void DepositRegister::goods_chosen(double indeks) {
  if (mode_ == 'S' || indeks == 0) return;
  store::Session& s = *cx_.session;
  trade::AreaGuard guard(cx_);
  form.indeks = indeks;
  if (trade::seek_index(s, "CN", indeks)) {
    form.kod_prod = text::rtrim(txt(s, "CN", "kod_prod"));
    form.nazwa = text::rtrim(txt(s, "CN", "nazwa"));
  }
}

void DepositRegister::order_by(int tag) {
  if (store::WorkArea* wa = dpz(cx_)) cx_.session->set_order(*wa, tag);
}

void DepositRegister::status_list(const std::string& status) {
  // The status selects an index order and leaves the filter conditions alone. Any status other
  // than "A" and "Z" takes order 9.
  const int tag = status == "A" ? 8 : status == "Z" ? 7 : 9;
  order_by(tag);
  cx_.session->go_top(kDpz);
  show_current();
}

// Tries orders 5 and 4 with the upper-cased text, then order 3 with the text read as a customer
// code, so "123" is sought as "   123". The order that matched stays active.
void DepositRegister::search(const std::string& typed) {
  store::WorkArea* wa = dpz(cx_);
  if (!wa) return;
  store::Session& s = *cx_.session;
  const std::string t = text::alltrim(typed);
  const bool had = has_current_deposit(cx_);
  // The position is noted before the first seek moves it. When nothing matches, the list returns
  // to this record, or to its end if there was no current deposit.
  const uint32_t at = s.recno(kDpz);
  bool found = false;
  for (int tag : {5, 4}) {
    s.set_order(*wa, tag);
    if ((found = s.seek(*wa, Value(text::upper(t))))) break;
  }
  if (!found) {
    s.set_order(*wa, 3);
    found = s.seek(*wa, Value(text::str(text::val(t), 6)));
    if (!found) {
      if (had)
        s.go(at, kDpz);
      else
        s.go_bottom(kDpz), s.skip(1, kDpz);
    }
  }
  show_current();
}

void DepositRegister::apply_filter() {
  store::WorkArea* wa = dpz(cx_);
  if (!wa) return;
  store::Session& s = *cx_.session;
  if (filter_ == 0) {
    s.set_filter(*wa, {}, {});
    return;
  }
  // The conditions are copied into the predicate, so later changes to the members take effect only
  // when apply_filter runs again. The text states the same test: status "A" with customer 123
  // gives status = "A" AND kontrah = 123.
  const std::optional<std::string> st = filter_status_;
  const std::optional<double> ktr = filter_customer_;
  std::string text;
  if (st) text = "status = \"" + *st + "\"";
  if (ktr) text += std::string(text.empty() ? "" : " AND ") + "kontrah = " + trade::int_text(*ktr);
  s.set_filter(
      *wa,
      [&s, st, ktr] {
        return (!st || txt(s, kDpz, "status") == *st) && (!ktr || num(s, kDpz, "kontrah") == *ktr);
      },
      text);
}

// With no filter, the current row's status becomes the condition. With any filter in force, the
// double click removes it.
void DepositRegister::double_click() {
  if (!has_current_deposit(cx_)) return;
  if (filter_ == 0) {
    filter_ = 1;
    filter_status_ = txt(*cx_.session, kDpz, "status");
    filter_customer_.reset();
  } else {
    drop_filter();
    return;
  }
  apply_filter();
  show_current();
}

// On an unfiltered list this narrows to the current row's customer; after a double click it adds
// the customer to the status. At a count of 2 the next right click drops the filter. The customer
// must be read before apply_filter, while the clicked row is still current.
void DepositRegister::right_click() {
  show_current();
  if (!has_current_deposit(cx_)) return;
  const double ktr = num(*cx_.session, kDpz, "kontrah");
  if (filter_ == 2) {
    drop_filter();
    return;
  }
  filter_customer_ = ktr;
  ++filter_;
  apply_filter();
  show_current();
}

void DepositRegister::drop_filter() {
  filter_ = 0;
  filter_status_.reset();
  filter_customer_.reset();
  apply_filter();
}

// The storage place is taken from the panel, the rest from the DPZ record.
std::optional<report::Document> DepositRegister::document() {
  if (!has_current_deposit(cx_)) return std::nullopt;
  return deposit_document(cx_, form.magazyn, form.lokal);
}

bool DepositRegister::print() {
  if (!has_current_deposit(cx_)) return false;
  return trade::print_on_chosen(cx_, [&] { return document(); });
}

bool DepositRegister::pdf(const std::filesystem::path& file) {
  auto doc = document();
  return doc && report::write_pdf(*doc, file, cx_.errors());
}

// A missing folder is created first. An empty name is refused with the same message as a folder
// that can't be made, since both leave no directory to write to.
bool DepositRegister::export_to(const std::string& folder, bool xls) {
  const std::string f = text::alltrim(folder);
  const std::filesystem::path dir =
      f.empty() ? std::filesystem::path() : shell::settings::native_folder(cx_, f);
  std::error_code ec;
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  if (dir.empty() || !std::filesystem::is_directory(dir, ec)) {
    if (cx_.dialogs) cx_.dialogs->tell("Nie mogę utworzyć wskazanego foldera...", "Nic z tego....");
    return false;
  }
  store::Session& s = *cx_.session;
  store::WorkArea* wa = dpz(cx_);
  if (!wa) return false;
  // The file is named after the current deposit's customer, for example DEP_123.xls, or DEP_0 when
  // there is no current deposit.
  const double code = has_current_deposit(cx_) ? num(s, kDpz, "kontrah") : 0;
  const std::string base = "DEP_" + trade::int_text(code);
  const std::filesystem::path file = dir / (base + (xls ? ".xls" : ".dbf"));
  trade::AreaGuard guard(cx_);
  const uint32_t at = s.recno(kDpz);
  store::WholeTable walk(s, *wa);
  store::CopySpec spec;
  spec.type = xls ? store::CopyType::Xl5 : store::CopyType::Fox2x;
  spec.code_page = text::CodePage::Cp852;
  spec.walk = &walk;
  // An earlier export of the same name is removed first. Passing ec keeps a missing file from
  // throwing.
  std::filesystem::remove(file, ec);
  const bool ok = store::copy_to(s, kDpz, file, spec);
  // The record pointer is put back before the result is tested, so a failed export doesn't move
  // the list either.
  s.go(at, kDpz);
  if (!ok) return false;
  if (cx_.dialogs)
    cx_.dialogs->tell("Plik: (" + (dir / base).string() + ") został wyeksportowany...", "GOTOWE");
  return true;
}

}  // namespace qel::service
