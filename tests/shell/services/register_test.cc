#include "shell/services/register_shell_services.h"

#include "services_fixture.h"
#include "shell/services/ftp.h"

namespace qel::shell::services {
namespace {

class RegisterTest : public ServicesTest {
 protected:
  RegisterTest() { register_shell_services(cx.registry()); }
  Value call(const char* name, std::vector<Value> args = {}) {
    const Procedure* p = cx.registry().find(name);
    EXPECT_NE(p, nullptr) << name;
    return p ? (*p)(cx, args) : Value();
  }
};

TEST_F(RegisterTest, EveryProcedureIsThereByItsName) {
  for (const char* name :
       {"ask_druk",     "ustaw_druk",  "sprawdz_druk", "ldr",       "firm_nagl", "stop_druk",
        "dr_liczba",    "dymo_lab_dr", "def_pap",      "xot_help",  "s_mail",    "dod_list",
        "rej_czas",     "rej_ob",      "ref_ob",       "ref_tim",   "admin_opc", "game1",
        "game2",        "uklad",       "draw_bio",     "draw_pow",  "fun_crmk",  "fun_kol_stat",
        "czyt_crm",     "cnv_kls",     "cnv_nzw",      "dod_kal_m", "def_kat",   "def_skat",
        "imp_kov",      "czyt_kov",    "czyt_kox",     "FtpGet",    "FtpPut",    "connect2ftp",
        "FtpCreateDir", "downloads",   "DECL2",        "buf2dword"})
    EXPECT_TRUE(cx.registry().has(name)) << name;
}

TEST_F(RegisterTest, CallsReachTheServices) {
  EXPECT_EQ(call("def_kat", {Value(3)}).text(), "oferta");
  EXPECT_EQ(call("ask_druk", {Value("QEL"), Value(1)}).text(), "");
  EXPECT_NEAR(call("uklad", {Value(*Date::from_ymd(2000, 1, 1)), Value(*Date::from_ymd(2000, 1, 8)),
                             Value("P")})
                  .number(),
              -150, 1e-9);
  EXPECT_EQ(call("buf2dword", {Value(std::string("\x01\x02\x00\x00", 4))}).number(), 513);
  EXPECT_FALSE(call("xot_help", {Value("REM")}).logical()) << "no windows without the window kit";
  v().declare("pri_prn", Value("0"));
  call("ldr", {Value(12)});
  call("stop_druk");
  EXPECT_EQ(testkit::read_file(data / "RAPORT.TXT"), "\r\n") << "a non-text line prints empty";
}

TEST(FtpNames, OnlyPlainNamesFromAListingBecomeLocalFiles) {
  for (const char* ok : {"a.txt", "raport 2024.pdf", "..x", "x.."})
    EXPECT_TRUE(plain_file_name(ok));
  for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "/etc/passwd"})
    EXPECT_FALSE(plain_file_name(bad)) << bad;
  EXPECT_FALSE(plain_file_name(std::string_view("a\0b", 3)));
}

TEST_F(RegisterTest, DownloadsRefusesANameThatLeavesTheFolder) {
  v().declare("llsuccess", Value(true));
  downloads(cx, "../../etc/passwd", data.string());
  EXPECT_FALSE(v().get("llsuccess").logical());
  EXPECT_EQ(cx.errors().last().number, err::kInvalidPath);
  downloads(cx, "a.txt", data.string());
  EXPECT_FALSE(v().get("llsuccess").logical()) << "no listing connection";
}

}  // namespace
}  // namespace qel::shell::services
