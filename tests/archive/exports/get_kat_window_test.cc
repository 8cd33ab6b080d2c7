// The categories of internal documents: the first free code (hidden ones
// counted), the filters, the save of a new and of a typed existing code, a
// proposed code taken meanwhile, archiving, the choice, and the window
// driven offscreen with the keyboard.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include "archive/archive_fixture.h"
#include "archive/exports/categories.h"
#include "archive/exports/get_kat_window.h"
#include "archive/exports/register_exports.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"
#include "trade/documents/lookup_pickers.h"

namespace qel::archive::testing {
namespace {

using exports::CategoryModel;

// Categories are written straight into HIB_DEK, past the model, so tests can also set up archived
// ones or play another station.
class CategoriesTest : public ArchiveTest {
 protected:
  void category(const char* kind, double kod, const char* name, const char* zakres = "",
                bool archived = false) {
    ASSERT_TRUE(s().append_blank("HIB_DEK"));
    ASSERT_TRUE(s().replace("HIB_DEK", {{"symbol", Value(kind)},
                                        {"kod", Value(kod, 0)},
                                        {"nazwa", Value(name)},
                                        {"zakres", Value(zakres)},
                                        {"archiw", Value(archived ? "T" : "")}}));
  }
  // The order of the rows is kept, so the ElementsAre checks cover the sorting as well as the
  // content.
  static std::vector<double> codes(const CategoryModel& m) {
    std::vector<double> out;
    for (const auto& c : m.rows()) out.push_back(c.kod);
    return out;
  }
  void type(QWidget* w, const QString& text) {
    w->setFocus();
    for (QChar ch : text)
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
};

TEST_F(CategoriesTest, TheFirstFreeCodeCountsHiddenCategories) {
  // Each case uses its own kind, because the records of earlier cases stay in the table. ZW fills
  // the gap at 3. In WD, code 1 is archived and code 2 belongs to range S, so a model opened for W
  // lists neither, yet both are taken and 3 is proposed.
  struct {
    const char* kind;
    std::vector<std::tuple<double, const char*, bool>> held;  // code, range, archived
    double proposed;
  } cases[] = {{"ZW", {{1, "", false}, {2, "", false}, {4, "", false}}, 3},
               {"XX", {}, 1},
               {"WD", {{1, "", true}, {2, "S", false}}, 3}};
  for (const auto& c : cases) {
    for (const auto& [k, range, arch] : c.held) category(c.kind, k, "kat", range, arch);
    CategoryModel m(cx_, c.kind, "W");
    EXPECT_EQ(m.free_code(), c.proposed) << c.kind;
  }
}

TEST_F(CategoriesTest, TheRangeAndTheOptionsDecideTheList) {
  category("RW", 1, "salon", "S");
  category("RW", 2, "serwis", "W");
  category("RW", 3, "stary salon", "S", true);
  category("RW", 4, "zwykła");
  CategoryModel m(cx_, "RW", "S");
  EXPECT_THAT(codes(m), ::testing::ElementsAre(1));
  m.show_archived(true);
  EXPECT_THAT(codes(m), ::testing::ElementsAre(1, 3));
  // This option passes over the range and the archive mark, and also brings in category 4, which
  // has no range, and the seeded 9999.
  m.show_all(true);
  EXPECT_THAT(codes(m), ::testing::ElementsAre(1, 2, 3, 4, 9999));
  // Switching it off also clears the archived option set earlier: code 3 does not come back.
  m.show_all(false);
  EXPECT_THAT(codes(m), ::testing::ElementsAre(1));
}

TEST_F(CategoriesTest, SavingAddsReplacesAndNeverSharesAProposedCode) {
  category("PW", 1, "produkcja");
  CategoryModel m(cx_, "PW", "");
  auto f = m.start_new();
  ASSERT_TRUE(f);
  // The code is only a proposal and reserves nothing, so save() has to look again and return the
  // code it really used.
  EXPECT_EQ(f->kod, 2);
  // Another station saves code 2 meanwhile: this save takes the next free one.
  category("PW", 2, "z innego stanowiska");
  f->nazwa = "nowa";
  EXPECT_EQ(m.save(*f, true), 3);
  // A code typed over an existing one replaces that category.
  auto g = m.start_new();
  // Here the user changed the proposed code, so save() takes it as meant and overwrites category 1
  // instead of moving on to a free code.
  g->kod = 1;
  g->nazwa = "produkcja własna";
  // The account is typed in small letters and is expected back in capitals.
  g->konto_4 = "123-abcd-efghij";
  EXPECT_EQ(m.save(*g, true), 1);
  ASSERT_EQ(m.rows().front().kod, 1);
  EXPECT_EQ(m.rows().front().nazwa, "produkcja własna");
  EXPECT_EQ(m.rows().front().konto_4, "123-ABCD-EFGHIJ");
  EXPECT_THAT(codes(m), ::testing::ElementsAre(1, 2, 3, 9999));
  // An empty description is refused.
  auto h = m.start_new();
  // The description was left empty; 0 is the answer for nothing saved, and real codes start at 1.
  EXPECT_EQ(m.save(*h, true), 0);
  EXPECT_EQ(dialogs_->last().text, "Nie założyłem, za mało danych");
}

TEST_F(CategoriesTest, ArchivingNeedsTheRightAndAnArchivedOneIsNotChosen) {
  category("MM", 5, "do klienta");
  CategoryModel m(cx_, "MM", "");
  ASSERT_EQ(m.rows().front().kod, 5);
  cx_.vars->set("has_status", Value("S"));
  EXPECT_FALSE(m.archive(0));
  EXPECT_EQ(dialogs_->last().text, "Brak uprawnień...");
  cx_.vars->set("has_status", Value("A"));
  // The answer is queued before the call because archive() asks for confirmation.
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_TRUE(m.archive(0));
  EXPECT_THAT(codes(m), ::testing::ElementsAre(9999));
  // Row numbers follow the current filter: with archived ones shown, 5 is row 0 again and 9999
  // moves to row 1.
  m.show_archived(true);
  // A known value is set beforehand to show that a refused choice leaves the variable alone.
  cx_.vars->set("glob_odb", Value(7));
  EXPECT_FALSE(m.choose(0));
  EXPECT_EQ(var("glob_odb"), 7);
  ASSERT_TRUE(m.choose(1));  // the seeded 9999
  EXPECT_EQ(var("glob_odb"), 9999);
  EXPECT_EQ(cx_.vars->get("glob_nazwa_1").text(), "DOKUMENT MM");
  EXPECT_EQ(cx_.vars->get("glob_nip").text(), "");
}

TEST_F(CategoriesTest, TheWindowIsDrivenWithTheKeyboard) {
  category("RW", 1, "salon", "S");
  exports::GetKatWindow w(cx_, "RW", "S");
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Kategorie dokumentów - dokumenty RW"));
  auto* grid = w.findChild<QTableWidget*>("Grid1");
  ASSERT_EQ(grid->rowCount(), 1);
  auto* all = w.findChild<QCheckBox*>("chk_all");
  all->setFocus();
  QTest::keyClick(all, Qt::Key_Space);
  // The second row is the seeded 9999, which the range S had kept out.
  EXPECT_EQ(grid->rowCount(), 2);
  auto* nowa = w.findChild<QPushButton*>("bt_nowa");
  nowa->setFocus();
  QTest::keyClick(nowa, Qt::Key_Space);
  auto* kod = w.findChild<ui::TextBox*>("pole_kod");
  EXPECT_EQ(kod->value(), "2");
  // While a new category is being entered the button is off, so a second one cannot be started
  // over it.
  EXPECT_FALSE(nowa->isEnabled());
  type(w.findChild<ui::TextBox*>("pole_nazwa"), QString::fromUtf8("Wydanie na serwis"));
  auto* serwis = w.findChild<QCheckBox*>("chk_serwis");
  serwis->setFocus();
  QTest::keyClick(serwis, Qt::Key_Space);
  auto* zapisz = w.findChild<QPushButton*>("bt_zapisz");
  zapisz->setFocus();
  QTest::keyClick(zapisz, Qt::Key_Space);
  EXPECT_FALSE(zapisz->isEnabled());
  EXPECT_FALSE(serwis->isEnabled());
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->item(1, 1)->text(), QString::fromUtf8("Wydanie na serwis"));
  // The saved category becomes the current row, between 1 and 9999, so Return chooses it without
  // any moving about.
  EXPECT_EQ(grid->currentRow(), 1);
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(var("glob_odb"), 2);
  // A fresh model for range W lists only code 2, which shows that the service box was stored as
  // that range.
  CategoryModel m(cx_, "RW", "W");
  EXPECT_THAT(codes(m), ::testing::ElementsAre(2));
}

TEST_F(CategoriesTest, TheSharedProcedureOpensThePicker) {
  // Registration has to come before the call, since znajdz_kat() is given only the context and
  // must find the picker through it; windowless mode keeps the picker from waiting for a user.
  exports::register_exports(cx_.registry());
  ui::set_windowless(true);
  trade::znajdz_kat(cx_, "PW", "");
  EXPECT_THAT(shown_texts(),
              ::testing::Not(::testing::Contains(::testing::HasSubstr("nie jest jeszcze"))));
}

}  // namespace
}  // namespace qel::archive::testing
