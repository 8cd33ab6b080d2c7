// The customer card, the zone dictionary, the file-location settings, the
// import and the document store driven offscreen.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "contractors/records/contractor_files_import.h"
#include "contractors/contractors_fixture.h"
#include "contractors/pickers/doks_kln_window.h"
#include "contractors/card/info_odb_window.h"
#include "contractors/pickers/contractor_small_windows.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"

namespace qel::contractors {
namespace {

namespace fs = std::filesystem;

// Works windows through their buttons, boxes and keys, with customer 12 seeded on top of the base
// fixture's open tables. Results are read from outside the window where possible: from the table
// record after a fresh seek, the variable store, a file in the test's own folder or the last
// dialog shown. Where a second window follows, the first sits in an inner scope and is gone before
// the next one opens. Answers and file choices are queued in dialogs_ before the click that asks
// for them.
class CardWindows : public testing::ContractorsTest {
 protected:
  // The base SetUp has to run first: it makes the context and session into which customer()
  // appends.
  void SetUp() override {
    ContractorsTest::SetUp();
    customer(12, {{"nazwa_1", Value("Kowalski")},
                  {"nazwa_2", Value("Jan")},
                  {"nazwa", Value("KOW")},
                  {"suma_punkt", Value(100)},
                  {"zgoda", Value("N")}});
  }
};

// Follows one card through page loading, an edit that is saved, the points limit and an edit that
// is abandoned. The later steps build on the e-mail address saved in the middle.
TEST_F(CardWindows, CardLoadsPagesByTheirRulesAndSavesWithinRights) {
  cx_.vars->set("has_status", Value("S"));
  InfoOdbWindow w(cx_, 12);
  EXPECT_EQ(w.windowTitle().toStdString(), "Dane szczegółowe: Kowalski Jan    [KOW]");
  w.open_modal();
  EXPECT_TRUE(w.box("pole_e_mail")->isReadOnly());
  EXPECT_FALSE(w.button("bt_zapisz")->isEnabled());
  // Pages are numbered from one, tab indexes from zero. The stop at page 1 is needed between the
  // two visits to page 7, because a QTabWidget reports no change when its current index is set
  // again.
  for (int page : {2, 5, 2, 5, 7, 1, 7}) w.pages()->setCurrentIndex(page - 1);
  EXPECT_EQ(w.loads(2), 1);  // first activation only
  EXPECT_EQ(w.loads(5), 2);  // every activation
  EXPECT_EQ(w.loads(7), 2);
  w.skip_next_crm_load();  // its own picker closed: no load
  w.strona(7);
  EXPECT_EQ(w.loads(7), 2);
  // With the CRM area closed, the call ends in a dialog instead of a load, so the count stays at 2
  // for a different reason than after the skip above.
  s().close(s().area_of("CRM"));
  w.strona(7);
  EXPECT_EQ(w.loads(7), 2);
  EXPECT_EQ(dialogs_->last().text, "Brak dostępu do modułu CRM...");

  w.button("bt_popraw")->click();
  EXPECT_FALSE(w.box("pole_e_mail")->isReadOnly());
  EXPECT_TRUE(w.box("pole_nazwa_1")->isReadOnly());  // std_param 46 "1" (default): not for others
  EXPECT_TRUE(w.box("pole_rabat")->isReadOnly());
  w.box("pole_e_mail")->setText("jan@kowalski.pl");
  // text_of trims on the right, so the code typed with a blank reads back as "DE".
  w.box("pole_kraj")->setText("DE ");
  w.button("bt_zapisz")->click();
  EXPECT_FALSE(w.editing());
  // text_of reads the current record, so each check of stored data seeks first; the key is the
  // code as text six wide.
  ASSERT_TRUE(trade::seek_in(s(), "ODB", 1, Value(text::str(12, 6))));
  EXPECT_EQ(text_of("ODB", "e_mail"), "jan@kowalski.pl");
  EXPECT_EQ(text_of("ODB", "kraj"), "DE");
  EXPECT_EQ(text_of("ODB", "zgoda"), "N");

  // The card holds 100 points: taking off 100 leaves the button disabled and 99 enables it, so the
  // amount must stay below the balance.
  w.box("pole_zdejmij")->setText("100");
  EXPECT_FALSE(w.button("bt_rejestruj")->isEnabled());
  w.box("pole_zdejmij")->setText("99");
  EXPECT_TRUE(w.button("bt_rejestruj")->isEnabled());

  w.button("bt_popraw")->click();
  w.box("pole_e_mail")->setText("porzucony@x.pl");
  // Escape in the middle of a correction closes the card and drops the typed address; the seek
  // below still finds the one saved earlier.
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(w.is_open());
  ASSERT_TRUE(trade::seek_in(s(), "ODB", 1, Value(text::str(12, 6))));
  EXPECT_EQ(text_of("ODB", "e_mail"), "jan@kowalski.pl");
  // Looks through the dialogs of the whole test, so a store error shown at an early step also
  // fails it.
  for (const auto& sh : dialogs_->shown())
    EXPECT_EQ(sh.text.find("Error number"), std::string::npos) << sh.text;
}

TEST_F(CardWindows, ZoneDictionary) {
  // Preset to 7 so that the 0 found afterwards proves the window wrote its result.
  cx_.vars->set("tmp_stf", Value(7));
  {
    GetStfWindow w(cx_, 7);
    w.open_modal();
    w.button("bt_ok")->click();  // an empty dictionary hands back 0
  }
  EXPECT_EQ(cx_.vars->get("tmp_stf").number(), 0);
  GetStfWindow w(cx_, 0);
  w.open_modal();
  w.button("bt_nowa")->click();
  // The refused save leaves the entry open, so the code and name below go into the same new zone
  // and the final count is 1.
  w.button("bt_zapisz")->click();  // code 0: nothing, the mode stays
  EXPECT_EQ(w.mode(), GetStfWindow::Mode::New);
  w.box("pole_kod")->setText("3");
  w.box("pole_nazwa")->setText("Centrum");
  w.button("bt_zapisz")->click();
  EXPECT_EQ(w.mode(), GetStfWindow::Mode::View);
  w.button("bt_ok")->click();
  EXPECT_EQ(cx_.vars->get("tmp_stf").number(), 3);
  EXPECT_EQ(count("STF"), 1u);
}

TEST_F(CardWindows, FileSettingsSaveAndCancel) {
  const fs::path mem = dir_.path() / "KART_CEN.MEM";
  {
    ParCentWindow w(cx_);
    w.open_modal();
    EXPECT_TRUE(w.box("pole_odb")->isReadOnly());
    w.option("op_odb_2")->setChecked(true);
    EXPECT_FALSE(w.box("pole_odb")->isReadOnly());
    // Unescaped, the path is \\serwer\xot. In both pairs checked below, the stored type equals the
    // last folder of the path in capitals.
    w.box("pole_odb")->setText("\\\\serwer\\xot");
    w.box("pole_prc")->setText("d:\\yop");
    w.zapisz();
  }
  // A separate store reads the file, so the values checked come from disk and not from the
  // context's own variables.
  vars::VarStore v;
  ASSERT_TRUE(v.restore(mem));
  EXPECT_EQ(v.get("cent_typ").text(), "XOT");
  EXPECT_EQ(v.get("cent_pth").text(), "\\\\serwer\\xot");
  EXPECT_EQ(v.get("cent_ptyp").text(), "YOP");
  EXPECT_EQ(v.get("cent_ppth").text(), "d:\\yop");
  const auto before = fs::last_write_time(mem);
  {
    ParCentWindow w(cx_);
    w.open_modal();
    EXPECT_EQ(w.box("pole_odb")->value(), "\\\\serwer\\xot");
    // Changes an option so that Escape has something to discard; the unchanged write time then
    // shows the file was not written again.
    w.option("op_odb_1")->setChecked(true);
    QTest::keyClick(&w, Qt::Key_Escape);
  }
  EXPECT_EQ(fs::last_write_time(mem), before);
}

TEST_F(CardWindows, ImportFromA852TableAddsNewCodesOnly) {
  const fs::path src = dir_.path() / "import";
  fs::create_directories(src);
  // Builds a real dBase III table in code page 852. Of its five codes, 12 is already on file, 0 is
  // no usable code and 1000000 fits the seven-digit source column but not a six-character key,
  // which leaves 1 and 3.
  const std::string script =
      "import dbf\n"
      "t = dbf.Table(r'" +
      (src / "ODBIORCY.DBF").string() +
      "', 'kod N(7,0); nazwa C(25); nazwa_1 C(50); "
      "nazwa_2 C(50); nazwa_3 C(50); nazwa_4 C(50); nip C(14)', codepage='cp852', dbf_type='db3')\n"
      "t.open(dbf.READ_WRITE)\n"
      "for k, n in ((1, 'Łódź'), (12, 'Inny'), (3, 'Żółw'), (0, 'zero'), (1000000, 'duzy')):\n"
      "    t.append((k, n.upper(), n + ' sp.', '', '', '', '526-00-11'))\n"
      "t.close()\n";
  const fs::path py = dir_.path() / "make.py";
  std::ofstream(py) << script;
  // Needs python3 with the dbf package; without the table there is nothing to import, so a failure
  // here stops the test.
  ASSERT_EQ(std::system(("/usr/bin/python3 " + py.string()).c_str()), 0);
  int added = 0;
  ASSERT_EQ(import_contractors(cx_, Kind::Customers, "import", &added), Imported::Done);
  EXPECT_EQ(added, 2);
  EXPECT_EQ(dialogs_->last().text, "Dane zostały pobrane...");
  ASSERT_TRUE(trade::seek_in(s(), "ODB", 1, Value(text::str(1, 6))));
  EXPECT_EQ(text_of("ODB", "nazwa_1"), "Łódź sp.");
  EXPECT_EQ(text_of("ODB", "nazwa"), "ŁÓDŹ");
  // The hyphens are dropped: "526-00-11" becomes "5260011".
  EXPECT_EQ(text_of("ODB", "nip_0"), "5260011");
  ASSERT_TRUE(trade::seek_in(s(), "ODB", 1, Value(text::str(12, 6))));
  EXPECT_EQ(text_of("ODB", "nazwa_1"), "Kowalski");  // present: untouched
  // Both new codes are now on file, so a second run over the same table adds nothing.
  ASSERT_EQ(import_contractors(cx_, Kind::Customers, "import", &added), Imported::Done);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(import_contractors(cx_, Kind::Suppliers, "import"), Imported::NoFile);
  // A link out of the folder is not followed.
  fs::create_directories(dir_.path() / "elsewhere");
  // The table itself is unchanged and only reached through a link, so the refusal can come from
  // nothing but the link.
  fs::rename(src / "ODBIORCY.DBF", dir_.path() / "elsewhere" / "ODBIORCY.DBF");
  fs::create_symlink(dir_.path() / "elsewhere" / "ODBIORCY.DBF", src / "ODBIORCY.DBF");
  const uint32_t cards = s().reccount("ODB");
  EXPECT_EQ(import_contractors(cx_, Kind::Customers, "import", &added), Imported::NotOpened);
  EXPECT_NE(dialogs_->last().text.find("ODBIORCY.DBF odrzucono w całości"), std::string::npos)
      << dialogs_->last().text;
  EXPECT_EQ(s().reccount("ODB"), cards);
  EXPECT_TRUE(fs::is_symlink(src / "ODBIORCY.DBF"));
}

TEST_F(CardWindows, DocumentStoreWindowAddsOpensAndKeepsTheList) {
  std::vector<fs::path> opened;
  // The opener is set on the class, not on one window, and this one refers to the local list; the
  // last line replaces it because it would otherwise outlive that list.
  DoksKlnWindow::set_opener([&](const fs::path& p) {
    opened.push_back(p);
    return true;
  });
  const fs::path scan = dir_.path() / "skan.pdf";
  std::ofstream(scan) << "%PDF";
  {
    DoksKlnWindow w(cx_, "", "O", 123, "Kowalski Jan ");
    EXPECT_EQ(w.windowTitle().toStdString(), "Dokumenty klienta (123 - Kowalski Jan)");
    w.open_modal();
    w.button("bt_nowy")->click();
    EXPECT_TRUE(w.check("ch_kopia")->isChecked());
    // The file choice must be queued before the click, which asks for it at once.
    dialogs_->reply(scan.string());
    w.button("bt_szukaj")->click();
    w.button("bt_zapisz")->click();  // no description
    EXPECT_EQ(dialogs_->last().text, "Przydałby się jakiś krótki opis tego dokumentu...");
    w.box("pole_opis")->setText("Skan umowy");
    w.button("bt_zapisz")->click();
    ASSERT_EQ(w.list()->rowCount(), 1);
    EXPECT_TRUE(w.button("bt_otworz")->isEnabled());
    w.button("bt_otworz")->click();
    ASSERT_EQ(opened.size(), 1u);
    // The name is built from the kind, the customer's code padded to six digits, a three-digit
    // number and the extension in capitals: O, 123, 1 and skan.pdf give O_000123_001.PDF.
    EXPECT_EQ(opened[0].filename(), "O_000123_001.PDF");
    w.button("bt_rezygnacja")->click();
  }
  EXPECT_TRUE(fs::exists(dir_.path() / "dokument" / "O_000123.LST"));
  DoksKlnWindow::set_opener([](const fs::path&) { return false; });
}

}  // namespace
}  // namespace qel::contractors
