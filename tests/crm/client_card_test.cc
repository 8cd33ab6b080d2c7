/*
 * Checks a client's card from its texts to the printed page. The card texts come straight from the
 * client, contact and vehicle tables, while the records go through a list table: make_card_list
 * creates it, fill_card_list fills it for one client and filter, and the window and the printout
 * read it. The list must therefore be made before it is filled, and filled again after each change
 * of the filter. The tests go through the functions, then the window by keyboard, then a PDF
 * turned back into text.
 */
#include "crm/card/client_card.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <fstream>

#include "crm/card/client_card_window.h"
#include "crm_fixture.h"
#include "platform/report/pdf_output.h"

namespace qel::crm {
namespace {

// Client 42 has an address, one contact and one vehicle. The second vehicle belongs to 43 and must
// stay out of the card's texts.
class ClientCardTest : public testing::CrmTest {
 protected:
  void SetUp() override {
    CrmTest::SetUp();
    row("ODB", {{"kod", Value(42)},
                {"nazwa_1", Value("Kowalski")},
                {"nazwa_2", Value("Jan")},
                {"nazwa_3", Value("00-950 Warszawa")},
                {"nazwa_4", Value("ul. Długa 1")}});
    row("KNTK", {{"rodzaj", Value("O")},
                 {"kod", Value(42)},
                 {"imie", Value("Anna")},
                 {"nazwisko", Value("Nowak")},
                 {"telefon", Value("22 1")},
                 {"komorka", Value("601")},
                 {"e_mail", Value("a@b.pl")},
                 {"prezes", Value("T")}});
    // The tags m1 to m5 share one key and hold the first five places, so that m6, the one by
    // owner, is the sixth.
    std::vector<std::pair<const char*, const char*>> tags;
    for (const char* t : {"m1", "m2", "m3", "m4", "m5"}) tags.push_back({t, "STR(pozycja,6)"});
    tags.push_back({"m6", "STR(wlasciciel,6)"});
    make_table("MAIN",
               {{"POZYCJA", 'N', 6},
                {"WLASCICIEL", 'N', 6},
                {"MARKA", 'C', 20},
                {"MODEL", 'C', 20},
                {"WERSJA", 'C', 20},
                {"NR_REJ_PL", 'C', 10},
                {"NR_NADWOZ", 'C', 20}},
               tags);
    row("MAIN", {{"pozycja", Value(1)},
                 {"wlasciciel", Value(42)},
                 {"marka", Value("Opel")},
                 {"model", Value("Astra")},
                 {"wersja", Value("GT")},
                 {"nr_rej_pl", Value("WA123")},
                 {"nr_nadwoz", Value("VIN1")}});
    row("MAIN", {{"pozycja", Value(2)}, {"wlasciciel", Value(43)}, {"marka", Value("Fiat")}});
  }
  // Adds a task for client 42 unless another is given. The due date and the registration time are
  // separate because the filter has a range for each.
  uint32_t rec(const char* st, const char* tresc, Date due, DateTime rej, double client = 42) {
    return task({{"status", Value(st)},
                 {"kontrahent", Value(client, 0)},
                 {"termin", Value(due)},
                 {"time_rej", Value(rej)},
                 {"tresc", Value(tresc)}});
  }
  // Walks the list in its current order, so it checks the sorting as well as the choice. It leaves
  // the list's record pointer at the end.
  std::vector<std::string> listed() {
    std::vector<std::string> out;
    for (s().go_top(kCardList); !s().eof(kCardList); s().skip(1, kCardList))
      out.push_back(text::rtrim(trade::txt(s(), kCardList, "tresc")));
    return out;
  }
  static Date d(int m, int day) { return *Date::from_ymd(2024, m, day); }
};

TEST_F(ClientCardTest, TextsAndTheChosenRecordsNewestFirst) {
  const CardTexts t = card_texts(cx_, 42);
  EXPECT_EQ(t.opis, "Kowalski Jan\r00-950 Warszawa\rul. Długa 1");
  // The card's lines are parted by a carriage return alone, and each contact or vehicle is closed
  // by a line of dashes. The T in prezes becomes a line of its own.
  EXPECT_EQ(t.kontakt, "Anna Nowak\rtel:22 1, 601\re-mail: a@b.pl\rprezes, właściciel...\r-----\r");
  EXPECT_EQ(t.pojazdy, "Opel Astra GT\rWA123 VIN1\r-----\r");
  EXPECT_EQ(card_texts(cx_, 0).kontakt, "");

  // Five records, of which three are to be listed: the DEL one and the one of client 43 fall out.
  // The order is by registration, since "w toku", due on 20 March, stands below the record
  // registered on 1 March.
  rec("NEW", "bez terminu", Date(), moment(2024, 3, 1, 9, 0, 0));
  rec("OLD", "stary", d(1, 10), moment(2024, 1, 2, 9, 0, 0));
  rec("AKT", "w toku", d(3, 20), moment(2024, 2, 1, 9, 0, 0));
  rec("DEL", "skasowany", d(3, 20), moment(2024, 2, 2, 9, 0, 0));
  rec("NEW", "cudzy", d(3, 20), moment(2024, 2, 3, 9, 0, 0), 43);
  ASSERT_TRUE(make_card_list(cx_));
  CardFilter f = card_filter(cx_);
  EXPECT_EQ(fill_card_list(cx_, 42, f), 3);
  EXPECT_EQ(listed(), (std::vector<std::string>{"bez terminu", "w toku", "stary"}));
  // A task without a due date is chosen by its registration date.
  f.ter_od = d(2, 15);
  // The task without a due date was registered on 1 March, so it passes from 15 February but not
  // from 2 March, where only "w toku" is left.
  EXPECT_EQ(fill_card_list(cx_, 42, f), 2);
  EXPECT_EQ(listed(), (std::vector<std::string>{"bez terminu", "w toku"}));
  f.ter_od = d(3, 2);
  // Changing the filter does not touch the list: it keeps its two records until it is filled
  // again.
  EXPECT_EQ(listed().size(), 2u);
  EXPECT_EQ(fill_card_list(cx_, 42, f), 1);
  f = card_filter(cx_);
  // The range drops the record registered on 2 January, and the status switched off drops one of
  // the other two.
  f.rej_od = d(1, 15);
  f.status = {true, false, true};
  EXPECT_EQ(fill_card_list(cx_, 42, f), 1) << "the realised one registered before the range";
  struct Mark {
    const char* komentarz;
    const char* poziom;
    double sub_kat;
    const char* mark;
  };
  // A comment gives X whatever the level. Without one, level 2 gives the sad face and level 5 the
  // happy one, even with a sub_kat of -1. That -1 gives the exclamation marks at level 3, and with
  // nothing set there is no mark.
  for (const Mark& m : {Mark{"uwaga", "1", -1, "X"}, Mark{"", "2", 0, ":("},
                        Mark{"", "5", -1, ":)"}, Mark{"", "3", -1, "!!!"}, Mark{"", "", 0, ""}})
    EXPECT_EQ(card_mark(m.komentarz, m.poziom, m.sub_kat), m.mark) << m.poziom;
}

TEST_F(ClientCardTest, ChangedFilterMakesTheListOutOfDate) {
  rec("NEW", "czeka", d(3, 20), moment(2024, 3, 1, 9, 0, 0));
  ClientCardWindow w(cx_, 42);
  w.open_modal();
  auto* odswiez = w.findChild<QPushButton*>("bt_odswiez");
  auto* drukuj = w.findChild<QPushButton*>("bt_drukuj");
  EXPECT_EQ(s().reccount(kCardList), 1u);
  EXPECT_TRUE(drukuj->isEnabled());
  auto* ter_od = w.findChild<QLineEdit*>("pole_ter_od");
  ter_od->setFocus();
  // The record is due on 20 March, so a range from 1 April leaves it out, but only once the list
  // is refreshed. Until then the old list stays and cannot be printed.
  QTest::keyClicks(ter_od, "2024.04.01");
  EXPECT_TRUE(w.out_of_date());
  EXPECT_FALSE(drukuj->isEnabled()) << "no printing of an out-of-date list";
  EXPECT_NE(odswiez->styleSheet().indexOf("0,255,0"), -1) << "the refresh button turns green";
  QTest::keyClick(odswiez, Qt::Key_Space);
  EXPECT_FALSE(w.out_of_date());
  EXPECT_TRUE(drukuj->isEnabled());
  EXPECT_EQ(s().reccount(kCardList), 0u);
  // The due date is cleared first, so that the empty list after the next refresh comes from the
  // three status boxes alone.
  ter_od->selectAll();
  QTest::keyClick(ter_od, Qt::Key_Backspace);
  for (const char* b : {"ch_st1", "ch_st2", "ch_st3"})
    QTest::keyClick(w.findChild<QCheckBox*>(b), Qt::Key_Space);
  QTest::keyClick(odswiez, Qt::Key_Space);
  EXPECT_EQ(s().reccount(kCardList), 0u);
  // An empty list that is up to date leaves the button enabled, and it is the click that answers
  // with a message.
  QTest::keyClick(drukuj, Qt::Key_Space);
  EXPECT_EQ(dialogs_->last().text, "Nie ma nic do drukowania...");
  EXPECT_EQ(dialogs_->last().title, "Przykro mi...");
}

TEST_F(ClientCardTest, PrintedCardByPdftotext) {
  rec("NEW", "Zadzwonić w sprawie oferty", d(3, 20), moment(2024, 3, 1, 9, 0, 0));
  ASSERT_TRUE(make_card_list(cx_));
  // The document takes its records from the list table, so this has to come before card_document.
  fill_card_list(cx_, 42, card_filter(cx_));
  auto doc = card_document(cx_, 42, card_texts(cx_, 42));
  ASSERT_TRUE(doc);
  ASSERT_TRUE(report::write_pdf(*doc, dir_ / "kart_kli.pdf", cx_.errors()));
  // The page is checked through the pdftotext program, which must be installed. Its exit code is
  // not looked at: without its output the text stays empty and every search below fails. The
  // -layout option keeps words of one printed line together.
  std::system(
      ("cd '" + dir_.path().string() + "' && pdftotext -layout kart_kli.pdf out.txt").c_str());
  std::ifstream in(dir_ / "out.txt");
  const std::string pdf((std::istreambuf_iterator<char>(in)), {});
  for (const char* want :
       {"KARTA KLIENTA", "[42]", "Kowalski Jan", "00-950 Warszawa", "Zadzwonić w sprawie oferty",
        "2024.03.20 ()", "Anna Nowak", "prezes, właściciel...", "Opel Astra GT"})
    EXPECT_NE(pdf.find(want), std::string::npos) << want << "\n" << pdf;
}

}  // namespace
}  // namespace qel::crm
