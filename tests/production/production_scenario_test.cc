// One production order from reservation to finished goods on a verified
// data folder and a production container: materials reserved from the line
// panel, one more picked by scanner, issued by the issue window (a stand-in
// that books the reservations out as an RW does), the products received by
// a PW costed from the issues, and the order closed once finished.
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "platform/ui/window_registry.h"
#include "production/orders/jux_zlec_window.h"
#include "production/picking/material_picking.h"
#include "production/production_fixture.h"
#include "production/receipt/finished_goods.h"
#include "testkit/temp_dir.h"

namespace qel::production {
namespace {

class Scenario : public testing::ProductionTest {};

TEST_F(Scenario, ReservePickIssueReceiveClose) {
  order(40);
  operation(40, 1, 500, 2, 0, {{"opis", Value("Stoły")}});
  card(10, {{"stan", Value(5.0, 3)}, {"stan_dp", Value(5.0, 3)}, {"cenaz", Value(30.0)}});
  card(20, {{"stan", Value(10.0, 3)}, {"stan_dp", Value(10.0, 3)}, {"cenaz", Value(5.0)}});
  // The issue window: every line's reservation issued at the card's cost.
  stand_in("ser_rw", [&](std::vector<Value>& a) {
    ASSERT_EQ(a.at(0).text(), "RW");
    for (s().go_top("REZ"); !s().eof("REZ"); s().skip(1, "REZ")) {
      const double r = trade::num(s(), "REZ", "rezerwacja");
      const double ind = trade::num(s(), "REZ", "indeks");
      const double cost = trade::seek_index(s(), "MG", ind) ? trade::num(s(), "MG", "cenaz") : 0;
      if (trade::seek_index(s(), "MG", ind))
        s().replace("MG", {{"stan", Value(trade::num(s(), "MG", "stan") - r, 3)}});
      s().replace(
          "REZ",
          {{"gotowe", Value(r, 3)}, {"rezerwacja", Value(0)}, {"suma_rw", Value(r * cost, 2)}});
    }
  });
  ASSERT_TRUE(jux_zlec(cx_, 1));
  auto* w = cx_.windows->find_as<JuxZlecWindow>("zlec_obj");
  ASSERT_NE(w, nullptr);
  ProductionOrders& m = w->model();
  // Reserve: 2 tops; the legs by scanner.
  m.tryb_poz('N');
  m.goods_chosen(10);
  m.quantity_typed(2);
  ASSERT_TRUE(m.zapisz_rez());
  ASSERT_TRUE(make_tech_card(cx_, 500, 2));
  {
    MaterialPicking pick(cx_, 40, 1);
    pick.open();
    pick.pause_ended();
    pick.enter("9999000000206");
    pick.enter("8");
    pick.pause_ended();
    pick.zatwierdz();
  }
  w->pok_oper();
  EXPECT_EQ(mg(10, "stan_dp"), 3);
  EXPECT_EQ(mg(20, "stan_dp"), 2);
  // Issue.
  ASSERT_TRUE(w->findChild<QPushButton*>("bt_rw")->isEnabled());
  w->wystaw_rw(false);
  // Receive both products: 2 x 30 + 8 x 5 = 100, 50 a product.
  const ReceiptView v = load_receipt(cx_, 40, 1);
  EXPECT_EQ(v.ready, 2);
  EXPECT_EQ(v.cena, 50) << "30 a top + 4 legs at 5; the service has nothing issued";
  ReceiptForm f;
  f.zlecenie = 40;
  f.pozycja = 1;
  f.ilosc = v.akt;
  f.cena = v.cena;
  f.kategoria = 1;
  dialogs->answer(ui::Answer::Yes);
  ASSERT_EQ(register_receipt(cx_, f), ReceiptResult::Registered);
  EXPECT_EQ(mg(500, "stan"), 2);
  EXPECT_EQ(numbers("REZ", "wydano"), (std::vector<double>{2, 8}));
  // Close.
  m.szukaj("40");
  ASSERT_TRUE(m.order().can_close);
  dialogs->answer(ui::Answer::Yes);
  w->zamknij();
  ASSERT_TRUE(trade::seek_in(s(), "ZLC", 2, Value(text::str(40, 6))));
  EXPECT_EQ(trade::txt(s(), "ZLC", "status"), "Z");
  EXPECT_FALSE(w->findChild<QPushButton*>("bt_rw")->isEnabled());
  w->close();
  // The production system's tables as an independent reader sees them.
  s().close_all();
  const std::filesystem::path script = dir_.path() / "read.py";
  std::ofstream(script) << R"(import dbf
def rows(name):
    t = dbf.Table(name)
    t.open(dbf.READ_ONLY)
    out = [r for r in t if not dbf.is_deleted(r)]
    t.close()
    return out
print('wydano', sorted(float(r.wydano) for r in rows('jux/REZERW.DBF')))
print('gotowe', [float(r.gotowe) for r in rows('jux/ZLEC_OP.DBF')])
print('pw', [(r.rodzaj, int(r.num_ewid)) for r in rows('jux/LISTA_RW.DBF')])
print('status', [r.status for r in rows('jux/ZLECENIA.DBF')])
)";
  std::string out;
  ASSERT_EQ(
      testkit::run_command("cd '" + dir_.path().string() + "' && /usr/bin/python3 read.py", &out),
      0)
      << out;
  EXPECT_EQ(out, "wydano [2.0, 8.0]\ngotowe [2.0]\npw [('PW', 1)]\nstatus ['Z']\n");
}

}  // namespace
}  // namespace qel::production
