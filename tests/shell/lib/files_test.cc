#include "shell/lib/file_helpers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "data/runtime.h"
#include "lib_fixture.h"
#include "platform/device/serial_port.h"
#include "shell/lib/port_test.h"

namespace qel::shell::lib {
namespace {

TEST(Masks, Table) {
  EXPECT_TRUE(mask_matches("TMP_1.JPG", "tmp_*.jpg"));
  EXPECT_TRUE(mask_matches("a.txt", "?.TXT"));
  EXPECT_FALSE(mask_matches("ab.txt", "?.txt"));
  EXPECT_TRUE(mask_matches("żółw.dbf", "ŻÓŁW.*"));
  EXPECT_TRUE(mask_matches("x", "*"));
  EXPECT_FALSE(mask_matches("x.dbf", "*.fpt"));
  EXPECT_TRUE(mask_matches("a.b.c", "*.c"));
}

class Files : public LibTest {};

TEST_F(Files, DeletesTheFilesOfAFolderThatMatch) {
  std::filesystem::create_directories(tmp.path() / "Doks" / "sub.jpg");
  for (const char* f : {"tmp_1.jpg", "TMP_2.JPG", "keep.jpg", "tmp_3.txt"})
    testkit::write_file(tmp.path() / "Doks" / f, "x");
  del_files(cx, "doks", "tmp_*.jpg");  // folder found whatever its letter case
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "Doks" / "tmp_1.jpg"));
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "Doks" / "TMP_2.JPG"));
  EXPECT_TRUE(std::filesystem::exists(tmp.path() / "Doks" / "keep.jpg"));
  EXPECT_TRUE(std::filesystem::exists(tmp.path() / "Doks" / "tmp_3.txt"));
  del_files(cx, "doks\\", "*.jpg");
  EXPECT_TRUE(std::filesystem::exists(tmp.path() / "Doks" / "sub.jpg"));  // folders stay
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "Doks" / "keep.jpg"));
  del_files(cx, "missing", "*");  // a missing folder is no failure
}

TEST_F(Files, TableFileOrAMessage) {
  testkit::write_file(tmp.path() / "kody.dbf", "");
  s().select(5);
  EXPECT_TRUE(jest_plik(cx, "KODY"));
  EXPECT_EQ(s().current(), 1);
  EXPECT_TRUE(dialogs->shown().empty());
  s().select(5);
  EXPECT_FALSE(jest_plik(cx, "CENNIK"));
  EXPECT_EQ(s().current(), 5);
  ASSERT_EQ(dialogs->shown().size(), 1u);
  EXPECT_EQ(dialogs->last().text, "Brak tabeli: CENNIK");
  EXPECT_EQ(dialogs->last().title, "Tabela zostanie pominięta...");
  EXPECT_EQ(dialogs->last().timeout_ms, 4000);
}

TEST_F(Files, QuitFunEndsTheProgram) {
  table("t1", "T1", {"A,C,1"}, {});
  int ends = 0;
  data::runtime(cx).quit = [&] { ++ends; };
  quit_fun(cx);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(s().used_areas().empty());
}

// A pseudo-terminal stands for the serial port.
class Port : public ::testing::Test {
 protected:
  void SetUp() override {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    slave = ptsname(master);
  }
  void TearDown() override { close(master); }
  int master = -1;
  std::string slave;
};

TEST_F(Port, OkWhenFreeAccessDeniedWhileHeld) {
  EXPECT_EQ(test_port(slave), "Ok");
  EXPECT_EQ(test_port(slave), "Ok");  // closed again after the test
  TestClock clock;
  ErrorSink errors;
  device::SerialPort held(clock, errors);
  ASSERT_TRUE(held.open(slave, {}));
  EXPECT_EQ(test_port(slave), "Error " + std::to_string(EACCES) + ". " + std::strerror(EACCES));
  held.close();
  EXPECT_EQ(test_port(slave), "Ok");
}

TEST(PortErrors, MissingPortsAndTexts) {
  EXPECT_EQ(test_port("/dev/qel-no-such-port"),
            "Error " + std::to_string(ENOENT) + ". " + std::strerror(ENOENT));
  EXPECT_EQ(test_port("COM99").rfind("Error ", 0), 0u);  // COM99 is /dev/ttyS98
  EXPECT_EQ(get_error_message(EACCES), std::strerror(EACCES));
  EXPECT_EQ(get_error_message(999999), "[]");
  EXPECT_TRUE(decl());
}

}  // namespace
}  // namespace qel::shell::lib
