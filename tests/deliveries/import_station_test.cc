/*
 * Follows a file through the import station, from the folder listing to its entry in the register,
 * first on ImportStation directly and then through the window built on it. The station lists files
 * of one kind that FST does not yet record, reads the chosen one at once and decides whether it
 * may be registered; registering adds to REJ and FST and takes the file off the list. Files and
 * FST records are therefore prepared before a station is built. Refusals are checked by their
 * dialog text and by unchanged record counts.
 */
#include "deliveries/import/import_station.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>
#include <fstream>

#include "deliveries/deliveries_fixture.h"
#include "deliveries/import/imp_poji_window.h"
#include "deliveries/import/purchase_import_posting.h"
#include "deliveries/import/register_import.h"
#include "deliveries/import_file_writer.h"
#include "platform/core/registry.h"
#include "platform/ui/windowless.h"

namespace qel::deliveries::testing {
namespace {

// Provides an import folder, goods item 601 with 50 pieces in stock, and the list of VAT rates
// that registration accepts.
class StationTest : public DeliveriesTest {
 protected:
  void SetUp() override {
    DeliveriesTest::SetUp();
    if (HasFatalFailure()) return;
    folder_ = dir_.path() / "jux";
    std::filesystem::create_directories(folder_);
    cx_.vars->set("jux_pth", Value("jux"));
    cx_.vars->set("glob_vat_lista", Value("23,08,05,00,-1,-2"));
    goods(601, {{"kod_prod", Value("TH-1")}});
    card(601, {{"stan", Value(50.0, 3)}});
  }
  // Writes a header and one goods line, 2.00 pieces at 200.00 net, so the default gross is 246.00.
  // vat is in hundredths of a percent: 700 means 7%.
  void write(const std::string& name, long vat = 2300, const char* wal = "PLN") {
    std::ofstream out(folder_ / name, std::ios::binary);
    out << header_line(wal, "2024-03-05", "2024-04-04", "I", 7, "KLIENT", "Klient").str() << "\r\n"
        << goods_line({.kod_prod = "TH-1", .ilosc = 200, .vat = vat, .netto = 20000}).str()
        << "\r\n";
  }
  // Marks a file as already registered, which is what keeps the station from offering it.
  void recorded(const std::string& name) {
    ASSERT_TRUE(s().append_blank("FST"));
    s().replace("FST", {{"nazwa", Value(name)}});
  }
  std::filesystem::path folder_;
};

// Of three files one is recorded and one is of the other kind, so a single sales file is offered.
// Once that is recorded too, the station has nothing to read, shows a notice and leaves no work
// table open.
TEST_F(StationTest, RecordedFilesAreNotOfferedAndNoFileLeavesANotice) {
  write("P000001.IAP");
  write("P000002.IAP");
  write("P000003.IBX");
  recorded("P000001.IAP");
  {
    // The inner block ends this station before the next one is built, so the later check of TMP_S
    // is about the station that found no file.
    ImportStation st(cx_, "I");
    EXPECT_EQ(st.kind(), "IAP");
    ASSERT_EQ(st.files(), 1);
    EXPECT_EQ(st.chosen(), "P000002.IAP");
    EXPECT_EQ(st.values().pole_plk, "000002");
    EXPECT_TRUE(st.register_enabled());
    EXPECT_DOUBLE_EQ(st.values().br_s, 246);
    st.switch_kind();
    EXPECT_EQ(st.kind(), "IBX");
    EXPECT_EQ(st.chosen(), "P000003.IBX");
  }
  recorded("P000002.IAP");
  ImportStation st(cx_, "I");
  EXPECT_EQ(st.files(), 0);
  EXPECT_EQ(st.notice(), "Brak plików, które możnaby wczytać...");
  EXPECT_FALSE(st.register_enabled());
  EXPECT_FALSE(trade::is_open(s(), "TMP_S"));
  ImportStation smp(cx_, "S");
  EXPECT_EQ(smp.kind(), "SMP");
}

TEST_F(StationTest, ARegisteredFileIsRecordedOnceAndARateOutsideTheListIsRefused) {
  register_import(cx_.registry());
  write("P000005.IBX", 700);
  write("P000006.IBX");
  ImportStation st(cx_, "I");
  st.switch_kind();
  // Sorting fixes the order, so that P000005 is chosen first and choose(2) means P000006.
  st.sort_by_name();
  ASSERT_EQ(st.chosen(), "P000005.IBX");
  const uint32_t entries = s().reccount("REJ");
  // 7% is not on the list set in SetUp; the refusal must come before anything is written to REJ.
  EXPECT_FALSE(st.zarejestruj());
  EXPECT_EQ(dialogs_->last().text, "Niedopuszczalna stawka VAT (7) - rejestracja niemożliwa...");
  EXPECT_EQ(s().reccount("REJ"), entries);
  st.choose(2);
  ASSERT_EQ(st.chosen(), "P000006.IBX");
  // A copy is taken now, because after registration the station has moved on and its values no
  // longer describe this file.
  const ImportValues read = st.values();
  EXPECT_TRUE(st.zarejestruj());
  EXPECT_EQ(dialogs_->last().text, "Faktura zakupu została zarejestrowana...");
  EXPECT_EQ(s().reccount("REJ"), entries + 1);
  EXPECT_EQ(st.files(), 1);  // the registered file is no longer offered
  // The key is padded with blanks to 40 characters, 11 of the name and 29 spaces.
  ASSERT_TRUE(
      trade::seek_in(s(), "FST", 1, Value(std::string("P000006.IBX") + std::string(29, ' '))));
  // Two lines of 300 bytes, each with CR and LF: 2 * 302 = 604.
  EXPECT_EQ(trade::num(s(), "FST", "rozmiar"), 604);
  // Posted again (another station's reading of the same file): refused, nothing written.
  EXPECT_FALSE(post_purchase_import(cx_, read, true));
  EXPECT_EQ(dialogs_->last().text, "Ten plik został już zarejestrowany...");
  EXPECT_EQ(s().reccount("REJ"), entries + 1);
}

// The right depends on the kind of file: for a sales file status Z may not change the goods name
// and S may. The order of the cases matters, since after S the name would already be stored and
// the empty result for Z could not be seen.
TEST_F(StationTest, CorrectionsNeedTheRightOfTheFilesSide) {
  write("P000007.IAP");
  ImportStation st(cx_, "I");
  ASSERT_EQ(st.chosen(), "P000007.IAP");
  // A sales file: Z alone is refused, S writes the name.
  const struct {
    const char* status;
    const char* stored;
  } cases[] = {{"Z", ""}, {"S", "Tarcza przednia"}};
  for (const auto& c : cases) {
    cx_.vars->set("has_status", Value(c.status));
    st.save_goods_name(601, "Tarcza przednia");
    // The item is sought again, so the name is read from its record wherever saving left the
    // table.
    ASSERT_TRUE(trade::seek_index(s(), "CN", 601));
    EXPECT_EQ(text::rtrim(trade::txt(s(), "CN", "nazwa")), c.stored) << c.status;
  }
}

TEST_F(StationTest, TheWindowSwitchesKindsAndShowsTheLines) {
  write("P000008.IAP");
  write("P000009.IBX", 2300, "EUR");
  // The window has to find this rate for the EUR file of 5 March: 200.00 EUR * 4.0 = 800.00 PLN.
  rate("EUR", ymd(2024, 3, 1), 4.0, "042/A/NBP/2024");
  ui::set_windowless(false);
  auto* w = new ImpPojiWindow(cx_, "I");
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  EXPECT_EQ(w->windowTitle(), "Import transakcji zakupu i sprzedaży");
  EXPECT_EQ(w->findChild<QLabel*>("lb_dok")->text(), "Sprzedaż");
  auto* lines = w->findChild<QTableWidget*>("grid_s");
  ASSERT_EQ(lines->rowCount(), 1);
  EXPECT_EQ(lines->item(0, 10)->text(), "601");
  EXPECT_TRUE(w->findChild<QPushButton*>("bt_rej")->isEnabled());
  // "popraw" under the lines puts the cursor into the line's name.
  QApplication::setActiveWindow(w);
  // Qt reports a focus widget only for an active window, so the focus check below would fail
  // without this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w, 2000));
  lines->setCurrentCell(0, 0);
  auto* naz = w->findChild<QPushButton*>("bt_naz");
  auto* name = w->findChild<QLineEdit*>("pole_nazwa");
  ASSERT_TRUE(naz->isEnabled());
  // One button does both steps: the first click opens the name for editing and changes the caption
  // to "zapisz", the second saves and locks it again.
  QTest::mouseClick(naz, Qt::LeftButton);
  EXPECT_EQ(naz->text(), "zapisz");
  EXPECT_FALSE(name->isReadOnly());
  EXPECT_EQ(QApplication::focusWidget(), name);
  QTest::mouseClick(naz, Qt::LeftButton);
  EXPECT_EQ(naz->text(), "popraw");
  EXPECT_TRUE(name->isReadOnly());
  QTest::mouseClick(w->findChild<QPushButton*>("bt_typ"), Qt::LeftButton);
  EXPECT_EQ(w->findChild<QLabel*>("lb_dok")->text(), "Zakup");
  EXPECT_EQ(w->findChild<QLabel*>("lb_razem")->text(), "Razem (EUR)");
  EXPECT_EQ(w->findChild<QLabel*>("lb_netto")->text(), "200.00 EUR netto = 800.00 PLN");
  auto* remarks = w->findChild<QPlainTextEdit*>("pole_uw1");
  ASSERT_TRUE(remarks->isReadOnly());
  // A text edit receives its mouse events through the viewport, so the double click is sent there
  // and not to the widget itself. Each double click toggles the read-only state.
  QTest::mouseDClick(remarks->viewport(), Qt::LeftButton);
  EXPECT_FALSE(remarks->isReadOnly());
  QTest::mouseDClick(remarks->viewport(), Qt::LeftButton);
  EXPECT_TRUE(remarks->isReadOnly());
  QPointer<ImpPojiWindow> alive(w);
  QTest::keyClick(w, Qt::Key_Escape);
  QApplication::processEvents();
  // Escape closes the window, but the deletion may still be waiting in the event queue, so either
  // a gone or a hidden window is accepted.
  EXPECT_TRUE(alive.isNull() || !alive->isVisible());
  ui::set_windowless(true);
}

// A damaged file is refused whole with its first bad line before reading
// creates anything from it: no new goods, nothing to register, the file
// still offered as it was.
TEST_F(StationTest, ADamagedFileIsRefusedBeforeItCreatesAnything) {
  const std::string head =
      header_line("PLN", "2024-03-05", "2024-04-04", "I", 7, "NOWY", "Nowy klient").str();
  // The item's code is unknown to the goods table, so a reading that got as far as this line would
  // add a record to CN.
  const std::string item = goods_line({.kod_prod = "NEW-9", .ilosc = 100, .vat = 2300}).str();
  std::string garbage;
  // A fixed formula gives the same bytes in each run. As 7919 is odd, 256 steps pass through each
  // byte value once, control bytes included, and the first byte is 13, a carriage return.
  for (int i = 0; i < 2048; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
  // The first three cases name the bad line and its defect: an item cut after 60 characters with
  // no line end, a line of zero bytes, and line ends of CR alone. For the garbage only the refusal
  // itself is checked.
  const std::pair<std::string, const char*> cases[] = {
      {head + "\r\n" + item.substr(0, 60), "(wiersz 2: ostatni wiersz urwany"},
      {head + "\r\n" + std::string(40, '\0') + "\r\n" + item + "\r\n", "(wiersz 2: bajty zerowe"},
      {head + "\r" + item + "\r", "(wiersz 1: znak CR bez LF"},
      {head + "\r\n" + garbage, "odrzucono w całości"}};
  for (const auto& [bytes, told] : cases) {
    SCOPED_TRACE(told);
    {
      // Each case overwrites the same file, and the block closes the stream so that the bytes are
      // on disk before the station reads them.
      std::ofstream out(folder_ / "P000009.IAP", std::ios::binary);
      out << bytes;
    }
    // Counted anew for each case, before the station is built, because building it already reads
    // the file.
    const uint32_t goods = s().reccount("CN");
    ImportStation st(cx_, "I");
    ASSERT_EQ(st.chosen(), "P000009.IAP");
    EXPECT_NE(dialogs_->last().text.find(told), std::string::npos) << dialogs_->last().text;
    EXPECT_NE(dialogs_->last().text.find("P000009.IAP odrzucono w całości"), std::string::npos);
    EXPECT_FALSE(st.values().ok_rej);
    EXPECT_EQ(s().reccount("CN"), goods);
    // The refused file is not recorded in FST, so it stays on the list and can be chosen again.
    EXPECT_EQ(st.files(), 1);
  }
}

}  // namespace
}  // namespace qel::deliveries::testing
