#include "shell/session/stop_watcher.h"
#include "platform/ui/countdown_line.h"
#include "session_fixture.h"
#include "shell/session/stop_file.h"

namespace qel::shell::session {
namespace {

enum class Place { None, Data, Root };

class StopTest : public SessionTest {
 protected:
  std::filesystem::path place(Place p) { return (p == Place::Root ? cdrive : data) / "STOP.QEL"; }
  void announce(Place p, const std::string& content) {
    if (p != Place::None) testkit::write_file(place(p), content);
  }
  StopWatcher* watcher() { return cx.windows->find_as<StopWatcher>(kWatcherHandle); }
  std::string title_of_last_box() {
    return dialogs->shown().empty() ? std::string() : dialogs->last().title;
  }
};

const std::string kLong(127, 'x');

// What a start finds: breaks of 1 minute or under way refuse it.
struct StartCase {
  Place where;
  std::string content;
  bool starts;
};

TEST_F(StopTest, StartIsRefusedOnlyWhileTheBreakEndsOrHasBegun) {
  const StartCase cases[] = {
      {Place::None, "", true},    {Place::Data, "", true},
      {Place::Data, "20", true},  {Place::Data, " 5", true},
      {Place::Data, " 2", true},  {Place::Data, "99", true},
      {Place::Data, "ab", true},  {Place::Data, "-" + kLong, true},
      {Place::Data, " 1", false}, {Place::Data, "-1 przerwa", false},
      {Place::Root, "-1", false}, {Place::Data, "1x", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content.substr(0, 12));
    std::filesystem::remove(place(Place::Data));
    std::filesystem::remove(place(Place::Root));
    announce(c.where, c.content);
    dialogs->clear();
    auto& rt = data::runtime(cx);
    rt.ended = false;
    const int quits_before = quits;
    EXPECT_EQ(stop_sys(cx, "qel"), c.starts);
    EXPECT_EQ(rt.ended, !c.starts);
    EXPECT_EQ(quits - quits_before, c.starts ? 0 : 1);
    EXPECT_EQ(cx.windows->is_open(kWatcherHandle), c.starts);
    if (c.starts) {
      EXPECT_TRUE(dialogs->shown().empty());
      cx.windows->close(kWatcherHandle);
    } else {
      EXPECT_EQ(title_of_last_box(), "TRWA KRÓTKA PRZERWA TECHNICZNA (kod.1)");
      EXPECT_EQ(dialogs->last().text, "Przepraszam ale spróbuj ponownie za kilka minut...");
      EXPECT_EQ(dialogs->last().timeout_ms, 5000);
    }
    if (c.where != Place::None) {
      EXPECT_EQ(testkit::read_file(place(c.where)), c.content);
    }
  }
}

// A running instance: after each wait, the file, the countdown and the end.
struct Step {
  int64_t wait_ms;
  std::string file;  // the whole file afterwards
  bool counting;
  bool ended;
};
struct RunCase {
  const char* name;
  Place where;
  std::string content;
  std::vector<Step> steps;
};

TEST_F(StopTest, RunningInstanceFollowsTheFile) {
  const RunCase cases[] = {
      {"empty: 20, then 20 minutes",
       Place::Data,
       "",
       {{29000, "", false, false}, {1000, "20", false, false}, {30000, "20", true, false}}},
      {"99: never", Place::Data, "99", {{30000, "99", false, false}, {600000, "99", false, false}}},
      {"long: rewritten, never",
       Place::Data,
       kLong,
       {{30000, "20" + kLong.substr(2), false, false},
        {600000, "20" + kLong.substr(2), false, false}}},
      {" 5: minutes left written back, then the end",
       Place::Data,
       " 5",
       {{30000, " 5", true, false},
        {40000, " 4", true, false},
        {255000, " 1", true, false},
        {5000, "-1", true, true}}},
      {"-1 with text: the end, the text kept",
       Place::Data,
       "-1 przerwa",
       {{30000, "-1 przerwa", false, true}}},
      {"drive root only", Place::Root, " 3", {{30000, " 3", true, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(place(Place::Data));
    std::filesystem::remove(place(Place::Root));
    cx.windows->close_all();
    data::runtime(cx).ended = false;
    dialogs->clear();
    ASSERT_TRUE(stop_sys(cx, "QEL"));
    QPointer<StopWatcher> w = watcher();
    announce(c.where, c.content);
    for (const Step& s : c.steps) {
      clock->advance(s.wait_ms);
      EXPECT_EQ(testkit::read_file(place(c.where)), s.file);
      EXPECT_EQ(data::runtime(cx).ended, s.ended);
      if (s.ended) break;
      EXPECT_EQ(w->counting(), s.counting);
      EXPECT_EQ(w->interval(), s.counting ? kCountdownMs : kIdleMs);
    }
    const bool refused = c.content.rfind("-1", 0) == 0;
    EXPECT_EQ(title_of_last_box(), refused ? "TRWA KRÓTKA PRZERWA TECHNICZNA (kod.3)" : "");
    if (data::runtime(cx).ended) {
      EXPECT_FALSE(cx.windows->is_open(kWatcherHandle));
    }
  }
}

TEST_F(StopTest, CountdownLineShowsTheTimeLeftAndGoesWithTheFile) {
  ASSERT_TRUE(stop_sys(cx, "QEL"));
  StopWatcher* w = watcher();
  announce(Place::Data, " 5");
  clock->advance(30000 + 35000);  // 5 minutes from the first reading, 35 s gone
  EXPECT_EQ(w->line_text(),
            "Krótka przerwa techniczna, wyjdź z programu...  (pozostało minut: 4)        265");
  EXPECT_TRUE(w->findChild<ui::CountdownLine*>()->isVisible());  // though the watcher is not
  std::filesystem::remove(place(Place::Data));
  clock->advance(5000);
  EXPECT_FALSE(w->counting());
  EXPECT_EQ(w->line_text(), "");
  EXPECT_EQ(w->interval(), kIdleMs);
  EXPECT_FALSE(data::runtime(cx).ended);
}

TEST_F(StopTest, DataFolderFileWinsOverTheDriveRoot) {
  ASSERT_TRUE(stop_sys(cx, "QEL"));
  announce(Place::Data, " 5");
  announce(Place::Root, "-1");
  clock->advance(30000);
  EXPECT_TRUE(watcher()->counting());
  EXPECT_EQ(find_stop_file(cx, "QEL"), place(Place::Data));
}

TEST_F(StopTest, UnmappedDriveHasNoRoot) {
  v().set(settings::drive_variable('c'), Value(""));
  announce(Place::Root, "-1");
  EXPECT_TRUE(find_stop_file(cx, "QEL").empty());
  v().set("sys_dir", Value("d:\\dane"));
  v().declare(settings::drive_variable('d'), Value(cdrive.string()));
  EXPECT_EQ(find_stop_file(cx, "QEL"), place(Place::Root));
}

TEST(StopFile, MinutesAreTheFirstTwoCharactersReadAsANumber) {
  testkit::TempDir tmp;
  const auto f = tmp / "STOP.QEL";
  const std::pair<std::string, int> cases[] = {
      {"", 0},
      {" 5", 5},
      {"20", 20},
      {"-1", -1},
      {"-1abc", -1},
      {"7", 7},
      {"+3", 3},
      {"x5", 0},
      {"5x9", 5},
      {"123", 12},
      {std::string(126, '4'), 44},
      {std::string(127, '4'), 0},
  };
  for (const auto& [content, minutes] : cases) {
    testkit::write_file(f, content);
    EXPECT_EQ(read_stop_minutes(f), minutes) << content.substr(0, 10);
  }
  EXPECT_EQ(read_stop_minutes(tmp / "NONE.QEL"), kUnread);
  EXPECT_FALSE(write_stop_minutes(tmp / "NONE.QEL", "20"));
  EXPECT_FALSE(std::filesystem::exists(tmp / "NONE.QEL"));
}

}  // namespace
}  // namespace qel::shell::session
