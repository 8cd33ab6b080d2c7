// The correction-reason question pyt_uw, shown by the trade procedure through
// the registry: what glob_uw and the procedure give back for each way out.
#include "legacy/correction_reason_window.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <functional>

#include "data/data_fixture.h"
#include "legacy/register_legacy.h"
#include "platform/core/registry.h"
#include "platform/ui/ui_testkit.h"
#include "trade/documents/lookup_pickers.h"

namespace qel::legacy {
namespace {

namespace uit = ui::testing;

// Each test hands ask an action to carry out inside the modal dialog, and the answer comes back
// the way a caller of the procedure would get it. The registry is filled in SetUp because pyt_uw
// finds the window there. The action is queued before the call, runs while the dialog is up, and
// must end by closing it. Caption and proposed text are kept in members, as the form cannot be
// relied on once the call has returned.
class CorrectionReason : public data::testing::DataTest {
 protected:
  void SetUp() override { register_legacy(cx_.registry()); }

  // Runs pyt_uw("zwrot") and acts on the dialog once it is showing.
  std::string ask(std::function<void(CorrectionReasonForm&)> act) {
    uit::ModalGuard guard;
    // Queued before pyt_uw is called, since that call does not return while the dialog is open;
    // the zero timer fires once the dialog's event loop runs. Capturing by reference works because
    // ask is still on the stack then.
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<CorrectionReasonForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      shown_caption_ = form->windowTitle().toStdString();
      // Read before act, which may retype the box or close the form.
      shown_text_ = form->reason_box()->value();
      act(*form);
    });
    // A value no case expects, so a matching glob_uw afterwards must have been set by this call.
    cx_.vars->set("glob_uw", Value("stale"));
    return trade::pyt_uw(cx_, "zwrot");
  }
  static void click(CorrectionReasonForm& f, const char* name) {
    QTest::mouseClick(uit::child<QPushButton>(&f, name), Qt::LeftButton);
  }

  std::string shown_caption_, shown_text_;
};

TEST_F(CorrectionReason, RejestrujGivesTheTypedText) {
  const std::string got = ask([](CorrectionReasonForm& f) {
    ui::TextBox* box = f.reason_box();
    box->clear();
    box->setFocus();
    uit::type_text(box, QString::fromUtf8("zły towar, żółty"));
    click(f, "bt_rejestruj");
  });
  EXPECT_EQ(shown_caption_, "Podaj podstawę korekty");
  EXPECT_EQ(shown_text_, "zwrot") << "the proposal is in pole_uwaga";
  EXPECT_EQ(got, "zły towar, żółty");
  EXPECT_EQ(cx_.vars->get("glob_uw").text(), got);
  // A second dialog proposes "zwrot" again, not the text typed in the first.
  EXPECT_EQ(ask([](CorrectionReasonForm& f) { click(f, "bt_rejestruj"); }), "zwrot")
      << "the proposal confirmed as it stands";
}

TEST_F(CorrectionReason, EveryOtherWayOutGivesEmptyText) {
  const std::pair<const char*, std::function<void(CorrectionReasonForm&)>> cases[] = {
      {"Rejestruj with an emptied box",
       [](CorrectionReasonForm& f) {
         f.reason_box()->clear();
         click(f, "bt_rejestruj");
       }},
      {"Rezygnuj", [](CorrectionReasonForm& f) { click(f, "bt_rezygnuj"); }},
      {"close box", [](CorrectionReasonForm& f) { f.close(); }},
      {"Esc, then the close box",
       [](CorrectionReasonForm& f) {
         QTest::keyClick(&f, Qt::Key_Escape);
         EXPECT_TRUE(f.isVisible()) << "Esc has no use in this dialog";
         // Esc leaves the dialog open, so it still has to be closed for pyt_uw to return.
         f.close();
       }},
  };
  for (const auto& [what, act] : cases) {
    EXPECT_EQ(ask(act), "") << what;
    EXPECT_EQ(cx_.vars->get("glob_uw").text(), "") << what;
  }
}

}  // namespace
}  // namespace qel::legacy
