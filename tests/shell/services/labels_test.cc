#include "shell/services/labels.h"

#include "services_fixture.h"

namespace qel::shell::services {
namespace {

class LabelsTest : public ServicesTest {
 protected:
  LabelsTest() {
    v().declare("std_lab_pth", Value(""));
    v().declare("std_lab_drk", Value("DYMO LabelWriter 450"));
    v().declare("std_lab_etk", Value("1"));
  }
};

TEST_F(LabelsTest, LineHasTheSixFieldsWithUtf8Texts) {
  const LabelItem item{*Date::from_ymd(2024, 3, 7), 1234567, "  AB;12 ",
                       " Łożysko kulkowe ",         " R-3 ", 2};
  const std::string line = label_line(item);
  EXPECT_EQ(line, "2024-03-07;1234567;AB;12;Łożysko kulkowe;R-3;2");
  EXPECT_NE(line.find(";\xc5\x81o\xc5\xbcysko kulkowe;"), std::string::npos) << "UTF-8 bytes";
  EXPECT_EQ(label_line({Date(), 42, "", "", "---", 1}), "0000-00-00;42;;;---;1");
}

TEST_F(LabelsTest, FileIsNamedBySecondsOfTheDayAndEndsLinesWithCrLf) {
  clock->set(*DateTime::from_parts(2024, 1, 15, 9, 30, 15, 600));
  const auto name =
      write_label_file(cx, {{Date(), 7, "K1", "A", "L", 1}, {Date(), 8, "K2", "B", "M", 3}});
  ASSERT_TRUE(name);
  EXPECT_EQ(*name, "34216.LAB");
  EXPECT_EQ(testkit::read_file(data / *name), "0000-00-00;7;K1;A;L;1\r\n0000-00-00;8;K2;B;M;3\r\n");
}

TEST_F(LabelsTest, AFileOfTheSecondStillThereIsPassedOverForTheNextSecond) {
  clock->set(*DateTime::from_parts(2024, 1, 15, 23, 59, 59, 700));  // rounds to 86400
  const auto first = write_label_file(cx, {{Date(), 7, "", "", "", 1}});
  const auto second = write_label_file(cx, {{Date(), 8, "", "", "", 1}});
  const auto third = write_label_file(cx, {{Date(), 9, "", "", "", 1}});
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(*first, "86400.LAB");
  EXPECT_EQ(*second, "0.LAB");  // past midnight
  EXPECT_EQ(*third, "1.LAB");
  EXPECT_EQ(testkit::read_file(data / *first), "0000-00-00;7;;;;1\r\n");
  EXPECT_EQ(testkit::read_file(data / *second), "0000-00-00;8;;;;1\r\n");
}

TEST_F(LabelsTest, TheLabelProgramGetsItsThreeArgumentsAndTheFileIsDeleted) {
  const auto folder = tmp.path() / "kj";
  std::filesystem::create_directories(folder);
  const auto prog = folder / "KJ_LAB_PRINT.EXE";
  std::filesystem::copy_file(recorder("lab", 0, 2), prog);
  v().set("std_lab_pth", Value(folder.string()));
  const auto name = write_label_file(cx, {{Date(), 7, "K1", "Śruba", "L", 1}});
  ASSERT_TRUE(name);
  EXPECT_EQ(label_program(cx), prog);
  EXPECT_TRUE(dymo_lab_dr(cx, " 3 ", *name));
  EXPECT_EQ(recorded_args("lab"), (std::vector<std::string>{"3", *name, "DYMO LabelWriter 450"}));
  EXPECT_EQ(testkit::read_file(tmp.path() / "lab.last"), "0000-00-00;7;K1;Śruba;L;1\r\n")
      << "run in the data folder, where the file lies";
  EXPECT_FALSE(std::filesystem::exists(data / *name));
}

TEST_F(LabelsTest, WithoutTheProgramNothingRunsAndTheFileIsStillDeleted) {
  v().set("std_lab_pth", Value((tmp.path() / "none").string()));
  const auto name = write_label_file(cx, {{Date(), 7, "", "", "", 1}});
  ASSERT_TRUE(name);
  EXPECT_TRUE(label_program(cx).empty());
  EXPECT_TRUE(dymo_lab_dr(cx, "1", *name));
  EXPECT_FALSE(std::filesystem::exists(data / *name));
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "lab.args"));
}

TEST_F(LabelsTest, AProgramWithoutExtensionInTheDataFolderCounts) {
  std::filesystem::copy_file(recorder("lab"), data / "kj_lab_print");
  EXPECT_EQ(label_program(cx), data / "kj_lab_print");
  tell_no_label_program(cx);
  EXPECT_EQ(dialogs->last().title, "Brak modułu drukowania etykiet...");
  EXPECT_EQ(dialogs->last().timeout_ms, 4000) << "the box closes by itself";
}

}  // namespace
}  // namespace qel::shell::services
