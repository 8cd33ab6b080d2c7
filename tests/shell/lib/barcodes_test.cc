#include "shell/lib/barcodes.h"

#include <gtest/gtest.h>

#include <QImage>

#include "lib_fixture.h"
#include "shell/lib/barcode_picture.h"

namespace qel::shell::lib {
namespace {

TEST(CheckDigit, Table) {
  EXPECT_EQ(k_sum("590123412345"), "7");
  EXPECT_EQ(k_sum("9638507"), "4");
  EXPECT_EQ(k_sum("400638133393"), "1");
  EXPECT_EQ(k_sum("9999000012"), "!");
  EXPECT_EQ(k_sum("59012341234"), "!");
  EXPECT_EQ(k_sum("5901234A2345"), k_sum("590123402345"));  // not a digit: 0
  EXPECT_TRUE(check_ean("5901234123457"));
  EXPECT_FALSE(check_ean("5901234123450"));
  EXPECT_TRUE(check_ean("96385074"));
  EXPECT_FALSE(check_ean("9638507"));
}

TEST(Patterns, PublishedEncodings) {
  // 5901234123457: parity of 5 is ABBAAB.
  const std::string p13 = ean13("590123412345").modules;
  EXPECT_EQ(p13,
            "101"
            "0001011"
            "0100111"
            "0110011"
            "0010011"
            "0111101"
            "0011101"  // 9A 0B 1B 2A 3A 4B
            "01010"
            "1100110"
            "1101100"
            "1000010"
            "1011100"
            "1001110"
            "1000100"  // 1 2 3 4 5 7
            "101");
  EXPECT_EQ(p13.size(), 95u);
  const BarPattern p8 = ean8("9638507");
  EXPECT_EQ(p8.code, "96385074");
  EXPECT_EQ(p8.modules,
            "101"
            "0001011"
            "0101111"
            "0111101"
            "0110111"
            "01010"
            "1001110"
            "1110010"
            "1000100"
            "1011100"
            "101");
  EXPECT_EQ(ean13("5901234123457").code, "5901234123457");
  EXPECT_TRUE(ean13("59012341234").modules.empty());
  EXPECT_TRUE(ean8("123456").modules.empty());
}

class GlobBar : public LibTest {};

TEST_F(GlobBar, HoldsTheLastFullCode) {
  v().declare("glob_bar", Value(""));
  EXPECT_EQ(gen_ean13(cx, "590123412345").size(), 95u);
  EXPECT_EQ(v().get("glob_bar"), Value("5901234123457"));
  EXPECT_EQ(gen_ean13(cx, "59012341234"), "");
  EXPECT_EQ(v().get("glob_bar"), Value("5901234123457"));  // unchanged
  // Eight digits with a wrong check digit are drawn all the same.
  EXPECT_EQ(gen_ean8(cx, "96385070").size(), 67u);
  EXPECT_EQ(v().get("glob_bar"), Value("96385070"));
}

QImage decode(const std::string& jpeg) {
  QImage img;
  img.loadFromData(reinterpret_cast<const uchar*>(jpeg.data()), static_cast<int>(jpeg.size()),
                   "JPEG");
  return img;
}

bool dark(const QImage& img, int x, int y) {
  return qGray(img.pixel(x, y)) < 100;
}

TEST(Picture, SizesAndBars) {
  const std::string p = ean13("590123412345").modules;
  struct Case {
    int module;
    double height;
    int w, h;
  } cases[] = {{2, 1, 2 * 116, 75},
               {0, 1, 116, 75},
               {3, 2, 3 * 116, 130},
               {2, 0.8, 232, 48},  // 0.8 draws as 0.5: 20 + 27.5
               {1, 0.5, 116, 48}};
  for (const Case& c : cases) {
    const PictureSize size = ean_picture_size(p, c.module, c.height);
    EXPECT_EQ(size.width, c.w);
    EXPECT_EQ(size.height, c.h);
    const QImage img = decode(draw_ean(p, c.module, c.height));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.width(), c.w);
    EXPECT_EQ(img.height(), c.h);
  }
  // Module width 4, height 1: module i starts at x = 4 × (10 + i), bars from y = 10.
  const QImage img = decode(draw_ean(p, 4, 1));
  EXPECT_FALSE(dark(img, 4 * 11 - 3, 30));  // quiet zone
  EXPECT_TRUE(dark(img, 4 * 11 + 2, 30));   // module 1 is a bar
  EXPECT_FALSE(dark(img, 4 * 12 + 2, 30));  // module 2 is a space
  EXPECT_TRUE(dark(img, 4 * 11 + 2, 62));   // guard bars are 55 high
  EXPECT_FALSE(dark(img, 4 * 14 + 2, 62));  // the others 50
  EXPECT_FALSE(dark(img, 4 * 11 + 2, 5));
}

}  // namespace
}  // namespace qel::shell::lib
