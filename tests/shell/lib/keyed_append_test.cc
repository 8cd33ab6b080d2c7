// Records under a key: a missing one appended once, filled whole; one whose
// filling the table refuses leaves nothing behind, as does a fresh key.
#include "shell/lib/keyed_append.h"

#include "lib_fixture.h"
#include "platform/text/format.h"

namespace qel::shell::lib {
namespace {

class KeyedAppend : public LibTest {
 protected:
  void SetUp() override {
    table("KTR", "KTR", {"KOD,N,6", "NAZWA,C,20"}, {{{"kod", Value(1, 0)}, {"nazwa", Value("A")}}},
          {{"kod", "STR(kod,6)"}});
  }
  size_t live() {
    size_t n = 0;
    s().scan(*s().area("KTR"), [&] { return n += !s().deleted("KTR"), true; });
    return n;
  }
};

TEST_F(KeyedAppend, AMissingKeyIsAppendedOnceAndAFoundOneLeftAlone) {
  const struct {
    double kod;
    Keyed expected;
    size_t after;
  } cases[] = {{2, Keyed::Appended, 2}, {2, Keyed::Found, 2}, {1, Keyed::Found, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kod);
    const KeyedFields f = {{"kod", Value(c.kod, 0)}, {"nazwa", Value("nowy")}};
    EXPECT_EQ(find_or_append(s(), "KTR", 1, Value(text::str(c.kod, 6)), f), c.expected);
    EXPECT_EQ(s().field("KTR", "kod")->number(), c.kod) << "the record is current";
    EXPECT_EQ(live(), c.after);
  }
}

TEST_F(KeyedAppend, AFillingTheTableRefusesLeavesNoBlankRecord) {
  const KeyedFields bad = {{"kod", Value(3, 0)}, {"brak_pola", Value("x")}};
  EXPECT_EQ(find_or_append(s(), "KTR", 1, Value(text::str(3, 6)), bad), Keyed::Failed);
  EXPECT_EQ(live(), 1u);
  EXPECT_EQ(append_fresh(
                s(), "KTR", [] { return 4.0; }, [&](double) { return bad; }),
            0);
  EXPECT_EQ(live(), 1u);
  EXPECT_EQ(append_fresh(
                s(), "KTR", [] { return 0.0; }, [&](double) { return bad; }),
            0)
      << "no free key";
}

}  // namespace
}  // namespace qel::shell::lib
