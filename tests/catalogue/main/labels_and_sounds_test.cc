/*
 * Checks label printing and the sound download from end to end, with a shell script playing the
 * label program and a forked Python HTTP server playing the site. The label tests call the
 * window's print method or build a label item directly, then compare the fields, the dialogs and
 * what the script kept. The sound tests go from building the list's address, through picking
 * entries out of the XML, to fetching it over loopback, and compare the bytes written to the data
 * folder.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "catalogue/main/label_item.h"
#include "catalogue/main/main_window.h"
#include "catalogue/main/sound_download.h"
#include "catalogue_fixture.h"
#include "platform/ui/windowless.h"
#include "testkit/qt/close_windows.h"

namespace qel::catalogue {
namespace {

using testing::CatalogueTest;

// Reads raw bytes, so CRLF and Windows-1250 text compare exactly. A file that can't be opened
// gives an empty string, which fails the comparisons made here.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class LabelTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    ui::set_windowless(true);
    // The label program's stand-in keeps its arguments and the file it got.
    const auto bin = dir_.path() / "lab";
    std::filesystem::create_directories(bin);
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before it is made executable. It copies its second argument, the label file, because that
    // file is gone after the run.
    std::ofstream(bin / "KJ_LAB_PRINT")
        << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << (bin / "args").string() << "\"\ncp \"$2\" \""
        << (bin / "copy").string() << "\"\n";
    std::filesystem::permissions(bin / "KJ_LAB_PRINT", std::filesystem::perms::owner_all);
    set("std_lab_pth", Value(bin.string()));
    set("std_lab_drk", Value("DYMO LabelWriter 450"));
    set("std_lab_etk", Value("1"));
  }
  void TearDown() override {
    // Windows go first, while the windowless mode they were opened in still holds.
    testkit::close_open_windows();
    ui::set_windowless(false);
  }
  std::filesystem::path bin() { return dir_.path() / "lab"; }
};

TEST_F(LabelTest, FiszkaWritesOneLineAndRunsTheProgram) {
  goods(1234567, {{"kod_prod", Value("AB;1")}, {"nazwa", Value("Łożysko; kulkowe")}});
  s().unlock("CN");
  MainWindow w(cx_);
  ASSERT_TRUE(on(1234567));
  w.fiszka();
  // Semicolons separate the fields, so those inside the code and the name come out as commas: AB;1
  // becomes AB,1. No stock movement was added, and the date is all zeros.
  EXPECT_EQ(slurp(bin() / "copy"), "0000-00-00;1234567;AB,1;Łożysko, kulkowe;-;1\r\n");
  const std::string args = slurp(bin() / "args");
  EXPECT_EQ(args.substr(0, 2), "1\n");
  EXPECT_NE(args.find(".LAB\nDYMO LabelWriter 450\n"), std::string::npos) << args;
  for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
    EXPECT_NE(e.path().extension(), ".LAB") << e.path();  // erased after the run
}

TEST_F(LabelTest, CountQuestionAndTheLongIndex) {
  goods(7, {{"kod_prod", Value("X")}});
  goods(12345678, {{"kod_prod", Value("Y")}});
  s().unlock("CN");
  MainWindow w(cx_);
  QLineEdit* count = w.findChild<QLineEdit*>("pole_ile");
  for (int i = 0; i < 9; ++i) w.right_click("Command5");
  EXPECT_EQ(count->text().toStdString(), "9");
  count->setText("3");
  ASSERT_TRUE(on(7));
  // Queued before the call because fiszka asks its question inside it. No puts the count back to 1
  // and the program never runs, so no copy appears.
  dialogs().answer(ui::Answer::No);
  w.fiszka();
  EXPECT_EQ(dialogs().last().title, "Wybrana ilość to:  3");
  EXPECT_EQ(count->text().toStdString(), "1");
  EXPECT_FALSE(std::filesystem::exists(bin() / "copy"));
  // Eight digits are refused; the seven of 1234567 pass in the test above.
  ASSERT_TRUE(on(12345678));
  w.fiszka();
  EXPECT_EQ(dialogs().last().text, "Indeks nie może mieć więcej niż 7 znaków...");
}

TEST_F(LabelTest, LocationAndDateSources) {
  goods(8, {{"info_1", Value("Regał 12 półka 3")}});
  card(8, {{"lokal", Value("A-01")}});
  add("MAG_01/OBROTY.DBF", {{"indeks", Value(8, 0)},
                            {"data", Value(*Date::from_ymd(2024, 1, 5))},
                            {"rodzaj", Value("PZ")}});
  add("MAG_01/OBROTY.DBF", {{"indeks", Value(8, 0)},
                            {"data", Value(*Date::from_ymd(2024, 2, 5))},
                            {"rodzaj", Value("FV")}});
  ASSERT_TRUE(on(8));
  // The date is the PZ row's, 5 January, though the FV row is a month newer. The call with "3"
  // takes info_1 instead of the card's location and cuts it to 12 characters, not bytes: the
  // result is 15 bytes in UTF-8.
  auto item = label_item(cx_, 8, "1", 2);
  EXPECT_EQ(item.lokal, "A-01");
  EXPECT_EQ(item.date, *Date::from_ymd(2024, 1, 5));
  EXPECT_EQ(label_item(cx_, 8, "3", 1).lokal, "Regał 12 pół");
}

class SoundTest : public CatalogueTest {
 protected:
  void TearDown() override {
    // Only a real child's pid may reach kill: 0 would signal the test's whole process group, and
    // -1, from a failed fork, every process it may signal.
    if (server_ > 0) {
      kill(server_, SIGTERM);
      server_ = 0;
    }
  }
  // A local HTTP server over `root` (its pid kept for the end); its port.
  int serve(const std::filesystem::path& root) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is 0 here, so the system picks a free one and getsockname stores it in the address
    // that the connect loop reuses. The socket is closed before the fork so that the server can
    // bind that port itself.
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    const int port = ntohs(a.sin_port);
    close(fd);
    server_ = fork();
    // The child leaves by _exit so that it neither runs the test program's exit handlers nor
    // flushes its copied buffers. execl returns only on failure.
    if (server_ == 0) {
      if (chdir(root.c_str()) != 0) _exit(1);
      execl("/usr/bin/python3", "python3", "-m", "http.server", std::to_string(port).c_str(),
            "--bind", "127.0.0.1", static_cast<char*>(nullptr));
      _exit(1);
    }
    for (int i = 0; i < 100; ++i) {  // until it listens
      // Each try takes a new socket, as one whose connect failed can't be relied on again. A
      // hundred tries 50 ms apart wait about five seconds.
      int c = socket(AF_INET, SOCK_STREAM, 0);
      const bool up = connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
      close(c);
      if (up) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return port;
  }
  pid_t server_ = 0;
};

TEST(SoundList, Addresses) {
  EXPECT_EQ(sound_list_url("example.org"), "https://example.org/sounds/snd.xml");
  EXPECT_EQ(sound_list_url("https://example.org/"), "https://example.org/sounds/snd.xml");
  EXPECT_EQ(sound_list_url("http://example.org"), "");  // plain HTTP only to this machine
  EXPECT_EQ(sound_list_url("http://127.0.0.1:8080"), "http://127.0.0.1:8080/sounds/snd.xml");
  EXPECT_EQ(sound_list_url("ftp://example.org"), "");
  EXPECT_EQ(sound_list_url(""), "");
}

TEST_F(SoundTest, OnlyTheFourSoundsAreWritten) {
  std::ofstream(dir_.path() / "2.MEM") << "old";
  const std::string xml =
      "<root><r><n>1</n><c>first</c><c>ąę</c></r><r><n>2</n><c>two</c></r>"
      "<r><n>7</n><c>x</c></r><r><n>abc</n><c>x</c></r><r><n>../1</n><c>x</c></r></root>";
  // Two of the five entries count: 7, abc and ../1 name none of the four sounds.
  EXPECT_EQ(write_sounds(cx_, xml), 2);
  EXPECT_EQ(slurp(dir_.path() / "1.mem"), "\xB9\xEA");  // the last node, in Windows-1250
  EXPECT_EQ(slurp(dir_.path() / "2.mem"), "two");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "2.MEM"));  // one copy, whatever its case
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "7.mem"));
}

TEST_F(SoundTest, DownloadFromALocalServer) {
  const auto root = dir_.path() / "site";
  std::filesystem::create_directories(root / "sounds");
  std::ofstream(root / "sounds" / "snd.xml")
      << "<root><r><n>3</n><c>three</c></r><r><n>4</n><c>four</c></r></root>";
  // Started after the folder is made, since the child changes into it.
  const int port = serve(root);
  EXPECT_TRUE(download_sounds(cx_, "http://127.0.0.1:" + std::to_string(port)));
  EXPECT_EQ(slurp(dir_.path() / "3.mem"), "three");
  EXPECT_EQ(slurp(dir_.path() / "4.mem"), "four");
  EXPECT_FALSE(download_sounds(cx_, "http://127.0.0.1:" + std::to_string(port) + "/none"));
}

}  // namespace
}  // namespace qel::catalogue
