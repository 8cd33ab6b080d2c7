/*
 * Follows a parts request of the car service through its life as a file. The name holds the order
 * number, the first digit of the extension the state (0 waiting, 1 in progress, 2 done) and the
 * last two a sequence number, so taking or finishing a request moves it to a new name. The text
 * grows by numbered sections, each signed with the user's name and the clock's time. The fixture
 * builds the car service database with one order and its vehicle, and the cases then work on the
 * files, the lists and the window.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/open/siblings.h"
#include "orders/orders_fixture.h"
#include "orders/part_requests.h"
#include "orders/register_orders2.h"
#include "orders/zam_czm_window.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/scripted_dialogs.h"
#include "service/tables/car_service_tables.h"
#include "testkit/qt/close_windows.h"

namespace qel::orders::testing {
namespace {

namespace fs = std::filesystem;
using ui::Answer;

// A waiting request as it lies on disk: Windows-1250 bytes, lines ended by CR alone, sections
// opened by # with a number and 90 dashes. The literals are split after \x8C and \xB9 because the
// C or c that follows is itself a hex digit.
const std::string kHeader =
    "ZAPOTRZEBOWANIE NA CZ\xCA\x8C"
    "CI - SERWIS NR: 1\r\rZlecenie:   1234\rz dnia: 2024.03.01\r"
    "#1 " +
    std::string(90, '-') + "\rFiltr oleju\r#2 " + std::string(90, '-') +
    "\rZamawiaj\xB9"
    "cy: Adam Nowak       2024.03.05 09:00:00";

class PartRequestsTest : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    register_orders2(cx_.registry());
    const fs::path vud = dir_.path() / "vud";
    ASSERT_TRUE(service::make_car_service_database(cx_, vud));
    // The contents do not matter here, but open_requests() refuses a folder without LOJ.MEM, as
    // the last case shows.
    for (const char* m : {"VUD.MEM", "LOJ.MEM"}) std::ofstream(vud / m) << "";
    // The path is relative to the data folder and must be set before open_requests(), which checks
    // it.
    trade::set_var(cx_, "ser_pth", Value("vud"));
    // The stray blanks are deliberate: signatures must come out as "Jan Kowalski".
    trade::set_var(cx_, "has_imie", Value(" Jan "));
    trade::set_var(cx_, "has_nazwisko", Value("Kowalski  "));
    ASSERT_TRUE(open_requests(cx_));
    ASSERT_TRUE(s().append_blank("ZLC"));
    // The order leads to its vehicle through pozycja: 1234 has 55, and so does the MAIN record
    // below. The lists get the vehicle's name and body number this way.
    ASSERT_TRUE(s().replace(
        "ZLC",
        {{"zlecenie", Value(1234)}, {"pozycja", Value(55)}, {"data", Value(day(2024, 3, 1))}}));
    ASSERT_TRUE(s().append_blank("MAIN"));
    ASSERT_TRUE(s().replace("MAIN", {{"pozycja", Value(55)},
                                     {"marka", Value(" Opel ")},
                                     {"model", Value("Astra")},
                                     {"wersja", Value("1.6")},
                                     {"nr_nadwoz", Value("W0L000051T2123456")}}));
    folder_ = request_folder(cx_);
  }
  void TearDown() override {
    testkit::close_open_windows();
    // Puts back the working folder that cwd_ took when the fixture was constructed, before SetUp()
    // ran.
    std::filesystem::current_path(cwd_);
    OrdersTest::TearDown();
  }
  void request(const std::string& name, const std::string& bytes = kHeader) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  // Returns the raw bytes, so that encoding and line ends can be compared; a file that cannot be
  // opened gives an empty string.
  std::string bytes(const std::string& name) {
    std::ifstream in(folder_ / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder_)) out.push_back(e.path().filename());
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(out.begin(), out.end());
    return out;
  }
  fs::path folder_;
  fs::path cwd_ = fs::current_path();
};

TEST_F(PartRequestsTest, ARequestIsTakenCommentedAndDoneUnderNewNames) {
  request("ZS001234.100");  // its first request, in progress already
  request("ZS001234.000");
  at(2024, 3, 5, 10, 15);
  const std::string shown = request_text(folder_ / "ZS001234.000");
  // The sequence is counted per order and state. With ZS001234.100 present, the request taken
  // becomes .101 and its .000 file disappears.
  ASSERT_TRUE(take_request(cx_, "ZS001234.000", shown));
  EXPECT_EQ(names(), (std::vector<std::string>{"ZS001234.100", "ZS001234.101"}));
  const std::string taken = bytes("ZS001234.101");
  const std::string section3 =
      "\r#3 " + std::string(90, '-') +
      "\rPrzyj\xB9\xB3 do realizacji: Jan Kowalski         2024.03.05 10:15:00";
  EXPECT_EQ(taken, kHeader + section3) << "Windows-1250, CR only, no end mark";
  for (const char* c : {"  pierwszy  ", "drugi"}) {
    // The text is read afresh on each pass, so the second comment is added to a file that already
    // holds the first.
    ASSERT_TRUE(comment_request(cx_, "ZS001234.101", request_text(folder_ / "ZS001234.101"), c));
  }
  const std::string commented = bytes("ZS001234.101");
  // Comments share section number 5 and lose their outer blanks; the earlier one stays in front.
  const size_t first =
      commented.find("\r#5 " + std::string(90, '-') + "\rpierwszy\rKOMENTARZ: Jan");
  const size_t second = commented.find("\r#5 " + std::string(90, '-') + "\rdrugi\rKOMENTARZ: Jan");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_EQ(names(), (std::vector<std::string>{"ZS001234.100", "ZS001234.101"})) << "in place";
  // The caller appends the closing section 4 itself and hands over the whole text. No finished
  // request exists for this order yet, so the result is numbered .200.
  const std::string done =
      request_text(folder_ / "ZS001234.101") + signed_section(cx_, 4, "Zrealizował: ");
  ASSERT_TRUE(finish_request(cx_, "ZS001234.101", done));
  EXPECT_EQ(names(), (std::vector<std::string>{"ZS001234.100", "ZS001234.200"}));
  EXPECT_NE(bytes("ZS001234.200").find("\r#4 " + std::string(90, '-') + "\rZrealizowa\xB3: Jan"),
            std::string::npos);
  // A comment of blanks alone counts as none and is refused with a message.
  EXPECT_FALSE(comment_request(cx_, "ZS001234.100", "x", "   "));
  EXPECT_EQ(dialogs_->shown().back().text, "Nie widzę żadnego komentarza do dopisania...");
}

TEST_F(PartRequestsTest, ARequestGoneOrPast99IsRefused) {
  // No such file exists, as when another user has already taken it, and the user is told to
  // refresh.
  EXPECT_FALSE(take_request(cx_, "ZS001234.000", kHeader));
  EXPECT_EQ(dialogs_->shown().back().text,
            "Spóźniłeś się, naciśnij guzik 'odśwież'... (brak pliku: zam_ser\\ZS001234.000)");
  request("ZS000777.000");
  request("ZS000777.199");
  // The highest number in state 1 is 99, and a third digit has no room, so the answer is -1. State
  // 2 has no file yet and starts at 0.
  EXPECT_EQ(next_sequence(folder_, 777, 1), -1);
  EXPECT_EQ(next_sequence(folder_, 777, 2), 0);
  EXPECT_FALSE(take_request(cx_, "ZS000777.000", kHeader));
  EXPECT_NE(dialogs_->shown().back().text.find("nie mogę zapisać"), std::string::npos);
  EXPECT_TRUE(fs::exists(folder_ / "ZS000777.000")) << "nothing written, nothing erased";
  EXPECT_EQ(request_order("zam_ser/ZS000777.000"), 777);
}

TEST_F(PartRequestsTest, TheListsShowTheVehicleAndCountTheFiles) {
  request("ZS001234.000");
  request("ZS009999.000");
  request("ZS001234.101");
  // The result adds both lists: two waiting and one in progress.
  EXPECT_EQ(load_requests(cx_, false), 3);
  EXPECT_EQ(list_title(cx_, false, false), "OCZEKUJĄCE - 2");
  EXPECT_EQ(list_title(cx_, true, false), "W TRAKCIE REALIZACJI - 1");
  // The last argument changes the heading alone. The right-hand list still holds the one request
  // in progress, hence the 1.
  EXPECT_EQ(list_title(cx_, true, true), "ZREALIZOWANE - 1") << "counts what the list holds";
  s().go_top(kWaiting);
  EXPECT_EQ(text::rtrim(trade::txt(s(), kWaiting, "pojazd")), "Opel Astra 1.6");
  EXPECT_EQ(text::rtrim(trade::txt(s(), kWaiting, "nr_nadwoz")), "W0L000051T2123456");
  s().skip(1, kWaiting);
  EXPECT_EQ(trade::num(s(), kWaiting, "zlecenie"), 9999);
  EXPECT_EQ(text::rtrim(trade::txt(s(), kWaiting, "pojazd")), "") << "no such order";
  EXPECT_EQ(waiting_and_taken(cx_), 3);
  // With finished requests asked for, the sum is two waiting and none done; an empty list's title
  // carries no number.
  EXPECT_EQ(load_requests(cx_, true), 2);
  EXPECT_EQ(list_title(cx_, true, true), "ZREALIZOWANE");
}

TEST_F(PartRequestsTest, TheWindowTakesCommentsFinishesAndPrints) {
  request("ZS001234.000");
  ZamCzmWindow w(cx_);
  EXPECT_EQ(w.label("lbl_o")->text(), QString::fromUtf8("OCZEKUJĄCE - 1"));
  EXPECT_EQ(w.label("lbl_user")->text(), "Jan Kowalski  ");
  EXPECT_TRUE(w.button("bt_pobierz")->isEnabled());
  EXPECT_FALSE(w.button("bt_zreal")->isEnabled());
  const std::string pdf = (dir_.path() / "zam_cz.pdf").string();
  // Prints into a file, which pdftotext turns into text, so the checks see what reached the page,
  // with the Polish letters decoded.
  ASSERT_TRUE(w.drukuj(false, pdf));
  ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + pdf + ".txt'").c_str()), 0);
  std::ifstream in(pdf + ".txt");
  const std::string printed((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(printed.find("zlecenie 1234"), std::string::npos) << printed;
  EXPECT_NE(printed.find("2024.03.01"), std::string::npos);
  EXPECT_NE(printed.find("ZAPOTRZEBOWANIE NA CZĘŚCI - SERWIS NR: 1"), std::string::npos);
  EXPECT_NE(printed.find("Filtr oleju"), std::string::npos);
  QTest::keyClick(w.button("bt_pobierz"), Qt::Key_Space);
  EXPECT_EQ(names(), std::vector<std::string>{"ZS001234.100"});
  EXPECT_TRUE(w.button("bt_zreal")->isEnabled());
  QLineEdit* k = w.field("pole_koment");
  QTest::keyClicks(k, "brak na stanie");
  QTest::keyClick(w.button("bt_koment"), Qt::Key_Space);
  EXPECT_TRUE(k->text().isEmpty());
  EXPECT_NE(bytes("ZS001234.100").find("brak na stanie"), std::string::npos);
  // Answering No keeps it in progress and drops the appended lines.
  dialogs_->answer(Answer::No);
  // The answer is scripted before the key press, because the question is asked while the press is
  // handled. After No the file keeps its name and the window discards the section 4 it had
  // appended.
  QTest::keyClick(w.button("bt_zreal"), Qt::Key_Space);
  EXPECT_EQ(names(), std::vector<std::string>{"ZS001234.100"});
  EXPECT_EQ(w.child<QPlainTextEdit>("txt_r")->toPlainText().indexOf("#4"), -1);
  // Another request arrives: the timer turns "Odśwież" green.
  request("ZS004321.000");
  // Calls the timer's step directly instead of waiting for it. The new file on disk differs from
  // what the lists show.
  w.tick();
  EXPECT_NE(w.button("bt_odswiez")->styleSheet().indexOf("0,255,0"), -1);
  dialogs_->answer(Answer::Yes);
  QTest::keyClick(w.button("bt_zreal"), Qt::Key_Space);
  EXPECT_EQ(names(), (std::vector<std::string>{"ZS001234.200", "ZS004321.000"}));
  // Finishing a request also brings the lists up to date, so the signal goes out.
  EXPECT_EQ(w.button("bt_odswiez")->styleSheet().indexOf("0,255,0"), -1);
  // Switches the right-hand list to finished requests, which can be neither finished again nor
  // commented on.
  QTest::keyClick(w.button("bt_zakres"), Qt::Key_Space);
  EXPECT_EQ(w.label("lbl_r")->text(), "ZREALIZOWANE - 1");
  EXPECT_FALSE(w.button("bt_zreal")->isEnabled());
  EXPECT_FALSE(w.button("bt_koment")->isEnabled());
  // Refreshing also returns the right-hand list to requests in progress; none is left, so the
  // heading has no count.
  QTest::keyClick(w.button("bt_odswiez"), Qt::Key_Space);
  EXPECT_EQ(w.label("lbl_r")->text(), "W TRAKCIE REALIZACJI");
}

TEST_F(PartRequestsTest, TheOpeningChecksTheCarServiceSystem) {
  struct Case {
    const char* pth;
    const char* message;
  } cases[] = {{"",
                "Najpierw zdefiniuj położenie systemu WIN_VUD (prawy klawisz na guziku "
                "'rezewacje')..."},
               {"brak",
                "Błędne określenie położenia systemu WIN_VUD - popraw (prawy klawisz na "
                "guziku 'rezewacje')..."}};
  // An empty path and a path to a folder that does not exist are told apart by their messages.
  for (const Case& c : cases) {
    trade::set_var(cx_, "ser_pth", Value(c.pth));
    EXPECT_FALSE(open_requests(cx_));
    EXPECT_EQ(dialogs_->shown().back().text, c.message);
  }
  // With the path right again, the missing LOJ.MEM is the one thing left to refuse.
  trade::set_var(cx_, "ser_pth", Value("vud"));
  fs::remove(dir_.path() / "vud" / "LOJ.MEM");
  EXPECT_FALSE(open_requests(cx_));
  EXPECT_EQ(dialogs_->shown().back().text, "System WIN_VUD nie został jeszcze uruchomiony...");
  EXPECT_NE(cx_.registry().find("zam_czm"), nullptr);
}

}  // namespace
}  // namespace qel::orders::testing
