// The program's registration as a whole: every name has one owner, a name
// given twice stops the start naming it, a flat DO reaches the owner meant,
// and opening by name finds a window class as well as a procedure.
#include "program/register_program.h"

#include <gtest/gtest.h>

#include <cmath>

#include "data/open/built_folder.h"
#include "data/open/open_tables.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/interp/interpreter.h"
#include "platform/store/session.h"
#include "platform/ui/attach.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/window_class.h"
#include "platform/ui/windowless.h"
#include "platform/vars/var_store.h"
#include "shell/lib/not_built.h"
#include "shell/settings/program_vars.h"
#include "testkit/temp_dir.h"
#include "trade/documents/header_sets.h"

namespace qel::program {
namespace {

using Fields = std::vector<std::pair<std::string, Value>>;

TEST(Registration, TheWholeProgramGivesEveryNameOnce) {
  Context cx;
  try {
    register_all(cx, {});
  } catch (const DuplicateName& e) {
    FAIL() << e.what();
  }
  EXPECT_TRUE(cx.registry().duplicates().empty());
  // The three that had two owners have one now.
  for (const char* name : {"pole_ref", "cnv_nip", "class:get_user"})
    EXPECT_TRUE(cx.registry().has(name)) << name;
}

TEST(Registration, ANameGivenTwiceIsReportedWithItsName) {
  Registry r;
  auto one = [](Context&, const Args&) { return Value(1); };
  r.add("pole_ref", one);
  r.add("cnv_nip", one);
  EXPECT_NO_THROW(check_unique(r));
  r.add("POLE_REF", one);  // names are case-insensitive
  try {
    check_unique(r);
    FAIL() << "no error";
  } catch (const DuplicateName& e) {
    EXPECT_STREQ(e.what(), "Nazwa zarejestrowana dwa razy: pole_ref");
  }
}

// The program registered over a verified data folder with warehouse 1
// open, no window open.
class Program : public ::testing::Test {
 protected:
  Program() : cx(std::make_shared<TestClock>(*DateTime::from_parts(2024, 3, 5, 10, 20, 30))) {
    data::testing::copy_built_folder(dir.path());
    cx.set_data_dir(dir.path());
    vars::attach_vars(cx);
    store::attach_session(cx);
    dialogs = &ui::attach_scripted(cx);
    register_all(cx, {});
    shell::settings::declare_program_vars(cx);
  }
  void SetUp() override {
    ASSERT_TRUE(data::open_all(cx));
    ASSERT_TRUE(data::open_mag(cx, 1, false));
    trade::init_mag(cx);
    trade::init_spr(cx);
  }
  store::Session& s() { return *cx.session; }
  void add(const char* alias, const Fields& f) {
    ASSERT_TRUE(s().append_blank(alias));
    ASSERT_TRUE(s().replace(alias, f));
  }
  // The stock cards of goods `ind` that are not deleted: their stock.
  std::vector<double> live_cards(double ind) {
    std::vector<double> out;
    s().scan(*s().area("MG"), [&] {
      if (s().field("MG", "indeks")->number() == ind)
        out.push_back(s().field("MG", "stan")->number());
      return true;
    });
    return out;
  }

  testkit::TempDir dir;
  Context cx;
  ui::ScriptedDialogs* dialogs = nullptr;
};

TEST_F(Program, DoPoleRefWithNoWindowOpenRunsTheProductCardsRefresh) {
  add("CN", {{"indeks", Value(5, 0)}});
  add("MG", {{"indeks", Value(5, 0)}, {"stan", Value(2)}, {"stan_dp", Value(2)}});
  add("MG", {{"indeks", Value(5, 0)}, {"stan", Value(3)}, {"stan_dp", Value(1)}});
  ASSERT_TRUE(s().delete_record("CN"));
  ASSERT_TRUE(s().select("CN"));
  interp::Interpreter in(cx);
  ASSERT_TRUE(in.run("DO pole_ref")) << cx.errors().last().message;
  EXPECT_FALSE(s().deleted("CN")) << "the product comes back";
  EXPECT_EQ(live_cards(5), std::vector<double>{5}) << "with one stock card";
}

TEST_F(Program, OpeningByNameFindsAWindowClass) {
  ui::set_windowless(true);
  dialogs->clear();                             // what opening the tables told
  ASSERT_FALSE(cx.registry().has("hist_zam"));  // a class, no procedure
  EXPECT_TRUE(shell::lib::run_or_tell(cx, "hist_zam").logical());
  EXPECT_TRUE(dialogs->shown().empty()) << dialogs->shown().front().text;
  EXPECT_FALSE(shell::lib::run_or_tell(cx, "nie_ma_takiego").logical());
  ASSERT_EQ(dialogs->shown().size(), 1u);
  EXPECT_NE(dialogs->shown().back().text.find("nie_ma_takiego"), std::string::npos);
}

}  // namespace
}  // namespace qel::program
