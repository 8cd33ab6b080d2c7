// Two workstations as real processes writing one product at once: one saves
// the card over and over, the other corrects the available stock with
// "Zap". Each write goes under its record's lock; both end without an error
// and the last writer's values stand.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "data/open/built_folder.h"
#include "testkit/qelsh_run.h"
#include "testkit/temp_dir.h"

namespace qel::catalogue {
namespace {

TEST(CardWriters, SaveAndZapAtOnce) {
  testkit::TempDir dir;
  data::testing::copy_built_folder(dir.path());
  const std::string user = "has_imie = 'A'\nhas_nazwisko = 'B'\nhas_status = 'ASZD'\n";
  testkit::QelshRun setup = testkit::run_qelsh(
      QEL_QELSH, dir.path(), "",
      user +
          "DO m_pok_kat\nSELECT CN\nAPPEND BLANK\nREPLACE indeks WITH 5, kod_prod WITH 'W5'\n"
          "SELECT MG\nAPPEND BLANK\nREPLACE indeks WITH 5, stan WITH 10, stan_dp WITH 10\n"
          "UNLOCK ALL\nm_pok_kat.Release()\n",
      true);
  ASSERT_EQ(setup.rc, 0) << setup.err;
  // Each station its own script and output files (run_qelsh shares one stdin file).
  auto station = [&](const std::string& name, const std::string& body) {
    testkit::write_file(dir / (name + ".in"),
                        user + "DO m_pok_kat\nSELECT CN\nSET ORDER TO 1\nSEEK STR(5, 8)\n" +
                            "o = CREATEOBJECT('pok_tow')\n" + body + "o.Release()\n");
    testkit::QelshRun r;
    r.rc = testkit::run_command("cd " + testkit::shell_quote(dir.path().string()) +
                                    " && env -u DISPLAY " + testkit::shell_quote(QEL_QELSH) +
                                    " --answer yes <" + name + ".in 2>" + name + ".err",
                                &r.out, 60);
    r.err = testkit::read_file(dir / (name + ".err"));
    return r;
  };
  std::string saves, zaps;
  for (int i = 1; i <= 15; ++i) {
    saves += "o.bt_pop.Click()\no.pole_nazwa.Value = 'Nazwa " + std::to_string(i) +
             "'\no.bt_zap.Click()\n";
    zaps +=
        "o.bt_akt.Click()\no.pole_stan_dp.Value = '" + std::to_string(i) + "'\no.bt_save.Click()\n";
  }
  testkit::QelshRun a, b;
  std::thread ta([&] { a = station("a", saves); });
  std::thread tb([&] { b = station("b", zaps); });
  ta.join();
  tb.join();
  EXPECT_EQ(a.rc, 0) << a.err;
  EXPECT_EQ(b.rc, 0) << b.err;
  const testkit::QelshRun check =
      testkit::run_qelsh(QEL_QELSH, dir.path(), "",
                         "USE MAG_01\\MAGAZYN\nCOUNT FOR indeks = 5 TO n\n? n\nLOCATE FOR indeks = "
                         "5\n? stan_dp, stan\n"
                         "USE CENNIK\nLOCATE FOR indeks = 5\n? ALLTRIM(nazwa)\n",
                         true);
  ASSERT_EQ(check.rc, 0) << check.err;
  EXPECT_EQ(check.out, "1\n15.000 10.000\nNazwa 15\n");
}

}  // namespace
}  // namespace qel::catalogue
