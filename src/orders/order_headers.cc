/*
 * Does the work on a header table, its stored lines and the texts about them that the order
 * windows have in common. Functions given a `head` alias read the record under its pointer, so the
 * caller has to position that table first. Those returning Fields store nothing themselves; the
 * caller joins the lists and writes them. Stored lines are reached by the order's number, date and
 * hour through each_order_line.
 */
#include "orders/order_headers.h"

#include "data/open/open_tables.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/not_built.h"
#include "trade/documents/stock_lookups.h"

namespace qel::orders {

using trade::num;
using trade::txt;
using trade::var_num;
using trade::var_text;

// Steps back one record at a time so that the start of the table is noticed and the last good
// record taken again. With n = 3 and ten headers it stops on the seventh, with two on the first;
// an empty table is left at its end.
void above_newest(store::Session& s, const char* alias, int n) {
  s.go_bottom(alias);
  for (int i = 0; i < n && !s.eof(alias) && !s.bof(alias); ++i) {
    const uint32_t here = s.recno(alias);
    s.skip(-1, alias);
    if (s.bof(alias)) {
      s.go(here, alias);
      break;
    }
  }
}

int header_tag_of_column(int column) {
  switch (column) {
    case 1:
      return 4;
    case 2:
      return 1;
    case 4:
    case 5:
      return 2;
    case 8:
      return 3;
    default:
      return 0;
  }
}

bool has_right(Context& cx, char c) {
  // A right is one character of has_status, matched with its case; an empty has_status grants
  // none.
  return var_text(cx, "has_status").find(c) != std::string::npos;
}

std::string user_name(Context& cx, const std::string& login) {
  store::Session& s = *cx.session;
  if (text::alltrim(login).empty() || !trade::is_open(s, "KODY")) return "";
  trade::AreaGuard guard(cx);
  // The key is four characters wide, so a login "ab" is sought with two blanks after it.
  if (!trade::seek_in(s, "KODY", 1, Value(text::pad_right(login, 4)))) return "";
  return text::alltrim(txt(s, "KODY", "imie")) + " " + text::alltrim(txt(s, "KODY", "nazwisko"));
}

bool partner_dates(const std::string& kom, Date& order, Date& due) {
  // Offsets count from 0, so 41 is column 42. A missing or empty order date gives false and leaves
  // both results untouched.
  const auto a = text::ctod(text::substr(kom, 41, 10));
  if (!a || a->empty()) return false;
  order = *a;
  const auto b = text::ctod(text::substr(kom, 52, 10));
  // A bad second date does not refuse the text: the result is still true, with `due` empty.
  due = b ? *b : Date();
  return true;
}

std::string header_number(store::Session& s, const char* head) {
  // Fixed widths pad with blanks: order 123 of year 7 with opis "_01" gives "  123/ 7/_01".
  return text::str(num(s, head, "zamowienie"), 5) + "/" + text::str(num(s, head, "rok"), 2) + "/" +
         txt(s, head, "opis");
}

std::pair<std::string, std::string> header_logins(store::Session& s, const char* head) {
  std::string reg = text::alltrim(txt(s, head, "user_rej")).empty() ? txt(s, head, "user")
                                                                    : txt(s, head, "user_rej");
  return {std::move(reg), txt(s, head, "user_upd")};
}

void header_user_texts(Context& cx, const std::pair<std::string, std::string>& logins,
                       std::string& rejestr, std::string& koryg) {
  // The "Rejestr." label stays even when the login is unknown, while "Koryg." disappears for a
  // header nobody has changed.
  rejestr = "Rejestr." + user_name(cx, logins.first);
  koryg = text::alltrim(logins.second).empty() ? "" : "Koryg." + user_name(cx, logins.second);
}

// The time comes from the caller, so one change can put the same stamp on the header and on its
// lines.
Fields update_stamp(Context& cx, DateTime now) {
  return {{"user_upd", Value(var_text(cx, "has_user"))},
          {"time_upd", Value(now)},
          {"prac_upd", Value(var_num(cx, "has_prac"), 0)}};
}

Fields registration(Context& cx, DateTime stamp) {
  return {{"time_rej", Value(stamp)},
          {"user_rej", Value(var_text(cx, "has_user"))},
          {"prac_rej", Value(var_num(cx, "has_prac"), 0)}};
}

bool repeats_accepted(Context& cx, const std::string& copy, bool by_index) {
  const std::string reps = repeated_indexes(cx, copy, by_index);
  // The question appears only when there are repeats; without them the result is true at once.
  return reps.empty() ||
         ask(cx, "Czy masz świadomość, że niektóre indeksy wprowadzone zostały więcej niż raz?",
             "Zdublowane indeksy: " + reps);
}

Fields totals_of(store::Session& s, const char* head, const LoadedLines& got) {
  Fields f = {{"wartosc_nr", Value(got.value, 2)},
              {"waluta_r", Value(currency_or_pln(got.waluta))}};
  // Value and currency are always replaced, but these two only fill a blank: a header of type "S"
  // stays "S" when the lines bring "O".
  if (text::alltrim(txt(s, head, "kontr_kat")).empty())
    f.emplace_back("kontr_kat", Value(got.kontr_kat));
  if (text::alltrim(txt(s, head, "typ_zam")).empty()) f.emplace_back("typ_zam", Value(got.typ_zam));
  return f;
}

bool open_warehouse(Context& cx, int mg) {
  if (!warehouse_usable(cx, mg)) return false;
  ui::Notice note;
  if (cx.dialogs)
    note = cx.dialogs->notice("Inicjowanie magazynu numer: " + std::to_string(mg) + ", czekaj...");
  const bool ok = data::open_mag(cx, mg, true);
  // The waiting notice goes before a failure is told, so the two do not stand on the screen
  // together.
  note.close();
  if (!ok) {
    tell(cx, "Uruchom program ponownie...",
         "Błąd otwarcia danych... " + var_text(cx, "glob_file") +
             " magazyn: " + text::pad_left(std::to_string(mg), 2, '0'),
         0);
    return false;
  }
  return true;
}

void each_order_line(Context& cx, const std::string& lines, double ne, Date dt,
                     const std::string& godz, const std::function<void(uint32_t)>& fn) {
  store::Session& s = *cx.session;
  // The list of records is complete before the first call, so `fn` may write to the lines. The
  // guard is made anew for each line, and the pointer stands on it only while `fn` runs.
  for (uint32_t rec : order_line_records(cx, lines, ne, dt, godz)) {
    trade::AreaGuard guard(cx);
    s.go(rec, lines);
    fn(rec);
  }
}

void replace_in_lines(Context& cx, const std::string& lines, double ne, Date dt,
                      const std::string& godz, const Fields& f) {
  each_order_line(cx, lines, ne, dt, godz, [&](uint32_t) { cx.session->replace(lines, f); });
}

void create_import_cursors(Context& cx, bool with_rabat, bool with_files) {
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  // All three are closed even without `with_files`, so no file list or raw text of an earlier
  // import remains.
  for (const char* c : {"IMPN", "IMPT", "IMPMR"})
    if (const int a = s.area_of(c)) s.close(a);
  s.select(0);
  s.create_cursor("IMPT", lines_copy_structure(with_rabat));
  if (!with_files) return;
  s.select(0);
  // IMPN borrows the structure of FST; with FST closed it is not made, and the import window then
  // lists no files.
  if (store::WorkArea* fst = s.area("FST")) s.create_cursor("IMPN", fst->table->fields());
  s.select(0);
  store::FieldDef mb;
  store::parse_field_line("LINE_MB,C,250", mb);
  s.create_cursor("IMPMR", {mb});
}

void open_documents(Context& cx, const char* kind, double kontrahent, const std::string& opis,
                    const char* typ_var, const char* pth_var, const char* none) {
  if (kontrahent == 0) {
    tell(cx, none, kRefusedTitle, 4);
    return;
  }
  // The common folder wins. The one named by `pth_var` counts only when that is empty and the type
  // is XOT; otherwise an empty folder is passed on.
  std::string base = text::alltrim(var_text(cx, "std_pth_dok"));
  if (base.empty() && text::alltrim(var_text(cx, typ_var)) == "XOT")
    base = text::alltrim(var_text(cx, pth_var));
  shell::lib::run_or_tell(
      cx, "doks_kln", {Value(base), Value(kind), Value(kontrahent, 0), Value(text::alltrim(opis))});
}

}  // namespace qel::orders
