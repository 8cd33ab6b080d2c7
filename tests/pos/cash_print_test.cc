// The cash desk's printouts written as PDF and read back by pdftotext: a
// voucher, the cash report of a period, an advance invoice; the work table
// of the report held by another station.
#include "pos/cashdesk/cash_print.h"

#include <cstdio>

#include "cash_fixture.h"
#include "data/tables/open_table.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vars/var_store.h"
#include "testkit/temp_dir.h"

namespace qel::pos {
namespace {

namespace fs = std::filesystem;

// Runs pdftotext through the shell and reads back the text file it leaves beside the PDF, so
// "x.pdf" gives "x.pdf.txt". A failed run gives an empty string: a check that a text is found then
// fails, but a check that a text is absent would pass. That is why the tests below pair each
// absence check with texts that must be present in the same printout.
std::string pdf_text(const fs::path& pdf) {
  const fs::path txt = pdf.string() + ".txt";
  // The quotes keep a path with spaces in one piece; -layout keeps words that stand side by side
  // on the page on one text line, which the searches for whole phrases count on.
  const std::string cmd = "pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'";
  if (std::system(cmd.c_str()) != 0) return {};
  return testkit::read_file(txt);
}

class CashPrint : public testing::CashTest {
 protected:
  void SetUp() override {
    CashTest::SetUp();
    fs::create_directories(out_);
    // The target belongs to the context and also counts the files written. That count runs on
    // through a test, so it tells whether a later call printed anything.
    cash_print_target(cx_).pdf_folder = out_;
    // Points the reports at the source tree, so the tests print with the report files kept there.
    cx_.vars->set("qel_reports_dir", Value((fs::path(QEL_SOURCE_DIR) / "reports").string()));
  }
  // dir_ is a member of the base class and is built before this initialiser runs.
  fs::path out_ = dir_.path() / "pdf";
};

TEST_F(CashPrint, VoucherOfTheCurrentOperation) {
  // A first operation on the same register and day, there only to be left out: its name must not
  // reach the voucher.
  row("OPK", {{"kasa", Value(2)},
              {"data", Value(today())},
              {"strona", Value("WN")},
              {"kwota", Value(10.0, 2)},
              {"numer", Value(1)},
              {"nazwa_ktr", Value("Ktoś")}});
  // Added last, so this is the record the table stands on when the voucher is printed. Its side MA
  // gives the KW heading, and 1234.5 comes out as "1 234,50", with a space between thousands and a
  // decimal comma.
  row("OPK", {{"kasa", Value(2)},
              {"data", Value(today())},
              {"strona", Value("MA")},
              {"kwota", Value(1234.5, 2)},
              {"numer", Value(77)},
              {"nazwa_ktr", Value("Łukasz Żak")},
              {"opis", Value("Zwrot zaliczki")}});
  cx_.vars->set("to_kart", Value(false));
  drk_kpw(cx_);
  ASSERT_EQ(cash_print_target(cx_).written, 1);
  const std::string t = pdf_text(out_ / "kpw_dr_1.pdf");
  EXPECT_NE(t.find("KW - Kasa wyda"), std::string::npos) << t;
  EXPECT_NE(t.find("Nr: 77"), std::string::npos) << t;
  EXPECT_NE(t.find("1 234,50"), std::string::npos) << t;
  EXPECT_NE(t.find("Łukasz Żak"), std::string::npos) << t;
  EXPECT_EQ(t.find("Ktoś"), std::string::npos) << "one voucher, one operation";

  // An amount of 0 prints nothing.
  row("OPK", {{"kasa", Value(2)}, {"data", Value(today())}, {"strona", Value("WN")}});
  // The new current row has no amount. The count includes the first voucher, so staying at 1 means
  // this call wrote no file.
  drk_kpw(cx_);
  EXPECT_EQ(cash_print_target(cx_).written, 1);
}

TEST_F(CashPrint, CashReportOfAPeriod) {
  // The opening balance of register 1 on the first day of the period; the sum checked below starts
  // from these 500.
  row("STK", {{"kasa", Value(1)}, {"data", Value(day(-2))}, {"kwota", Value(500.0, 2)}});
  row("OPK", {{"kasa", Value(1)},
              {"data", Value(day(-2))},
              {"strona", Value("WN")},
              {"kwota", Value(100.0, 2)},
              {"nazwa_ktr", Value("Wpłata A")}});
  row("OPK", {{"kasa", Value(1)},
              {"data", Value(day(-1))},
              {"strona", Value("MA")},
              {"kwota", Value(30.0, 2)},
              {"nazwa_ktr", Value("Wypłata B")}});
  // A receipt paid by card: it is listed with the others but does not enter the cash balance,
  // which would otherwise be 620,00.
  row("OPK", {{"kasa", Value(1)},
              {"data", Value(day(-1))},
              {"strona", Value("WN")},
              {"kwota", Value(50.0, 2)},
              {"karta", Value("T")},
              {"nazwa_ktr", Value("Karta C")}});
  // Same day, other register: it must be neither listed nor summed.
  row("OPK", {{"kasa", Value(2)},
              {"data", Value(day(-1))},
              {"strona", Value("WN")},
              {"kwota", Value(9.0, 2)},
              {"nazwa_ktr", Value("Inna kasa")}});
  ASSERT_TRUE(drk_rap_kas(cx_, 1, day(-2), today(), 1));
  const std::string t = pdf_text(out_ / "kas_dr_1.pdf");
  EXPECT_NE(t.find("RAPORT KASOWY - kasa nr 1"), std::string::npos) << t;
  EXPECT_NE(t.find("Wpłata A"), std::string::npos) << t;
  EXPECT_NE(t.find("Karta C"), std::string::npos) << t;
  EXPECT_EQ(t.find("Inna kasa"), std::string::npos) << t;
  EXPECT_NE(t.find("570,00"), std::string::npos) << "500 + 100 - 30, the card left out\n" << t;
  // Three operations of register 1 were numbered: the card payment counts, the one of register 2
  // does not.
  EXPECT_EQ(cx_.vars->get("lp").number(), 3);

  // The work table held by another station: said so, nothing printed.
  Context other;
  // A second context on the same folder and clock, with variables, session and dialogs of its own,
  // plays the other station.
  other.set_clock(clock_);
  other.set_data_dir(dir_.path());
  vars::attach_vars(other);
  store::attach_session(other);
  other.dialogs = std::make_shared<ui::ScriptedDialogs>(other);
  data::DbcRequest r;
  r.baza = (dir_.path() / "QEL").string();
  r.a_plik = "KAS_ROB";
  r.stato = "E";
  ASSERT_TRUE(data::open_dbc(other, r));
  // The same arguments succeeded above, so only the table held by the other context can cause the
  // refusal.
  EXPECT_FALSE(drk_rap_kas(cx_, 1, day(-2), today(), 1));
  EXPECT_EQ(shown_texts().back(), "Kasa jest zajęta na innym stanowisku, spróbuj ponownie...");
  EXPECT_EQ(cash_print_target(cx_).written, 1);
  // Register 0 and an empty start date get a different message although the table is still held,
  // so the arguments are judged before the table is tried.
  EXPECT_FALSE(drk_rap_kas(cx_, 0, Date(), today(), 1));
  EXPECT_EQ(shown_texts().back(), "Powtórz próbę wydruku...");
}

TEST_F(CashPrint, AdvanceInvoiceCopies) {
  // The code 17 matches the invoice's payer below; through it the buyer's name gets onto the
  // printout.
  row("ODB", {{"kod", Value(17, 0)}, {"nazwa_1", Value("Jan Nowak")}, {"nip", Value("123")}});
  // Number, year and mark are joined with slashes into "10/24/ZAL"; the amounts agree, 100 net and
  // 23 tax making 123.
  row("FAKTZ", {{"faktura", Value(10)},
                {"rok", Value(24)},
                {"opis", Value("ZAL")},
                {"data", Value(today())},
                {"wartosc", Value(123.0, 2)},
                {"netto_23", Value(100.0, 2)},
                {"vat_23", Value(23.0, 2)},
                {"platnik", Value(17, 0)},
                {"opis_1", Value("Zaliczka na samochód")}});
  fak_druk(cx_, false, true);
  ASSERT_EQ(cash_print_target(cx_).written, 2) << "std_ifv copies";
  const std::string t = pdf_text(out_ / "fak_zal_1.pdf");
  EXPECT_NE(t.find("FAKTURA ZALICZKOWA nr 10/24/ZAL"), std::string::npos) << t;
  EXPECT_NE(t.find("ORYGINAŁ"), std::string::npos) << t;
  EXPECT_NE(t.find("Jan Nowak"), std::string::npos) << t;
  EXPECT_NE(t.find("123,00"), std::string::npos) << t;
  // Each copy is a file of its own: the first is marked as the original, the second as the copy.
  EXPECT_NE(pdf_text(out_ / "fak_zal_2.pdf").find("KOPIA"), std::string::npos);
}

TEST_F(CashPrint, SalesRegisterAndSettledAdvances) {
  row("FAKT", {{"faktura", Value(7, 0)},
               {"rok", Value(24)},
               {"opis", Value("ABC")},
               {"data", Value(day(-1))},
               {"wartosc", Value(50.0, 2)}});
  row("FAKT", {{"faktura", Value(8, 0)},
               {"rok", Value(24)},
               {"opis", Value("ABC")},
               {"data", Value(day(-3))},
               {"wartosc", Value(60.0, 2)}});
  // The end lies before the start: refused with a message and without a file, as the next printout
  // still gets number 1.
  EXPECT_FALSE(print_sales_register(cx_, day(-1), day(-2)));
  EXPECT_EQ(shown_texts().back(), "Daty są... dziwne, popraw...");
  // Start and end on the same day form a valid period with both ends included: the invoice of that
  // day is in, the one two days earlier is out.
  ASSERT_TRUE(print_sales_register(cx_, day(-1), day(-1)));
  std::string t = pdf_text(out_ / "rej_zal_1.pdf");
  EXPECT_NE(t.find("7/24/ABC"), std::string::npos) << t;
  EXPECT_EQ(t.find("8/24/ABC"), std::string::npos) << t;

  row("WPL", {{"kontrahent", Value(3, 0)},
              {"status", Value("OLD")},
              {"opis", Value("rozliczona")},
              {"kwota", Value(40.0, 2)}});
  row("WPL", {{"kontrahent", Value(4, 0)},
              {"status", Value("NEW")},
              {"opis", Value("otwarta")},
              {"kwota", Value(41.0, 2)}});
  ASSERT_TRUE(print_settled_advances(cx_));
  // The number in the file name counts all printouts of the context, not those of one report: this
  // is the first list of advances, but the second file after rej_zal_1.
  t = pdf_text(out_ / "zal_nier_2.pdf");
  EXPECT_NE(t.find("rozliczona"), std::string::npos) << t;
  EXPECT_EQ(t.find("otwarta"), std::string::npos) << t;
  // After the call the variable holds the status of the row that was listed.
  EXPECT_EQ(cx_.vars->get("glob_zal").text(), "OLD");
}

}  // namespace
}  // namespace qel::pos
