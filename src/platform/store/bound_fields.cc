#include "platform/store/bound_fields.h"

#include <algorithm>

namespace qel::store {

namespace {

// The values by field number, in the list kept from call to call. It is
// taken out while in use, so a change that comes back here gets its own.
template <typename Apply>
bool by_number(std::vector<std::pair<int, Value>>& kept, const std::vector<int>& at,
               std::vector<std::pair<size_t, Value>>& values, Apply apply) {
  std::vector<std::pair<int, Value>> assign;
  assign.swap(kept);
  assign.clear();
  for (auto& [k, v] : values) assign.emplace_back(at[k], std::move(v));
  const bool ok = apply(assign);
  assign.clear();
  assign.swap(kept);
  return ok;
}

}  // namespace

BoundFields::BoundFields(Session& s, const std::string& alias,
                         std::initializer_list<const char*> names)
    : BoundFields(s, alias, std::vector<std::string>(names.begin(), names.end())) {}

BoundFields::BoundFields(Session& s, const std::string& alias, std::vector<std::string> names)
    : s_(s), alias_(alias), wa_(s.area(s.area_of(alias))), names_(std::move(names)) {
  for (const std::string& n : names_)
    at_.push_back(wa_ && wa_->table ? wa_->table->field_index(n) : -1);
}

Value BoundFields::val(size_t k) const {
  const int i = at_[k];
  if (i < 0) return Value();
  if (wa_->eof || wa_->table->recno() == 0) return s_.field(alias_, names_[k]).value_or(Value());
  return wa_->table->get(i);
}

std::string BoundFields::txt(size_t k) const {
  Value v = val(k);
  if (!v.is_text()) return {};
  // The text of a value of our own, taken rather than copied.
  return std::move(const_cast<std::string&>(v.text()));
}

bool BoundFields::replace(std::vector<std::pair<size_t, Value>> values) const {
  for (const auto& kv : values)
    if (at_[kv.first] < 0) {  // told as the store tells it
      std::vector<std::pair<std::string, Value>> named;
      for (const auto& [j, w] : values) named.emplace_back(names_[j], w);
      return s_.replace(alias_, named);
    }
  return by_number(assign_, at_, values, [&](const auto& a) { return s_.replace_at(*wa_, a); });
}

bool BoundFields::append(std::vector<std::pair<size_t, Value>> values) const {
  const bool known = wa_ && std::all_of(values.begin(), values.end(),
                                        [&](const auto& kv) { return at_[kv.first] >= 0; });
  if (!known) return s_.append_blank(alias_) && replace(std::move(values));
  return by_number(assign_, at_, values, [&](const auto& a) { return s_.append_with(*wa_, a); });
}

}  // namespace qel::store
