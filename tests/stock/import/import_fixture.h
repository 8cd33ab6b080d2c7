// The import cursors a stock window creates, a folder for list files and
// fixed-width lines built by columns.
#pragma once
#include <QCoreApplication>
#include <QEvent>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../stock_fixture.h"
#include "platform/text/codepage.h"
#include "platform/ui/window_registry.h"
#include "stock/import/imp_settings.h"
#include "stock/import/read_lines.h"

namespace qel::stock::testing {

// Windows a test left are closed and deleted while their context lives,
// not later inside another test's event loop.
inline void close_windows(Context& cx) {
  ui::set_windowless(true);
  if (cx.windows) cx.windows->close_all();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ImportTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(create_import_cursors(cx_));
    folder_ = dir_.path() / "import";
    std::filesystem::create_directories(folder_);
    cx_.vars->set("mag_akt", Value(1.0));
  }
  void TearDown() override {
    close_windows(cx_);
    StockTest::TearDown();
  }
  // A line with each text at its column (from 1), blanks between.
  static std::string cols(const std::vector<std::pair<int, std::string>>& parts) {
    std::string line;  // positions count characters, not bytes
    for (const auto& [at, t] : parts) {
      const size_t from = static_cast<size_t>(at - 1);
      const std::string rest = text::substr(line, from + text::length(t));
      line = text::pad_right(text::left(line, from), from) + t + rest;
    }
    return line;
  }
  // IMP.MEM of the data folder: P files "*.TXT" for PZ, S "*.DOK" for the
  // other kinds, both in the import folder; no prefixes, markup 25.
  void import_settings() {
    cx_.vars->set("imp_pth", Value(folder_.string()));
    cx_.vars->set("imp_tpl", Value("*.TXT"));
    cx_.vars->set("imp_typ", Value("P"));
    cx_.vars->set("imp_pthm", Value(folder_.string()));
    cx_.vars->set("imp_typm", Value("S"));
    cx_.vars->set("imp_tplm", Value("*.DOK"));
    cx_.vars->set("imp_p1", Value(""));
    cx_.vars->set("imp_p2", Value(""));
    cx_.vars->set("imp_nrz", Value(25.0));
    ASSERT_TRUE(save_imp(cx_, 1, false));
  }
  // A P item line: invoice FV/77 of 2025.03.04, quantity 2, retail 700, cost 1234.
  static std::string p_line(const std::string& code, const std::string& name) {
    return cols({{1, "1"},
                 {26, "FV/77"},
                 {41, "20250304"},
                 {89, code},
                 {107, name},
                 {132, "2"},
                 {213, "700"},
                 {221, "1234"},
                 {231, "100"}});
  }
  // Writes the lines, CR LF, in Windows-1250.
  std::filesystem::path write(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream out(folder_ / name, std::ios::binary);
    for (const std::string& l : lines) out << text::from_utf8(l, text::CodePage::Win1250) << "\r\n";
    return folder_ / name;
  }
  std::string bytes_of(const std::vector<std::string>& lines) {
    std::string b;
    for (const std::string& l : lines) b += text::from_utf8(l, text::CodePage::Win1250) + "\r\n";
    return b;
  }
  // Field of IMPT row n (from 1), trimmed text or number.
  std::string impt(int n, const char* field) {
    s().go(static_cast<uint32_t>(n), "IMPT");
    return text::alltrim(trade::txt(s(), "IMPT", field));
  }
  double impt_num(int n, const char* field) {
    s().go(static_cast<uint32_t>(n), "IMPT");
    return trade::num(s(), "IMPT", field);
  }
  size_t impt_rows() { return s().reccount("IMPT"); }

  std::filesystem::path folder_;
};

}  // namespace qel::stock::testing
