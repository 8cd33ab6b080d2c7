// The kit definition window: rows loaded with their names and stock, an
// index looked up at every keystroke, the kit's own index locking its
// quantity, a pick's stock, the save's order and count, rows past the 100
// places kept, and the printout of one kit or all read back from its PDF.
#include "kits/definition/kit_definition.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "kits/definition/kit_definition_window.h"
#include "kits/definition/kit_print.h"
#include "kits/kit_fixture.h"
#include "platform/device/printers.h"
#include "platform/report/pdf_output.h"
#include "platform/ui/option_group.h"
#include "platform/ui/print_destination.h"
#include "platform/ui/text_box.h"
#include "shell/services/state.h"
#include "testkit/temp_dir.h"

namespace qel::kits {
namespace {

std::string t(const QLineEdit* e) {
  return e->text().toStdString();
}

// Clears a box and types into it key by key, as the clerk does.
void type(QLineEdit* e, const char* text) {
  e->setFocus();
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Delete);
  QTest::keyClicks(e, text);
}

class KitDefinition : public testing::KitTest {
 protected:
  std::unique_ptr<KitDefinitionWindow> open(double kit) {
    on_goods(kit);
    auto w = std::make_unique<KitDefinitionWindow>(cx_, kit);
    w->open_modal();
    return w;
  }
  std::string pdf_text(const std::filesystem::path& pdf) {
    std::string out;
    testkit::run_command("pdftotext -layout " + pdf.string() + " -", &out);
    return out;
  }
};

TEST_F(KitDefinition, LoadedRowsShowNamesUnitsAndStock) {
  kit_row(100, 20, 2.5, 12.5, 2);
  kit_row(100, 0, 1, 12.5, 2);
  kit_row(100, 10, 1, 12.5, 2);
  kit_row(100, 30, 1, 12.5, 2);
  kit_row(100, 200, 1, 12.5, 2);
  kit_row(100, 999, 3, 12.5, 2);
  auto w = open(100);
  EXPECT_EQ(w->windowTitle().toStdString().rfind("DEFINICJA ZESTAWU - [100] - Regał RG-1", 0), 0u);
  const struct {
    int place;
    const char* ind;
    const char* name;
    const char* unit;
    const char* stock;  // nullptr: the box is hidden
    bool red;
    const char* qty;
  } cases[] = {
      {1, "10", "Półka", "szt", "5.000", false, "1.00000"},  // MIN(stan, stan_dp)
      {2, "20", "Wkręt", "kg", "3.000", false, "2.50000"},   // the other way round
      {3, "30", "Montaż", "", "usługa", false, "1.00000"},   // a service
      {4, "200", "Zestaw K", "", nullptr, true, "1.00000"},  // a kit: red, no stock
      {5, "999", "brak", "", "0.000", false, "3.00000"},     // not in the catalogue
      {6, "0", "brak", "", "", false, "0.00000"},            // the first empty place
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    EXPECT_EQ(t(w->index_box(c.place)), c.ind);
    EXPECT_EQ(t(w->name_box(c.place)), c.name);
    EXPECT_EQ(t(w->unit_box(c.place)), c.unit);
    EXPECT_EQ(w->stock_box(c.place)->isVisible(), c.stock != nullptr);
    if (c.stock) {
      EXPECT_EQ(t(w->stock_box(c.place)), c.stock);
    }
    EXPECT_EQ(w->name_box(c.place)->palette().color(QPalette::Text) == QColor(Qt::red), c.red);
    EXPECT_EQ(t(w->quantity_box(c.place)), c.qty);
  }
  EXPECT_TRUE(w->findChild<QLineEdit*>("pole_kwt")->isEnabled()) << "a kit of type P";
  EXPECT_EQ(t(w->findChild<QLineEdit*>("pole_kwt")), "12.50");
  EXPECT_EQ(t(w->findChild<QLineEdit*>("pole_ilosc")), "2.000");
  EXPECT_EQ(trade::num(s(), "CN", "indeks"), 100) << "CN back on the kit";
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  EXPECT_EQ(QApplication::focusWidget(), w->index_box(1));
}

// Typed digit by digit, the index is looked up after every key; the kit's
// own index zeroes and locks the quantity, any other unlocks it.
TEST_F(KitDefinition, AnIndexIsLookedUpAtEveryKeystroke) {
  kit_row(100, 20, 2.5);
  auto w = open(100);
  QLineEdit* ind = w->index_box(1);
  QLineEdit* qty = w->quantity_box(1);
  ind->setFocus();
  QTest::keyClick(ind, Qt::Key_End);
  QTest::keyClick(ind, Qt::Key_Backspace);
  QTest::keyClick(ind, Qt::Key_Backspace);
  const struct {
    Qt::Key key;
    const char* ind;
    const char* name;
    bool locked;
    bool red;
  } steps[] = {
      {Qt::Key_1, "1", "brak", false, false},
      {Qt::Key_0, "10", "Półka", false, false},
      {Qt::Key_0, "100", "Regał", true, true},
      {Qt::Key_Backspace, "10", "Półka", false, false},
      {Qt::Key_Backspace, "1", "brak", false, false},
  };
  for (const auto& st : steps) {
    SCOPED_TRACE(st.ind);
    QTest::keyClick(ind, st.key);
    EXPECT_EQ(t(ind), st.ind);
    EXPECT_EQ(t(w->name_box(1)), st.name);
    EXPECT_EQ(t(qty), "0.00000") << "typing an index resets the quantity";
    EXPECT_EQ(qty->isReadOnly(), st.locked);
    EXPECT_EQ(w->name_box(1)->palette().color(QPalette::Text) == QColor(Qt::red), st.red);
    EXPECT_EQ(t(w->stock_box(1)), "3.000") << "the stock stays as loaded";
  }
}

TEST_F(KitDefinition, SavedRowsComeBackInComponentOrder) {
  kit_row(100, 20, 2.5);
  kit_row(100, 0, 4);
  auto w = open(100);
  type(w->index_box(1), "0");  // row 1 removed by its index
  type(w->index_box(25), "30");
  type(w->quantity_box(25), "1,5");  // a comma is the point
  type(w->index_box(7), "10");
  type(w->quantity_box(7), "2");
  type(w->index_box(60), "100");  // the kit itself: locked at 0, not saved
  type(w->index_box(80), "999");  // not in the catalogue: saved as typed
  type(w->quantity_box(80), "0.00125");
  w->button("bt_zapisz")->click();
  EXPECT_EQ(stored(100),
            (std::vector<std::pair<double, double>>{{10, 2}, {30, 1.5}, {999, 0.00125}}));
  EXPECT_EQ(dialogs->last().text, "Definicja została zapisana...");
  EXPECT_EQ(dialogs->last().title, "Ilość elementów: 3");
  EXPECT_EQ(dialogs->last().timeout_ms, 4000);
  EXPECT_FALSE(w->is_open());
  auto again = open(100);
  EXPECT_EQ(t(again->index_box(1)), "10");
  EXPECT_EQ(t(again->index_box(2)), "30");
  EXPECT_EQ(t(again->index_box(3)), "999");
  EXPECT_EQ(t(again->quantity_box(3)), "0.00125");
}

// A kit without rows: all places empty, a save stores nothing and counts 0;
// a kit not of type P shows its stored add-on disabled and saves it back.
TEST_F(KitDefinition, EmptyKitAndTheAddOnOfAKitNotOfTypeP) {
  {
    auto w = open(200);
    for (int p : {1, 20, 21, 100}) {
      EXPECT_EQ(t(w->index_box(p)), "0");
      EXPECT_EQ(t(w->name_box(p)), "brak");
      EXPECT_EQ(t(w->quantity_box(p)), "0.00000");
    }
    EXPECT_FALSE(w->findChild<QLineEdit*>("pole_kwt")->isEnabled());
    EXPECT_EQ(t(w->findChild<QLineEdit*>("pole_kwt")), "0.00");
    w->zapisz();
    EXPECT_EQ(dialogs->last().title, "Ilość elementów: 0");
    EXPECT_TRUE(stored(200).empty());
  }
  kit_row(200, 10, 1, 5, 1);
  auto w = open(200);
  EXPECT_EQ(t(w->findChild<QLineEdit*>("pole_kwt")), "5.00");
  w->zapisz();
  ASSERT_TRUE(trade::seek_in(s(), "ZS", 1, Value(text::str(200, 8))));
  EXPECT_EQ(trade::num(s(), "ZS", "koszt_wyr"), 5);
  EXPECT_EQ(trade::num(s(), "ZS", "sztuk_wyr"), 1);
}

// The picker's goods: its name with its code, its unit, its book stock or
// -999 without a card; the quantity stays; a cancelled pick changes nothing.
TEST_F(KitDefinition, APickShowsBookStockOrTheMissingCardMark) {
  double pick = 0;
  stand_in("get_tow", [&](std::vector<Value>& a) {
    EXPECT_EQ(a.at(1).text(), "X");
    if (pick == 0) return;
    trade::seek_index(s(), "CN", pick);
    cx_.vars->set("glob_indeks", Value(pick, 0));
    cx_.vars->set("glob_nazwa_1", Value(trade::txt(s(), "CN", "nazwa")));
    cx_.vars->set("glob_kod_prod", Value(trade::txt(s(), "CN", "kod_prod")));
    cx_.vars->set("glob_jm", Value(trade::txt(s(), "CN", "jedn_miary")));
  });
  kit_row(100, 20, 2.5);
  auto w = open(100);
  const struct {
    double pick;
    const char* name;
    const char* stock;
  } cases[] = {
      {10, "Półka (PK)", "7.000"}, {200, "Zestaw K ()", "-999"}, {0, "Zestaw K ()", "-999"}};
  for (const auto& c : cases) {
    pick = c.pick;
    w->pick_button(1)->click();
    EXPECT_EQ(t(w->name_box(1)), c.name);
    EXPECT_EQ(t(w->stock_box(1)), c.stock);
    EXPECT_EQ(t(w->quantity_box(1)), "2.50000");
  }
}

// The window shows 100 places; a kit stored with more keeps the others.
TEST_F(KitDefinition, ASaveKeepsTheRowsPastTheHundredShown) {
  for (int i = 1; i <= 105; ++i) kit_row(100, 1000 + i, i);
  auto w = open(100);
  EXPECT_EQ(t(w->index_box(100)), "1100");
  type(w->index_box(1), "10");
  type(w->quantity_box(1), "1");
  w->zapisz();
  const auto rows = stored(100);
  ASSERT_EQ(rows.size(), 105u);
  EXPECT_EQ(rows.front(), (std::pair<double, double>{10, 1}));
  EXPECT_EQ(rows.back(), (std::pair<double, double>{1105, 105}));
}

TEST_F(KitDefinition, PrintoutOfTheCurrentKitOrOfAll) {
  kit_row(200, 20, 1);
  kit_row(100, 10, 2);
  kit_row(100, 30, 1);
  shell::services::state(cx_).printers =
      std::make_shared<device::FixedPrinterList>(std::vector<device::PrinterInfo>{});
  auto w = open(100);
  auto* opc = w->findChild<ui::OptionGroup*>("opc_drk");
  EXPECT_EQ(opc->value(), 2) << "preset to all kits";
  testkit::TempDir out;
  for (int choice : {1, 2}) {
    SCOPED_TRACE(choice);
    opc->set_value(choice);
    const auto pdf = out / ("kits" + std::to_string(choice) + ".pdf");
    dialogs->reply(ui::pdf_destination(pdf));
    w->button("bt_drk")->click();
    const std::string text = pdf_text(pdf);
    EXPECT_NE(text.find("Półka"), std::string::npos) << text;
    EXPECT_NE(text.find("Montaż"), std::string::npos);
    EXPECT_EQ(text.find("Wkręt") != std::string::npos, choice == 2);
    if (choice == 2) {
      EXPECT_LT(text.find("Regał"), text.find("Zestaw K")) << "kits in index order";
    }
  }
  EXPECT_EQ(var("glob_indeks"), 100);
  EXPECT_TRUE(w->is_open()) << "printing leaves the window open";
}

}  // namespace
}  // namespace qel::kits
