// The import of a folder's kit definitions: the folder typed with or
// without its backslash, the button only while both files are there, kits
// of the catalogue made type P with their rows replaced (quantities to 3
// decimals, component 0 stored), other kits untouched, and the same closing
// message when the file names no kit of the catalogue.
#include "kits/definition/kit_import.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "kits/definition/kit_definition_window.h"
#include "kits/kit_fixture.h"
#include "testkit/temp_dir.h"

namespace qel::kits {
namespace {

namespace fs = std::filesystem;

// Works on the catalogue that KitTest sets up, where 100 is a kit of type P, 200 one of type K,
// and 300 and 555 have no card until a test adds one. Import folders go into the fixture's own
// temporary directory.
class KitImport : public testing::KitTest {
 protected:
  // ZESTAWY.DBF (with a field the import ignores) and, when asked, ZLECENIA.DBF.
  fs::path folder(const std::vector<std::array<double, 3>>& rows, bool orders = true) {
    const fs::path f = out_.path() / ("imp" + std::to_string(++made_));
    fs::create_directories(f);
    // Area 0 asks, as in xBase, for an unused work area, so the new table does not take the place
    // of an open one.
    s().select(0);
    EXPECT_TRUE(s().create(f / "ZESTAWY.DBF",
                           {{"MAGAZYN", 'C', 2, 0},
                            {"INDEKS", 'N', 8, 0},
                            {"INDEKS_BIS", 'N', 8, 0},
                            {"ILOSC", 'N', 12, 5}},
                           "ZIMP"));
    for (const auto& r : rows) {
      EXPECT_TRUE(s().append_blank("ZIMP"));
      EXPECT_TRUE(s().replace("ZIMP", {{"magazyn", Value("01")},
                                       {"indeks", Value(r[0], 0)},
                                       {"indeks_bis", Value(r[1], 0)},
                                       {"ilosc", Value(r[2], 5)}}));
    }
    // Closing frees the alias for the next call and leaves a finished file on disk for the import
    // to open.
    s().close(s().area_of("ZIMP"));
    // The file is empty and its name is in lower case: its presence is enough, and its case must
    // not matter.
    if (orders) testkit::write_file(f / "zlecenia.dbf", "");
    return f;
  }
  // Joins the kit mark and the type, so "ZP" is a kit of type P. It moves CN to the card asked
  // for.
  std::string kit_type(double ind) {
    trade::seek_index(s(), "CN", ind);
    return trade::txt(s(), "CN", "zestaw") + trade::txt(s(), "CN", "typ_zest");
  }
  testkit::TempDir out_;
  int made_ = 0;
};

TEST_F(KitImport, TheFolderMustHoldBothFiles) {
  const fs::path both = folder({});
  const fs::path one = folder({}, false);
  const struct {
    std::string typed;
    bool ready;
  } cases[] = {{both.string(), true},
               {both.string() + "\\", true},
               {"  " + both.string() + "  ", true},
               {one.string(), false},
               {(out_.path() / "none").string(), false},
               {"", false}};
  on_goods(100);
  KitDefinitionWindow w(cx_, 100);
  w.open_modal();
  auto* box = w.findChild<QLineEdit*>("pole_pth");
  QPushButton* bt = w.button("bt_imp");
  EXPECT_FALSE(bt->isEnabled()) << "disabled at the opening";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(!import_folder(c.typed).empty(), c.ready);
    box->setFocus();
    box->selectAll();
    // Delete empties the box and is itself an edit, which matters for the last case, where no
    // characters follow.
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, QString::fromStdString(c.typed));
    EXPECT_EQ(bt->isEnabled(), c.ready);
  }
}

TEST_F(KitImport, KitsOfTheCatalogueTakeTheFilesRows) {
  kit_row(100, 10, 1, 12.5, 2);
  kit_row(200, 10, 9);
  kit_row(300, 20, 4);  // not in the file: kept
  goods(300, {{"zestaw", Value("Z")}, {"typ_zest", Value("D")}});
  // The rows are out of order on purpose: stored() reads by index, so component 0 comes back
  // before 20, and 1.23456 comes back as 1.235.
  const fs::path f = folder({{200, 30, 1}, {100, 20, 1.23456}, {100, 0, 2}, {555, 10, 1}});
  on_goods(100);
  KitDefinitionWindow w(cx_, 100);
  w.open_modal();
  auto* box = w.findChild<QLineEdit*>("pole_pth");
  box->setText(QString::fromStdString(f.string()));
  // Qt does not emit textEdited for setText, and the button follows the typed text, so the signal
  // is sent by hand.
  emit box->textEdited(box->text());
  dialogs->answer(ui::Answer::No);
  w.button("bt_imp")->click();
  EXPECT_EQ(stored(100), (std::vector<std::pair<double, double>>{{10, 1}})) << "No imports nothing";
  dialogs->answer(ui::Answer::Yes);
  w.button("bt_imp")->click();
  // The question comes just before the closing message, hence the last but one dialog.
  EXPECT_EQ(dialogs->shown().at(dialogs->shown().size() - 2).title, "Gotów?");
  EXPECT_EQ(dialogs->last().text, "Definicja została wczytana...");
  EXPECT_EQ(dialogs->last().title, "Gotowe...");
  EXPECT_EQ(stored(100), (std::vector<std::pair<double, double>>{{0, 2}, {20, 1.235}}));
  EXPECT_EQ(stored(200), (std::vector<std::pair<double, double>>{{30, 1}}));
  EXPECT_EQ(stored(300), (std::vector<std::pair<double, double>>{{20, 4}}));
  EXPECT_TRUE(stored(555).empty()) << "a kit not in the catalogue is passed over";
  EXPECT_EQ(kit_type(100), "ZP");
  EXPECT_EQ(kit_type(200), "ZP") << "a K kit becomes P";
  EXPECT_EQ(kit_type(300), "ZD");
  // The key is the kit's index padded to 8 characters; the seek lands on the kit's first row,
  // which held 12.5 before the import.
  ASSERT_TRUE(trade::seek_in(s(), "ZS", 1, Value(text::str(100, 8))));
  EXPECT_EQ(trade::num(s(), "ZS", "koszt_wyr"), 0) << "the add-on is gone";
  EXPECT_TRUE(w.is_open());
  // The window still shows what it loaded: its save writes that back.
  w.zapisz();
  // The import does not reload the open window, so its save replaces the imported rows with the
  // single row read at the opening.
  EXPECT_EQ(stored(100), (std::vector<std::pair<double, double>>{{10, 1}}));
}

TEST_F(KitImport, AFileOfNoCatalogueKitChangesNothing) {
  kit_row(100, 10, 1);
  const fs::path f = folder({{555, 10, 1}, {556, 20, 2}});
  // Success means that the file was read, not that a kit was changed: neither 555 nor 556 has a
  // card here.
  ASSERT_TRUE(import_kits(cx_, import_folder(f.string())));
  EXPECT_EQ(stored(100), (std::vector<std::pair<double, double>>{{10, 1}}));
  EXPECT_TRUE(stored(555).empty());
  EXPECT_EQ(kit_type(100), "ZP");
  on_goods(100);
  KitDefinitionWindow w(cx_, 100);
  auto* box = w.findChild<QLineEdit*>("pole_pth");
  box->setText(QString::fromStdString(f.string()));
  emit box->textEdited(box->text());
  dialogs->answer(ui::Answer::Yes);
  // Called directly, without open_modal or a click, so the closing message does not depend on the
  // window being shown.
  w.importuj();
  EXPECT_EQ(dialogs->last().text, "Definicja została wczytana...");
}

}  // namespace
}  // namespace qel::kits
