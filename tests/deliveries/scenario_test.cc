// The purchase clerk's road on a verified data folder: a PZ taken in
// before its invoice settled from the archive's button, its ZW viewed and
// both documents printed; the receipts of the last days listed, one
// confirmed and handed to the reservation; an IBX and an IAP file read and
// posted.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "archive/arch_dok.h"
#include "deliveries/deliveries_fixture.h"
#include "deliveries/delivery_confirmation.h"
#include "deliveries/import/import_folder.h"
#include "deliveries/import/import_reading.h"
#include "deliveries/import/import_station.h"
#include "deliveries/import_file_writer.h"
#include "deliveries/pz_archive.h"
#include "deliveries/register_deliveries.h"
#include "deliveries/settled_prints.h"
#include "deliveries/settled_view.h"
#include "deliveries/zw_registration.h"
#include "platform/core/registry.h"
#include "platform/ui/scripted_dialogs.h"
#include "shell/lib/cursor_sets.h"
#include "trade/documents/settlement_rows.h"

namespace qel::deliveries::testing {
namespace {

using trade::num;
using trade::txt;
using trade::val;

class DeliveriesScenario : public DeliveriesTest {
 protected:
  void SetUp() override {
    DeliveriesTest::SetUp();
    if (HasFatalFailure()) return;
    register_deliveries(cx_.registry());
    cx_.vars->set("has_status", Value("ZDS"));
  }
  std::vector<std::string> asked_for;  // procedures the road calls outside this subsystem
};

TEST_F(DeliveriesScenario, SettledViewedPrintedConfirmedReservedAndFilesPosted) {
  goods(601, {{"nazwa", Value("Tarcza hamulcowa")}, {"kod_prod", Value("TH-1")}});
  card(601, {{"stan", Value(10.0, 3)}});
  rate("EUR", ymd(2024, 3, 1), 4.30, "042/A/NBP/2024");
  const uint32_t rec = pz(12, {{601, 10, 23, 43.00, 10.00}},
                          {{"wart_r_23", Value(430.0, 3)}, {"vat_23", Value(98.9, 3)}}, "EUR");
  const DateTime pz_tm = val(s(), "REJ", "time_rej").datetime();

  // The archive's button opens the settlement (windowless: opened, closed as Esc).
  archive::Archive a(cx_, 0);
  show(a, rec);
  EXPECT_TRUE(a.detail().dnf_shown);
  a.settle_delivery();
  // The clerk's settlement: 11.00 EUR a unit on the final invoice.
  Settlement st = settle(rec);
  EXPECT_DOUBLE_EQ(st.invoice().tb_kurs, 4.30);
  st.set_new_price(0, 11);
  st.invoice().pole_dok = "INV 2024/77";
  dialogs_->answer(ui::Answer::Yes);
  ASSERT_EQ(register_zw(cx_, st), ZwResult::registered);
  const uint32_t zw = s().reccount("REJ");
  s().go(zw, "REJ");
  EXPECT_DOUBLE_EQ(num(s(), "REJ", "wart_r_23"), 43.00);  // 473.00 - 430.00
  show(a, rec);
  a.settle_delivery();
  EXPECT_EQ(dialogs_->last().text, "Dostawa została już rozliczona...");

  // "Pokaż treść" on the ZW shows the settled view; it and its prints.
  show(a, zw);
  a.pokaz();
  ASSERT_TRUE(trade::make_rob_settlement(cx_));
  s().go(zw, "REJ");
  SettledView v(cx_, zw, num(s(), "REJ", "num_ewid"), val(s(), "REJ", "data").date(),
                val(s(), "REJ", "time_rej").datetime());
  EXPECT_DOUBLE_EQ(v.final_block().net[static_cast<size_t>(slot_of(23))], 473.00);
  EXPECT_TRUE(v.internal_print_enabled());
  EXPECT_TRUE(print_internal_invoice(cx_, v, dir_.path() / "fw.pdf"));
  EXPECT_TRUE(print_zw_document(cx_, v, dir_.path() / "zw.pdf"));
  shell::lib::close_set(cx_, "ROB");

  // The archive of receipts: the PZ listed, confirmed short by one, then reserved.
  PzArchive pza(cx_);
  pza.build(60);
  ASSERT_EQ(pza.rows(), 1);
  EXPECT_EQ(pza.panel().tm, pz_tm);
  {
    DeliveryConfirmation c(cx_, pza.panel().ne, pza.panel().dt, pza.panel().tm);
    c.set_confirmed(1, 9);
    dialogs_->answer(ui::Answer::Yes);
    EXPECT_EQ(c.zatwierdz(), ConfirmResult::confirmed);
  }
  pza.refresh();
  EXPECT_TRUE(pza.panel().rezerwacje);
  s().go_top("DOK");
  EXPECT_DOUBLE_EQ(num(s(), "DOK", "ilosc_zw"), 9);
  cx_.registry().add("check_rez", [this](Context&, std::vector<Value>& args) {
    asked_for.push_back(args.empty() ? "" : args[0].text());
    return Value(true);
  });
  pza.rezerwacje();
  ASSERT_EQ(asked_for.size(), 1u);
  EXPECT_EQ(asked_for[0].rfind("12/24 z dnia: 2024.03.04 wg: WZ 77/24", 0), 0u) << asked_for[0];

  // Importer's files: a purchase and a sale read from the import folder.
  const auto folder = dir_.path() / "jux";
  std::filesystem::create_directories(folder);
  cx_.vars->set("jux_pth", Value("jux"));
  auto write = [&](const char* name, std::initializer_list<std::string> lines) {
    std::ofstream out(folder / name, std::ios::binary);
    for (const std::string& l : lines) out << l << "\r\n";
  };
  write("P000101.IBX",
        {header_line("EUR", "2024-03-05", "2024-04-04", "I", 101, "IMPORTER", "Importer").str(),
         goods_line({.linia = 1, .kod_prod = "TH-1", .ilosc = 500, .netto = 5500}).str()});
  write("P000471.IAP",
        {header_line("PLN", "2024-03-05", "2024-04-04", "I", 471, "KLIENT", "Klient").str(),
         goods_line({.linia = 1, .kod_prod = "TH-1", .ilosc = 200, .netto = 40000}).str()});
  // Each file read in the import window's station and posted: the purchase
  // raises the stock by 5, the sale takes 2.
  cx_.vars->set("glob_vat_lista", Value("23,08,05,00,-1,-2"));
  cx_.vars->declare_array("tb_zali", 1, 4);
  ASSERT_TRUE(s().append_blank("TAB_KUR"));
  s().replace("TAB_KUR", {{"waluta", Value("EUR")},
                          {"data", Value(ymd(2024, 3, 4))},
                          {"kurs_sr", Value(4.0, 8)},
                          {"tabela", Value("045/A/NBP/2024")}});
  const double stan = mg(601, "stan");
  ImportStation imp(cx_, "I");
  imp.switch_kind();
  ASSERT_EQ(imp.chosen(), "P000101.IBX");
  EXPECT_DOUBLE_EQ(imp.values().pole_kurs, 4.0);
  ASSERT_TRUE(imp.zarejestruj());
  EXPECT_DOUBLE_EQ(mg(601, "stan"), stan + 5);
  imp.switch_kind();
  ASSERT_EQ(imp.chosen(), "P000471.IAP");
  ASSERT_TRUE(imp.register_enabled());
  ASSERT_TRUE(imp.zarejestruj());
  EXPECT_DOUBLE_EQ(mg(601, "stan"), stan + 3);
  EXPECT_EQ(imp.files(), 0);
  EXPECT_EQ(imp.notice(), "Brak plików, które możnaby wczytać...");
  EXPECT_EQ(s().reccount("FST"), 2u);
}

}  // namespace
}  // namespace qel::deliveries::testing
