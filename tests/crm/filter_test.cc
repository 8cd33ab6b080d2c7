/*
 * Checks the task filter from the list builder up to its window. A filter is a kind (PIL, KTR, KON
 * or DAY), a key and three status flags; build_filter_list turns it into rows of the kFilterList
 * work area, whose "rekord" field points back to the CRM record. The later tests open the window
 * through open_crm_flt, find it in the window registry as "obj_flt" and drive it with keys and
 * clicks, watching the CRM record pointer, the keyboard focus and the release of the work area on
 * closing.
 */
#include "crm/filter/task_filter.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "crm/filter/filter_window.h"
#include "crm_fixture.h"
#include "platform/core/registry.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_registry.h"
#include "testkit/qt/keyboard.h"

namespace qel::crm {
namespace {

class FilterTest : public testing::CrmTest {
 protected:
  Date today() { return clock_->now().date(); }
  std::vector<uint32_t> listed(const TaskFilter& f) {
    // A negative result counts as failure. The list itself is read back from its work area in the
    // order the scan meets it, so comparisons with a V check order as well as content.
    EXPECT_GE(build_filter_list(cx_, f), 0);
    std::vector<uint32_t> out;
    s().scan(*s().area(kFilterList), [&] {
      out.push_back(static_cast<uint32_t>(trade::num(s(), kFilterList, "rekord")));
      return true;
    });
    return out;
  }
  using V = std::vector<uint32_t>;
};

TEST_F(FilterTest, UrgentAreWaitingTasksFromTenDaysBackToAWeekAhead) {
  // Both ends of the range belong to it: -10 and +7 days are listed, -11 and +8 are not. The
  // expected {b, a} puts the later deadline first.
  const uint32_t a = task({{"status", Value("NEW")}, {"termin", Value(today().plus_days(-10))}});
  task({{"status", Value("NEW")}, {"termin", Value(today().plus_days(-11))}});
  task({{"status", Value("NEW")}, {"termin", Value(today().plus_days(8))}});
  const uint32_t b = task({{"status", Value("NEW")}, {"termin", Value(today().plus_days(7))}});
  task({{"status", Value("AKT")}, {"termin", Value(today())}});
  task({{"status", Value("DEL")}, {"termin", Value(today())}});
  // The urgent list takes waiting tasks whatever the boxes say, so three different settings must
  // give the same two rows.
  for (const char* flags : {"000", "010", "001"})
    EXPECT_EQ(listed({"PIL", "", TaskFilter::boxes_of(flags)}), (V{b, a})) << flags;
}

TEST_F(FilterTest, StatusBoxesAndKeys) {
  const Date d = today();
  const uint32_t n = task({{"status", Value("NEW")},
                           {"termin", Value(d)},
                           {"kontrahent", Value(5)},
                           {"kontr_kat", Value("ABC1")}});
  const uint32_t k = task({{"status", Value("AKT")},
                           {"termin", Value(d.plus_days(1))},
                           {"kontrahent", Value(5)},
                           {"kontr_kat", Value("XYZ")}});
  const uint32_t x = task({{"status", Value("DEL")},
                           {"termin", Value(d.plus_days(2))},
                           {"kontrahent", Value(5)},
                           {"kontr_kat", Value("ABC2")}});
  task({{"status", Value("NEW")}, {"termin", Value(d)}, {"kontrahent", Value(6)}});
  // The client key is the code written to width 6, not the bare digit.
  const std::string five = text::str(5, 6);
  EXPECT_EQ(listed({"KTR", five, TaskFilter::boxes_of("000")}), (V{x, k, n}))
      << "latest first, deleted included";
  // With no box set the status is not restricted. The second flag picks AKT, the first NEW; with
  // both set, as in "110", the first one decides and k stays out.
  EXPECT_EQ(listed({"KTR", five, TaskFilter::boxes_of("010")}), (V{k}));
  EXPECT_EQ(listed({"KTR", five, TaskFilter::boxes_of("110")}), (V{n}));
  // The KON key is compared as a prefix of kontr_kat: "ABC" takes ABC1 and ABC2 but not XYZ. An
  // empty key takes the four tasks, including the one that has no kontr_kat.
  EXPECT_EQ(listed({"KON", "ABC", TaskFilter::boxes_of("000")}), (V{x, n}));
  EXPECT_EQ(listed({"KON", "", TaskFilter::boxes_of("000")}).size(), 4u);
  // Two tasks are due on d itself, n and the one of client 6; those due one and two days later
  // fall out.
  EXPECT_EQ(listed({"DAY", text::dtoc(d), TaskFilter::boxes_of("000")}).size(), 2u);
}

TEST_F(FilterTest, CaptionOfAClientNamesIt) {
  // The spaces around " Firma " must not reach the caption. Client 9 has no card, so its caption
  // ends with an empty name after the dash instead of failing.
  row("ODB", {{"kod", Value(5)}, {"nazwa_1", Value(" Firma ")}, {"nazwa_2", Value("SA")}});
  EXPECT_EQ(filter_caption(cx_, {"KTR", text::str(5, 6), {}}),
            "CRM - filtr: kontrahent 5 - Firma SA");
  EXPECT_EQ(filter_caption(cx_, {"KTR", text::str(9, 6), {}}), "CRM - filtr: kontrahent 9 -  ");
  EXPECT_EQ(filter_caption(cx_, {"DAY", "2024.03.05", {}}), "CRM - filtr: dzień:  2024.03.05");
}

TEST_F(FilterTest, WindowMovesCrmAndOpensNewTaskWithItsClient) {
  std::vector<std::vector<Value>> calls;
  // Stands in for the new task dialog: it records the arguments of the call and reports success,
  // so the test can check what the button passes on.
  cx_.registry().add("crm_new", [&](Context&, std::vector<Value>& a) {
    calls.push_back(a);
    return Value(true);
  });
  const uint32_t a =
      task({{"status", Value("NEW")}, {"termin", Value(today())}, {"kontrahent", Value(5)}});
  const uint32_t b = task({{"status", Value("NEW")},
                           {"termin", Value(today().plus_days(1))},
                           {"kontrahent", Value(5)}});
  // The window is looked up through the registry below, so one has to exist before it is opened.
  if (!cx_.windows) cx_.windows = std::make_shared<ui::WindowRegistry>();
  ASSERT_TRUE(open_crm_flt(cx_, "KTR", text::str(5, 6), "100").logical());
  auto* w = cx_.windows->find_as<FilterWindow>("obj_flt");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->findChild<QCheckBox*>("ch_new")->isChecked());
  // b is due a day after a and the latest comes first, so opening puts CRM on b and one step down
  // moves it to a.
  EXPECT_EQ(s().recno(kCrm), b) << "CRM follows the first row";
  w->grid()->setFocus();
  QTest::keyClick(w->grid(), Qt::Key_Down);
  EXPECT_EQ(s().recno(kCrm), a);
  QTest::mouseClick(w->findChild<QPushButton*>("bt_nowe"), Qt::LeftButton);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0][0].text(), "N");
  EXPECT_EQ(calls[0][1].number(), 5);
  EXPECT_EQ(calls[0][2].number(), 1);
  // A deletion requested with deleteLater waits for the event loop, which does not run here;
  // sending the DeferredDelete events by hand carries it out before the checks that the window and
  // its work area are gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(cx_.windows->is_open("obj_flt")) << "the list closes after the dialog";
  EXPECT_EQ(s().area_of(kFilterList), 0);
}

// Tab through the panel: each box that holds text shows its enlarged copy,
// and Tab in the copy goes on to the next control, not back to the grid; the
// client description shows it only when clicked.
TEST_F(FilterTest, TabGoesThroughTheEnlargedCopiesToTheButtons) {
  row("ODB", {{"kod", Value(5)}, {"nazwa_1", Value("Alfa")}, {"nazwa_2", Value("Sp.")}});
  // The three texts are filled and differ from one another: an empty box would show no copy, and
  // equal texts could not be told apart by focused().
  task({{"status", Value("AKT")},
        {"termin", Value(today())},
        {"kontrahent", Value(5)},
        {"typ_kontr", Value("O")},
        {"tresc", Value("Oddzwonić")},
        {"tresc_akt", Value("W toku")},
        {"tresc_kon", Value("Koniec")}});
  if (!cx_.windows) cx_.windows = std::make_shared<ui::WindowRegistry>();
  ASSERT_TRUE(open_crm_flt(cx_, "KTR", text::str(5, 6), "000").logical());
  auto* w = cx_.windows->find_as<FilterWindow>("obj_flt");
  ASSERT_NE(w, nullptr);
  w->resize(1200, 700);
  auto* popup = w->findChild<QPlainTextEdit*>("pole_info_duzy");
  auto* client = w->findChild<QPlainTextEdit*>("pole_kl_opis");
  ASSERT_FALSE(client->toPlainText().isEmpty());
  ASSERT_TRUE(testkit::focus(client));
  EXPECT_FALSE(popup->isVisible()) << "the client description shows it only when clicked";
  // The focused control, or the box whose copy has the focus.
  auto focused = [&]() -> std::string {
    QWidget* f = QApplication::focusWidget();
    if (!f) return "";
    if (f != popup) return f->objectName().toStdString();
    // The copy is one shared widget, so its owner is found by comparing texts. If two boxes held
    // the same text, the first name in this list would be returned.
    for (const char* n : {"pole_tresc", "pole_akt", "pole_old", "pole_kto"})
      if (w->findChild<QPlainTextEdit*>(n)->toPlainText() == popup->toPlainText())
        return std::string("copy of ") + n;
    return "copy";
  };
  std::vector<std::string> seen;
  for (int i = 0; i < 8; ++i) {
    testkit::press(Qt::Key_Tab);
    seen.push_back(focused());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"copy of pole_tresc", "copy of pole_akt",
                                            "copy of pole_old", "copy of pole_kto", "pole_osoba",
                                            "pole_tel_osoba", "bt_nowe", "bt_zamknij"}))
      << "the consent boxes only show, they take no focus";
  // The focus is given with the Tab reason, as if reached from the keyboard, so the copy opens
  // here too. Shift+Tab must then leave the copy backwards, to the box before pole_old.
  w->findChild<QPlainTextEdit*>("pole_old")->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(focused(), "copy of pole_old");
  testkit::press(Qt::Key_Tab, nullptr, Qt::ShiftModifier);
  EXPECT_EQ(focused(), "copy of pole_akt");
}

}  // namespace
}  // namespace qel::crm
