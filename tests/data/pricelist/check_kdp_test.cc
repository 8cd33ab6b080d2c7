// check_kdp on the tables open_all and open_mag opened over a verified folder.
#include "data/pricelist/check_kdp.h"

#include <gtest/gtest.h>

#include "data/open/open_tables.h"
#include "data/open/open_test_kit.h"
#include "platform/vars/var_store.h"

namespace qel::data {
namespace {

class CheckKdp : public testing::OpenTest {
 protected:
  CheckKdp() {
    for (auto [name, v] :
         std::initializer_list<std::pair<const char*, Value>>{{"fl", Value("N")},
                                                              {"grr", Value("RG")},
                                                              {"st_MB", Value("1")},
                                                              {"cn_d", Value(5.0)},
                                                              {"cn_t", Value(4.0)},
                                                              {"dst_cen", Value(77)},
                                                              {"wal_cen", Value("EUR")},
                                                              {"has_user", Value("ADAM")},
                                                              {"glob_lp", Value(0)}})
      cx_.vars->declare(name, v);
  }

  void open() {
    ASSERT_TRUE(open_all(cx_)) << text_var(cx_, "glob_file");
    ASSERT_TRUE(open_mag(cx_, 1, false)) << text_var(cx_, "glob_file");
  }
  void card(int indeks, const char* kod, const char* status_2 = "", double cenas = -1) {
    add("CENNIK", {{"indeks", Value(indeks)},
                   {"kod_prod", Value(kod)},
                   {"uzup", Value("XFGGKMMMMM")},
                   {"kat_tow", Value("OLD")},
                   {"status_2", Value(status_2)}});
    if (cenas >= 0) add("MAG_01\\MAGAZYN", {{"indeks", Value(indeks)}, {"cenas", Value(cenas)}});
  }
  PriceRow row(const char* format, const char* code, double cs = 9) {
    PriceRow r;
    r.tpp = format;
    r.kdp = code;
    r.cs = cs;
    r.kmr = "KM";
    r.grp = " Q";
    r.rbt = 7;
    r.minp = 12;
    return r;
  }

  // A field of the record with `indeks` in a table open under `alias`.
  Value of(const char* alias, int indeks, const char* field) {
    store::WorkArea* wa = s().area(s().area_of(alias));
    std::optional<Value> out;
    s().scan(*wa, [&] {
      if (s().field(alias, "indeks")->number() != indeks) return true;
      out = s().field(alias, field);
      return false;
    });
    return out.value_or(Value("(no record)"));
  }
  std::string text_of(const char* alias, int indeks, const char* field) {
    return text::rtrim(of(alias, indeks, field).text());
  }
  size_t records_of(const char* alias, int indeks) {
    size_t n = 0;
    s().scan(*s().area(s().area_of(alias)), [&] {
      n += s().field(alias, "indeks")->number() == indeks;
      return true;
    });
    return n;
  }
  double lp() { return cx_.vars->get("glob_lp").number(); }
};

struct FormatCase {
  const char* format;
  const char* uzup;
  double cenas;  // -1: no stock card
  double cenar, cenat;
  double dostawca;
  const char* status_4;
  const char* kod_nc;
  double opak_jedn;
  const char* kat_tow;
};

TEST_F(CheckKdp, EachFormatWritesItsFields) {
  const FormatCase cases[] = {
      {"S", "XFGGKMMMMM", 9, 9, 0, 0, "", "", 0, "OLD"},
      {"U", "XFGGKMMMMM", 9, 9, 0, 0, "", "", 0, "OLD"},
      {"F", "XFGGKMMMMM", 9, 9, 0, 0, "", "", 0, "OLD"},
      {"V", "XFGGKMMMMM", 9, 9, 0, 0, "", "", 0, "OLD"},
      {"T", "XF QKMMMMM", 9, 9, 0, 0, "", "", 0, "KM"},
      {"M", "XNRGKMMMMM", -1, 5, 4, 77, "O", "KM", 0, "OLD"},
      {"D", "XNRGKMMMMM", -1, 5, 4, 77, "O", "KM", 12, "OLD"},
      {"E", "XNRGKMMMMM", -1, 5, 4, 77, "O", "KM", 0, "OLD"},
      {"N", "XNRGKMMMMM", -1, 5, 4, 77, "O", "KM", 0, "OLD"},
      {"P", "XN07QKM", -1, 5, 4, 77, "O", "KM", 0, "OLD"},
      {"C", "XN07QKM", -1, 5, 4, 77, "O", "KM", 0, "OLD"},
      {"Z", "XNGGKMMMMM", -1, 5, 4, 77, "O", "KM", 0, "OLD"},
      {"I", "XNGGKMMMMM", -1, 5, 4, 77, "O", "KM", 0, "OLD"},
  };
  int indeks = 100;
  for (const FormatCase& c : cases) {
    std::string code = std::string("KOD-") + c.format;
    card(++indeks, code.c_str());
  }
  open();
  indeks = 100;
  for (const FormatCase& c : cases) {
    ++indeks;
    std::string code = std::string("KOD-") + c.format;
    double before = lp();
    check_kdp(cx_, row(c.format, code.c_str()));
    EXPECT_EQ(lp(), before + 1) << c.format;
    EXPECT_EQ(text_of("CN", indeks, "uzup"), c.uzup) << c.format;
    EXPECT_EQ(text_of("CN", indeks, "kat_tow"), c.kat_tow) << c.format;
    EXPECT_EQ(of("CN", indeks, "dostawca").number(), c.dostawca) << c.format;
    EXPECT_EQ(text_of("CN", indeks, "status_4"), c.status_4) << c.format;
    EXPECT_EQ(text_of("CN", indeks, "kod_nc"), c.kod_nc) << c.format;
    EXPECT_EQ(of("CN", indeks, "opak_jedn").number(), c.opak_jedn) << c.format;
    if (c.cenas < 0)
      EXPECT_EQ(records_of("MG", indeks), 0u) << c.format << ": the stock card is not touched";
    else
      EXPECT_EQ(of("MG", indeks, "cenas").number(), c.cenas) << c.format;
    EXPECT_EQ(records_of("DEW", indeks), 1u) << c.format;
    EXPECT_EQ(of("DEW", indeks, "cenar").number(), c.cenar) << c.format;
    EXPECT_EQ(of("DEW", indeks, "cenat").number(), c.cenat) << c.format;
    EXPECT_EQ(text_of("DEW", indeks, "kod_prod"), code) << c.format;
    for (const char* f : {"waluta", "waluta_r", "waluta_h"})
      EXPECT_EQ(text_of("DEW", indeks, f), "EUR") << c.format << " " << f;
    EXPECT_EQ(of("DEW", indeks, "time_rej").datetime(), clock_->now()) << c.format;
    EXPECT_EQ(text_of("DEW", indeks, "user_rej"), "ADAM") << c.format;
    EXPECT_EQ(text_of("DEW", indeks, "jak_rej"), "A") << c.format;
  }
  EXPECT_EQ(s().order_number(*s().area(101)), 1) << "the goods cards' order is put back";
}

TEST_F(CheckKdp, ACodeOfTwoCardsUpdatesBothAndAddsTheirStockCards) {
  card(1, "AB-1");
  card(2, "AB-1", "", 3);
  card(3, "AB-10");
  open();
  s().select(44);
  check_kdp(cx_, row("S", "AB-1"));
  EXPECT_EQ(lp(), 2);
  EXPECT_EQ(s().current(), 44) << "the caller's area is selected again";
  for (int indeks : {1, 2}) {
    EXPECT_EQ(records_of("MG", indeks), 1u) << indeks;
    EXPECT_EQ(of("MG", indeks, "cenas").number(), 9) << indeks;
    EXPECT_EQ(of("DEW", indeks, "cenar").number(), 9) << indeks;
  }
  EXPECT_EQ(records_of("MG", 3), 0u) << "a longer code is another card";
  EXPECT_EQ(records_of("DEW", 3), 0u);
}

TEST_F(CheckKdp, APriceLockedCardKeepsItsPrices) {
  card(1, "LOCK", "T", 20);
  card(2, "LOCKNEW", "T");
  open();
  check_kdp(cx_, row("S", "LOCK"));
  EXPECT_EQ(of("MG", 1, "cenas").number(), 20) << "S keeps a locked price";
  EXPECT_EQ(of("DEW", 1, "cenar").number(), 9) << "the new currency record had no price";
  check_kdp(cx_, row("S", "LOCK", 15));
  EXPECT_EQ(of("DEW", 1, "cenar").number(), 9);
  EXPECT_EQ(text_of("DEW", 1, "jak_upd"), "A");
  EXPECT_EQ(text_of("DEW", 1, "user_upd"), "ADAM");
  check_kdp(cx_, row("T", "LOCK", 0));
  EXPECT_EQ(of("MG", 1, "cenas").number(), 20) << "T with no price keeps it";
  check_kdp(cx_, row("T", "LOCK", 12));
  EXPECT_EQ(of("MG", 1, "cenas").number(), 12) << "T with a price above 0 takes it";
  EXPECT_EQ(of("DEW", 1, "cenar").number(), 12);

  check_kdp(cx_, row("S", "LOCKNEW", 8));
  EXPECT_EQ(of("MG", 2, "cenas").number(), 8) << "a locked card without a price takes one";
  cx_.vars->set("cn_d", Value(30.0));
  check_kdp(cx_, row("M", "LOCKNEW"));
  EXPECT_EQ(of("DEW", 2, "cenar").number(), 8) << "M keeps a locked currency price";
}

TEST_F(CheckKdp, LooseFormatsMatchTheFirstEighteenCharacters) {
  card(1, "123456789012345678AA");
  card(2, "123456789012345678BB");
  card(3, "12345678901234567XBB");
  open();
  check_kdp(cx_, row("M", "123456789012345678ZZ"));
  EXPECT_EQ(lp(), 2);
  EXPECT_EQ(text_of("CN", 1, "kod_nc"), "KM");
  EXPECT_EQ(text_of("CN", 2, "kod_nc"), "KM");
  EXPECT_EQ(text_of("CN", 3, "kod_nc"), "");
  EXPECT_EQ(text_of("DEW", 1, "kod_prod"), "123456789012345678ZZ") << "the row's code";

  check_kdp(cx_, row("S", "123456789012345678ZZ"));
  EXPECT_EQ(lp(), 2) << "S wants the whole code";
}

TEST_F(CheckKdp, AnEmptyFlagLeavesItsSlotBlank) {
  card(1, "FLAG");
  open();
  cx_.vars->set("fl", Value(""));
  cx_.vars->set("st_MB", Value("S"));
  check_kdp(cx_, row("N", "FLAG"));
  EXPECT_EQ(text_of("CN", 1, "uzup"), "X RGKMMMMM");
  EXPECT_EQ(text_of("CN", 1, "status_4"), "S");
  cx_.vars->set("grr", Value("LONGER"));
  cx_.vars->set("st_MB", Value("9"));
  check_kdp(cx_, row("E", "FLAG"));
  EXPECT_EQ(text_of("CN", 1, "uzup"), "X LOKMMMMM") << "a longer value is cut to its slot";
  EXPECT_EQ(text_of("CN", 1, "status_4"), "");
}

TEST_F(CheckKdp, CodesThatFindNothingChangeNothing) {
  card(1, "UPPER");
  open();
  for (const char* code : {"", "   ", "upper", "NONE"}) {
    check_kdp(cx_, row("S", code));
    check_kdp(cx_, row("M", code));
  }
  EXPECT_EQ(lp(), 0);
  EXPECT_EQ(s().reccount("DEW"), 0u);
  EXPECT_EQ(s().reccount("MG"), 0u);
}

}  // namespace
}  // namespace qel::data
