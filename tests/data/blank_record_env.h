// An evaluation environment with one blank record of a catalogue structure
// in the current area: every field reads as the blank value of its type.
// Names it does not hold are unknown, so an expression that strays outside
// its table fails.
#pragma once
#include <string>
#include <vector>

#include "data/library/cnv_nip.h"
#include "platform/expr/env.h"
#include "platform/store/field.h"

namespace qel::data::testing {

inline Value blank_value(const store::FieldDef& f) {
  switch (f.type) {
    case 'C':
      return Value(std::string(static_cast<size_t>(f.len), ' '));
    case 'N':
      return Value(0.0, f.dec);
    case 'D':
      return Value(Date());
    case 'T':
      return Value(DateTime());
    case 'L':
      return Value(false);
    default:
      return Value(std::string());
  }
}

class BlankRecordEnv : public expr::Env {
 public:
  explicit BlankRecordEnv(const store::Structure& fields) {
    for (const auto& f : fields) {
      std::string lower;
      for (char c : f.name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      names_.push_back(lower);
      values_.push_back(blank_value(f));
    }
    cx_.registry().add("cnv_nip", [](Context&, std::vector<Value>& a) {
      return Value(cnv_nip(a.empty() ? "" : a[0].text()));
    });
  }
  Context& context() override { return cx_; }
  expr::FieldSlot resolve_field(std::string_view alias, std::string_view name) override {
    if (!alias.empty()) return {expr::FieldSlot::kNoAlias, -1};
    for (size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == name) return {expr::FieldSlot::kFound, static_cast<int>(i)};
    return {expr::FieldSlot::kNoField, -1};
  }
  bool field_value(int slot, Value& out) override {
    out = values_[static_cast<size_t>(slot)];
    return true;
  }
  std::optional<Value> variable(std::string_view) override { return std::nullopt; }
  bool set_variable(std::string_view, const Value&) override { return false; }

 private:
  Context cx_;
  std::vector<std::string> names_;
  std::vector<Value> values_;
};

}  // namespace qel::data::testing
