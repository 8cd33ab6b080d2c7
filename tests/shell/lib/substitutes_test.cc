#include "shell/lib/substitutes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib_fixture.h"
#include "shell/lib/areas.h"

namespace qel::shell::lib {
namespace {

class Substitutes : public LibTest {
 protected:
  // Register rows (code, substitute, supplier) and goods (index, code, name, supplier).
  void tables(const std::vector<Row>& links, const std::vector<Row>& goods) {
    table("zamien", "ZAMIEN", {"KOD_PROD,C,20", "KOD_PROD_Z,C,20", "DOSTAWCA,N,6", "CENAZ,N,15,3"},
          links, {{"zamien1", "UPPER(kod_prod)+UPPER(kod_prod_z)"}});
    table("cennik", "CNZ", {"INDEKS,N,8", "NAZWA,C,50", "KOD_PROD,C,20", "DOSTAWCA,N,6"}, goods,
          {{"cennik1", "STR(indeks,8)"}, {"cennik2", "UPPER(kod_prod)"}});
    table("zmn_tmp", "ZMN_TMP",
          {"INDEKS,N,8", "KOD_PROD,C,20", "NAZWA,C,50", "DOSTAWCA,N,6", "CENAZ,N,15,3", "LEV,N,6",
           "REKORD,N,8"},
          {}, {{"kod_prod", "kod_prod"}});
    table("zmn", "ZMN", {"INDEKS,N,8", "KOD_PROD,C,20", "NAZWA,C,50"}, {},
          {{"kod_prod", "UPPER(kod_prod)"}});
    v().declare("glob_level", Value(0));
    v().declare("glob_lp", Value(0));
  }

  static Row link(const char* from, const char* to, int supplier = 0, double price = 0) {
    return {{"kod_prod", Value(from)},
            {"kod_prod_z", Value(to)},
            {"dostawca", Value(supplier)},
            {"cenaz", Value(price)}};
  }
  static Row goods(int index, const char* code, const char* name, int supplier = 1) {
    return {{"indeks", Value(index)},
            {"kod_prod", Value(code)},
            {"nazwa", Value(name)},
            {"dostawca", Value(supplier)}};
  }

  // What the picker does: the direct substitute at level 0, then the walk.
  void picker(const char* direct) {
    ASSERT_TRUE(s().append_blank("ZMN_TMP"));
    s().replace("ZMN_TMP", {{"kod_prod", Value(direct)}, {"lev", Value(0)}});
    v().set("glob_level", Value(0));
    get_in_z(cx, direct);
  }

  // The rows of a work table in record order: "code:level" or "code".
  std::string listed(const char* alias) {
    std::string out;
    store::WorkArea* wa = s().area(alias);
    s().set_order(*wa, 0);
    s().scan(*wa, [&] {
      out += (out.empty() ? "" : " ") + text::rtrim(field_text(s(), alias, "kod_prod"));
      if (std::string(alias) == "ZMN_TMP")
        out += ":" + std::to_string(static_cast<int>(field_number(s(), alias, "lev")));
      return true;
    });
    s().set_order(*wa, 1);
    return out;
  }
};

TEST_F(Substitutes, ACycleEndsAtTheCodeAlreadyListed) {
  tables({link("A", "B"), link("B", "A")}, {goods(1, "A", "Alfa"), goods(2, "B", "Beta")});
  picker("B");
  EXPECT_EQ(listed("ZMN_TMP"), "B:0 A:1");
  EXPECT_DOUBLE_EQ(v().get("glob_level").number(), 0);
  v().set("glob_lp", Value(0));
  EXPECT_TRUE(dod_zam(cx, "B"));
  EXPECT_EQ(listed("ZMN"), "B A");  // the chosen A only because a chain leads back to it
  EXPECT_DOUBLE_EQ(v().get("glob_lp").number(), 0);
}

TEST_F(Substitutes, TheDepthLimitOfThePicker) {
  std::vector<Row> links = {link("D", "C1"), link("D", "E"), link("E", "F")};
  for (int i = 1; i < 12; ++i) {
    links.push_back(link(("C" + std::to_string(i)).c_str(), ("C" + std::to_string(i + 1)).c_str()));
  }
  tables(links, {});
  picker("D");
  // Levels 1 to 10 of the deep branch; the other branch to its own depth.
  EXPECT_EQ(listed("ZMN_TMP"), "D:0 C1:1 C2:2 C3:3 C4:4 C5:5 C6:6 C7:7 C8:8 C9:9 C10:10 E:1 F:2");
  EXPECT_DOUBLE_EQ(v().get("glob_level").number(), 0);
}

TEST_F(Substitutes, TheDepthLimitOfTheClosure) {
  std::vector<Row> links;
  for (int i = 1; i <= 120; ++i)
    links.push_back(link(("K" + std::to_string(i)).c_str(), ("K" + std::to_string(i + 1)).c_str()));
  tables(links, {});
  EXPECT_TRUE(dod_zam(cx, "K1"));
  EXPECT_EQ(count("ZMN"), 100);  // K1 … K100; the walk from K101 stops
  EXPECT_DOUBLE_EQ(v().get("glob_lp").number(), 0);
  v().set("glob_lp", Value(100));
  EXPECT_FALSE(dod_zam(cx, "K1"));
  EXPECT_DOUBLE_EQ(v().get("glob_lp").number(), 100);
}

TEST_F(Substitutes, GoodsDataOfTheListedCodes) {
  tables({link("A", "B", 0, 12.5), link("A", "X", 77, 3)}, {goods(5, "B", "Beta", 9)});
  picker("A");
  store::WorkArea* tmp = s().area("ZMN_TMP");
  s().set_order(*tmp, 0);
  s().go(2, "ZMN_TMP");
  EXPECT_EQ(text::rtrim(field_text(s(), "ZMN_TMP", "nazwa")), "Beta");
  EXPECT_DOUBLE_EQ(field_number(s(), "ZMN_TMP", "dostawca"), 9);
  EXPECT_DOUBLE_EQ(field_number(s(), "ZMN_TMP", "indeks"), 5);
  EXPECT_DOUBLE_EQ(field_number(s(), "ZMN_TMP", "rekord"), 1);
  EXPECT_DOUBLE_EQ(field_number(s(), "ZMN_TMP", "cenaz"), 12.5);
  s().go(3, "ZMN_TMP");  // not among the goods
  EXPECT_EQ(text::rtrim(field_text(s(), "ZMN_TMP", "nazwa")), "---");
  EXPECT_DOUBLE_EQ(field_number(s(), "ZMN_TMP", "dostawca"), 77);
  EXPECT_DOUBLE_EQ(field_number(s(), "ZMN_TMP", "indeks"), 0);
  EXPECT_DOUBLE_EQ(field_number(s(), "ZMN_TMP", "rekord"), 0);
}

TEST_F(Substitutes, ThePickerMatchesCodesExactlyTheClosureInCapitals) {
  tables({link("b1", "B2"), link("B1", "B3")}, {goods(1, "B2", "Dwa")});
  picker("B1");
  EXPECT_EQ(listed("ZMN_TMP"), "B1:0 B3:1");
  s().go(1, "CNZ");
  EXPECT_TRUE(dod_zam(cx, "B1"));
  EXPECT_EQ(listed("ZMN"), "B1 B2 B3");
  EXPECT_EQ(s().recno("CNZ"), 1u);  // CNZ back on its record
}

TEST_F(Substitutes, NameOfAGridLine) {
  table("cennik", "CN", {"INDEKS,N,8", "NAZWA,C,50", "KOD_PROD,C,20", "DOSTAWCA,N,6"},
        {goods(7, "P-1", "Pompa"), goods(8, "F-2", "Filtr")},
        {{"cennik1", "STR(indeks,8)"}, {"cennik2", "UPPER(kod_prod)"}});
  s().select(0);
  const int caller = s().current();
  s().go(2, "CN");
  EXPECT_EQ(text::rtrim(pok_zn(cx, 7, "")), "Pompa");
  EXPECT_EQ(text::rtrim(pok_zn(cx, 0, "f-2")), "Filtr");
  EXPECT_EQ(text::rtrim(pok_zn(cx, 99, "P-1")), "Pompa");  // unknown index: by the code
  EXPECT_EQ(pok_zn(cx, 0, "NONE"), "");
  EXPECT_EQ(s().recno("CN"), 2u);
  EXPECT_EQ(s().current(), caller);
}

}  // namespace
}  // namespace qel::shell::lib
