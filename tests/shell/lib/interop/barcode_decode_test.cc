// zbarimg (zbar-tools), an independent reader, decodes the pictures we draw.
#include <gtest/gtest.h>

#include <string>

#include "shell/lib/barcode_picture.h"
#include "shell/lib/barcodes.h"
#include "testkit/temp_dir.h"

namespace qel::shell::lib {
namespace {

// What zbarimg reads in the picture: "EAN-13:…" lines, empty when nothing.
std::string read_back(const testkit::TempDir& tmp, const std::string& jpeg, const char* name) {
  const auto file = tmp / name;
  testkit::write_file(file, jpeg);
  std::string out;
  testkit::run_command("zbarimg --quiet '" + file.string() + "'", &out, 30);
  return out;
}

TEST(BarcodeInterop, ZbarimgReadsOurEan13AndEan8) {
  testkit::TempDir tmp;
  struct Case {
    const char* digits;
    bool ean13;
    int module;
    double height;
    const char* read;
  } cases[] = {
      {"590123412345", true, 2, 1, "EAN-13:5901234123457\n"},
      {"999900000007", true, 2, 0.5, "EAN-13:9999000000077\n"},  // as the technology card draws
      {"400638133393", true, 3, 2, "EAN-13:4006381333931\n"},
      {"9638507", false, 2, 1, "EAN-8:96385074\n"},
      {"5512345", false, 3, 1, "EAN-8:55123457\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const BarPattern p = c.ean13 ? ean13(c.digits) : ean8(c.digits);
    const std::string jpeg = draw_ean(p.modules, c.module, c.height);
    ASSERT_FALSE(jpeg.empty());
    EXPECT_EQ(read_back(tmp, jpeg, ("code" + std::to_string(n++) + ".jpg").c_str()), c.read)
        << c.digits;
  }
}

}  // namespace
}  // namespace qel::shell::lib
