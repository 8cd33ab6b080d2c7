// What the customer and supplier orders' work does alike with a header
// table (ZMA_O, ZMA_D) and the stored lines of an order: the list's opening
// place and sorting, the texts shown of a header, the stamps of a change,
// a warehouse opened from its button, the import cursors and the partner's
// document store.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "orders/order_lines.h"
#include "orders/order_tables.h"

namespace qel::orders {

// The title of the books' refusals.
inline constexpr const char* kRefusedTitle = "Nic z tego...";

// The pointer `n` headers above the last one, or on the first.
void above_newest(store::Session& s, const char* alias, int n);
// The header list's tag for a clicked column: 1 tag 4, 2 tag 1, 4 and 5
// tag 2, 8 tag 3; 0 for any other column (the order stays).
int header_tag_of_column(int column);

bool has_right(Context& cx, char c);
// "imie nazwisko" of a login in KODY; empty when it is not there.
std::string user_name(Context& cx, const std::string& login);
// The partner's order text: a valid order date at 42-51 and the realisation at 53-62.
bool partner_dates(const std::string& kom, Date& order, Date& due);

// "zamowienie/rok/opis" of the header under the pointer of `head`.
std::string header_number(store::Session& s, const char* head);
// The logins that registered (user_rej, else user) and last changed
// (user_upd) the header under the pointer.
std::pair<std::string, std::string> header_logins(store::Session& s, const char* head);
// The "Rejestr." and "Koryg." texts of those logins.
void header_user_texts(Context& cx, const std::pair<std::string, std::string>& logins,
                       std::string& rejestr, std::string& koryg);

// The fields of `a` and then of each of `more`.
template <class... More>
Fields joined(Fields a, const More&... more) {
  (a.insert(a.end(), more.begin(), more.end()), ...);
  return a;
}

// user_upd, time_upd and prac_upd of a change made at `now`.
Fields update_stamp(Context& cx, DateTime now);
// time_rej, user_rej and prac_rej of a line registered at `stamp`.
Fields registration(Context& cx, DateTime stamp);
// Before locking: true when the copy repeats no index or the user means it.
bool repeats_accepted(Context& cx, const std::string& copy, bool by_index);
// The header's fields the loaded lines give: the value and currency, and
// the contract and type where the header has none of its own.
Fields totals_of(store::Session& s, const char* head, const LoadedLines& got);

// Opens warehouse `mg` for the window, with the waiting notice; false when
// the user may not use it or its data would not open (then said).
bool open_warehouse(Context& cx, int mg);

// Runs `fn` on each stored line of the order with the pointer of `lines`
// on it; the areas are as they were after each.
void each_order_line(Context& cx, const std::string& lines, double ne, Date dt,
                     const std::string& godz, const std::function<void(uint32_t)>& fn);
// Writes `f` into every stored line of the order.
void replace_in_lines(Context& cx, const std::string& lines, double ne, Date dt,
                      const std::string& godz, const Fields& f);

// The import cursors made anew: IMPT (the copy's structure, `with_rabat` as
// in create_lines_copy) and, with `with_files`, IMPN and IMPMR.
void create_import_cursors(Context& cx, bool with_rabat, bool with_files);

// The partner's document store (doks_kln) of kind "O" or "D": its folder is
// std_pth_dok, else the central one when the `typ_var` names XOT; `none`
// is said when no partner is chosen.
void open_documents(Context& cx, const char* kind, double kontrahent, const std::string& opis,
                    const char* typ_var, const char* pth_var, const char* none);

}  // namespace qel::orders
