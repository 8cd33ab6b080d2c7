/*
 * Checks how a pasted list of tax numbers and VINs becomes a list of clients, first through
 * resolve_group alone, then through the window that takes the list from the clipboard. Both tests
 * start from the same clients, persons and vehicles and from the list made by make_group_list. The
 * outcome is read from the text resolve_group returns, from the rows of kGroupList and, for
 * acceptance, from the variable grupa_ok.
 */
#include "crm/group/client_group.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "crm/group/client_group_window.h"
#include "crm_fixture.h"

namespace qel::crm {
namespace {

class ClientGroupTest : public testing::CrmTest {
 protected:
  void SetUp() override {
    CrmTest::SetUp();
    // The two clients share one tax number and code 5 is added first. The expected answer is code
    // 3, so a lookup that took the first record added would fail.
    row("ODB", {{"kod", Value(5)},
                {"nazwa_1", Value("Firma ")},
                {"nazwa_2", Value("Beta")},
                {"nip_0", Value("1234563218")}});
    row("ODB", {{"kod", Value(3)}, {"nazwa_1", Value("Alfa")}, {"nip_0", Value("1234563218")}});
    row("KNTK", {{"rodzaj", Value("O")}, {"kod", Value(3)}});  // no name: skipped
    row("KNTK", {{"rodzaj", Value("O")},
                 {"kod", Value(3)},
                 {"imie", Value("Ewa")},
                 {"nazwisko", Value("Lis")},
                 {"komorka", Value("601")},
                 {"e_mail", Value("e@l.pl")}});
    // STR right-aligns the number in six characters, so the text keys sort as the numbers do: 2
    // comes before 10.
    std::vector<std::pair<const char*, const char*>> tags{
        {"m1", "STR(pozycja,6)"}, {"m2", "STR(wlasciciel,6)"}, {"m3", "nr_nadwoz"}};
    make_table("MAIN", {{"POZYCJA", 'N', 6}, {"WLASCICIEL", 'N', 6}, {"NR_NADWOZ", 'C', 20}}, tags);
    row("MAIN", {{"pozycja", Value(1)},
                 {"wlasciciel", Value(5)},
                 {"nr_nadwoz", Value("WVWZZZ1JZXW000001")}});
    // Owner 99 has no ODB card: the vehicle must still give a row, with the code kept and the name
    // empty.
    row("MAIN", {{"pozycja", Value(2)},
                 {"wlasciciel", Value(99)},
                 {"nr_nadwoz", Value("WVWZZZ1JZXW000002")}});
    ASSERT_TRUE(make_group_list(cx_));
  }
  // Reads the list in its current order as "info|client|surname", without the padding of the
  // fields. It leaves the list at its end, so a caller that needs a current row must position it
  // again.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (s().go_top(kGroupList); !s().eof(kGroupList); s().skip(1, kGroupList))
      out.push_back(text::rtrim(trade::txt(s(), kGroupList, "info")) + "|" +
                    text::alltrim(text::str(trade::num(s(), kGroupList, "kontrahent"), 8)) + "|" +
                    text::rtrim(trade::txt(s(), kGroupList, "nazwisko")));
    return out;
  }
};

TEST_F(ClientGroupTest, LinesResolvedToClientsAndTheirFirstNamedPerson) {
  // Six filled lines give four rows. The PL line and the 16-character line add none, while the
  // last line repeats the first client and is listed again, so equal clients are not merged across
  // the list.
  const std::string box = resolve_group(cx_,
                                        "123-456-32-18\r\n"
                                        "PL1234563218\n"
                                        "  WVWZZZ1JZXW000001  \n"
                                        "WVWZZZ1JZXW00001\n"  // 16 characters: a tax number
                                        "WVWZZZ1JZXW000002\n"
                                        "123 456 32 18\n"
                                        "\n");
  EXPECT_EQ(rows(), (std::vector<std::string>{"1234563218|3|Lis", "WVWZZZ1JZXW000001|5|",
                                              "WVWZZZ1JZXW000002|99|", "1234563218|3|Lis"}));
  // Entries end in a lone \r and keep their labels when a value is missing. Name parts are
  // trimmed, then joined by a space: "Firma " and "Beta" give "Firma Beta", while "Alfa" with an
  // empty second part gives "Alfa ".
  EXPECT_EQ(box,
            "1234563218 - [3] - Alfa , osoba: Ewa Lis, telefon: 601, email: e@l.pl\r"
            "WVWZZZ1JZXW000001 - [5] - Firma Beta, osoba:  , telefon: , email: \r"
            "WVWZZZ1JZXW000002 - [99] -  , osoba:  , telefon: , email: \r"
            "1234563218 - [3] - Alfa , osoba: Ewa Lis, telefon: 601, email: e@l.pl\r");
}

TEST_F(ClientGroupTest, StagesFromTheClipboardToAcceptance) {
  QGuiApplication::clipboard()->setText("1234563218\nPL1234563218");
  ClientGroupWindow w(cx_);
  w.open_modal();
  auto* button = w.findChild<QPushButton*>("bt_dalej");
  auto* box = w.findChild<QPlainTextEdit*>("pole_lista");
  EXPECT_EQ(box->toPlainText().toStdString(), "wklej listę numerów VIN lub NIP-ów klientów");
  EXPECT_EQ(button->text().toStdString(), "wklej listę ze schowka Windows");
  // One button drives all the stages: the first press pastes, the second decodes, the third
  // accepts. Its caption names the step that comes next.
  QTest::keyClick(button, Qt::Key_Space);
  EXPECT_EQ(box->toPlainText().toStdString(), "1234563218\nPL1234563218");
  EXPECT_EQ(button->text().toStdString(), "dekoduj listę");
  QTest::keyClick(button, Qt::Key_Space);
  EXPECT_EQ(w.stage(), 3);
  EXPECT_EQ(button->text().toStdString(), "zaakceptuj zaznaczone");
  EXPECT_EQ(s().reccount(kGroupList), 1u);
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(cx_.vars->get("grupa_ok").logical()) << "Esc accepts nothing";

  ClientGroupWindow w2(cx_);
  w2.open_modal();
  auto* b2 = w2.findChild<QPushButton*>("bt_dalej");
  // Blank text can be pasted; it is the decoding press that finds nothing and returns to stage 1,
  // from where the same window can be used again.
  QGuiApplication::clipboard()->setText("   \n");
  QTest::keyClick(b2, Qt::Key_Space);
  QTest::keyClick(b2, Qt::Key_Space);
  EXPECT_EQ(w2.stage(), 1) << "no line: back to the prompt";
  QGuiApplication::clipboard()->setText("1234563218");
  QTest::keyClick(b2, Qt::Key_Space);
  QTest::keyClick(b2, Qt::Key_Space);
  QTest::keyClick(b2, Qt::Key_Space);
  EXPECT_TRUE(cx_.vars->get("grupa_ok").logical());
  EXPECT_FALSE(w2.isVisible());
}

}  // namespace
}  // namespace qel::crm
