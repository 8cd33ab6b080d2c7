// Two stations, each a qelsh process of its own, accept purchase files at
// once whose codes the catalogue lacks: every new goods card gets an index
// of its own (the index is taken and the card appended under the CN lock).
#include <gmock/gmock.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <thread>

#include "data/open/open_tables.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "stock/import/imp_settings.h"
#include "testkit/qelsh_run.h"
#include "trade/trade_fixture.h"

namespace qel::stock::testing {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

constexpr int kItems = 1500;  // new codes per file
constexpr int kTrials = 2;

// A P item line of invoice FV/<n>: quantity 1 of `code`.
std::string p_line(int n, const std::string& code) {
  std::string l(240, ' ');
  auto at = [&](size_t col, const std::string& t) { l.replace(col - 1, t.size(), t); };
  at(1, "1");
  at(26, "FV/" + std::to_string(n));
  at(41, "20250304");
  at(89, code);
  at(107, "NOWY " + code);
  at(132, "1");
  at(213, "700");
  at(221, "1234");
  at(231, "100");
  return text::rtrim(l);
}

class TwoReadersNewGoods : public trade::testing::TradeTest {};

TEST_F(TwoReadersNewGoods, NoIndexIsTakenTwice) {
  const fs::path folder = dir_.path() / "import";
  fs::create_directories(folder);
  cx_.vars->set("imp_pth", Value(folder.string()));
  cx_.vars->set("imp_tpl", Value("*.TXT"));
  cx_.vars->set("imp_typ", Value("P"));
  cx_.vars->set("imp_nrz", Value(25.0));
  ASSERT_TRUE(save_imp(cx_, 1, false));
  s().flush();
  auto station = [&](int st, const std::string& file) {
    return testkit::run_qelsh(
        QEL_QELSH, dir_.path(), "-k --answer yes",
        "PUBLIC has_status, has_user\nhas_status = \"AZM\"\nhas_user = \"ST" + std::to_string(st) +
            "\"\nDO oper_mag\nzak_obj.cmd_m" + std::to_string(st) +
            ".Click()\nzak_obj.bt_new_dok.Click()\nzak_obj.bt_pz.Click()\nDO bt_read\n"
            "read_z_plk.pole_pok(\"" +
            file + "\")\nDO bt_read\nDO bt_akc\n? \"accepted:\", zak_obj.pole_dok.Value\n",
        true);
  };
  int made = 0;
  for (int trial = 1; trial <= kTrials; ++trial) {
    SCOPED_TRACE(trial);
    for (int st : {1, 2}) {
      std::ofstream out(folder / ("F" + std::to_string(trial) + std::to_string(st) + ".TXT"),
                        std::ios::binary);
      for (int i = 1; i <= kItems; ++i) {
        char code[32];
        std::snprintf(code, sizeof code, "T%dS%d-%03d", trial, st, i);
        out << text::from_utf8(p_line(trial * 10 + st, code), text::CodePage::Win1250) << "\r\n";
      }
    }
    const std::string tag = std::to_string(trial);
    // Workstations of their own each trial: no document left in preparation.
    // The second starts a little later: work files named from the clock's
    // second would otherwise be shared (a fault of the workstations, not
    // of this reading); the long acceptances still overlap.
    auto a = std::async(std::launch::async, station, 2 * trial - 1, "F" + tag + "1.TXT");
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    auto b = std::async(std::launch::async, station, 2 * trial, "F" + tag + "2.TXT");
    const testkit::QelshRun ra = a.get(), rb = b.get();
    EXPECT_THAT(ra.out, HasSubstr("accepted: FV/" + tag + "1")) << ra.out << ra.err;
    EXPECT_THAT(rb.out, HasSubstr("accepted: FV/" + tag + "2")) << rb.out << rb.err;
    made += 2 * kItems;
  }
  s().close_all();
  ASSERT_TRUE(data::open_all(cx_));
  std::map<double, int> cards;
  store::WorkArea* cn = s().area("CN");
  ASSERT_NE(cn, nullptr);
  s().scan(*cn, [&] {
    ++cards[trade::num(s(), "CN", "indeks")];
    return true;
  });
  int twice = 0;
  for (const auto& [ind, n] : cards) twice += n > 1;
  EXPECT_EQ(twice, 0) << "indexes held by two cards";
  EXPECT_EQ(static_cast<int>(cards.size()), made);
}

}  // namespace
}  // namespace qel::stock::testing
