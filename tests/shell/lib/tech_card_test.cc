#include "shell/lib/tech_card.h"

#include <gtest/gtest.h>

#include <QImage>

#include "lib_fixture.h"
#include "shell/lib/areas.h"

namespace qel::shell::lib {
namespace {

class TechCard : public LibTest {
 protected:
  void SetUp() override {
    // Product 100 of two components, 7 and 8 (8 not among the goods); product 200 of one.
    table("zestawy", "ZS", {"INDEKS,N,8", "INDEKS_BIS,N,8", "ILOSC,N,12,5"},
          {{{"indeks", Value(100)}, {"indeks_bis", Value(8)}, {"ilosc", Value(0.5)}},
           {{"indeks", Value(200)}, {"indeks_bis", Value(7)}, {"ilosc", Value(1)}},
           {{"indeks", Value(100)}, {"indeks_bis", Value(7)}, {"ilosc", Value(2)}}},
          {{"zestaw1", "STR(indeks,8)+STR(indeks_bis,8)"}});
    table("cennik", "CNZ", {"INDEKS,N,8", "NAZWA,C,50", "KOD_PROD,C,20", "JEDN_MIARY,C,4"},
          {{{"indeks", Value(7)},
            {"nazwa", Value("Śruba M8")},
            {"kod_prod", Value("S-M8")},
            {"jedn_miary", Value("szt")}}},
          {{"cennik1", "STR(indeks,8)"}, {"cennik2", "UPPER(kod_prod)"}});
    table("k_tch", "K_TCH",
          {"LICZ_PORZ,N,5", "INDEKS,N,8", "KOD_PROD,C,20", "NAZWA,C,50", "ILOSC_JEDN,N,12,3",
           "JEDN_MIARY,C,6", "ILOSC,N,12,3", "KOD,C,13", "BARS,C,150", "PIC_NAME,C,200"},
          {});
    v().declare("glob_bar", Value(""));
  }
  std::string f(const char* name) { return text::rtrim(field_text(s(), "K_TCH", name)); }
  double n(const char* name) { return field_number(s(), "K_TCH", name); }
};

TEST_F(TechCard, ComponentsInIndexOrderWithTheirPictures) {
  s().select(0);
  const int caller = s().current();
  def_k_tch(cx, 100, 3);
  EXPECT_EQ(s().current(), caller);
  ASSERT_EQ(count("K_TCH"), 2);
  s().go(1, "K_TCH");
  EXPECT_DOUBLE_EQ(n("licz_porz"), 1);
  EXPECT_DOUBLE_EQ(n("indeks"), 7);
  EXPECT_EQ(f("kod_prod"), "S-M8");
  EXPECT_EQ(f("nazwa"), "Śruba M8");
  EXPECT_EQ(f("jedn_miary"), "szt");
  EXPECT_DOUBLE_EQ(n("ilosc_jedn"), 2);
  EXPECT_DOUBLE_EQ(n("ilosc"), 6);
  EXPECT_EQ(f("kod"), "9999000000077");  // 999900000007 and its check digit
  EXPECT_EQ(f("bars").size(), 95u);
  const std::string pic = f("pic_name");
  EXPECT_NE(pic.find("tmp_9999000000077_"), std::string::npos);
  EXPECT_EQ(std::filesystem::path(pic).parent_path(),
            tmp.path() / "DOKS");  // as the start-up spells it
  QImage img(QString::fromStdString(pic));
  ASSERT_FALSE(img.isNull()) << pic;
  EXPECT_EQ(img.width(), 2 * 116);  // module width 2
  EXPECT_EQ(img.height(), 48);      // height factor 0.5
  // A component missing from the goods: no code or name, its internal code all the same.
  s().go(2, "K_TCH");
  EXPECT_DOUBLE_EQ(n("indeks"), 8);
  EXPECT_EQ(f("kod_prod"), "");
  EXPECT_EQ(f("nazwa"), "");
  EXPECT_DOUBLE_EQ(n("ilosc"), 1.5);
  EXPECT_EQ(f("kod"), "9999000000084");
  EXPECT_EQ(v().get("glob_bar"), Value("9999000000084"));
}

TEST_F(TechCard, WithoutPicturesAndWithoutTheWorkTable) {
  def_k_tch(cx, 200, 1, "NO");
  ASSERT_EQ(count("K_TCH"), 1);
  s().go(1, "K_TCH");
  EXPECT_EQ(f("kod"), "999900000007");  // the 12-digit code, no picture
  EXPECT_EQ(f("pic_name"), "");
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "DOKS"));
  def_k_tch(cx, 999, 1);  // a product without components adds nothing
  EXPECT_EQ(count("K_TCH"), 1);
  s().close(s().area_of("K_TCH"));
  def_k_tch(cx, 100, 1);  // K_TCH closed: nothing happens
  EXPECT_EQ(s().area_of("K_TCH"), 0);
}

TEST_F(TechCard, ACodeOfThirteenDigitsIsKept) {
  ASSERT_TRUE(s().append_blank("K_TCH"));
  s().replace("K_TCH", {{"kod", Value("5901234123457")}});
  def_k_tch(cx, 999, 1);
  s().go(1, "K_TCH");
  EXPECT_EQ(f("kod"), "5901234123457");
  EXPECT_EQ(f("bars").size(), 95u);
}

}  // namespace
}  // namespace qel::shell::lib
