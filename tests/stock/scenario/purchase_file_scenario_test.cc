// A supplier's P invoice file read into a purchase receipt on a verified
// data folder, the way a technician runs it in qelsh (a process of its
// own): the stock window's "Czytaj z pliku", then the import window's own
// buttons by name; the receipt registered; the cards, the register and the
// renamed source read back here.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "stock/import/imp_settings.h"
#include "testkit/qelsh_run.h"
#include "trade/trade_fixture.h"

namespace qel::stock::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

class PurchaseFileScenarioTest : public trade::testing::TradeTest {
 protected:
  // A P item line: invoice FV/77 of 2025.03.04, quantity 2, retail 700, cost 1234.
  static std::string p_line(const std::string& code, const std::string& name) {
    std::string l(240, ' ');
    auto at = [&](size_t col, const std::string& t) { l.replace(col - 1, t.size(), t); };
    at(1, "1");
    at(26, "FV/77");
    at(41, "20250304");
    at(89, code);
    at(107, name);
    at(132, "2");
    at(213, "700");
    at(221, "1234");
    at(231, "100");
    return text::rtrim(l);
  }
};

TEST_F(PurchaseFileScenarioTest, APFileReadIntoAReceiptThroughQelshIsRegisteredAndRenamed) {
  goods(50, {{"kod_prod", Value("123")}, {"nazwa", Value("Klocki stare")}});
  ASSERT_TRUE(s().append_blank("DST"));
  ASSERT_TRUE(s().replace("DST", {{"kod", Value(77.0, 0)}, {"nazwa_1", Value("Dostawca 77")}}));
  s().unlock("CN");
  s().unlock("DST");
  s().flush();
  const fs::path folder = dir_.path() / "import";
  fs::create_directories(folder);
  {
    std::ofstream out(folder / "FAKT.TXT", std::ios::binary);
    for (const std::string& l : {p_line("123", "klocki"), p_line("555", "tarcza")})
      out << text::from_utf8(l, text::CodePage::Win1250) << "\r\n";
  }
  cx_.vars->set("imp_pth", Value(folder.string()));
  cx_.vars->set("imp_tpl", Value("*.TXT"));
  cx_.vars->set("imp_typ", Value("P"));
  cx_.vars->set("imp_nrz", Value(25.0));
  ASSERT_TRUE(save_imp(cx_, 1, false));

  const auto r = testkit::run_qelsh(
      QEL_QELSH, dir_.path(), "-k --answer yes",
      "PUBLIC has_status, has_user\nhas_status = \"AZM\"\nhas_user = \"EWA\"\nDO oper_mag\n"
      "zak_obj.cmd_m1.Click()\nzak_obj.bt_new_dok.Click()\nzak_obj.bt_pz.Click()\n"
      "DO bt_read\n"
      "? \"files:\", read_z_plk.lab_err.Caption\n? \"file:\", read_z_plk.pole_plk.Value\n"
      "DO bt_read\n? \"invoice:\", read_z_plk.pole_fr.Value\n"
      "DO bt_akc\n? \"left open:\", TYPE(\"read_z_plk.Caption\")\n"
      "? \"document:\", zak_obj.pole_dok.Value\n"
      "DO pole_def_ktr WITH "
      "77\nzak_obj.bt_p.Click()\nzak_obj.bt_rej_dok.Click()\nzak_obj.bt_rej2.Click()\n"
      "? \"registered:\", mm_rejestr\n",
      true);
  EXPECT_THAT(r.out, HasSubstr("files: Ilość znalezionych plików - 1")) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("file: FAKT.TXT")) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("invoice: FV/77")) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("left open: U")) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("document: FV/77")) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("registered: .T.")) << r.out << r.err;
  EXPECT_THAT(r.out + r.err, Not(HasSubstr("NIC Z TEGO"))) << r.out << r.err;  // the check passed

  EXPECT_TRUE(fs::exists(folder / "FAKT.TX1"));
  EXPECT_FALSE(fs::exists(folder / "FAKT.TXT"));
  // Another process finds on disk the known code on its card and the
  // unknown one on a new card, both received, and the register's entry.
  const auto back = testkit::run_qelsh(
      QEL_QELSH, dir_.path(), "-k",
      "DO open_all\nDO open_mag WITH 1\nSELECT CN\nLOCATE FOR ALLTRIM(kod_prod) == \"555\"\n"
      "n = indeks\n? \"new:\", ALLTRIM(nazwa)\nSELECT MG\nLOCATE FOR indeks = 50\n"
      "? \"known:\", stan\nLOCATE FOR indeks = n\n? \"fresh:\", stan\nSELECT REJ\n"
      "LOCATE FOR rodzaj = \"PZ\"\n? \"entry:\", kontrahent\n",
      true);
  EXPECT_THAT(back.out, HasSubstr("new: TARCZA")) << back.out << back.err;
  EXPECT_THAT(back.out, HasSubstr("known: 2.000")) << back.out << back.err;
  EXPECT_THAT(back.out, HasSubstr("fresh: 2.000")) << back.out << back.err;
  EXPECT_THAT(back.out, HasSubstr("entry: 77")) << back.out << back.err;
}

}  // namespace
}  // namespace qel::stock::testing
