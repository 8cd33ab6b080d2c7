// The descriptions of stock-document kinds and the names of users.
#include "trade/documents/payments.h"

#include "trade_fixture.h"

namespace qel::trade {
namespace {

// A kind must match in full, its dot included: "PZ." is known but "PZ" is not, "PT" is known but
// "PT." is not. "MM!" still gets the same text as "MM.".
TEST(DefDok, KindsComparedAsWholeTexts) {
  struct Case {
    const char* kind;
    const char* want;
  } cases[] = {{"PZ.", "Przyjęcie - zakup"},
               {"PZK", "Zakup - korekta"},
               {"RWK", "Rozchód wewn.korekta"},
               {"MM-", "Przes.międzymag. Wydanie"},
               {"MM+", "Przes.międzymag. Przyjęcie"},
               {"MM.", "Przesunięcie międzymagaz."},
               {"MM!", "Przesunięcie międzymagaz."},
               {"ZLK", "Zlec.-zamówienie.korekta"},
               {"PT", "Potwierdzenie zamówienia"},
               {"WD", "Wydanie materiałów"},
               {"PT.", "???"},
               {"WD.", "???"},
               {"PZ", "???"},
               {"", "???"}};
  for (const Case& c : cases) EXPECT_EQ(def_dok(c.kind), c.want) << c.kind;
}

class DefUser : public testing::TradeTest {};

TEST_F(DefUser, NameFromTheUsersTable) {
  ASSERT_TRUE(s().append_blank("KODY"));
  // Fills the blank record just appended, so each append must come before its replace.
  ASSERT_TRUE(s().replace(
      "KODY", {{"kod", Value("JK")}, {"imie", Value("Jan")}, {"nazwisko", Value("Kowalski")}}));
  ASSERT_TRUE(s().append_blank("KODY"));
  ASSERT_TRUE(s().replace("KODY", {{"kod", Value("JKA")}, {"imie", Value("Anna")}}));
  // Another area is made current first, so the last check can tell that the lookups in KODY leave
  // the caller's selection as it was.
  s().select("CN");
  EXPECT_EQ(def_user(cx_, "JK"), "Jan Kowalski");
  // The code is found despite its trailing space; with no surname stored, the joining space stays
  // at the end.
  EXPECT_EQ(def_user(cx_, "JKA "), "Anna ");
  EXPECT_EQ(def_user(cx_, "J"), kUnknownUser) << "no partial match";
  EXPECT_EQ(s().current(), s().area_of("CN"));
}

}  // namespace
}  // namespace qel::trade
