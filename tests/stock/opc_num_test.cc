// Numbering and options: the right it needs, what saving stores (series in
// capitals, the default currencies, the two retail-price boxes, the shared
// internal-invoice counter), and a counter raised meanwhile kept.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "platform/device/printers.h"
#include "platform/ui/print_destination.h"
#include "platform/ui/window_class.h"
#include "shell/services/state.h"
#include "stock/options/opc_num_window.h"
#include "stock_fixture.h"

namespace qel::stock::testing {
namespace {

// Drives the numbering options twice over, through the registered opc_num window and through the
// NumberingOptions object behind no window at all. SetUp registers the window class, so it has to
// run before the lookups by name. What saving did is then read back from the NPR table, one row
// per warehouse with row 0 shared, and from the settings in cx_.vars. The helpers for NPR share
// its current record: counter() positions it, series() and raise() work on the record it leaves.
class OpcNumTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    register_opc_num(cx_.registry());
  }
  // Row 0 stands for not found, as record numbers start at 1, so the scan runs on until the first
  // match. The go() makes that record current for the callers. Without a row for the warehouse the
  // answer is -1, which tells a missing row from a counter at 0.
  double counter(int mg, const char* field) {
    uint32_t row = 0;
    s().scan(*s().area("NPR"), [&] {
      if (trade::num(s(), "NPR", "magazyn") == mg) row = s().recno("NPR");
      return row == 0;
    });
    if (row == 0) return -1;
    s().go(row, "NPR");
    return trade::num(s(), "NPR", field);
  }
  std::string series(int mg, const char* field) {
    counter(mg, field);
    return text::alltrim(trade::txt(s(), "NPR", field));
  }
  // Needs the warehouse's row to exist: the -1 of counter() is not looked at before the write.
  void raise(int mg, const char* field, double v) {
    counter(mg, field);
    s().replace("NPR", {{field, Value(v, 0)}});
  }
};

TEST_F(OpcNumTest, OnlyRightsAOrDOpenIt) {
  cx_.vars->set("has_status", Value("ZM"));
  std::vector<Value> none;
  EXPECT_EQ(ui::find_window_class(cx_.registry(), "opc_num")->make(cx_, none), nullptr);
  EXPECT_EQ(dialogs_->last().text, "Wymagany poziom uprawnień 'A' lub 'D'...");
  EXPECT_EQ(dialogs_->last().title, "Brak dostępu...");
  cx_.vars->set("has_status", Value("D"));
  std::unique_ptr<QWidget> w(ui::find_window_class(cx_.registry(), "opc_num")->make(cx_, none));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Numeracja dokumentów - magazyn nr 01");
  auto* cs = w->findChild<QCheckBox*>("ch_cs");
  auto* cb = w->findChild<QCheckBox*>("ch_cb");
  // Ticked first, so that its clearing by ch_cs can be seen.
  cb->setChecked(true);
  cs->setChecked(true);
  EXPECT_FALSE(cb->isChecked());
  EXPECT_TRUE(cb->isHidden());
}

// The label printer's field takes a queue of this system; the preview or a
// PDF file is no queue to store.
TEST_F(OpcNumTest, TheLabelPrinterIsChosenAmongTheQueues) {
  shell::services::state(cx_).printers =
      std::make_shared<device::FixedPrinterList>(std::vector<device::PrinterInfo>{
          {"etykiety", "Etykiety", "", false}, {"biuro", "Biuro", "", true}});
  cx_.vars->set("has_status", Value("D"));
  std::vector<Value> none;
  std::unique_ptr<QWidget> w(ui::find_window_class(cx_.registry(), "opc_num")->make(cx_, none));
  ASSERT_NE(w, nullptr);
  auto* drk = w->findChild<QLineEdit*>("pole_drk");
  auto* pick = w->findChild<QPushButton*>("bt_drk");
  ASSERT_TRUE(drk && pick);
  const QString was = drk->text();
  dialogs_->clear();
  // One answer is used up by each click: the PDF target is refused and counted as a misfit, the
  // queue name serves the second click.
  dialogs_->reply(ui::pdf_destination("/tmp/etykiety.pdf")).reply("etykiety");
  pick->click();
  EXPECT_EQ(dialogs_->last().text, was.toStdString()) << "the stored printer offered";
  EXPECT_EQ(dialogs_->last().choices, (std::vector<std::string>{"etykiety", "biuro"}));
  EXPECT_EQ(dialogs_->misfits(), 1);
  EXPECT_EQ(drk->text(), was) << "a file is no label printer";
  pick->click();
  EXPECT_EQ(drk->text(), "etykiety");
  dialogs_->cancel();
  pick->click();
  EXPECT_EQ(dialogs_->last().text, "etykiety") << "the chosen printer offered next time";
  EXPECT_EQ(drk->text(), "etykiety") << "a cancelled choice keeps it";
}

TEST_F(OpcNumTest, SavingStoresWhatWasChangedAndKeepsACounterRaisedMeanwhile) {
  NumberingOptions o(cx_);
  ASSERT_TRUE(o.open());
  EXPECT_EQ(counter(1, "num_pz"), 0);  // the rows are made at opening
  EXPECT_EQ(counter(0, "num_fw"), 0);
  // The options were read while num_pz was 0. Writing back all the loaded values would turn 41
  // into 0 again.
  raise(1, "num_pz", 41);  // another workstation posts a receipt meanwhile
  o.values["rw"] = "120";
  // The key pzo lands in the field num_opz, with its letters in another order; rw and fw just gain
  // the prefix num_.
  o.values["pzo"] = "abc";
  o.values["fw"] = "7";
  // Empty and blank both count as no currency, giving EUR for the first and USD for the second.
  o.values["wl_1"] = "";
  o.values["wl_2"] = "   ";
  o.values["ch_cs"] = "T";
  // Setting the value directly runs no handler, so the change is announced by hand.
  o.ch_cs_changed();
  EXPECT_FALSE(o.ch_cb_visible);
  ASSERT_TRUE(o.save());
  EXPECT_EQ(counter(1, "num_pz"), 41);
  EXPECT_EQ(counter(1, "num_rw"), 120);
  EXPECT_EQ(series(1, "num_opz"), "ABC");
  EXPECT_EQ(counter(0, "num_fw"), 7);
  struct Setting {
    const char* name;
    const char* value;
  } settings[] = {{"std_wal_1", "EUR"}, {"std_wal_2", "USD"}, {"std_cs_pz", "N"},
                  {"std_cb_pz", "N"},   {"std_oskorm", "N"},  {"std_lab_typ", "POZ"}};
  for (const Setting& k : settings) EXPECT_EQ(cx_.vars->get(k.name).text(), k.value) << k.name;
  // The internal-invoice counter is that of row 0 in every warehouse.
  cx_.vars->set("mag_akt", Value(2));
  NumberingOptions other(cx_);
  ASSERT_TRUE(other.open());
  EXPECT_EQ(other.values["fw"], "7");
  // The 120 saved above belongs to warehouse 1; warehouse 2 has its own row, starting at 0.
  EXPECT_EQ(other.values["rw"], "0");
}

}  // namespace
}  // namespace qel::stock::testing
