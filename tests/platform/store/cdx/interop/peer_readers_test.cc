// Files we write, read by readers that share no code with us: Perl's
// XBase::Index (tag list, every key of the character tags in order with its
// record number, seeks) and a decoder written from the format description
// (cdx_decode.py: sibling links, order, numeric, date and integer keys).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/store/cdx/cdx_file.h"
#include "platform/text/codepage.h"
#include "testkit/temp_dir.h"

namespace qel::cdx {
namespace {

constexpr uint32_t kRecords = 70000;
const std::string kScripts = QEL_SOURCE_DIR "/tests/platform/store/cdx/interop/";

struct Expected {
  std::string kind;  // C N D I
  bool desc = false;
  std::vector<std::pair<std::string, uint32_t>> keys;  // raw key bytes
};

std::string polish_name(uint32_t r) {
  static const char* first[] = {"ŁUKASZ", "ŻANETA", "ADAM", "ŚWIĘTOPEŁK", "ZOFIA", "ĆWIKŁA"};
  static const char* last[] = {"KOWALSKI", "NOWAK", "WÓJCIK", "ŻÓŁW", "ACKI"};
  char num[16];
  std::snprintf(num, sizeof num, " %05u", (r * 7919) % 100000);
  return std::string(first[r % 6]) + " " + last[(r / 6) % 5] + num;
}

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string json_number(double d) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", d);
  std::string s(buf);
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

class PeerReaders : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testkit::TempDir();
    ErrorSink errors;
    auto f = CdxFile::create(path(), errors);
    ASSERT_TRUE(f);
    struct Def {
      TagSpec spec;
      std::string kind;
      std::function<bool(uint32_t, std::string&)> key;  // false: the FOR clause leaves it out
    };
    const auto cp = text::CodePage::Win1250;
    std::vector<Def> defs = {
        {{"NAZWA", "UPPER(nazwa)", "", KeyKind::Character, 24},
         "C",
         [&](uint32_t r, std::string& k) {
           k = encode_key(Value(polish_name(r)), KeyKind::Character, 24, cp);
           return true;
         }},
        {{"KOD", "kod", "", KeyKind::Character, 6},
         "C",
         [](uint32_t r, std::string& k) {
           k = character_key("K" + std::to_string(r % 499), 6);
           return true;
         }},
        {{"AKTYWNE", "UPPER(nazwa)", "aktywny", KeyKind::Character, 24},
         "C",
         [&](uint32_t r, std::string& k) {
           k = encode_key(Value(polish_name(r)), KeyKind::Character, 24, cp);
           return r % 3 == 0;
         }},
        {{"NAZWA_D", "UPPER(nazwa)", "", KeyKind::Character, 24, true},
         "C",
         [&](uint32_t r, std::string& k) {
           k = encode_key(Value(polish_name(r)), KeyKind::Character, 24, cp);
           return true;
         }},
        {{"CENA", "cena", "", KeyKind::Numeric},
         "N",
         [](uint32_t r, std::string& k) {
           k = numeric_key((static_cast<int>(r % 2001) - 1000) * 0.25);
           return true;
         }},
        {{"DATA", "data", "", KeyKind::Date},
         "D",
         [](uint32_t r, std::string& k) {
           k = encode_key(Value(Date::from_jdn(2451545 + static_cast<int32_t>(r % 9000))),
                          KeyKind::Date, 8);
           return true;
         }},
        {{"ILOSC", "ilosc", "", KeyKind::Integer},
         "I",
         [](uint32_t r, std::string& k) {
           k = integer_key(static_cast<int32_t>(r * 2654435761u));
           return true;
         }},
    };
    for (Def& d : defs) {
      const int len = d.spec.key_len ? d.spec.key_len : fixed_key_length(d.spec.kind);
      KeyList keys(len, fill_byte(d.spec.kind));
      Expected e{d.kind, d.spec.descending, {}};
      std::string k;
      for (uint32_t r = 1; r <= kRecords; ++r)
        if (d.key(r, k)) {
          keys.add(k, r);
          e.keys.emplace_back(k, r);
        }
      std::sort(e.keys.begin(), e.keys.end());
      if (d.spec.descending) std::reverse(e.keys.begin(), e.keys.end());
      // Half built in one go, half inserted, so both writers are read back.
      KeyList half(len, fill_byte(d.spec.kind));
      for (size_t i = 0; i < keys.size(); i += 2)
        half.add(std::string(reinterpret_cast<const char*>(keys.key(i)), len), keys.recno(i));
      Tag* t = f->add_tag(d.spec, half);
      ASSERT_TRUE(t);
      CdxFile::Batch b(*f, true);
      for (size_t i = 1; i < keys.size(); i += 2)
        ASSERT_TRUE(
            t->insert(std::string(reinterpret_cast<const char*>(keys.key(i)), len), keys.recno(i)));
      (*expected_)[d.spec.name] = std::move(e);
    }
    ASSERT_EQ(errors.count(), 0) << errors.last().message;
    // Marked as a writer that stopped with changes in memory leaves it: the
    // peers read past our mark.
    f.reset();
    std::fstream io(path(), std::ios::in | std::ios::out | std::ios::binary);
    io.seekp(kUnwrittenMarkAt);
    io.write(kUnwrittenMark, sizeof kUnwrittenMark);
    ASSERT_TRUE(io.good());
  }
  static void TearDownTestSuite() {
    delete dir_;
    expected_->clear();
  }
  static std::filesystem::path path() { return dir_->path() / "kontr.cdx"; }
  static std::string quoted(const std::string& s) { return "'" + s + "'"; }

  static testkit::TempDir* dir_;
  static std::map<std::string, Expected>* expected_;
};

testkit::TempDir* PeerReaders::dir_ = nullptr;
std::map<std::string, Expected>* PeerReaders::expected_ = new std::map<std::string, Expected>();

TEST_F(PeerReaders, PerlXBaseListsTagsAndReadsCharacterTags) {
  const std::vector<std::string> tags = {"NAZWA", "KOD", "AKTYWNE", "NAZWA_D"};
  std::string cmd = "perl " + quoted(kScripts + "xbase_tags.pl") + " " + quoted(path().string());
  for (auto& t : tags) cmd += " " + t;
  const std::vector<std::pair<std::string, std::string>> seeks = {
      {"NAZWA", "ADAM NOWAK"}, {"NAZWA", "ZOFIA"}, {"KOD", "K25"}, {"KOD", "K9"}, {"KOD", "L"}};
  for (auto& [t, v] : seeks) cmd += " " + quoted(t + "=" + v);
  std::string out;
  ASSERT_EQ(testkit::run_command(cmd, &out, 120), 0) << out;
  std::istringstream in(out);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  // XBase lists the tag of tags in name order.
  EXPECT_EQ(line, "tags AKTYWNE CENA DATA ILOSC KOD NAZWA NAZWA_D");
  for (auto& t : tags) {
    ASSERT_TRUE(std::getline(in, line));
    ASSERT_EQ(line, "tag " + t);
    const Expected& e = expected_->at(t);
    size_t i = 0;
    while (std::getline(in, line) && line != "end") {
      ASSERT_LT(i, e.keys.size()) << t;
      const size_t tab = line.find('\t');
      ASSERT_EQ(line.substr(0, tab), rtrim(e.keys[i].first)) << t << " entry " << i;
      ASSERT_EQ(std::stoul(line.substr(tab + 1)), e.keys[i].second) << t << " entry " << i;
      ++i;
    }
    EXPECT_EQ(i, e.keys.size()) << t;
  }
  for (auto& [t, v] : seeks) {
    ASSERT_TRUE(std::getline(in, line));
    const Expected& e = expected_->at(t);
    auto at =
        std::find_if(e.keys.begin(), e.keys.end(), [&](auto& k) { return rtrim(k.first) >= v; });
    const std::string want =
        at == e.keys.end() ? "EOF" : rtrim(at->first) + "\t" + std::to_string(at->second);
    EXPECT_EQ(line, "seek " + t + "\t" + want) << v;
  }
}

TEST_F(PeerReaders, IndependentDecoderChecksLinksOrderAndValues) {
  const std::filesystem::path want = dir_->path() / "expected.json";
  std::ostringstream js;
  js << "{";
  bool first_tag = true;
  for (auto& [name, e] : *expected_) {
    js << (first_tag ? "" : ",") << "\"" << name << "\":{\"kind\":\"" << e.kind
       << "\",\"desc\":" << (e.desc ? "true" : "false") << ",\"entries\":[";
    first_tag = false;
    for (size_t i = 0; i < e.keys.size(); ++i) {
      const std::string& k = e.keys[i].first;
      js << (i ? "," : "") << "[";
      if (e.kind == "C")
        js << "\"" << rtrim(text::to_utf8(k, text::CodePage::Win1250)) << "\"";
      else if (e.kind == "I")
        js << static_cast<int>(decode_key(k, KeyKind::Integer).number());
      else
        js << json_number(decode_numeric_key(k));
      js << "," << e.keys[i].second << "]";
    }
    js << "]}";
  }
  js << "}";
  testkit::write_file(want, js.str());
  std::string out;
  const std::string cmd = "/usr/bin/python3 " + quoted(kScripts + "cdx_decode.py") + " " +
                          quoted(path().string()) + " " + quoted(want.string());
  ASSERT_EQ(testkit::run_command(cmd, &out, 120), 0) << out;
  EXPECT_EQ(out, "tags NAZWA KOD AKTYWNE NAZWA_D CENA DATA ILOSC\nok\n");
}

}  // namespace
}  // namespace qel::cdx
