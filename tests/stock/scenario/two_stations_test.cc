// One data folder, two processes: this one holds a workstation while a
// qelsh process tries the same one and sees it red; then a purchase from
// an EU supplier with costs is registered here, reserved for a waiting
// order, printed and labelled, and moved by MM. to warehouse 2, which the
// other process then finds posted.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "stock/registration/check_rez.h"
#include "stock/stock_fixture.h"
#include "testkit/qelsh_run.h"

namespace qel::stock::testing {
namespace {

namespace fs = std::filesystem;

class TwoStationsTest : public StockTest {
 protected:
  testkit::QelshRun other(const std::string& statements) {
    s().flush();
    return testkit::run_qelsh(QEL_QELSH, dir_.path(), "-k --answer yes", statements, true);
  }
};

constexpr const char* kOpen =
    "PUBLIC has_status, has_user\nhas_status = \"AZM\"\nhas_user = \"EWA\"\nDO oper_mag\n";

TEST_F(TwoStationsTest, AHeldWorkstationIsRefusedToTheOtherProcessAndShownRed) {
  take(3);
  const auto r = other(std::string(kOpen) +
                       "zak_obj.pole_check()\n? zak_obj.cmd_m3.styleSheet\n"
                       "zak_obj.cmd_m3.Click()\n? \"held:\", akt_stan_m\n");
  EXPECT_THAT(r.out, ::testing::HasSubstr("background-color: rgb(255,0,0)")) << r.out << r.err;
  // The exclusive opening is the guard: the other process is refused.
  EXPECT_THAT(r.err, ::testing::HasSubstr("Wybrane stanowisko jest aktualnie niedostępne"));
  EXPECT_THAT(r.out, ::testing::HasSubstr("held: 0"));
  // Left here, the other process takes it and finds its document.
  d().bt_new_dok();
  d().set_kind("RW.");
  d().bt_logout();
  const auto r2 = other(std::string(kOpen) +
                        "zak_obj.pole_check()\n? zak_obj.cmd_m3.styleSheet\n"
                        "zak_obj.cmd_m3.Click()\n? \"held:\", akt_stan_m\n"
                        "? zak_obj.lab_typ.Caption\n");
  EXPECT_THAT(r2.out, ::testing::HasSubstr("background-color: rgb(0,0,255)")) << r2.out << r2.err;
  EXPECT_THAT(r2.out, ::testing::HasSubstr("held: 3"));
  EXPECT_THAT(r2.out, ::testing::HasSubstr("ROZCHÓD WEWNĘTRZNY"));
}

TEST_F(TwoStationsTest, AnEuPurchaseWithCostsReservedPrintedLabelledAndMoved) {
  supplier(321, "U");
  category("MM", 7, "Przesunięcia");
  goods(7, {{"kod_prod", Value("AB-7")}});
  // A waiting customer order for 4 of the item.
  ASSERT_TRUE(s().append_blank("ZMP_O"));
  s().replace("ZMP_O", {{"indeks", Value(7)}, {"ilosc", Value(4.0)}, {"kontrahent", Value(55)}});
  const fs::path bin = dir_.path() / "lab";
  fs::create_directories(bin);
  {
    std::ofstream p(bin / "KJ_LAB_PRINT");
    p << "#!/bin/sh\ncp \"$2\" '" << (dir_.path() / "kept.lab").string() << "'\n";
  }
  fs::permissions(bin / "KJ_LAB_PRINT", fs::perms::owner_all);
  cx_.vars->set("std_lab_pth", Value(bin.string()));
  // The reservation saves what it proposes.
  cx_.registry().add("check_rez", [this](Context& cx, std::vector<Value>& a) {
    CheckRez r(cx, a.empty() ? "" : a[0].text());
    r.pdf_file = dir_.path() / "rez.pdf";
    r.open();
    return Value(r.save());
  });
  start("PZ.", 321);
  d().set("pole_dok", Value("INV-77"));
  d().set("pole_datas", Value(cx_.clock().today()));
  d().set("pole_termin", Value(cx_.clock().today()));
  d().payment_button('P');
  d().set("pole_kod_prod", Value("AB-7"));
  line(7, 10, 8.00, 0, 0);
  d().set("pole_koszt2", Value(20.0));
  d().totals();
  d().bt_rej_dok();
  ASSERT_TRUE(d().vat_panel) << last_text();
  d().bt_rej2();
  ASSERT_TRUE(cx_.vars->get("mm_rejestr").logical()) << last_text();
  EXPECT_DOUBLE_EQ(mg(7, "cenaz"), 10.0);  // 8.00 with its share of the costs
  EXPECT_DOUBLE_EQ(mg(7, "stan_dp"), 6);   // 10 received, 4 reserved
  s().go_top("ZMP_O");
  EXPECT_DOUBLE_EQ(trade::num(s(), "ZMP_O", "rezerwacja"), 4);
  d().pdf_file = dir_.path() / "pz.pdf";
  dialogs_->answer(ui::Answer::Yes);  // the labels
  d().pole_druk(1);
  EXPECT_TRUE(fs::exists(dir_.path() / "kept.lab"));
  const std::string cmd = "pdftotext '" + d().pdf_file.string() + "' - | grep -q 'FAKTURA WEWN'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  // The moved goods, registered here and seen by the other process.
  start("MM.", 7);
  d().set("pole_dok", Value("MM-1"));
  d().set("pole_mag", Value(2.0));
  line(7, 5, 10, mg(7, "stan"), mg(7, "stan_dp"));
  d().bt_rej_dok();
  ASSERT_TRUE(cx_.vars->get("mm_rejestr").logical()) << last_text();
  const auto r = other(
      "SELECT 0\nUSE MAG_02\\MAGAZYN ALIAS M2\nLOCATE FOR indeks = 7\n? \"stan:\", M2.stan, "
      "M2.cenaz\n");
  EXPECT_THAT(r.out, ::testing::HasSubstr("stan:")) << r.out << r.err;
  EXPECT_THAT(r.out, ::testing::ContainsRegex("stan: +5\\.000 +10\\.0000")) << r.out;
}

}  // namespace
}  // namespace qel::stock::testing
