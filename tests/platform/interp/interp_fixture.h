// A fresh context on a temporary data folder with an interpreter whose
// output is collected, and a small goods table to work on.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/context.h"
#include "platform/interp/interpreter.h"
#include "platform/store/session.h"
#include "platform/vars/var_store.h"
#include "testkit/temp_dir.h"

namespace qel::interp {

class InterpTest : public ::testing::Test {
 protected:
  InterpTest() : cx(std::make_shared<TestClock>()) {
    cx.set_data_dir(dir.path());
    interp = std::make_unique<Interpreter>(cx, [this](std::string_view t) { out += t; });
  }

  // Runs statements that must succeed.
  void ok(std::initializer_list<std::string_view> statements) {
    for (std::string_view s : statements)
      ASSERT_TRUE(interp->run(s)) << s << ": error " << cx.errors().last().number << " "
                                  << cx.errors().last().message;
  }
  // Runs one statement that must fail; gives its error number.
  int fails(std::string_view s) {
    cx.errors().clear();
    EXPECT_FALSE(interp->run(s)) << s;
    EXPECT_GT(cx.errors().count(), 0) << s;
    return cx.errors().last().number;
  }
  // What one expression gives now.
  Value eval(const std::string& expr) {
    ok({"_probe_ = " + expr});
    return cx.vars->get("_probe_");
  }
  // The output so far in lines; clears it.
  std::vector<std::string> lines() {
    interp->end_line();
    std::vector<std::string> v;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    out.clear();
    return v;
  }

  // GOODS: 5 records (kod 1..5), nazwa, cena = kod * 10, the 4th with ilosc 0.
  void make_goods() {
    ok({"CREATE TABLE goods (kod N(4), nazwa C(12), cena N(8,2), ilosc N(5), data D)"});
    const char* names[] = {"Śruba", "Nakrętka", "Podkładka", "Wkręt", "Gwóźdź"};
    for (int i = 1; i <= 5; ++i) {
      std::string k = std::to_string(i);
      ok({"APPEND BLANK", "REPLACE kod WITH " + k + ", nazwa WITH \"" + names[i - 1] +
                              "\", cena WITH " + k + " * 10, ilosc WITH " +
                              (i == 4 ? "0" : k + " + 1") + ", data WITH {^2024-03-0" + k + "}"});
    }
    ok({"GO TOP"});
    out.clear();
  }

  // The values of one numeric field over all records, in record order.
  std::vector<double> column(const std::string& field) {
    std::vector<double> v;
    store::Session& s = *cx.session;
    store::WorkArea* wa = s.cur();
    uint32_t here = wa->table->recno();  // the record pointer is left where it was
    for (uint32_t r = 1; r <= wa->table->record_count(); ++r) {
      wa->table->read(r);
      v.push_back(wa->table->get(wa->table->field_index(field)).number());
    }
    wa->table->read(here);
    return v;
  }

  testkit::TempDir dir;
  Context cx;
  std::unique_ptr<Interpreter> interp;
  std::string out;
};

}  // namespace qel::interp
