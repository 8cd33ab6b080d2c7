// The client-side CRM windows at the size they ask for fit a 1366×768
// screen under the title bar, so nothing of them scrolls.
#include <QLayout>
#include <QWidget>
#include <memory>

#include "crm/card/client_card_window.h"
#include "crm/contacts/contact_persons_window.h"
#include "crm/export/crm_export_window.h"
#include "crm/folders/crm_folders_window.h"
#include "crm/group/client_group_window.h"
#include "crm/letter/thanks_letter_window.h"
#include "crm/pictures/picture_viewer_window.h"
#include "crm/vehicle/drive_schedule_window.h"
#include "crm/vehicle/resignation_window.h"
#include "crm/vehicle/sales_event_window.h"
#include "crm/vehicle/thanks_task_window.h"
#include "crm/vehicle/vehicle_picker_window.h"
#include "crm_fixture.h"

namespace qel::crm {
namespace {

class Crm2WindowsFit : public testing::CrmTest {};

TEST_F(Crm2WindowsFit, EachFitsASmallScreen) {
  // The current work area is kept in back and selected again after create_cursor, so the windows
  // are built with the same current area the fixture left.
  const int back = s().current();
  s().select(0);
  // The working table copies its fields from KNTK, so KNTK must already be open here: its area is
  // dereferenced without a check.
  ASSERT_TRUE(s().create_cursor(kContactWork, s().area("KNTK")->table->fields()));
  s().select(back);
  // Leaves 1358 by 730 + 8 = 738 pixels for the contents: 8 off the width and 30 off the height.
  const QSize room(1366 - 8, 768 - 30);
  // The vector owns the windows and frees them when the test body ends, before TearDown takes the
  // context down.
  std::vector<std::unique_ptr<QWidget>> windows;
  windows.emplace_back(new ContactPersonsWindow(cx_, 42));
  windows.emplace_back(new CrmExportWindow(cx_));
  windows.emplace_back(new ResignationWindow(cx_, 0));
  windows.emplace_back(new ClientCardWindow(cx_, 42));
  windows.emplace_back(new ThanksTaskWindow(cx_, 0));
  windows.emplace_back(new VehiclePickerWindow(cx_, "W"));
  windows.emplace_back(new ClientGroupWindow(cx_));
  windows.emplace_back(new CrmFoldersWindow(cx_));
  windows.emplace_back(new PictureViewerWindow(cx_));
  windows.emplace_back(new ThanksLetterWindow(cx_, 0));
  windows.emplace_back(new SalesEventWindow(cx_, "N", 0, 0, 0));
  windows.emplace_back(new DriveScheduleWindow(cx_, cx_.clock().today()));
  // The windows are measured by size hint without being shown. EXPECT rather than ASSERT lets one
  // run report each window that is too large, by object name.
  for (const auto& w : windows) {
    const QSize hint = w->sizeHint();
    EXPECT_LE(hint.width(), room.width()) << w->objectName().toStdString();
    EXPECT_LE(hint.height(), room.height()) << w->objectName().toStdString();
  }
}

}  // namespace
}  // namespace qel::crm
