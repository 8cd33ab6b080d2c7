// A fresh context on a verified data folder with the main tables and
// warehouse 1 open, the trade engine, the shell's library and this
// subsystem registered, and stand-ins for the windows of other subsystems
// that record how they were called.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

#include "contractors/register_contractors.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/register_lib.h"
#include "shell/lib/text.h"
#include "shell/services/register_shell_services.h"
#include "trade/trade_fixture.h"

namespace qel::contractors::testing {

// The events of a double click as a mouse gives them.
inline void double_click(QWidget* w, QPoint at) {
  for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                         QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
    const bool up = t == QEvent::MouseButtonRelease;
    QMouseEvent e(t, at, w->mapToGlobal(at), Qt::LeftButton, up ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
}

class ContractorsTest : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    shell::lib::register_shell_lib(cx_.registry());
    shell::services::register_shell_services(cx_.registry());
    register_contractors(cx_.registry());
    cx_.vars->set("has_user", Value("JK"));
    cx_.vars->set("has_status", Value("ADO"));
    for (const char* name : {"crm_one", "info_odb", "info_dst", "doks_kln", "imp_kov"})
      stand_in(name);
  }

  // A procedure that records its arguments under its name.
  void stand_in(const std::string& name) {
    cx_.registry().add(name, [this, name](Context&, std::vector<Value>& a) {
      calls_[name].push_back(a);
      return Value(true);
    });
  }

  void row(const char* alias, const trade::Fields& f) {
    ASSERT_TRUE(s().append_blank(alias)) << alias;
    ASSERT_TRUE(s().replace(alias, f)) << alias << " " << cx_.errors().last().message;
    s().unlock(alias);
  }
  void customer(double kod, const trade::Fields& more = {}) {
    trade::Fields f{{"kod", Value(kod, 0)}};
    f.insert(f.end(), more.begin(), more.end());
    row("ODB", f);
  }
  double code_now(const char* alias = "ODB") {
    return s().eof(alias) ? -1 : trade::num(s(), alias, "kod");
  }
  std::string text_of(const char* alias, const char* field) {
    return text::rtrim(trade::txt(s(), alias, field));
  }

  std::map<std::string, std::vector<std::vector<Value>>> calls_;
};

}  // namespace qel::contractors::testing
