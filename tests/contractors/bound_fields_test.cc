// Fields found once and read or written by position: what a bulk loop reads
// and writes must be what the same loop by name would, on a record, at the
// end of the file and for a name the table lacks.
#include "platform/store/bound_fields.h"
#include "contractors/contractors_fixture.h"

namespace qel::contractors {
namespace {

class Bound : public testing::ContractorsTest {};

TEST_F(Bound, ReadsAsTheFieldsByNameOnARecordAndAtTheEnd) {
  customer(7, {{"nazwa", Value("PIERWSZY")}, {"strefa", Value(3)}});
  customer(8, {{"nazwa", Value("DRUGI")}, {"strefa", Value(4)}});
  customer(9, {{"nazwa", Value("ŻÓŁTY")}, {"strefa", Value(5)}});
  const store::BoundFields f(s(), "ODB", {"kod", "nazwa", "strefa", "nie_ma_pola"});
  struct Case {
    bool at_end;
    double kod;
    std::string nazwa;
  };
  // A name of letters outside ASCII reads as the table's code page gives it.
  const Case cases[] = {
      {false, 7, "PIERWSZY"}, {false, 8, "DRUGI"}, {false, 9, "ŻÓŁTY"}, {true, 0, ""}};
  s().go_top("ODB");
  for (const Case& c : cases) {
    ASSERT_EQ(s().eof("ODB"), c.at_end);
    EXPECT_EQ(f.num(0), trade::num(s(), "ODB", "kod"));
    EXPECT_EQ(f.num(0), c.kod);
    EXPECT_EQ(text::rtrim(f.txt(1)), c.nazwa);
    EXPECT_EQ(f.txt(1), trade::txt(s(), "ODB", "nazwa"));
    std::string room = "held before";
    EXPECT_EQ(f.text_view(1, room), f.txt(1)) << "the record's bytes or the text made";
    EXPECT_EQ(f.text_view(3, room), "") << "a field the table lacks reads blank";
    EXPECT_EQ(f.num(2), trade::num(s(), "ODB", "strefa"));
    EXPECT_TRUE(f.val(3).is_null()) << "a field the table lacks reads blank";
    s().skip(1, "ODB");
  }
}

TEST_F(Bound, ReplaceWritesByPositionAndNothingWhenANameIsMissing) {
  customer(7, {{"nazwa", Value("STARY")}});
  const store::BoundFields f(s(), "ODB", {"nazwa", "strefa", "nie_ma_pola"});
  s().go_top("ODB");
  ASSERT_TRUE(f.replace({{0, Value("NOWY")}, {1, Value(5)}}));
  EXPECT_EQ(text_of("ODB", "nazwa"), "NOWY");
  EXPECT_EQ(trade::num(s(), "ODB", "strefa"), 5);

  cx_.errors().clear();
  EXPECT_FALSE(f.replace({{0, Value("INNY")}, {2, Value(1)}}));
  EXPECT_NE(cx_.errors().last().message.find("NIE_MA_POLA"), std::string::npos);
  s().refresh_record("ODB");
  EXPECT_EQ(text_of("ODB", "nazwa"), "NOWY") << "a REPLACE naming a missing field changes nothing";

  s().go_bottom("ODB");
  s().skip(1, "ODB");
  EXPECT_FALSE(f.replace({{0, Value("ZA KONCEM")}}));
}

}  // namespace
}  // namespace qel::contractors
