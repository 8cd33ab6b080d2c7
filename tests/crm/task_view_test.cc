/*
 * Turns task and client records into the texts a user reads: the columns of a list row, the panels
 * of a finished task and the client card. Tests write a record, read its fields through current()
 * and compare the finished strings, blanks and carriage returns included. The client card goes
 * another way: it is looked up directly by kind and number.
 */
#include "crm/records/task_view.h"

#include "crm_fixture.h"
#include "trade/documents/payments.h"

namespace qel::crm {
namespace {

class TaskViewTest : public testing::CrmTest {
 protected:
  // Reads the record the CRM area stands on. The tests call it again after each replace, so that
  // the texts are built from the changed fields.
  TaskFields current() { return fields_of(cx_, kCrm); }
};

TEST_F(TaskViewTest, RowColumnsOfATask) {
  task({{"status", Value("NEW")},
        {"priorytet", Value("5")},
        {"przeznacz", Value("QEL")},
        {"termin", Value(*Date::from_ymd(2024, 3, 6))},
        {"termin_g", Value("10:30")},
        {"kontrahent", Value(42)},
        {"typ_kontr", Value("O")},
        {"zgoda", Value("T")},
        {"not_flup", Value("T")},
        {"kategoria", Value(2)},
        {"kat_opis", Value(" [ 2]  kontakt - ")},
        {"klasa_1", Value("A1 ")},
        {"klasa_3", Value("C3")},
        {"tresc", Value("pierwsza\rdruga")},
        {"vin", Value("VIN1")},
        {"sub_kat", Value(-1)}});
  // Columns are checked by index, so moving a column in task_row means renumbering these lines.
  const auto c = task_row(current());
  EXPECT_EQ(c[0], "!!!");
  EXPECT_EQ(c[4], "2024.03.06 (10:30)");
  // The client number is right-aligned in six places, so 42 gets four leading blanks.
  EXPECT_EQ(c[6], "    42 (O)");
  EXPECT_EQ(c[7], "A    ");
  EXPECT_EQ(c[9], "[ 2]  kontakt -");
  // No second class is set, and its empty place leaves two blanks between A1 and C3.
  EXPECT_EQ(c[13], "A1  C3");
  EXPECT_EQ(text::rtrim(c[15]), "pierwsza druga VIN1");
  struct Mark {
    const char* komentarz;
    const char* poziom;
    const char* want;
  };
  // Level 2 gives a sad mark and 5 a glad one, while level 3 without a comment leaves the mark the
  // row had at first.
  for (const Mark& m :
       {Mark{"uwaga", "1", "X"}, Mark{"", "2", ":("}, Mark{"", "5", ":)"}, Mark{"", "3", "!!!"}}) {
    s().replace(kCrm, {{"komentarz", Value(m.komentarz)}, {"poziom", Value(m.poziom)}});
    EXPECT_EQ(task_row(current())[0], m.want) << m.poziom;
  }
  // A subcategory of 0 adds the word for unclassified; the -1 used above adds nothing.
  s().replace(kCrm, {{"sub_kat", Value(0)}});
  EXPECT_EQ(task_row(current())[9], "[ 2]  kontakt - nieklasyfikowany");
}

TEST_F(TaskViewTest, PanelTextsOfADoneTask) {
  // Only JK has a row in KODY, so the closing user XX comes out as kUnknownUser in the history.
  row("KODY", {{"kod", Value("JK")}, {"imie", Value("Jan")}, {"nazwisko", Value("Kos")}});
  task({{"status", Value("OLD")},
        {"termin", Value(*Date::from_ymd(2024, 3, 6))},
        {"termin_g", Value("10:30")},
        {"czas", Value(90)},
        {"tresc", Value(" Oddzwonić ")},
        {"zgoda", Value("T")},
        {"not_flup", Value("T")},
        {"poziom", Value("4")},
        {"sub_poz", Value("Z1")},
        {"tresc_kon", Value("zrobione")},
        {"time_rej", Value(moment(2024, 3, 1, 8, 0, 0))},
        {"user_rej", Value("JK")},
        {"user_kon", Value("XX")},
        {"time_kon", Value(moment(2024, 3, 6, 11, 0, 0))}});
  const TaskFields f = current();
  // 90 minutes are shown as 1.5 h, while 45 minutes, tried at the end of this test, stay in
  // minutes.
  EXPECT_EQ(task_box(f), "Termin: 2024.03.06  Godzina: 10:30   Czas trwania: 1.5 h\rOddzwonić");
  EXPECT_EQ(closing_box(f),
            "Zgoda: A, f-up brak zgody\rWskaźnik realizacji: zadowolony  (Z1)\rzrobione");
  EXPECT_EQ(history_box(cx_, f),
            "2024.03.01 08:00:00  Rejestrował: Jan Kos\r"
            "2024.03.06 11:00:00 Zrealizował: " +
                std::string(trade::kUnknownUser));
  s().replace(kCrm, {{"czas", Value(45)}});
  EXPECT_NE(task_box(current()).find("Czas trwania: 45 min"), std::string::npos);
}

TEST_F(TaskViewTest, ClientCardByKindWithItsConsents) {
  row("ODB", {{"kod", Value(42)},
              {"nazwa_1", Value("Firma ")},
              {"nazwa_2", Value("Sp. z o.o.")},
              {"nip", Value("123")},
              {"klucz_1", Value("K1")},
              {"zgoda", Value("N")},
              {"zgoda_2", Value("T")},
              {"not_flup", Value("T")}});
  const ClientCard c = client_card(cx_, "O", 42);
  ASSERT_TRUE(c.found);
  // Only the first key is filled. The empty ones keep their separators, hence five semicolons
  // after one value, and missing lines keep their carriage returns.
  EXPECT_EQ(c.description, "Firma Sp. z o.o.\r \r123\rK1; ; ; ; ; \r\r");
  EXPECT_EQ(c.zgoda, Consent::Refused);
  EXPECT_EQ(c.zgoda_2, Consent::Given);
  // Red marks a refusal. T in not_flup is itself a refusal and turns red, whereas T in zgoda_2 is
  // a consent and does not.
  EXPECT_TRUE(c.red_zgoda);
  EXPECT_FALSE(c.red_zgoda_2);
  EXPECT_TRUE(c.red_flup);
  // The kind chooses the table and the number the row; failing at either step gives a card with
  // found false.
  EXPECT_FALSE(client_card(cx_, "O", 43).found);
  EXPECT_FALSE(client_card(cx_, " ", 42).found) << "an inbox record's blank kind";
  EXPECT_FALSE(client_card(cx_, "P", 42).found) << "no staff table here";
}

}  // namespace
}  // namespace qel::crm
