/*
 * Checks the functions that build and read a task's texts: correction and restore notes, the
 * start-to-end line, visit keys, time stamps and the one-line memo. They work on plain values, so
 * these tests need no fixture and open no table. Line breaks in stored texts are a bare carriage
 * return, which the expected strings spell out.
 */
#include "crm/records/task_text.h"

#include <gtest/gtest.h>

namespace qel::crm {
namespace {

DateTime at(int y, int mo, int d, int h, int mi, int s) {
  // The result is dereferenced unchecked, so pass only parts that make a real moment.
  return *DateTime::from_parts(y, mo, d, h, mi, s);
}

TEST(TaskText, CorrectionKeepsTheOldTextAboveItsHeader) {
  // The old text loses its trailing blanks before the dashes, and the new text starts on its own
  // line after the header.
  EXPECT_EQ(
      corrected_text("Zadzwonić  ", at(2024, 3, 5, 14, 7, 9), "Imię Nazwisko", "Zadzwonić jutro"),
      "Zadzwonić\r-------------\rKorekta: 2024.03.05 14:07:09  Imię Nazwisko\r"
      "Zadzwonić jutro");
  EXPECT_EQ(stamp_of(at(2024, 3, 5, 14, 7, 9)), "20240305140709");
}

TEST(TaskText, SpanLineOnlyWhenTheTaskEndsOnALaterDay) {
  // 23:30 plus 60 minutes is 00:30 on the 6th, so both ends are printed; 23:00 plus 59 stays on
  // the 5th and gives an empty string.
  EXPECT_EQ(span_line(at(2024, 3, 5, 23, 30, 0), 60),
            "od: 2024.03.05 23:30:00 do: 2024.03.06 00:30:00");
  EXPECT_EQ(span_line(at(2024, 3, 5, 23, 0, 0), 59), "");
  EXPECT_EQ(span_line(at(2024, 3, 5, 23, 30, 0), 30),
            "od: 2024.03.05 23:30:00 do: 2024.03.06 00:00:00")
      << "midnight is the next day";
  EXPECT_EQ(span_line(at(2024, 3, 5, 23, 50, 0), 15),
            "od: 2024.03.05 23:50:00 do: 2024.03.06 00:05:00");
}

TEST(TaskText, RestoreNoteNamesThePreviousEmployeeWhenItWasSomeoneElses) {
  const DateTime m = at(2024, 3, 5, 10, 0, 0);
  // With the flag true the employee's number replaces the name, yet the two blanks after the time
  // stay. With false the number 7 is ignored.
  EXPECT_EQ(restored_text("X", m, "Imię Nazwisko", 12, true),
            "X\rPrzywrócono do realizacji: 2024.03.05 10:00:00  \r"
            "poprzednio przydzielone do pracownika nr: 12");
  EXPECT_EQ(restored_text(" X ", m, "Imię Nazwisko", 7, false),
            "X\rPrzywrócono do realizacji: 2024.03.05 10:00:00  Imię Nazwisko");
}

TEST(TaskText, VisitKeyIsTheDayAndTheLastFiveDigitsOfTheSeconds) {
  const Date d = *Date::from_ymd(2024, 3, 5);
  // The seconds since midnight are padded to five digits: 23:59:59 is 82800 + 3540 + 59 = 86399,
  // the largest value, so the key keeps 13 characters.
  EXPECT_EQ(visit_key(d, at(2024, 3, 5, 0, 0, 7)), "2024030500007");
  EXPECT_EQ(visit_key(d, at(2024, 3, 5, 23, 59, 59)), "2024030586399");
  EXPECT_EQ(visit_key(d, at(2024, 3, 5, 1, 0, 0)).size(), 13u);
  EXPECT_FALSE(visit_set("               "));
  EXPECT_FALSE(visit_set("0000000000000"));
  EXPECT_TRUE(visit_set("2024030500007"));
}

TEST(TaskText, StampsThatAreNotRealMomentsAreRefused) {
  EXPECT_EQ(*moment_of("20240229235959"), at(2024, 2, 29, 23, 59, 59));
  // In order: empty, one digit short, one too many, a letter O for a zero, 29 February outside a
  // leap year, hour 25, and blanks.
  for (const char* bad : {"", "2024030514070", "202403051407099", "2024O305140709",
                          "20230229120000", "20240305250000", "              "})
    EXPECT_FALSE(moment_of(bad)) << bad;
}

TEST(TaskText, MemoLineWrapsAtFiftyAndCutsLongWords) {
  const std::string fifty(50, 'a');
  struct Case {
    std::string memo, want;
  };
  // At most four lines are kept, joined by one blank. In the second case the empty line takes the
  // third place, which leaves two blanks before trzy and drops cztery and pięć. A CR LF pair
  // counts as one break.
  const Case cases[] = {
      {"", ""},
      {"  jeden \r dwa\r\rtrzy\rcztery\rpięć", "jeden dwa  trzy"},
      {"a\r\nb\nc", "a b c"},
      {fifty + "bbb", fifty + " bbb"},  // a word wider than a line is cut
      {std::string(45, 'x') + " " + "słowo" + "dalej", std::string(45, 'x') + " słowodalej"},
      {"ąęółżźćń " + std::string(41, 'z') + " koniec",
       "ąęółżźćń " + std::string(41, 'z') + " koniec"},
      {"1\r2\r3\r4\r5", "1 2 3 4"},
  };
  for (const Case& c : cases) EXPECT_EQ(memo_line(c.memo), c.want) << c.memo;
  // Two full lines of words: the third word starts line two.
  EXPECT_EQ(memo_line(std::string(30, 'a') + " " + std::string(30, 'b') + " c"),
            std::string(30, 'a') + " " + std::string(30, 'b') + " c");
}

}  // namespace
}  // namespace qel::crm
