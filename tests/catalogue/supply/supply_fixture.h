// The product windows' fixture: the picker's context (every layer
// registered, warehouse 1 open, scripted dialogs) with a product and the
// shorthand the special prices, the delivery batches and the seasons need.
#pragma once
#include "catalogue/picker/picker_fixture.h"
#include "platform/text/format.h"

namespace qel::catalogue::testing {

class SupplyTest : public PickerTest {
 protected:
  Date day(int y, int m, int d) { return *Date::from_ymd(y, m, d); }
  Date today() { return cx_.clock().today(); }
  // A record of a main-database or warehouse table through its open alias.
  uint32_t put(const char* alias, const trade::Fields& f) {
    EXPECT_TRUE(s().append_blank(alias)) << alias;
    EXPECT_TRUE(s().replace(alias, f)) << alias;
    return s().recno(alias);
  }
  // A field of record `rec` of an alias.
  Value at(const char* alias, uint32_t rec, const char* field) {
    s().go(rec, alias);
    return s().field(alias, field).value_or(Value());
  }
  void rights(const char* letters) { cx_.vars->set("has_status", Value(letters)); }
  std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (const ui::Shown& m : dialogs->shown())
      if (m.kind == ui::Shown::Kind::Message) out.push_back(m.text);
    return out;
  }
};

}  // namespace qel::catalogue::testing
