// A fresh context on a verified data folder with CRM, its inbox and the
// customers open, a logged-in user, and helpers that write tasks and
// inbox rows.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "crm/records/task_ops.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "trade/trade_fixture.h"

namespace qel::crm {
using trade::Fields;
}

namespace qel::crm::testing {

class CrmTest : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    cx_.vars->set("has_user", Value("JK"));
    cx_.vars->set("has_prac", Value(7));
    cx_.vars->set("has_imie", Value("Imię"));
    cx_.vars->set("has_nazwisko", Value("Nazwisko"));
  }

  uint32_t row(const char* alias, const Fields& f) {
    EXPECT_TRUE(s().append_blank(alias)) << alias;
    EXPECT_TRUE(s().replace(alias, f)) << alias << " " << cx_.errors().last().message;
    s().unlock(alias);
    return s().recno(alias);
  }
  uint32_t task(const Fields& f) { return row(kCrm, f); }

  std::string at(uint32_t rec, const char* field, const char* alias = kCrm) {
    s().go(rec, alias);
    return text::rtrim(trade::txt(s(), alias, field));
  }
  double num_at(uint32_t rec, const char* field, const char* alias = kCrm) {
    s().go(rec, alias);
    return trade::num(s(), alias, field);
  }

  static DateTime moment(int y, int mo, int d, int h, int mi, int sec) {
    return *DateTime::from_parts(y, mo, d, h, mi, sec);
  }
};

}  // namespace qel::crm::testing
