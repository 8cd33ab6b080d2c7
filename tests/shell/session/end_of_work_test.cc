#include "shell/session/end_of_work.h"
#include "session_fixture.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"

namespace qel::shell::session {
namespace {

class EndOfWorkTest : public SessionTest {
 protected:
  EndOfWorkTest() { settings::declare_group(cx, settings::groups::kScr); }
  vars::VarStore saved() {
    vars::VarStore s;
    EXPECT_TRUE(s.restore(data / "SCR.MEM"));
    return s;
  }
};

TEST_F(EndOfWorkTest, FrameGeometryGoesToScrMem) {
  auto* frame = new QWidget;
  frame->setGeometry(30, 40, 700, 50);
  frame->show();
  cx.windows->put(kFrameHandle, frame);
  QPointer<QWidget> other = new QWidget;
  other->setAttribute(Qt::WA_DeleteOnClose);
  cx.windows->open("qel_obj", [&] { return other.data(); });
  const int h = frame->height(), w = frame->width(), t = frame->y(), l = frame->x();

  run("koniec_pracy", {Value("FULL")});
  const vars::VarStore s = saved();
  EXPECT_EQ(s.get("scr_h").number(), h);
  EXPECT_EQ(s.get("scr_w").number(), w);
  EXPECT_EQ(s.get("scr_t").number(), t);
  EXPECT_EQ(s.get("scr_l").number(), l);
  EXPECT_TRUE(s.exists("scr_800"));  // every scr_* variable
  EXPECT_FALSE(s.exists("mag_akt"));
  EXPECT_TRUE(cx.windows->names().empty());
  EXPECT_EQ(v().size(), 0u);  // all variables released
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(data::runtime(cx).ended);
}

TEST_F(EndOfWorkTest, WithoutFrameTheGeometryIsWrittenAsItStands) {
  v().set("scr_h", Value(60));
  v().set("scr_l", Value(10));
  run("koniec_pracy");
  const vars::VarStore s = saved();
  EXPECT_EQ(s.get("scr_h").number(), 60);
  EXPECT_EQ(s.get("scr_l").number(), 10);
  EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace qel::shell::session
