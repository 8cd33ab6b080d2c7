// The archive's world without its window: the trade fixture's tables of
// warehouse 1 and helpers that register entries, headers and lines as the
// postings leave them.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "archive/arch_dok.h"
#include "platform/ui/windowless.h"
#include "trade/trade_fixture.h"

namespace qel::archive::testing {

class ArchiveTest : public trade::testing::TradeTest {
 public:
  Context& cx() { return cx_; }
  using TradeTest::column;
  using TradeTest::s;

 protected:
  void SetUp() override {
    TradeTest::SetUp();
    if (HasFatalFailure()) return;
    ui::set_windowless(true);
    cx_.vars->set("has_status", Value("S"));
    cx_.vars->set("mmm_miesiac", Value(3));
    cx_.vars->set("mmm_rok", Value(2024));
    ASSERT_TRUE(s().append_blank("KODY"));
    ASSERT_TRUE(s().replace(
        "KODY", {{"kod", Value("ANNA")}, {"imie", Value("Anna")}, {"nazwisko", Value("Nowak")}}));
  }
  // No step of the archive may end in the error handler.
  void TearDown() override {
    for (const std::string& t : shown_texts())
      EXPECT_EQ(t.rfind("Error number", 0), std::string::npos) << t;
  }

 public:
  void customer_card(double kod, const std::string& name) {
    ASSERT_TRUE(s().append_blank("ODB"));
    ASSERT_TRUE(s().replace("ODB", {{"kod", Value(kod, 0)}, {"nazwa_1", Value(name)}}));
  }

  static DateTime at(int d, int sec = 0) { return *DateTime::from_parts(2024, 3, d, 9, 0, sec); }
  static Date day(int d) { return *Date::from_ymd(2024, 3, d); }

  // A register entry; its record number.
  uint32_t entry(double ne, const std::string& kind, int d, const std::string& dok,
                 const trade::Fields& more = {}) {
    trade::Fields f = {
        {"num_ewid", Value(ne, 0)},     {"rodzaj", Value(kind)},
        {"data", Value(day(d))},        {"time_rej", Value(at(d, static_cast<int>(ne) % 60))},
        {"dokument", Value(dok)},       {"data_rej", Value(day(d))},
        {"godzina", Value("09:00:00")}, {"user", Value("ANNA")}};
    f.insert(f.end(), more.begin(), more.end());
    EXPECT_TRUE(s().append_blank("REJ"));
    EXPECT_TRUE(s().replace("REJ", f));
    return s().recno("REJ");
  }
  // A header (FAKT or DOST) of the entry at record `rec` of the register.
  void header(const char* alias, uint32_t rec, const trade::Fields& more = {}) {
    s().go(rec, "REJ");
    trade::Fields f = {{"magazyn", Value(1)},
                       {"num_ewid", trade::val(s(), "REJ", "num_ewid")},
                       {"data", trade::val(s(), "REJ", "data")},
                       {"time_rej", trade::val(s(), "REJ", "time_rej")},
                       {"data_rej", trade::val(s(), "REJ", "data_rej")}};
    f.insert(f.end(), more.begin(), more.end());
    ASSERT_TRUE(s().append_blank(alias));
    ASSERT_TRUE(s().replace(alias, f));
  }
  void line(uint32_t rec, double ind, double il, double cenaz, double cenar = 0) {
    s().go(rec, "REJ");
    ASSERT_TRUE(s().append_blank("OBR"));
    ASSERT_TRUE(s().replace("OBR", {{"indeks", Value(ind, 0)},
                                    {"ilosc", Value(il, 3)},
                                    {"cenaz", Value(cenaz, 4)},
                                    {"cenar", Value(cenar, 4)},
                                    {"num_ewid", trade::val(s(), "REJ", "num_ewid")},
                                    {"data", trade::val(s(), "REJ", "data")},
                                    {"time_rej", trade::val(s(), "REJ", "time_rej")},
                                    {"rodzaj", trade::val(s(), "REJ", "rodzaj")}}));
  }
  // The archive opened and standing on record `rec` of the register.
  void show(Archive& a, uint32_t rec) {
    s().go(rec, "REJ");
    a.refresh_detail();
  }
  // Headers of an alias with an entry number.
  int headers_of(const char* alias, double ne) {
    int n = 0;
    for (const Value& v : column(alias, "num_ewid"))
      if (v.number() == ne) ++n;
    return n;
  }
};

}  // namespace qel::archive::testing
