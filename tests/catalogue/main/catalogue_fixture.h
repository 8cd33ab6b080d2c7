// The main window's and the product card's fixture: the trade engine's
// context (a verified data folder, warehouse 1 open) with goods and stock
// cards made by short calls.
#pragma once
#include <string>

#include "catalogue/register_catalogue.h"
#include "platform/text/format.h"
#include "shell/lib/register_lib.h"
#include "trade/trade_fixture.h"

namespace qel::catalogue::testing {

class CatalogueTest : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    shell::lib::register_shell_lib(cx_.registry());  // the grid's columns call its functions
    register_catalogue(cx_.registry());
  }
  void set(const char* name, Value v) { cx_.vars->set(name, std::move(v)); }
  // CN on goods `ind` (tag 1); false when it is not there.
  bool on(double ind) {
    store::WorkArea* wa = s().area("CN");
    s().set_order(*wa, 1);
    return s().seek(*wa, Value(text::str(ind, 8)));
  }
  double cn_index() { return s().eof("CN") ? 0 : trade::num(s(), "CN", "indeks"); }
  std::string cn(const char* field) { return trade::txt(s(), "CN", field); }
  ui::ScriptedDialogs& dialogs() { return *dialogs_; }
  // Whether a box or notice with this text was shown.
  bool was_shown(const std::string& text) {
    for (const ui::Shown& sh : dialogs_->shown())
      if (sh.text == text) return true;
    return false;
  }
};

}  // namespace qel::catalogue::testing
