// The workshop windows' fixture: the service fixture's data folder, with
// helpers to write a settings file as the car-service side left it and to
// drive a window by its named controls.
#pragma once
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "../service_fixture.h"
#include "platform/vars/var_store.h"
#include "testkit/qt/close_windows.h"
#include "testkit/qt/keyboard.h"

namespace qel::service::testing {

class WorkshopTest : public ServiceTest {
 protected:
  void TearDown() override {
    testkit::close_open_windows();
    ServiceTest::TearDown();
  }
  std::filesystem::path file(const char* name) const { return dir_.path() / name; }
  void write_mem(const char* name, const std::vector<std::pair<std::string, Value>>& vars) {
    vars::VarStore v;
    for (const auto& [n, val] : vars) v.set(n, val);
    ASSERT_TRUE(v.save(file(name)));
  }
  vars::VarStore read_mem(const char* name) {
    vars::VarStore v;
    EXPECT_TRUE(v.restore(file(name))) << name;
    return v;
  }
  std::string bytes(const char* name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The PDF's text as pdftotext -layout gives it; empty without the tool.
  static std::string pdf_text(const std::filesystem::path& pdf) {
    const std::string cmd = "pdftotext -layout '" + pdf.string() + "' - 2>/dev/null";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
      char buf[4096];
      for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
      ::pclose(p);
    }
    return out;
  }
  template <class T, class W>
  T* child(W& w, const QString& name) {
    auto* c = w.template findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
  }
  void type(QLineEdit* e, const char* text) {
    ASSERT_TRUE(testkit::type_into(e, QString::fromUtf8(text))) << e->objectName().toStdString();
  }
  template <class W>
  void open(W& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
  }
};

}  // namespace qel::service::testing
