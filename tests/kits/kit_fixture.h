// A fresh context on a copy of a verified data folder, every window
// reachable, with a small catalogue for the kit windows: goods, a service,
// a kit of type P and one of type K, and their stock cards in warehouse 1.
#pragma once
#include "catalogue/picker/picker_fixture.h"
#include "platform/text/format.h"
#include "trade/posting/kit_rows.h"

namespace qel::kits::testing {

class KitTest : public catalogue::testing::PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    goods(100, {{"nazwa", Value("Regał")},
                {"kod_prod", Value("RG-1")},
                {"zestaw", Value("Z")},
                {"typ_zest", Value("P")},
                {"jedn_miary", Value("szt")}});
    goods(200, {{"nazwa", Value("Zestaw K")}, {"zestaw", Value("Z")}, {"typ_zest", Value("K")}});
    goods(10, {{"nazwa", Value("Półka")}, {"kod_prod", Value("PK")}, {"jedn_miary", Value("szt")}});
    goods(20, {{"nazwa", Value("Wkręt")}, {"jedn_miary", Value("kg")}});
    goods(30, {{"nazwa", Value("Montaż")}, {"uzup", Value("U")}});
    card(10, {{"stan", Value(7.0, 3)}, {"stan_dp", Value(5.0, 3)}});
    card(20, {{"stan", Value(3.0, 3)}, {"stan_dp", Value(4.0, 3)}});
    card(30, {{"stan", Value(9.0, 3)}, {"stan_dp", Value(9.0, 3)}});
  }
  // A stored row of ZESTAWY.
  void kit_row(double kit, double comp, double qty, double koszt = 0, double sztuk = 0) {
    ASSERT_TRUE(s().append_blank("ZS"));
    ASSERT_TRUE(s().replace("ZS", {{"indeks", Value(kit, 0)},
                                   {"indeks_bis", Value(comp, 0)},
                                   {"ilosc", Value(qty, 5)},
                                   {"koszt_wyr", Value(koszt, 2)},
                                   {"sztuk_wyr", Value(sztuk, 3)}}));
  }
  // The kit's stored rows in tag order: component and quantity.
  std::vector<std::pair<double, double>> stored(double kit) {
    std::vector<std::pair<double, double>> out;
    for (const trade::KitRow& r : trade::kit_rows(s(), kit)) out.push_back({r.ind, r.qty});
    return out;
  }
  void on_goods(double ind) { ASSERT_TRUE(trade::seek_index(s(), "CN", ind)); }
};

}  // namespace qel::kits::testing
