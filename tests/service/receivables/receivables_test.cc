// A contractor's receivables in both systems on 2026-03-10: rests, days past
// due and colours, the totals, the monthly sales and the document lines.
#include "service/receivables/receivables.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "data/open/siblings.h"
#include "fuller_siblings.h"
#include "platform/text/format.h"
#include "platform/ui/grid_view.h"
#include "service/receivables/pok_roz_window.h"
#include "testkit/qt/close_windows.h"
#include "trade/trade_fixture.h"

namespace qel::service::testing {
namespace {

using trade::num;
using trade::txt;

// Fills both systems with documents for contractor 55 and checks what Receivables and its window
// make of them. read() builds the document list ROZ and the monthly sales, and lines() then
// fetches the goods of the ROZ row that is current. The fixture supplies a substitute car-service
// database and a clock fixed at 10 March 2026, from which the days past due are counted.
Date ymd(int y, int m, int d) {
  return *Date::from_ymd(y, m, d);
}
DateTime at(int y, int m, int d, int h) {
  return *DateTime::from_parts(y, m, d, h, 0, 0);
}
// Red sits in the lowest byte: yellow (255, 255, 0) is 255 + 255 * 256 = 65535.
int rgb(int r, int g, int b) {
  return r + g * 256 + b * 65536;
}

class ReceivablesTest : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    if (HasFatalFailure()) return;
    clock_->set(at(2026, 3, 10, 12));
    // The database has to exist on disk before open_vud can open it.
    ASSERT_TRUE(make_fuller_car_service_database(dir_.path() / "vud"));
    trade::set_var(cx_, "ser_pth", Value("vud"));
    trade::set_var(cx_, "mag_akt", Value(1));
    ASSERT_TRUE(data::open_vud(cx_, "vud"));
    ASSERT_TRUE(s().append_blank("ODB"));
    ASSERT_TRUE(s().replace(
        "ODB", {{"kod", Value(55)}, {"nazwa_1", Value("Jan")}, {"nazwa_2", Value("Kowalski")}}));
  }
  void TearDown() override {
    testkit::close_open_windows();
    TradeTest::TearDown();
  }
  // The recipient is 55 in every row, so platnik alone decides whose debt it is. num_ewid repeats
  // the invoice number, which together with data and time_rej ties OBR rows to the document.
  void qel_document(double faktura, double platnik, Date data, Date termin, double wartosc,
                    double vat, double zaplacono, DateTime t = {}) {
    ASSERT_TRUE(s().append_blank("FAKT"));
    ASSERT_TRUE(s().replace("FAKT", {{"faktura", Value(faktura, 0)},
                                     {"rok", Value(26)},
                                     {"opis", Value("A")},
                                     {"platnik", Value(platnik, 0)},
                                     {"odbiorca", Value(55)},
                                     {"data", Value(data)},
                                     {"termin", Value(termin)},
                                     {"wartosc", Value(wartosc, 3)},
                                     {"vat", Value(vat, 3)},
                                     {"zaplacono", Value(zaplacono, 3)},
                                     {"magazyn", Value(1)},
                                     {"num_ewid", Value(faktura, 0)},
                                     {"time_rej", Value(t)}}));
  }
  // Number 9 of year 25 and num_ewid 77 are the same for each row, so tests tell these documents
  // apart by kind and date. OBRS rows must carry 77 and the same date and time.
  void vud_document(const char* rodzaj, Date data, double wartosc, double vat, double zaplacono,
                    DateTime t = {}) {
    ASSERT_TRUE(s().append_blank("FAKTS"));
    ASSERT_TRUE(s().replace("FAKTS", {{"nabywca", Value(55)},
                                      {"rodzaj", Value(rodzaj)},
                                      {"data", Value(data)},
                                      {"faktura", Value(9)},
                                      {"rok", Value(25)},
                                      {"wartosc", Value(wartosc, 3)},
                                      {"vat", Value(vat, 3)},
                                      {"zaplacono", Value(zaplacono, 3)},
                                      {"num_ewid", Value(77)},
                                      {"time_rej", Value(t)}}));
  }
  // ROZ as "system dokument pozostaje dni colour" lines, in the list's order.
  std::string listed() {
    // The colour is worked out from the row's own rest and days, so one string checks content,
    // order and colour together.
    std::string out;
    s().scan(*s().area(kRoz), [&] {
      out += txt(s(), kRoz, "system") + " " + text::alltrim(txt(s(), kRoz, "dokument")) + " " +
             text::alltrim(text::str(num(s(), kRoz, "pozostaje"), 10, 2)) + " " +
             trade::int_text(num(s(), kRoz, "dni")) + " " +
             std::to_string(receivable_colour(num(s(), kRoz, "pozostaje"), num(s(), kRoz, "dni"))) +
             "\n";
      return true;
    });
    return out;
  }
  // Months 1 to 12 have their own rows, found by a key two characters wide, and row 13 holds the
  // year's total. EXPECT is used because ASSERT cannot stand in a function that returns a value.
  double month(int m, const char* col) {
    EXPECT_TRUE(trade::seek_in(s(), kRozr, 1, Value(text::str(m, 2))));
    return num(s(), kRozr, col);
  }
};

TEST_F(ReceivablesTest, DocumentsOfBothSystemsWithTheirRestsTotalsAndMonths) {
  // Due on the very day of the clock: 0 days, yellow, part of the receivables but not yet of the
  // arrears.
  qel_document(1, 55, ymd(2026, 3, 1), ymd(2026, 3, 10), 123, 23, 0);
  // Without a due date the days run from the document date: 1 February to 10 March is 37. The rest
  // is 246 - 146 = 100.
  qel_document(2, 55, ymd(2026, 2, 1), Date(), 246, 46, 146);
  qel_document(3, 77, ymd(2026, 2, 1), Date(), 500, 0, 0);  // the buyer, not the payer
  qel_document(4, 55, ymd(2022, 6, 1), ymd(2022, 6, 1), 10, 0, 10);
  vud_document("V", ymd(2025, 12, 15), 50, 9.35, 50);
  // A document of kind K appears neither in the list nor in the December sales.
  vud_document("K", ymd(2025, 12, 16), 80, 0, 0);
  Receivables r(cx_, 55);
  EXPECT_EQ(r.caption(), "Rozrachunki - [55]  -  Jan Kowalski");
  r.read();
  EXPECT_TRUE(r.read_qel());
  EXPECT_TRUE(r.read_vud());
  const int yellow = rgb(255, 255, 0), red = rgb(255, 0, 0), grey = rgb(240, 240, 240);
  EXPECT_EQ(listed(), "QEL 000001/26/A 123.00 0 " + std::to_string(yellow) + "\n" +
                          "QEL 000002/26/A 100.00 37 " + std::to_string(red) + "\n" +
                          "VUD 000009/25/ 0.00 85 " + std::to_string(grey) + "\n" +
                          "QEL 000004/26/A 0.00 1378 " + std::to_string(grey) + "\n");
  // 123 + 100 = 223 is owed, and of that the 100 that is 37 days late is in arrears.
  EXPECT_DOUBLE_EQ(r.naleznosci(), 223);
  EXPECT_DOUBLE_EQ(r.zaleglosci(), 100);
  // Sales are counted net: 50 - 9.35 = 40.65 for December of last year, and 246 - 46 = 200 for
  // February of this one.
  EXPECT_DOUBLE_EQ(month(12, "rok1"), 40.65);
  EXPECT_DOUBLE_EQ(month(13, "rok1"), 40.65);
  EXPECT_DOUBLE_EQ(month(2, "rok"), 200);
  // 200 from February and 123 - 23 = 100 from March.
  EXPECT_DOUBLE_EQ(month(13, "rok"), 300);
  EXPECT_DOUBLE_EQ(month(6, "rok3") + month(13, "rok3"), 0);  // four years back counts nowhere
  // The car service's invoices do not stay open after the reading, although SetUp had opened them.
  EXPECT_FALSE(trade::is_open(s(), "FAKTS"));
}

TEST_F(ReceivablesTest, TheLinesOfTheChosenDocument) {
  // The invoice and its line share this time; it is part of what links them.
  const DateTime t = at(2026, 3, 1, 9);
  qel_document(1, 55, ymd(2026, 3, 1), ymd(2026, 3, 30), 123, 23, 0, t);
  goods(12345678, {{"kod_prod", Value("ABCDEFGHIJKLMNOP")}, {"nazwa", Value("Amortyzator")}});
  ASSERT_TRUE(s().append_blank("OBR"));
  ASSERT_TRUE(s().replace("OBR", {{"indeks", Value(12345678)},
                                  {"num_ewid", Value(1)},
                                  {"data", Value(ymd(2026, 3, 1))},
                                  {"time_rej", Value(t)},
                                  {"ilosc", Value(2.0, 3)},
                                  {"cenar", Value(50.0, 2)}}));
  const DateTime tv = at(2026, 3, 2, 10);
  vud_document("R", ymd(2026, 3, 2), 20, 0, 0, tv);
  // Two lines that differ in to_mb alone; the one with T is expected between > and <.
  for (const char* mb : {"", "T"}) {
    ASSERT_TRUE(s().append_blank("OBRS"));
    ASSERT_TRUE(s().replace("OBRS", {{"data", Value(ymd(2026, 3, 2))},
                                     {"num_ewid", Value(77)},
                                     {"time_rej", Value(tv)},
                                     {"kod", Value("OLEJ")},
                                     {"opis", Value("Olej ")},
                                     {"opis_2", Value(" 5W30")},
                                     {"ilosc", Value(1.0, 3)},
                                     {"n_ilosc", Value(0.5, 3)},
                                     {"cenar", Value(10.0, 2)},
                                     {"n_cenar", Value(2.0, 2)},
                                     {"to_mb", Value(mb)}}));
  }
  Receivables r(cx_, 55);
  r.read();
  // Gives F_ONE as one text line per row, trimmed, so that a row left over from the document shown
  // before would be noticed.
  auto lines = [&] {
    std::string out;
    s().scan(*s().area(kFOne), [&] {
      out += text::rtrim(txt(s(), kFOne, "oznaczenie")) + "|" +
             text::rtrim(txt(s(), kFOne, "nazwa")) + "|" +
             text::alltrim(text::str(num(s(), kFOne, "ilosc"), 8, 2)) + "|" +
             text::alltrim(text::str(num(s(), kFOne, "cena"), 8, 2)) + "\n";
      return true;
    });
    return out;
  };
  s().go_top(kRoz);  // the latest due date first: the QEL document
  r.lines();
  // The designation is cut at 20 characters: ten for the bracketed index, a space, and nine of the
  // sixteen letters of the code.
  EXPECT_EQ(lines(), "[12345678] ABCDEFGHI|Amortyzator|2.00|50.00\n");
  // lines() works on the current row of ROZ, so the move comes first.
  s().skip(1, kRoz);
  r.lines();
  // Quantity and price each add two fields: 1.0 + 0.5 = 1.50 and 10.00 + 2.00 = 12.00. The two
  // description parts are joined with a single space between them.
  EXPECT_EQ(lines(), "OLEJ|Olej 5W30|1.50|12.00\n>OLEJ<|Olej 5W30|1.50|12.00\n");
}

TEST_F(ReceivablesTest, WithoutTheCarServiceFolderOnlyThisSystemIsRead) {
  qel_document(1, 55, ymd(2026, 3, 1), ymd(2026, 3, 10), 123, 23, 0);
  // SetUp has already opened the car service, so the path is emptied and the open invoice table
  // closed as well.
  trade::set_var(cx_, "ser_pth", Value(""));
  s().close(s().area_of("FAKTS"));
  PokRozWindow w(cx_, 55);
  // The message comes from the constructor, before the window is shown or read.
  EXPECT_EQ(
      dialogs_->last().text,
      "Najpierw zdefiniuj położenie systemu WIN_VUD (prawy klawisz na guziku 'rezewacje')...");
  w.show();
  w.read();
  EXPECT_TRUE(w.findChild<QCheckBox*>("ch_qel")->isChecked());
  EXPECT_FALSE(w.findChild<QCheckBox*>("ch_vud")->isChecked());
  // The whole 123.00 is owed, but it falls due today, so the arrears stay at 0.00.
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_nal")->text(), "123.00");
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_zal")->text(), "0.00");
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Rozrachunki - [55]  -  Jan Kowalski"));
}

}  // namespace
}  // namespace qel::service::testing
