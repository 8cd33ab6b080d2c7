// One service order's day on a verified folder with a substitute car-service
// database: the catalogue's answer saved, an XFR and an RW list loaded, the
// buyer's customer-order line moved, a deposit taken and returned, and the
// buyer's receivables shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../receivables/fuller_siblings.h"
#include "data/open/siblings.h"
#include "platform/text/codepage.h"
#include "service/catalogue/epc_session.h"
#include "service/deposits/deposit_register.h"
#include "service/order_transfer/order_lines_transfer.h"
#include "service/part_lists/part_list_import.h"
#include "service/receivables/receivables.h"
#include "shell/services/state.h"
#include "trade/trade_fixture.h"

namespace qel::service::testing {
namespace {

namespace fs = std::filesystem;
using trade::num;
using trade::txt;

constexpr const char* kVin = "WVWZZZ1KZAW000001";

// Takes the place of the external program: start() writes the prepared answer straight into the
// file named after the -S argument. The answer is therefore on disk before start() returns, and
// the first tick() can already load it.
class AnswerStandIn : public device::ProgramRunner {
 public:
  std::string answer;
  device::RunResult run(const device::Command&, int) override { return {}; }
  bool start(const device::Command& c) override {
    // The bound i + 1 keeps argv[i + 1] inside the vector when -S is the last argument, and an
    // empty argv gives no pass at all.
    for (size_t i = 0; i + 1 < c.argv.size(); ++i)
      if (c.argv[i] == "-S") std::ofstream(c.argv[i + 1], std::ios::binary) << answer;
    return true;
  }
};

class CoopScenario : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function, so without this check the
    // set-up would go on with a half-made fixture.
    if (HasFatalFailure()) return;
    // Both invoices further down, of 1 February and 1 March 2026, are dated before this day.
    clock_->set(*DateTime::from_parts(2026, 3, 10, 10, 0, 0));
    ASSERT_TRUE(make_fuller_car_service_database(dir_.path() / "vud"));
    for (auto [n, v] : {std::pair{"ser_pth", "vud"}, std::pair{"has_folder", "user"},
                        std::pair{"has_down", "down"}, std::pair{"std_pth_xfr", "import"},
                        std::pair{"cen_waluta", "EUR"}, std::pair{"has_user", "JAN"}})
      cx_.vars->set(n, Value(v));
    // Set apart from the loop because the pairs above hold text and this variable is a number.
    trade::set_var(cx_, "mag_akt", Value(1));
    for (const char* d : {"user", "down", "import"}) fs::create_directories(dir_.path() / d);
    ASSERT_TRUE(data::open_vud(cx_, "vud"));
    auto runner = std::make_shared<AnswerStandIn>();
    runner->answer = "EPC\r\nXKAT-1|Klocki|2\r\n";
    shell::services::state(cx_).programs = runner;
  }
  // The replace fills the record that append_blank has just made current. A failed ASSERT here
  // ends this helper but not the calling test.
  void row(const char* alias, const trade::Fields& f) {
    ASSERT_TRUE(s().append_blank(alias)) << alias;
    ASSERT_TRUE(s().replace(alias, f)) << alias;
  }
  int order_lines() {
    int n = 0;
    // The comma expression adds 1 for a line of order 900 and then yields true, so that the scan
    // goes on to the next record.
    s().scan(*s().area("REZ"), [&] { return n += num(s(), "REZ", "zlecenie") == 900, true; });
    return n;
  }
};

TEST_F(CoopScenario, AServiceOrdersPartsDepositAndReceivables) {
  row("ODB", {{"kod", Value(55)}, {"nazwa_1", Value("Jan")}, {"nazwa_2", Value("Kowalski")}});
  row("MAIN", {{"pozycja", Value(42)}, {"nr_nadwoz", Value(kVin)}});
  row("ZLC", {{"zlecenie", Value(900)},
              {"pozycja", Value(42)},
              {"status", Value("N")},
              {"typ_zlec", Value("P")},
              {"nabywca", Value(55)}});
  goods(7, {{"kod_prod", Value("RW-7")}, {"nazwa", Value("Pasek")}});
  // The stan_dp of 3 is what the later checks follow: the RW list takes 2 and leaves 1.
  card(7, {{"stan", Value(5.0, 3)}, {"stan_dp", Value(3.0, 3)}});

  // the catalogue's answer
  EpcArgs a;
  a.pozycja = 42;
  a.zlecenie = 900;
  a.typ_zlec = "P";
  EpcSession epc(cx_, a);
  ASSERT_EQ(epc.start(), EpcSession::Start::Started);
  ASSERT_EQ(epc.tick(), EpcSession::Tick::Loaded);
  ASSERT_TRUE(epc.save());
  EXPECT_EQ(order_lines(), 1);

  // an XFR and an RW list
  std::ofstream(dir_.path() / "import" / "a.xfr", std::ios::binary)
      << "A.XFR|" << kVin << "\r\nBXFR-1|Filtr|1\r\n";
  // Index 7 and code RW-7 match the card made above; the quantity is 2.
  std::ofstream(dir_.path() / "import" / "b.rw", std::ios::binary)
      << "7|\"RW-7\"|2|szt.|0|0|0|\"\"\r\n";
  PartListImport lists(cx_, {55, 900, 42, 1, 0, 0});
  lists.choose(ListKind::Xfr);
  EXPECT_EQ(lists.load(true), 1);
  lists.choose(ListKind::Rw);
  EXPECT_EQ(lists.load(true), 1);
  // One line from the catalogue, one from the XFR list and one from the RW list.
  EXPECT_EQ(order_lines(), 3);
  EXPECT_EQ(mg(7, "stan_dp"), 1);

  // the buyer's customer-order line
  row("ZMP_O", {{"kontrahent", Value(55)},
                {"indeks", Value(7)},
                {"status", Value(" ")},
                {"ilosc", Value(1.0, 3)},
                {"rezerwacja", Value(1.0, 3)}});
  const TransferTarget t{55, 900, 42};
  ASSERT_EQ(build_zam_list(cx_, t), 1);
  mark_zam_rows(cx_, true);
  // The answer has to be waiting before move_marked asks its question.
  dialogs_->answer(ui::Answer::Yes);
  ASSERT_EQ(move_marked(cx_, t), MoveOutcome::Moved);
  EXPECT_EQ(order_lines(), 4);
  // Still 1: the moved line came with its single piece already in rezerwacja, so stan_dp is not
  // lowered a second time.
  EXPECT_EQ(mg(7, "stan_dp"), 1);

  // a deposit taken and returned
  s().scan(*s().area("DPZ"), [&] { return s().delete_record("DPZ"), true; });
  DepositRegister dep(cx_);
  dep.bt_nowy();
  // The form is filled after bt_nowy, which begins the new entry, and before bt_zapisz, which
  // stores it.
  dep.form.kontrah = 55;
  dep.form.nazwa = "Opony zimowe";
  ASSERT_EQ(dep.bt_zapisz(), DepositSave::Saved);
  EXPECT_EQ(dep.form.status, "A");
  dialogs_->answer(ui::Answer::Yes);
  dep.bt_zwrot();
  EXPECT_EQ(dep.form.status, "Z");

  // the receivables of the buyer
  row("FAKT", {{"platnik", Value(55)},
               {"faktura", Value(1)},
               {"rok", Value(26)},
               {"data", Value(*Date::from_ymd(2026, 3, 1))},
               {"wartosc", Value(123.0, 3)},
               {"vat", Value(23.0, 3)}});
  row("FAKTS", {{"nabywca", Value(55)},
                {"rodzaj", Value("V")},
                {"faktura", Value(2)},
                {"data", Value(*Date::from_ymd(2026, 2, 1))},
                {"wartosc", Value(50.0, 3)},
                {"zaplacono", Value(20.0, 3)}});
  Receivables r(cx_, 55);
  r.read();
  EXPECT_TRUE(r.read_vud());
  // 123 from FAKT plus 50 - 20 = 30 still unpaid in FAKTS makes 153. The vat of 23 is not added on
  // top.
  EXPECT_DOUBLE_EQ(r.naleznosci(), 153);
  EXPECT_DOUBLE_EQ(r.zaleglosci(), 153);
}

}  // namespace
}  // namespace qel::service::testing
