// The warehouse definition and the warehouse names, driven through their windows.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "data/open/open_test_kit.h"
#include "data/warehouses/def_mags_window.h"
#include "data/warehouses/mag_name_window.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"

namespace qel::data {
namespace {

class DefMags : public testing::OpenTest {
 protected:
  void list(std::initializer_list<int> numbers) {
    for (int n : numbers) add("MAGAZYNY", {{"magazyn", Value(n)}, {"nazwa", Value("jest")}});
  }
  std::vector<std::pair<int, std::string>> rows() {
    std::vector<std::pair<int, std::string>> out;
    auto t =
        store::Table::open(data_file(cx_, "MAGAZYNY.DBF"), store::OpenMode::Shared, cx_.errors());
    for (uint32_t r = 1; t && r <= t->record_count(); ++r) {
      t->read(r);
      if (!t->deleted())
        out.emplace_back(static_cast<int>(t->get(0).number()), text::rtrim(t->get(1).text()));
    }
    return out;
  }
  void click(DefMagsWindow& w, int n) { QTest::mouseClick(w.button(n), Qt::LeftButton); }
  void koniec(DefMagsWindow& w) {
    QTest::mouseClick(w.findChild<QPushButton*>("bt_end"), Qt::LeftButton);
  }
  bool version_there() { return data_file_exists(cx_, "VERSION.MEM"); }
};

TEST_F(DefMags, AddsTheChosenNumbersInAscendingOrder) {
  list({3});
  ASSERT_TRUE(version_there());
  DefMagsWindow w(cx_);
  w.show();
  EXPECT_EQ(w.windowTitle().toStdString(), "Definiowanie magazynów");
  for (int n : {1, 3}) {
    EXPECT_FALSE(w.button(n)->isEnabled()) << n;
    EXPECT_EQ(w.button(n)->text().toStdString(), std::to_string(n));
  }
  EXPECT_TRUE(w.button(2)->isEnabled());
  EXPECT_EQ(w.button(99)->text().toStdString(), "99");
  EXPECT_EQ(s().used_areas().size(), 0u) << "the list is closed again";

  click(w, 5);
  click(w, 2);
  EXPECT_NE(w.button(5)->styleSheet(), "") << "a chosen button is green";
  dialogs_->answer(ui::Answer::Yes);
  koniec(w);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(
      rows(),
      (std::vector<std::pair<int, std::string>>{
          {1, "Magazyn podstaw"}, {3, "jest"}, {2, "Magazyn nr.  2"}, {5, "Magazyn nr.  5"}}));
  ASSERT_EQ(dialogs_->shown().size(), 2u);
  EXPECT_EQ(dialogs_->shown()[0].text, "Czy rzeczywiście chcesz utworzyć wskazane magazyny?");
  EXPECT_EQ(dialogs_->shown()[0].title, "Zakładanie nowego magazynu");
  EXPECT_EQ(dialogs_->shown()[1].text, "Założyłem, teraz skorzystaj z opcji weryfikacja struktur");
  EXPECT_EQ(dialogs_->shown()[1].title, "Gotowe...");
  EXPECT_FALSE(version_there());
}

TEST_F(DefMags, ChoosingTwiceLeavesNothingChosen) {
  DefMagsWindow w(cx_);
  w.show();
  click(w, 7);
  click(w, 7);
  EXPECT_EQ(w.button(7)->styleSheet(), "");
  click(w, 1);
  EXPECT_EQ(w.model().chosen_count(), 0) << "a disabled button cannot be chosen";
  koniec(w);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(dialogs_->shown().empty()) << "no question without a choice";
  EXPECT_TRUE(version_there());
}

TEST_F(DefMags, NoChangesNothing) {
  DefMagsWindow w(cx_);
  w.show();
  click(w, 4);
  dialogs_->answer(ui::Answer::No);
  koniec(w);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(rows().size(), 1u);
  EXPECT_TRUE(version_there());
}

TEST_F(DefMags, DropsNumberZeroWhenItAdds) {
  list({0});
  DefMagsWindow w(cx_);
  click(w, 9);
  dialogs_->answer(ui::Answer::Yes);
  koniec(w);
  EXPECT_EQ(rows(), (std::vector<std::pair<int, std::string>>{{1, "Magazyn podstaw"},
                                                              {9, "Magazyn nr.  9"}}));
}

TEST_F(DefMags, WithoutTheListEveryButtonReadsOne) {
  std::filesystem::remove(data_file(cx_, "MAGAZYNY.DBF"));
  DefMagsWindow w(cx_);
  for (int n : {1, 50, 99}) {
    EXPECT_EQ(w.button(n)->text().toStdString(), "01");
    EXPECT_TRUE(w.button(n)->isEnabled());
  }
}

TEST_F(DefMags, AListInUseElsewhereReportsFailureAndAddsNothing) {
  DefMagsWindow w(cx_);
  auto other =
      store::Table::open(data_file(cx_, "MAGAZYNY.DBF"), store::OpenMode::Shared, cx_.errors());
  ASSERT_TRUE(other);
  click(w, 12);
  dialogs_->answer(ui::Answer::Yes);
  koniec(w);
  other.reset();
  EXPECT_EQ(rows().size(), 1u);
  EXPECT_NE(dialogs_->last().text.find("nie założyłem"), std::string::npos)
      << dialogs_->last().text;
  for (const auto& sh : dialogs_->shown()) EXPECT_NE(sh.text.rfind("Założyłem", 0), 0u);
  EXPECT_TRUE(version_there()) << "nothing changed, the data still match the version";
}

class MagName : public testing::DataTest {
 protected:
  vars::VarStore saved() {
    vars::VarStore v;
    EXPECT_TRUE(v.restore(data_file(cx_, "MAGAZYNY.MEM")));
    return v;
  }
};

TEST_F(MagName, ProposesTheLineForAWarehouseWithoutAName) {
  MagNameWindow w(cx_, 7);
  EXPECT_EQ(w.windowTitle().toStdString(), "Podaj nazwę tego magazynu");
  EXPECT_EQ(w.findChild<QLabel*>("lbl_numer")->text().toStdString(), "Magazyn nr:  7");
  EXPECT_EQ(w.name_box()->value(), "Magazyn nr:  7");
  EXPECT_FALSE(w.window_style().close_box);

  cx_.vars->declare("nmg_12", Value("Hurtownia"));
  MagNameWindow named(cx_, 12);
  EXPECT_EQ(named.name_box()->value(), "Hurtownia");
}

TEST_F(MagName, GotoweSavesAllHundredNames) {
  cx_.vars->declare("nmg_03", Value("Sklep"));
  MagNameWindow w(cx_, 7);
  w.show();
  w.name_box()->set_value("Magazyn łódzki");
  QTest::mouseClick(w.findChild<QPushButton*>("bt_ok"), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(cx_.vars->get("nmg_07").text(), "Magazyn łódzki");
  vars::VarStore v = saved();
  EXPECT_EQ(v.size(), 100u);
  EXPECT_EQ(v.get("nmg_07").text(), "Magazyn łódzki");
  EXPECT_EQ(v.get("nmg_03").text(), "Sklep");
  EXPECT_EQ(v.get("nmg_00").text(), "");
  EXPECT_EQ(v.get("nmg_99").text(), "");

  MagNameWindow again(cx_, 7);
  again.name_box()->set_value("");
  again.gotowe();
  EXPECT_EQ(saved().get("nmg_07").text(), "");
  MagNameWindow next(cx_, 7);
  EXPECT_EQ(next.name_box()->value(), "Magazyn nr:  7");
}

TEST_F(MagName, RezygnacjaChangesNothingAndTabSkipsIt) {
  MagNameWindow w(cx_, 2);
  auto* cancel = w.findChild<QPushButton*>("bt_end");
  EXPECT_FALSE(cancel->focusPolicy() & Qt::TabFocus);
  w.show();
  w.name_box()->set_value("Nowa");
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(cx_.vars->exists("nmg_02"));
  EXPECT_FALSE(data_file_exists(cx_, "MAGAZYNY.MEM"));
}

}  // namespace
}  // namespace qel::data
