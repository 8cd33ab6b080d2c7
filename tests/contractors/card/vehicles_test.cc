// The card's vehicles page and the new-vehicle window: the customer's own
// vehicles, their orders and parts lines with their states, empty lines
// removed from the car service's REZ only, and the VIN checks.
#include "contractors/card/vehicles.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "contractors/card/car_service_fixture.h"
#include "contractors/card/new_vehicle.h"
#include "contractors/card/new_vehicle_window.h"
#include "contractors/card/vehicles_page.h"
#include "contractors/card/info_odb_window.h"
#include "data/open/siblings.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"

namespace qel::contractors {
namespace {

// owner and user are separate customers, and the tests depend on the difference: a vehicle is
// listed for its owner. The name Nowak Jan is stored in the vehicle's own record, apart from the
// customer cards.
testing::Row vehicle(double poz, double owner, double user, const char* vin,
                     const char* marka = "Opel", const char* wlasny = "N") {
  return {
      {"pozycja", Value(poz, 0)},   {"wlasciciel", Value(owner, 0)}, {"uzytkownik", Value(user, 0)},
      {"nazwisko", Value("Nowak")}, {"imie", Value("Jan")},          {"marka", Value(marka)},
      {"model", Value("Astra")},    {"wersja", Value("GT")},         {"nr_rej_pl", Value("WA123")},
      {"nr_nadwoz", Value(vin)},    {"wlasny", Value(wlasny)},       {"tw", Value("T")}};
}

// poz ties the order to its vehicle. Of the two statuses used here, N is an active order and S a
// cancelled one.
testing::Row order(double poz, double nr, const char* typ, const char* status) {
  return {{"pozycja", Value(poz, 0)},
          {"zlecenie", Value(nr, 0)},
          {"typ_zlec", Value(typ)},
          {"status", Value(status)},
          {"licznik", Value(120000, 0)}};
}

// The key to an order's lines is vehicle plus order number. il, rez, got and real together decide
// the line's state; a line with all four at zero is an empty one.
testing::Row line(double poz, double nr, double ind, double il, double rez, double got,
                  double real) {
  return {{"pozycja", Value(poz, 0)},     {"zlecenie", Value(nr, 0)},    {"indeks", Value(ind, 0)},
          {"ilosc", Value(il, 3)},        {"rezerwacja", Value(rez, 3)}, {"gotowe", Value(got, 3)},
          {"realizacja", Value(real, 3)}, {"magazyn", Value(3, 0)},      {"system", Value(1, 0)},
          {"rabat", Value(5, 1)},         {"rabat_dod", Value(2.5, 1)}};
}

// A new vehicle complete but for the VIN, so that a refused save can be put down to the VIN alone.
NewVehicle audi(const char* vin) {
  NewVehicle n;
  n.customer = 7;
  n.marka = "Audi";
  n.model = "A4";
  n.vin = vin;
  return n;
}

// Customer 7 owns vehicles 1 and 2 and merely uses vehicle 3; customer 8 owns 3 and 4. Both orders
// belong to vehicle 1, and two of the five parts lines, 101 and 104, are empty.
class Vehicles : public testing::ContractorsTest {
 protected:
  void SetUp() override {
    ContractorsTest::SetUp();
    customer(7, {{"nazwa_1", Value("Kowalski")}, {"nazwa_2", Value("Adam")}});
    customer(8, {{"nazwa", Value("Flota Sp")}});
    // The VINs are chosen for the checks: two of full length, one of three characters, and one of
    // fourteen, as if stored without its first three.
    testing::make_car_service(
        dir_.path(),
        {vehicle(1, 7, 9999, "WVWZZZ1JZXW000001", "Opel", "T"),
         vehicle(2, 7, 8, "WVWZZZ1JZXW000002", "Fiat"), vehicle(3, 8, 7, "ABC"),
         vehicle(4, 8, 0, "DEFGHIJKLMNOPQ")},
        {order(1, 10, "G", "N"), order(1, 11, "P", "S")},
        {line(1, 10, 100, 5, 2, 2, 1), line(1, 10, 101, 0, 0, 0, 0), line(1, 10, 102, 5, 0, 3, 2),
         line(1, 10, 103, 5, 1, 2, 1), line(1, 11, 104, 0, 0, 0, 0)});
    // The folder is given relative to the test directory; changing this variable is how the tests
    // point the page at another car service or at none.
    trade::set_var(cx_, "ser_pth", Value("vud"));
  }
  // Opens the car service again before counting, because the alias REZ may stand for the
  // production's table at that moment.
  size_t parts_left() {
    data::open_vud(cx_, "vud");
    return count("REZ");
  }
};

// Ready and realised quantities are weighed first, then the reservation: 3 + 2 covers 5 and gives
// G; 2 + 1 falls short, but 2 reserved make it 5 and give W; with 1 reserved the sum is 4, which
// gives R. Realising more than ordered, 6 of 5, is still G.
TEST(PartsState, IssuedRealisedAndReservedAgainstTheQuantity) {
  struct Case {
    double il, rez, got, real;
    const char* state;
  } cases[] = {{5, 2, 2, 1, "W"}, {5, 1, 2, 1, "R"}, {5, 0, 3, 2, "G"}, {5, 0, 0, 6, "G"}};
  for (const Case& c : cases)
    EXPECT_EQ(parts_state(c.il, c.rez, c.got, c.real), c.state) << c.rez << " " << c.got;
  PartsLine l;
  l.system = 1;
  l.magazyn = 3;
  l.rabat = 5;
  l.rabat_dod = 2.5;
  l.tw = "T";
  EXPECT_EQ(line_warehouse_text(l), "1 / 03");
  EXPECT_EQ(line_info_text(l), "progr.lojaln.   Rabat: 5.0% + 2.5%");
  // The cost mark replaces the whole text, although the loyalty flag and both discounts are still
  // set.
  l.stat_sp = "K";
  EXPECT_EQ(line_info_text(l), "KOSZT");
  EXPECT_EQ(order_kind_text("C"), "C - gwarancyjne");
  // An unknown kind keeps its letter and has an empty description.
  EXPECT_EQ(order_kind_text("X"), "X - ");
  ServiceOrder o;
  o.tw = "T";
  o.status = "S";
  EXPECT_EQ(order_remarks_text(o), "progr.loj. skasowane");
}

TEST_F(Vehicles, OwnVehiclesOrdersAndLinesWithEmptyLinesRemoved) {
  CustomerVehicles v(cx_);
  v.fill(7);
  ASSERT_EQ(v.vehicles().size(), 2u);  // vehicle 3 is only used by the customer
  EXPECT_EQ(v.vehicles()[0].owner, "Nowak Jan");
  // Vehicle 2 has user 8, so the column shows that customer's code and name in place of the name
  // in the vehicle's record.
  EXPECT_EQ(v.vehicles()[1].owner, "[8]  Flota Sp");
  // Filling also chooses the first vehicle and its first order, so the lines are there without a
  // further call.
  EXPECT_EQ(v.vehicle(), 1);
  ASSERT_EQ(v.orders().size(), 2u);
  EXPECT_EQ(v.order(), 10);
  EXPECT_TRUE(v.order_active());
  ASSERT_EQ(v.lines().size(), 3u);
  EXPECT_EQ(v.lines()[0].stat_il, "W");
  EXPECT_EQ(v.lines()[1].stat_il, "G");
  EXPECT_EQ(v.lines()[2].stat_il, "R");
  // The argument is a row of the list, not an order number: row 1 is order 11.
  v.choose_order(1);  // all its lines empty
  EXPECT_TRUE(v.lines().empty());
  EXPECT_FALSE(v.order_active());
  v.choose_vehicle(1);  // no orders
  EXPECT_TRUE(v.orders().empty());
  EXPECT_EQ(v.order(), 0);
  // Counted in the table itself: of five records the empty ones of orders 10 and 11 are gone for
  // good, not just hidden.
  EXPECT_EQ(parts_left(), 3u);
  // A customer without vehicles must also clear the choice left by the previous fill.
  v.fill(9);  // owns nothing
  EXPECT_TRUE(v.vehicles().empty());
  EXPECT_EQ(v.vehicle(), 0);
}

// The production set opens its tables under the same aliases. Its REZERW gets an empty line with
// the same vehicle and order number as the car service's, so a removal working on the wrong table
// would find it and delete it.
TEST_F(Vehicles, ProductionTablesUnderTheSharedAliasesAreLeftAlone) {
  data::testing::make_database(dir_.path() / "jux", "JUX",
                               {{"ZLECENIA", data::testing::kOrders, {}},
                                {"ZLEC_OP", data::testing::kOrders, {}},
                                {"MASZYNY", data::testing::kOrders, {}},
                                {"REZERW", testing::kPartsLines, {line(1, 10, 200, 0, 0, 0, 0)}},
                                {"LISTA_RW", data::testing::kOrders, {}},
                                {"PRAC", data::testing::kStaff, {}}});
  // The index has the vehicle and order key, which makes the production line reachable by the same
  // search.
  testing::retag(dir_.path() / "jux", "REZERW", {"STR(pozycja,6)+STR(zlecenie,6)"});
  // The order of opening matters: the production set comes second and takes over REZ, and the
  // assertion makes sure the test really starts from that state.
  data::open_vud(cx_, "vud");
  ASSERT_TRUE(data::open_jux(cx_, "jux"));
  ASSERT_EQ(folder_of("REZ"), "jux");
  CustomerVehicles v(cx_);
  v.fill(7);
  EXPECT_EQ(v.lines().size(), 3u);
  // Filling has to bring REZ back to the car service before it reads or removes lines.
  EXPECT_EQ(folder_of("REZ"), "vud");
  EXPECT_TRUE(data::open_jux(cx_, "jux"));
  EXPECT_EQ(count("REZ"), 1u);  // the production's empty line is still there
}

TEST_F(Vehicles, WithoutTheCarServiceThePageStaysEmptyAndSilent) {
  trade::set_var(cx_, "ser_pth", Value("nowhere"));
  // Messages from the set-up are cleared, so the check below sees those of the fill.
  dialogs_->clear();
  CustomerVehicles v(cx_);
  v.fill(7);
  EXPECT_TRUE(v.vehicles().empty());
  EXPECT_TRUE(shown_texts().empty());
}

TEST_F(Vehicles, CardPageShowsTheListsAndOpensTheNewVehicleWindow) {
  // Calls to new_poj are recorded in calls_ with their arguments, and the window itself is not
  // opened.
  stand_in("new_poj");
  InfoOdbWindow card(cx_, 7);
  // Pages count from 0; index 4 is the vehicles page.
  card.pages()->setCurrentIndex(4);
  VehiclesPage* page = card.card_pages().vehicles;
  ASSERT_EQ(page->vehicle_list()->rowCount(), 2);
  EXPECT_EQ(page->vehicle_list()->item(0, 8)->text(), "Nowak Jan");
  EXPECT_EQ(page->vehicle_list()->item(0, 10)->text(), "pr.loj.");
  // Vehicle 1 has wlasny T and a yellow row; vehicle 2 has N and stays light grey.
  EXPECT_EQ(page->vehicle_list()->item(0, 0)->background().color(), QColor(255, 255, 0));
  EXPECT_EQ(page->vehicle_list()->item(1, 0)->background().color(), QColor(240, 240, 240));
  EXPECT_EQ(page->order_list()->item(0, 3)->text(), "G - gwarancyjne");
  // The active order 10 is green, the cancelled order 11 grey.
  EXPECT_EQ(page->order_list()->item(0, 0)->background().color(), QColor(0, 255, 0));
  EXPECT_EQ(page->order_list()->item(1, 0)->background().color(), QColor(192, 192, 192));
  ASSERT_EQ(page->line_list()->rowCount(), 3);
  // Colours in the order of the lines' states W, G and R.
  const QColor states[] = {QColor(240, 240, 240), QColor(0, 255, 0), QColor(255, 0, 0)};
  for (int r = 0; r < 3; ++r)
    EXPECT_EQ(page->line_list()->item(r, 0)->background().color(), states[r]);
  // Moving the current cell is enough to reload the lists below: order 11 has no lines left, and
  // vehicle 2 has no orders.
  page->order_list()->setCurrentCell(1, 0);
  EXPECT_EQ(page->line_list()->rowCount(), 0);
  page->vehicle_list()->setCurrentCell(1, 0);
  EXPECT_EQ(page->order_list()->rowCount(), 0);
  QTest::mouseClick(page->findChild<QPushButton*>("bt_nowy_pojazd"), Qt::LeftButton);
  ASSERT_EQ(calls_["new_poj"].size(), 1u);
  EXPECT_EQ(calls_["new_poj"][0][0].number(), 7);
  // The name passed on is nazwa_1 and nazwa_2 joined by a space.
  EXPECT_EQ(calls_["new_poj"][0][1].text(), "Kowalski Adam");
}

// A VIN is compared whole and again without its first three characters. XXXDEFGHIJKLMNOPQ leaves
// DEFGHIJKLMNOPQ, vehicle 4's fourteen; one letter fewer matches nothing. ABCD is free although
// ABC is stored, so a common beginning does not count.
TEST_F(Vehicles, VinRefusedWhenStoredWholeOrWithoutItsFirstThreeCharacters) {
  ASSERT_TRUE(car_service_open(cx_));
  struct Case {
    const char* vin;
    bool taken;
  } cases[] = {{"WVWZZZ1JZXW000001", true}, {"ABC", true},  // a shorter stored VIN, typed whole
               {"XXXDEFGHIJKLMNOPQ", true},                 // stored without its first three
               {"XXXDEFGHIJKLMNOP", false}, {"ABCD", false}, {"QQQ12345678901234", false}};
  for (const Case& c : cases) EXPECT_EQ(vin_taken(cx_, c.vin).has_value(), c.taken) << c.vin;
  NewVehicle n = audi("");
  // Sixteen and eighteen characters are refused for their length, the two of seventeen because
  // they are stored, one whole and one shortened.
  const std::pair<std::string, VehicleSave> saves[] = {
      {"ABCDEFGHIJKLMNOP", VehicleSave::BadVin},
      {"ABCDEFGHIJKLMNOPQR", VehicleSave::BadVin},
      {"WVWZZZ1JZXW000002", VehicleSave::TakenVin},
      {"XXXDEFGHIJKLMNOPQ", VehicleSave::TakenVin}};
  for (const auto& [vin, result] : saves) {
    n.vin = vin;
    EXPECT_EQ(save_vehicle(cx_, n), result) << vin;
  }
  // An unused VIN of the right length, so that the missing make is what refuses the save.
  n.vin = "12345678901234567";
  n.marka = "";
  EXPECT_EQ(save_vehicle(cx_, n), VehicleSave::NoMakeModel);
  // None of the refused saves may leave a record behind.
  EXPECT_EQ(count("MAIN"), 4u);
}

TEST_F(Vehicles, NewVehicleNumberedAfterTheFileAndOwnedUsedAndPaidByTheCustomer) {
  ASSERT_TRUE(car_service_open(cx_));
  double nr = 0;
  NewVehicle n = audi("QQQ12345678901234");
  ASSERT_EQ(save_vehicle(cx_, n, &nr), VehicleSave::Saved);
  EXPECT_EQ(nr, 5);  // four records, the highest number 4
  ASSERT_TRUE(trade::seek_in(s(), "MAIN", 7, Value(text::str(5, 6))));
  // One customer code fills all three roles.
  for (const char* f : {"wlasciciel", "uzytkownik", "platnik"})
    EXPECT_EQ(trade::num(s(), "MAIN", f), 7) << f;
  EXPECT_EQ(text_of("MAIN", "rodzaj"), "O");
  EXPECT_EQ(text_of("MAIN", "wersja"), "");
  // A second car service without records shows that numbering starts at 1. The same VIN is
  // accepted there, as its table holds none.
  testing::make_car_service(dir_.path() / "empty", {}, {}, {});
  trade::set_var(cx_, "ser_pth", Value("empty\\vud"));
  // With the path changed, ZLC is closed first so that the old tables are not taken as already
  // open.
  s().close(s().area_of("ZLC"));
  ASSERT_TRUE(car_service_open(cx_));
  ASSERT_EQ(save_vehicle(cx_, n, &nr), VehicleSave::Saved);
  EXPECT_EQ(nr, 1);
}

TEST_F(Vehicles, WindowCountsTheVinChecksItAtSeventeenAndSaves) {
  ASSERT_TRUE(car_service_open(cx_));
  // kls_2 is not set here, and the class list ends up with two entries.
  cx_.vars->set("kls_1", Value("A"));
  cx_.vars->set("kls_3", Value("SUV"));
  NewVehicleWindow w(cx_, 7, "Kowalski Adam");
  EXPECT_EQ(w.counter()->text(), "0");
  EXPECT_EQ(w.classes()->count(), 2);
  EXPECT_EQ(w.findChild<QLabel*>("lbl_klient")->text(), "(7) - Kowalski Adam");
  ui::TextBox* vin = w.box("pole_vin");
  QTest::keyClicks(vin, "abc");  // the stored "ABC" does not block typing on
  EXPECT_EQ(vin->value(), "ABC");
  EXPECT_EQ(w.counter()->text(), "3");
  // Three characters and thirteen more make 16, one short of the length at which the VIN is looked
  // up.
  QTest::keyClicks(vin, "zzz1jzxw00000");
  EXPECT_EQ(w.counter()->text(), "16");
  // Make and model are empty too, yet the message is about the VIN: its length is checked before
  // them.
  w.zapisz();
  EXPECT_EQ(dialogs_->last().text, "Numer VIN powinien mieć dokładnie 17 znaków...");
  vin->clear();
  // The seventeenth key triggers the lookup. A VIN already stored empties the box, sets the
  // counter back to 0 and names the vehicle that has it.
  QTest::keyClicks(vin, "xxxdefghijklmnopq");  // its last fourteen are vehicle 4's VIN
  EXPECT_EQ(vin->value(), "");
  EXPECT_EQ(w.counter()->text(), "0");
  EXPECT_NE(dialogs_->last().text.find("na pozycji:[4]"), std::string::npos);
  EXPECT_NE(dialogs_->last().text.find("Opel Astra GT   Nr.rej.WA123"), std::string::npos);
  QTest::keyClicks(vin, "qqq12345678901234");
  // At seventeen characters with a free VIN the counter goes blank instead of showing 17.
  EXPECT_EQ(w.counter()->text(), "");
  w.zapisz();
  EXPECT_EQ(dialogs_->last().text, "Trzeba określić przynajmniej markę i model pojazdu...");
  QTest::keyClicks(w.box("pole_marka"), "Audi");
  QTest::keyClicks(w.box("pole_model"), "A4");
  // The option is found as a plain QWidget, so it is switched through its Qt property.
  w.findChild<QWidget*>("op_D")->setProperty("checked", true);
  QTest::keyClicks(w.classes()->lineEdit(), "suv");
  QTest::mouseClick(w.button("bt_zapisz"), Qt::LeftButton);
  EXPECT_TRUE(w.saved());
  // Four vehicles were stored, so the new one is number 5.
  ASSERT_TRUE(trade::seek_in(s(), "MAIN", 7, Value(text::str(5, 6))));
  EXPECT_EQ(text_of("MAIN", "nr_nadwoz"), "QQQ12345678901234");
  EXPECT_EQ(text_of("MAIN", "rodzaj"), "D");
  EXPECT_EQ(text_of("MAIN", "klasa"), "SUV");
}

}  // namespace
}  // namespace qel::contractors
