// The bookkeeper's road on a verified data folder: an invoice and a
// purchase receipt in the register, found by the archive's searches,
// corrected by a storno and a price correction, the corrections found
// through the register's tag 3, and the storno reversed.
#include <gmock/gmock.h>

#include "archive/arch_dok.h"
#include "archive/correction_edit.h"
#include "archive/correction_post.h"
#include "archive/pok_dok.h"
#include "archive/work_sets.h"
#include "archive_fixture.h"

namespace qel::archive::testing {
namespace {

class ArchiveScenario : public ArchiveTest {
 protected:
  std::unique_ptr<DocumentView> view_current() {
    EXPECT_TRUE(make_rob_view(cx_));
    const uint32_t rec = s().recno("REJ");
    ViewArgs a{rec, trade::num(s(), "REJ", "num_ewid"), trade::val(s(), "REJ", "data").date(),
               trade::val(s(), "REJ", "time_rej").datetime(), 0};
    auto v = std::make_unique<DocumentView>(cx_, a);
    EXPECT_TRUE(v->open());
    return v;
  }
  void obr(uint32_t rec, double q, double cr, double cz) {
    s().go(rec, "REJ");
    ASSERT_TRUE(s().append_blank("OBR"));
    ASSERT_TRUE(s().replace("OBR", {{"num_ewid", trade::val(s(), "REJ", "num_ewid")},
                                    {"data", trade::val(s(), "REJ", "data")},
                                    {"time_rej", trade::val(s(), "REJ", "time_rej")},
                                    {"rodzaj", trade::val(s(), "REJ", "rodzaj")},
                                    {"indeks", Value(1)},
                                    {"ilosc", Value(q, 3)},
                                    {"cenar", Value(cr, 4)},
                                    {"cenaz", Value(cz, 4)},
                                    {"vat", Value(23)}}));
  }
};

TEST_F(ArchiveScenario, FoundCorrectedBothWaysFoundByTag3AndReversed) {
  cx_.vars->set("has_status", Value("DS"));
  cx_.vars->set("has_user", Value("ANNA"));
  cx_.vars->set("glob_vat_lista", Value("23,08,05,00,-1,-2"));
  clock_->set(*DateTime::from_parts(2024, 3, 10, 12, 0, 0));
  goods(1);
  card(1, {{"stan", Value(20.0, 3)},
           {"stan_dp", Value(20.0, 3)},
           {"cenaz", Value(4.0, 4)},
           {"stan_wz", Value(80.0, 3)}});
  const uint32_t pz =
      entry(1, "PZ", 2, "00001/24", {{"kontrahent", Value(3)}, {"dokument_k", Value("FS 9/24")}});
  header("DOST", pz, {{"dostawca", Value(3)}});
  obr(pz, 10, 4, 4);
  const uint32_t fv = entry(2, "FV", 4, "00002/24", {{"kontrahent", Value(12)}});
  header("FAKT", fv, {{"odbiorca", Value(12)}});
  obr(fv, 5, 10, 4);

  Archive a(cx_, 0);
  a.open();
  // The invoice found by its number, corrected by a storno of two pieces.
  ASSERT_TRUE(a.find_number(2, 24));
  ASSERT_EQ(s().recno("REJ"), fv);
  auto v = view_current();
  ASSERT_TRUE(start_correction(cx_, *v, "S"));
  s().go_top("ROB");
  popraw(cx_, *v, 3, 10, 10, 23);
  CorrectionForm f;
  f.reason = "zwrot";
  ASSERT_EQ(register_correction(cx_, *v, f), Refusal::None);
  const uint32_t storno = v->fields().pole_rek;

  // The receipt found by its amount (net and VAT), corrected in price.
  s().go(pz, "REJ");
  s().replace("REJ", {{"wart_r", Value(40.0, 3)}, {"vat_23", Value(9.2, 3)}});
  ASSERT_TRUE(a.find_amount(49.2));
  ASSERT_EQ(s().recno("REJ"), pz);
  auto w = view_current();
  ASSERT_TRUE(start_correction(cx_, *w, "K"));
  s().go_top("ROB");
  popraw(cx_, *w, 10, 3.5, 3.5, 23);
  f.source_no = "KOR 1/24";
  f.source_dt = day(9);
  ASSERT_EQ(register_correction(cx_, *w, f), Refusal::None);
  EXPECT_DOUBLE_EQ(mg(1, "stan"), 22);

  // Both found as corrections of their documents through tag 3.
  s().go(fv, "REJ");
  auto again = view_current();
  EXPECT_THAT(earlier_corrections(cx_, *again), ::testing::HasSubstr("000001/24"));
  s().go(pz, "REJ");
  auto pz_again = view_current();
  EXPECT_THAT(earlier_corrections(cx_, *pz_again), ::testing::HasSubstr("z dnia: 2024.03.10"));

  // The storno reversed from its display.
  s().go(storno, "REJ");
  auto shown = view_current();
  ASSERT_TRUE(start_correction(cx_, *shown, "S"));
  f.reason = shown->fields().podstawa;
  ASSERT_EQ(register_correction(cx_, *shown, f), Refusal::None);
  EXPECT_DOUBLE_EQ(mg(1, "stan"), 20);
}

}  // namespace
}  // namespace qel::archive::testing
