// The order's and the operation's actions of the production orders window:
// closing an order (asked once, RW and RWK gone at once), the technology
// card printed to PDF with every row's code read back from its barcode and
// its pictures erased after, and the hand-overs to the issue, picking,
// card and receipt windows with the current order and operation.
#include "production/orders/order_actions.h"

#include <QPushButton>
#include <QTest>
#include <map>
#include <set>
#include <sstream>

#include "platform/device/printers.h"
#include "platform/ui/print_destination.h"
#include "platform/ui/window_registry.h"
#include "production/orders/jux_zlec_window.h"
#include "production/production_fixture.h"
#include "shell/lib/tech_card.h"
#include "shell/services/state.h"
#include "testkit/temp_dir.h"

namespace qel::production {
namespace {

namespace fs = std::filesystem;

class Actions : public testing::ProductionTest {
 protected:
  JuxZlecWindow* open() {
    EXPECT_TRUE(jux_zlec(cx_, 1));
    auto* w = cx_.windows->find_as<JuxZlecWindow>("zlec_obj");
    if (w) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    return w;
  }
  QPushButton* button(JuxZlecWindow* w, const char* n) { return w->findChild<QPushButton*>(n); }
  size_t pictures() {
    size_t n = 0;
    std::error_code ec;
    if (fs::exists(dir_.path() / "doks", ec))
      for (const auto& e : fs::directory_iterator(dir_.path() / "doks"))
        n += e.path().filename().string().rfind("tmp_", 0) == 0;
    return n;
  }
};

TEST_F(Actions, ClosingAFinishedOrder) {
  order(7);
  operation(7, 1, 500, 2, 2);
  operation(7, 2, 500, 1, 1);
  order(8);
  operation(8, 1, 500, 1, 2);  // more received than planned: not finished
  JuxZlecWindow* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(button(w, "bt_zamknij")->isEnabled());
  EXPECT_TRUE(button(w, "bt_rw")->isEnabled());
  dialogs->answer(ui::Answer::No);
  button(w, "bt_zamknij")->click();
  EXPECT_EQ(dialogs->last().text, "Czy rzeczywiście chcesz już zamknąć zlecenie nr: 7");
  EXPECT_EQ(dialogs->last().title, "Na pewno?");
  EXPECT_TRUE(w->model().order().open);
  dialogs->answer(ui::Answer::Yes);
  button(w, "bt_zamknij")->click();
  ASSERT_TRUE(trade::seek_in(s(), "ZLC", 2, Value(text::str(7, 6))));
  EXPECT_EQ(trade::txt(s(), "ZLC", "status"), "Z");
  EXPECT_EQ(trade::val(s(), "ZLC", "time_kon").datetime(), clock_->now());
  for (const char* b : {"bt_rw", "bt_rwk", "bt_zamknij", "bt_nowy", "bt_usun"})
    EXPECT_FALSE(button(w, b)->isEnabled()) << b << " at once after closing";
  w->model().szukaj("8");
  EXPECT_FALSE(w->model().order().can_close);
}

TEST_F(Actions, TheHandOversGetTheCurrentOrderAndOperation) {
  order(9);  // no operations: the pseudo-operation 0
  std::map<std::string, std::vector<Value>> got;
  for (const char* n : {"ser_rw", "get_mat", "jux_info", "jux_pw"})
    stand_in(n, [&got, n](std::vector<Value>& a) { got[n] = a; });
  JuxZlecWindow* w = open();
  ASSERT_NE(w, nullptr);
  for (const char* b : {"bt_rw", "bt_pobierz", "bt_info", "bt_pw"}) button(w, b)->click();
  ASSERT_EQ(got["ser_rw"].size(), 6u);
  EXPECT_EQ(got["ser_rw"][0].text(), "RW");
  EXPECT_EQ(got["ser_rw"][1].text(), "P");
  EXPECT_EQ(got["ser_rw"][2].number(), 9);
  EXPECT_EQ(got["ser_rw"][5].number(), 0);
  ASSERT_EQ(got["get_mat"].size(), 6u);
  EXPECT_EQ(got["get_mat"][0].number(), 9);
  EXPECT_EQ(got["get_mat"][1].number(), 0);
  for (const char* n : {"jux_info", "jux_pw"}) {
    ASSERT_EQ(got[n].size(), 2u) << n;
    EXPECT_EQ(got[n][0].number(), 9) << n;
    EXPECT_EQ(got[n][1].number(), 0) << n;
  }
}

// The card's PDF, rendered to pictures and read by a barcode reader: every
// row's code is there; the picture files are gone afterwards.
TEST_F(Actions, TheTechnologyCardCarriesEveryRowsCode) {
  component(500, 40, 0.2);
  goods(40, {{"nazwa", Value("Klej")}});
  order(7);
  operation(7, 1, 500, 5, 0, {{"operacja", Value(321, 0)}, {"opis", Value("Klejenie")}});
  shell::services::state(cx_).printers =
      std::make_shared<device::FixedPrinterList>(std::vector<device::PrinterInfo>{});
  testkit::TempDir out;
  const fs::path pdf = out / "karta.pdf";
  JuxZlecWindow* w = open();
  ASSERT_NE(w, nullptr);
  dialogs->reply(ui::pdf_destination(pdf));
  button(w, "bt_karta")->click();
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(pictures(), 0u) << "the pictures are erased";
  std::string text;
  testkit::run_command("pdftotext -layout " + pdf.string() + " -", &text);
  EXPECT_NE(text.find("Klejenie"), std::string::npos) << text;
  EXPECT_NE(text.find("1,000"), std::string::npos) << "0.2 per unit for 5";
  std::string codes;
  testkit::run_command("cd " + out.path().string() + " && pdftoppm -r 200 -png karta.pdf page && " +
                           "zbarimg -q page*.png",
                       &codes);
  std::set<std::string> read;
  std::istringstream lines(codes);
  for (std::string l; std::getline(lines, l);)
    if (l.rfind("EAN-13:", 0) == 0) read.insert(l.substr(7));
  for (double ind : {10.0, 20.0, 30.0, 40.0}) {
    const std::string code = shell::lib::internal_code(ind);
    bool found = false;
    for (const std::string& r : read) found |= r.rfind(code, 0) == 0;
    EXPECT_TRUE(found) << code << " in " << codes;
  }
  // A cancelled dialog leaves no picture either.
  dialogs->cancel();
  button(w, "bt_karta")->click();
  EXPECT_EQ(pictures(), 0u);
  EXPECT_EQ(s().area_of("K_TCH"), 0);
}

}  // namespace
}  // namespace qel::production
