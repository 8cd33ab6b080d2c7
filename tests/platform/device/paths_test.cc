#include <gtest/gtest.h>

#include "platform/device/path_map.h"
#include "platform/device/port_names.h"
#include "platform/store/os/case_path.h"
#include "testkit/temp_dir.h"

namespace qel::device {
namespace {

namespace fs = std::filesystem;

// A data folder as it arrives from a Windows share, in mixed case.
class SharedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"dane/mag_01", "dane/Notes", "dane/Zamówienia", "tarmel"})
      fs::create_directories(tmp_ / d);
    for (const char* f : {"dane/qel.dbc", "dane/mag_01/qel_01.dbc", "dane/mag_01/Kody.DBF",
                          "dane/Zamówienia/Łódź.txt", "tarmel/lista_drukarek.csv"})
      testkit::write_file(tmp_ / f, "x");
    map_.map_drive('c', tmp_.path());
    map_.map_drive('F', tmp_ / "dane");
    map_.map_share(R"(\\Serwer\Dane)", tmp_ / "dane");
    map_.set_base(tmp_ / "dane");
  }
  testkit::TempDir tmp_;
  ErrorSink errors_;
  PathMap map_;
};

TEST_F(SharedFolder, ResolvesWindowsSpellings) {
  const struct {
    const char* windows;
    const char* real;  // under the temp folder
  } cases[] = {
      {R"(MAG_01\QEL_01.DBC)", "dane/mag_01/qel_01.dbc"},
      {R"(mag_01\kody.dbf)", "dane/mag_01/Kody.DBF"},
      {"QEL.DBC", "dane/qel.dbc"},
      {R"(C:\TARMEL\Lista_Drukarek.CSV)", "tarmel/lista_drukarek.csv"},
      {R"(c:/tarmel/lista_drukarek.csv)", "tarmel/lista_drukarek.csv"},
      {R"(f:\Mag_01\QEL_01.dbc)", "dane/mag_01/qel_01.dbc"},
      {R"(\\SERWER\dane\mag_01\Qel_01.Dbc)", "dane/mag_01/qel_01.dbc"},
      {R"(\tarmel\LISTA_DRUKAREK.csv)", "tarmel/lista_drukarek.csv"},
      {R"(c:tarmel)", "tarmel"},
      {R"(ZAMÓWIENIA\łÓDŹ.TXT)", "dane/Zamówienia/Łódź.txt"},
      {R"(notes\..\MAG_01\qel_01.dbc)", "dane/mag_01/qel_01.dbc"},
      // Missing file: the folder that exists gets its real name, the new name stays.
      {R"(MAG_01\NOWY.DBF)", "dane/mag_01/NOWY.DBF"},
      {R"(BRAK\NOWY.DBF)", "dane/BRAK/NOWY.DBF"},
  };
  for (const auto& c : cases) {
    const auto got = map_.resolve(c.windows, errors_);
    ASSERT_TRUE(got) << c.windows;
    EXPECT_EQ(*got, tmp_ / c.real) << c.windows;
  }
  EXPECT_EQ(errors_.count(), 0);
}

TEST_F(SharedFolder, NativeAndUnmappedPaths) {
  EXPECT_EQ(map_.to_native("/usr/share/x", errors_), fs::path("/usr/share/x"));
  EXPECT_EQ(map_.to_native(R"(c:\)", errors_), tmp_.path());
  EXPECT_EQ(errors_.count(), 0);
  for (const char* p : {R"(d:\dane\x.dbf)", R"(\\inny\udzial\x)"}) {
    errors_.clear();
    EXPECT_FALSE(map_.to_native(p, errors_)) << p;
    EXPECT_EQ(errors_.last().number, err::kInvalidPath);
  }
  map_.set_current_drive('d');
  EXPECT_FALSE(map_.to_native(R"(\tarmel)", errors_));
  PathMap bare;
  EXPECT_EQ(bare.to_native(R"(a\b\..\c.txt)", errors_), fs::path("a/c.txt"));
}

TEST_F(SharedFolder, ExactSpellingWinsOverOtherCases) {
  testkit::write_file(tmp_ / "dane/QEL.DBC", "y");
  using store::find_case_insensitive;
  EXPECT_EQ(find_case_insensitive(tmp_ / "dane/QEL.DBC"), tmp_ / "dane/QEL.DBC");
  EXPECT_EQ(find_case_insensitive(tmp_ / "dane/qel.dbc"), tmp_ / "dane/qel.dbc");
  // Neither spelling: the first in sorted order, every time.
  EXPECT_EQ(find_case_insensitive(tmp_ / "dane/Qel.Dbc"), tmp_ / "dane/QEL.DBC");
  EXPECT_EQ(find_case_insensitive(tmp_ / "DANE/brak.dbf"), tmp_ / "dane/brak.dbf");
}

TEST(PortNames, WindowsPortsToDevices) {
  PortMap ports;
  ports.map("com3", "/dev/ttyUSB0");
  const struct {
    const char* name;
    std::optional<std::string> device;
  } cases[] = {
      {"COM1", "/dev/ttyS0"}, {"com2:", "/dev/ttyS1"},          {"COM3", "/dev/ttyUSB0"},
      {"LPT1", "/dev/lp0"},   {"/dev/ttyACM0", "/dev/ttyACM0"}, {"COM", std::nullopt},
      {"PRN", std::nullopt},  {"COM1x", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ports.device_of(c.name), c.device) << c.name;
}

}  // namespace
}  // namespace qel::device
