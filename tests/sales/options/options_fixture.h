// The sales window's world for the options, printouts and order lists: the
// sales fixture with station 1 held and a document started, the sales
// window's handle taken by a stand-in widget, and PDFs read back as text.
#pragma once
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/window_registry.h"
#include "sales/sales_fixture.h"
#include "sales/station/header.h"
#include "sales/station/stations.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "testkit/qt/close_windows.h"

namespace qel::sales::testing {

class OptionsTest : public SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    shell::settings::declare_group(cx_, shell::settings::groups::kStd);
    cx_.windows = std::make_shared<ui::WindowRegistry>();
    cx_.vars->set("line_adr1", Value("Hurtownia Testowa"));
    ASSERT_TRUE(open_stn(cx_, 1));
    bt_new_dok(cx_);
  }
  void TearDown() override {
    spr_.reset();
    testkit::close_open_windows();
  }
  // The sales window counts as open while its handle names a window.
  void sales_window_open() {
    spr_ = std::make_unique<QWidget>();
    cx_.windows->put("spr_obj", spr_.get());
  }
  static std::string pdf_text(const std::filesystem::path& pdf) {
    const std::string cmd = "pdftotext -layout '" + pdf.string() + "' -";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[4096];
      for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
      pclose(p);
    }
    return out;
  }
  std::unique_ptr<QWidget> spr_;
};

}  // namespace qel::sales::testing
