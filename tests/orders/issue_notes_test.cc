/*
 * Tests the work on goods-issue notes, mostly through IssueNotes directly and in the last two
 * tests through ZamWWindow and the procedure zam_w. A test lays down stock cards and notes with
 * the fixture, shows a note, acts on it and reads the result back from the records: WYD holds the
 * note, WYP its lines, and the stock card the book stock stan and the available stock stan_dp.
 * Line operations start from a row of the work cursor kNoteCopy, not from the WYP record. Answers
 * to questions are scripted before the call that asks them, and messages are read afterwards from
 * the dialogs shown.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "orders/issue_notes.h"
#include "orders/notes_fixture.h"
#include "orders/register_orders2.h"
#include "orders/zam_w_window.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/window_registry.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "testkit/qt/close_windows.h"

namespace qel::orders::testing {
namespace {

using ui::Answer;

class IssueNotesTest : public NotesTest {};

// A correction has two limits: the new quantity must fit in the book stock, and the increase must
// fit in the available stock. Going from 5 to 8 needs 3 available, so 2 is refused and 3 leaves
// exactly 0. With a book stock of 7 the same change fails although 7 are available, because 8 is
// more than 7. A refused save has to leave the card and the line as they were.
TEST_F(IssueNotesTest, ACorrectedQuantityMovesAvailableStockAndTheReservationTogether) {
  struct Case {
    const char* what;
    double stan, stan_dp;     // the card
    double ilosc, rez, real;  // the line
    double typed;
    bool saved;
    double stan_dp_after, rez_after;
    // Null where the save goes through; the dialogs are then not looked at.
    const char* message;
  } cases[] = {
      {"5 to 8, 2 available", 10, 2, 5, 5, 0, 8, false, 2, 5,
       "Brak pokrycia w stanie magazynowym..."},
      {"5 to 8, 3 available", 10, 3, 5, 5, 0, 8, true, 0, 8, nullptr},
      {"5 to 8, book 7", 7, 7, 5, 5, 0, 8, false, 7, 5, "Brak pokrycia w stanie magazynowym..."},
      {"8 to 5", 10, 0, 8, 8, 0, 5, true, 3, 5, nullptr},
      {"unchanged above book stock", 4, 0, 5, 5, 0, 5, false, 0, 5,
       "Brak pokrycia w stanie magazynowym..."},
      {"8 to 5, the line holding 1", 10, 0, 8, 1, 0, 5, true, 1, 0, nullptr},
      {"below the invoiced 3", 10, 0, 8, 5, 3, 2, false, 0, 5,
       "Ilość nie może być mniejsza od zrealizowanej (3) ani od zera..."},
  };
  // Counts the cases, so each one gets its own note number and its own goods: the first case uses
  // note 1 and goods 101, the second note 2 and goods 102. A leftover from one case cannot reach
  // the next.
  double ne = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double ind = 100 + ne;
    stock(ind, c.stan, c.stan_dp);
    const uint32_t rec = note(ne++, {{ind, c.ilosc, c.rez, c.real}});
    // The fixture appends the note's lines last, so WYP still stands on the line just made. This
    // has to be read before the work is opened and moves about in the files.
    const uint32_t wyp = s().recno("WYP");
    auto m = shown_note(rec);
    m->choose_line(first_row());
    ASSERT_TRUE(m->popraw());
    EXPECT_TRUE(m->editing());
    EXPECT_EQ(m->zapisz(c.typed), c.saved);
    // Editing ends whether or not the quantity was accepted; after a refusal popraw has to be
    // called again.
    EXPECT_FALSE(m->editing());
    // A lowered line gives back no more than it holds. From 8 to 5 with 8 held, 3 return to
    // stan_dp and 5 stay held; with only 1 held, that 1 returns and the hold ends at 0, not at -2.
    EXPECT_DOUBLE_EQ(mg(ind, "stan_dp"), c.stan_dp_after);
    EXPECT_DOUBLE_EQ(stored(wyp, "rezerwacja"), c.rez_after);
    EXPECT_DOUBLE_EQ(stored(wyp, "ilosc"), c.saved ? c.typed : c.ilosc);
    EXPECT_DOUBLE_EQ(mg(ind, "stan"), c.stan) << "book stock stays";
    if (c.message) {
      EXPECT_EQ(dialogs_->shown().back().text, c.message);
    }
  }
}

TEST_F(IssueNotesTest, ALineInvoicedWholeOrWithoutARecordIsNotEdited) {
  // The line of 4 is invoiced in full, realizacja 4, so nothing is left on it to correct.
  stock(100, 10, 10);
  const uint32_t rec = note(1, {{100, 4, 0, 4}});
  auto m = shown_note(rec);
  m->choose_line(first_row());
  EXPECT_FALSE(m->popraw());
  EXPECT_EQ(dialogs_->shown().back().text, "Pozycja zrealizowana, nie podlega edycji...");
  s().go(first_row(), kNoteCopy);
  // Only the row in the work cursor is changed. With realizacja at 0 the row gets past the check
  // for invoiced lines, and rekord 0 then leaves it with no WYP record to write to, which brings
  // up the second message.
  s().replace(kNoteCopy, {{"realizacja", Value(0.0, 3)}, {"rekord", Value(0)}});
  EXPECT_FALSE(m->popraw());
  EXPECT_EQ(dialogs_->shown().back().text, "Jest problem...");
}

TEST_F(IssueNotesTest, DeletingAPartlyInvoicedNoteGivesBackOnlyWhatItsLinesHold) {
  stock(100, 10, 2);
  stock(101, 10, 2);
  stock(102, 10, 2);
  // The lines cover a part invoiced with 3 still held, one invoiced whole with nothing held, one
  // with a hold of -1, and one for goods 999, which this test gives no stock card. The last must
  // not keep the note from being deleted.
  const uint32_t rec = note(1, {{100, 5, 3, 2}, {101, 4, 0, 4}, {102, 1, -1}, {999, 1, 1}});
  const uint32_t last = s().recno("WYP");
  auto m = shown_note(rec);
  // Without D the rights message comes before any question.
  trade::set_var(cx_, "has_status", Value("AS"));
  m->delete_note();
  EXPECT_EQ(dialogs_->shown().back().text, "Wymagane uprawnienia 'D'-dyspozytor...");
  EXPECT_FALSE(deleted("WYD", rec));
  trade::set_var(cx_, "has_status", Value("ADS"));
  // Declining the question must leave the note in place; the same call with Yes then deletes it.
  dialogs_->answer(Answer::No);
  m->delete_note();
  EXPECT_FALSE(deleted("WYD", rec));
  dialogs_->answer(Answer::Yes);
  m->delete_note();
  EXPECT_TRUE(deleted("WYD", rec));
  // The four lines were appended one after another, so their records run from last - 3 to last.
  for (uint32_t r = last - 3; r <= last; ++r) EXPECT_TRUE(deleted("WYP", r)) << r;
  // The card had 2 available and the line held 3, giving 5. The 2 already invoiced out of the
  // ordered 5 do not come back.
  EXPECT_DOUBLE_EQ(mg(100, "stan_dp"), 5);
  EXPECT_DOUBLE_EQ(mg(101, "stan_dp"), 2);
  EXPECT_DOUBLE_EQ(mg(102, "stan_dp"), 2) << "a negative hold gives nothing back";
  EXPECT_DOUBLE_EQ(field("WYP", last - 3, "realizacja"), 2) << "invoiced stays invoiced";
}

TEST_F(IssueNotesTest, ANoteOfAnotherWarehouseIsDeletedOnlyThere) {
  stock(100, 10, 2);
  const uint32_t rec = note(1, {{100, 5, 5}}, "T", 1);
  auto m = shown_note(rec);
  trade::set_var(cx_, "mag_akt", Value(2));  // as if switched away behind the work's back
  // With Yes scripted, the note's survival cannot come from a declined question; the active
  // warehouse is what stops the deletion.
  dialogs_->answer(Answer::Yes);
  m->delete_note();
  EXPECT_EQ(dialogs_->shown().back().text, "Kasowanie tylko w aktywnym magazynie...");
  EXPECT_FALSE(deleted("WYD", rec));
  EXPECT_DOUBLE_EQ(mg(100, "stan_dp"), 2);
}

// The column blok decides what the Del key may do: it removes a line only where blok is "N", and
// does nothing for "T" or a blank. remove_line works even on a "T" note, but both ways ask first.
TEST_F(IssueNotesTest, LinesGoByTheButtonAlwaysAndByDelOnlyOnAnOpenNote) {
  stock(100, 10, 0);
  stock(101, 10, 0);
  struct Case {
    const char* blok;
    bool by_del;
    bool removed;
  } cases[] = {{"T", true, false}, {" ", true, false}, {"N", true, true}, {"T", false, true}};
  double ne = 1;
  // Goods 100 are shared by the four cases, so the expected stock runs on: 0, 0, 2 and then 4, as
  // each removed line gives back its 2.
  double expect_dp = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.blok) + (c.by_del ? " Del" : " usuń"));
    const uint32_t rec = note(ne++, {{100, 2, 2}, {101, 1, 1}}, c.blok);
    // The note has two lines and WYP stands on the second, so the first is one record back.
    const uint32_t first = s().recno("WYP") - 1;
    auto m = shown_note(rec);
    const size_t before = boxes();
    if (c.removed) dialogs_->answer(Answer::Yes);
    if (c.by_del) {
      m->delete_key(first_row());
    } else {
      m->choose_line(first_row());
      m->remove_line();
    }
    if (!c.removed) {
      EXPECT_EQ(boxes(), before) << "the key does nothing, not even ask";
    }
    if (c.removed) expect_dp += 2;
    EXPECT_EQ(deleted("WYP", first), c.removed);
    // The neighbouring line must survive, which shows that the chosen row was removed and not
    // simply the last one.
    EXPECT_FALSE(deleted("WYP", first + 1));
    EXPECT_DOUBLE_EQ(mg(100, "stan_dp"), expect_dp);
  }
}

TEST_F(IssueNotesTest, TheShownNoteFollowsItsWarehouseAndPassesOverWarehouseZero) {
  stock(100, 10, 0);
  const uint32_t zero = note(1, {}, "T", 0);
  // Both lines are for goods 100, which is what makes the line red further down.
  const uint32_t own = note(2, {{100, 2, 2}, {100, 1, 1}});
  IssueNotes m(cx_);
  ASSERT_TRUE(m.open());
  EXPECT_EQ(m.caption(),
            "WYDANIA WZ - Magazyn nr:  1  -  " + text::alltrim(trade::var_text(cx_, "nmg_01")));
  m.choose(zero);
  EXPECT_EQ(m.current(), own) << "passed over";
  EXPECT_FALSE(deleted("WYD", zero)) << "and kept";
  // The number is put together from wydanie 7, right-aligned to five places, the year 24 and opis
  // "_01", the values the fixture writes.
  EXPECT_EQ(m.head.numer, "    7/24/_01");
  EXPECT_EQ(m.head.opis_ktr, "Klient Sp. z o.o.\nWrocław \nNIP: 111-222-33-44");
  EXPECT_TRUE(m.line.red) << "the goods stand on two lines";
  EXPECT_EQ(s().reccount(kNoteCopy), 2u);
  EXPECT_DOUBLE_EQ(field(kNoteCopy, first_row(), "vat"), 23) << "the rate of the issue";

  // A note of warehouse 2 makes it current; the caption stays.
  const uint32_t other = note(3, {}, "T", 2);
  // Taken before the note is chosen, since choosing it changes the current warehouse and the
  // caption must not follow.
  const std::string caption = m.caption();
  m.choose(other);
  EXPECT_EQ(trade::var_num(cx_, "mag_akt"), 2);
  EXPECT_TRUE(m.own_warehouse());
  EXPECT_EQ(m.caption(), caption);
  // A user without warehouse 2 sees no lines and may not delete there.
  trade::set_var(cx_, "has_magazyn", Value("01"));
  // Choosing the other note left warehouse 2 current; going back to 1 first lets the limited work
  // start in a warehouse its user may use.
  m.switch_warehouse(1);
  IssueNotes limited(cx_);
  ASSERT_TRUE(limited.open());
  EXPECT_EQ(limited.warehouses(), std::vector<int>{1});
  limited.choose(other);
  // For a user without the right, choosing the note does not switch warehouses. The note then
  // counts as foreign and the line cursor is left empty, where the first user was switched to
  // warehouse 2.
  EXPECT_EQ(trade::var_num(cx_, "mag_akt"), 1);
  EXPECT_FALSE(limited.own_warehouse());
  EXPECT_EQ(s().reccount(kNoteCopy), 0u);
}

TEST_F(IssueNotesTest, TheLockTheCustomerAndThePriorityAreWrittenToTheNote) {
  customer(11, "", {{"nazwa_1", Value("Drugi")}});
  const uint32_t rec = note(1, {{100, 1, 1}, {101, 1, 1}});
  const uint32_t last = s().recno("WYP");
  auto m = shown_note(rec);
  // The note starts with "T" from the fixture. The first toggle makes it "N"; from there it goes
  // between blank and "N" and does not come back to "T".
  for (const char* expected : {"N", " ", "N"}) {
    m->toggle_lock();
    EXPECT_EQ(text_field("WYD", rec, "blok"), expected);
  }
  m->set_priority(2);
  EXPECT_EQ(field("WYD", rec, "prior_kl"), 2);
  // With neither A nor D in the status the change is refused. With A it still depends on the
  // answer to the question.
  trade::set_var(cx_, "has_status", Value("S"));
  EXPECT_FALSE(m->allow_customer_change()) << "A or D";
  trade::set_var(cx_, "has_status", Value("A"));
  dialogs_->answer(Answer::Yes);
  EXPECT_TRUE(m->allow_customer_change());
  EXPECT_EQ(dialogs_->shown().back().text, "Czy rzeczywiście chcesz zmienić numer kontrahenta?");
  // The customer number is kept on the note and again on each of its lines, so all three records
  // have to change together, and the displayed description has to be rebuilt from the new
  // customer.
  m->set_customer(11);
  EXPECT_EQ(field("WYD", rec, "kontrahent"), 11);
  EXPECT_EQ(field("WYP", last, "kontrahent"), 11);
  EXPECT_EQ(field("WYP", last - 1, "kontrahent"), 11);
  EXPECT_EQ(m->head.opis_ktr.substr(0, 6), "Drugi ");
}

TEST_F(IssueNotesTest, APrintoutPricesLinesWithoutPriceAtCostAndReadsBack) {
  // The average cost is the stock value divided by the book stock: 30 / 10 = 3.
  stock(100, 10, 0, {{"stan_wz", Value(30.0, 2)}});  // an average cost of 3
  stock(101, 10, 0);
  // The fifth value is the price: 0 on the first line, so it falls back to cost, and 12.50 on the
  // second.
  const uint32_t priced = note(1, {{100, 2, 2, 0, 0}, {100, 1, 1, 0, 12.5}});
  const uint32_t no_cost = note(2, {{101, 2, 2, 0, 0}});
  auto m = shown_note(priced);
  // Set beforehand so that the check after printing can tell whether the print put back the value
  // it found.
  trade::set_var(cx_, "ff_typ", Value("F"));
  for (const char* n : {"line_adr1", "line_adr2", "line_adr3"})  // the letterhead, set at start-up
    trade::set_var(cx_, n, Value("Hurtownia"));
  shell::settings::load_group(cx_, shell::settings::groups::kStd);
  // 2 pieces at the cost of 3 plus 1 piece at 12.50 make 18.50. VAT at 23 per cent is 4.255, which
  // prints as 4,26.
  EXPECT_DOUBLE_EQ(m->print_value(), 18.5);
  const std::string pdf = (dir_.path() / "wz.pdf").string();
  ASSERT_TRUE(m->print_pdf(pdf)) << cx_.errors().last().number << cx_.errors().last().message;
  const std::string txt = (dir_.path() / "wz.txt").string();
  // Needs the pdftotext program on the path; without it the test stops here, before any text is
  // compared.
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "'").c_str()), 0);
  std::ifstream in(txt);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("Klient"), std::string::npos);
  EXPECT_NE(text.find("Towar 100"), std::string::npos);
  // On paper the number is filled with zeros to five digits, where the screen shows spaces.
  EXPECT_NE(text.find("WYDANIE WZ nr 00007/24/_01"), std::string::npos) << text;
  EXPECT_NE(text.find("3,00"), std::string::npos) << "the line without price at cost";
  EXPECT_NE(text.find("18,50"), std::string::npos) << "at the issue's 23 per cent";
  EXPECT_NE(text.find("4,26"), std::string::npos);
  EXPECT_EQ(trade::var_text(cx_, "ff_typ"), "F") << "the print's values stay its own";
  // std_il_dok copies, each through the printer dialog.
  trade::set_var(cx_, "std_il_dok", Value(2));
  // Counts all printer dialogs since the start of the test, so a later call that opens none leaves
  // the count at 2.
  auto printer_dialogs = [&] {
    return std::count_if(dialogs_->shown().begin(), dialogs_->shown().end(),
                         [](const ui::Shown& d) { return d.kind == ui::Shown::Kind::Printer; });
  };
  // One cancel for each copy. Cancelling the first does not stop the second from asking, hence two
  // dialogs and a print that returns false.
  dialogs_->cancel().cancel();
  EXPECT_FALSE(m->print());
  EXPECT_EQ(printer_dialogs(), 2);
  m->choose(no_cost);
  EXPECT_FALSE(m->print_pdf(pdf + "2")) << "a value of 0 prints nothing";
  EXPECT_FALSE(m->print());
  EXPECT_EQ(printer_dialogs(), 2) << "not even the dialog";
}

TEST_F(IssueNotesTest, TheWindowIsWorkedFromTheKeyboard) {
  stock(100, 10, 3);
  stock(101, 10, 0);
  customer(11, "", {{"nazwa_1", Value("Drugi")}});
  note(1, {{101, 1, 1}}, "T", 1, 6);
  // This note is left with blok "N" so that the Del key works on its lines later in the test.
  const uint32_t rec = note(2, {{100, 5, 5}, {101, 2, 2}}, "N");
  const uint32_t first = s().recno("WYP") - 1;
  // The window starts on the note at which WYD stands, so the record is set before the window is
  // built.
  s().go(rec, "WYD");
  ZamWWindow w(cx_);
  EXPECT_EQ(w.windowTitle().toStdString(), w.work().caption());
  QAbstractItemModel* list = w.list()->model();
  EXPECT_EQ(list->headerData(6, Qt::Horizontal).toString(), "Termin");
  ASSERT_EQ(list->rowCount(), 2);
  EXPECT_EQ(w.work().current(), rec);
  EXPECT_EQ(w.field("pole_numer")->text(), "    7/24/_01");
  EXPECT_EQ(w.lines()->model()->rowCount(), 2);
  EXPECT_TRUE(w.button("bt_mag1")->isVisible() || !w.isVisible());
  EXPECT_EQ(w.button("bt_mag1")->text(), "01");
  EXPECT_EQ(w.button("bt_mag2")->text(), "02");

  // The quantity of the first line corrected: 5 to 8 with 3 available.
  QTest::keyClick(w.button("bt_popraw"), Qt::Key_Space);
  QLineEdit* il = w.field("pole_ilosc");
  ASSERT_FALSE(il->isReadOnly());
  EXPECT_EQ(w.button("bt_popraw")->text(), "zapisz");
  il->selectAll();
  // A comma typed as the decimal sign appears in the field as a point.
  QTest::keyClicks(il, "8,0");
  EXPECT_EQ(il->text(), "8.0");
  // The same button starts and saves the correction, and its caption tells which comes next.
  // Saving takes the 3 available for the step from 5 to 8 and leaves 0.
  QTest::keyClick(w.button("bt_popraw"), Qt::Key_Space);
  EXPECT_EQ(w.button("bt_popraw")->text(), "popraw");
  EXPECT_TRUE(il->isReadOnly());
  EXPECT_DOUBLE_EQ(stored(first, "ilosc"), 8);
  EXPECT_DOUBLE_EQ(mg(100, "stan_dp"), 0);

  // The priority class by the spinner's arrow key.
  QTest::keyClick(w.findChild<QSpinBox*>("sp_prior"), Qt::Key_Up);
  EXPECT_EQ(field("WYD", rec, "prior_kl"), 1);

  // The customer unlocked by a right click and typed.
  dialogs_->answer(Answer::Yes);
  QLineEdit* ktr = w.field("pole_ktr");
  QTest::mouseClick(ktr, Qt::RightButton);
  ASSERT_FALSE(ktr->isReadOnly());
  ktr->selectAll();
  QTest::keyClicks(ktr, "11");
  // Return writes the customer to the note and its lines and locks the field again; another change
  // would need a new right click and question.
  QTest::keyClick(ktr, Qt::Key_Return);
  EXPECT_TRUE(ktr->isReadOnly());
  EXPECT_EQ(field("WYD", rec, "kontrahent"), 11);
  EXPECT_EQ(field("WYP", first + 1, "kontrahent"), 11);

  // Del on the open note's second line.
  ASSERT_TRUE(w.lines()->go_to_row(1));
  dialogs_->answer(Answer::Yes);
  QTest::keyClick(w.lines(), Qt::Key_Delete);
  EXPECT_TRUE(deleted("WYP", first + 1));
  // Only the 2 of the removed line come back; the piece of goods 101 held by the other note stays
  // held.
  EXPECT_DOUBLE_EQ(mg(101, "stan_dp"), 2);
  EXPECT_EQ(w.lines()->model()->rowCount(), 1);

  // After a warehouse switch the list shows the priority instead of the due date.
  QTest::keyClick(w.button("bt_mag1"), Qt::Key_Space);
  EXPECT_EQ(list->headerData(5, Qt::Horizontal).toString(), "?");
  EXPECT_EQ(list->headerData(6, Qt::Horizontal).toString(), QString::fromUtf8("Wartość"));
  for (int c = 0; c < list->columnCount(); ++c)
    EXPECT_NE(list->headerData(c, Qt::Horizontal).toString(), "Termin");
}

TEST_F(IssueNotesTest, TheProcedureOpensOneWindowUnderItsHandle) {
  // Stops the test if the procedure is not registered, because the result of find is dereferenced
  // straight after.
  ASSERT_NE(cx_.registry().find("zam_w"), nullptr);
  std::vector<Value> none;
  ASSERT_TRUE((*cx_.registry().find("zam_w"))(cx_, none).logical());
  ASSERT_TRUE(cx_.windows && cx_.windows->is_open("zamw_obj"));
  QWidget* first = cx_.windows->find("zamw_obj");
  ASSERT_TRUE((*cx_.registry().find("zam_w"))(cx_, none).logical());
  // The same widget pointer after the second call shows that no second window took over the
  // handle. The window stays open here and is closed by the fixture's TearDown.
  EXPECT_EQ(cx_.windows->find("zamw_obj"), first) << "the open one comes to the front";
}

}  // namespace
}  // namespace qel::orders::testing
