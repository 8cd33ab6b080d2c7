/*
 * Checks how the nine CRM folders travel between the variables crm_pth1 to crm_pth9, the file
 * CRM.MEM and the settings window. Without the file, loading takes the variables; once it has been
 * saved, loading reads the file again and its values win. The window changes both when left by
 * bt_gotowe and neither when left by Escape.
 */
#include "crm/folders/crm_folders.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "crm/folders/crm_folders_window.h"
#include "crm_fixture.h"
#include "platform/vars/mem_format.h"
#include "platform/vars/var_store.h"

namespace qel::crm {
namespace {

class CrmFoldersTest : public testing::CrmTest {
 protected:
  // The file's variables, as another program reading it sees them.
  std::vector<std::pair<std::string, std::string>> in_file() {
    std::ifstream in(dir_ / "CRM.MEM", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const vars::MemReadResult r = vars::read_mem(bytes);
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& v : r.vars)
      out.push_back({v.name, v.var.scalar() ? v.var.scalar()->text() : "?"});
    return out;
  }
};

TEST_F(CrmFoldersTest, StartsFromTheFileAndStoresAllNine) {
  EXPECT_EQ(load_crm_folders(cx_), CrmFolders{}) << "no file: nine empty folders";
  cx_.vars->set("crm_pth2", Value("\\\\serwer\\dane"));
  // A folder equal to the current one makes its box read-only, which is why box 5 alone is locked
  // below.
  cx_.vars->set("crm_pth5", Value(current_folder(cx_)));
  ASSERT_TRUE(save_crm_folders(cx_, load_crm_folders(cx_)));
  cx_.vars->set("crm_pth2", Value("inne"));
  // The array counts from 0, so index 1 is crm_pth2.
  EXPECT_EQ(load_crm_folders(cx_)[1], "\\\\serwer\\dane") << "read again from CRM.MEM";

  CrmFoldersWindow w(cx_);
  w.open_modal();
  // Qt reports a focus widget just for an active window, and the activation has to be processed
  // first.
  QApplication::setActiveWindow(&w);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), w.findChild<QLineEdit*>("pole_pth1")) << "the first box";
  EXPECT_EQ(w.windowTitle().toStdString(), "CRM - Katalogi pobierania danych ");
  for (int i = 1; i <= 9; ++i)
    EXPECT_EQ(w.findChild<QLineEdit*>(QString("pole_pth%1").arg(i))->isReadOnly(), i == 5) << i;
  auto* p2 = w.findChild<QLineEdit*>("pole_pth2");
  p2->selectAll();
  QTest::keyClick(p2, Qt::Key_Backspace);
  QTest::keyClick(w.findChild<QPushButton*>("bt_gotowe"), Qt::Key_Space);
  EXPECT_FALSE(w.isVisible());
  const auto file = in_file();
  // An emptied folder is still written, as an empty text, so the file keeps nine entries.
  ASSERT_EQ(file.size(), 9u);
  EXPECT_EQ(file[0].first, "crm_pth1");
  EXPECT_EQ(file[1].second, "");
  EXPECT_EQ(file[4].second, current_folder(cx_));
}

TEST_F(CrmFoldersTest, LeftWithoutGotoweKeepsTheSettings) {
  cx_.vars->set("crm_pth1", Value("a"));
  save_crm_folders(cx_, load_crm_folders(cx_));
  CrmFoldersWindow w(cx_);
  w.open_modal();
  auto* p1 = w.findChild<QLineEdit*>("pole_pth1");
  // The typed text stays in the box: after Escape both the variable and the file still hold "a".
  QTest::keyClicks(p1, "bc");
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_EQ(cx_.vars->get("crm_pth1").text(), "a");
  EXPECT_EQ(in_file()[0].second, "a");
}

}  // namespace
}  // namespace qel::crm
