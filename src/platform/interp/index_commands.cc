/*
 * Turns parsed index requests into Session calls. Unsupported clauses are refused before the
 * session is changed, through unavailable(), whose false result callers pass straight on. No state
 * is kept here: an area's order lives in the Session, so a seek by its own tag has to switch that
 * order and put it back.
 */
#include "platform/interp/index_commands.h"

#include "platform/store/paths.h"

namespace qel::interp {

bool IndexCommands::unavailable(store::Session& s, const std::string& statement) {
  s.errors().raise(err::kUnknownCommand, "Polecenie niedostępne: " + statement + ".", statement);
  return false;
}

bool IndexCommands::index_on(store::Session& s, store::WorkArea& wa, const IndexOn& req) {
  if (!req.of_file.empty()) return unavailable(s, "INDEX ON … OF");
  if (req.unique || req.candidate) return unavailable(s, "INDEX ON … UNIQUE");
  if (!req.to_file.empty()) {
    std::filesystem::path idx = store::find_case_insensitive(
        store::with_default_ext(store::native_path(s.context().data_dir(), req.to_file), ".idx"));
    return s.index_to(wa, idx, req.key, req.for_cond, req.descending);
  }
  return s.index_on(wa, req.tag, req.key, req.for_cond, req.descending);
}

bool IndexCommands::set_order(store::Session& s, store::WorkArea& wa, const OrderRequest& req) {
  if (!req.of_file.empty()) return unavailable(s, "SET ORDER TO … OF");
  if (req.descending) return unavailable(s, "SET ORDER TO … DESCENDING");
  // A number from 0 up wins over the tag; -1 means go by name.
  return req.number >= 0 ? s.set_order(wa, req.number) : s.set_order(wa, req.tag);
}

bool IndexCommands::seek(store::Session& s, store::WorkArea& wa, const Value& key,
                         const std::string& tag) {
  if (tag.empty()) {
    // The result tells whether an order was set, not whether the key was found.
    bool ordered = wa.tag_order() != nullptr;  // without an order the seek reports 26
    s.seek(wa, key);
    return ordered;
  }
  // Remembered by number before switching, so it can be restored after the seek whatever the seek
  // finds.
  int keep = s.order_number(wa);
  if (!s.set_order(wa, tag)) return false;
  s.seek(wa, key);
  s.set_order(wa, keep);
  return true;
}

bool IndexCommands::reindex(store::Session& s, store::WorkArea& wa) {
  return s.reindex(wa);
}

bool IndexCommands::delete_tag(store::Session& s, store::WorkArea& wa, const std::string& tag,
                               bool all) {
  // An empty name asks the session for every tag.
  return s.delete_tag(wa, all ? std::string() : tag);
}

}  // namespace qel::interp
