// A fresh context per test with a scripted dialog service, a test clock
// (2024-01-15 09:00) and an empty start folder in a temporary folder; the
// program's end is only counted. Every window a test left open is deleted
// before the context goes (their timers run on its clock).
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/ui/attach.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vars/var_store.h"
#include "testkit/temp_dir.h"

namespace qel::shell::startup {

class StartupTest : public ::testing::Test {
 protected:
  StartupTest()
      : clock(std::make_shared<TestClock>(*DateTime::from_parts(2024, 1, 15, 9, 0, 0))),
        cx(clock),
        dialogs(ui::attach_scripted(cx)) {
    start = tmp.path() / "start";
    std::filesystem::create_directories(start);
    vars::attach_vars(cx);
    store::attach_session(cx);
    data::runtime(cx).quit = [this] { ++ends; };
  }
  ~StartupTest() override {
    std::vector<QPointer<QWidget>> open;
    for (QWidget* w : QApplication::topLevelWidgets()) open.emplace_back(w);
    for (auto& w : open) delete w.data();
  }

  // Clicks the button `name` of the modal dialog that opens next.
  static void click_in_next_dialog(const char* name) {
    QTimer::singleShot(0, [name] {
      QWidget* w = QApplication::activeModalWidget();
      if (auto* b = w ? w->findChild<QPushButton*>(name) : nullptr) b->click();
    });
  }

  // What a message box showed, by its text; nullptr when none did.
  const ui::Shown* shown(const std::string& text) const {
    for (const ui::Shown& s : dialogs.shown())
      if (s.text == text) return &s;
    return nullptr;
  }

  std::string var_text(const char* name) const { return cx.vars->get(name).text(); }

  testkit::TempDir tmp;
  std::filesystem::path start;
  std::shared_ptr<TestClock> clock;
  Context cx;
  ui::ScriptedDialogs& dialogs;
  int ends = 0;
};

}  // namespace qel::shell::startup
