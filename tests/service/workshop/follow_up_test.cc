// The follow-up task of a warranty order's handover: asked for G and C
// orders only, due three days on at 09:00, describing the order.
#include <gtest/gtest.h>

#include "crm/records/task_text.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "service/workshop/follow_up.h"
#include "workshop_fixture.h"

namespace qel::service::testing {
namespace {

// Fixture with a clock fixed on Friday 6 March 2026 at 14:05:09, a logged-in employee, buyer 321
// and vehicle 42. Tests add the order themselves, since its type decides whether a question is
// asked.
class FollowUpTest : public WorkshopTest {
 protected:
  void SetUp() override {
    WorkshopTest::SetUp();
    if (HasFatalFailure()) return;
    clock_->set(*DateTime::from_parts(2026, 3, 6, 14, 5, 9));  // a Friday
    cx_.vars->set("has_prac", Value(12));
    // The trailing blank is there on purpose: the employee's name in the task must still have a
    // single blank between its two parts.
    cx_.vars->set("has_imie", Value("Anna "));
    cx_.vars->set("has_nazwisko", Value("Nowak"));
    ASSERT_TRUE(s().append_blank("ODB"));
    ASSERT_TRUE(s().replace("ODB", {{"kod", Value(321)},
                                    {"nazwa_1", Value("Auto-Serwis Łódź")},
                                    {"nazwa_2", Value("sp. z o.o.")},
                                    {"nazwa_3", Value("ul. Długa 5")},
                                    {"nazwa_4", Value("90-001 Łódź")}}));
    ASSERT_TRUE(s().append_blank("MAIN"));
    ASSERT_TRUE(
        s().replace("MAIN", {{"pozycja", Value(42)}, {"nr_nadwoz", Value("WVWZZZ1JZ3W386752")}}));
  }
  // Appends order 1234 for vehicle 42 with the texts that go into the task. The remarks end in
  // blanks, which must not reach the task's text. The default buyer is the one SetUp creates.
  void warranty_order(const char* typ, double nabywca = 321) {
    order(1234, 42,
          {{"typ_zlec", Value(typ)},
           {"data", Value(*Date::from_ymd(2026, 3, 2))},
           {"nabywca", Value(nabywca, 0)},
           {"uwagi", Value("Stuki z przodu  ")},
           {"info", Value("Wymienić klocki")},
           {"uste", Value("Amortyzatory")},
           {"osoba", Value("Jan Kowal")},
           {"tel_osoba", Value("600100200")}});
  }
  std::string crm(const char* f) { return trade::txt(s(), "CRM", f); }
};

// Type C is answered with No, which separates being asked from being written. Types S and P must
// show no dialog at all, although their row holds a Yes.
TEST_F(FollowUpTest, OnlyAWarrantyOrderIsAskedAndYesWritesOneTask) {
  const struct {
    const char* typ;
    ui::Answer answer;
    bool asked, written;
  } cases[] = {{"G", ui::Answer::Yes, true, true},
               {"C", ui::Answer::No, true, false},
               {"S", ui::Answer::Yes, false, false},
               {"P", ui::Answer::Yes, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typ);
    // Both counts are taken anew in each pass, because dialogs and tasks of earlier passes stay.
    const size_t shown = dialogs_->shown().size();
    const uint32_t tasks = s().reccount("CRM");
    warranty_order(c.typ);
    // The answer has to be set before the call, since the question is shown and answered inside
    // offer_follow_up.
    if (c.asked) dialogs_->answer(c.answer);
    EXPECT_EQ(offer_follow_up(cx_, c.typ), c.written);
    EXPECT_EQ(dialogs_->shown().size(), shown + (c.asked ? 1 : 0));
    if (c.asked) {
      EXPECT_EQ(dialogs_->last().text, "Czy mam wprowadzić do CRM zapis typu 'follow-up'?");
      EXPECT_EQ(dialogs_->last().title, "Sugeruję odpowiedź 'TAK'");
    }
    EXPECT_EQ(s().reccount("CRM"), tasks + (c.written ? 1 : 0));
  }
}

TEST_F(FollowUpTest, TheTaskWrittenOnFridayIsDueOnMondayAndDescribesTheOrder) {
  warranty_order("G");
  // No order number is passed, so the order has to be in the tables before this call.
  ASSERT_TRUE(write_follow_up(cx_));
  ASSERT_TRUE(s().go_bottom("CRM"));
  EXPECT_EQ(text::alltrim(crm("status")), "NEW");
  // 6 March plus three days is 9 March. Counting from the order's own date, 2 March, would give
  // the 5th, so this also tells the two dates apart.
  EXPECT_EQ(trade::val(s(), "CRM", "termin").date(), *Date::from_ymd(2026, 3, 9));
  EXPECT_EQ(crm("termin_g"), "09:00");
  // The clock's date and time as fourteen digits, year first: 2026 03 06 14 05 09.
  EXPECT_EQ(crm("stamp_rej"), "20260306140509");
  EXPECT_EQ(crm("stamp_upd"), "20260306140509");
  EXPECT_EQ(text::alltrim(crm("user_rej")), "JAN");
  EXPECT_EQ(trade::num(s(), "CRM", "kontrahent"), 321);
  EXPECT_EQ(trade::num(s(), "CRM", "kontr_lok"), 321);
  EXPECT_EQ(crm("typ_kontr"), "O");
  // The first two name fields stand on lines of their own, the third and fourth share one with a
  // blank between. The whole is 51 characters, so the cut at 60 takes nothing off here.
  EXPECT_EQ(text::alltrim(crm("ktr_opis")),
            text::left("Auto-Serwis Łódź\rsp. z o.o.\rul. Długa 5 90-001 Łódź", 60));
  EXPECT_EQ(crm("tresc"),
            "Zlecenie: 1234  z dnia: 2026.03.02\r------\rUwagi: Stuki z przodu\r"
            "Zalecenia: Wymienić klocki\rUsterki-odmowa: Amortyzatory\r------");
  EXPECT_EQ(crm("przeznacz"), "VUD");
  EXPECT_EQ(crm("system"), "VUD");
  EXPECT_EQ(trade::num(s(), "CRM", "kategoria"), 1);
  EXPECT_EQ(text::alltrim(crm("kat_opis")), "telefon, follow-up");
  EXPECT_EQ(trade::num(s(), "CRM", "pracownik"), 12);
  EXPECT_EQ(text::alltrim(crm("prac_opis")), "Anna Nowak");
  EXPECT_EQ(text::alltrim(crm("osoba")), "Jan Kowal");
  EXPECT_EQ(trade::num(s(), "CRM", "zlecenie"), 1234);
  EXPECT_EQ(text::alltrim(crm("vin")), "WVWZZZ1JZ3W386752");
}

// Neither buyer 5 nor vehicle 99 has a record. The task is written all the same, with those two
// texts empty.
TEST_F(FollowUpTest, AnUnknownBuyerAndVehicleLeaveTheirTextsEmpty) {
  order(77, 99, {{"typ_zlec", Value("C")}, {"nabywca", Value(5)}});
  ASSERT_TRUE(write_follow_up(cx_));
  ASSERT_TRUE(s().go_bottom("CRM"));
  EXPECT_EQ(text::alltrim(crm("ktr_opis")), "");
  EXPECT_EQ(text::alltrim(crm("vin")), "");
  // The order has no date, which prints as ten characters of blanks and dots. The 45 characters
  // compared end with the word Uwagi: 22 up to the date, 10 for it, 13 for the separator line and
  // the word.
  EXPECT_EQ(crm("tresc").substr(0, 45), "Zlecenie: 77  z dnia:     .  .  \r------\rUwagi");
}

}  // namespace
}  // namespace qel::service::testing
