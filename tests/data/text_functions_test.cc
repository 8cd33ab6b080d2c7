// The library's small functions: tables of cases with their edges.
#include <gtest/gtest.h>

#include "data/library/cnv_nip.h"
#include "data/library/colours.h"
#include "data/library/text_functions.h"
#include "data/tables/open_table.h"

namespace qel::data {
namespace {

TEST(Library, Strzero) {
  struct Case {
    double n;
    int width, dec;
    const char* want;
  };
  const Case cases[] = {
      {7, 2, 0, "07"},      {3.5, 5, 1, "003.5"},   {-5, 4, 0, "00-5"},   {123, 2, 0, "**"},
      {0, 3, 0, "000"},     {2.5, 3, 0, "003"},     {-2.5, 4, 0, "00-3"},  // half away from zero
      {42, 6, 0, "000042"}, {12345, 5, 0, "12345"}, {0.5, 4, 2, "0.50"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(strzero(c.n, c.width, c.dec), c.want) << c.n << " " << c.width << " " << c.dec;
}

TEST(Library, FunPth) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"   ", ""},
      {"C:\\DANE", "C:\\DANE\\"},
      {"C:\\DANE\\", "C:\\DANE\\"},
      {"  MAG_01 ", "MAG_01\\"},
      {" MAG_01\\  ", "MAG_01\\"},
  };
  for (auto [in, want] : cases) EXPECT_EQ(fun_pth(in), want) << "[" << in << "]";
}

TEST(Library, Transzero) {
  EXPECT_EQ(transzero(0, "9999.99"), "       ");
  EXPECT_EQ(transzero(12.5, "9999.99"), "  12.50");
  EXPECT_EQ(transzero(1234.5, "9,999.99"), "1,234.50");
  EXPECT_EQ(transzero(12.5, "9,999.99"), "   12.50");  // the separator only between digits
}

TEST(Library, DniMies) {
  struct Case {
    int y, m, days;
  };
  const Case cases[] = {{2024, 2, 29}, {2100, 2, 28}, {2000, 2, 29}, {2023, 12, 31},
                        {2023, 4, 30}, {2023, 1, 31}, {1900, 2, 28}};
  for (const Case& c : cases) EXPECT_EQ(dni_mies(c.y, c.m), c.days) << c.y << "-" << c.m;
}

TEST(Library, IndEndAndDefaultAlias) {
  EXPECT_EQ(ind_end("C:\\DANE\\MAG_01\\OBROTY.DBF"), "OBROTY.DBF");
  EXPECT_EQ(ind_end("KODY"), "KODY");
  EXPECT_EQ(ind_end("DANE\\"), "");

  const std::pair<const char*, const char*> aliases[] = {
      {"MAG_01\\obr_kom", "OBR_KOM"},
      {"kody", "KODY"},
      {"C:\\ZBIORY\\cennik", "CENNIK"},
      {"BARDZO_DLUGA_NAZWA", "_DLUGA_NAZWA"},  // the last 12 characters
      {"x:\\ab\\c", "C"},
  };
  for (auto [in, want] : aliases) EXPECT_EQ(default_alias(in), want) << in;
}

TEST(Library, CheckKolor) {
  const std::pair<int, const char*> cases[] = {
      {1, "255,255,255"}, {2, "0,0,0"},        {3, "64,64,64"},     {4, "192,192,192"},
      {5, "255,0,0"},     {6, "128,0,0"},      {7, "255,255,0"},    {8, "128,128,0"},
      {9, "0,255,0"},     {10, "0,128,0"},     {11, "0,255,255"},   {12, "0,128,128"},
      {13, "0,0,255"},    {14, "0,0,128"},     {15, "255,0,255"},   {16, "128,0,128"},
      {0, "255,255,255"}, {17, "255,255,255"}, {-3, "255,255,255"},
  };
  for (auto [nr, want] : cases) EXPECT_EQ(check_kolor(nr), want) << nr;
}

TEST(Library, CnvNip) {
  EXPECT_EQ(cnv_nip("PL 123-456-78-90"), "PL1234567890  ");
  EXPECT_EQ(cnv_nip(""), std::string(14, ' '));
  EXPECT_EQ(cnv_nip("12345678901234567890"), "12345678901234");
  EXPECT_NE(cnv_nip("ab12"), cnv_nip("AB12"));
  EXPECT_EQ(cnv_nip("Łódź 1/2"), "d12           ");  // Polish letters dropped
}

}  // namespace
}  // namespace qel::data
