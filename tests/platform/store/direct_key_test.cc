// Keys from the record's bytes are the evaluator's keys, over records a
// program of ours writes and over bytes other programs may leave: odd code
// page bytes, numbers with leading zeros, dates that are none.
#include "platform/store/direct_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store/cdx/key_encoding.h"
#include "platform/store/record_env.h"
#include "platform/text/codepage.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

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
      raw("  lead", "ß", "99999", "20240229")};
  const char* keys[] = {"kod",
                        "UPPER(kod)",
                        "UPPER(nazwa) + kod",
                        "UPPER(SUBSTR(nazwa,2,3))",
                        "SUBSTR(kod, 7) + nazwa",
                        "STR(ind,5)",
                        "STR(ind,8) + UPPER(kod)",
                        "DTOS(data) + STR(ind, 6)",
                        "kod + DTOS(data)",
                        "DTOC(data) + STR(ind, 6)",
                        "kod + DTOC(data)"};
  Context cx;
  RecordEnv env(cx, *t, "T");
  int direct = 0;
  for (const char* k : keys) {
    auto e = expr::Expression::compile(k, errors);
    ASSERT_TRUE(e) << k;
    auto d = DirectKey::compile(*e, *t);
    ASSERT_TRUE(d) << k;
    for (size_t i = 0; i < records.size(); ++i) {
      std::string bytes;
      if (!d->compute(records[i], bytes)) continue;
      ++direct;
      env.set_record(records[i], static_cast<uint32_t>(i + 1));
      Value v;
      ASSERT_TRUE(e->evaluate(env, v)) << k;
      EXPECT_EQ(cdx::character_key(bytes, 40), cdx::encode_key(v, cdx::KeyKind::Character, 40, cp))
          << k << " record " << i + 1;
    }
  }
  EXPECT_GT(direct, 40) << "the plain records take the short way";
}

TEST_P(DirectKeyTest, OtherFormsAreLeftToTheEvaluator) {
  for (const char* k : {"cena", "STR(cena,6,2)", "STR(ind,3)", "STR(ind)", "LOWER(kod)",
                        "UPPER(STR(ind,5))", "t.kod", "kod + 'x'", "SUBSTR(kod, ind)", "ind"}) {
    auto e = expr::Expression::compile(k, errors);
    ASSERT_TRUE(e) << k;
    EXPECT_FALSE(DirectKey::compile(*e, *t)) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(CodePages, DirectKeyTest,
                         ::testing::Values(text::CodePage::Win1250, text::CodePage::Cp852));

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
  Context cx;
  RecordEnv env(cx, *t, "L");
  int direct = 0;
  for (const char* k :
       {"nazwa", "UPPER(nazwa)", "SUBSTR(nazwa, 3, 20)", "UPPER(SUBSTR(nazwa, 2))"}) {
    auto e = expr::Expression::compile(k, errors);
    ASSERT_TRUE(e) << k;
    auto d = DirectKey::compile(*e, *t);
    ASSERT_TRUE(d) << k;
    for (const std::string& text : texts) {
      std::string rec = " " + text;
      rec.resize(31, ' ');
      std::string bytes;
      if (!d->compute(rec, bytes)) continue;
      ++direct;
      env.set_record(rec, 1);
      Value v;
      ASSERT_TRUE(e->evaluate(env, v)) << k;
      EXPECT_EQ(cdx::character_key(bytes, 30), cdx::encode_key(v, cdx::KeyKind::Character, 30, cp))
          << k << " of '" << text << "'";
    }
  }
  EXPECT_GE(direct, 4 * 4) << "the plain texts take the short way";
}

INSTANTIATE_TEST_SUITE_P(CodePages, LongTextKeyTest,
                         ::testing::Values(text::CodePage::Win1250, text::CodePage::Cp852,
                                           text::CodePage::Mazovia, text::CodePage::Plain));

}  // namespace
}  // namespace qel::store
