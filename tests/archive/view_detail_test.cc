// The document view's line detail, remarks edit, receiving person and
// print options.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest/QTest>

#include "archive/correction_edit.h"
#include "archive/pok_dok.h"
#include "archive/pok_dok_window.h"
#include "archive/view_detail.h"
#include "archive/work_sets.h"
#include "archive_fixture.h"
#include "platform/core/registry.h"

namespace qel::archive::testing {
namespace {

// Checks what a shown invoice offers beyond its rows: the prices of a line, the remarks edit, the
// contact pick and the print options. invoice() writes the register entry, header and one line and
// returns the REJ record number; view() rebuilds the work set ROB, stands on that record and opens
// a DocumentView over it. The calls under test depend on context variables, current records and
// stubbed registry entries, so these are set first. The print options are also tried in the real
// window.
class ViewDetailTest : public ArchiveTest {
 protected:
  uint32_t invoice(double buyer, double ne = 1) {
    const uint32_t r = entry(ne, "FV", 4, "00001/24", {{"kontrahent", Value(buyer, 0)}});
    header("FAKT", r, {{"nabywca", Value(buyer, 0)}, {"odbiera", Value("Nowak")}});
    line(r, 1, 2, 4, 10);
    // replace writes to the current record, so OBR first moves to its last record, the line just
    // added.
    s().go(s().reccount("OBR"), "OBR");
    s().replace("OBR", {{"cenat", Value(2.5, 4)}, {"vat", Value(23)}});
    return r;
  }
  std::unique_ptr<DocumentView> view(uint32_t rec) {
    EXPECT_TRUE(make_rob_view(cx_));
    s().go(rec, "REJ");
    ViewArgs a{rec, trade::num(s(), "REJ", "num_ewid"), day(4),
               trade::val(s(), "REJ", "time_rej").datetime(), 0};
    auto v = std::make_unique<DocumentView>(cx_, a);
    EXPECT_TRUE(v->open());
    return v;
  }
};

TEST_F(ViewDetailTest, ThePriceCorrectionOfACurrencyInvoiceShowsBothCurrencyPrices) {
  cx_.vars->set("has_status", Value("DS"));
  auto v = view(invoice(12));
  s().go_top("ROB");
  LineDetail d = line_detail(cx_, *v);
  EXPECT_EQ(d.il, 2);
  EXPECT_EQ(d.il2, 2);
  ASSERT_TRUE(start_correction(cx_, *v, "K"));
  // The new price goes to the current ROB row, so the first row is chosen again after the
  // correction has started.
  s().go_top("ROB");
  // Only the new currency price changes: ct keeps the 2.5 of the OBR line and ct2 takes this 2.0.
  s().replace("ROB", {{"n_cenat", Value(2.0, 4)}});
  d = line_detail(cx_, *v);
  EXPECT_EQ(d.il, 2);  // the old quantity with its sign turned back
  EXPECT_EQ(d.ct, 2.5);
  EXPECT_EQ(d.ct2, 2.0);
}

TEST_F(ViewDetailTest, RemarksNeedAAndOAndTheCode) {
  const uint32_t r = invoice(12);
  auto v = view(r);
  cx_.registry().add("tak_nie", [](Context& cx, std::vector<Value>&) {
    cx.vars->set("glob_tak", Value(true));
    return Value(true);
  });
  cx_.vars->set("has_status", Value("A"));
  // Status A without O must be refused silently, so the count of dialogs shown may not grow.
  const size_t shown = dialogs_->shown().size();
  EXPECT_FALSE(unlock_remarks(cx_));
  EXPECT_EQ(dialogs_->shown().size(), shown);
  cx_.vars->set("has_status", Value("AO"));
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_TRUE(unlock_remarks(cx_));
  EXPECT_TRUE(store_remarks(cx_, *v, "nowe uwagi"));
  s().go(r, "REJ");
  EXPECT_EQ(text::alltrim(trade::txt(s(), "REJ", "uwagi")), "nowe uwagi");
}

TEST_F(ViewDetailTest, TheOneOffBuyerHasNoContacts) {
  auto v = view(invoice(9999));
  EXPECT_FALSE(pick_contact(cx_, *v, "Nowak"));
  EXPECT_EQ(dialogs_->last().text,
            "Najpierw wskaż kontrahenta, dopiero potem osobę do kontaktów...");
  // The stub returns the surname in glob_nazwa_1 and the first name in glob_nazwa_2; the result
  // puts the second one first, with two spaces between.
  cx_.registry().add("get_ktnt", [](Context& cx, std::vector<Value>&) {
    cx.vars->set("glob_nazwa_1", Value("Kowalska"));
    cx.vars->set("glob_nazwa_2", Value("Anna"));
    return Value(true);
  });
  auto w = view(invoice(12, 2));
  EXPECT_EQ(pick_contact(cx_, *w, "Nowak"), "Anna  Kowalska");
}

TEST_F(ViewDetailTest, PrintOptionsFromTheBoxes) {
  struct Case {
    bool det, wz;
    int choice;
    bool bez_cen;
    const char* tp;
  } cases[] = {
      {false, false, 1, false, "Z"}, {true, true, 2, true, "R"}, {false, true, 3, false, ""}};
  // In these cases bez_cen follows det, not wz: the third has wz set and still expects false.
  for (const Case& c : cases) {
    const PrintOptions o = print_options(c.det, c.wz, c.choice);
    EXPECT_EQ(o.bez_cen, c.bez_cen);
    EXPECT_EQ(o.brut_dr, !c.bez_cen);
    EXPECT_EQ(o.tp_cen, c.tp);
  }
  // In the window: the price options follow "dołącz dok.WZ", the last choice stays.
  ui::set_windowless(false);
  const uint32_t r = invoice(12);
  ASSERT_TRUE(make_rob_view(cx_));
  s().go(r, "REJ");
  // With WA_DeleteOnClose the window frees itself after close(), so the test neither deletes it
  // nor uses it afterwards.
  auto* w = new PokDokWindow(cx_, {r, 1, day(4), trade::val(s(), "REJ", "time_rej").datetime(), 0});
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  auto* wz = w->findChild<QCheckBox*>("ch_wz");
  ASSERT_TRUE(wz->isVisibleTo(w));
  wz->click();
  ASSERT_TRUE(w->findChild<QRadioButton*>("opc_cen_2")->isVisibleTo(w));
  w->findChild<QRadioButton*>("opc_cen_2")->click();
  // The second click clears the box and hides the price options, but the hidden choice 2 still
  // gives R.
  wz->click();
  EXPECT_FALSE(w->findChild<QRadioButton*>("opc_cen_2")->isVisibleTo(w));
  EXPECT_EQ(w->options().tp_cen, "R");
  EXPECT_EQ(w->findChild<QLineEdit*>("pole_ind")->text().trimmed(), "1");
  w->close();
  ui::set_windowless(true);
}

}  // namespace
}  // namespace qel::archive::testing
