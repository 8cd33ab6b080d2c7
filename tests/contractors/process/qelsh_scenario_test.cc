// The contractor files driven from qelsh on a data folder from the structure
// verification: a customer created in the picker and corrected on its card,
// the file checked, contractors imported from a CP852 table made by
// python3-dbf, a contact, a contract and a document; then two stations,
// each a qelsh process, creating customers at once without a code given
// twice, and two importing one table or card files of the same codes at once
// without a customer made twice.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "contractors/process/stations_kit.h"
#include "data/open/built_folder.h"
#include "platform/vars/var_store.h"
#include "testkit/qelsh_run.h"
#include "testkit/temp_dir.h"

namespace qel::contractors {
namespace {

namespace fs = std::filesystem;
using Ran = testkit::QelshRun;

constexpr const char* kOpen =
    "DO open_all\nDO open_mag WITH 1, .F.\nhas_user = 'JK'\nhas_status = 'ADO'\n";

class QelshScenario : public ::testing::Test {
 protected:
  void SetUp() override { data::testing::copy_built_folder(dir.path()); }
  Ran qelsh(const std::string& statements, const std::string& args = "--answer yes") {
    return testkit::run_qelsh(QEL_QELSH, dir.path(), args, std::string(kOpen) + statements, true);
  }
  // Two stations at once, each its script; then each code 1..n is held by
  // one customer, as another program reads the table.
  void each_customer_once(int n, const std::function<std::string(int)>& script) {
    std::atomic<int> station = 0;
    const auto [a, b] =
        testing::on_two_stations([&](const std::string&) { return qelsh(script(++station)); }, "");
    ASSERT_EQ(a.rc, 0) << a.err;
    ASSERT_EQ(b.rc, 0) << b.err;
    std::string out;
    const std::vector<int> rows = testing::codes_in(dir.path(), "ODBIORCY.DBF", &out);
    const std::set<int> codes(rows.begin(), rows.end());
    EXPECT_EQ(codes.size(), static_cast<size_t>(n)) << out;
    EXPECT_EQ(rows.size(), codes.size()) << "customers made twice";
  }
  testkit::TempDir dir;
};

TEST_F(QelshScenario, CreatedCorrectedCheckedImportedWithContactsContractsAndDocuments) {
  Ran r = qelsh(
      "o = CREATEOBJECT('get_ktr', 1, 'O')\n"
      "o.bt_nowy.Click()\n"
      "o.pole_nazwa.Value = 'Łódź Żółw'\n"
      "o.pole_nazwa_1.Value = 'Łódź Żółw sp. z o.o.'\n"
      "o.pole_nip.Value = 'PL 1234567890'\n"
      "o.bt_zapisz.Click()\n"
      "? o.pole_kod.Value\n"
      "o.pole_seek.Value = 'lodz'\n"
      "o.bt_ok.Click()\n"
      "? glob_odb, ALLTRIM(glob_nazwa_1)\n"
      "c = CREATEOBJECT('info_odb', glob_odb)\n"
      "c.bt_popraw.Click()\n"
      "c.pole_e_mail.Value = 'biuro@zolw.pl'\n"
      "c.pole_notatki.Value = 'Dzwonić rano'\n"
      "c.bt_zapisz.Click()\n"
      "c.Release()\n"
      "SELECT ODB\nSET ORDER TO 1\nSEEK STR(1, 6)\n"
      "? ALLTRIM(nazwa), ALLTRIM(nip_0), ALLTRIM(e_mail)\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "1\n1 Łódź Żółw sp. z o.o.\nLODZ ZOLW PL1234567890 biuro@zolw.pl\n") << r.err;

  // A CP852 table of the older program, imported with new codes only.
  ASSERT_TRUE(testing::older_contractor_table(
      dir.path() / "import",
      "t.append((1, 'INNY', 'Inny', '', '', '', ''))\n"
      "t.append((7, 'ŻABA', 'Żaba i syn', '', '', '', '777-000-11-22'))\n"));
  r = qelsh(
      "i = CREATEOBJECT('imp_ktr', 'O')\n"
      "i.pole_folder.Value = 'import'\n"
      "i.bt_start.Click()\n"
      "SELECT ODB\nSET ORDER TO 1\nSEEK STR(7, 6)\n? ALLTRIM(nazwa_1), ALLTRIM(nip_0)\n"
      "SEEK STR(1, 6)\n? ALLTRIM(nazwa_1)\n"
      "k = CREATEOBJECT('get_ktnt', 'O', 7, 'Żaba i syn')\n"
      "k.bt_nowy.Click()\n"
      "k.pole_imie.Value = 'Ewa'\n"
      "k.pole_komorka.Value = '600 700 800'\n"
      "k.pole_e_mail.Value = ' Ewa@Zaba.PL '\n"
      "k.bt_zapisz.Click()\n"
      "k.bt_ok.Click()\n"
      "? glob_tel\n"
      "SELECT KLUCZE\nCOUNT TO n FOR kod_cent = 7\n? n\n"
      "t = CREATEOBJECT('get_knot', 'O', 7, 'Żaba')\n"
      "t.bt_nowy.Click()\n"
      "t.pole_kat.Value = 'zab0001'\n"
      "t.pole_ktr.Value = '7'\n"
      "t.bt_zapisz.Click()\n"
      "t.bt_ok.Click()\n"
      "? glob_knot, glob_knot_nr\n"
      "o = CREATEOBJECT('get_ktr', 1, 'O')\n"
      "o.pole_seek.Value = '7'\n"
      "o.bt_weryfikacja.Click()\n"
      "o.Release()\n"
      "DO doks_kln WITH '', 'O', 7, 'Żaba'\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir.path() / "dokument" / "O_000007.LST"));  // read and written back
  EXPECT_EQ(r.out, "Żaba i syn 7770001122\nŁódź Żółw sp. z o.o.\n600 700 800\n2\nZAB0001 1\n")
      << r.err;
}

TEST_F(QelshScenario, TwoStationsCreatingAtOnceNeverShareACode) {
  constexpr int kEach = 15;
  std::string script = "o = CREATEOBJECT('get_ktr', 1, 'O')\n";
  for (int i = 1; i <= kEach; ++i)
    script += "o.bt_nowy.Click()\no.pole_nazwa.Value = 'ST" + std::to_string(i) +
              "'\no.pole_nazwa_1.Value = 'Stacja'\no.bt_zapisz.Click()\n";
  const auto [a, b] =
      testing::on_two_stations([&](const std::string& sc) { return qelsh(sc); }, script);
  ASSERT_EQ(a.rc, 0) << a.err;
  ASSERT_EQ(b.rc, 0) << b.err;
  // The table read back by python3-dbf, the numbering file by the variable store.
  const std::vector<int> rows = testing::codes_in(dir.path(), "ODBIORCY.DBF");
  const std::set<int> codes(rows.begin(), rows.end());
  vars::VarStore frst;
  ASSERT_TRUE(frst.restore(dir.path() / "FRST.MEM"));
  EXPECT_EQ(rows.size(), static_cast<size_t>(2 * kEach));
  EXPECT_EQ(codes.size(), static_cast<size_t>(2 * kEach));
  EXPECT_EQ(frst.get("frst_odb").number(), 2 * kEach);
}

TEST_F(QelshScenario, TwoStationsImportingOneTableAtOnceMakeEachCustomerOnce) {
  constexpr int kCodes = 2000;
  // One copy each: a station opens its source table exclusively.
  const std::string appends =
      "for k in range(1, " + std::to_string(kCodes + 1) +
      "):\n    t.append((k, 'K%d' % k, 'Kontrahent %d' % k, '', '', '', ''))\n";
  for (const char* folder : {"import1", "import2"})
    ASSERT_TRUE(testing::older_contractor_table(dir.path() / folder, appends));
  each_customer_once(kCodes, [](int station) {
    return "i = CREATEOBJECT('imp_ktr', 'O')\ni.pole_folder.Value = 'import" +
           std::to_string(station) + "'\ni.bt_start.Click()\n";
  });
}

TEST_F(QelshScenario, TwoStationsReadingCardFilesOfOneCodeAtOnceMakeEachCustomerOnce) {
  constexpr int kCodes = 600;
  // One folder each: a station renames the files it has read.
  for (const char* folder : {"kov1", "kov2"}) {
    fs::create_directories(dir.path() / folder);
    for (int k = 1; k <= kCodes; ++k)
      std::ofstream(dir.path() / folder / ("K" + std::to_string(k) + ".KOV"), std::ios::binary)
          << k << "\tFirma " << k << "\r\n";
  }
  each_customer_once(kCodes, [](int station) {
    return "frst_pthi = 'kov" + std::to_string(station) + "'\nDO imp_kov\n";
  });
}

}  // namespace
}  // namespace qel::contractors
