// A product's windows in qelsh processes on a data folder built by the
// structure verification, with two warehouses: receipts, a sale and an
// order posted by the trade engine, then the delivery history corrected
// and balanced, a special price changed, a season saved, substitutes
// imported, the stock list, the packaging, the stock everywhere, the
// turnover, the stock history and the remote settings opened; a second process
// finds it all written. Then two stations at once: one balancing batch
// between them, and both stations' seasons kept.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "data/open/built_folder.h"
#include "testkit/qelsh_run.h"
#include "testkit/temp_dir.h"

namespace qel::catalogue {
namespace {

using Ran = testkit::QelshRun;

class SupplyScenario : public ::testing::Test {
 protected:
  void SetUp() override { data::testing::copy_built_folder(dir.path()); }
  std::string prologue() const {
    return "qel_drive_c = '" + (dir.path() / "c").string() +
           "'\n"
           "has_user = 'JK'\nhas_status = 'ASZD'\nhas_folder = 'c:\\jk\\'\nmag_akt = 1\n"
           "glob_indeks = 0\nglob_vat_a = 23\nmm_data = DATE()\n"
           "cen_zak = 0\ncen_zak2 = 0\nold_cenaz = 0\n"
           "? open_all()\n? open_mag(1, .F.)\n";
  }
  Ran qelsh(const std::string& statements) {
    return testkit::run_qelsh(QEL_QELSH, dir.path(), "--answer yes", prologue() + statements, true);
  }
  // What a run printed after the prologue's two .T. lines.
  static std::string tail(const std::string& out) {
    const size_t at = out.find(".T.\n.T.\n");
    return at == std::string::npos ? out : out.substr(at + 8);
  }
  // A receipt of the current warehouse as the stock documents post it: the
  // register entry, the card through upd_mg, the turnover line, the batch.
  static std::string receipt(int ne, int ind, double qty, double cost) {
    const std::string n = std::to_string(ne), i = std::to_string(ind), q = std::to_string(qty),
                      c = std::to_string(cost);
    return "tm = DATETIME()\n"
           "SELECT REJ\nAPPEND BLANK\nREPLACE num_ewid WITH " +
           n + ", data WITH DATE(), time_rej WITH tm, rodzaj WITH 'PZ', dokument WITH 'PZ " + n +
           "', dokument_k WITH 'FV " + n +
           "'\n"
           "DO upd_mg WITH 'PZ.', " +
           i + ", " + q + ", " + c +
           ", 0, 9, 0, '', 'F'\n"
           "SELECT OBR\nAPPEND BLANK\nREPLACE num_ewid WITH " +
           n + ", data WITH DATE(), time_rej WITH tm, indeks WITH " + i + ", ilosc WITH " + q +
           ", rodzaj WITH 'PZ', cenaz WITH " + c +
           "\n"
           "SELECT DSP\nAPPEND BLANK\nREPLACE num_ewid WITH " +
           n + ", data WITH DATE(), time_rej WITH tm, indeks WITH " + i + ", weszlo WITH " + q +
           ", stan WITH " + q + ", cenaz WITH " + c + ", dostawca WITH 5\nUNLOCK ALL\n";
  }
  testkit::TempDir dir;
};

TEST_F(SupplyScenario, AStoremansDayOverTwoWarehouses) {
  std::filesystem::create_directories(dir.path() / "c" / "import");
  std::ofstream(dir.path() / "c" / "import" / "mb.xml")
      << "<ROOT>\r\n<SET><PTN>AFO-101</PTN><PTNNEW>AFO-102</PTNNEW>"
         "<PSSINFOTYPE>AV</PSSINFOTYPE><ACTION></ACTION></SET>\r\n</ROOT>\r\n";
  Ran r = qelsh(
      "SELECT CN\nAPPEND BLANK\nREPLACE indeks WITH 101, kod_prod WITH 'FO-101', nazwa WITH "
      "'Filtr oleju', vat WITH 23\n"
      "APPEND BLANK\nREPLACE indeks WITH 102, kod_prod WITH 'FO-102', nazwa WITH 'Filtr nowy'\n"
      "UNLOCK ALL\n" +
      receipt(1, 101, 10, 2.5) +
      // A sale of 4 takes them from the batch and the card; an order reserves 2.
      "? upd_dsp('FV', 101, 4, 0, 0, '')\n"
      "DO upd_mg WITH 'FV', 101, 4, 0, 5, 9, 0, 'PLN', 'F'\n"
      "SELECT ZMP_O\nAPPEND BLANK\nREPLACE indeks WITH 101, ilosc WITH 2, kontrahent WITH 12\n"
      "UNLOCK ALL\n? zdejm_stan_dp(101, 2)\n"
      // Warehouse 2 receives the same product, and the first is current again.
      "? open_mag(2, .T.)\n" +
      receipt(1, 101, 5, 3) + "? open_mag(1, .T.)\n");
  ASSERT_EQ(r.rc, 0) << r.err << r.out;

  r = qelsh(
      "SELECT CN\nSET ORDER TO 1\nSEEK STR(101, 8)\n"
      "o = CREATEOBJECT('hst_dost', 101)\n? o.lbl_suma.Caption\n? o.pole_dokument_k.Value\n"
      "o.bt_popraw.Click()\no.pole_stan.Value = '5'\no.pole_kontr.Value = 'kon-1'\n"
      "o.bt_popraw.Click()\n? o.lbl_suma.Caption\no.Release()\n"
      "DO hst_dost WITH 101\n"
      "SELECT DSP\nSUM stan FOR indeks = 101 TO s\n? s\n"
      "SELECT OBR\nLOCATE FOR indeks = 101\n? ALLTRIM(kontr_kat)\n"
      "SELECT CS\nAPPEND BLANK\nREPLACE kontrahent WITH 12, indeks WITH 101, cenas WITH 9.125, "
      "waluta_s WITH 'PLN', cenar WITH 8, waluta_r WITH 'PLN'\nUNLOCK ALL\n"
      "o = CREATEOBJECT('cen_spind', 101)\n? o.pole_cenas.Value\n"
      "o.pole_cenar.Value = '7,5'\no.bt_zapisz.Click()\no.Release()\n"
      "o = CREATEOBJECT('sezon', '2')\no.pole_d_od.Value = '31'\no.pole_m_od.Value = '2'\n"
      "o.bt_gotowe.Click()\n"
      "o = CREATEOBJECT('zam_imp')\n? o.pole_plik.Value\no.bt_import.Click()\n"
      "DO pok_mag WITH 1, ''\n? lp_stan\n"
      // Opened by their procedures without a display they close unconfirmed.
      "DO cen_spind WITH 101\nDO zam_imp\nDO sezon WITH '1'\n"
      // The product's other windows, by name: every warehouse and back, the
      // turnover, the stock history on the card, the remote-stock settings.
      "DO pok_stany WITH 101\n? mag_akt\n"
      "SELECT MG\nSET ORDER TO 1\nSEEK STR(101, 8)\n? stan\n"
      "DO anal_ind WITH 101\n"
      "SELECT CN\nSET ORDER TO 1\nSEEK STR(101, 8)\nSELECT MG\nSEEK STR(101, 8)\nDO hist_kor\n"
      "? stan, stan_wz\n"
      "DO pok_opc\npok_opc.Release()\n"
      "DO def_opak WITH 101\n");
  ASSERT_EQ(r.rc, 0) << r.err << r.out;
  EXPECT_EQ(tail(r.out),
            "Stan wg dostaw: 6.000\nFV 1\n"
            "Stan wg dostaw: 5.000\n"  // the balancing batch of 1 waits for the next build
            "6.000\n"
            "KON-1\n"
            "9.125\n"
            "mb.xml\n"
            "1\n"
            "1\n6.000\n"
            "6.000 15.0000\n")
      << r.err;

  // Another process finds it written.
  r = qelsh(
      "SELECT CS\nLOCATE FOR indeks = 101\n? cenas, cenar, waluta_r\n"
      "o = CREATEOBJECT('sezon', '2')\n? o.pole_d_od.Value, o.pole_m_od.Value\no.Release()\n"
      "SELECT ZAMIEN\nCOUNT TO n\n? n\n"
      "SELECT CN\nSET ORDER TO 1\nSEEK STR(101, 8)\n? ALLTRIM(zamiennik)\n"
      "SELECT DSP\nCOUNT FOR indeks = 101 TO n\n? n\n"
      "? open_mag(2, .T.)\nSELECT MG\nSET ORDER TO 1\nSEEK STR(101, 8)\n? stan\n");
  ASSERT_EQ(r.rc, 0) << r.err << r.out;
  EXPECT_EQ(tail(r.out), "9.125 7.500 PLN\n31 2\n1\nFO-102\n2\n.T.\n5.000\n") << r.err;
}

TEST_F(SupplyScenario, TwoStationsAtOnce) {
  Ran r = qelsh(
      "SELECT MG\nAPPEND BLANK\nREPLACE indeks WITH 201, stan WITH 10, cenaz WITH 2\n"
      "SELECT DSP\nAPPEND BLANK\nREPLACE indeks WITH 201, weszlo WITH 4, stan WITH 4\n"
      "UNLOCK ALL\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  auto station = [&](const std::string& name, int season) {
    std::string body;
    for (int i = 1; i <= 8; ++i)
      body +=
          "DO hst_dost WITH 201\n"
          "o = CREATEOBJECT('sezon', '" +
          std::to_string(season) +
          "')\n"
          "o.pole_d_od.Value = '" +
          std::to_string(10 + i) + "'\no.bt_gotowe.Click()\n";
    testkit::write_file(dir / (name + ".in"), prologue() + body);
    Ran out;
    out.rc = testkit::run_command("cd " + testkit::shell_quote(dir.path().string()) +
                                      " && env -u DISPLAY " + testkit::shell_quote(QEL_QELSH) +
                                      " --answer yes <" + name + ".in 2>" + name + ".err",
                                  &out.out, 60);
    out.err = testkit::read_file(dir / (name + ".err"));
    return out;
  };
  Ran a, b;
  std::thread ta([&] { a = station("a", 1); });
  std::thread tb([&] { b = station("b", 3); });
  ta.join();
  tb.join();
  ASSERT_EQ(a.rc, 0) << a.err;
  ASSERT_EQ(b.rc, 0) << b.err;
  r = qelsh(
      "SELECT DSP\nCOUNT FOR indeks = 201 TO n\nSUM stan FOR indeks = 201 TO s\n? n, s\n"
      "o = CREATEOBJECT('sezon', '1')\n? o.pole_d_od.Value\no.Release()\n"
      "o = CREATEOBJECT('sezon', '3')\n? o.pole_d_od.Value\no.Release()\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(tail(r.out), "2 10.000\n18\n18\n")
      << "one balancing batch between them, and neither station's season lost";
}

// The season lock file is made by whichever station saves first: stations
// saving their first season at the same moment all get the lock in turn.
// Each station waits at its input until all are started, then all are given
// the same save at once.
TEST_F(SupplyScenario, StationsSavingTheirFirstSeasonAtOnce) {
  const std::string script =
      "Q=" + testkit::shell_quote(QEL_QELSH) +
      "\n"
      "for r in $(seq 1 20); do\n"
      "  rm -f SEZ.LCK SEZ.MEM f*.fifo\n"
      "  for n in 1 2 3 4 5 6 7 8; do mkfifo f$n.fifo; done\n"
      "  for n in 1 2 3 4 5 6 7 8; do\n"
      "    env -u DISPLAY \"$Q\" --answer yes <f$n.fifo >/dev/null 2>>s$n.err &\n"
      "  done\n"
      "  for n in 1 2 3 4 5 6 7 8; do eval \"exec $((n+10))>f$n.fifo\"; done\n"
      "  sleep 0.3\n"
      "  for n in 1 2 3 4 5 6 7 8; do\n"
      "    printf \"o = CREATEOBJECT('sezon', '$((n%3+1))')\\no.pole_d_od.Value = '1$n'\\n"
      "o.bt_gotowe.Click()\\n\" >&$((n+10))\n"
      "  done\n"
      "  for n in 1 2 3 4 5 6 7 8; do eval \"exec $((n+10))>&-\"; done\n"
      "  wait\n"
      "done\n";
  testkit::write_file(dir / "stations.sh", script);
  ASSERT_EQ(
      testkit::run_command(
          "cd " + testkit::shell_quote(dir.path().string()) + " && bash stations.sh", nullptr, 120),
      0);
  for (int n = 1; n <= 8; ++n)
    EXPECT_EQ(testkit::read_file(dir / ("s" + std::to_string(n) + ".err")), "") << "station " << n;
}

}  // namespace
}  // namespace qel::catalogue
