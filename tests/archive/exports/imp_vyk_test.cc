// Internal receipts taken from another installation: what the test lists
// and lists again, the stock raised and its cards made, the register times,
// a deleted import offered again, and the window driven with the keyboard.
#include <gmock/gmock.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include "archive/exports/imp_vyk.h"
#include "archive/exports/imp_vyk_window.h"
#include "import_fixture.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"

namespace qel::archive::testing {
namespace {

using exports::read_documents;
using exports::test_source;

std::vector<double> numbers(const std::vector<exports::SourceDoc>& docs) {
  std::vector<double> out;
  for (const auto& d : docs) out.push_back(d.num_ewid);
  return out;
}

TEST_F(ImportTest, AFolderWithoutTheTablesIsRefused) {
  testkit::TempDir empty;
  EXPECT_FALSE(exports::folder_holds_data(cx_, empty.path().string()));
  EXPECT_TRUE(exports::folder_holds_data(cx_, folder()));
  EXPECT_FALSE(test_source(cx_, empty.path().string()).ok);
  EXPECT_EQ(dialogs_->last().text, "Wskaż lepszy folder źródłowy - ten jest bez sensu...");
  // The folder is kept all the same.
  cx_.vars->set("vyk_imp_pth", Value("?"));
  shell::settings::read_group(cx_, shell::settings::groups::kVyken);
  EXPECT_EQ(cx_.vars->get("vyk_imp_pth").text(), empty.path().string());
}

TEST_F(ImportTest, TheListHoldsThePwsNotHereAndIsTheSameWhenTestedTwice) {
  source_pw(5, 1, {{{1, 2, 3}}});
  source_pw(6, 1, {{{1, 1, 3}}}, "RW");  // not a receipt
  source_pw(7, 2, {{{2, 4, 1.5}}});
  source_pw(8, 2, {{{2, 1, 1}}});
  entry(8, "PW", 2, "PW tutaj");  // same number and date here: present
  entry(7, "RW", 2, "RW tutaj");  // same number and date, another kind: not the same
  EXPECT_THAT(numbers(test_source(cx_, folder()).docs), ::testing::ElementsAre(5, 7));
  EXPECT_THAT(numbers(test_source(cx_, folder()).docs), ::testing::ElementsAre(5, 7));
}

TEST_F(ImportTest, ReadingRaisesTheStockAndAReadDocumentIsNotOfferedAgainUnlessDeleted) {
  goods(1);
  card(1, {{"stan", Value(2.0, 3)},
           {"stan_dp", Value(2.0, 3)},
           {"stan_wz", Value(20.0, 4)},
           {"cenaz", Value(10.0, 4)}});
  source_pw(5, 1, {{{1, 2, 4}}, {{9, 3, 2.5}}});
  source_pw(6, 1, {{{1, 1, 16}}});
  source_pw(7, 3, {});
  const auto listed = test_source(cx_, folder());
  ASSERT_EQ(listed.docs.size(), 3u);
  const DateTime stamp = clock_->now();
  EXPECT_EQ(read_documents(cx_, listed.docs), 3);
  EXPECT_EQ(dialogs_->last().text, "Ilość wczytanych dokumentów: 3");
  // An existing card raised, its average cost recomputed; a missing one made.
  EXPECT_EQ(mg(1, "stan"), 5);
  EXPECT_EQ(mg(1, "stan_dp"), 5);
  EXPECT_EQ(mg(1, "stan_wz"), 44);
  EXPECT_EQ(mg(1, "prm"), 3);
  EXPECT_EQ(mg(1, "prr_wz"), 24);
  EXPECT_NEAR(mg(1, "cenaz"), 8.8, 1e-9);
  EXPECT_EQ(mg(9, "stan"), 3);
  EXPECT_EQ(mg(9, "stan_dp"), 3);
  // Entries keep the source's numbers; the n-th is stamped n seconds before the start.
  std::vector<std::pair<double, double>> times;
  s().scan(*s().area("REJ"), [&] {
    if (text::alltrim(trade::txt(s(), "REJ", "rodzaj")) == "PW")
      times.emplace_back(
          trade::num(s(), "REJ", "num_ewid"),
          DateTime::seconds_between(trade::val(s(), "REJ", "time_rej").datetime(), stamp));
    return true;
  });
  EXPECT_THAT(
      times, ::testing::ElementsAre(std::pair{5.0, 1.0}, std::pair{6.0, 2.0}, std::pair{7.0, 3.0}));
  // The lines carry the stock after each.
  std::vector<double> after;
  s().scan(*s().area("OBR"), [&] {
    if (trade::num(s(), "OBR", "indeks") == 1) after.push_back(trade::num(s(), "OBR", "stan"));
    return true;
  });
  EXPECT_THAT(after, ::testing::ElementsAre(4, 5));
  EXPECT_TRUE(test_source(cx_, folder()).docs.empty());
  // Entry 6 deleted here: offered again.
  s().scan(*s().area("REJ"), [&] {
    if (trade::num(s(), "REJ", "num_ewid") == 6) s().delete_record("REJ");
    return true;
  });
  EXPECT_THAT(numbers(test_source(cx_, folder()).docs), ::testing::ElementsAre(6));
}

TEST_F(ImportTest, TheWindowIsDrivenWithTheKeyboard) {
  source_pw(5, 1, {{{1, 2, 4}}});
  source_pw(6, 2, {{{1, 1, 4}}});
  exports::ImpVykWindow w(cx_);
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Import danych"));
  auto* pth = w.findChild<ui::TextBox*>("pole_pth");
  auto* marker = w.findChild<QLabel*>("lbl_ok");
  auto* read = w.findChild<QPushButton*>("bt_read");
  ASSERT_TRUE(pth && marker && read);
  EXPECT_EQ(marker->text(), "brak");
  EXPECT_FALSE(read->isEnabled());
  pth->setFocus();
  for (QChar ch : QString::fromStdString(folder()))
    QTest::sendKeyEvent(QTest::Click, pth, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  EXPECT_EQ(marker->text(), "ok");
  auto* test = w.findChild<QPushButton*>("bt_test");
  test->setFocus();
  QTest::keyClick(test, Qt::Key_Space);
  auto* list = w.findChild<QTableWidget*>("lista");
  ASSERT_EQ(list->rowCount(), 2);
  EXPECT_EQ(list->item(1, 2)->text(), "6");
  EXPECT_EQ(list->item(0, 5)->text(), "PW 5");
  ASSERT_TRUE(read->isEnabled());
  read->setFocus();
  QTest::keyClick(read, Qt::Key_Space);
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(mg(1, "stan"), 3);
}

}  // namespace
}  // namespace qel::archive::testing
