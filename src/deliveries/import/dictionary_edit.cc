/*
 * Reads, appends and deletes the records of DCT for the dictionary window. Each function first
 * checks that the table is open and otherwise gives an empty list or false. An append holds the
 * file lock, a deletion only the lock of its record.
 */
#include "deliveries/import/dictionary_edit.h"

#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "trade/trade_env.h"

namespace qel::deliveries {

std::vector<DictEntry> dictionary_entries(Context& cx) {
  store::Session& s = *cx.session;
  std::vector<DictEntry> out;
  if (!trade::is_open(s, "DCT")) return out;
  store::KeepPlace keep(s, "DCT");
  s.set_order(*s.area("DCT"), 1);
  s.scan(*s.area("DCT"), [&] {
    out.push_back({s.recno("DCT"), text::rtrim(trade::txt(s, "DCT", "tekst_brd")),
                   text::rtrim(trade::txt(s, "DCT", "tekst_pl"))});
    return true;
  });
  return out;
}

bool add_dictionary_entry(Context& cx, const std::string& tekst_brd, const std::string& tekst_pl) {
  store::Session& s = *cx.session;
  if (tekst_brd.empty() || !trade::is_open(s, "DCT")) return false;
  // Held until the function returns, so it covers the new blank record as well as the filling of
  // its fields.
  trade::FileLock lock(s, "DCT");
  if (!lock.held() || !s.append_blank("DCT")) return false;
  const bool ok = s.replace("DCT", {{"prior", Value(0)},
                                    {"tekst_brd", Value(text::substr(tekst_brd, 0, 80))},
                                    {"tekst_pl", Value(text::substr(tekst_pl, 0, 80))}});
  // The flush runs whether or not the replace succeeded; the result tells only about the replace.
  s.flush();
  return ok;
}

bool delete_dictionary_entry(Context& cx, uint32_t rec) {
  store::Session& s = *cx.session;
  if (rec == 0 || !trade::is_open(s, "DCT")) return false;
  // Asked before any lock is taken, so other stations are not held up while the user decides.
  if (!cx.dialogs->ask_yes_no("Czy na pewno chcesz usunąć tę definicję?",
                              "Chwila zastanowienia..."))
    return false;
  store::KeepPlace keep(s, "DCT");
  if (!s.go(rec, "DCT")) return false;
  trade::RecordLock lock(s, "DCT");
  return lock.held() && s.delete_record("DCT");
}

}  // namespace qel::deliveries
