/*
 * Maintains the rows of RAB_GR that belong to one customer code, kto_, where 0 means the general
 * table. open() sets the caption and deletes repeated groups, so rows() called without it may
 * still list them. save(), remove() and import_file() all go through row(), which leaves RAB_GR on
 * the wanted record, so the write or delete that follows needs no key of its own. Export and
 * import share the file name from file_stem() and the ten columns from sheet().
 */
#include "prices/discount_groups.h"

#include "data/files.h"
#include "data/library/text_functions.h"
#include "data/tables/append.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/store/transfer/xl5_export.h"
#include "platform/store/transfer/xls_import.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "trade/trade_env.h"

namespace qel::prices {
namespace {

using trade::num;
using trade::txt;

store::FieldDef field(const std::string& name, int len, int dec) {
  store::FieldDef f;
  f.name = name;
  f.type = 'N';
  f.len = len;
  f.dec = dec;
  return f;
}

// The group number comes first, so column i of a row read back is GRUPA_i. Export uses a width of
// 15 with 3 decimals, import 12 with 6.
store::Structure sheet(int width, int dec) {
  store::Structure s{field("INDEKS", 8, 0)};
  for (int i = 1; i <= 9; ++i) s.push_back(field("GRUPA_" + std::to_string(i), width, dec));
  return s;
}

}  // namespace

// The type is folded to upper case, so "n" and "N" both count as mark-ups.
DiscountGroups::DiscountGroups(Context& cx, std::string tp, double kto)
    : cx_(cx), tp_(text::upper(std::move(tp))), kto_(kto) {}

// Both letters are needed, in any order: status "D" alone lets a user save a group but not delete
// it.
bool DiscountGroups::can_delete() const {
  const std::string st = trade::var_text(cx_, "has_status");
  return st.find('A') != std::string::npos && st.find('D') != std::string::npos;
}

bool DiscountGroups::may_change() {
  if (trade::var_text(cx_, "has_status").find('D') != std::string::npos) return true;
  if (cx_.dialogs) cx_.dialogs->tell("Wymagane uprawnienia 'D'-dyspozytor...", "Nic z tego...", 4);
  return false;
}

void DiscountGroups::open() {
  store::Session& s = *cx_.session;
  if (tp_ == "N") {
    caption_ = "Grupy narzutów";
  } else if (kto_ == 0) {
    caption_ = "Grupy rabatowe";
  } else {
    store::AreaGuard back(s);
    std::string name;
    if (trade::seek_in(s, "ODB", 1, Value(text::str(kto_, 6))))
      name = text::rtrim(txt(s, "ODB", "nazwa"));
    // For customer 123 the caption holds "[123]" followed by the name, which stays empty when ODB
    // has no such customer.
    caption_ = "Grupy rabatowe - klient [" + text::alltrim(text::str(kto_, 6)) + "]  -  " + name;
  }
  // The caption is already set, so a table that is not open or cannot be locked costs only the
  // removal of duplicates.
  if (!trade::is_open(s, "RAB_GR")) return;
  trade::FileLock lock(s, "RAB_GR");
  if (!lock.held()) return;
  store::AreaGuard back(s);
  // The customer part of the key alone, 000123 for customer 123, takes the seek to that customer's
  // first row.
  const std::string prefix = data::strzero(kto_, 6);
  if (!trade::seek_in(s, "RAB_GR", 1, Value(prefix))) return;
  double last = -1;
  bool first = true;
  while (!s.eof("RAB_GR") && num(s, "RAB_GR", "kontrahent") == kto_) {
    double g = num(s, "RAB_GR", "indeks");
    // In key order equal groups are neighbours, so comparing with the previous row is enough: of
    // 5, 5, 7 the second 5 goes. The flag keeps the first row from being compared with the
    // starting value of last.
    if (!first && g == last) s.delete_record("RAB_GR");
    last = g;
    first = false;
    s.skip(1, "RAB_GR");
  }
  s.flush();
}

std::vector<GroupRow> DiscountGroups::rows() {
  std::vector<GroupRow> out;
  store::Session& s = *cx_.session;
  store::AreaGuard back(s);
  if (!trade::seek_in(s, "RAB_GR", 1, Value(data::strzero(kto_, 6)))) return out;
  // Stops at the first row of another customer, which is right only because the key begins with
  // the customer.
  while (!s.eof("RAB_GR") && num(s, "RAB_GR", "kontrahent") == kto_) {
    GroupRow r;
    r.indeks = num(s, "RAB_GR", "indeks");
    r.oznaczenie = txt(s, "RAB_GR", "oznaczenie");
    r.nazwa = txt(s, "RAB_GR", "nazwa");
    for (int i = 0; i < 9; ++i) r.grupa[i] = num(s, "RAB_GR", "grupa_" + std::to_string(i + 1));
    r.marza_1 = num(s, "RAB_GR", "marza_1");
    r.marza_1a = num(s, "RAB_GR", "marza_1a");
    r.marza_2 = num(s, "RAB_GR", "marza_2");
    r.marza_3 = num(s, "RAB_GR", "marza_3");
    r.rabat_1 = num(s, "RAB_GR", "rabat_1");
    r.rabat_2 = num(s, "RAB_GR", "rabat_2");
    r.rabat_3 = num(s, "RAB_GR", "rabat_3");
    out.push_back(r);
    s.skip(1, "RAB_GR");
  }
  return out;
}

// True means RAB_GR stands on the group's row. With append false a missing group gives false, and
// no lock is taken.
bool DiscountGroups::row(double group, bool append) {
  store::Session& s = *cx_.session;
  const Value k(data::strzero(kto_, 6) + text::str(group, 8));
  if (trade::seek_in(s, "RAB_GR", 1, k)) return true;
  if (!append) return false;
  trade::FileLock lock(s, "RAB_GR");
  if (!lock.held()) return false;
  // Sought again under the lock, since another station may have appended the group after the first
  // seek.
  if (trade::seek_in(s, "RAB_GR", 1, k)) return true;
  store::AreaGuard back(s);
  s.select("RAB_GR");
  data::app_bl(cx_);
  return s.replace("RAB_GR", {{"kontrahent", Value(kto_, 0)}, {"indeks", Value(group, 0)}});
}

bool DiscountGroups::save(const GroupRow& r) {
  if (!may_change() || !row(r.indeks, true)) return false;
  // marza_2, marza_3, rabat_2 and rabat_3 are not in the list, so the record keeps its own values
  // for them. rabat_1 is capped: 1200 is stored as 999.999.
  trade::Fields f = {{"oznaczenie", Value(r.oznaczenie)},
                     {"nazwa", Value(r.nazwa)},
                     {"marza_1", Value(r.marza_1, 3)},
                     {"marza_1a", Value(r.marza_1a, 3)},
                     {"rabat_1", Value(std::min(r.rabat_1, 999.999), 3)}};
  for (int i = 0; i < 9; ++i)
    f.emplace_back("grupa_" + std::to_string(i + 1), Value(r.grupa[i], 3));
  cx_.session->replace("RAB_GR", f);
  cx_.session->flush();
  return true;
}

bool DiscountGroups::remove(double group) {
  if (!can_delete()) return false;
  // Without a dialog service nobody can confirm, so nothing is deleted.
  if (!cx_.dialogs ||
      !cx_.dialogs->ask_yes_no("Usunąć grupę numer: " + text::alltrim(text::str(group, 8)) + "?",
                               "Jesteś pewien?!"))
    return false;
  if (!row(group, false)) return false;
  cx_.session->delete_record("RAB_GR");
  cx_.session->flush();
  return true;
}

// Only type R with a customer adds the code: customer 123 gives grupy_rabatowe_123, the general
// table grupy_rabatowe.
std::string DiscountGroups::file_stem(const std::string& folder) const {
  std::string name = "grupy_rabatowe";
  if (tp_ == "R" && kto_ != 0) name += "_" + text::alltrim(text::str(kto_, 6));
  return data::fun_pth(text::alltrim(folder)) + name;
}

bool DiscountGroups::export_file(const std::string& folder) {
  std::vector<GroupRow> all = rows();
  const std::string stem = file_stem(folder);
  const auto path = data::data_file(cx_, stem + ".xls");
  size_t next = 0;
  bool ok = transfer::copy_to_xl5(
      path, sheet(15, 3),
      [&](transfer::Row& r) {
        if (next >= all.size()) return false;
        const GroupRow& g = all[next++];
        r.clear();
        r.emplace_back(g.indeks, 0);
        // Only the nine group values follow the number; names, mark-ups and discounts are not
        // exported.
        for (double d : g.grupa) r.emplace_back(d, 3);
        return true;
      },
      cx_.errors());
  if (ok && cx_.dialogs)
    cx_.dialogs->tell("Plik: " + stem + " został wyeksportowany...", "Gotowe...", 4);
  return ok;
}

bool DiscountGroups::import_file(const std::string& folder) {
  if (!may_change()) return false;
  const std::string stem = file_stem(folder);
  if (!data::data_file_exists(cx_, stem + ".xls")) {
    if (cx_.dialogs) cx_.dialogs->tell("Nie znalazłem pliku: " + stem + ".xls", "Nic z tego...", 4);
    return false;
  }
  // Rows are collected first and stored only after the whole file has been read, so a file that
  // fails partway changes nothing in RAB_GR.
  std::vector<transfer::Row> got;
  bool heading = true;
  ErrorSink local;
  bool ok = transfer::append_from_xls(
      data::data_file(cx_, stem + ".xls"), sheet(12, 6),
      [&](transfer::Row& r) {
        // The first row delivered is the heading and is dropped.
        if (!heading) got.push_back(r);
        heading = false;
        return true;
      },
      local);
  if (!ok) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Plik XLS ma błędny format - nie można go wczytać...", "Nic z tego...", 4);
    return false;
  }
  store::Session& s = *cx_.session;
  for (const transfer::Row& r : got) {
    if (!row(r[0].number(), true)) continue;
    trade::Fields f;
    // Only the grupa_ fields are replaced, so an existing group keeps its name, mark-ups and
    // discounts.
    for (int i = 1; i <= 9; ++i)
      f.emplace_back("grupa_" + std::to_string(i), Value(trade::r3(r[i].number()), 3));
    s.replace("RAB_GR", f);
  }
  s.flush();
  if (cx_.dialogs) cx_.dialogs->tell("Plik: " + stem + " został zaimportowany...", "Gotowe...", 4);
  return true;
}

}  // namespace qel::prices
