// A purchaser's day on a data folder built by the structure verification:
// four price lists configured, a supplier's file of every format (made by
// fixtures/make_price_files.py from the format tables) imported, each list
// table read back by an independent reader (python3-dbfread), a bulk update
// of the goods file and a new goods card from a list row.
#include <gtest/gtest.h>

#include <algorithm>

#include "prices/list_import.h"
#include "prices/price_list_panel.h"
#include "prices_fixture.h"

namespace qel::prices {
namespace {

namespace fs = std::filesystem;

class Scenario : public testing::PricesTest {
 protected:
  // Per table, its codes as python3-dbfread reads them, sorted and joined by blanks.
  std::vector<std::string> codes_read(const std::vector<fs::path>& tables) {
    std::string cmd =
        "/usr/bin/python3 -c \"import dbfread,sys\nfor t in sys.argv[1:]: print(' '.join("
        "sorted(r['KOD_PROD'].rstrip() for r in dbfread.DBF(t, encoding='cp1250'))))\"";
    for (const fs::path& t : tables) cmd += " " + t.string();
    std::string out;
    EXPECT_EQ(testkit::run_command(cmd, &out), 0) << out;
    return split_lines(out);
  }
  static std::vector<std::string> split_lines(const std::string& s) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < s.size()) {
      size_t end = s.find('\n', at);
      if (end == std::string::npos) end = s.size();
      out.push_back(s.substr(at, end - at));
      at = end + 1;
    }
    return out;
  }
};

TEST_F(Scenario, EveryFormatImportedAndReadBack) {
  const fs::path src = dir_.path() / "SRC";
  std::string out;
  ASSERT_EQ(testkit::run_command("/usr/bin/python3 " QEL_SOURCE_DIR
                                 "/tests/prices/fixtures/make_price_files.py " +
                                     src.string(),
                                 &out),
            0)
      << out;
  // The manifest: FORMAT file code code ...
  ASSERT_EQ(testkit::run_command("/usr/bin/python3 -c \"import json,sys\nfor k,(f,c) in "
                                 "json.load(open(sys.argv[1])).items(): print(k, f, *c)\" " +
                                     (src / "expected.json").string(),
                                 &out),
            0);
  goods(1, {{"kod_prod", Value("T-100")}});
  goods(2, {{"kod_prod", Value("C-100")}});
  goods(3, {{"kod_prod", Value("E-100")}});
  int n = 0;
  std::vector<fs::path> tables;
  std::vector<std::string> wanted, formats;
  for (const std::string& line : split_lines(out)) {
    std::vector<std::string> w;
    for (size_t at = 0; at <= line.size();) {
      size_t sp = line.find(' ', at);
      if (sp == std::string::npos) sp = line.size();
      w.push_back(line.substr(at, sp - at));
      at = sp + 1;
    }
    const std::string frm = w[0];
    n = n % 4 + 1;  // the four lists in turn
    configure(n, frm, "PLN", w[1]);
    ListSettings l = list_settings(cx_, n);
    ASSERT_EQ(open_list(cx_, l), ListOpen::Opened) << frm;
    import_list(cx_, l);
    std::vector<std::string> want(w.begin() + 2, w.end());
    std::sort(want.begin(), want.end());
    std::string joined;
    for (const auto& c : want) joined += (joined.empty() ? "" : " ") + c;
    wanted.push_back(joined);
    formats.push_back(frm);
    s().close(kListArea);
    // M and Z, and I and T, share their tables: each format a folder of its own.
    fs::rename(dir_.path() / "LISTY" / ("L" + std::to_string(n)),
               dir_.path() / "LISTY" / ("done_" + frm));
    tables.push_back(dir_.path() / "LISTY" / ("done_" + frm) / (list_table(frm) + ".DBF"));
  }
  const auto got = codes_read(tables);
  ASSERT_EQ(got.size(), wanted.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], wanted[i]) << formats[i];
  EXPECT_EQ(n, 1) << "thirteen formats over four lists";
  EXPECT_DOUBLE_EQ(mg(1, "cenas"), 1234.56) << "T sets the stock card's price";
  ASSERT_TRUE(card_of(2));
  EXPECT_EQ(ctxt("uzup").substr(1, 4), "K15A");
  ASSERT_TRUE(card_of(3));
  EXPECT_EQ(ctxt("uzup").substr(1, 3), "X5 ");

  // The bulk update of a T list and a new card from a U row.
  configure(1, "T", "PLN", "t.txt");
  PriceListPanel panel(cx_);
  panel.show(1);
  ASSERT_EQ(panel.shown(), 1);
  import_list(cx_, panel.list());
  s().replace("MG", {{"cenas", Value(1)}});
  EXPECT_EQ(panel.bulk_update(), 1);
  EXPECT_DOUBLE_EQ(mg(1, "cenas"), 1234.56);
  configure(2, "U", "PLN", "u.xls");
  panel.show(2);
  import_list(cx_, panel.list());
  ASSERT_TRUE(panel.search("U-2"));
  panel.pick();
  EXPECT_FALSE(panel.panel().known);
  EXPECT_EQ(text::rtrim(panel.panel().nazwa), "Cewka");
  set("ind_fir", Value(1, 0));
  panel.new_index();
  EXPECT_EQ(panel.panel().indeks, 4);
  ASSERT_TRUE(panel.save());
  const auto cards = codes_read({dir_.path() / "CENNIK.DBF"});
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0], "C-100 E-100 T-100 U-200");
  EXPECT_DOUBLE_EQ(mg(4, "cenas"), 20);
}

}  // namespace
}  // namespace qel::prices
