// Service request files: their names and sequences, their text, the
// refusals, the counters and the window driven by the keyboard.
#include "service/requests/service_requests.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "../service_fixture.h"
#include "platform/text/codepage.h"
#include "service/requests/request_desk.h"
#include "service/requests/zam_cz_window.h"
#include "testkit/qt/close_windows.h"
#include "testkit/qt/keyboard.h"

namespace qel::service::testing {
namespace {

namespace fs = std::filesystem;

// Sends service requests as files into a temporary folder and checks their names, bytes, counters
// and the window that writes them. A name holds the vehicle's code in six digits and a three-digit
// extension: its hundreds digit tells the state (0 waiting, 1 in work, 2 done) and the last two
// digits are the sequence. Tests place files with drop(), call send_request, RequestDesk or the
// window, then inspect the folder.
class ServiceRequestsTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    if (HasFatalFailure()) return;
    cx_.vars->set("imp_p_VUD", Value("vud"));
    cx_.vars->set("has_imie", Value("Jan"));
    cx_.vars->set("has_nazwisko", Value("Nowak"));
    folder_ = dir_.path() / "vud" / "zam_yop";
    // The folder must exist beforehand, because sending refuses to work without it and does not
    // create it.
    fs::create_directories(folder_);
  }
  void TearDown() override {
    testkit::close_open_windows();
    ServiceTest::TearDown();
  }
  void drop(const std::string& name, const std::string& text = "x") {
    // Binary mode keeps carriage returns and code page bytes as given. The temporary stream closes
    // at the end of the statement, so the file is complete before the next call reads the folder.
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }
  std::string bytes(const std::string& name) {
    std::ifstream in(folder_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  RequestForm form(const std::string& tekst) {
    RequestForm f;
    f.vud = 45;
    f.yop = 123;
    f.marka = "Skoda";
    // The spaces around the model are deliberate input: the written text has to show "Skoda
    // Octavia 1.6" with single spaces.
    f.model = " Octavia ";
    f.wersja = "1.6";
    f.vin = "TMBZZZ1Z0A1234567";
    f.silnik = "BSE123";
    f.imie = "Jan";
    f.nazwisko = "Nowak";
    f.urgency = Urgency::Pilne;
    f.tekst = tekst;
    return f;
  }
  fs::path folder_;
};

TEST_F(ServiceRequestsTest, ANewRequestTakesTheSequenceAfterEveryFileOfTheVehicle) {
  // The next number is the highest sequence of this vehicle plus one, so the gap after 000 is not
  // filled and 003 leads to 004. In the last case 105 counts as sequence 5 whatever its state, and
  // 020 belongs to another vehicle, which gives 006.
  struct Case {
    std::vector<std::string> present;
    const char* next;
  } cases[] = {
      {{}, "ZS000123.000"},
      {{"ZS000123.000", "ZS000123.003"}, "ZS000123.004"},
      {{"ZS000123.000", "ZS000123.105", "ZS000999.020"}, "ZS000123.006"},
  };
  for (const Case& c : cases) {
    // The previous case left its sent file behind, which would raise the next sequence.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    for (const std::string& p : c.present) drop(p);
    const Sent r = send_request(cx_, form("Wymiana oleju"));
    EXPECT_EQ(r.result, SendResult::Sent);
    EXPECT_EQ(r.file, c.next);
    EXPECT_TRUE(fs::exists(folder_ / c.next));
    EXPECT_EQ(dialogs_->last().title, std::string("GOTOWE...  - ") + c.next);
  }
}

TEST_F(ServiceRequestsTest, PastTheLastSequenceNothingIsWritten) {
  // 299 is a finished request with sequence 99, the last that two digits can hold.
  drop("ZS000123.299");
  const auto before = std::distance(fs::directory_iterator(folder_), fs::directory_iterator());
  EXPECT_EQ(send_request(cx_, form("Przegląd")).result, SendResult::Exhausted);
  EXPECT_EQ(last_text(), "Wyczerpano numery zapotrzebowań tego pojazdu...");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), before);
}

TEST_F(ServiceRequestsTest, TheRequestTextKeepsItsLinesBetweenTheDividers) {
  clock_->set(*DateTime::from_parts(2026, 12, 28, 9, 5, 7));
  const Sent r = send_request(cx_, form("Wymiana klocków\nsprawdzić tarcze"));
  ASSERT_EQ(r.result, SendResult::Sent);
  const std::string rule(90, '-');
  // The parts of the request end in carriage returns, while the line feed typed by the user stays
  // inside the text as it was. Vehicle codes are padded to six digits, so 123 becomes YOP-000123.
  const std::string want =
      "ZAPOTRZEBOWANIE NA OBSŁUGĘ SERWISOWĄ \r\r"
      "Kod pojazdu: YOP-000123  VUD-000045\r"
      "Pojazd: [45]   Skoda Octavia 1.6\r"
      "Numer VIN: TMBZZZ1Z0A1234567\r"
      "Numer silnika: BSE123\r"
      "Typ zamówienia: Pilne\r"
      "#1 " +
      rule +
      "\rWymiana klocków\nsprawdzić tarcze\r"
      "#2 " +
      rule + "\rZamawiający: Jan Nowak       2026.12.28 09:05:07";
  // On disk the text is in Windows-1250; request_text converts it back to UTF-8.
  EXPECT_EQ(bytes(r.file), text::from_utf8(want, text::CodePage::Win1250));
  EXPECT_EQ(request_text(folder_ / r.file), want);
}

TEST_F(ServiceRequestsTest, RefusalsWriteNothing) {
  EXPECT_EQ(send_request(cx_, form("   ")).result, SendResult::Empty);
  EXPECT_EQ(last_text(), "Nie zauważyłem, żebyś cokolwiek napisał...");
  // The second attempt carries real text, so the missing folder is the only reason left for a
  // refusal.
  fs::remove_all(folder_);
  EXPECT_EQ(send_request(cx_, form("Przegląd")).result, SendResult::NoFolder);
  EXPECT_EQ(last_text().rfind("Serwis nie jest gotowy do przyjmowania zapotrzebowań", 0), 0u);
  EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(ServiceRequestsTest, CountersCountTheFolderAndTheVehicle) {
  // Waiting are 123.000 and 777.002; in work are 101, 103 and 104; 205 is finished. Vehicle 123
  // owns one waiting and one in work, and inny.txt is not counted because its name does not fit.
  for (const char* n : {"ZS000123.000", "ZS000123.101", "ZS000777.002", "ZS000777.103",
                        "ZS000777.104", "ZS000888.205", "inny.txt"})
    drop(n);
  RequestDesk desk(cx_, 45, 123);
  const RequestCounters c = desk.count();
  EXPECT_EQ(c.waiting, 2);
  EXPECT_EQ(c.in_work, 3);
  EXPECT_EQ(c.waiting_own, 1);
  EXPECT_EQ(c.in_work_own, 1);
  EXPECT_EQ(desk.list_heading(), "W TRAKCIE REALIZACJI - 3");
  desk.zmien_zakres();
  EXPECT_EQ(desk.list_heading(), "ZREALIZOWANE - 1");
}

TEST_F(ServiceRequestsTest, TheWindowSendsWhatWasTyped) {
  drop("ZS000123.105", text::from_utf8("w pracy", text::CodePage::Win1250));
  ZamCzWindow w(cx_, 45, 123);
  w.show();
  EXPECT_EQ(w.findChild<QLabel*>("lab_kod")->text(), "YOP-000123  VUD-000045");
  EXPECT_EQ(w.findChild<QLabel*>("lab_realiz")->text(), "1");
  EXPECT_EQ(w.findChild<QPlainTextEdit*>("pole_plik")->toPlainText(), "w pracy");
  drop("ZS000123.000");
  // The file arrives while the window is open. Moving the clock by 500 is what makes the window
  // count again, with no click or call in between.
  clock_->advance(500);
  EXPECT_EQ(w.findChild<QLabel*>("lab_oczek_poj")->text(), "1");
  auto* tekst = w.findChild<QPlainTextEdit*>("pole_tekst");
  ASSERT_TRUE(testkit::focus(tekst));
  for (QChar ch : QString::fromUtf8("Ścięte"))
    QTest::sendKeyEvent(QTest::Click, tekst, testkit::key_of(ch), QString(ch), Qt::NoModifier);
  // The urgency has to be chosen before sending, since a successful send closes the window.
  QTest::mouseClick(w.findChild<QPushButton*>("bt_e"), Qt::LeftButton);
  QTest::mouseClick(w.findChild<QPushButton*>("bt_wyslij"), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  // The vehicle already has sequences 5 and 0, so the window's request becomes 006.
  const std::string sent = request_text(folder_ / "ZS000123.006");
  EXPECT_NE(sent.find("Typ zamówienia: Ekspres\r"), std::string::npos);
  EXPECT_NE(sent.find("\rŚcięte\r#2 "), std::string::npos);
}

TEST_F(ServiceRequestsTest, WithoutAVehicleCodeNothingCanBeSent) {
  // One missing code is enough to block sending, so each is set to zero in turn.
  for (auto [vud, yop] : {std::pair{0.0, 123.0}, std::pair{45.0, 0.0}}) {
    ZamCzWindow w(cx_, vud, yop);
    EXPECT_FALSE(w.findChild<QPushButton*>("bt_wyslij")->isEnabled());
  }
}

}  // namespace
}  // namespace qel::service::testing
