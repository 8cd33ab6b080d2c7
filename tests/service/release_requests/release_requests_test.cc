// Car-release requests: which are listed in which mode and for which sites,
// what a comment and the store's acceptance append, and the window.
#include "service/release_requests/release_requests.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "../service_fixture.h"
#include "platform/text/format.h"
#include "service/release_requests/zam_sa_window.h"
#include "testkit/qt/close_windows.h"
#include "testkit/qt/keyboard.h"

namespace qel::service::testing {
namespace {

using trade::num;
using trade::txt;

// Checks the list of car-release requests, the texts appended to a request and the window over
// both, using records put straight into ZMW. The fixture fixes the clock and the user's name
// because appended comments are signed with them. Each test adds its requests before it builds
// ReleaseRequests or ZamSaWindow, and reads the result back from the list or from ZMW itself.
class ReleaseRequestsTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so the failure has to
    // be tested here before the context is used.
    if (HasFatalFailure()) return;
    clock_->set(*DateTime::from_parts(2026, 3, 10, 14, 5, 9));
    cx_.vars->set("has_imie", Value("Jan"));
    cx_.vars->set("has_nazwisko", Value("Nowak"));
    cx_.vars->set("has_prac", Value(12));
    // The requests in a substitute of the vehicle-sales database, opened as the main window does.
    ASSERT_TRUE(open_release_requests());
  }
  void TearDown() override {
    // Windows built on cx_ are closed while the base fixture has not yet torn down.
    testkit::close_open_windows();
    ServiceTest::TearDown();
  }
  // The time is the same for every request, so it cannot decide the order of the list. The order
  // number is 700 plus the position, so request 1 shows as 701. Fields in more are added after the
  // defaults.
  void request(double pozycja, const char* status, double serwis, const trade::Fields& more = {}) {
    trade::Fields f = {{"pozycja", Value(pozycja, 0)},
                       {"status", Value(status)},
                       {"serwis", Value(serwis, 0)},
                       {"marka", Value("Skoda")},
                       {"model", Value("Fabia")},
                       {"zamowienie", Value(700 + pozycja, 0)},
                       {"time_rej", Value(*DateTime::from_parts(2026, 3, 1, 8, 0, 0))}};
    f.insert(f.end(), more.begin(), more.end());
    ASSERT_TRUE(s().append_blank("ZMW"));
    ASSERT_TRUE(s().replace("ZMW", f));
  }
  std::string listed() {
    std::string out;
    s().scan(*s().area(kReleaseList), [&] {
      if (!out.empty()) out += " ";
      // The comma operator appends first and then yields true, which lets the scan go on to the
      // next record.
      return out += trade::int_text(num(s(), kReleaseList, "pozycja")), true;
    });
    return out;
  }
};

TEST_F(ReleaseRequestsTest, ModesAndSitesDecideWhatIsListed) {
  request(1, "NEW", 1);
  request(2, "AKT", 2);
  request(3, "NEW", 3);
  request(4, "AKT", 0);
  request(5, "NEW", 9);
  request(6, "ZAM", 1);
  // With sites "12" the requests of sites 1 and 2 are listed, and also those with site 0 and 9;
  // request 3 of site 3 drops out. NEW gives 5 and 1, AKT gives 4 and 2, hence "5 1 4 2". After
  // the switch only request 6, with status ZAM, remains.
  struct Case {
    const char* sites;
    bool all;
    const char* want;
  } cases[] = {// new before in work; equal keys come latest record first
               {"12", false, "5 1 4 2"},
               {"", false, "5 3 1 4 2"},
               {"12", true, "6"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sites);
    cx_.vars->set("serwis_trg", Value(c.sites));
    // The model is built again for each case, after the variable is set, and starts in the
    // in-progress mode.
    ReleaseRequests m(cx_);
    if (c.all) m.zmien_zakres();
    EXPECT_EQ(m.heading(), c.all ? "WSZYSTKIE ZAMÓWIENIA" : "ZAMÓWIENIA W TOKU");
    EXPECT_EQ(listed(), c.want);
  }
  EXPECT_TRUE(site_listed("12", 0));
  EXPECT_FALSE(site_listed("12", 3));
}

TEST_F(ReleaseRequestsTest, ACommentAndTheAcceptanceAreAppended) {
  request(1, "NEW", 1,
          {{"koment", Value("start")}, {"typ_zam", Value("E")}, {"platne", Value("B")}});
  ReleaseRequests m(cx_);
  ReleaseDetails d = m.current();
  EXPECT_EQ(d.typ, "Ekspres");
  EXPECT_EQ(d.platne, "bezpłatne");
  EXPECT_EQ(d.accept_caption, "Akceptacja - QEL");
  ASSERT_EQ(m.dodaj_komentarz("koła w bagażniku"), ReleaseRequests::Step::Done);
  // The record pointer is placed explicitly before each read from ZMW, so the check does not
  // depend on where the model left it.
  s().go_top("ZMW");
  EXPECT_EQ(txt(s(), "ZMW", "koment"),
            "start\r----------\rkoła w bagażniku\r - Jan Nowak - 2026.03.10 14:05:09");
  EXPECT_EQ(num(s(), "ZMW", "prac_upd"), 12);
  // The update time is kept before the clock moves by a minute; otherwise an acceptance that
  // rewrote it would leave an equal value and pass unnoticed.
  const Value upd = trade::val(s(), "ZMW", "time_upd");
  clock_->advance(60000);
  ASSERT_EQ(m.akceptacja("gotowe"), ReleaseRequests::Step::Done);
  s().go_top("ZMW");
  EXPECT_EQ(txt(s(), "ZMW", "koment"),
            "start\r----------\rkoła w bagażniku\r - Jan Nowak - 2026.03.10 14:05:09"
            "\r----------\rgotowe\rAkceptacja (QEL) - Jan Nowak - 2026.03.10 14:06:09");
  EXPECT_EQ(trade::val(s(), "ZMW", "time_upd"), upd);
  // Acceptance leaves the status and the update time as they were and records the user instead.
  // The request therefore stays in the in-progress list, while a second acceptance is no longer
  // offered.
  EXPECT_EQ(txt(s(), "ZMW", "status"), "NEW");
  EXPECT_EQ(text::rtrim(txt(s(), "ZMW", "user_qel")), "JAN");
  d = m.current();
  EXPECT_FALSE(d.may_accept);
  EXPECT_EQ(d.accept_caption, "Akceptacja");
  EXPECT_EQ(listed(), "1");
  // Text of spaces alone counts as empty.
  EXPECT_EQ(m.dodaj_komentarz("  "), ReleaseRequests::Step::Empty);
  EXPECT_EQ(last_text(), "Nie zauważyłem, żebyś cokolwiek napisał...");
}

TEST_F(ReleaseRequestsTest, ARequestAcceptedElsewhereIsNotAcceptedTwice) {
  request(1, "NEW", 1);
  ReleaseRequests m(cx_);
  s().go_top("ZMW");
  // The record changes after the model has loaded it. The refusal shows that akceptacja looks at
  // the stored record again and does not rely on what it displayed; the other user's comment
  // survives.
  s().replace("ZMW", {{"time_qel", Value(*DateTime::from_parts(2026, 3, 10, 13, 0, 0))},
                      {"koment", Value("przyjęte")}});
  EXPECT_EQ(m.akceptacja(""), ReleaseRequests::Step::Refused);
  s().go_top("ZMW");
  EXPECT_EQ(txt(s(), "ZMW", "koment"), "przyjęte");
}

TEST_F(ReleaseRequestsTest, TheWindowCommentsFromTheKeyboard) {
  request(1, "AKT", 1);
  ZamSaWindow w(cx_);
  w.show();
  EXPECT_EQ(w.findChild<QLabel*>("lab_zam")->text(), "701");
  auto* box = w.findChild<QPlainTextEdit*>("pole_kom");
  ASSERT_TRUE(testkit::focus(box));
  // Keys are sent one UTF-16 unit at a time, which suits these Polish letters because each fits in
  // one unit.
  for (QChar ch : QString::fromUtf8("Żółte"))
    QTest::sendKeyEvent(QTest::Click, box, testkit::key_of(ch), QString(ch), Qt::NoModifier);
  QTest::mouseClick(w.findChild<QPushButton*>("bt_koment"), Qt::LeftButton);
  EXPECT_TRUE(box->toPlainText().isEmpty());
  s().go_top("ZMW");
  EXPECT_NE(txt(s(), "ZMW", "koment").find("\rŻółte\r - Jan Nowak - "), std::string::npos);
  EXPECT_FALSE(w.findChild<QPushButton*>("bt_otworz")->isEnabled());
  // The only request is AKT, which the other mode does not list, so nothing is left to accept and
  // the button goes grey.
  QTest::mouseClick(w.findChild<QPushButton*>("bt_zakres"), Qt::LeftButton);
  EXPECT_EQ(w.findChild<QLabel*>("lbl_lista")->text(), QString::fromUtf8("WSZYSTKIE ZAMÓWIENIA"));
  EXPECT_FALSE(w.findChild<QPushButton*>("bt_akcept")->isEnabled());
}

}  // namespace
}  // namespace qel::service::testing
