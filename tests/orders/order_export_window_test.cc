/*
 * Drives the order export window from the keyboard and checks what it leaves on disk: the exported
 * file, the mail draft beside it and the saved settings. The fixture sets up one supplier order of
 * two lines, writes the export settings to their file and puts a shell script in the place of the
 * mail program. A test first sets the ZMA_D pointer on the order, then opens the window, runs the
 * export and only after that the mail, because the mail button stays disabled until a file has
 * been made.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "orders/order_mail.h"
#include "orders/order_tables.h"
#include "orders/orders_fixture.h"
#include "orders/register_orders2.h"
#include "orders/zam_eksp_window.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/text_box.h"
#include "shell/services/state.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "testkit/qt/close_windows.h"

namespace qel::orders::testing {
namespace {

namespace fs = std::filesystem;

// Holds one order, number 42 for supplier 20, and its lines in RZMP_D. The texts with &, < and >
// are there to show that the draft escapes them.
class ExportWindowTest : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    register_orders2(cx_.registry());
    // Loaded first, changed next and written last: a load after the two changes would put the
    // stored values back over them.
    shell::settings::load_group(cx_, shell::settings::groups::kPlz);
    // Only named here, not created; the tests later find the exported file and its draft in it.
    out_ = dir_.path() / "eksport";
    trade::set_var(cx_, "plz_pth", Value(out_.string()));
    trade::set_var(cx_, "plz_typ", Value("M"));
    // The window reads the settings from their file.
    shell::settings::write_group(cx_, shell::settings::groups::kPlz);
    trade::set_var(cx_, "has_imie", Value("Jan"));
    trade::set_var(cx_, "has_nazwisko", Value("Kowalski"));
    for (const char* l : {"line_adr1", "line_adr2", "line_adr3"})
      trade::set_var(cx_, l, Value("Hurt & <Detal>"));
    supplier(20, {{"nazwa_2", Value("Sp. z o.o.")}, {"e_mail", Value("zamowienia@dostawca.pl")}});
    goods(101, {{"kod_prod", Value("XYZ")}, {"nazwa", Value("Pasek")}});
    ASSERT_TRUE(s().append_blank("ZMA_D"));
    ASSERT_TRUE(s().replace("ZMA_D", {{"zamowienie", Value(42)},
                                      {"rok", Value(24)},
                                      {"opis", Value("_01")},
                                      {"zam_ktr", Value("Ref <7>")},
                                      {"data", Value(day(2024, 3, 5))}}));
    ASSERT_TRUE(create_lines_copy(cx_, "RZMP_D", false));
    // Both lines are for goods 101, so the window's count of 2 is of lines, not of goods, and its
    // 5.5 is 2 + 3.5.
    for (double q : {2.0, 3.5}) {
      ASSERT_TRUE(s().append_blank("RZMP_D"));
      ASSERT_TRUE(s().replace("RZMP_D", {{"indeks", Value(101)}, {"ilosc", Value(q, 3)}}));
    }
    // The mail program: a stand-in that keeps its arguments.
    const fs::path script = dir_.path() / "mail.sh";
    // The script writes its arguments one to a line. The stream is a temporary that closes at the
    // end of this statement, so the file is complete before it is made executable and run.
    std::ofstream(script) << "#!/bin/sh\nfor a; do printf '%s\\n' \"$a\"; done > '"
                          << (dir_.path() / "mail.args").string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    shell::services::state(cx_).mail_program = script.string();
  }
  // The windows work on the context of the base fixture, so they are closed before that is torn
  // down.
  void TearDown() override {
    testkit::close_open_windows();
    OrdersTest::TearDown();
  }
  // A file that is missing reads as an empty string, so the searches in it fail instead of
  // stopping the test.
  std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  fs::path out_;
};

TEST_F(ExportWindowTest, TheOrderIsExportedFromTheKeyboardAndMailedAsADraft) {
  s().go_top("ZMA_D");
  // The window is given the supplier and a letter but no order number, so the record pointer has
  // to stand on the order already.
  ZamEkspWindow w(cx_, 20, "S");
  EXPECT_EQ(w.box("pole_poz")->value(), "2");
  EXPECT_EQ(w.box("pole_szt")->value(), "5.5");
  EXPECT_EQ(w.box("pole_mail")->value(), "zamowienia@dostawca.pl");
  EXPECT_EQ(w.choice().rab, "B");
  EXPECT_TRUE(w.option("op_zal")->isChecked());
  EXPECT_FALSE(w.button("bt_mail")->isEnabled());
  EXPECT_FALSE(w.button("bt_d01")->isEnabled()) << "delivery only for D";
  QTest::keyClick(w.button("bt_a"), Qt::Key_Space);
  QTest::keyClick(w.button("bt_wykonaj"), Qt::Key_Space);
  // The order number 42 gives the closing 0042 of the name.
  EXPECT_EQ(w.box("pole_plik")->value(), "12340042.naz");
  // The quantity 3.5 takes nine places with two decimals, hence the five blanks before 3.50.
  EXPECT_TRUE(w.child<QPlainTextEdit>("txt_podglad")->toPlainText().contains("?|XYZ|     3.50|N"));
  ASSERT_TRUE(w.button("bt_mail")->isEnabled());
  QTest::keyClick(w.button("bt_mail"), Qt::Key_Space);
  // Read directly after the key, so the mail program must have finished by the time the click
  // returns.
  const std::string args = read(dir_.path() / "mail.args");
  EXPECT_NE(args.find("Zamówienie nr: 42 z dnia: 2024.03.05"), std::string::npos) << args;
  EXPECT_NE(args.find("zamowienia@dostawca.pl"), std::string::npos);
  const fs::path eml = out_ / "12340042.naz.eml";
  ASSERT_TRUE(fs::exists(eml));
  // The draft read by Python's own mail parser.
  const std::string py =
      "import email,sys\n"
      "m = email.message_from_binary_file(open(sys.argv[1], 'rb'))\n"
      "parts = [p for p in m.walk() if not p.is_multipart()]\n"
      "html = parts[0].get_payload(decode=True).decode('utf-8')\n"
      "att = parts[1].get_payload(decode=True)\n"
      "print(m['To']); print(parts[1].get_filename())\n"
      "print(html)\n"
      "print(att == open(sys.argv[2], 'rb').read())\n";
  std::ofstream(dir_.path() / "parse.py") << py;
  const std::string cmd = "/usr/bin/python3 '" + (dir_.path() / "parse.py").string() + "' '" +
                          eml.string() + "' '" + (out_ / "12340042.naz").string() + "' > '" +
                          (dir_.path() / "parsed.txt").string() + "'";
  // The parser fails with a status other than 0 if the draft has fewer than two parts, because it
  // takes parts[0] as the text and parts[1] as the attachment.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string parsed = read(dir_.path() / "parsed.txt");
  // The recipient and the attachment's name are printed one after the other, so this one search
  // checks both.
  EXPECT_NE(parsed.find("zamowienia@dostawca.pl\n12340042.naz\n"), std::string::npos) << parsed;
  EXPECT_NE(parsed.find("Hurt &amp; &lt;Detal&gt;<br>"), std::string::npos) << "escaped";
  EXPECT_NE(parsed.find("wg: Ref &lt;7&gt;<br>"), std::string::npos);
  EXPECT_NE(parsed.find("?|XYZ|     3.50|N<br>"), std::string::npos);
  EXPECT_NE(parsed.find("Magazyn nr:  1<br><br>"), std::string::npos);
  EXPECT_NE(parsed.find("z poważaniem<br>Jan Kowalski"), std::string::npos);
  EXPECT_NE(parsed.find("True"), std::string::npos) << "the file attached whole";
}

TEST_F(ExportWindowTest, NoRecipientNoMailProgramAndTheSettingsEditor) {
  s().go_top("ZMA_D");
  ZamEkspWindow w(cx_, 20, "P");
  EXPECT_EQ(w.choice().rab, "A");
  // The export runs first, as a disabled mail button would ignore the key.
  QTest::keyClick(w.button("bt_wykonaj"), Qt::Key_Space);
  w.box("pole_mail")->clear();
  QTest::keyClick(w.button("bt_mail"), Qt::Key_Space);
  EXPECT_EQ(dialogs_->shown().back().text,
            "Ten dostawca nie ma zdefiniowanego adresu mailowego...");
  w.box("pole_mail")->set_value("a@b.pl");
  // A path to a file that does not exist stands for a machine without the mail program.
  shell::services::state(cx_).mail_program = (dir_.path() / "brak").string();
  QTest::keyClick(w.button("bt_mail"), Qt::Key_Space);
  EXPECT_EQ(dialogs_->shown().back().text, "Brak dostępu do programu Outlook...");
  // The settings: A or D only; a letter outside the list saves as S.
  trade::set_var(cx_, "has_status", Value("S"));
  // The status is looked at when the button is pressed, not when the window opens: the same window
  // refuses S here and lets D edit below.
  QTest::keyClick(w.button("bt_zmien"), Qt::Key_Space);
  EXPECT_TRUE(w.box("pole_typ")->isReadOnly());
  trade::set_var(cx_, "has_status", Value("D"));
  QTest::keyClick(w.button("bt_zmien"), Qt::Key_Space);
  ASSERT_FALSE(w.box("pole_typ")->isReadOnly());
  // The old letter is selected so that the typed one replaces it; the box turns x into X.
  w.box("pole_typ")->selectAll();
  QTest::keyClicks(w.box("pole_typ"), "x");
  EXPECT_EQ(w.box("pole_typ")->value(), "X");
  // The second press of the same button saves. X is not in the list, so S is stored.
  QTest::keyClick(w.button("bt_zmien"), Qt::Key_Space);
  EXPECT_EQ(trade::var_text(cx_, "plz_typ"), "S");
  EXPECT_TRUE(fs::exists(dir_.path() / "MAG_01" / "PLZ.MEM"));
  EXPECT_FALSE(w.button("bt_a")->isEnabled()) << "discount types only for M and D";
  EXPECT_NE(cx_.registry().find("zam_eksp"), nullptr);
}

}  // namespace
}  // namespace qel::orders::testing
