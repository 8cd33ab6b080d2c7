// A fresh context on a verified data folder with every window reachable, a
// production container in its folder "jux" opened under the production
// aliases, and a product 500 made of the materials 10, 20 and 30 (a
// service) per unit. Orders, operations, material lines, machines and
// staff are added through the open aliases.
#pragma once
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <string>
#include <vector>

#include "catalogue/picker/picker_fixture.h"
#include "data/open/siblings.h"
#include "platform/text/format.h"
#include "production/jux_container.h"
#include "testkit/qt/close_windows.h"

namespace qel::production::testing {

class ProductionTest : public catalogue::testing::PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    make_jux_container(dir_.path() / "jux");
    cx_.vars->set("jux_pth", Value("jux"));
    ASSERT_TRUE(data::open_jux(cx_, "jux"));
    goods(500, {{"nazwa", Value("Stół")},
                {"kod_prod", Value("ST-1")},
                {"zestaw", Value("Z")},
                {"typ_zest", Value("P")}});
    goods(10, {{"nazwa", Value("Blat")}, {"kod_prod", Value("BL")}});
    goods(20, {{"nazwa", Value("Noga")}, {"kod_prod", Value("NG")}});
    goods(30, {{"nazwa", Value("Montaż")}, {"uzup", Value("U")}});
    component(500, 10, 1);
    component(500, 20, 4);
    component(500, 30, 1);
  }
  // Windows a test left (open, held by name, or closed and waiting for
  // their deferred delete) go while their context is still there: a later
  // test's events would paint them and their destructors read the context.
  void TearDown() override {
    if (cx_.windows) {
      std::vector<QPointer<QWidget>> named;
      for (const std::string& n : cx_.windows->names()) named.emplace_back(cx_.windows->find(n));
      for (auto& w : named) delete w.data();
    }
    testkit::close_open_windows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PickerTest::TearDown();
  }
  void row(const char* alias, const store::Fields& f) {
    ASSERT_TRUE(s().append_blank(alias));
    ASSERT_TRUE(s().replace(alias, f));
  }
  void component(double kit, double comp, double qty) {
    row("ZS",
        {{"indeks", Value(kit, 0)}, {"indeks_bis", Value(comp, 0)}, {"ilosc", Value(qty, 5)}});
  }
  void order(double z, const char* status = "N", store::Fields more = {}) {
    store::Fields f = {{"zlecenie", Value(z, 0)}, {"status", Value(status)}};
    f.insert(f.end(), more.begin(), more.end());
    row("ZLC", f);
  }
  void operation(double z, double lp, double ind, double ilosc, double gotowe = 0,
                 store::Fields more = {}) {
    store::Fields f = {{"zlecenie", Value(z, 0)},
                       {"lp", Value(lp, 0)},
                       {"indeks", Value(ind, 0)},
                       {"ilosc", Value(ilosc, 3)},
                       {"gotowe", Value(gotowe, 3)}};
    f.insert(f.end(), more.begin(), more.end());
    row("ZLO", f);
  }
  // A material line of operation lp of order z in warehouse mg.
  void line(double lp, double z, double ind, double mg, store::Fields more = {}) {
    store::Fields f = {{"pozycja", Value(lp, 0)},
                       {"zlecenie", Value(z, 0)},
                       {"indeks", Value(ind, 0)},
                       {"magazyn", Value(mg, 0)}};
    f.insert(f.end(), more.begin(), more.end());
    row("REZ", f);
  }
  // The values of one field of an alias, in its current order.
  std::vector<double> numbers(const char* alias, const char* field) {
    std::vector<double> out;
    for (const Value& v : column(alias, field)) out.push_back(v.number());
    return out;
  }
};

}  // namespace qel::production::testing
