// The parts catalogue by vehicle: the client's command line (a stand-in
// records it and writes the answer), the answer priced and saved, the idle
// time, XFR lists of the vehicle, and the window.
#include "service/catalogue/epc_session.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "../service_fixture.h"
#include "platform/text/codepage.h"
#include "service/catalogue/epc_answer.h"
#include "service/catalogue/ewis_epc_window.h"
#include "shell/services/state.h"
#include "testkit/qt/close_windows.h"

namespace qel::service::testing {
namespace {

namespace fs = std::filesystem;
using trade::num;
using trade::txt;

// Takes EpcSession through start, tick and save without a real catalogue client. start() hands the
// VIN and file names to ClientStandIn, which writes the answer at once, so the first tick() finds
// it; its lines are priced in kEpcList and saved to REZ under order 900, with the reservation
// taken off the card's stan_dp. This VIN also stands on the MAIN record with pozycja 42, where a
// VUD call gets it. The clock is moved by hand, so idle time costs no real waiting.
constexpr const char* kVin = "WVWZZZ1KZAW000001";

// The catalogue client's stand-in: records the argument vector and writes
// `answer` as the result file named after "-S".
class ClientStandIn : public device::ProgramRunner {
 public:
  std::vector<std::string> argv;
  std::string answer;
  // False plays a client that starts but never answers, as the idle-time and XFR tests need.
  bool write = true;
  device::RunResult run(const device::Command&, int) override { return {}; }
  bool start(const device::Command& c) override {
    argv = c.argv;
    // The result file is the argument after "-S"; stopping one short of the end keeps c.argv[i +
    // 1] in range.
    for (size_t i = 0; write && i + 1 < c.argv.size(); ++i)
      if (c.argv[i] == "-S")
        std::ofstream(c.argv[i + 1], std::ios::binary)
            << text::from_utf8(answer, text::CodePage::Win1250);
    return true;
  }
};

class EpcSessionTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // A failed ASSERT in ServiceTest::SetUp returns from that function alone, so without this
    // check the set-up would go on with a fixture only half made.
    if (HasFatalFailure()) return;
    client_ = std::make_shared<ClientStandIn>();
    shell::services::state(cx_).programs = client_;
    // The blanks around the user name are meant to be trimmed: the test of the arguments expects
    // it without them.
    for (auto [n, v] : {std::pair{"has_folder", "user"}, std::pair{"has_down", "down"},
                        std::pair{"wis_pth", "wis"}, std::pair{"has_wis_user", " kat_user "},
                        std::pair{"has_wis_pass", "tajne"}, std::pair{"cen_waluta", "EUR"}})
      cx_.vars->set(n, Value(v));
    fs::create_directories(dir_.path() / "user");
    fs::create_directories(dir_.path() / "down");
    ASSERT_TRUE(s().append_blank("MAIN"));
    ASSERT_TRUE(s().replace("MAIN", {{"pozycja", Value(42)}, {"nr_nadwoz", Value(kVin)}}));
  }
  void TearDown() override {
    testkit::close_open_windows();
    ServiceTest::TearDown();
  }
  EpcArgs vud(const char* typ = "P") {
    EpcArgs a;
    a.kind = "VUD";
    a.pozycja = 42;
    a.zlecenie = 900;
    a.typ_ceny = "D";
    a.typ_zlec = typ;
    return a;
  }
  std::vector<uint32_t> order_lines() {
    std::vector<uint32_t> out;
    s().scan(*s().area("REZ"), [&] {
      if (num(s(), "REZ", "zlecenie") == 900) out.push_back(s().recno("REZ"));
      return true;
    });
    return out;
  }
  std::shared_ptr<ClientStandIn> client_;
};

TEST_F(EpcSessionTest, TheClientGetsThePartsWordsAsItsArguments) {
  client_->answer = "naglowek\r\n";
  EpcSession e(cx_, vud());
  ASSERT_EQ(e.start(), EpcSession::Start::Started);
  const fs::path folder = dir_.path() / "user" / "epc_wis";
  EXPECT_EQ(client_->argv,
            (std::vector<std::string>{"wine", (dir_.path() / "wis" / "ewanapi.exe").string(), "-V",
                                      kVin, "-S", (folder / "ew000900.txt").string(), "-err",
                                      (folder / "ee000900.txt").string(), "-application", "EPC-Net",
                                      "-userid", "kat_user", "-userpwd", "tajne"}));
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(EpcSessionTest, TheClientStartsOnlyForAProperVin) {
  // 16 characters, then 17 with a semicolon, then 17 with a blank: the right length alone does not
  // make a VIN proper. The FV kind takes the VIN from its arguments, not from MAIN.
  for (const char* vin : {"WVWZZZ1KZAW00000", "WVWZZZ1KZAW00000;", "WVWZZZ1KZAW0000 1"}) {
    SCOPED_TRACE(vin);
    client_->argv.clear();
    EpcArgs a;
    a.kind = "FV";
    a.vin = vin;
    EpcSession e(cx_, a);
    EXPECT_EQ(e.start(), EpcSession::Start::BadVin);
    EXPECT_TRUE(client_->argv.empty());
  }
}

TEST_F(EpcSessionTest, AHeaderOnlyAnswerGivesAnEmptyListAndTheTotals) {
  client_->answer = "EPC|" + std::string(kVin) + "\r\n";
  EpcSession e(cx_, vud());
  e.start();
  EXPECT_EQ(e.tick(), EpcSession::Tick::Loaded);
  // An answer without parts still counts as loaded; the one line in file_lines() is the header.
  EXPECT_TRUE(e.has_list());
  EXPECT_EQ(e.file_lines(), 1);
  EXPECT_FALSE(fs::exists(e.result_file()));
  EXPECT_EQ(s().reccount(kEpcList), 0);
  const fs::path list = e.write_text_list();
  std::ifstream in(list, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            text::from_utf8("\r\nRAZEM\r\nnetto: 0.00 zł\r\nbrutto: 0.00 zł\r\n",
                            text::CodePage::Win1250));
  EXPECT_EQ(list.filename(), "z_000900.txt");
}

TEST_F(EpcSessionTest, PricingAndSavingReserveWhatTheCardAllows) {
  // AAA is known before the answer comes, so the name on file wins over "Nazwa AAA"; the other
  // goods are made by the pricing.
  goods(7, {{"kod_prod", Value("AAA")}, {"nazwa", Value("Filtr z kartoteki")}, {"vat", Value(-1)}});
  struct Card {
    const char* code;
    // The reservation is the smallest of stan, stan_dp and ilosc, but not below 0: BBB gets min(1,
    // 3, 4) = 1, CCC with stan_dp -2 gets 0. DDD stands last so that its unsaved line does not
    // shift lines[i] against cards[i].
    double stan, stan_dp, ilosc;
    double reserved;  // on the saved line (nothing saved for quantity 0)
  } cards[] = {
      {"AAA", 10, 10, 2, 2}, {"BBB", 1, 3, 4, 1}, {"CCC", 5, -2, 1, 0}, {"DDD", 5, 5, 0, 0}};
  std::string answer = "naglowek\r\n";
  for (const Card& c : cards)
    answer += std::string("X") + c.code + "|Nazwa " + c.code + "|" + trade::int_text(c.ilosc) +
              "|i1|i2|i3\r\n";
  client_->answer = answer;
  EpcSession e(cx_, vud());
  e.start();
  ASSERT_EQ(e.tick(), EpcSession::Tick::Loaded);
  // the cards of the goods made by the pricing, with their stock set now
  s().go_top(kEpcList);
  // List rows follow the order of the answer, so one skip per card keeps both in step. As the
  // stock is set after the pricing, save() has to read the cards afresh.
  for (const Card& c : cards) {
    const double ind = num(s(), kEpcList, "indeks");
    ASSERT_TRUE(trade::seek_index(s(), "MG", ind));
    s().replace("MG", {{"stan", Value(c.stan, 3)}, {"stan_dp", Value(c.stan_dp, 3)}});
    s().skip(1, kEpcList);
  }
  s().go_top(kEpcList);
  EXPECT_EQ(text::rtrim(txt(s(), kEpcList, "nazwa")), "Filtr z kartoteki");
  ASSERT_TRUE(e.save());
  const std::vector<uint32_t> lines = order_lines();
  ASSERT_EQ(lines.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(cards[i].code);
    EXPECT_EQ(rez(lines[i], "rezerwacja"), cards[i].reserved);
    EXPECT_EQ(rez(lines[i], "ilosc"), cards[i].ilosc);
    EXPECT_EQ(rez(lines[i], "pozycja"), 42);
    EXPECT_EQ(txt(s(), "REZ", "stat_zam"), "S");
    EXPECT_EQ(mg(num(s(), "REZ", "indeks"), "stan_dp"), cards[i].stan_dp - cards[i].reserved);
  }
}

TEST_F(EpcSessionTest, ACostEstimateReservesNothing) {
  goods(7, {{"kod_prod", Value("AAA")}});
  card(7, {{"stan", Value(10.0, 3)}, {"stan_dp", Value(10.0, 3)}});
  client_->answer = "h\r\nXAAA|a|3\r\n";
  // Order type K makes this an estimate: the line is saved all the same, but stan_dp stays 10
  // although all 3 pieces could be reserved.
  EpcSession e(cx_, vud("K"));
  e.start();
  e.tick();
  ASSERT_TRUE(e.save());
  ASSERT_EQ(order_lines().size(), 1u);
  EXPECT_EQ(rez(order_lines()[0], "rezerwacja"), 0);
  EXPECT_EQ(mg(7, "stan_dp"), 10);
}

TEST_F(EpcSessionTest, ExemptGoodsAddTheirNetValueToTheGross) {
  goods(7, {{"kod_prod", Value("AAA")}, {"vat", Value(-1)}});
  goods(8, {{"kod_prod", Value("BBB")}, {"vat", Value(23)}});
  card(7, {{"cenas", Value(10.0, 2)}});
  card(8, {{"cenas", Value(10.0, 2)}});
  client_->answer = "h\r\nXAAA|a|2\r\nXBBB|b|1\r\n";
  EpcSession e(cx_, vud());
  e.start();
  e.tick();
  s().go_top(kEpcList);
  const double a = num(s(), kEpcList, "kwota");
  s().skip(1, kEpcList);
  const double b = num(s(), kEpcList, "kwota");
  EXPECT_GT(a, 0);
  EXPECT_GT(b, 0);
  EXPECT_DOUBLE_EQ(e.net(), a + b);
  // VAT -1 marks exempt goods, so a goes in as it is and 23% is added to b alone; taken as a rate,
  // -1 would lower the gross.
  EXPECT_DOUBLE_EQ(e.gross(), text::r2(a + text::r2(b * 1.23)));
}

TEST_F(EpcSessionTest, TheIdleTimeClosesOnlyAWaitingWindow) {
  client_->write = false;
  EpcSession e(cx_, vud());
  e.start();
  // 599 s is just under the limit. touch() starts the count again, so the next 599 s pass too,
  // though 1198 s have gone since start(); 2 s more make 601 and end the wait.
  clock_->advance(599000);
  EXPECT_EQ(e.tick(), EpcSession::Tick::Waiting);
  e.touch();
  clock_->advance(599000);
  EXPECT_EQ(e.tick(), EpcSession::Tick::Waiting);
  clock_->advance(2000);
  EXPECT_EQ(e.tick(), EpcSession::Tick::TimedOut);
  EXPECT_NE(e.status().find("...znudziło mi się..."), std::string::npos);

  client_->write = true;
  client_->answer = "h\r\nXAAA|a|1\r\n";
  EpcSession listed(cx_, vud());
  listed.start();
  ASSERT_EQ(listed.tick(), EpcSession::Tick::Loaded);
  // 700 s would have ended a session still waiting; one that has its list stays open and keeps the
  // unsaved lines.
  clock_->advance(700000);
  EXPECT_EQ(listed.tick(), EpcSession::Tick::Waiting);
  EXPECT_TRUE(listed.has_list());
}

TEST_F(EpcSessionTest, OnlyANewXfrListOfTheVehicleIsPickedUp) {
  client_->write = false;
  auto list = [&](const char* name, const std::string& vin) {
    std::ofstream(dir_.path() / "down" / name, std::ios::binary)
        << "LISTA.XFR|" << vin << "\r\nBQ100|Część|2\r\n";
  };
  // stara.xfr has the right VIN but lies there before start(), inna.xfr is new but for another
  // vehicle, and nowa.XFR meets both conditions, with its extension in capitals. The list taken is
  // deleted, the other two stay.
  list("stara.xfr", kVin);
  EpcSession e(cx_, vud());
  e.start();
  EXPECT_EQ(e.tick(), EpcSession::Tick::Waiting);  // there before the call
  list("inna.xfr", "TMBZZZ1Z0A1234567");
  list("nowa.XFR", kVin);
  EXPECT_EQ(e.tick(), EpcSession::Tick::Loaded);
  EXPECT_FALSE(fs::exists(dir_.path() / "down" / "nowa.XFR"));
  EXPECT_TRUE(fs::exists(dir_.path() / "down" / "inna.xfr"));
  EXPECT_TRUE(fs::exists(dir_.path() / "down" / "stara.xfr"));
  s().go_top(kEpcList);
  // The first character of a line is the flag and the rest the code: BQ100 gives B and Q100.
  EXPECT_EQ(txt(s(), kEpcList, "flaga"), "B");
  EXPECT_EQ(text::rtrim(txt(s(), kEpcList, "kod_prod")), "Q100");
}

TEST_F(EpcSessionTest, TheWindowAsksOnItsFirstActivationAndSaves) {
  goods(7, {{"kod_prod", Value("AAA")}});
  card(7, {{"stan", Value(10.0, 3)}, {"stan_dp", Value(10.0, 3)}});
  client_->answer = "h\r\nXAAA|a|3\r\nXZZZ|nowa|0\r\n";
  EwisEpcWindow w(cx_, vud());
  w.show();
  // The session starts on activation, not on construction, so the window is made active and the
  // events are run before the client's arguments are checked.
  QApplication::setActiveWindow(&w);
  QApplication::processEvents();
  ASSERT_FALSE(client_->argv.empty());
  clock_->advance(1000);
  EXPECT_EQ(s().reccount(kEpcList), 2);
  EXPECT_TRUE(w.findChild<QPushButton*>("bt_notatnik")->isEnabled());
  QTest::mouseClick(w.findChild<QPushButton*>("bt_zapisz"), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  ASSERT_EQ(order_lines().size(), 1u);  // the line of quantity 0 is not saved
  EXPECT_EQ(rez(order_lines()[0], "rezerwacja"), 3);
  EXPECT_EQ(mg(7, "stan_dp"), 7);
}

}  // namespace
}  // namespace qel::service::testing
