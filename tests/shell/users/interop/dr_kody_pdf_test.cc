// dr_kody rendered to PDF: pdftotext finds the users in login order, the
// system code of the title and no credential.
#include <gtest/gtest.h>

#include "shell/users/credential.h"
#include "shell/users/dr_kody.h"
#include "users_fixture.h"

namespace qel::shell::users {
namespace {

class DrKodyPdf : public UsersTest {};

TEST_F(DrKodyPdf, UsersInLoginOrderWithoutPasswords) {
  add_user({{"KOD", Value("ZOSI")},
            {"IMIE", Value("Zofia")},
            {"NAZWISKO", Value("Żurek")},
            {"ACC_MOD", Value("S,Z")},
            {"PASWORD", Value("JAWNE12")}});
  add_user({{"KOD", Value("ADAM")},
            {"IMIE", Value("Adam")},
            {"NAZWISKO", Value("Nowak")},
            {"ACC_MOD", Value("BLOKADA")},
            {"PASWORD", Value(hash_password("tajne"))}});
  const auto pdf = tmp.path() / "dr_kody.pdf";
  ASSERT_TRUE(dr_kody_pdf(cx, "QEL", pdf));
  std::string out;
  ASSERT_EQ(testkit::run_command("timeout 60 pdftotext -layout '" + pdf.string() + "' -", &out), 0);
  EXPECT_NE(out.find("Lista użytkowników systemu QEL"), std::string::npos) << out;
  // pdftotext gives the blanks between words as one.
  const size_t adam = out.find("Nowak - blokada"), zosia = out.find("Żurek");
  ASSERT_NE(adam, std::string::npos) << out;
  ASSERT_NE(zosia, std::string::npos) << out;
  EXPECT_LT(adam, zosia) << "login order";
  EXPECT_EQ(out.find("JAWNE12"), std::string::npos);
  EXPECT_EQ(out.find("argon2"), std::string::npos);
  EXPECT_FALSE(v().exists("opis_sys")) << "the private variable is gone";
}

}  // namespace
}  // namespace qel::shell::users
