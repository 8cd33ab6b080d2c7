#include "shell/lib/letterhead_images.h"

#include <gtest/gtest.h>

#include <array>

#include "lib_fixture.h"

namespace qel::shell::lib {
namespace {

namespace fs = std::filesystem;

class Letterhead : public LibTest {
 protected:
  Letterhead() {
    for (const char* f : {"Logo/logo0.jpg", "Logo/logo1.jpg", "Logo/logo2.jpg", "M3/logo1.jpg",
                          "M4/logo2.jpg", "m5/LOGO0.JPG"}) {
      fs::create_directories((tmp.path() / f).parent_path());
      testkit::write_file(tmp.path() / f, "x");
    }
    fs::create_directories(tmp.path() / "M3" / "logo2.jpg");  // a folder, no picture
    v().set("mb_logo_pth", Value(" logo "));
    v().set("mb_logo_p3", Value("m3"));
    v().set("mb_logo_p4", Value((tmp.path() / "M4").string()));
    v().set("mb_logo_p5", Value("M5\\"));
  }
  // "" or "folder/file" under the data folder.
  std::string relative(const Value& v) {
    const std::string p = v.text();
    return p.empty() ? p : fs::relative(p, tmp.path()).generic_string();
  }
};

TEST_F(Letterhead, TheWarehousesOwnFolderServesWhenItHoldsAMark) {
  struct Case {
    int warehouse;
    bool only_logo1;  // logo1 alone marks the folder, as for the goods list printout
    const char* base;
    std::array<const char*, 3> expected;
  };
  const Case cases[] = {
      {3, false, "logo", {"", "M3/logo1.jpg", ""}},  // logo1 alone marks it; a folder is no picture
      {3, true, "logo", {"", "M3/logo1.jpg", ""}},
      {4, false, "logo", {"Logo/logo0.jpg", "Logo/logo1.jpg", "Logo/logo2.jpg"}},  // unmarked
      {5, false, "logo", {"m5/LOGO0.JPG", "", ""}},  // letter case and "\" of the setting
      {5, true, "logo", {"Logo/logo0.jpg", "Logo/logo1.jpg", "Logo/logo2.jpg"}},
      {9, false, "logo", {"Logo/logo0.jpg", "Logo/logo1.jpg", "Logo/logo2.jpg"}},
      {0, false, "logo", {"Logo/logo0.jpg", "Logo/logo1.jpg", "Logo/logo2.jpg"}},
      {0, false, "", {"", "", ""}},
  };
  for (const Case& c : cases) {
    v().set("mag_akt", Value(c.warehouse));
    v().set("mb_logo_pth", Value(c.base));
    const fs::path folder =
        c.only_logo1 ? letterhead_folder(cx, {"logo1.jpg"}) : letterhead_folder(cx);
    const auto images = letterhead_images(folder);
    ASSERT_EQ(images.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(images[i].first, "src_l" + std::to_string(i));
      EXPECT_EQ(relative(images[i].second), c.expected[i])
          << "warehouse " << c.warehouse << (c.only_logo1 ? " logo1" : "") << " image " << i;
    }
  }
}

TEST_F(Letterhead, SetsTheChosenImagesAsPublicVariables) {
  v().set("mag_akt", Value(3));
  set_letterhead_images(cx);
  EXPECT_EQ(relative(v().get("src_l1")), "M3/logo1.jpg");
  EXPECT_EQ(v().get("src_l0").text(), "");
  const auto two = letterhead_images(letterhead_folder(cx), {1, 2});
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].first, "src_l1");
}

}  // namespace
}  // namespace qel::shell::lib
