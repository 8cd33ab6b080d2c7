/*
 * Follows a thank-you letter from the task record through merging and the template window to a
 * real PDF. A record is read first, values are drawn from it, and these replace the placeholders
 * of a template chosen by letter kind and by the person's name. Templates and the town are stored
 * in LIST.MEM in the test's folder, so later steps of the window test depend on what earlier ones
 * stored. The PDF is examined with the command-line tools pdftotext and pdfimages.
 */
#include "crm/letter/thanks_letter.h"

#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "crm/letter/thanks_letter_window.h"
#include "crm_fixture.h"
#include "platform/report/pdf_output.h"

namespace fs = std::filesystem;

namespace qel::crm {
namespace {

class ThanksLetterTest : public testing::CrmTest {
 protected:
  // The base SetUp has to run first, since ODB is filled here without being made. PRAC and PJ are
  // made with a tag on the padded number before they get rows.
  void SetUp() override {
    CrmTest::SetUp();
    row("ODB", {{"kod", Value(42)},
                {"nazwa_1", Value("Kowalska")},
                {"nazwa_2", Value("Ewa")},
                {"nazwa_3", Value("00-950 Warszawa")},
                {"nazwa_4", Value("ul. Długa 1")}});
    make_table("PRAC",
               {{"KOD", 'N', 6},
                {"IMIE", 'C', 20},
                {"NAZWISKO", 'C', 30},
                {"TELEFON", 'C', 20},
                {"KOMORKA", 'C', 20},
                {"EMAIL", 'C', 40}},
               {{"prac1", "STR(kod,6)"}});
    row("PRAC", {{"kod", Value(5)},
                 {"imie", Value("Ola")},
                 {"nazwisko", Value("Lis")},
                 {"telefon", Value("22 1")},
                 {"komorka", Value("601")},
                 {"email", Value("o@l.pl")}});
    make_table("PJ", {{"POZYCJA", 'N', 6}, {"MARKA", 'C', 20}, {"MODEL", 'C', 20}},
               {{"pj1", "STR(pozycja,6)"}});
    row("PJ", {{"pozycja", Value(3)}, {"marka", Value("Opel")}, {"model", Value("Astra")}});
  }
  // Client 42, vehicle 3 and employee 5 match the rows from SetUp. A sub_kat of 14 makes an order
  // letter and 15 a purchase letter.
  uint32_t letter_task(int sub_kat, const char* osoba) {
    return task({{"kontrahent", Value(42)},
                 {"sub_kat", Value(sub_kat)},
                 {"osoba", Value(osoba)},
                 {"zlecenie", Value(3)},
                 {"pracownik", Value(5)}});
  }
  // Runs a shell command in the test's folder and returns its output with the error text mixed in.
  // The exit status is not passed on, so callers judge by the text, and each call overwrites
  // cmd.out.
  std::string run(const std::string& cmd) {
    std::system(("cd '" + dir_.path().string() + "' && " + cmd + " > cmd.out 2>&1").c_str());
    std::ifstream in(dir_ / "cmd.out");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(ThanksLetterTest, PlaceholdersFilledFromTheRecord) {
  const LetterRecord r = letter_record(cx_, letter_task(14, "Ewa "));
  EXPECT_TRUE(r.order);
  EXPECT_EQ(r.client_box, "Kowalska Ewa\r00-950 Warszawa\rul. Długa 1\r");
  EXPECT_EQ(r.employee_box, "Ola\rLis");
  const auto values = letter_values(cx_, r, " Kraków ");
  // A placeholder is filled wherever it recurs, as the second MODEL shows. Names are
  // case-sensitive, and one without a value, such as INNE, stays in the text as written. The town
  // loses its outer blanks.
  EXPECT_EQ(merge_letter("<<MIASTO>>; <<DATA>> <<MARKA>> <<MODEL>> <<MODEL>> <<model>> "
                         "<<KL_NAZWISKO>> <<KL_IMIE>> <<KL_MIASTO>> <<KL_ADRES>> <<PR_NAZWISKO>> "
                         "<<PR_IMIE>> <<PR_TELEFON>> <<PR_KOMORKA>> <<PR_EMAIL>> <<INNE>>",
                         values),
            "Kraków; 2024.03.05 Opel Astra Astra <<model>> Kowalska Ewa 00-950 Warszawa "
            "ul. Długa 1 Lis Ola 22 1 601 o@l.pl <<INNE>>");
  struct Form {
    const char* osoba;
    bool woman;
  };
  // The last letter decides, whatever its case and ignoring trailing blanks; an empty name takes
  // the man's form.
  for (const Form& f :
       {Form{"Ewa", true}, Form{"ANNA ", true}, Form{"Jan", false}, Form{"", false}})
    EXPECT_EQ(woman_form(f.osoba), f.woman) << f.osoba;
  const LetterTemplates d = default_letters();
  EXPECT_EQ(d.order_k.find("Szanowna Pani,"), d.order_k.find("Szanowna"));
  // The signature line is 46 bytes long including its carriage return, so finding it at size minus
  // 46 means that the template ends with it.
  EXPECT_EQ(d.order_m.rfind("Doradca Handlowy: <<PR_IMIE>> <<PR_NAZWISKO>>\r"),
            d.order_m.size() - 46);
}

TEST_F(ThanksLetterTest, TemplatesStoredWithRightDAndDefaultsByKind) {
  // S alone lacks the right to store templates. Below, SD is set while the same window stays open,
  // which shows that the right is read at the click and not when the window is built.
  cx_.vars->set("has_status", Value("S"));
  ThanksLetterWindow w(cx_, letter_task(14, "Ewa"));
  w.open_modal();
  EXPECT_TRUE(w.woman()) << "the person's name ends in a";
  EXPECT_EQ(w.windowTitle().toStdString(), "Podziękowanie za zamówienie");
  auto* druk = w.findChild<QPlainTextEdit*>("pole_druk");
  // The edit field gives its line breaks back as a newline, not as the carriage return of the
  // stored text.
  EXPECT_TRUE(druk->toPlainText().startsWith("Warszawa; 2024.03.05\n")) << "the default templates";
  EXPECT_NE(druk->toPlainText().indexOf("Szanowna Pani,"), -1);
  auto* miasto = w.findChild<QLineEdit*>("pole_miasto");
  miasto->selectAll();
  QTest::keyClicks(miasto, "Radom");
  EXPECT_TRUE(druk->toPlainText().startsWith("Warszawa;")) << "not before storing";
  QTest::keyClick(w.findChild<QPushButton*>("bt_zapisz_sz"), Qt::Key_Space);
  EXPECT_EQ(dialogs_->last().text, "Musisz mieć uprawnienia 'D'-dyspozytor...");
  EXPECT_FALSE(fs::exists(dir_ / "LIST.MEM"));

  cx_.vars->set("has_status", Value("SD"));
  auto* szablon = w.findChild<QPlainTextEdit*>("pole_szablon");
  szablon->setPlainText("<<MIASTO>>: dziękujemy, <<KL_IMIE>>");
  miasto->setText("Radom");
  QTest::keyClick(w.findChild<QPushButton*>("bt_zapisz_sz"), Qt::Key_Space);
  // Storing also merges the letter again, so the new template and the new town appear in the
  // preview together.
  EXPECT_EQ(druk->toPlainText().toStdString(), "Radom: dziękujemy, Ewa");
  ASSERT_TRUE(fs::exists(dir_ / "LIST.MEM"));
  szablon->setPlainText("zmiana porzucona");
  QTest::keyClick(w.findChild<QPushButton*>("bt_k"), Qt::Key_Space);
  EXPECT_EQ(szablon->toPlainText().toStdString(), "<<MIASTO>>: dziękujemy, <<KL_IMIE>>")
      << "choosing the form reloads the stored template";

  // A purchase letter's restore leaves the order templates alone.
  ThanksLetterWindow p(cx_, letter_task(15, "Jan"));
  p.open_modal();
  EXPECT_FALSE(p.woman());
  // The answer is queued before the click, because the restore asks its question while the click
  // is still being handled.
  dialogs_->answer(ui::Answer::Yes);
  QTest::keyClick(p.findChild<QPushButton*>("bt_domyslne"), Qt::Key_Space);
  // Read back from the store rather than from the window. The town is common to all the letters,
  // so restoring the purchase letter also turns Radom back into the default.
  const LetterTemplates stored = load_letters(cx_);
  EXPECT_EQ(stored.order_k, "<<MIASTO>>: dziękujemy, <<KL_IMIE>>");
  EXPECT_EQ(stored.purchase_m, default_letters().purchase_m);
  EXPECT_EQ(stored.miasto, "Warszawa") << "the default town";
}

TEST_F(ThanksLetterTest, PrintedWithTheLetterheadByPdftotext) {
  fs::create_directories(dir_ / "logo");
  QImage logo(60, 30, QImage::Format_RGB32);
  logo.fill(Qt::darkBlue);
  // Only logo0.jpg is created. The other picture name, src_l1, therefore has no file behind it and
  // must come out empty.
  ASSERT_TRUE(logo.save(QString::fromStdString((dir_ / "logo" / "logo0.jpg").string()), "JPG"));
  cx_.vars->set("mb_logo_pth", Value("logo"));
  cx_.vars->set("mb_logo_fak", Value("T"));
  auto doc = letter_document(cx_, "Szanowny Panie,\rdziękujemy za zakup.");
  ASSERT_TRUE(doc);
  EXPECT_EQ(cx_.vars->get("src_l1").text(), "") << "a missing picture is an empty name";
  ASSERT_TRUE(report::write_pdf(*doc, dir_ / "list.pdf", cx_.errors()));
  // The final dash sends the text to standard output, where run() picks it up.
  const std::string pdf = run("pdftotext -layout list.pdf -");
  EXPECT_NE(pdf.find("Szanowny Panie,"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("dziękujemy za zakup."), std::string::npos) << pdf;
  const std::string images = run("pdfimages -list list.pdf");
  EXPECT_NE(images.find("image"), std::string::npos) << "the logo\n" << images;
  // With the switch at N the picture file still exists, so its absence from the second PDF is due
  // to the switch alone.
  cx_.vars->set("mb_logo_fak", Value("N"));
  auto plain = letter_document(cx_, "bez logo");
  ASSERT_TRUE(plain);
  ASSERT_TRUE(report::write_pdf(*plain, dir_ / "plain.pdf", cx_.errors()));
  EXPECT_EQ(run("pdfimages -list plain.pdf").find(" image "), std::string::npos);
  // The document needs DOP only while it is being built; an area left open would still hold the
  // alias.
  EXPECT_EQ(s().area_of("DOP"), 0) << "the one-row driver is closed";
}

}  // namespace
}  // namespace qel::crm
