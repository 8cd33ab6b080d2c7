#include "shell/services/printer_list.h"

#include "services_fixture.h"

namespace qel::shell::services {
namespace {

class PrinterListTest : public ServicesTest {
 protected:
  PrinterListTest() {
    std::vector<device::PrinterInfo> queues;
    for (const char* n : {"Faktury", "Magazyn-1", "Drugi", "Serwis", "Wspolna", "Wspolna2", "Moja"})
      queues.push_back({n, n, "", false});
    st().printers = std::make_shared<device::FixedPrinterList>(queues);
  }
  void common(const std::string& bytes) {
    std::filesystem::create_directories(cdrive / "tarmel");
    testkit::write_file(cdrive / "tarmel" / "lista_drukarek.csv", bytes);
  }
  std::filesystem::path user_folder() {
    const auto p = tmp.path() / "user_prt";
    std::filesystem::create_directories(p);
    v().declare("has_fol_prt", Value(p.string()));
    return p;
  }
};

TEST_F(PrinterListTest, FileLayoutRoundTripsInWindows1250) {
  const std::vector<PrinterSlot> rows = {
      {"QEL", 4, "Magazyn-1"}, {"KAS", 2, ""}, {"VUD", 1, "Drukarka łódź"}};
  const std::string bytes = format_printer_list(rows);
  EXPECT_EQ(bytes.substr(0, 26), "\"QEL\"\t4\t\"Magazyn-1\"\r\n\"KAS\"");
  EXPECT_NE(bytes.find("\"KAS\"\t2\t\"\"\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("\xb3\xf3"
                       "d\x9f"),
            std::string::npos)
      << "łódź in Windows-1250";
  const auto back = parse_printer_list(bytes);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[2].opis, "Drukarka łódź");
  EXPECT_EQ(back[0].numer, 4);
}

TEST_F(PrinterListTest, LongNamesAreCutToTheirFields) {
  const auto rows = parse_printer_list("\"QELX\"\t3\t\"" + std::string(230, 'x') + "\"\r\n");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].system, "QEL");
  EXPECT_EQ(rows[0].opis.size(), 200u);
}

TEST_F(PrinterListTest, AskDrukGivesThePresetOfTheFirstMatchingRow) {
  common(
      "\"QEL\"\t1\t\"Faktury\"\r\n\"QEL\"\t4\t\"Magazyn-1\"\r\n\"QEL\"\t4\t\"Drugi\"\r\n"
      "\"QEL\"\t5\t\"\"\r\n\"VUD\"\t1\t\"Serwis\"\r\n");
  EXPECT_EQ(ask_druk(cx, "QEL", 4), " NAME \"Magazyn-1\"");
  EXPECT_EQ(ask_druk(cx, "QEL", 4, true), "Magazyn-1");
  EXPECT_EQ(ask_druk(cx, "QEL", 5), "");
  EXPECT_EQ(ask_druk(cx, "QEL", 5, true), "");
  EXPECT_EQ(ask_druk(cx, "QEL", 7), "") << "slot missing";
  EXPECT_EQ(ask_druk(cx, "VUD", 1, true), "Serwis");
  EXPECT_EQ(ask_druk(cx, "YOP", 1), "");
}

TEST_F(PrinterListTest, TheUsersOwnListReplacesTheCommonOneWhole) {
  common("\"QEL\"\t1\t\"Wspolna\"\r\n\"QEL\"\t2\t\"Wspolna2\"\r\n");
  EXPECT_EQ(ask_druk(cx, "QEL", 1, true), "Wspolna");
  user_folder();  // a printer folder without a list: the common list
  EXPECT_EQ(ask_druk(cx, "QEL", 1, true), "Wspolna");
  testkit::write_file(user_folder() / "LISTA_DRUKAREK.CSV", "\"QEL\"\t1\t\"Moja\"\r\n");
  EXPECT_EQ(ask_druk(cx, "QEL", 1, true), "Moja");
  EXPECT_EQ(ask_druk(cx, "QEL", 2, true), "") << "never the common list's slot";
}

// A preset this workstation lacks would end in "printer not found": the
// user is told which one, and the printout asks as if none were preset.
TEST_F(PrinterListTest, APresetNotInstalledIsToldAndLeftToTheDialog) {
  common("\"QEL\"\t4\t\"Zaplecze\"\r\n\"QEL\"\t1\t\"Faktury\"\r\n");
  for (const bool bare : {true, false}) {
    dialogs->clear();
    EXPECT_EQ(ask_druk(cx, "QEL", 4, bare), "");
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->last().kind, ui::Shown::Kind::Message);
    EXPECT_NE(dialogs->last().text.find("Drukarka Zaplecze"), std::string::npos);
    EXPECT_NE(dialogs->last().text.find("podgląd wydruku albo plik PDF"), std::string::npos);
  }
  dialogs->clear();
  EXPECT_EQ(ask_druk(cx, "QEL", 1, true), "Faktury");
  EXPECT_TRUE(dialogs->shown().empty()) << "an installed preset is taken silently";
}

TEST_F(PrinterListTest, NoListOrNoDriveMeansNoPreset) {
  EXPECT_EQ(ask_druk(cx, "QEL", 1), "");
  v().declare(settings::drive_variable('c'), Value(""));
  EXPECT_EQ(ask_druk(cx, "QEL", 1), "");
  EXPECT_EQ(cx.errors().count(), 0);
}

TEST_F(PrinterListTest, SlotGroupsAreTheWindowsTwentyFiveRowsInFileOrder) {
  std::vector<std::string> order;
  size_t n = 0;
  for (const SlotGroup& g : slot_groups()) {
    order.emplace_back(g.system);
    n += g.captions.size();
  }
  EXPECT_EQ(n, 25u);
  EXPECT_EQ(order, (std::vector<std::string>{"QEL", "VUD", "YOP", "YEM", "KAS"}));
  EXPECT_EQ(slot_groups()[0].captions[6], "etykiety z kodem paskowym");
  EXPECT_EQ(slot_groups()[4].caption, "KASA");
}

}  // namespace
}  // namespace qel::shell::services
