// Keys from the record's bytes are the evaluator's keys, over records a
// program of ours writes and over bytes other programs may leave: odd code
// page bytes, numbers with leading zeros, dates that are none.
#include "platform/store/direct_key.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/cdx/key_encoding.h"
#include "platform/store/record_env.h"
#include "platform/text/codepage.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

// Each key built from each record's bytes, where the short way takes it,
// against the evaluator's key of that record in the table's code page; the
// number of keys the short way built.
int direct_against_evaluator(const Table& t, std::initializer_list<const char*> keys,
                             const std::vector<std::string>& records, int width) {
  ErrorSink errors;
  Context cx;
  RecordEnv env(cx, t, "T");
  int direct = 0;
  for (const char* k : keys) {
    auto e = expr::Expression::compile(k, errors);
    std::optional<DirectKey> d;
    if (e) d = DirectKey::compile(*e, t);
    if (!d) {
      ADD_FAILURE() << k << " takes no short way";
      continue;
    }
    for (size_t i = 0; i < records.size(); ++i) {
      std::string bytes;
      if (!d->compute(records[i], bytes)) continue;
      ++direct;
      env.set_record(records[i], static_cast<uint32_t>(i + 1));
      Value v;
      EXPECT_TRUE(e->evaluate(env, v)) << k;
      EXPECT_EQ(cdx::character_key(bytes, width),
                cdx::encode_key(v, cdx::KeyKind::Character, width, t.code_page()))
          << k << " record " << i + 1;
    }
  }
  return direct;
}

class DirectKeyTest : public ::testing::TestWithParam<text::CodePage> {
 protected:
  void SetUp() override {
    Structure s = {{"KOD", 'C', 6, 0},
                   {"NAZWA", 'C', 8, 0},
                   {"IND", 'N', 5, 0},
                   {"CENA", 'N', 6, 2},
                   {"DATA", 'D', 8, 0}};
    CreateOptions co;
    co.code_page = GetParam();
    t = Table::create(dir.path() / "t.dbf", s, errors, co);
    ASSERT_TRUE(t);
  }
  // A raw record from the fields' bytes as they stand in the file.
  std::string raw(const std::string& kod, const std::string& nazwa, const std::string& ind,
                  const std::string& data) {
    auto fit = [](std::string v, size_t n, bool right) {
      if (v.size() < n)
        v = right ? std::string(n - v.size(), ' ') + v : v + std::string(n - v.size(), ' ');
      return v.substr(0, n);
    };
    return " " + fit(kod, 6, false) + fit(nazwa, 8, false) + fit(ind, 5, true) + "  1.00" +
           fit(data, 8, false);
  }
  testkit::TempDir dir;
  ErrorSink errors;
  std::unique_ptr<Table> t;
};

TEST_P(DirectKeyTest, GivesTheEvaluatorsKeyOrStepsAside) {
  const text::CodePage cp = GetParam();
  const std::string pl = text::from_utf8("żółć", cp);
  const std::vector<std::string> records = {
      raw("ab12", "Śruba", "  12", "20240305"),
      raw("", "", "", ""),
      raw("x-Y", text::from_utf8("ŁĄKA", cp), "-7", "        "),
      raw(pl, pl + "zz", "0", "20241301"),            // no such month
      raw("A\x81", "\x98\x9f", "00012", "2024x305"),  // bytes a page may not map; a leading zero
      raw("q", "w", "-0", "19991231"),
      raw("  lead", "ß", "99999", "20240229"),
      raw("m", "n", "-123", "20240101"),
      raw("k", "l", "999", "20240101"),
      raw("j", "i", "1000", "20240101")};
  const int direct =
      direct_against_evaluator(*t,
                               {"kod", "UPPER(kod)", "UPPER(nazwa) + kod",
                                "UPPER(SUBSTR(nazwa,2,3))", "SUBSTR(kod, 7) + nazwa", "STR(ind,5)",
                                "STR(ind,8) + UPPER(kod)", "DTOS(data) + STR(ind, 6)",
                                "STR(ind,3)", "STR(ind,2) + kod", "STR(ind,1)", "STR(ind,4)",
                                "kod + DTOS(data)", "DTOC(data) + STR(ind, 6)", "kod + DTOC(data)"},
                               records, 40);
  EXPECT_GT(direct, 40) << "the plain records take the short way";
  // Narrower than the field: the numbers that fit ("  12", blank, "-7", "0",
  // "999") take it; stars and the unplain forms are the evaluator's.
  EXPECT_EQ(direct_against_evaluator(*t, {"STR(ind,3)"}, records, 40), 5);
}

TEST_P(DirectKeyTest, OtherFormsAreLeftToTheEvaluator) {
  for (const char* k : {"cena", "STR(cena,6,2)", "STR(ind,0)", "STR(ind,3.5)", "STR(ind)",
                        "LOWER(kod)", "UPPER(STR(ind,5))", "t.kod", "kod + 'x'",
                        "SUBSTR(kod, ind)", "ind"}) {
    auto e = expr::Expression::compile(k, errors);
    ASSERT_TRUE(e) << k;
    EXPECT_FALSE(DirectKey::compile(*e, *t)) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(CodePages, DirectKeyTest,
                         ::testing::Values(text::CodePage::Win1250, text::CodePage::Cp852));

// TTOC() of a date-time field from its bytes (day number, milliseconds):
// the empty date-time, the first and last moment of a day, milliseconds out
// of range (read as midnight), a day number below 1, years of fewer digits
// and of more than four, in both forms and joined to text.
TEST(DateTimeKeyTest, TtocGivesTheEvaluatorsKey) {
  testkit::TempDir dir;
  ErrorSink errors;
  auto t = Table::create(dir.path() / "c.dbf", {{"KOD", 'C', 4, 0}, {"CZAS", 'T', 8, 0}}, errors);
  ASSERT_TRUE(t);
  auto rec = [](int32_t jdn, int32_t ms) {
    std::string r = " ab  ";
    for (int32_t x : {jdn, ms})
      for (int i = 0; i < 4; ++i)
        r += static_cast<char>((static_cast<uint32_t>(x) >> (8 * i)) & 0xFF);
    return r;
  };
  const int32_t day = 2460375;  // 2024-03-05
  const std::vector<std::string> records = {
      rec(0, 0),      rec(day, 0),        rec(day, 86399999), rec(day, 45296789),
      rec(day, -5),   rec(day, 86400000), rec(-3, 1000),      rec(1721426, 3723000),
      rec(1, 0),      rec(5373484, 0),    rec(5373485, 0),    rec(0x7fffffff, 1),
      rec(2451545, 1)};
  const int direct =
      direct_against_evaluator(*t,
                               {"TTOC(czas)", "TTOC(czas, 1)", "TTOC(czas,0)",
                                "kod + TTOC(czas) + kod", "UPPER(kod) + TTOC(czas,1)"},
                               records, 60);
  EXPECT_GE(direct, 5 * 10) << "the usual date-times take the short way";
}

// A nullable field's .NULL. is in the null flags, not in its bytes; other
// forms of TTOC() are the evaluator's.
TEST(DateTimeKeyTest, NullableFieldsAndOtherFormsAreLeftToTheEvaluator) {
  testkit::TempDir dir;
  ErrorSink errors;
  auto t = Table::create(dir.path() / "n.dbf",
                         {{"KOD", 'C', 4, 0},
                          {"CZAS", 'T', 8, 0},
                          {"NCZAS", 'T', 8, 0, 0x02},
                          {"NIND", 'N', 5, 0, 0x02},
                          {"NDATA", 'D', 8, 0, 0x02}},
                         errors);
  ASSERT_TRUE(t);
  for (const char* k :
       {"TTOC(nczas)", "STR(nind,5)", "DTOS(ndata)", "kod + DTOC(ndata)", "TTOC(czas, 2)",
        "TTOC(czas, 3)", "TTOC(czas, kod)", "DTOS(czas)", "TTOC(kod)"}) {
    auto e = expr::Expression::compile(k, errors);
    ASSERT_TRUE(e) << k;
    EXPECT_FALSE(DirectKey::compile(*e, *t)) << k;
  }
  auto e = expr::Expression::compile("kod + TTOC(czas)", errors);
  ASSERT_TRUE(e);
  EXPECT_TRUE(DirectKey::compile(*e, *t));
}

// Wide number fields are read eight bytes at a time (blanks, then digits):
// a blank, sign, point, NUL or a neighbour of the digits anywhere in a word
// or across its edge steps aside. A date found good is not taken apart
// again: one that is no day after it, and the good one again, still give
// the evaluator's key.
TEST(WideFieldKeyTest, WideNumbersAndRepeatedDatesGiveTheEvaluatorsKey) {
  testkit::TempDir dir;
  ErrorSink errors;
  auto t = Table::create(dir.path() / "w.dbf", {{"NUM", 'N', 12, 0}, {"DATA", 'D', 8, 0}},
                         errors);
  ASSERT_TRUE(t);
  const char* numbers[] = {"           7", "   123456789", "123456789012", "          -1",
                           "            ", "    12 34567", "    1234567:", "   /12345678",
                           "  0000000012", "-12345678901", "     1234.56", "  12345678\x00 ",
                           "        -  3", " 12345678901", "         -0 ", "    @1234567"};
  const char* dates[] = {"20240305", "20240230", "20240305", "2024x305",
                         "20240305", "00000000", "20240229", "20230229"};
  std::vector<std::string> records;
  for (size_t i = 0; i < std::size(numbers); ++i) {
    std::string r = " " + std::string(numbers[i], 12) + dates[i % std::size(dates)];
    records.push_back(r);
  }
  const int direct =
      direct_against_evaluator(*t,
                               {"STR(num,12)", "STR(num,14) + DTOS(data)", "DTOS(data)",
                                "DTOC(data) + STR(num,12)", "STR(num,9)"},
                               records, 40);
  EXPECT_GE(direct, 5 * 4) << "the plain numbers and real days take the short way";
}

// Long texts go eight bytes at a time while they are plain ASCII: a byte
// outside it anywhere in a run (first, last, across a run's edge), the
// letters' neighbours and the control bytes give the evaluator's key.
class LongTextKeyTest : public ::testing::TestWithParam<text::CodePage> {};

TEST_P(LongTextKeyTest, RunsOfPlainBytesGiveTheEvaluatorsKey) {
  const text::CodePage cp = GetParam();
  testkit::TempDir dir;
  ErrorSink errors;
  CreateOptions co;
  co.code_page = cp;
  auto t = Table::create(dir.path() / "l.dbf", {{"NAZWA", 'C', 30, 0}}, errors, co);
  ASSERT_TRUE(t);
  const std::string ascii =
      "aZ@[`{~mz\x7f\x01\x1f"
      "09 Aqrs-tuvwxyz.AZaz";
  std::vector<std::string> texts = {ascii.substr(0, 30), std::string(30, ' '),
                                    "abcdefghijklmnopqrstuvwxyzabcd", "ABC",
                                    std::string("abcdefgh\0ijklmnop", 17)};
  for (size_t at : {0, 1, 7, 8, 9, 15, 16, 23, 24, 29})
    for (const char* odd : {"\x81", "\xa5", "\xe6", "\xff"}) {
      std::string x = "abcdefghijklmnopqrstuvwxyz0123";
      x[at] = odd[0];
      texts.push_back(x);
    }
  std::vector<std::string> records;
  for (const std::string& text : texts) {
    records.push_back(" " + text);
    records.back().resize(31, ' ');
  }
  const int direct = direct_against_evaluator(
      *t, {"nazwa", "UPPER(nazwa)", "SUBSTR(nazwa, 3, 20)", "UPPER(SUBSTR(nazwa, 2))"}, records,
      30);
  EXPECT_GE(direct, 4 * 4) << "the plain texts take the short way";
}

INSTANTIATE_TEST_SUITE_P(CodePages, LongTextKeyTest,
                         ::testing::Values(text::CodePage::Win1250, text::CodePage::Cp852,
                                           text::CodePage::Mazovia, text::CodePage::Plain));

}  // namespace
}  // namespace qel::store
