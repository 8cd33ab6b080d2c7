/*
 * Names resolve to slots by the table alone, so a slot stays good while set_record() changes the
 * record field_value() decodes; that record is only viewed, so its bytes must outlive the calls.
 */
#include "platform/store/record_env.h"
#include "platform/text/ascii_case.h"

#include <cctype>

namespace qel::store {

expr::FieldSlot RecordEnv::resolve_field(std::string_view alias, std::string_view name) {
  if (!alias.empty() && !text::equal_ignoring_case(alias, alias_))
    return {expr::FieldSlot::kNoAlias, -1};
  int i = t_.field_index(name);
  if (i < 0) return {expr::FieldSlot::kNoField, -1};
  return {expr::FieldSlot::kFound, i};
}

bool RecordEnv::field_value(int slot, Value& out) {
  // Also refuses the empty view held before the first set_record().
  if (raw_.size() < t_.record_length()) return false;
  out = t_.decode(raw_, slot);
  return true;
}

int RecordEnv::store_function(expr::StoreFn fn, std::span<const Value> /*args*/, Value& out) {
  switch (fn) {
    case expr::StoreFn::Recno:
      out = Value(static_cast<int64_t>(recno_));
      return 0;
    case expr::StoreFn::Deleted:
      // The mark is the record's first byte; an empty record counts as not deleted.
      out = Value(!raw_.empty() && raw_[0] == '*');
      return 0;
    case expr::StoreFn::Alias:
      out = Value(alias_);
      return 0;
    default:
      return err::kUnknownFunction;
  }
}

}  // namespace qel::store
