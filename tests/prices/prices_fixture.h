// The prices tests' context: the trade engine's tables open on a verified
// data folder, the settings groups of the price lists and rates declared,
// a dispatcher with rights A and D logged in.
#pragma once
#include <filesystem>
#include <string>

#include "platform/text/codepage.h"
#include "prices/register_prices.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "testkit/temp_dir.h"
#include "trade/trade_fixture.h"

namespace qel::prices::testing {

using trade::Fields;

class PricesTest : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    namespace g = shell::settings::groups;
    for (const auto* grp : {&g::kCenZew, &g::kWaluty, &g::kVtst, &g::kIndFir})
      shell::settings::declare_group(cx_, *grp);
    trade::set_var(cx_, "has_status", Value("AD"));
    trade::set_var(cx_, "has_user", Value("JK"));
    trade::set_var(cx_, "glob_vat_a", Value(23, 0));
    register_prices(cx_.registry());
  }
  // A customer card with its usual price type.
  void row_odb(double kod, const std::string& kod_ceny, const std::string& nazwa = {}) {
    ASSERT_TRUE(s().append_blank("ODB"));
    ASSERT_TRUE(s().replace("ODB", {{"kod", Value(kod, 0)},
                                    {"kod_ceny", Value(kod_ceny)},
                                    {"nazwa", Value(nazwa)},
                                    {"nazwa_1", Value(nazwa)}}));
  }
  void set(const std::string& name, Value v) { trade::set_var(cx_, name, std::move(v)); }
  std::string text(const std::string& name) { return trade::var_text(cx_, name); }

  // List n of format `frm`, its table in LISTY\L<n>, its file SRC\<file>.
  void configure(int n, const std::string& frm, const std::string& wal = "PLN",
                 const std::string& file = "plik.txt") {
    const std::string k = std::to_string(n);
    set("cen_frm" + k, Value(frm));
    set("cen_trg" + k, Value("LISTY\\L" + k));
    set("cen_src" + k, Value("SRC"));
    set("cen_plk" + k, Value(file));
    set("cen_wal" + k, Value(wal));
  }
  // The supplier's file, its text given in UTF-8 and written in Windows-1250.
  void source(const std::string& utf8, const std::string& file = "plik.txt") {
    std::filesystem::create_directories(dir_.path() / "SRC");
    testkit::write_file(dir_.path() / "SRC" / file, text::from_utf8(utf8, text::CodePage::Win1250));
  }
  void source_bytes(const std::string& bytes, const std::string& file = "plik.txt") {
    std::filesystem::create_directories(dir_.path() / "SRC");
    testkit::write_file(dir_.path() / "SRC" / file, bytes);
  }
  // CEN_ZEW on the row of `code` (as stored, trailing blanks aside).
  bool list_row(const std::string& code) {
    store::WorkArea* wa = s().area(s().area_of("CEN_ZEW"));
    if (!wa) return false;
    bool found = false;
    s().scan(*wa, [&] {
      found = text::rtrim(trade::txt(s(), "CEN_ZEW", "kod_prod")) == code;
      return !found;
    });
    return found;
  }
  double lnum(const char* f) { return trade::num(s(), "CEN_ZEW", f); }
  std::string ltxt(const char* f) { return text::rtrim(trade::txt(s(), "CEN_ZEW", f)); }
  // CN on the card of an index.
  bool card_of(double ind) { return trade::seek_index(s(), "CN", ind); }
  std::string ctxt(const char* f) { return trade::txt(s(), "CN", f); }
};

}  // namespace qel::prices::testing
