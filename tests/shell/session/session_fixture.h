// A fresh context per test of the session's procedures: a temporary data
// folder <tmp>/dane with drive c:\ mapped to <tmp>/c, the program-wide
// variables of the start-up, a table session, scripted dialogs on a test
// clock at 2024-01-15 09:00, the session's procedures registered, and fakes
// under the names of the login and the module windows that record their
// calls. Every window a test left open is deleted before the context goes.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/ui/attach.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "shell/session/register_session.h"
#include "shell/settings/folder_settings.h"
#include "shell/settings/program_vars.h"
#include "shell/shell_fixture.h"
#include "testkit/qt/close_windows.h"

namespace qel::shell::session {

class SessionTest : public fixtures::ShellFixture {
 protected:
  SessionTest() : ShellFixture(*DateTime::from_parts(2024, 1, 15, 9, 0, 0)) {
    attach();
    settings::declare_program_vars(cx);
    map_drive_c();
    data::runtime(cx).quit = [this] { ++quits; };
    register_session(cx.registry());
  }
  ~SessionTest() override { testkit::close_open_windows(); }

  void run(const std::string& name, std::vector<Value> args = {}) {
    cx.registry().find(name)->operator()(cx, args);
  }
  bool called(const std::string& name) const {
    return std::find(calls.begin(), calls.end(), name) != calls.end();
  }

  // A procedure `name` that opens a window under `handle`, with the close
  // button bt_end and, for the customer-relations window, its two fields.
  void fake_window(const std::string& name, const std::string& handle) {
    cx.registry().add(name, [this, name, handle](Context& c, std::vector<Value>& args) {
      calls.push_back(name);
      last_args = args;
      c.windows->open(handle, [] {
        auto* w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        (new QPushButton("Inny", w))->setObjectName("bt_inny");  // first: not focused by chance
        (new QPushButton("Koniec", w))->setObjectName("bt_end");
        (new QLineEdit("2024.01.10", w))->setObjectName("pole_dzien");
        (new QLineEdit("KOWAL", w))->setObjectName("pole_filtr");
        return w;
      });
      return Value();
    });
  }
  // The login: the user it logs in ("" "" for nobody).
  void fake_login(std::string imie, std::string nazwisko) {
    cx.registry().add("get_user", [this, imie, nazwisko](Context& c, std::vector<Value>&) {
      calls.push_back("get_user");
      c.vars->set("has_imie", Value(imie));
      c.vars->set("has_nazwisko", Value(nazwisko));
      return Value();
    });
  }
  void fake_procedure(const std::string& name, bool result = true) {
    cx.registry().add(name, [this, name, result](Context&, std::vector<Value>&) {
      calls.push_back(name);
      return Value(result);
    });
  }
  // VERSION.MEM as this program writes it, so the version check lets modules start.
  void current_version() {
    vars::VarStore s;
    s.declare("ver_nr", Value("v.2.72e"));
    s.declare("ver_dat", Value("2023.03.14"));
    ASSERT_TRUE(s.save(data / "VERSION.MEM"));
  }
  static QWidget* focused_in(QWidget* w) { return w ? w->focusWidget() : nullptr; }

  std::vector<std::string> calls;
  std::vector<Value> last_args;
  int quits = 0;
};

}  // namespace qel::shell::session
