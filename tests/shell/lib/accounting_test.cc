#include "shell/lib/accounting_package.h"

#include <gtest/gtest.h>

#include "lib_fixture.h"
#include "platform/text/codepage.h"
#include "shell/lib/accounts.h"
#include "shell/lib/categories.h"

namespace qel::shell::lib {
namespace {

// Patterns written with "#" for "?" (a run of "?" before "-" reads as a trigraph).
std::string q(std::string s) {
  for (char& c : s)
    if (c == '#') c = '?';
  return s;
}

TEST(Accounts, FullForm) {
  EXPECT_EQ(fill_knt("201 1    12    "), "201-1000-120000");
  EXPECT_EQ(fill_knt("201x0001y000123"), "201-0001-000123");  // "-" at 4 and 9 whatever stood
  EXPECT_EQ(fill_knt("201"), "201-0000-000000");
  EXPECT_EQ(fill_knt(""), "000-0000-000000");
}

TEST(Accounts, PatternMatching) {
  struct Case {
    const char* account;
    std::string pattern;
    bool strict;
    bool match;
  } cases[] = {
      {"201-0001-000123", "201", false, true},
      {"201-0001-000123", "201", true, false},  // deeper than the synthetic level
      {"201-0000-000000", "201", true, true},
      {"201-0001-000000", "201-0001", true, true},
      {"201-0000-000000", "201-0001", true, false},
      {"201-0001-000000", "201-0001", false, true},
      {"201-0001-000123", "201-0001", true, false},
      {"201-0001-000123", q("###-####-######"), false, true},
      {"999-9999-999999", q("###-####-######"), false, true},
      {"201-0001-000123", q("###-####-######"), true, true},
      {"201-0001-000000", q("###-####-######"), true, false},  // second level empty
      {"201-0000-000000", q("###-####-######"), true, false},
      {"201-0001-000123", q("201-00##-0001#3"), false, true},
      {"202-0001-000123", "201", false, false},
      {"201x0001y000123", "201-0001-000123", false, true},  // the pattern's dashes match anything
      {"201-0001-000123", "201            ", false, true},  // trailing blanks do not count
  };
  for (const Case& c : cases)
    EXPECT_EQ(test_zgod(c.account, c.pattern, c.strict), c.match)
        << c.account << " " << c.pattern << " " << c.strict;
}

TEST(Categories, Names) {
  EXPECT_EQ(kat_fun("02"), "Części eksploatacyjne");
  EXPECT_EQ(kat_fun("00"), "Inne");
  EXPECT_EQ(kat_fun("09"), "Inne marki");
  EXPECT_EQ(kat_fun("2"), "");
  EXPECT_EQ(kat_fun("10"), "");
  EXPECT_EQ(kat_fun(""), "");
  EXPECT_EQ(kat_fun("02 "), "");
}

class AccountPatterns : public LibTest {
 protected:
  void patterns(std::initializer_list<std::string> keys) {
    std::vector<Row> rows;
    for (const std::string& k : keys)
      rows.push_back({{"knr", Value(k.substr(0, 3))}, {"konto", Value(k.substr(3))}});
    table("kats", "KATS", {"KNR,C,3", "KONTO,C,15"}, rows, {{"kats", "knr+konto"}});
  }
};

TEST_F(AccountPatterns, TheMostSpecificPatternWins) {
  patterns({"K01201-0001-000123", q("K01201-0001-######"), q("K01###-####-######"),
            q("K02201-000#-######")});
  s().select(0);
  const int caller = s().current();
  EXPECT_EQ(test_kat(cx, "201-0001-000123", "K01"), "201-0001-000123");
  EXPECT_EQ(test_kat(cx, "201-0001-000124", "K01"), q("201-0001-######"));
  EXPECT_EQ(test_kat(cx, "555-0001-000124", "K01"), q("###-####-######"));
  EXPECT_EQ(test_kat(cx, "201-0005-000001", "K02"), q("201-000#-######"));
  EXPECT_EQ(test_kat(cx, "201-0015-000001", "K02"), " ");
  EXPECT_EQ(test_kat(cx, "201-0001-000123", "K09"), " ");
  EXPECT_EQ(get_kat(cx, "K01", "201-0001-000999"), q("201-0001-######"));
  EXPECT_EQ(s().current(), caller);
}

TEST_F(AccountPatterns, OnlyTheBroadestStored) {
  patterns({q("K01###-####-######")});
  EXPECT_EQ(test_kat(cx, "100-0000-000000", "K01"), q("###-####-######"));
  EXPECT_EQ(test_kat(cx, "999-9999-999999", "K01"), q("###-####-######"));
}

class Package : public LibTest {
 protected:
  static Row posting(const char* symbol, const char* number, int nr, const char* account,
                     double amount, double qty = 0, const char* name = "") {
    return {{"symbol", Value(symbol)},
            {"dokument", Value(number)},
            {"z_dnia", Value(*Date::from_ymd(2024, 1, 15))},
            {"nr_dok", Value(nr)},
            {"konto", Value(account)},
            {"strona", Value("WN")},
            {"kwota", Value(amount)},
            {"ilosc", Value(qty)},
            {"waluta", Value("PLN")},
            {"opis", Value(" Sprzedaż ")},
            {"nazwa", Value(name)},
            {"nip", Value(" 123-45 ")}};
  }
  void postings(const std::vector<Row>& rows) {
    table("hib_x", "HIBX",
          {"SYMBOL,C,3",      "DOKUMENT,C,10", "Z_DNIA,D,8",   "NR_DOK,N,6",   "DATA_PLAT,D,8",
           "FORMA_PLAT,C,10", "DOK_ID,C,10",   "KURS,N,10,4",  "WSKAZNIK,C,2", "KONTO,C,15",
           "STRONA,C,2",      "KWOTA,N,14,2",  "ILOSC,N,12,3", "WALUTA,C,3",   "OPIS,C,40",
           "OPIS_2,C,40",     "KAT_1,C,10",    "KAT_2,C,10",   "SYMBOL_K,C,3", "DOKUMENT_K,C,10",
           "Z_DNIA_K,D,8",    "NAZWA,C,25",    "NAZWA_1,C,40", "NAZWA_2,C,40", "NAZWA_3,C,40",
           "NAZWA_4,C,40",    "NIP,C,14"},
          rows);
  }
  void vat(const std::vector<Row>& rows) {
    table("vat_x", "VATX",
          {"NR_DOK,N,6", "STAWKA,N,2", "NETTO,N,12,2", "VAT,N,12,2", "NETTO_PLN,N,12,2",
           "VAT_PLN,N,12,2"},
          rows);
  }
  std::string written(const char* name) {
    return text::to_utf8(testkit::read_file(tmp.path() / name), text::CodePage::Win1250);
  }
};

TEST_F(Package, BriefPackageOfOneDocument) {
  postings({posting("FV ", "12/2024   ", 7, "201-0001-000001", 123, 0, "Firma")});
  ASSERT_TRUE(gen_cHIB(cx, "HIBX", "AB240115.txt"));
  const char* expected =
      "<#PAKIET-START\r\n"
      "<#oznaczenie=AB    20240115\r\n"
      "   <#DOKUMENT-START\r\n"
      "      <#symbol=FV \r\n"
      "      <#dokument=12/2024   \r\n"
      "      <#z_dnia=2024-01-15\r\n"
      "      <#DEKRET-START\r\n"
      "         <#konto=201-0001-000001\r\n"
      "         <#strona=WN\r\n"
      "         <#kwota=123.00\r\n"
      "         <#opis=Sprzedaż\r\n"
      "         <#KONTRAHENT-START\r\n"
      "            <#konto=201-0001-000001\r\n"
      "            <#nazwa=Firma\r\n"
      "            <#nazwa_1=\r\n"
      "            <#nazwa_2=\r\n"
      "            <#nazwa_3=\r\n"
      "            <#nazwa_4=\r\n"
      "            <#nip=123-45\r\n"
      "         <#KONTRAHENT-STOP\r\n"
      "      <#DEKRET-STOP\r\n"
      "   <#DOKUMENT-STOP\r\n"
      "<#PAKIET-STOP\r\n";
  EXPECT_EQ(written("AB240115.cHIB"), expected);
  EXPECT_NE(testkit::read_file(tmp.path() / "AB240115.cHIB").find("Sprzeda\xBF"),
            std::string::npos);
}

TEST_F(Package, FullModeWritesTheEmptyValuesAndTheVatLines) {
  postings({posting("FV ", "1", 7, "201", 10, 0), posting("FV ", "1", 8, "700", 10, 2),
            posting("FZ ", "2", 9, "300", 5)});
  vat({{{"nr_dok", Value(7)},
        {"stawka", Value(23)},
        {"netto", Value(10)},
        {"vat", Value(2.3)},
        {"netto_pln", Value(10)},
        {"vat_pln", Value(2.3)}},
       {{"nr_dok", Value(8)}, {"stawka", Value(8)}, {"netto", Value(1)}},
       {{"nr_dok", Value(9)}, {"stawka", Value(5)}, {"netto", Value(5)}}});
  const std::string full = package_text(cx, "HIBX", "XY123456", false, "VATX");
  // One block for the two postings of FV 1, with the VAT lines of nr_dok 7 only.
  size_t blocks = 0;
  for (size_t at = full.find("DOKUMENT-START"); at != std::string::npos;
       at = full.find("DOKUMENT-START", at + 1))
    ++blocks;
  EXPECT_EQ(blocks, 2u);
  EXPECT_NE(full.find("         <#ilosc=0.00\r\n         <#waluta=PLN\r\n"), std::string::npos);
  EXPECT_NE(full.find("         <#ilosc=2.00\r\n"), std::string::npos);
  EXPECT_NE(full.find("      <#wskaznik=\r\n      <#data_plat=0000-00-00\r\n      <#forma_plat="),
            std::string::npos);
  EXPECT_NE(full.find("<#symbol_k=   \r\n         <#dokument_k=\r\n         <#z_dnia_k=0000-00-00"),
            std::string::npos);
  EXPECT_NE(full.find("      <#VAT-START\r\n         <#data=2024-01-15\r\n         <#stawka=23\r\n"
                      "         <#netto=10.00\r\n         <#vat=2.30\r\n         <#waluta=PLN\r\n"
                      "         <#netto_pln=10.00\r\n         <#vat_pln=2.30\r\n      <#VAT-STOP"),
            std::string::npos);
  EXPECT_EQ(full.find("<#stawka= 8"), std::string::npos);  // nr_dok 8 is not the block's
  EXPECT_NE(full.find("<#stawka= 5"), std::string::npos);
  EXPECT_EQ(full.find("KONTRAHENT"), std::string::npos);
  // Brief: quantity and currency only where the quantity is not 0.
  const std::string brief = package_text(cx, "HIBX", "XY123456", true, std::nullopt);
  EXPECT_EQ(brief.find("<#ilosc=0.00"), std::string::npos);
  EXPECT_NE(brief.find("<#ilosc=2.00"), std::string::npos);
  EXPECT_EQ(brief.find("VAT-START"), std::string::npos);
  EXPECT_EQ(brief.find("wskaznik"), std::string::npos);
}

TEST_F(Package, NothingWithoutThePostings) {
  EXPECT_FALSE(gen_cHIB(cx, "NONE", "AB240115.txt"));
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "AB240115.cHIB"));
  postings({});
  testkit::write_file(tmp.path() / "AB240115.cHIB", "old");
  ASSERT_TRUE(gen_cHIB(cx, "HIBX", "AB240115"));
  EXPECT_EQ(written("AB240115.cHIB"),
            "<#PAKIET-START\r\n<#oznaczenie=AB    20240115\r\n<#PAKIET-STOP\r\n");
}

}  // namespace
}  // namespace qel::shell::lib
