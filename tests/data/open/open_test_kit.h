// The fixture of the opening tests: a fresh context on a copy of a verified
// data folder, and a check of what a work area holds.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "data/data_fixture.h"
#include "data/open/built_folder.h"
#include "data/register_data.h"
#include "platform/store/dbc.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"

namespace qel::data::testing {

// What a work area must hold: the alias, the table file and the order left set.
struct AreaHolds {
  int area;
  const char* alias;
  const char* file;  // file name without extension, upper case
  int order;         // 0: none
};

class OpenTest : public DataTest {
 protected:
  OpenTest() {
    copy_built_folder(dir_.path());
    register_data(cx_.registry());  // the key functions some tags call
  }

  store::Session& s() { return *cx_.session; }

  std::string file_in(int area) {
    store::WorkArea* wa = s().area(area);
    return wa ? text::upper(wa->table->path().stem().string()) : std::string();
  }
  std::string folder_of(const char* alias) {
    store::WorkArea* wa = s().area(s().area_of(alias));
    return wa ? wa->table->path().parent_path().filename().string() : std::string();
  }

  void expect_holds(const AreaHolds& h) {
    store::WorkArea* wa = s().area(h.area);
    ASSERT_NE(wa, nullptr) << "area " << h.area << " " << h.alias;
    EXPECT_EQ(wa->alias, h.alias) << "area " << h.area;
    EXPECT_EQ(file_in(h.area), h.file) << h.alias;
    EXPECT_EQ(s().order_number(*wa), h.order) << h.alias;
  }

  // Every visible record of an alias: the values of one field.
  std::vector<Value> column(const char* alias, const char* field) {
    std::vector<Value> out;
    store::WorkArea* wa = s().area(s().area_of(alias));
    if (!wa) return out;
    s().scan(*wa, [&] {
      out.push_back(s().field(alias, field).value_or(Value()));
      return true;
    });
    return out;
  }
  size_t count(const char* alias) {
    size_t n = 0;
    if (store::WorkArea* wa = s().area(s().area_of(alias))) s().scan(*wa, [&] { return ++n; });
    return n;
  }

  // Appends a record to a table of the data folder through a handle of its
  // own, so that the table's tags take it in.
  void add(const std::string& table, const std::vector<std::pair<std::string, Value>>& values) {
    int back = s().current();
    store::UseOptions uo;
    uo.alias = "ADDING";
    uo.again = true;
    uo.area = kSpareArea;
    ASSERT_TRUE(s().use(table, uo)) << table;
    ASSERT_TRUE(s().append_blank("ADDING")) << table;
    ASSERT_TRUE(s().replace("ADDING", values)) << table;
    s().close(kSpareArea);
    s().select(back);
  }
  static constexpr int kSpareArea = 32000;
};

}  // namespace qel::data::testing
