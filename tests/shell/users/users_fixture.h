// A fresh context per test of the users module: a copy of a verified data
// folder (<tmp>/dane, KODY empty) with drive c:\ mapped to <tmp>/c, the
// program's variables with their start-up values, a table session, scripted
// dialogs on a test clock at 2024-03-05 10:20:30, and qel.ini at <tmp>.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/errors/err_handle.h"
#include "data/open/built_folder.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/ui/attach.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vars/var_store.h"
#include "shell/settings/folder_settings.h"
#include "shell/settings/installation.h"
#include "shell/settings/program_vars.h"
#include "shell/shell_fixture.h"
#include "shell/users/users_table.h"
#include "testkit/qt/close_windows.h"

namespace qel::shell::users {

using Row = std::vector<std::pair<std::string, Value>>;

class UsersTest : public fixtures::ShellFixture {
 protected:
  UsersTest() : ShellFixture(*DateTime::from_parts(2024, 3, 5, 10, 20, 30)) {
    ini = tmp.path() / "qel.ini";
    data::testing::copy_built_folder(data);
    attach();
    data::install_error_handler(cx);
    data::runtime(cx).quit = [] {};
    settings::declare_program_vars(cx);
    map_drive_c();
  }
  ~UsersTest() override { testkit::close_open_windows(); }

  std::string text(const char* name) { return v().get(name).text(); }
  std::function<std::string()> key() {
    return [this] { return settings::installation_key(ini); };
  }

  // A user appended to KODY (opened for it when needed).
  void add_user(const Row& fields) {
    ASSERT_TRUE(open_kody(cx));
    ASSERT_TRUE(s().append_blank(kKody));
    ASSERT_TRUE(s().replace(kKody, fields));
    s().unlock(kKody);
  }
  // A field of the user `login` as stored.
  std::string stored(const std::string& login, const char* field) {
    if (!open_kody(cx) || !seek_login(cx, login)) return "<none>";
    return kody_text(cx, field);
  }
  std::filesystem::path make_logs() {
    const auto logs = cdrive / "tarmel" / "logs";
    std::filesystem::create_directories(logs);
    return logs;
  }
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const auto& s : dialogs->shown()) out.push_back(s.title);
    return out;
  }

  std::filesystem::path ini;
};

}  // namespace qel::shell::users
