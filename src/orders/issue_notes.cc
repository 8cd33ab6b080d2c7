/*
 * Shows, corrects and prints issue notes: a header in kNotes, its stored lines in kNoteLines and a
 * working copy of those lines in kNoteCopy. choose() sets cur_, and show() reads the header into
 * the panel, keeps the note's identity in ne_, dt_ and godz_, follows the note's warehouse and
 * refills the copy. Removing a line or changing its quantity runs under a PostingLock and moves
 * the reservation on the goods' card to match. Printing first prices the copy, then fills DOK_DR
 * from it and hands that to the sales layouts.
 */
#include "orders/issue_notes.h"

#include <algorithm>
#include <map>

#include "data/files.h"
#include "data/open/open_tables.h"
#include "orders/cursor_fields.h"
#include "orders/customer_text.h"
#include "orders/order_headers.h"
#include "orders/order_tables.h"
#include "orders/printout.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "sales/print/layout_output.h"
#include "sales/registration/scoped_vars.h"
#include "shell/lib/letterhead_images.h"
#include "shell/lib/vat_footer.h"
#include "trade/documents/library.h"
#include "trade/documents/prices.h"
#include "trade/documents/print_cursor.h"
#include "trade/documents/stock_lookups.h"
#include "trade/posting/order_identity.h"
#include "trade/posting/posting_journal.h"
#include "trade/posting/reservation.h"

namespace qel::orders {

using trade::num;
using trade::set_var;
using trade::txt;
using trade::val;
using trade::var_num;
using trade::var_text;

namespace {

constexpr int kButtons = 15;
constexpr int kRepeatLimit = 1;  // il_pow: more lines of one goods than this show red

int mag_akt(Context& cx) {
  return static_cast<int>(var_num(cx, "mag_akt", 1));
}
// The nmg_ variables are named with two digits: warehouse 7 reads nmg_07.
std::string two(int mg) {
  return text::pad_left(std::to_string(mg), 2, '0');
}

// The print cursor starts from these same fields, so a change here reaches the printout too.
// REKORD keeps the stored line's record number, the link by which corrections get from a copy row
// back to kNoteLines.
store::Structure copy_structure() {
  return cursor_fields(
      {"INDEKS,N,8",      "SUBKONTO,N,5",  "KOD_PROD,C,20",     "NAZWA,C,50",
       "NAZWA_BRD,C,50",  "ILOSC,N,12,3",  "REALIZACJA,N,12,3", "REZERWACJA,N,12,3",
       "CENAR,N,16,2",    "NUM_EWID,N,6",  "DATA,D,8",          "GODZINA,C,5",
       "LINE_DR,C,1",     "STATUS,C,1",    "CENAS,N,16,2",      "RABAT,N,6,1",
       "RABAT_DOD,N,6,1", "VAT,N,2",       "KOMENT,C,100",      "KMT,C,100",
       "KOD,C,1",         "PKWIU,C,1",     "LOKAL,C,10",        "JEDN_MIARY,C,6",
       "WG_ZAM,C,20",     "DOKUMENT,C,20", "LOKAL_REZ,C,20",    "REKORD,N,8"});
}

// Closes the old copy before creating an empty one, so the lines of two notes never mix. Row
// numbers kept from the old copy, such as row_, mean nothing afterwards.
bool create_copy(Context& cx) {
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  if (const int a = s.area_of(kNoteCopy)) s.close(a);
  s.select(0);
  return s.create_cursor(kNoteCopy, copy_structure());
}

}  // namespace

IssueNotes::IssueNotes(Context& cx) : cx_(cx) {}

bool IssueNotes::open() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, kNotes)) return false;
  mags_.clear();
  for (int n = 1; n <= 99; ++n)
    if (warehouse_usable(cx_, n)) mags_.push_back(n);
  // Unusable warehouses leave no gaps: with 1, 3 and 7 usable, the first three rows of amags hold
  // 1, 3 and 7 and amalp is 3.
  if (vars::Array* a = cx_.vars->array("amags")) {
    for (size_t i = 0; i < mags_.size() && i < a->rows(); ++i) a->set(i + 1, 1, Value(mags_[i]));
    set_var(cx_, "amalp", Value(static_cast<double>(mags_.size()), 0));
  }
  if (!create_copy(cx_)) return false;
  // The position is read before switch_warehouse(), which clears the current note; choose() below
  // then brings that note back. A pointer past the end gives 0, which shows the empty panel.
  const uint32_t at = s.eof(kNotes) ? 0 : s.recno(kNotes);
  switch_warehouse(mag_akt(cx_));
  switched_columns_ = false;  // the opening's columns keep the due date
  choose(at);
  return true;
}

std::string IssueNotes::chooser_entry(int mg) const {
  return two(mg) + " " + var_text(cx_, "nmg_" + two(mg));
}

void IssueNotes::set_caption(int mg) {
  caption_ = "WYDANIA WZ - Magazyn nr: " + text::str(mg, 2) + "  -  " +
             text::alltrim(var_text(cx_, "nmg_" + two(mg)));
}

// Leaves no note current after a switch, so the caller chooses one afterwards. A number below 1 or
// an unusable warehouse falls back to the active one.
void IssueNotes::switch_warehouse(int mg, bool from_chooser) {
  (void)from_chooser;  // the window keeps its chooser in step itself
  if (mg < 1 || !warehouse_usable(cx_, mg)) mg = mag_akt(cx_);
  set_var(cx_, "mag_akt", Value(mg));
  set_var(cx_, "glob_cb_mags", Value(false));
  switched_columns_ = true;
  set_caption(mg);
  if (!open_warehouse(cx_, mg)) return;
  cur_ = 0;
  empty_state();
}

// The identity is cleared together with the panel: left-over ne_, dt_ and godz_ would still lead
// to the previous note's lines.
void IssueNotes::empty_state() {
  head = NotePanel();
  head.data = cx_.clock().today();
  head.magazyn = mag_akt(cx_);
  line = NoteLinePanel();
  row_ = 0;
  editing_ = false;
  ne_ = 0;
  dt_ = Date();
  godz_.clear();
  if (trade::is_open(*cx_.session, kNoteCopy)) cx_.session->zap(kNoteCopy);
}

void IssueNotes::choose(uint32_t recno) {
  cur_ = recno;
  show();
}

// Rereads the note from its stored header, so actions that change it can end here. It leaves one
// of three states: no note (cur_ is 0), a header without lines because its warehouse could not be
// made active (own_ is false), or a header with its lines.
void IssueNotes::show() {
  store::Session& s = *cx_.session;
  editing_ = false;
  // A note of warehouse 0 belongs nowhere: passed over, not ours to delete.
  while (cur_ && s.go(cur_, kNotes) && !s.eof(kNotes) && num(s, kNotes, "magazyn") == 0) {
    s.skip(1, kNotes);
    cur_ = s.eof(kNotes) ? 0 : s.recno(kNotes);
  }
  // A deleted record counts as no note and is not stepped over here, which is why delete_note()
  // moves to the next record before calling show().
  if (!cur_ || !s.go(cur_, kNotes) || s.eof(kNotes) || s.deleted(kNotes)) {
    cur_ = 0;
    empty_state();
    return;
  }
  head.data = val(s, kNotes, "data").date();
  head.magazyn = num(s, kNotes, "magazyn");
  head.kontrahent = num(s, kNotes, "kontrahent");
  head.numer = text::str(num(s, kNotes, "wydanie"), 5) + "/" + text::str(num(s, kNotes, "rok"), 2) +
               "/" + txt(s, kNotes, "opis");
  head.wart_n = num(s, kNotes, "wart_n");
  // A stored class above 3 shows as 3, the highest that set_priority() writes.
  head.prior_kl = std::min(3, static_cast<int>(num(s, kNotes, "prior_kl")));
  head.blok = txt(s, kNotes, "blok");
  head.opis_ktr = customer_text(head.kontrahent);
  header_user_texts(cx_, header_logins(s, kNotes), head.rejestr, head.koryg);
  // Entry number, date and time together find the note's lines, so they must be set before
  // fill_lines() runs.
  ne_ = num(s, kNotes, "num_ewid");
  dt_ = head.data;
  godz_ = txt(s, kNotes, "godzina");
  own_ = follow_warehouse(static_cast<int>(head.magazyn));
  // The lookups and a change of warehouse may move the pointer, so it is put back on the header.
  s.go(cur_, kNotes);
  if (!own_) {
    if (trade::is_open(s, kNoteCopy)) s.zap(kNoteCopy);
    line = NoteLinePanel();
    row_ = 0;
    return;
  }
  fill_lines();
}

// True when the note's warehouse is, or has just become, the active one. mag_akt is changed after
// the tables have opened, so a failed opening leaves the active number as it was.
bool IssueNotes::follow_warehouse(int mg) {
  if (mg == mag_akt(cx_)) return true;
  if (mg == 0 || !warehouse_usable(cx_, mg)) return false;
  if (!open_warehouse(cx_, mg)) return false;
  set_var(cx_, "mag_akt", Value(mg));
  return true;
}

void IssueNotes::fill_lines() {
  store::Session& s = *cx_.session;
  if (!create_copy(cx_)) return;
  trade::AreaGuard guard(cx_);
  // Each line's card lookup moves CN, so its position is kept and restored at the end; 0 means
  // there was no record to return to.
  const uint32_t cn_rec = trade::is_open(s, "CN") && !s.eof("CN") ? s.recno("CN") : 0;
  for (uint32_t rec : trade::order_line_records(cx_, kNoteLines, ne_, dt_, godz_)) {
    s.go(rec, kNoteLines);
    const double ind = num(s, kNoteLines, "indeks");
    // A line whose goods have no card still gets its row, with empty code, name and unit.
    const bool card = trade::is_open(s, "CN") && trade::seek_index(s, "CN", ind);
    auto cn = [&](const char* f) { return card ? txt(s, "CN", f) : std::string(); };
    trade::Fields f = {{"indeks", Value(ind, 0)},
                       {"kod_prod", Value(cn("kod_prod"))},
                       {"nazwa", Value(cn("nazwa"))},
                       {"ilosc", val(s, kNoteLines, "ilosc")},
                       {"realizacja", val(s, kNoteLines, "realizacja")},
                       {"rezerwacja", val(s, kNoteLines, "rezerwacja")},
                       {"cenar", Value(num(s, kNoteLines, "cenar"), 2)},
                       {"num_ewid", val(s, kNoteLines, "num_ewid")},
                       {"data", val(s, kNoteLines, "data")},
                       {"godzina", val(s, kNoteLines, "godzina")},
                       {"line_dr", Value("T")},
                       // The print takes each line at the rate it was issued at.
                       {"vat", val(s, kNoteLines, "vat")},
                       {"jedn_miary", Value(cn("jedn_miary"))},
                       {"rekord", Value(static_cast<double>(rec), 0)}};
    s.append_blank(kNoteCopy);
    s.replace(kNoteCopy, f);
  }
  if (cn_rec) s.go(cn_rec, "CN");
  s.go_top(kNoteCopy);
  choose_line(s.eof(kNoteCopy) ? 0 : s.recno(kNoteCopy));
}

// The panel is cleared before the row is checked, so a row that is 0, deleted or past the end
// leaves an empty line and row_ at 0. Moving to another row also ends editing.
void IssueNotes::choose_line(uint32_t row) {
  store::Session& s = *cx_.session;
  editing_ = false;
  line = NoteLinePanel();
  row_ = 0;
  if (!row || !trade::is_open(s, kNoteCopy) || !s.go(row, kNoteCopy) || s.eof(kNoteCopy) ||
      s.deleted(kNoteCopy))
    return;
  row_ = row;
  line.indeks = num(s, kNoteCopy, "indeks");
  line.ilosc = num(s, kNoteCopy, "ilosc");
  line.nazwa = text::rtrim(trade::rej_tow(cx_, line.indeks, "N"));
  line.kod_prod = text::rtrim(trade::rej_tow(cx_, line.indeks, "KP"));
  line.jm = text::rtrim(trade::rej_tow(cx_, line.indeks, "JM"));
  // The count includes the chosen row itself: goods entered once give 1 and stay plain, while two
  // rows of the same goods give 2, above kRepeatLimit, and show red.
  int same = 0;
  {
    trade::AreaGuard guard(cx_);
    s.scan(*s.area(kNoteCopy), [&] {
      if (num(s, kNoteCopy, "indeks") == line.indeks) ++same;
      return true;
    });
  }
  // The scan ran through the whole copy, so the pointer is set on the chosen row again.
  s.go(row, kNoteCopy);
  line.red = same > kRepeatLimit;
}

void IssueNotes::sort_by_column(int column) {
  const int tag = header_tag_of_column(column);
  if (!tag) return;
  store::Session& s = *cx_.session;
  if (store::WorkArea* wa = s.area(kNotes)) s.set_order(*wa, tag);
  // Changing the order must not change the current note, so the pointer returns to it.
  if (cur_) s.go(cur_, kNotes);
}

std::string IssueNotes::customer_text(double kod) const {
  return customer_description(cx_, kod);
}

bool IssueNotes::allow_customer_change() {
  // Either right is enough, 'A' or 'D'; the question is asked after that check. set_customer()
  // itself only writes.
  if (!cur_ || !(has_right(cx_, 'A') || has_right(cx_, 'D'))) return false;
  return ask(cx_, "Czy rzeczywiście chcesz zmienić numer kontrahenta?",
             "Zastanów się przez chwilę...");
}

void IssueNotes::set_customer(double kod) {
  store::Session& s = *cx_.session;
  if (!cur_ || !s.go(cur_, kNotes)) return;
  const Fields f = {{"kontrahent", Value(kod, 0)}};
  // The customer stands in the header and in the lines, so both are written. The lines are found
  // by the note's identity, which does not contain the customer, so the change does not part them
  // from their header.
  replace_in_lines(cx_, kNoteLines, ne_, dt_, godz_, f);
  s.go(cur_, kNotes);
  s.replace(kNotes, f);
  s.flush();
  show();
}

void IssueNotes::set_priority(int kl) {
  store::Session& s = *cx_.session;
  if (!cur_ || !s.go(cur_, kNotes)) return;
  // Values outside 0 to 3 move to the nearer end: 5 is stored as 3. The panel takes the same value
  // directly, so no show() is needed.
  head.prior_kl = std::clamp(kl, 0, 3);
  s.replace(kNotes, {{"prior_kl", Value(head.prior_kl)}});
}

void IssueNotes::toggle_lock() {
  store::Session& s = *cx_.session;
  if (!cur_ || !s.go(cur_, kNotes)) return;
  // An "N" becomes a blank, and whatever else is stored becomes "N".
  s.replace(kNotes, {{"blok", Value(txt(s, kNotes, "blok") == "N" ? " " : "N")}});
  show();
}

// --- corrections

bool IssueNotes::drop_line(uint32_t wyp_rec) {
  // True also covers a line that was already gone, so callers can carry on with their own rows.
  // False means the posting lock was not obtained and nothing was changed.
  store::Session& s = *cx_.session;
  trade::PostingLock lock(cx_);
  if (!lock.held()) return false;
  trade::AreaGuard guard(cx_);
  if (!s.go(wyp_rec, kNoteLines) || s.deleted(kNoteLines)) return true;  // gone already
  // Reread under the lock, so that the reservation given back is the one stored now.
  s.refresh_record(kNoteLines);
  const double rez = num(s, kNoteLines, "rezerwacja");
  const double ind = num(s, kNoteLines, "indeks");
  // The line's reservation is set to 0 before the deletion. A deleted record still carrying 3
  // would claim goods that the card already has back.
  if (rez > 0) {
    trade::give_back_available(cx_, ind, rez, trade::kOrderLine);
    s.go(wyp_rec, kNoteLines);
    s.replace(kNoteLines, {{"rezerwacja", Value(0.0, 3)}});
  }
  s.delete_record(kNoteLines);
  return true;
}

void IssueNotes::delete_note() {
  store::Session& s = *cx_.session;
  if (!has_right(cx_, 'D')) {
    tell(cx_, "Wymagane uprawnienia 'D'-dyspozytor...", "Nic z tego...", 4);
    return;
  }
  if (!cur_) return;
  if (!ask(cx_, "Czy na pewno chcesz całkowicie usunąć to wydanie?", "Kasujemy?!")) return;
  // show() makes the note's warehouse active when it can, so the two numbers differ when that
  // failed. Reservations have to return to the cards of the note's own warehouse.
  if (head.magazyn != mag_akt(cx_)) {
    tell(cx_, "Kasowanie tylko w aktywnym magazynie...", "Nic z tego...", 3);
    return;
  }
  {
    // One lock spans the header and its lines, so no other posting comes between them.
    trade::PostingLock lock(cx_);
    if (!lock.held()) return;
    s.go(cur_, kNotes);
    s.delete_record(kNotes);
    for (uint32_t rec : trade::order_line_records(cx_, kNoteLines, ne_, dt_, godz_)) drop_line(rec);
    s.flush();
  }
  // The deleted header still serves as the starting point for finding the next note in the list's
  // order. At the end of the list cur_ becomes 0 and the panel empties.
  s.go(cur_, kNotes);
  s.skip(1, kNotes);
  cur_ = s.eof(kNotes) ? 0 : s.recno(kNotes);
  show();
}

// Gives 0 when the row cannot be reached, which remove_line() refuses just like a row without a
// stored record.
double IssueNotes::rzmp_rekord(uint32_t row) const {
  store::Session& s = *cx_.session;
  if (!row || !s.go(row, kNoteCopy)) return 0;
  return num(s, kNoteCopy, "rekord");
}

void IssueNotes::remove_line() {
  store::Session& s = *cx_.session;
  if (!row_) return;
  if (!has_right(cx_, 'D')) {
    tell(cx_, "Wymagane uprawnienia 'D'-dyspozytor...", "Nic z tego...", 4);
    return;
  }
  if (!ask(cx_, "Czy rzeczywiście chcesz usunąć pozycję z WZ-ki?!", "To bardzo dziwna operacja..."))
    return;
  const double rek = rzmp_rekord(row_);
  if (rek <= 0) {
    tell(cx_, "Jest problem...", "Nic z tego...", 4);
    return;
  }
  // The stored line goes first; if the lock is not obtained, the copy keeps its row and still
  // matches the store. Going by record number deletes exactly the chosen line, even among equal
  // ones.
  if (!drop_line(static_cast<uint32_t>(rek))) return;
  s.flush();
  s.go(row_, kNoteCopy);
  s.delete_record(kNoteCopy);
  s.go_top(kNoteCopy);
  choose_line(s.eof(kNoteCopy) ? 0 : s.recno(kNoteCopy));
}

// Works on the row passed in, not on row_, and finds the stored line by its contents rather than
// by its record number.
void IssueNotes::delete_key(uint32_t row) {
  store::Session& s = *cx_.session;
  if (!open_for_del_key() || !row || !s.go(row, kNoteCopy) || s.eof(kNoteCopy)) return;
  if (!has_right(cx_, 'D')) {
    tell(cx_, "Wymagane uprawnienia 'D'-dyspozytor...", "Nic z tego...", 4);
    return;
  }
  const double ind = num(s, kNoteCopy, "indeks");
  const double il = num(s, kNoteCopy, "ilosc");
  if (!ask(cx_, "Czy rzeczywiście chcesz usunąć z WZ-ki tę pozycję?!",
           "WZ-ka: " + text::alltrim(head.numer) + "  Indeks: " + text::str(ind, 8)))
    return;
  uint32_t found = 0;
  for (uint32_t rec : trade::order_line_records(cx_, kNoteLines, ne_, dt_, godz_)) {
    s.go(rec, kNoteLines);
    // The first stored line with the same goods and quantity is taken; the quantity tells apart
    // two lines of the same goods, say 5 and 8 pieces.
    if (num(s, kNoteLines, "indeks") == ind && num(s, kNoteLines, "ilosc") == il) {
      found = rec;
      break;
    }
  }
  // When no stored line matches, nothing is deleted and show() simply reloads the note.
  if (found && !drop_line(found)) return;
  s.flush();
  show();
}

// Checked when editing starts and again when it is saved. A line is finished once realizacja
// reaches ilosc: 4 of 5 can still be edited, 5 of 5 cannot.
bool IssueNotes::line_ok_for_edit() {
  store::Session& s = *cx_.session;
  if (!row_ || !s.go(row_, kNoteCopy)) return false;
  if (num(s, kNoteCopy, "realizacja") >= num(s, kNoteCopy, "ilosc")) {
    tell(cx_, "Pozycja zrealizowana, nie podlega edycji...", "Nic z tego...", 4);
    return false;
  }
  if (num(s, kNoteCopy, "rekord") <= 0) {
    tell(cx_, "Jest problem...", "Nic z tego...", 4);
    return false;
  }
  return true;
}

bool IssueNotes::popraw() {
  if (!row_) return false;
  if (!has_right(cx_, 'D')) {
    tell(cx_, "Wymagane uprawnienia 'D'-dyspozytor...", "Nic z tego...", 4);
    return false;
  }
  if (!line_ok_for_edit()) return false;
  // Nothing is stored yet; zapisz() does that, and choosing another row or reloading the note
  // drops the edit.
  editing_ = true;
  return true;
}

// Stores a new quantity and moves the reservation to match, on the card and in the line under one
// lock. Editing ends whatever the outcome, and a refused quantity puts the stored one back in the
// panel.
bool IssueNotes::zapisz(double qty) {
  store::Session& s = *cx_.session;
  editing_ = false;
  if (!row_ || !line_ok_for_edit()) return false;
  const uint32_t rek = static_cast<uint32_t>(num(s, kNoteCopy, "rekord"));
  const double ind = num(s, kNoteCopy, "indeks");
  {
    trade::PostingLock lock(cx_);
    if (!lock.held()) return false;
    // The stored line as it is now: another station may have corrected it.
    if (!s.go(rek, kNoteLines) || s.deleted(kNoteLines)) {
      tell(cx_, "Jest problem...", "Nic z tego...", 4);
      return false;
    }
    s.refresh_record(kNoteLines);
    const double old = num(s, kNoteLines, "ilosc");
    const double held = num(s, kNoteLines, "rezerwacja");
    const double done = num(s, kNoteLines, "realizacja");
    // With 4 of 10 already realised, the quantity can go down to 4 but not to 3.
    if (qty < 0 || qty < done) {
      tell(cx_,
           "Ilość nie może być mniejsza od zrealizowanej (" + text::number_text(done) +
               ") ani od zera...",
           "Nic z tego...", 4);
      line.ilosc = old;
      return false;
    }
    double moved = 0;  // what stan_dp gave to the line (+) or got back (-)
    // Asking for 0 moves no goods and serves to get the card's state. Goods without a card have
    // their quantity stored with no stock moved, while a card that exists but could not be held
    // stops the save.
    const trade::StockMove card = trade::take_available(cx_, ind, 0, trade::kOrderLine);
    if (card.card && !card.held) return false;
    if (card.card && qty < old) {
      // Only what the line still holds goes back.
      const double back = std::min(old - qty, std::max(held, 0.0));
      if (back > 0) moved = -trade::give_back_available(cx_, ind, back, trade::kOrderLine).moved;
    } else if (card.card) {
      const double diff = qty - old;
      // stan_dp must cover the increase and stan the whole new quantity: going from 10 to 12 needs
      // at least 2 in stan_dp and 12 in stan.
      if (card.before.stan_dp < diff || card.before.stan < qty) {
        tell(cx_, "Brak pokrycia w stanie magazynowym...", "Nic z tego...", 4);
        line.ilosc = old;
        return false;
      }
      if (diff > 0) moved = trade::take_available(cx_, ind, diff, trade::kOrderLine).moved;
    }
    s.go(rek, kNoteLines);
    // The line takes the amount that the card's update reported, not the amount asked for, so the
    // two stay in step: 6 held and 2 moved stores 8.
    s.replace(kNoteLines, {{"ilosc", Value(qty, 3)}, {"rezerwacja", Value(held + moved, 3)}});
    s.flush();
  }
  show();
  return true;
}

// --- printing

double IssueNotes::print_value() {
  // Returns the note's net value after filling missing prices in the copy. It must run before
  // build_print_cursor(), which copies those prices. A result of 0 stops both kinds of printing,
  // as happens for a note whose warehouse could not be made active.
  store::Session& s = *cx_.session;
  if (!own_ || !trade::is_open(s, kNoteCopy)) return 0;
  trade::AreaGuard guard(cx_);
  const uint32_t cn_rec = trade::is_open(s, "CN") && !s.eof("CN") ? s.recno("CN") : 0;
  // Row numbers are collected first, so the seeks and writes below do not disturb a running scan.
  std::vector<uint32_t> rows;
  s.scan(*s.area(kNoteCopy), [&] {
    rows.push_back(s.recno(kNoteCopy));
    return true;
  });
  double total = 0;
  for (uint32_t r : rows) {
    s.go(r, kNoteCopy);
    // A price above 0 stays as issued. Other rows are priced from the card in the copy alone; the
    // stored lines are not touched.
    if (num(s, kNoteCopy, "cenar") <= 0) {
      const double ind = num(s, kNoteCopy, "indeks");
      double cenas = 0, cenar = 0;
      if (trade::is_open(s, "CN") && trade::seek_index(s, "CN", ind)) {
        cenas = text::val(trade::test_cena(cx_, ind, "D"));
        trade::seek_index(s, "CN", ind);
        cenar = text::val(trade::test_cena(cx_, ind, "Z"));
      }
      s.go(r, kNoteCopy);
      s.replace(kNoteCopy, {{"cenas", Value(cenas, 2)}, {"cenar", Value(cenar, 2)}});
    }
    // Each line is rounded before it is added, as in the amounts for the VAT footer: three lines
    // of 1.234 at 2.00 give 2.47 each, so 7.41 and not 7.40.
    total += text::round_half(num(s, kNoteCopy, "ilosc") * num(s, kNoteCopy, "cenar"), 2);
  }
  if (cn_rec) s.go(cn_rec, "CN");
  return text::round_half(total, 2);
}

// Collects the variables that ScopedVars sets for the layouts. Those a note has no value for are
// set empty, 0 or false, so that nothing left from another document shows through.
std::vector<std::pair<std::string, Value>> IssueNotes::print_values() {
  store::Session& s = *cx_.session;
  shell::lib::set_letterhead_images(cx_);
  std::vector<std::pair<std::string, Value>> v;
  for (const char* n : {"src_l0", "src_l1", "src_l2"}) v.emplace_back(n, Value(var_text(cx_, n)));
  s.go(cur_, kNotes);
  const Date data = val(s, kNotes, "data").date();
  v.emplace_back("ff_typ", Value("Z"));
  v.emplace_back("ff_numer", Value(num(s, kNotes, "wydanie"), 0));
  v.emplace_back("ff_rok", Value(num(s, kNotes, "rok"), 0));
  v.emplace_back("ff_litera", Value(txt(s, kNotes, "opis")));
  v.emplace_back("ff_data", Value(data));
  v.emplace_back("ff_datas", Value(data));
  v.emplace_back("ff_dop", Value(var_text(cx_, "pex_cent_dop")));
  v.emplace_back("ff_rabat", Value(0));
  v.emplace_back("ff_korekta", Value(false));
  v.emplace_back("ff_wal", Value(""));
  for (const char* n :
       {"ff_wart_t", "ff_wart_tn", "ff_wart_tv", "ff_kursu", "dr_eu_kurs", "glob_rab_kw"})
    v.emplace_back(n, Value(0));
  v.emplace_back("brut_dr", Value(true));
  v.emplace_back("org", Value(true));
  v.emplace_back("dr_org", Value(var_num(cx_, "std_il_dok", 1) != 1));
  for (const char* n : {"kor_ops", "kor_pds", "dane_odb", "kod_odb", "nip_odb", "odbi",
                        "line_adr_dod", "dr_eu", "dr_eu_wal", "fk_naz", "ff_split", "ff_forma",
                        "ff_termin", "ff_uw1", "ff_tabela", "glob_konto"})
    v.emplace_back(n, Value(""));
  v.emplace_back("dr_eu_dat", Value(Date()));
  v.emplace_back("ff_tab_data", Value(Date()));
  v.emplace_back("to_zapl", Value(false));
  // These stay empty when ODB is closed or has no such customer; the note can still be printed.
  std::string dane, nip, kod;
  bool no_rb = false;
  {
    trade::AreaGuard guard(cx_);
    const double ktr = head.kontrahent;
    if (trade::is_open(s, "ODB") && trade::seek_in(s, "ODB", 1, Value(text::str(ktr, 6)))) {
      auto f = [&](const char* n) { return text::alltrim(txt(s, "ODB", n)); };
      dane = f("nazwa_1") + "\n" + f("nazwa_2") + "\n" + f("nazwa_3") + " " + f("nazwa_4");
      nip = f("nip");
      // Customer 1234 prints as [001234].
      kod = "[" + text::pad_left(trade::int_text(ktr), 6, '0') + "]";
      no_rb = f("no_r_qel") == "T";
    }
  }
  v.emplace_back("dane_ktr", Value(dane));
  v.emplace_back("dane_ktrn", Value(nip));
  v.emplace_back("dane_ktrk", Value(kod));
  v.emplace_back("no_rb_qel", Value(no_rb));
  return v;
}

bool IssueNotes::build_print_cursor() {
  store::Session& s = *cx_.session;
  // The copy, with the line number and gross price the sales layouts print.
  store::Structure fields = copy_structure();
  for (const store::FieldDef& d : cursor_fields({"LICZ_PORZ,N,5", "CENAT,N,16,2"}))
    fields.push_back(d);
  if (!trade::fill_print_cursor(cx_, kNoteCopy, fields, {},
                                trade::print_line_key(cx_, "STR(subkonto,5)")))
    return false;
  std::vector<shell::lib::VatLine> vat;
  // Numbering follows the order of DOK_DR, not that of the copy, and starts at 1 for each
  // printout.
  int lp = 0;
  for (bool more = s.go_top("DOK_DR"); more && !s.eof("DOK_DR"); more = s.skip(1, "DOK_DR")) {
    const double rate = num(s, "DOK_DR", "vat"), cenar = num(s, "DOK_DR", "cenar");
    // A rate below 0 counts as 0 in the gross price: 10.00 at 23 gives 12.30, at -1 it stays
    // 10.00. The footer receives the rate as stored.
    s.replace("DOK_DR",
              {{"licz_porz", Value(++lp)},
               {"cenat", Value(text::round_half(cenar * (1 + std::max(rate, 0.0) / 100), 2), 2)}});
    vat.push_back({rate, text::round_half(num(s, "DOK_DR", "ilosc") * cenar, 2), 0});
  }
  trade::set_vat_footer(cx_, vat, 'N');
  s.go_top("DOK_DR");
  return true;
}

namespace {

// The layout of the note: the letterhead one when the invoices use it.
std::string note_layout(Context& cx) {
  return var_text(cx, "mb_logo_fak") == "T" ? "fakt_drkl" : "fakt_drk";
}

}  // namespace

bool IssueNotes::print() {
  if (!cur_ || print_value() == 0) return false;
  // The variables have to exist until the last copy is out, so the object lives to the end of the
  // method.
  sales::ScopedVars privates(cx_, print_values());
  if (!build_print_cursor()) return false;
  // A setting of 0 or less prints nothing and gives false. One copy that went through is enough
  // for true.
  const int copies = std::max(0, static_cast<int>(var_num(cx_, "std_il_dok", 1)));
  bool printed = false;
  // Each copy through the printer dialog.
  for (int i = 0; i < copies; ++i)
    if (sales::output_layout(cx_, note_layout(cx_), "DOK_DR", 0)) printed = true;
  trade::close_print_cursor(cx_);
  return printed;
}

bool IssueNotes::print_pdf(const std::string& file) {
  if (!cur_ || print_value() == 0) return false;
  sales::ScopedVars privates(cx_, print_values());
  if (!build_print_cursor()) return false;
  // The file gets a single output, whatever number of copies is set for paper.
  const bool ok = sales::output_layout(cx_, note_layout(cx_), "DOK_DR", 0, file);
  trade::close_print_cursor(cx_);
  return ok;
}

}  // namespace qel::orders
