// The counter sale on a copy of a verified data folder: warehouse 1 open,
// a seller AB with right L and a maximum discount of 10, six goods (two
// sellable with cards, one without stock, a service, a kit, one without a
// price) and the counter opened.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/open/open_tables.h"
#include "data/open/open_test_kit.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/vars/array.h"
#include "platform/vars/var_store.h"
#include "pos/counter/counter_sale.h"
#include "pos/counter/receipt_payment.h"
#include "pos/register_pos.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "shell/settings/program_vars.h"
#include "trade/trade_env.h"

namespace qel::pos::testing {

using trade::Fields;

// Tests derived from this drive the counter through the lada_ functions, which share their state
// through cx_, and then read the result from c(), basket(cx_) or the tables.
class CounterTest : public data::testing::OpenTest {
 protected:
  void SetUp() override {
    shell::settings::declare_program_vars(cx_);
    shell::settings::declare_group(cx_, shell::settings::groups::kFisk);
    register_pos(cx_.registry());
    // Set after the variables are declared and before the counter is opened. A test that changes
    // the maximum discount has to call lada_open again for it to count.
    for (const auto& [n, v] :
         std::vector<std::pair<const char*, Value>>{{"mag_akt", Value(1)},
                                                    {"has_user", Value("AB")},
                                                    {"has_imie", Value("Anna")},
                                                    {"has_nazwisko", Value("Bąk")},
                                                    {"has_status", Value("L")},
                                                    {"has_rabat_t", Value(10.0)},
                                                    {"has_prac", Value(7)},
                                                    {"fisk_opc", Value("N")},
                                                    {"glob_cen", Value("D")}})
      cx_.vars->set(n, v);
    ASSERT_TRUE(data::open_all(cx_));
    ASSERT_TRUE(data::open_mag(cx_, 1, false));
    // Book and available stock are both 5; net 10.00 at 23 gives the 12.30 gross that the tests
    // reckon with.
    goods(12, "FLT-1", "Filtr oleju", 23, 10.00, 5, 5);
    // Two on the books but one available, and an index that begins with 12 as well, so searches
    // for "12" have more than one candidate.
    goods(123, "KLOCEK", "Klocki hamulcowe", 8, 50.00, 2, 1);
    goods(200, "X200", "Żarówka", 23, 4.00, 0, 0, {{"info_1", Value("12A")}});
    // This and the next goods have a price and stock, so a refusal can only come from the field
    // added at the end; the third has stock but no price.
    goods(300, "USL", "Montaż", 23, 20.00, 9, 9, {{"uzup", Value("U1")}});
    goods(301, "ZST", "Zestaw", 23, 20.00, 9, 9, {{"zestaw", Value("Z")}});
    goods(302, "ZERO", "Bez ceny", 23, 0.00, 9, 9);
    // Comes last, when the tables are open and the goods are in them.
    ASSERT_TRUE(lada_open(cx_));
  }

  // A goods with its card in warehouse 1 (no card when stock is negative).
  void goods(double ind, const char* code, const char* name, int vat, double net, double stan,
             double stan_dp, const Fields& more = {}) {
    Fields f = {{"indeks", Value(ind, 0)},
                {"kod_prod", Value(code)},
                {"nazwa", Value(name)},
                {"vat", Value(vat)},
                {"jedn_miary", Value("szt")}};
    f.insert(f.end(), more.begin(), more.end());
    ASSERT_TRUE(s().append_blank("CN"));
    ASSERT_TRUE(s().replace("CN", f));
    // The price is kept on the card too, so goods without a card have no price either and cannot
    // be added in the usual way.
    if (stan < 0) return;
    ASSERT_TRUE(s().append_blank("MG"));
    ASSERT_TRUE(s().replace("MG", {{"indeks", Value(ind, 0)},
                                   {"cenas", Value(net)},
                                   {"stan", Value(stan)},
                                   {"stan_dp", Value(stan_dp)}}));
  }
  // A reference to the live state: values read after a call are the new ones. A basket stored with
  // auto, in contrast, is a snapshot and must be fetched again after a change.
  CounterSale& c() { return counter_sale(cx_); }
  // The messages and questions shown, notices aside.
  std::vector<ui::Shown> boxes() const {
    // The opening shows wait notices as well; leaving them out lets the tests compare the exact
    // list of boxes.
    std::vector<ui::Shown> out;
    for (const ui::Shown& b : dialogs_->shown())
      if (b.kind == ui::Shown::Kind::Message) out.push_back(b);
    return out;
  }
  std::vector<std::string> box_texts() const {
    std::vector<std::string> out;
    for (const ui::Shown& b : boxes()) out.push_back(b.text);
    return out;
  }
  void type(const std::string& t) { lada_lookup(cx_, t); }
  // Looks the text up, which selects the goods, then adds the selected goods with the quantity set
  // at that moment. A failed assertion leaves only this helper; the test itself goes on.
  void add(const std::string& t) {
    type(t);
    ASSERT_TRUE(lada_add(cx_)) << t;
  }
  double card(double ind, const char* field) {
    // NaN equals nothing, not even itself, so a missing card fails any comparison instead of
    // passing for a stock of 0.
    return trade::seek_index(s(), "MG", ind) ? trade::num(s(), "MG", field) : std::nan("");
  }
};

}  // namespace qel::pos::testing
