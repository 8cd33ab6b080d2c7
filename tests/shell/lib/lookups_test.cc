#include "shell/lib/lookups.h"

#include <gtest/gtest.h>

#include "lib_fixture.h"
#include "shell/lib/postal_regions.h"

namespace qel::shell::lib {
namespace {

class Lookups : public LibTest {
 protected:
  void branches(std::initializer_list<std::pair<const char*, std::vector<double>>> rows) {
    std::vector<Row> rs;
    for (const auto& [code, stock] : rows) {
      Row r = {{"kod_prod", Value(code)}};
      for (size_t n = 0; n < stock.size(); ++n)
        r.push_back({"odz_" + std::to_string(n) + "_ks", Value(stock[n])});
      rs.push_back(r);
    }
    table("oddzialy", "ODZ",
          {"KOD_PROD,C,20", "ODZ_0_KS,N,12,3", "ODZ_0_DP,N,12,3", "ODZ_1_KS,N,12,3",
           "ODZ_1_DP,N,12,3", "ODZ_2_KS,N,12,3", "ODZ_2_DP,N,12,3", "ODZ_3_KS,N,12,3",
           "ODZ_3_DP,N,12,3", "ODZ_4_KS,N,12,3", "ODZ_4_DP,N,12,3"},
          rs, {{"oddzialy", "kod_prod"}});
  }
  void own_branch(const char* nn) {
    std::string p(53, '0');
    p.replace(25, 2, nn);
    v().declare("std_param", Value(p));
  }
  // A work area of the caller's that the lookups must select again.
  int caller_area() {
    s().select(0);
    return s().current();
  }
};

TEST_F(Lookups, StockInTheOtherBranches) {
  branches({{"ABC", {0, 2.5, 0, 0, 0}}, {"XY", {1, 0, 3.25, -2, 10}}});
  own_branch("01");
  const int caller = caller_area();
  EXPECT_EQ(info_odz(cx, "ABC", "TAK"), " 2.5[1]");
  EXPECT_EQ(info_odz(cx, "ABC"), "");  // the own branch is left out
  EXPECT_EQ(info_odz(cx, "XY"), " 1.0[0] 3.3[2] 10.0[4]");
  EXPECT_EQ(info_odz(cx, "NONE", "TAK"), "");
  EXPECT_EQ(info_odz(cx, "AB", "TAK"), "");  // a shorter code is another code
  EXPECT_EQ(s().current(), caller);
}

TEST_F(Lookups, ArrearsFromTheCentralList) {
  table("odb_cent", "ODC",
        {"NAZWA_1,C,50", "NIP_0,C,14", "ZALEGA_0,N,16,2", "ZALEGA_1,N,16,2", "ZALEGA_2,N,16,2",
         "ZALEGA_3,N,16,2", "ZALEGA_4,N,16,2"},
        {{{"nazwa_1", Value("  Firma Sp. z o.o. ")},
          {"nip_0", Value("1234567890    ")},
          {"zalega_0", Value(100)},
          {"zalega_2", Value(-100)}},
         {{"nazwa_1", Value("Dłużnik")},
          {"nip_0", Value("PL999         ")},
          {"zalega_4", Value(12.5)}}},
        {{"odb_cent", "nip_0"}});
  const int caller = caller_area();
  EXPECT_EQ(fun_zaleg(cx, "123-456-78-90"),
            "Centr.baz.dan.> Firma Sp. z o.o.   [0] 100.00 zł, [2] -100.00 zł,  - brak zaległości "
            "płatniczych\r\n\r\n");
  EXPECT_EQ(fun_zaleg(cx, "PL 999"), "Centr.baz.dan.> Dłużnik   [4] 12.50 zł, \r\n\r\n");
  EXPECT_EQ(fun_zaleg(cx, "111"), "");
  EXPECT_EQ(s().current(), caller);
}

TEST(TyreSizes, Table) {
  struct Case {
    const char* code;
    const char* type;
  } cases[] = {{"205/55R16", "1"},  {"195/65T15", "1"},  {"31x10.50R15", "2"}, {"31X10.50M15", "2"},
               {"33x9.50R15", "3"}, {"31x10.50r15", ""}, {"205/55 16", ""},    {"", ""},
               {"ABC", ""}};
  for (const Case& c : cases) EXPECT_EQ(typ_ozn(c.code), c.type) << c.code;
}

TEST_F(Lookups, Colours) {
  v().declare("kol_3r", Value(300));
  v().declare("kol_3g", Value(-5));
  v().declare("kol_3b", Value(7));
  EXPECT_EQ(line_kol(cx, "3"), rgb(255, 0, 7));
  EXPECT_EQ(line_kol(cx, " "), rgb(240, 240, 240));
  EXPECT_EQ(line_kol(cx, "0"), rgb(240, 240, 240));
  EXPECT_EQ(line_kol(cx, "A"), rgb(240, 240, 240));
  v().declare("kol_05", Value(rgb(1, 2, 3)));
  v().declare("kol_bad", Value(rgb(9, 9, 9)));
  EXPECT_EQ(fun_kol_mies(cx, 5), rgb(1, 2, 3));
  EXPECT_EQ(fun_kol_mies(cx, 13), rgb(9, 9, 9));
  const Date a = *Date::from_ymd(2024, 5, 2), b = *Date::from_ymd(2024, 5, 1);
  EXPECT_EQ(fun_kol_miesR(cx, 5, a, b), rgb(255, 0, 0));
  EXPECT_EQ(fun_kol_miesR(cx, 5, b, a), rgb(1, 2, 3));
  EXPECT_EQ(rgb(255, 255, 255), 16777215);
}

TEST(ContractorKinds, Table) {
  EXPECT_FALSE(check_rodzaj("O", 0, 1, 1, 1, 1));
  EXPECT_TRUE(check_rodzaj("O", 1, 0, 0, 0, 0));
  EXPECT_FALSE(check_rodzaj("D", 1, 0, 1, 1, 1));
  EXPECT_FALSE(check_rodzaj("C", 1, 1, 0, 1, 1));
  EXPECT_FALSE(check_rodzaj("M", 1, 1, 1, 0, 1));
  EXPECT_FALSE(check_rodzaj("X", 1, 1, 1, 1, 0));
  EXPECT_TRUE(check_rodzaj("X", 0, 0, 0, 0, 1));
}

TEST_F(Lookups, ContractorOfAnImportedDocument) {
  EXPECT_EQ(fun_ktr_imp(cx, "01", 12, *Date::from_ymd(2024, 1, 15)), "brak...");
  table("tmp_adr", "TMP_ADR",
        {"MAGAZYN,C,2", "NUMER,N,6", "DATA,D,8", "NAZWA_1,C,50", "NAZWA_2,C,50", "NAZWA_3,C,50",
         "NAZWA_4,C,50"},
        {{{"magazyn", Value("01")},
          {"numer", Value(12)},
          {"data", Value(*Date::from_ymd(2024, 1, 15))},
          {"nazwa_1", Value("Jan")},
          {"nazwa_2", Value("Kowalski")},
          {"nazwa_3", Value("ul. Polna 1")},
          {"nazwa_4", Value("Łódź")}}},
        {{"tmp_adr", "magazyn+STR(numer,6)+DTOS(data)"}});
  EXPECT_EQ(fun_ktr_imp(cx, "01", 12, *Date::from_ymd(2024, 1, 15)),
            "Jan Kowalski\rul. Polna 1 Łódź");
  EXPECT_EQ(fun_ktr_imp(cx, "01", 12, *Date::from_ymd(2024, 1, 16)), "");
}

class Postal : public LibTest {};

TEST_F(Postal, RegionsOfCodes) {
  struct Case {
    const char* code;
    const char* region;
  } cases[] = {
      {"50-001", "dolnoslaskie"},
      {"67-200", "dolnoslaskie"},
      {"90-001", "lodzkie"},
      {"00-950", "mazowieckie"},
      {"26-450", "mazowieckie"},
      {"38-245", "malopolskie"},
      {"38-244", "podkarpackie"},
      {"38-200", "podkarpackie"},
      {"34-300", "slaskie"},
      {"26-000", "swietokrzyskie"},
      {"82-300", "warminsko-mazurskie"},
      {"89-300", "wielkopolskie"},
      {"76-100", "zachodniopomorskie"},
      {"08-050", ""},
      {"19-000", ""},
      {"38-248", ""},
      {"79-100", ""},
      {"00 950", ""},
      {"00950", ""},
      {"", ""},
      {"0-0950", ""},
      {"85-123x", "kujawsko-pomorskie"},
  };
  for (const Case& c : cases) EXPECT_EQ(ask_kod(cx, c.code), c.region) << c.code;
  const vars::Array* ko = v().array("ko_po");
  ASSERT_NE(ko, nullptr);
  EXPECT_EQ(ko->rows(), 157u);
  EXPECT_EQ(*ko->at(157, 1), Value("78-***"));
  EXPECT_EQ(*ko->at(1, 2), Value("dolnośląskie"));
}

TEST_F(Postal, NoCodeMatchesTwoRegions) {
  fill_kod(cx);
  const vars::Array* ko = v().array("ko_po");
  for (int a = 0; a < 100; ++a) {
    for (int b = 0; b < 1000; b += 1) {
      char code[8];
      std::snprintf(code, sizeof code, "%02d-%03d", a, b);
      int regions = 0;
      std::string first;
      for (size_t r = 1; r <= ko->rows(); ++r) {
        const std::string p = ko->at(r, 1)->text();
        bool m = true;
        for (size_t i = 0; i < 6; ++i) m = m && (p[i] == '*' || p[i] == code[i]);
        if (m && ko->at(r, 2)->text() != first) ++regions, first = ko->at(r, 2)->text();
      }
      ASSERT_LE(regions, 1) << code;
    }
  }
}

}  // namespace
}  // namespace qel::shell::lib
