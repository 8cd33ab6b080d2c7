// The import cursors a stock window creates, a folder for list files and
// fixed-width lines built by columns.
#pragma once
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../stock_fixture.h"
#include "platform/text/codepage.h"
#include "stock/import/read_lines.h"

namespace qel::stock::testing {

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
