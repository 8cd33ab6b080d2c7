#include "platform/device/raw_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include "platform/device/desktop.h"
#include "platform/device/printers.h"
#include "testkit/temp_dir.h"

namespace qel::device {
namespace {

namespace fs = std::filesystem;

// Stand-ins for lp and xdg-open: they record their arguments (one a line)
// and, for lp, a copy of the file handed in.
class RawPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    lp_ = tmp_ / "lp";
    testkit::write_file(lp_,
                        "#!/bin/sh\n"
                        "d=\"$(dirname \"$0\")\"\n"
                        "printf '%s\\n' \"$@\" > \"$d/lp.args\"\n"
                        "for last; do :; done\n"
                        "cp \"$last\" \"$d/lp.data\"\n"
                        "exit ${LP_EXIT:-0}\n");
    fs::permissions(lp_, fs::perms::owner_all);
    options_.lp_program = lp_.string();
    options_.title = "Faktura 1/2024";
  }
  std::string arg_lines() const { return testkit::read_file(tmp_ / "lp.args"); }

  testkit::TempDir tmp_;
  ErrorSink errors_;
  PosixProgramRunner runner_{errors_};
  fs::path lp_;
  RawJobOptions options_;
};

TEST_F(RawPrinting, QueueJobGoesThroughLpRawAndUnchanged) {
  auto out = raw_to_queue(runner_, "Kasa fiskalna", options_, errors_);
  const std::string line1 = "\x1b(s3B\x86\xA5 zażółć\r\n";
  const std::string line2 = std::string("\x0c\x00\xFF", 3);
  ASSERT_TRUE(out->write(line1));
  ASSERT_TRUE(out->write(line2));
  EXPECT_FALSE(fs::exists(tmp_ / "lp.args"));  // nothing sent before the end
  ASSERT_TRUE(out->finish()) << errors_.last().message;
  const std::string args = arg_lines();
  EXPECT_EQ(args.substr(0, args.rfind("--\n") + 3),
            "-d\nKasa fiskalna\n-o\nraw\n-n\n1\n-t\nFaktura 1/2024\n--\n");
  EXPECT_EQ(testkit::read_file(tmp_ / "lp.data"), line1 + line2);
  // The job's temporary file is gone.
  const std::string sent = args.substr(args.rfind("--\n") + 3);
  EXPECT_FALSE(fs::exists(sent.substr(0, sent.size() - 1)));
}

TEST_F(RawPrinting, RefusedJobIsReported) {
  testkit::write_file(lp_, "#!/bin/sh\nexit 1\n");
  EXPECT_FALSE(send_raw_job(runner_, "brak", "x", options_, errors_));
  EXPECT_EQ(errors_.last().number, err::kWriteError);
  options_.lp_program = (tmp_ / "no-lp").string();
  EXPECT_FALSE(send_raw_job(runner_, "brak", "x", options_, errors_));
  EXPECT_EQ(errors_.last().number, err::kFileNotFound);
}

TEST_F(RawPrinting, FileIsWrittenAnewAtTheEnd) {
  const fs::path report = tmp_ / "RAPORT.TXT";
  testkit::write_file(report, "stary raport, dłuższy niż nowy\r\n");
  auto out = raw_to_file(report, errors_);
  out->write("\r\nwiersz 1");
  out->write("\r\nwiersz 2");
  EXPECT_EQ(testkit::read_file(report), "stary raport, dłuższy niż nowy\r\n");
  ASSERT_TRUE(out->finish());
  EXPECT_EQ(testkit::read_file(report), "\r\nwiersz 1\r\nwiersz 2");
}

TEST_F(RawPrinting, DeviceIsWrittenAsTheLinesCome) {
  const fs::path port = tmp_ / "lp0";  // a plain file stands in for the port
  testkit::write_file(port, "");
  auto out = raw_to_device(port, errors_);
  ASSERT_TRUE(out);
  out->write("linia\r\n");
  EXPECT_EQ(testkit::read_file(port), "linia\r\n");
  EXPECT_FALSE(raw_to_device(tmp_ / "brak" / "lp9", errors_));
  EXPECT_EQ(errors_.last().number, err::kFileNotFound);
}

// A serial port at the system's default settings (output processing on, LF
// sent as CR LF) still gets the bytes as they were written.
TEST_F(RawPrinting, SerialPortGetsTheBytesUnchanged) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slave = ptsname(master);
  {
    const int fd = open(slave.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    t.c_oflag |= OPOST | ONLCR;
    ASSERT_EQ(tcsetattr(fd, TCSANOW, &t), 0);
    close(fd);
  }
  auto out = raw_to_device(slave, errors_);
  ASSERT_TRUE(out);
  const std::string sent = "0$e\r\nlinia\n\x1b";
  ASSERT_TRUE(out->write(sent));
  ASSERT_TRUE(out->finish());
  std::string got;
  char c;
  pollfd pf{master, POLLIN, 0};
  while (got.size() < sent.size() + 2 && poll(&pf, 1, 500) > 0 && read(master, &c, 1) == 1)
    got += c;
  close(master);
  EXPECT_EQ(got, sent);
}

TEST_F(RawPrinting, DocumentOpensWithTheDesktopProgram) {
  const fs::path opener = tmp_ / "opener";
  testkit::write_file(opener,
                      "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/open.args\"\n");
  fs::permissions(opener, fs::perms::owner_all);
  const fs::path doc = tmp_ / "oferta; nr \"7\".pdf";
  testkit::write_file(doc, "%PDF");
  ASSERT_TRUE(open_document(runner_, doc.string(), errors_, opener.string()));
  for (int i = 0; i < 300 && !fs::exists(tmp_ / "open.args"); ++i) usleep(10000);
  usleep(20000);
  EXPECT_EQ(testkit::read_file(tmp_ / "open.args"), doc.string() + "\n");
  EXPECT_TRUE(open_document(runner_, "https://example.org/a b", errors_, opener.string()));
  EXPECT_FALSE(open_document(runner_, (tmp_ / "brak.pdf").string(), errors_, opener.string()));
  EXPECT_EQ(errors_.last().number, err::kFileNotFound);
}

TEST(Printers, SettingsNamesFindTheirQueues) {
  const FixedPrinterList list({{"DYMO_LabelWriter_450", "DYMO LabelWriter 450"},
                               {"Magazyn-1", "HP LaserJet (magazyn)", "", true},
                               {"kasa", "Drukarka fiskalna"}});
  const struct {
    const char* name;
    std::optional<std::string> queue;
  } cases[] = {
      {"DYMO LabelWriter 450", "DYMO_LabelWriter_450"},
      {"dymo labelwriter 450", "DYMO_LabelWriter_450"},
      {"Magazyn-1", "Magazyn-1"},
      {"MAGAZYN 1", "Magazyn-1"},
      {"HP LaserJet (magazyn)", "Magazyn-1"},
      {"drukarka FISKALNA", "kasa"},
      {"", std::nullopt},
      {"Canon", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(find_queue(list, c.name), c.queue) << c.name;
  EXPECT_EQ(default_queue(list), "Magazyn-1");
  EXPECT_EQ(queue_names(list),
            (std::vector<std::string>{"DYMO_LabelWriter_450", "Magazyn-1", "kasa"}));
  EXPECT_EQ(default_queue(FixedPrinterList({})), std::nullopt);
}

}  // namespace
}  // namespace qel::device
