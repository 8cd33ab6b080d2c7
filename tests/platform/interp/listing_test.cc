// LIST, DISPLAY, ? and ?? as they come out, line by line.
#include "interp_fixture.h"

namespace qel::interp {
namespace {

// Compares the printed text of the listing statements with exact lines, column padding included.
// Each test runs statements on GOODS, whose pointer starts at record 1, and lines() then closes a
// line still open, splits the collected output and empties it. Each expectation therefore covers
// only what was printed since the previous lines() call.
class Listing : public InterpTest {
 protected:
  void SetUp() override { make_goods(); }
};

TEST_F(Listing, ListsEveryFieldWithRecordNumbers) {
  ok({"LIST NEXT 2"});
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "Record#   KOD NAZWA            CENA ILOSC DATA",
                         "      1     1 Śruba           10.00     2 2024.03.01",
                         "      2     2 Nakrętka        20.00     3 2024.03.02",
                     }));
}

TEST_F(Listing, ChosenColumnsOffAndDeletedMark) {
  ok({"SET DELETED OFF", "GO 2", "DELETE", "LIST kod, nazwa FOR kod < 3"});
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "Record#   KOD NAZWA",
                         "      1     1 Śruba",
                         "      2 *   2 Nakrętka",
                     }));
  // WHILE ends the walk at record 3, the first to fail it. OFF drops the record number together
  // with the deleted mark, so record 2 now shows without its star.
  ok({"GO TOP", "LIST FIELDS nazwa, cena * 2 OFF WHILE kod < 3"});
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "NAZWA        cena * 2",
                         "Śruba           20.00",
                         "Nakrętka        40.00",
                     }));
}

TEST_F(Listing, ExpressionsAreSizedByTheFirstRecordListed) {
  // At EOF the fields are blank: 0 / 0 there must not stop the listing.
  ok({"GO BOTTOM", "SKIP", "LIST OFF kod, cena / ilosc, nazwa + '!' FOR ilosc > 3"});
  // ilosc is 4 and 6 in the records kept, giving 30 / 4 = 7.50 and 50 / 6 = 8.33. Record 4 has
  // ilosc 0, but the condition leaves it out before its columns are computed.
  EXPECT_EQ(lines(), (std::vector<std::string>{" KOD cena / ilosc nazwa + '!'",
                                               "   3         7.50 Podkładka   !",
                                               "   5         8.33 Gwóźdź      !"}));
}

TEST_F(Listing, DisplayShowsTheCurrentRecord) {
  ok({"GO 3", "DISPLAY nazwa, RECNO()"});
  EXPECT_EQ(lines(), (std::vector<std::string>{"Record#  NAZWA        RECNO()",
                                               "      3  Podkładka          3"}));
  ok({"GO BOTTOM", "SKIP", "DISP nazwa"});  // at EOF only the heading
  EXPECT_EQ(lines(), (std::vector<std::string>{"Record#  NAZWA"}));
}

TEST_F(Listing, Structure) {
  ok({"CREATE TABLE memo (tekst M, kiedy T, ok L NULL)", "LIST STRUCTURE"});
  std::vector<std::string> l = lines();
  ASSERT_EQ(l.size(), 8u);
  EXPECT_EQ(l[1], "Number of data records:       0");
  EXPECT_EQ(l[2], "Code page:             1250");
  EXPECT_EQ(l[4], "    1  TEKST       Memo             4        No");
  EXPECT_EQ(l[5], "    2  KIEDY       DateTime         8        No");
  EXPECT_EQ(l[6], "    3  OK          Logical          1        Yes");
  // The fields take 4 + 8 + 1 = 13 bytes; the deletion mark and the null flags needed by the NULL
  // column add one each.
  EXPECT_EQ(l[7], "** Total **                        15");
}

TEST_F(Listing, QuestionMarks) {
  ok({"? 1 + 1, 'a', {^2024-02-29}, .T.", "?? 'x'", "?? 'y'", "?", "? cena"});
  // A ? ends the line before it and leaves its own open, so x and y join the first line and the
  // bare ? gives the empty one.
  EXPECT_EQ(lines(), (std::vector<std::string>{"2 a 2024.02.29 .T.xy", "", "10.00"}));
  ok({"?? 'open'", "LIST NEXT 1 kod OFF"});
  EXPECT_EQ(lines(), (std::vector<std::string>{"open", " KOD", "   1"}));
}

TEST_F(Listing, Memory) {
  ok({"RELEASE ALL", "x = 'tekst'", "DIMENSION t(2)", "t(2) = 5", "LIST MEMORY"});
  // An array element never assigned, here t(1), is listed as a logical .F.
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"X           Pub   C  \"tekst\"", "T           Pub   A  ",
                                      "   (1)         L  .F.", "   (2)         N  5"}));
}

}  // namespace
}  // namespace qel::interp
