// A fresh context on a verified data folder with CRM, its inbox and the
// customers open, a logged-in user, and helpers that write tasks and
// inbox rows.
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include <string>

#include "crm/records/task_ops.h"
#include "platform/store/field.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "testkit/qt/close_windows.h"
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

  // Windows a test left (closed ones wait for their deferred delete) go
  // while their context is still there.
  void TearDown() override {
    testkit::close_open_windows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TradeTest::TearDown();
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

  // A sibling system's table as a fixture, open under its name, with tags in
  // order (name, key).
  void make_table(const std::string& name, const store::Structure& st,
                  const std::vector<std::pair<const char*, const char*>>& tags) {
    const int back = s().current();
    s().select(0);
    ASSERT_TRUE(s().create(dir_ / name, st, name)) << name;
    for (const auto& [tag, key] : tags) ASSERT_TRUE(s().index_on(*s().area(name), tag, key)) << tag;
    if (!tags.empty()) s().set_order(*s().area(name), 1);
    s().select(back);
  }
  // The vehicle-sales side's test-drive bookings: slot, day, hour, visit key.
  void open_bookings() {
    make_table("SCH", {{"PRACOWNIK", 'N', 6}, {"DATA", 'D', 8},        {"GODZINA", 'C', 5},
                       {"CZAS", 'N', 5},      {"OZNACZENIE", 'C', 10}, {"OPIS", 'C', 60},
                       {"UWAGI", 'C', 60},    {"VIP", 'N', 1},         {"KLIENT", 'N', 6},
                       {"KLN_OPIS", 'C', 60}, {"WIZYTA", 'C', 15},     {"STATUS", 'C', 1},
                       {"TIME_REJ", 'T', 8},  {"USER_REJ", 'C', 4},    {"TIME_POT", 'T', 8},
                       {"USER_POT", 'C', 4},  {"TIME_UPD", 'T', 8},    {"USER_UPD", 'C', 4},
                       {"TIME_SKS", 'T', 8},  {"USER_SKS", 'C', 4}},
               {{"sch1", "DTOS(data)+godzina"},
                {"sch2", "STR(klient,6)"},
                {"sch3", "STR(pracownik,6)+DTOS(data)"},
                {"sch4", "oznaczenie"},
                {"sch5", "TTOC(time_rej)"},
                {"sch6", "wizyta"}});
  }

  static DateTime moment(int y, int mo, int d, int h, int mi, int sec) {
    return *DateTime::from_parts(y, mo, d, h, mi, sec);
  }
};

}  // namespace qel::crm::testing
