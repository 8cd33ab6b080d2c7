// A dealer delivery file read into a receipt by a clerk at another station
// (qelsh on this data folder): the stock window's "Czytaj z pliku" opens the
// dealer-file import, its acceptance fills the receipt, which is registered;
// the source file is retired as the file's last invoice.
#include <gmock/gmock.h>

#include <fstream>

#include "platform/text/codepage.h"
#include "stock/import/imp_settings.h"
#include "stock/stock_fixture.h"
#include "testkit/qelsh_run.h"

namespace qel::stock::testing {
namespace {

namespace fs = std::filesystem;

class DealerFileScenarioTest : public StockTest {
 protected:
  // A line with each text at its column (from 1).
  static std::string cols(const std::vector<std::pair<int, std::string>>& parts) {
    std::string line;
    for (const auto& [at, t] : parts) {
      const size_t from = static_cast<size_t>(at - 1);
      const std::string rest = text::substr(line, from + text::length(t));
      line = text::pad_right(text::left(line, from), from) + t + rest;
    }
    return line;
  }
};

TEST_F(DealerFileScenarioTest, ADealerInvoiceReadIntoAReceiptAndRegistered) {
  supplier(9999);
  const fs::path in = dir_.path() / "DEALER";
  fs::create_directories(in);
  {
    std::ofstream f(in / "F1.z", std::ios::binary);
    const std::string lines[] = {cols({{1, "+60+"},
                                       {5, "234561"},
                                       {122, "240301"},
                                       {267, "00000004000"},
                                       {306, "FV-88"},
                                       {317, "240331"}}),
                                 cols({{1, "+61+"},
                                       {5, "234561"},
                                       {33, "A 100"},
                                       {52, "000000400"},
                                       {61, "1"},
                                       {135, "230"},
                                       {183, "Filtr oleju"},
                                       {220, "00000006000"},
                                       {232, "00000004000"},
                                       {289, "FV-88"}}),
                                 cols({{1, "+54+"}, {5, "234561"}, {33, "K1"}, {52, "000000300"}})};
    for (const std::string& l : lines) f << text::from_utf8(l, text::CodePage::Win1250) << "\r\n";
  }
  for (const auto& [n, v] :
       std::vector<std::pair<const char*, Value>>{{"imp_typ", Value("D")},
                                                  {"imp_pth", Value("DEALER")},
                                                  {"imp_tpl", Value("F*.z")},
                                                  {"imp_deal", Value("123456")},
                                                  {"imp_fl", Value("1")},
                                                  {"imp_nrz", Value(25.0)}})
    cx_.vars->set(n, v);
  ASSERT_TRUE(save_imp(cx_, 1, false));
  s().close(s().area_of("DST"));
  s().flush();
  const auto r = testkit::run_qelsh(
      QEL_QELSH, dir_.path(), "-k --answer yes",
      "PUBLIC has_status, has_user\nhas_status = \"AZM\"\nhas_user = \"EWA\"\nDO oper_mag\n"
      "zak_obj.cmd_m1.Click()\nzak_obj.bt_new_dok.Click()\nzak_obj.bt_pz.Click()\n"
      "zak_obj.bt_read.Click()\n? \"invoice:\", read_plk.pole_fr.Value\n"
      "? \"list:\", read_plk.lab_err.Caption\nDO bt_akc\n"
      "? \"header:\", zak_obj.pole_dok.Value, zak_obj.pole_ktr.Value\n"
      "zak_obj.bt_rej_dok.Click()\nzak_obj.bt_rej2.Click()\n? \"posted:\", mm_rejestr\n"
      "SELECT DOST\nLOCATE FOR ALLTRIM(dokument) == \"FV-88\"\n? \"received:\", FOUND()\n"
      "SELECT CN\nLOCATE FOR ALLTRIM(kod_prod) == \"A100\"\n? \"card:\", FOUND(), "
      "ALLTRIM(producent)\n",
      true);
  EXPECT_THAT(r.out, ::testing::HasSubstr("invoice: FV-88")) << r.out << r.err;
  EXPECT_THAT(r.out, ::testing::HasSubstr("header: FV-88")) << r.out << r.err;
  EXPECT_THAT(r.out, ::testing::HasSubstr("posted: .T.")) << r.out << r.err;
  EXPECT_THAT(r.out, ::testing::HasSubstr("received: .T.")) << r.out << r.err;
  EXPECT_THAT(r.out, ::testing::HasSubstr("card: .T. DCAP")) << r.out << r.err;
  EXPECT_TRUE(fs::exists(in / "F1.old"));
  EXPECT_FALSE(fs::exists(in / "F1.z"));
}

}  // namespace
}  // namespace qel::stock::testing
