// The service campaigns of a vehicle: which positions a number finds, the
// nine shown of more with counts over all, and what "Zapisz" stamps.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/text/codepage.h"
#include "service/workshop/campaigns.h"
#include "service/workshop/pok_aks_window.h"
#include "service/workshop/workshop_tables.h"
#include "workshop_fixture.h"

namespace qel::service::testing {
namespace {

// Seventeen characters, of which the last fourteen, "2030461A123456", are the tail that the search
// test uses.
constexpr const char* kVin = "WDB2030461A123456";

// Fixture with the workshop tables created and opened in a temporary folder. campaign() describes
// a campaign in A_LIST and position() puts a vehicle into one in A_PART; both derive the date from
// num, so equal numbers give a matching pair.
class PokAksTest : public WorkshopTest {
 protected:
  void SetUp() override {
    WorkshopTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(make_workshop_tables(cx_, dir_.path() / "vud"));
    ASSERT_TRUE(open_workshop_tables(cx_, dir_.path() / "vud"));
  }
  void campaign(int num, const char* ozn, const char* opis) {
    ASSERT_TRUE(s().append_blank("A_LIST"));
    ASSERT_TRUE(s().replace("A_LIST", {{"data", Value(*Date::from_ymd(2025, 5, num))},
                                       {"num_ewid", Value(num)},
                                       {"oznaczenie", Value(ozn)},
                                       {"opis_1", Value(opis)}}));
  }
  // Returns the record number, by which part() and part_value() go straight back to the position
  // after a save, whatever order the window lists it in.
  uint32_t position(const char* vin, int num, const char* mark = "") {
    EXPECT_TRUE(s().append_blank("A_PART"));
    EXPECT_TRUE(s().replace("A_PART", {{"nr_nadwoz", Value(vin)},
                                       {"data", Value(*Date::from_ymd(2025, 5, num))},
                                       {"num_ewid", Value(num)},
                                       {"rozliczono", Value(mark)}}));
    return s().recno("A_PART");
  }
  // Moves the current record of A_PART, so a test must not count on the position the table had
  // before the call.
  std::string part(uint32_t rec, const char* f) {
    EXPECT_TRUE(s().go(rec, "A_PART"));
    return text::alltrim(trade::txt(s(), "A_PART", f));
  }
  Value part_value(uint32_t rec, const char* f) {
    EXPECT_TRUE(s().go(rec, "A_PART"));
    return trade::val(s(), "A_PART", f);
  }
};

// Just the fourteen-character number is compared with the end of the stored one, and so finds two
// vehicles with the same tail. Thirteen characters find nothing although they too are a tail, and
// sixteen find nothing although they begin a stored number. Blanks around the number don't count
// towards its length.
TEST_F(PokAksTest, AFourteenCharacterNumberFindsByTheTailOthersOnlyExactly) {
  position(kVin, 1);
  position("XYZ2030461A123456", 2);  // the same tail
  position("WDB2030461A123457", 3);
  const struct {
    const char* vin;
    int found;
  } cases[] = {{"2030461A123456", 2},
               {" 2030461A123456 ", 2},
               {kVin, 1},
               {"WDB2030461A12345", 0},
               {"030461A123456", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vin);
    EXPECT_EQ(find_campaigns(cx_, c.vin).all, c.found);
  }
}

// Positions 1 to 4 are settled and 5 to 10 are not. Rows 0 to 5 thus hold recs[4] to recs[9], rows
// 6 to 8 hold recs[0] to recs[2], and recs[3] finds no place. The label still counts all: 10
// positions, 6 of them unsettled.
TEST_F(PokAksTest, TenPositionsShowNineUnsettledFirstAndCountAll) {
  for (int i = 1; i <= 10; ++i) campaign(i, ("AK" + std::to_string(i)).c_str(), "Opis akcji");
  std::vector<uint32_t> recs;
  for (int i = 1; i <= 10; ++i) recs.push_back(position(kVin, i, i <= 4 ? "R" : ""));
  PokAksWindow w(cx_, kVin);
  open(w);
  EXPECT_EQ(w.windowTitle().toStdString(),
            std::string("AKCJE (KAMPANIE) SERWISOWE  -  ") + kVin + "   ");
  EXPECT_EQ(child<QLabel>(w, "lbl_razem")->text(), "Razem akcji: 10 / 6");
  const Campaigns& c = w.campaigns();
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(c.rows[i].unsettled) << i;
    EXPECT_EQ(c.rows[i].rec, recs[4 + i]);
  }
  EXPECT_EQ(c.rows[6].rec, recs[0]);
  EXPECT_EQ(c.rows[8].rec, recs[2]);  // the fourth settled one is not shown
  EXPECT_EQ(child<QLabel>(w, "lbl_ozn1")->text(), "AK5");
  // An unsettled campaign is written in red; a settled one has no style of its own.
  EXPECT_NE(child<QLabel>(w, "lbl_opis1")->styleSheet().indexOf("255, 0, 0"), -1);
  EXPECT_EQ(child<QLabel>(w, "lbl_opis7")->styleSheet(), "");
  EXPECT_EQ(child<QLineEdit>(w, "pole_roz7")->text(), "R");

  // The clock is set after the window opens and before the save, so the stamps checked below are
  // those of the save.
  clock_->set(*DateTime::from_parts(2026, 4, 2, 11, 0, 0));
  QTest::mouseClick(child<QPushButton>(w, "bt_edytuj"), Qt::LeftButton);
  EXPECT_FALSE(child<QLineEdit>(w, "pole_roz1")->isReadOnly());
  type(child<QLineEdit>(w, "pole_roz1"), "OK");
  // Widget names count from 1, so pole_roz7 belongs to rows[6], which is recs[0].
  ASSERT_TRUE(testkit::focus(child<QLineEdit>(w, "pole_roz7")));  // a mark cleared
  testkit::press(Qt::Key_Delete);
  QTest::mouseClick(child<QPushButton>(w, "bt_zapisz"), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(part(recs[4], "rozliczono"), "OK");
  EXPECT_EQ(part(recs[4], "user_rozl"), "JAN");
  EXPECT_EQ(part_value(recs[4], "time_rozl").datetime(),
            *DateTime::from_parts(2026, 4, 2, 11, 0, 0));
  EXPECT_EQ(part(recs[0], "rozliczono"), "");
  // Saving dates each position shown, marked or not, but the settlement time goes only to one that
  // has a mark.
  EXPECT_EQ(part_value(recs[5], "data_3").date(), *Date::from_ymd(2026, 4, 2));  // unchanged, saved
  EXPECT_TRUE(part_value(recs[5], "time_rozl").datetime().empty());
  EXPECT_TRUE(part_value(recs[3], "data_3").date().empty());  // not shown, untouched
}

// The time and user of the first settlement survive a changed mark, a cleared one and a new one
// after clearing. The clock and the user are both changed before the loop, so a fresh stamp would
// show in either field.
TEST_F(PokAksTest, TheFirstSettlementKeepsItsStampAndKoniecWritesNothing) {
  campaign(1, "AK1", "Opis");
  const uint32_t rec = position(kVin, 1);
  Campaigns c = find_campaigns(cx_, kVin);
  clock_->set(*DateTime::from_parts(2026, 4, 1, 8, 0, 0));
  c.rows[0].mark = "R";
  save_campaign_marks(cx_, c);
  const Value first = part_value(rec, "time_rozl");
  clock_->set(*DateTime::from_parts(2026, 4, 3, 8, 0, 0));
  cx_.vars->set("has_user", Value("EWA"));
  for (const char* mark : {"R2", "", "R3"}) {
    SCOPED_TRACE(mark);
    // The list is read again in each pass, so that every save starts from what the one before left
    // in the table.
    c = find_campaigns(cx_, kVin);
    c.rows[0].mark = mark;
    save_campaign_marks(cx_, c);
    EXPECT_EQ(part(rec, "rozliczono"), mark);
    EXPECT_EQ(part_value(rec, "time_rozl"), first);
    EXPECT_EQ(part(rec, "user_rozl"), "JAN");
  }
  const std::string before = part(rec, "rozliczono");
  PokAksWindow w(cx_, kVin);
  open(w);
  QTest::mouseClick(child<QPushButton>(w, "bt_edytuj"), Qt::LeftButton);
  type(child<QLineEdit>(w, "pole_roz1"), "inne");
  // Edit mode opens just the rows that hold a position; this vehicle has one.
  EXPECT_TRUE(child<QLineEdit>(w, "pole_roz2")->isReadOnly());  // an empty row
  QTest::mouseClick(child<QPushButton>(w, "bt_end"), Qt::LeftButton);
  EXPECT_EQ(part(rec, "rozliczono"), before);
}

}  // namespace
}  // namespace qel::service::testing
