// The printouts of the service issue and of the returns register, read back
// from their PDF files, and the register's outstanding lines and deletion.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include <QColor>
#include <QPushButton>
#include <QWidget>
#include "platform/text/format.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"
#include "service/issue/issue_lines.h"
#include "service/issue/issue_print.h"
#include "service/issue/registration.h"
#include "service/returns/rej_zwr_window.h"
#include "service/returns/returns_register.h"
#include "service_fixture.h"

namespace qel::service::testing {
namespace {

// Posts service issues and fills the returns register, prints them to a PDF, and turns the PDF
// back into text with pdftotext so that the tests can search it. SetUp leaves one order, 1234 for
// vehicle 42, with one line of two pieces of goods 7 and a mechanic. issue() builds the marked
// work list from it, register_issue posts that list, and its IssueResult feeds the RW print, while
// the material card needs the work list alone. The returns tests write their ZWRS rows themselves.
// An empty text counts as a missing pdftotext, so the text checks are then left out.
std::string pdf_text(const std::filesystem::path& pdf) {
  std::string out;
  const std::string cmd = "pdftotext -layout '" + pdf.string() + "' - 2>/dev/null";
  // unique_ptr does not call pclose on a null pointer, and the loop tests p, so a failed popen
  // gives an empty string. A missing pdftotext gives one as well, since the shell's message goes
  // to /dev/null.
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  char buf[4096];
  size_t n;
  while (p && (n = fread(buf, 1, sizeof buf, p.get())) > 0) out.append(buf, n);
  return out;
}

class PrintoutsTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so the failure has to be
    // asked for before the fixture is used further.
    if (HasFatalFailure()) return;
    // The texts looked for depend on this day: 26 in the document number and 2026.12.28 on the
    // material card.
    clock_->set(*DateTime::from_parts(2026, 12, 28, 9, 30, 0));
    goods(7, {{"kod_prod", Value("FILTR-7")}, {"nazwa", Value("Filtr oleju")}});
    // The location has 18 characters, so a print cut at ten can be told from one that shows it
    // whole.
    card(7, {{"stan", Value(5.0)},
             {"stan_dp", Value(5.0)},
             {"stan_wz", Value(50.0)},
             {"lokal", Value("REGAL-A-12-POLKA-3")}});
    order(1234, 42, {{"serwis", Value(3)}, {"kod_RW", Value(1001)}});
    ASSERT_TRUE(s().append_blank("SPRAC"));
    s().replace("SPRAC", {{"kod", Value(5)},
                          {"imie", Value("Jan")},
                          {"nazwisko", Value("Nowak")},
                          {"pin", Value(4321)},
                          {"rodzaj", Value("M")}});
    ASSERT_TRUE(s().append_blank("MAIN"));
    s().replace("MAIN", {{"pozycja", Value(42)},
                         {"marka", Value("Skoda")},
                         {"model", Value("Fabia")},
                         {"nr_nadwoz", Value("TMBJJ7NJ5KZ123456")},
                         {"nr_rej_pl", Value("WX 1234")}});
    line(1234, 42, 7,
         {{"ilosc", Value(2.0)}, {"nazwa", Value("Filtr oleju")}, {"kod_prod", Value("FILTR-7")}});
  }
  // Gives a work list ready for register_issue. Mechanic 5 is the kod of the SPRAC row from SetUp,
  // which is how Jan Nowak becomes the receiver.
  ServiceIssue issue(const char* kind = "RW") {
    ServiceIssue i(cx_);
    s().go_top("ZLC");
    i.open(kind, "S", 1234, cx_.clock().today(), "płatne", 42);
    i.header.mechanic = 5;
    i.mark_all();
    return i;
  }
  // A test that prints twice writes to the same path, so the text has to be read before the next
  // print.
  std::filesystem::path pdf() { return dir_.path() / "out.pdf"; }
};

TEST_F(PrintoutsTest, TheRwDocumentCarriesItsNumberOrderAndReceiver) {
  ServiceIssue i = issue();
  // The answer is laid ready first, because nobody can answer a dialog while the registration
  // runs.
  dialogs_->answer(ui::Answer::Yes);
  const IssueResult r = register_issue(cx_, i, [](double) { return true; });
  ASSERT_EQ(r.posted, 1);
  EXPECT_EQ(r.print[0].lokal, "REGAL-A-12") << "ten characters of the location";
  // The plain layout and the one with the letterhead carry the same data.
  for (const char* letterhead : {"", "T"}) {
    trade::set_var(cx_, "mb_logo_fak", Value(letterhead));
    ASSERT_TRUE(rw_pdf(cx_, i, r, pdf())) << letterhead;
    const std::string t = pdf_text(pdf());
    if (t.empty()) GTEST_SKIP() << "pdftotext not installed";
    EXPECT_NE(t.find("RW nr 00001/26/_01"), std::string::npos) << t;
    EXPECT_NE(t.find("Zlecenie: 1234 / 3-P"), std::string::npos) << t;
    EXPECT_NE(t.find("000042/VUD/001234 P3"), std::string::npos) << t;
    EXPECT_NE(t.find("Jan Nowak"), std::string::npos) << t;
    EXPECT_NE(t.find("Filtr oleju"), std::string::npos) << t;
    EXPECT_NE(t.find("REGAL-A-12"), std::string::npos) << t;
    // The search for REGAL-A-12 would also succeed inside REGAL-A-12-POLKA-3. The missing hyphen
    // after it is what proves the cut.
    EXPECT_EQ(t.find("REGAL-A-12-"), std::string::npos) << "the list's ten characters\n" << t;
    EXPECT_NE(t.find("nr ewid.: " + trade::int_text(r.print[0].num_ewid)), std::string::npos) << t;
  }
}

// Position 6 of std_param keeps the mechanic's name off the documents; the
// print list still names the receiver of each line.
TEST_F(PrintoutsTest, TheSettingKeepsTheMechanicsNameOffTheDocument) {
  // Positions count from 1, so position 6 is index 5; the other 52 characters stay '0'.
  std::string param(53, '0');
  param[5] = '1';
  cx_.vars->set("std_param", Value(param));
  ServiceIssue i = issue();
  dialogs_->answer(ui::Answer::Yes);
  const IssueResult r = register_issue(cx_, i, [](double) { return true; });
  ASSERT_EQ(r.posted, 1);
  // The mechanic was found and named here, so a missing name in the PDF comes from the setting and
  // not from a failed lookup.
  EXPECT_EQ(r.print[0].odbiera, "Jan Nowak");
  ASSERT_TRUE(rw_pdf(cx_, i, r, pdf()));
  const std::string t = pdf_text(pdf());
  if (t.empty()) GTEST_SKIP() << "pdftotext not installed";
  // Finding the number first shows that the document's text was really read; without that, the
  // missing name below would prove little.
  EXPECT_NE(t.find("RW nr 00001/26/_01"), std::string::npos) << t;
  EXPECT_EQ(t.find("Jan Nowak"), std::string::npos) << t;
}

TEST_F(PrintoutsTest, WithoutAPrintListNothingIsPrinted) {
  ServiceIssue i = issue();
  // The work list is valid and marked, so it is the empty print list that leaves the document
  // without a value.
  EXPECT_FALSE(rw_document(cx_, i, IssueResult{}).has_value());
}

TEST_F(PrintoutsTest, TheMaterialCardListsTheLinesWithTheirWholeLocation) {
  ServiceIssue i = issue();
  // Nothing is registered beforehand: the card is printed from the work list.
  ASSERT_TRUE(km_pdf(cx_, i, pdf()));
  const std::string t = pdf_text(pdf());
  if (t.empty()) GTEST_SKIP() << "pdftotext not installed";
  EXPECT_NE(t.find("KARTA MATERIAŁOWA"), std::string::npos) << t;
  EXPECT_NE(t.find("REGAL-A-12-POLKA-3"), std::string::npos) << t;
  EXPECT_NE(t.find("Skoda Fabia"), std::string::npos) << t;
  EXPECT_NE(t.find("1234 / 3-P z dn.2026.12.28"), std::string::npos) << t;
}

TEST_F(PrintoutsTest, TheReturnsRegisterPrintsWhatIsOutstanding) {
  // Adds one register line: ilosc is what is to come back, back is what has come back already, and
  // day is its registration day in December 2026.
  auto ret = [&](double zlec, double ilosc, double back, int day) {
    ASSERT_TRUE(s().append_blank("ZWRS"));
    s().replace("ZWRS", {{"zlecenie", Value(zlec, 0)},
                         {"indeks", Value(7)},
                         {"magazyn", Value(1)},
                         {"ilosc", Value(ilosc, 3)},
                         {"zwrocono", Value(back, 3)},
                         {"cenaz", Value(10.0)},
                         {"time_rej", Value(*DateTime::from_parts(2026, 12, day, 8, 0, 0))}});
  };
  // What is outstanding is ilosc less zwrocono: 5 - 2 = 3 for order 900, 4 - 4 = 0 for 901 and 1 -
  // 0 = 1 for 902.
  ret(900, 5, 2, 10);
  ret(901, 4, 4, 11);
  ret(902, 1, 0, 20);
  ReturnsRegister reg(cx_);
  ASSERT_TRUE(reg.open());
  EXPECT_TRUE(reg.any_outstanding());
  reg.from = *Date::from_ymd(2026, 12, 1);
  reg.to = *Date::from_ymd(2026, 12, 15);
  EXPECT_EQ(reg.fill_print(), 1) << "902 lies after the period, 901 is done";
  s().go_top("ZWS");
  EXPECT_EQ(trade::num(s(), "ZWS", "ilosc"), 3);
  reg.to = Date();
  EXPECT_EQ(reg.fill_print(), 0) << "a cleared end prints nothing";
  // An empty start sets no lower limit, unlike the empty end above. Up to 31 December both 900 and
  // 902 count, and 901 still has nothing outstanding.
  reg.from = Date();
  reg.to = *Date::from_ymd(2026, 12, 31);
  EXPECT_EQ(reg.fill_print(), 2);
  ASSERT_TRUE(reg.pdf(pdf()));
  const std::string t = pdf_text(pdf());
  // The counts above hold without pdftotext, so the test is not skipped as a whole when the text
  // is empty.
  if (!t.empty()) {
    EXPECT_NE(t.find("ZWROTY NIEPRZYJĘTE"), std::string::npos) << t;
  }
}

TEST_F(PrintoutsTest, TheRegisterWindowShowsTheOutstandingLinesYellow) {
  // Order 900 has 2 of 5 pieces back and is still open; order 901 has 4 of 4 back and is done.
  // They become the first and second row of the grid.
  for (auto [zlec, back] : {std::pair{900.0, 2.0}, std::pair{901.0, 4.0}}) {
    ASSERT_TRUE(s().append_blank("ZWRS"));
    s().replace("ZWRS", {{"zlecenie", Value(zlec, 0)},
                         {"indeks", Value(7)},
                         {"ilosc", Value(zlec == 900 ? 5.0 : 4.0, 3)},
                         {"zwrocono", Value(back, 3)}});
  }
  // The window class must be in the registry before it can be found by its name.
  register_rej_zwr(cx_.registry());
  std::vector<Value> none;
  std::unique_ptr<QWidget> w(ui::find_window_class(cx_.registry(), "rej_zwr")->make(cx_, none));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Rejestr zwrotów"));
  EXPECT_TRUE(w->findChild<QPushButton*>("bt_drk")->isEnabled());
  auto* grid = w->findChild<ui::GridView*>("grid_zwr");
  ASSERT_NE(grid, nullptr);
  const QModelIndex first = grid->model()->index(0, 0), second = grid->model()->index(1, 0);
  EXPECT_EQ(grid->model()->data(first, Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
  // The finished line, 901, is grey.
  EXPECT_EQ(grid->model()->data(second, Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
}

TEST_F(PrintoutsTest, OnlyAUserWithADAndOMayDeleteAReturn) {
  ASSERT_TRUE(s().append_blank("ZWRS"));
  s().replace("ZWRS", {{"zlecenie", Value(900)}, {"indeks", Value(7)}, {"ilosc", Value(1.0)}});
  ReturnsRegister reg(cx_);
  ASSERT_TRUE(reg.open());
  // The two statuses tried here differ in the letter O alone, so that letter decides between
  // refusal and deletion.
  cx_.vars->set("has_status", Value("AD"));
  EXPECT_FALSE(reg.delete_current());
  cx_.vars->set("has_status", Value("ADO"));
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_TRUE(reg.delete_current());
  // The row was written without a magazyn, hence the 0 after "Mag:".
  EXPECT_EQ(dialogs_->last().title, "Mag:  0  Zlec.900  Indeks:        7  Ilość: 1.000");
  EXPECT_EQ(count("ZWRS"), 0u);
}

TEST_F(PrintoutsTest, AnRwkOfAClosedOrderTakesBackFromTheReturnsRegister) {
  // With the order closed, the RWK list is taken from ZWRS, although the order still has its
  // reservation line from SetUp.
  s().go_top("ZLC");
  s().replace("ZLC", {{"status", Value("Z")}});
  ASSERT_TRUE(s().append_blank("ZWRS"));
  s().replace("ZWRS", {{"zlecenie", Value(1234)},
                       {"indeks", Value(7)},
                       {"magazyn", Value(1)},
                       {"ilosc", Value(5.0)},
                       {"zwrocono", Value(2.0)},
                       {"cenaz", Value(8.0)},
                       {"time_rej", Value(*DateTime::from_parts(2026, 12, 10, 8, 5, 30))}});
  ServiceIssue i = issue("RWK");
  ASSERT_EQ(i.count(), 1u);
  EXPECT_EQ(i.line(0).zrodlo, "ZWRS");
  s().go_top(kRwTmp);
  EXPECT_EQ(trade::val(s(), kRwTmp, "data_rej").date(), *Date::from_ymd(2026, 12, 10));
  EXPECT_EQ(trade::txt(s(), kRwTmp, "godz_rej"), "08:05:30") << "the register line's registration";
  EXPECT_EQ(trade::num(s(), kRwTmp, "pozycja"), 42);
  // 5 registered less 2 already returned leaves 3. The quantity to take back starts at 0, so the
  // test has to enter it.
  EXPECT_EQ(i.line(0).gotowe, 3) << "the outstanding quantity under \"po RW\"";
  EXPECT_EQ(i.line(0).ilosc_akt, 0);
  ASSERT_TRUE(i.set_quantity(0, 3));
  // The line must be marked when the registration starts, so the toggle follows the new quantity.
  i.toggle(0);
  dialogs_->answer(ui::Answer::Yes);
  const IssueResult r = register_issue(cx_, i, [](double) { return true; });
  ASSERT_EQ(r.posted, 1);
  // The 3 returned pieces join the 5 on the card, and zwrocono goes from 2 to 5, which completes
  // the register line.
  EXPECT_EQ(mg(7, "stan"), 8);
  s().go_top("ZWRS");
  EXPECT_EQ(trade::num(s(), "ZWRS", "zwrocono"), 5);
  // 3 pieces at the register line's cenaz of 8.00 make 24; the card's own average, 50 / 5 = 10.00,
  // would have made 30.
  EXPECT_EQ(trade::num(s(), "ZWRS", "wart_z"), 24);
}

}  // namespace
}  // namespace qel::service::testing
