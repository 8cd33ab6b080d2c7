// The suite pickers driven from qelsh on a data folder from the structure
// verification: without a display the procedures open and close without a
// choice, a created picker confirms by its buttons; then two stations, each
// a qelsh process, creating customers with get_kli and employees with
// get_prac at once without a code given twice.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "contractors/process/stations_kit.h"
#include "data/open/built_folder.h"
#include "platform/vars/var_store.h"
#include "testkit/qelsh_run.h"
#include "testkit/temp_dir.h"

namespace qel::contractors {
namespace {

using Ran = testkit::QelshRun;

constexpr const char* kOpen =
    "DO open_all\nDO open_mag WITH 1, .F.\nhas_user = 'JK'\nhas_status = 'ADO'\n"
    "USE prac IN 0 SHARED\n";

class SuiteStations : public ::testing::Test {
 protected:
  void SetUp() override {
    data::testing::copy_built_folder(dir.path());
    const Ran r = testkit::run_qelsh(
        QEL_QELSH, dir.path(), "",
        "CREATE TABLE prac FREE (kod N(6), nazwa C(25), nazwisko C(30), imie C(20), "
        "kod_poczt C(6), miasto C(40), adres C(40), nip C(14), nip_0 C(14), typ_prac C(3), "
        "inf_dod C(50), info C(50))\n"
        "INDEX ON STR(kod,6) TAG kod\nINDEX ON UPPER(nazwa) TAG nazwa\nUSE\n",
        true);
    ASSERT_EQ(r.rc, 0) << r.err;
  }
  Ran qelsh(const std::string& statements) {
    return testkit::run_qelsh(QEL_QELSH, dir.path(), "", std::string(kOpen) + statements, true);
  }
  testkit::TempDir dir;
};

TEST_F(SuiteStations, WithoutADisplayTheProceduresReturnAndACreatedPickerConfirms) {
  const Ran r = qelsh(
      "glob_odb = 5\nDO get_kli WITH 1, 'O'\n? glob_odb\n"
      "DO get_prac WITH 1\n? glob_odb\n"
      "o = CREATEOBJECT('get_kli', 1, 'O')\n"
      "o.bt_nowy.Click()\n"
      "o.pole_nazwa.Value = 'Żółw'\n"
      "o.pole_nazwa_1.Value = 'Żółw sp. z o.o.'\n"
      "o.bt_zapisz.Click()\n"
      "o.bt_ok.Click()\n"
      "? glob_odb, ALLTRIM(glob_nazwa_1)\n"
      "p = CREATEOBJECT('get_prac', 1)\n"
      "p.bt_nowy.Click()\n"
      "p.pole_nazwisko.Value = 'Łoś'\n"
      "p.pole_nazwa.Value = 'Łoś'\n"
      "p.bt_zapisz.Click()\n"
      "p.bt_ok.Click()\n"
      "? glob_ktr, ALLTRIM(glob_nazwa_1)\n"
      "SELECT prac\nSET ORDER TO 1\nSEEK STR(1, 6)\n? ALLTRIM(nazwa)\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "5\n5\n1 Żółw sp. z o.o.\n1 Łoś\nLOS\n") << r.err;
}

TEST_F(SuiteStations, TwoStationsCreatingAtOnceNeverShareACode) {
  constexpr int kEach = 12;
  std::string script = "o = CREATEOBJECT('get_kli', 1, 'O')\np = CREATEOBJECT('get_prac', 1)\n";
  for (int i = 1; i <= kEach; ++i) {
    const std::string n = std::to_string(i);
    script += "o.bt_nowy.Click()\no.pole_nazwa.Value = 'ST" + n +
              "'\no.pole_nazwa_1.Value = 'Stacja'\no.bt_zapisz.Click()\n"
              "p.bt_nowy.Click()\np.pole_nazwisko.Value = 'Prac'\np.pole_nazwa.Value = 'P" +
              n + "'\np.bt_zapisz.Click()\n";
  }
  const auto [a, b] =
      testing::on_two_stations([&](const std::string& sc) { return qelsh(sc); }, script);
  ASSERT_EQ(a.rc, 0) << a.err;
  ASSERT_EQ(b.rc, 0) << b.err;
  // The tables read back by python3-dbf, the numbering file by the variable store.
  for (const char* table : {"ODBIORCY.DBF", "prac.dbf"}) {
    std::string out;
    const std::vector<int> codes = testing::codes_in(dir.path(), table, &out);
    EXPECT_EQ(codes.size(), static_cast<size_t>(2 * kEach)) << table;
    EXPECT_EQ(std::set<int>(codes.begin(), codes.end()).size(), codes.size()) << table << "\n"
                                                                              << out;
  }
  vars::VarStore frst;
  ASSERT_TRUE(frst.restore(dir.path() / "FRST.MEM"));
  EXPECT_EQ(frst.get("frst_odb").number(), 2 * kEach);
}

}  // namespace
}  // namespace qel::contractors
