// The road of the order services on a verified folder, at a sales station:
// a goods-issue note registered, one of its lines invoiced through the
// choice of open lines, another corrected and the note deleted; then a file
// of each family read, accepted and taken into a customer order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "orders/customer_orders.h"
#include "orders/issue_notes.h"
#include "orders/open_lines_pick.h"
#include "orders/order_headers.h"
#include "orders/order_import.h"
#include "orders/register_orders.h"
#include "orders/register_orders2.h"
#include "platform/core/registry.h"
#include "platform/ui/scripted_dialogs.h"
#include "sales/registration/handover.h"
#include "sales/registration/sale_advances.h"
#include "sales/registration/sale_posting.h"
#include "sales/registration/take_orders.h"
#include "sales/sales_fixture.h"
#include "sales/station/header.h"
#include "sales/station/lines.h"
#include "sales/station/pricing.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"

namespace qel::orders::testing {
namespace {

namespace fs = std::filesystem;
using ui::Answer;

// Joins the sales station with the order services. Two dialogs, zaliczki and pok_zam, are answered
// by functions in the registry, so a document can be registered and open lines chosen without a
// window.
class ServicesScenario : public sales::testing::SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    register_orders(cx_.registry());
    register_orders2(cx_.registry());
    cx_.vars->set("has_status", Value("ADS"));
    cx_.vars->set("mag_akt", Value(1));
    cx_.vars->set("fisk_opc", Value("N"));
    customer(7, {{"nip", Value("525-000-11-22")}});
    // The advances dialog, with none ticked, registers at once.
    cx_.registry().add("zaliczki", [](Context& cx, std::vector<Value>& args) {
      sales::run_zaliczki(cx, args, [&] { sales::register_sale(cx); });
      return Value(true);
    });
    // The choice of open lines as the clerk makes it: the goods picked marked, taken.
    cx_.registry().add("pok_zam", [this](Context& cx, std::vector<Value>&) {
      // Marks every listed line of the goods held in the member picked and takes them. The
      // function reads picked when it is called, so a test sets it just before pole_zam.
      OpenLinesPick pick(cx, "WZ", 7);
      store::Session& s = *cx.session;
      for (bool m = s.go_top(kPicked); m && !s.eof(kPicked); m = s.skip(1, kPicked))
        if (trade::num(s, kPicked, "indeks") == picked) pick.toggle(s.recno(kPicked));
      pick.take(false);
      return Value(true);
    });
    ASSERT_TRUE(sales::open_stn(cx_, 1));
  }
  void stocked(double ind, double stan) {
    goods(ind, {{"nazwa", Value("Towar " + trade::int_text(ind))},
                {"kod_prod", Value("KP" + trade::int_text(ind))},
                {"vat", Value(23)}});
    // The stock value goes with the price: 10 pieces at 10 give 100. Nothing is held at the start,
    // as stan_dp equals stan.
    card(ind, {{"stan", Value(stan, 3)},
               {"stan_dp", Value(stan, 3)},
               {"stan_wz", Value(stan * 10, 2)},
               {"cenaz", Value(10.0, 4)},
               {"cenas", Value(20.0, 4)}});
  }
  // Starts a new document, then chooses its kind and customer 7; lines are added only after this.
  void document(const char* kind) {
    sales::bt_new_dok(cx_);
    sales::choose_kind(cx_, kind);
    sales::fset(cx_, "pole_ktr", Value(7));
    sales::pole_pok_odb(cx_, 7);
  }
  // Enters one line as typed at the station. The net price is written to the field first, then the
  // other prices are worked out from it and written back, and only then is the line added.
  void add(double ind, double qty, double net) {
    sales::pole_tow(cx_, ind);
    sales::fset(cx_, "pole_ilosc", Value(qty, 3));
    sales::fset(cx_, "pole_cenar", Value(net, 2));
    sales::Prices p = sales::read_prices(cx_);
    sales::r3_net_typed(p);
    sales::write_prices(cx_, p);
    ASSERT_TRUE(sales::bt_dopisz(cx_)) << last_text();
  }
  // Finds the first line of the goods in WYP. The callback returns false on a match, which ends
  // the scan; 0 means there is no such line, since record numbers start at 1.
  uint32_t note_line(double ind) {
    uint32_t rec = 0;
    s().scan(*s().area(s().area_of("WYP")), [&] {
      if (trade::num(s(), "WYP", "indeks") == ind) rec = s().recno("WYP");
      return rec == 0;
    });
    return rec;
  }
  double wyp(uint32_t rec, const char* f) {
    s().go(rec, "WYP");
    return trade::num(s(), "WYP", f);
  }
  double picked = 0;
};

TEST_F(ServicesScenario, ANoteInvoicedCorrectedAndDeleted) {
  stocked(101, 10);
  stocked(102, 10);
  // The note: 4 of 101 and 3 of 102 held off the available stock.
  document("FZ");
  add(101, 4, 20);
  add(102, 3, 15);
  // The answer is queued before the call, because the question comes up inside bt_rej_dok.
  dialogs_->answer(Answer::Yes);  // "... dokument inny niż faktura VAT?"
  sales::bt_rej_dok(cx_);
  ASSERT_TRUE(trade::var_flag(cx_, "ff_rejestr")) << last_text();
  // The record numbers are kept because the same two lines are followed through invoicing,
  // correction and deletion.
  const uint32_t l101 = note_line(101), l102 = note_line(102);
  ASSERT_NE(l101, 0u);
  ASSERT_NE(l102, 0u);
  EXPECT_EQ(mg(101, "stan_dp"), 6);
  EXPECT_EQ(mg(102, "stan_dp"), 7);

  // Invoiced: the line of 101 taken into an invoice and registered.
  document("FV");
  picked = 101;
  sales::pole_zam(cx_, "WZ");
  ASSERT_EQ(s().reccount("FAK"), 1u) << last_text();
  dialogs_->answer(Answer::Yes);  // "Czy na pewno chcesz już zarejestrować ..."
  sales::bt_rej_dok(cx_);
  ASSERT_TRUE(trade::var_flag(cx_, "ff_rejestr")) << last_text();
  EXPECT_EQ(wyp(l101, "realizacja"), 4);
  EXPECT_EQ(wyp(l102, "realizacja"), 0);
  // Stock falls from 10 to 6 while the available stock stays at 6. Taking the 4 off stan_dp again
  // at invoicing would leave 2.
  EXPECT_EQ(mg(101, "stan"), 6) << "the invoice posts the goods";
  EXPECT_EQ(mg(101, "stan_dp"), 6) << "the note's hold became the sale";

  // Corrected: the invoiced line refuses an edit, the open one goes 3 -> 2.
  IssueNotes notes(cx_);
  ASSERT_TRUE(notes.open());
  s().go_top(kNotes);
  notes.choose(s().recno(kNotes));
  // Finds the goods in the working copy of the note, whose record numbers are its own. The numbers
  // l101 and l102 belong to WYP and can't be used here.
  auto row_of = [&](double ind) {
    uint32_t r = 0;
    for (bool m = s().go_top(kNoteCopy); m && !s().eof(kNoteCopy); m = s().skip(1, kNoteCopy))
      if (trade::num(s(), kNoteCopy, "indeks") == ind) r = s().recno(kNoteCopy);
    return r;
  };
  notes.choose_line(row_of(101));
  EXPECT_FALSE(notes.popraw());
  EXPECT_EQ(last_text(), "Pozycja zrealizowana, nie podlega edycji...");
  notes.choose_line(row_of(102));
  ASSERT_TRUE(notes.popraw());
  ASSERT_TRUE(notes.zapisz(2));
  EXPECT_EQ(wyp(l102, "ilosc"), 2);
  EXPECT_EQ(wyp(l102, "rezerwacja"), 2);
  // One piece less on the note gives one back: 7 + 1 = 8.
  EXPECT_EQ(mg(102, "stan_dp"), 8);

  // Deleted: what the lines still hold comes back, the invoiced stays invoiced.
  dialogs_->answer(Answer::Yes);
  notes.delete_note();
  EXPECT_EQ(mg(102, "stan_dp"), 10);
  EXPECT_EQ(mg(102, "stan"), 10);
  EXPECT_EQ(mg(101, "stan_dp"), 6);
  EXPECT_EQ(mg(101, "stan"), 6);
}

TEST_F(ServicesScenario, AFileOfEachFamilyAcceptedIntoACustomerOrder) {
  stocked(101, 10);
  goods(500, {{"nazwa", Value("Filtr")}, {"kod_prod", Value("F-5")}});
  const fs::path folder = dir_.path() / "import";
  fs::create_directories(folder);
  // The group is loaded before its folder is changed, so that writing it back starts from the
  // loaded settings.
  shell::settings::load_group(cx_, shell::settings::groups::kImpz);
  trade::set_var(cx_, "impz_pth", Value(folder.string()));
  shell::settings::write_group(cx_, shell::settings::groups::kImpz);
  trade::set_var(cx_, "glob_vat_a", Value(23));
  // Binary mode keeps the line ends exactly as given.
  auto put = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  };
  put("ZAMO0001.TXT", "##\r\n1234567KP101;2\r\n");
  // The workbook is made by Python, so the test needs python3 with the xlwt module. It holds one
  // row, goods F-5 and quantity 3.
  ASSERT_EQ(std::system(("/usr/bin/python3 -c \"import xlwt; b = xlwt.Workbook(); "
                         "s = b.add_sheet('A'); s.write(0, 0, 'F-5'); s.write(0, 1, 3)\n"
                         "b.save('" +
                         (folder / "lista.xls").string() + "')\"")
                            .c_str()),
            0);
  put("a.cso",
      "P-1|||20240301||||||||||7|K|Firma 7|||||101||KP101|Towar 101|||23||1|20|PLN|||20|PLN||||||"
      "\r\n");
  put("z.nbz", "A|F-5|4.00|T\r\n@|Kowalski|1.00|T\r\n");

  CustomerOrders zo(cx_);
  ASSERT_TRUE(zo.open());
  zo.new_order();
  zo.set_customer(7, false);
  zo.head.priorytet = "S";
  ASSERT_TRUE(zo.save());
  int n = 0;
  for (const char* name : {"ZAMO0001.TXT", "lista.xls", "a.cso", "z.nbz"}) {
    SCOPED_TRACE(name);
    // New cursors for each file keep the rows of the previous one from being taken twice.
    create_import_cursors(cx_, true, true);
    trade::set_var(cx_, "rob_rez", Value(false));
    // The last argument is 0 for the first file and 1 for the later ones, which go into an order
    // that already has lines. With 1 the a.cso file is refused.
    OrderImport m(cx_, "O", 7, n++ ? 1 : 0);
    m.open();
    uint32_t rec = 0;
    s().scan(*s().area(s().area_of("IMPN")), [&] {
      if (text::rtrim(trade::txt(s(), "IMPN", "nazwa")) == name) rec = s().recno("IMPN");
      return rec == 0;
    });
    m.choose(rec);
    if (std::string(name) == "a.cso") {
      // A partner's file goes into a new order only.
      EXPECT_FALSE(m.read());
      EXPECT_EQ(last_text(),
                "Nie możesz dogrywać zamówień z pliku do wcześniej sporządzanych - otwórz nowe "
                "zamówienie...");
      zo.new_order();
      zo.set_customer(7, false);
      zo.head.priorytet = "S";
      ASSERT_TRUE(zo.save());
      // The same file is accepted into a new order with 0 as the last argument. The record number
      // rec is used again, so both openings must list the folder in the same order.
      OrderImport fresh(cx_, "O", 7, 0);
      fresh.open();
      fresh.choose(rec);
      ASSERT_TRUE(fresh.read());
      ASSERT_TRUE(fresh.accept(true));
      zo.take_import(true, false);
      continue;
    }
    ASSERT_TRUE(m.read());
    ASSERT_TRUE(m.accept(true));
    zo.take_import(true, true);
  }
  std::map<double, double> lines;
  // The scan adds up the lines of both customer orders. The first took 2 of 101 and 3 of 500, the
  // second 1 of 101 and 4 of 500.
  s().scan(*s().area(s().area_of("ZMP_O")), [&] {
    lines[trade::num(s(), "ZMP_O", "indeks")] += trade::num(s(), "ZMP_O", "ilosc");
    return true;
  });
  EXPECT_EQ(lines[101], 2 + 1) << "format I and KEB";
  EXPECT_EQ(lines[500], 3 + 4) << "the workbook and the dealer file";
  // A file that was read is found under a name whose extension starts with an underscore in place
  // of its first letter, as lista.xls becomes lista._ls.
  for (const char* read : {"ZAMO0001._XT", "lista._ls", "a._so", "z._bz"})
    EXPECT_TRUE(fs::exists(folder / read)) << read;
}

}  // namespace
}  // namespace qel::orders::testing
