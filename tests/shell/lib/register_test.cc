#include "shell/lib/register_lib.h"

#include <gtest/gtest.h>

#include "data/register_data.h"
#include "lib_fixture.h"
#include "platform/expr/expression.h"
#include "platform/store/store_env.h"

namespace qel::shell::lib {
namespace {

class Registered : public LibTest {
 protected:
  // Over the data layer's, as the program registers them: cnv_nip is its.
  Registered() {
    data::register_data(cx.registry());
    register_shell_lib(cx.registry());
  }
  Value eval(const std::string& text) {
    store::StoreEnv env(cx);
    std::optional<Value> v = expr::evaluate_text(text, env);
    EXPECT_TRUE(v.has_value()) << text << ": " << cx.errors().last().message;
    return v.value_or(Value());
  }
};

TEST_F(Registered, EveryFunctionOfThePartsUnderItsName) {
  for (const char* name : {"if",
                           "cnv_nip",
                           "only_asc",
                           "del_space",
                           "del_znak",
                           "trans_9",
                           "fk_dop",
                           "vals",
                           "val_coma",
                           "no_krop",
                           "only_dig",
                           "check_letters",
                           "test_dos",
                           "del_ch13",
                           "rep_znak",
                           "fill_space",
                           "add_zero",
                           "to_tel",
                           "kw_krop",
                           "round_spec",
                           "por_kod",
                           "ko_yop",
                           "CharToBin",
                           "cnv_pl",
                           "up_pl",
                           "only_pl",
                           "utf8encode",
                           "s_xml",
                           "mies",
                           "dzien",
                           "dzien_de",
                           "dto_",
                           "dat8",
                           "dat6",
                           "rto2",
                           "is_dat_ok",
                           "datpl",
                           "dtogr",
                           "datplk",
                           "dat8pl",
                           "dt6",
                           "dat_kres",
                           "usdat",
                           "usdat2",
                           "ctot1",
                           "new_godz",
                           "dif_time",
                           "test_first_c",
                           "sdat",
                           "firm_header",
                           "datuspl",
                           "dostawcy",
                           "show_short_dst",
                           "slownie",
                           "slowo",
                           "wortlich",
                           "cnv_fisk",
                           "numxor",
                           "btoh",
                           "k_sum",
                           "gen_ean8",
                           "gen_ean13",
                           "draw_ean",
                           "def_k_tch",
                           "check_ean",
                           "get_in_z",
                           "dod_zam",
                           "pok_zn",
                           "info_odz",
                           "fun_zaleg",
                           "typ_ozn",
                           "line_kol",
                           "fill_kod",
                           "ask_kod",
                           "fun_kol_mies",
                           "fun_kol_miesR",
                           "check_rodzaj",
                           "fun_ktr_imp",
                           "gen_cHIB",
                           "fill_knt",
                           "test_zgod",
                           "sum_16",
                           "check_c_sum",
                           "szyfr_c",
                           "deszyfr_c",
                           "del_files",
                           "jest_plik",
                           "del_ftp",
                           "FptDelete",
                           "QUIT_FUN",
                           "decl",
                           "TestPort",
                           "GetErrorMessage",
                           "fill_stopka",
                           "kat_fun",
                           "test_kat",
                           "get_kat"})
    EXPECT_TRUE(cx.registry().has(name)) << name;
}

TEST_F(Registered, TheInterpreterEvaluatesThem) {
  EXPECT_EQ(eval("cnv_nip(\"pl 123-456-78-90\")"), Value("pl1234567890  "));
  EXPECT_EQ(eval("if(1 > 2, \"tak\", \"nie\")"), Value("nie"));
  EXPECT_EQ(eval("sum_16(\"123456789\")"), Value("31C3"));
  EXPECT_EQ(eval("cnv_fisk(\"abc\")"), Value("abc9F"));
  EXPECT_EQ(eval("dto_({^2023-03-14})"), Value("2023-03-14"));
  EXPECT_EQ(eval("dat8(DATE(1410, 7, 15))"), Value("14100715"));
  EXPECT_EQ(eval("cnv_pl(\"Łódź\", \"W\", \"N\")"), Value("Lodz"));
  EXPECT_EQ(eval("slownie(21, \"EUR\")"), Value("EUR dwadzieścia jeden"));
  EXPECT_EQ(eval("slownie(5)"), Value("złotych pięć"));
  EXPECT_EQ(eval("k_sum(\"590123412345\")"), Value("7"));
  EXPECT_EQ(eval("val_coma(1234.5, 12, 2)"), Value("1234,50"));
  EXPECT_EQ(eval("deszyfr_c(szyfr_c(\"abc\", 3), 3)"), Value("abc"));
  EXPECT_EQ(eval("fill_knt(\"201\")"), Value("201-0000-000000"));
  EXPECT_EQ(eval("kat_fun(\"06\")"), Value("Opony"));
  EXPECT_EQ(eval("kat_fun(6)"), Value(""));
  EXPECT_EQ(eval("typ_ozn(\"205/55R16\")"), Value("1"));
  EXPECT_EQ(eval("mies(10)"), Value("PAŹDZIERNIK"));
  EXPECT_EQ(eval("btoh(171)"), Value("AB"));
  EXPECT_EQ(eval("ask_kod(\"00-950\")"), Value("mazowieckie"));
  v().declare("glob_bar", Value(""));
  EXPECT_EQ(eval("LEN(gen_ean8(\"9638507\"))"), Value(67));
  EXPECT_EQ(eval("glob_bar"), Value("96385074"));
}

TEST_F(Registered, TheFooterThroughTheRegistry) {
  v().declare("vat_tr_typ", Value("N"));
  v().declare("glob_vat_a", Value(23));
  v().declare("glob_vat_b", Value(8));
  v().declare("vat_tr_lp", Value(0));
  v().declare_array("vat_tr", 1, 2);
  eval("fill_stopka()");
  EXPECT_EQ(eval("vat_stopka(5, 1)"), Value("np"));
}

}  // namespace
}  // namespace qel::shell::lib
