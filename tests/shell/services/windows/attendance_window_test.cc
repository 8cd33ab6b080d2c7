#include "shell/services/attendance_window.h"

#include <QPointer>
#include <deque>

#include "platform/ui/window_registry.h"
#include "shell/services/attendance.h"
#include "windows_fixture.h"

namespace qel::shell::services {
namespace {

// Who the next logins confirm; an empty login is a cancelled one.
struct Login {
  const char* user;
  const char* imie;
  const char* nazwisko;
};

class AttendanceWindowTest : public WindowsTest {
 protected:
  AttendanceWindowTest() {
    table("KODY", "KODY", fields({"KOD,C,4", "IMIE,C,12", "NAZWISKO,C,25"}),
          {{{"kod", Value("AN")}, {"imie", Value("Anna")}, {"nazwisko", Value("Nowak")}}},
          {{"kody", "kod"}});
    v().declare("std_bcol", Value(255.0 + 255 * 256 + 200 * 65536, 0));
    for (const char* n : {"has_user", "has_imie", "has_nazwisko"}) v().declare(n, Value(""));
    cx.registry().add("get_user", [this](Context&, std::vector<Value>&) {
      ++logins;
      const Login l = queue.empty() ? Login{"", "", ""} : queue.front();
      if (!queue.empty()) queue.pop_front();
      // A cancelled login leaves the names empty and the login as it was.
      v().set("has_imie", Value(l.imie));
      v().set("has_nazwisko", Value(l.nazwisko));
      if (*l.user) v().set("has_user", Value(l.user));
      return Value(true);
    });
  }
  std::deque<Login> queue;
  int logins = 0;
};

TEST_F(AttendanceWindowTest, ARegistrationRunsTheLoginAndShowsTodaysList) {
  AttendanceWindow* w = rej_czas(cx);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(cx.windows->find("rjc_obj"), w);
  EXPECT_EQ(w->windowTitle(), "Rejestr czasu pracy");
  EXPECT_FALSE(w->window_style().close_box);
  EXPECT_EQ(w->list().horizontalHeaderItem(0)->text(), "Pracownik");
  EXPECT_EQ(w->list().horizontalHeaderItem(2)->text(), "Wyjście");
  EXPECT_EQ(w->list().palette().color(QPalette::Base), QColor(255, 255, 200));
  EXPECT_EQ(w->list().rowCount(), 0);

  queue.push_back({"AN", "Anna", "Nowak"});
  w->entry_button().click();
  EXPECT_EQ(logins, 1);
  ASSERT_EQ(w->list().rowCount(), 1);
  EXPECT_EQ(w->list().item(0, 0)->text(), "Anna Nowak");
  EXPECT_EQ(w->list().item(0, 1)->text(), "09:00:00");
  EXPECT_TRUE(w->entry_button().isEnabled());
  EXPECT_TRUE(w->exit_button().isEnabled());

  clock->advance(61000);
  queue.push_back({"AN", "Anna", "Nowak"});
  w->exit_button().click();
  ASSERT_EQ(w->list().rowCount(), 2);
  EXPECT_EQ(w->list().item(1, 2)->text(), "09:01:01");
  EXPECT_EQ(w->list().item(1, 1)->text(), "");
}

TEST_F(AttendanceWindowTest, ARefusalShowsOnTheInformationLineForFiveSeconds) {
  AttendanceWindow* w = rej_czas(cx);
  queue.push_back({"AN", "Anna", "Nowak"});
  w->exit_button().click();
  EXPECT_EQ(w->info_line().text().toStdString(), kExitFirst);
  EXPECT_EQ(s().reccount("LOB"), 0u);
  clock->advance(4000);
  EXPECT_FALSE(w->info_line().text().isEmpty());
  clock->advance(1000);
  EXPECT_TRUE(w->info_line().text().isEmpty());
}

TEST_F(AttendanceWindowTest, ACancelledLoginWritesAndShowsNothing) {
  v().set("has_user", Value("AN"));  // somebody logged in earlier
  AttendanceWindow* w = rej_czas(cx);
  w->entry_button().click();  // the login is cancelled
  EXPECT_EQ(logins, 1);
  EXPECT_EQ(s().reccount("LOB"), 0u);
  EXPECT_TRUE(w->info_line().text().isEmpty());
}

TEST_F(AttendanceWindowTest, TheClockRunsAndTheRegisterClosesAfterAHundredSeconds) {
  QPointer<AttendanceWindow> w = rej_czas(cx);
  w->activateWindow();
  QApplication::setActiveWindow(w);
  QApplication::processEvents();
  EXPECT_EQ(w->date_line().text(), "Lista obecności w dniu: 2024.01.15");
  clock->advance(1250);
  EXPECT_EQ(w->clock_line().text(), "09:00:01");
  clock->advance(60000);
  queue.push_back({"AN", "Anna", "Nowak"});
  w->entry_button().click();  // restarts the countdown
  clock->advance(99000);
  ASSERT_FALSE(w.isNull());
  EXPECT_TRUE(w->isVisible());
  clock->advance(1000);
  EXPECT_TRUE(w.isNull() || !w->isVisible());
}

TEST_F(AttendanceWindowTest, RefTimStopsAndStartsTheTimers) {
  AttendanceWindow* w = rej_czas(cx);
  w->ref_tim("OFF");
  EXPECT_FALSE(w->clock_timer().running());
  EXPECT_FALSE(w->countdown().running());
  clock->advance(200000);
  EXPECT_TRUE(w->isVisible());
  w->ref_tim("ON");
  EXPECT_EQ(w->clock_timer().interval(), 250);
  EXPECT_EQ(w->list_timer().interval(), 20000);
  EXPECT_EQ(w->countdown().interval(), 100000);
}

TEST_F(AttendanceWindowTest, TheAdministratorsViewStartsTenRecordsBeforeTheEnd) {
  AttendanceWindow* w = rej_czas(cx);
  for (int i = 0; i < 15; ++i) {
    s().append_blank("LOB");
    s().replace("LOB", {{"user", Value("AN")}, {"dir", Value(i % 2 ? "O" : "I")}});
    s().unlock("LOB");
  }
  QWidget* view = w->admin_opc();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(s().recno("LOB"), 5u);
}

}  // namespace
}  // namespace qel::shell::services
