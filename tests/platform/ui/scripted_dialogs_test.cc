#include "platform/ui/scripted_dialogs.h"

#include <gtest/gtest.h>

#include "platform/ui/attach.h"

namespace qel::ui {
namespace {

class ScriptedDialogsTest : public ::testing::Test {
 protected:
  std::shared_ptr<TestClock> clock = std::make_shared<TestClock>();
  Context cx{clock};
  ScriptedDialogs& dialogs = attach_scripted(cx);
};

TEST_F(ScriptedDialogsTest, ABoxThatClosesItselfAfterFourSecondsDoesSo) {
  int64_t before = clock->ticks_ms();
  cx.dialogs->tell("Niestety nie udało się, spróbuj ponownie za kilka sekund...", "Przykro mi...",
                   4);
  EXPECT_EQ(clock->ticks_ms() - before, 4000);
  const Shown& s = dialogs.last();
  EXPECT_EQ(s.kind, Shown::Kind::Message);
  EXPECT_EQ(s.text, "Niestety nie udało się, spróbuj ponownie za kilka sekund...");
  EXPECT_EQ(s.title, "Przykro mi...");
  EXPECT_EQ(s.buttons, Buttons::Ok);
  EXPECT_EQ(s.timeout_ms, 4000);
  EXPECT_TRUE(s.timed_out);
  EXPECT_EQ(s.answer, Answer::TimedOut);
  EXPECT_EQ(dialogs.unanswered(), 0);
}

TEST_F(ScriptedDialogsTest, YesNoAnswersComeFromTheScript) {
  dialogs.answer(Answer::No).answer(Answer::Yes);
  MessageRequest q{.text = "Czy na pewno chcesz usunąć ten indeks?!",
                   .title = "ROBISZ COŚ GŁUPIEGO!!!",
                   .icon = Icon::Question,
                   .buttons = Buttons::YesNo};
  EXPECT_EQ(cx.dialogs->message(q), Answer::No);
  EXPECT_TRUE(cx.dialogs->ask_yes_no(q.text, q.title));
  ASSERT_EQ(dialogs.shown().size(), 2u);
  EXPECT_EQ(dialogs.shown()[0].icon, Icon::Question);
  EXPECT_EQ(dialogs.shown()[1].buttons, Buttons::YesNo);
  EXPECT_TRUE(dialogs.shown()[1].scripted);
  EXPECT_EQ(dialogs.script_left(), 0u);
  EXPECT_EQ(clock->ticks_ms(), 0);  // an answered box takes no time
}

TEST_F(ScriptedDialogsTest, UnscriptedOrMisfitAnswersFallBackToTheDefaultButton) {
  MessageRequest q{.text = "?", .buttons = Buttons::YesNoCancel, .default_button = 2};
  EXPECT_EQ(cx.dialogs->message(q), Answer::No);
  EXPECT_EQ(dialogs.unanswered(), 1);
  dialogs.answer(Answer::Retry);  // not a button of this box
  EXPECT_EQ(cx.dialogs->message(q), Answer::No);
  EXPECT_EQ(dialogs.misfits(), 1);
  dialogs.cancel();
  EXPECT_EQ(cx.dialogs->message(q), Answer::Cancel);
}

TEST_F(ScriptedDialogsTest, AnAnsweredSelfClosingBoxAnswersAtOnceAndTimeOutAnswerIsTheCallers) {
  dialogs.answer(Answer::Ok).let_time_out();
  MessageRequest r{.text = "x", .timeout_ms = 9000, .timeout_answer = Answer::Ok};
  EXPECT_EQ(cx.dialogs->message(r), Answer::Ok);
  EXPECT_FALSE(dialogs.last().timed_out);
  EXPECT_EQ(clock->ticks_ms(), 0);
  EXPECT_EQ(cx.dialogs->message(r), Answer::Ok);
  EXPECT_TRUE(dialogs.last().timed_out);
  EXPECT_EQ(clock->ticks_ms(), 9000);
}

TEST_F(ScriptedDialogsTest, TimersFallingDueWhileABoxWaitsRunAndTimeStaysInOrder) {
  // A watcher that shows a self-closing box from its own timer, as the
  // technical-break watcher does; the clock must not run back afterwards.
  std::vector<int64_t> fired;
  clock->start_timer(1000, true, [&] {
    fired.push_back(clock->ticks_ms());
    if (fired.size() == 1) cx.dialogs->tell("TRWA KRÓTKA PRZERWA TECHNICZNA", {}, 5);
  });
  clock->advance(3000);
  EXPECT_EQ(clock->ticks_ms(), 6000);
  ASSERT_GE(fired.size(), 2u);
  for (size_t i = 1; i < fired.size(); ++i) EXPECT_GT(fired[i], fired[i - 1]);
  clock->advance(1000);
  EXPECT_EQ(clock->ticks_ms(), 7000);
}

// A wait notice whose handle is dropped closes: no caller can leave it up.
TEST_F(ScriptedDialogsTest, AWaitNoticeClosesWhenItsLastHandleIsDropped) {
  {
    Notice wait = cx.dialogs->notice("Inicjowanie magazynu, czekaj...");
    Notice copy = wait;
    wait = Notice();
    EXPECT_TRUE(dialogs.shown()[0].notice.is_open());  // a copy still holds it
  }
  EXPECT_FALSE(dialogs.shown()[0].notice.is_open());
  cx.dialogs->notice("C Z E K A J . . .");  // dropped at once
  EXPECT_FALSE(dialogs.shown()[1].notice.is_open());
  // One that closes by itself may be forgotten.
  cx.dialogs->notice("Nie mogę otworzyć tabeli: [KODY]", 1000);
  EXPECT_TRUE(dialogs.shown()[2].notice.is_open());
  clock->advance(1000);
  EXPECT_FALSE(dialogs.shown()[2].notice.is_open());
}

TEST_F(ScriptedDialogsTest, APrintoutsChoiceTakesThePreviewOrAPdfFile) {
  PrinterRequest r;
  r.names = {"Magazyn-1"};
  dialogs.reply("Podgląd wydruku");
  EXPECT_EQ(cx.dialogs->choose_printer(r), std::nullopt);  // not offered
  r.offer_file = true;
  dialogs.reply("Podgląd wydruku");
  dialogs.reply("Plik PDF: /tmp/wydruk.pdf");
  EXPECT_EQ(cx.dialogs->choose_printer(r), "Podgląd wydruku");
  EXPECT_EQ(cx.dialogs->choose_printer(r), "Plik PDF: /tmp/wydruk.pdf");
}

TEST_F(ScriptedDialogsTest, NoticesCloseByTheClockOrByTheirHandle) {
  Notice timed = cx.dialogs->notice("Nie mogę otworzyć tabeli: [KODY]", 1000);
  Notice kept = cx.dialogs->notice("C Z E K A J . . . trwa synchronizacja danych");
  EXPECT_EQ(clock->ticks_ms(), 0);  // a notice never waits
  clock->advance(999);
  EXPECT_TRUE(timed.is_open());
  clock->advance(1);
  EXPECT_FALSE(timed.is_open());
  EXPECT_TRUE(kept.is_open());
  clock->advance(3600 * 1000);
  EXPECT_TRUE(kept.is_open());
  kept.close();
  EXPECT_FALSE(kept.is_open());
  EXPECT_FALSE(dialogs.shown()[1].notice.is_open());
  EXPECT_EQ(dialogs.shown()[0].timeout_ms, 1000);
  EXPECT_EQ(dialogs.shown()[1].timeout_ms, 0);
  EXPECT_EQ(clock->pending_timers(), 0);
}

TEST_F(ScriptedDialogsTest, LinesFilesAndPrintersAreRepliedOrCancelled) {
  dialogs.reply("ŁÓDŹ-MAGAZYN-01")
      .reply("/dane/cennik.xls")
      .cancel()
      .reply("HP_LASER")
      .reply("NIEZNANA");
  auto line = cx.dialogs->input_line({.prompt = "Hasło:", .masked = true, .max_length = 5});
  EXPECT_EQ(line, "ŁÓDŹ-");  // cut to the field's five characters
  EXPECT_TRUE(dialogs.last().masked);
  EXPECT_EQ(cx.dialogs->choose_file({.title = "Cennik"}),
            std::filesystem::path("/dane/cennik.xls"));
  EXPECT_EQ(cx.dialogs->choose_folder("Folder", "/dane"), std::nullopt);
  PrinterRequest p{.title = "Drukarka", .names = {"HP_LASER", "OKI"}, .current = "OKI"};
  EXPECT_EQ(cx.dialogs->choose_printer(p), "HP_LASER");
  EXPECT_EQ(dialogs.last().choices.size(), 2u);
  EXPECT_EQ(cx.dialogs->choose_printer(p), std::nullopt);  // not among the names offered
  EXPECT_EQ(dialogs.misfits(), 1);
}

}  // namespace
}  // namespace qel::ui
