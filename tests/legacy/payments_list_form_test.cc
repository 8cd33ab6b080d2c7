// The payments list of a document, shown by pok_wpl as the class lista_wpl
// under the offscreen platform: its caption, its seven columns, its rows and
// the work table that lives only while it is shown.
#include "legacy/payments_list_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "legacy/register_legacy.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/ui/ui_testkit.h"
#include "trade/documents/payments.h"
#include "trade/register_trade.h"
#include "trade/trade_fixture.h"

namespace qel::legacy {
namespace {

namespace uit = ui::testing;

// Opens the payments list through trade::pok_wpl, as a program user would, and compares what the
// window showed. The window is modal, so a test cannot look at it after the call returns. Instead
// show() queues a callback that runs while the window is open, copies everything into a Shown and
// presses Escape. The tests then compare plain strings, when the window and its work table are
// already gone.
struct Shown {
  std::string caption;
  std::vector<std::string> headers;
  std::vector<std::vector<std::string>> rows;
  bool on_top = false;
  // Taken while the window is open; after the call the same file must be missing.
  bool work_table = false;
};

class PaymentsList : public trade::testing::TradeTest {
 protected:
  // The base fixture has to come first, because the rows below are written to its tables. The user
  // code JK also names the work table, wpl_JK.dbf.
  void SetUp() override {
    TradeTest::SetUp();
    register_legacy(cx_.registry());
    cx_.vars->set("has_user", Value("JK"));
    row("KODY", {{"kod", Value("JK")}, {"imie", Value("Jan")}, {"nazwisko", Value("Kowalski")}});
    // The customer's name is kept in four parts. The third is empty, which gives the two spaces
    // before Radom in the expected caption.
    row("ODB", {{"kod", Value(12)},
                {"nazwa_1", Value("Auto ")},
                {"nazwa_2", Value("Serwis")},
                {"nazwa_3", Value("")},
                {"nazwa_4", Value("Radom ")}});
    // The payer 12 leads to the customer above. Number 45, year 24 and suffix _01 become 45/24/_01
    // in the caption.
    row("FAKT", {{"faktura", Value(45)},
                 {"rok", Value(24)},
                 {"opis", Value("_01")},
                 {"data", Value(day_)},
                 {"platnik", Value(12)}});
  }
  // Adds a blank row and fills it. A failed ASSERT returns only from this helper, so the calling
  // test goes on with its failure recorded.
  void row(const char* alias, const trade::Fields& f) {
    ASSERT_TRUE(s().append_blank(alias)) << alias;
    ASSERT_TRUE(s().replace(alias, f)) << alias << " " << cx_.errors().last().message;
  }
  // Gives a payment the keys that tie it to a document: the number, the day and the hour. The
  // remaining values are the same for all payments, so that only these keys and the amount tell
  // them apart.
  void payment(double ne, const char* godz, double kwota) {
    row("WPL", {{"magazyn", Value(1)},
                {"num_ewid", Value(ne)},
                {"data_dok", Value(day_)},
                {"godz_dok", Value(godz)},
                {"kwota", Value(kwota)},
                {"data", Value(day_)},
                {"godzina", Value("10:15:00")},
                {"kierunek", Value("P")},
                {"opis", Value("gotówka")}});
  }
  Shown show(double ne) {
    Shown got;
    uit::ModalGuard guard;
    // Queued before the call because pok_wpl blocks until the window closes. A zero timer fires
    // once an event loop runs, which here is the window's own.
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<PaymentsListForm*>(QApplication::activeModalWidget());
      // ASSERT needs a function returning void, so it can stand in this lambda but not in show()
      // itself.
      ASSERT_NE(form, nullptr);
      got.caption = form->windowTitle().toStdString();
      got.on_top = form->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      got.work_table = std::filesystem::exists(dir_.path() / "wpl_JK.dbf");
      QAbstractItemModel* m = form->grid()->model();
      for (int c = 0; c < m->columnCount(); ++c)
        got.headers.push_back(m->headerData(c, Qt::Horizontal).toString().toStdString());
      for (int r = 0; r < m->rowCount(); ++r) {
        got.rows.emplace_back();
        for (int c = 0; c < m->columnCount(); ++c)
          got.rows.back().push_back(m->index(r, c).data().toString().toStdString());
      }
      // Escape ends the modal loop, lets pok_wpl return and so lets show() return too.
      QTest::keyClick(form, Qt::Key_Escape);
    });
    // The hour is passed with blanks around it while the payments store "10:00"; they must still
    // match.
    trade::pok_wpl(cx_, "FAKT", 1, ne, day_, " 10:00 ");
    return got;
  }
  // One day shared by the invoice, the payments and the call, so a payment is never left out
  // because of its date.
  Date day_ = *Date::from_ymd(2024, 3, 4);
};

TEST_F(PaymentsList, ADocumentWithoutPaymentsShowsAnEmptyGrid) {
  const Shown got = show(8);
  EXPECT_EQ(got.caption, "45/24/_01 z dnia: 2024.03.04  dla: Auto Serwis  Radom");
  EXPECT_TRUE(got.on_top);
  EXPECT_EQ(got.headers, (std::vector<std::string>{"Kwota", "Dnia", "Data rej.", "Godz.rej.",
                                                   "Rodz.", "Podstawa", "Rejestrował"}));
  EXPECT_TRUE(got.rows.empty());
  EXPECT_TRUE(got.work_table) << "the payments are copied into the user's work table";
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "wpl_JK.dbf")) << "deleted afterwards";
}

// Of four payments two belong to document 8 at 10:00. The third differs in its hour and the fourth
// in its number, so the list must compare both.
TEST_F(PaymentsList, PaymentsOfTheDocumentAndTimeOnly) {
  payment(8, "10:00", 50);
  payment(8, "10:00", 25.5);
  payment(8, "11:00", 99);  // another document of the same number and day
  payment(9, "10:00", 77);
  const Shown got = show(8);
  // Stops the test before rows are indexed that may not exist.
  ASSERT_EQ(got.rows.size(), 2u);
  EXPECT_EQ(got.rows[0][0], "50.00");
  EXPECT_EQ(got.rows[1][0], "25.50");
  // Trailing blanks are cut off before comparing, so padding of the text field does not matter.
  EXPECT_EQ(text::rtrim(got.rows[0][5]), "gotówka");
  EXPECT_EQ(got.rows[0][6], trade::kUnknownUser) << "the payments table keeps no user";
}

}  // namespace
}  // namespace qel::legacy
