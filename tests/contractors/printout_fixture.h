// The contractors fixture for the tests that print: the report layouts of
// the source tree, today's date at hand, and a PDF read back as text.
#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

#include "contractors/contractors_fixture.h"
#include "platform/vars/var_store.h"

namespace qel::contractors::testing {

// The PDF's text as pdftotext -layout gives it; empty without the tool.
inline std::string pdf_text(const std::filesystem::path& pdf) {
  std::string out;
  const std::string cmd = "pdftotext -layout '" + pdf.string() + "' - 2>/dev/null";
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

class PrintoutTest : public ContractorsTest {
 protected:
  void SetUp() override {
    ContractorsTest::SetUp();
    cx_.vars->set("qel_reports_dir", Value(std::string(QEL_SOURCE_DIR) + "/reports"));
    today_ = cx_.clock().today();
  }

  Date today_;
};

}  // namespace qel::contractors::testing
