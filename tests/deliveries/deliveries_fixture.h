// A PZ taken in before its invoice, as the stock workstation leaves it:
// its register entry, purchase head and lines, with the goods cards and
// the rate table the settlement reads.
#pragma once
#include <string>
#include <vector>

#include "archive/archive_fixture.h"
#include "deliveries/settlement.h"

namespace qel::deliveries::testing {

struct PzLine {
  double indeks;
  double ilosc;
  int vat;
  double cenaz;
  double cenat = 0;
};

class DeliveriesTest : public archive::testing::ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    if (HasFatalFailure()) return;
    cx_.vars->set("has_status", Value("SZ"));
    cx_.vars->set("has_user", Value("ANNA"));
    cx_.vars->set("glob_vat_a", Value(23));
  }

 public:
  static Date ymd(int y, int m, int d) { return *Date::from_ymd(y, m, d); }

  // The PZ number `ne` of 2024.03.04 with its stored per-rate values.
  uint32_t pz(double ne, const std::vector<PzLine>& lines, const trade::Fields& stored,
              const std::string& waluta = "PLN") {
    trade::Fields more = {{"dost_nf", Value("T")},    {"dokument_k", Value("WZ 77/24")},
                          {"kontrahent", Value(321)}, {"waluta", Value(waluta)},
                          {"kurs_sr", Value(1.0, 6)}, {"tabela", Value("nie dotycz")}};
    more.insert(more.end(), stored.begin(), stored.end());
    const uint32_t r = entry(ne, "PZ", 4, text::str(ne, 5) + "/24", more);
    header("DOST", r, {{"dost_nf", Value("T")}, {"rejestr", Value("N")}});
    for (const PzLine& l : lines) {
      line(r, l.indeks, l.ilosc, l.cenaz);
      EXPECT_TRUE(s().replace("OBR", {{"vat", Value(l.vat)}, {"cenat", Value(l.cenat, 4)}}));
    }
    s().go(r, "REJ");
    return r;
  }
  Settlement settle(uint32_t rec) {
    s().go(rec, "REJ");
    return Settlement(cx_, 1, trade::num(s(), "REJ", "num_ewid"),
                      trade::val(s(), "REJ", "data").date(),
                      trade::val(s(), "REJ", "time_rej").datetime());
  }
  void rate(const std::string& wal, Date d, double kurs, const std::string& tab) {
    ASSERT_TRUE(s().append_blank("TAB_KUR"));
    ASSERT_TRUE(s().replace("TAB_KUR", {{"waluta", Value(wal)},
                                        {"data", Value(d)},
                                        {"kurs_sr", Value(kurs, 8)},
                                        {"tabela", Value(tab)}}));
  }
};

}  // namespace qel::deliveries::testing
