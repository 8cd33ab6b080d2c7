// The document view without its window: the rows of an entry in ROB with
// what older data lack repaired, the header data, the kinds' buttons and
// the totals.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "archive/pok_dok.h"
#include "archive/work_sets.h"
#include "archive_fixture.h"
#include "platform/text/format.h"

namespace qel::archive::testing {
namespace {

using ::testing::ElementsAre;

// Builds entries in REJ with lines in OBR, opens a DocumentView on them, and compares its
// captions, fields and totals and the ROB rows with expected values. Opening also writes repairs
// back, so several tests read REJ and OBR again afterwards. Lines are tied to their entry by
// number, date, time and kind, which obr() copies from REJ. They have to be there before view() is
// called, as it opens the document at once.
class PokDokTest : public ArchiveTest {
 protected:
  // The view of the entry at record `rec`, opened as the archive opens it.
  std::unique_ptr<DocumentView> view(uint32_t rec, bool with_time = true) {
    // ROB has to exist before the view opens, since opening fills it. The checks here do not stop
    // the test, because a function returning a value cannot use the fatal ones.
    EXPECT_TRUE(make_rob_view(cx_));
    s().go(rec, "REJ");
    // With with_time false the view gets an empty time, as for an entry registered without one.
    ViewArgs a{rec, trade::num(s(), "REJ", "num_ewid"), trade::val(s(), "REJ", "data").date(),
               with_time ? trade::val(s(), "REJ", "time_rej").datetime() : DateTime(), 0};
    auto v = std::make_unique<DocumentView>(cx_, a);
    EXPECT_TRUE(v->open());
    return v;
  }
  // A turnover line of the entry with more fields.
  void obr(uint32_t rec, const trade::Fields& f) {
    s().go(rec, "REJ");
    trade::Fields all = {{"num_ewid", trade::val(s(), "REJ", "num_ewid")},
                         {"data", trade::val(s(), "REJ", "data")},
                         {"time_rej", trade::val(s(), "REJ", "time_rej")},
                         {"rodzaj", trade::val(s(), "REJ", "rodzaj")}};
    // The caller's fields come after the copied ones, so a repeated field such as rodzaj ends with
    // the caller's value.
    all.insert(all.end(), f.begin(), f.end());
    ASSERT_TRUE(s().append_blank("OBR"));
    ASSERT_TRUE(s().replace("OBR", all));
  }
  // Values are compared as displayed, with the decimals of the field: a price of 1 reads "1.0000".
  std::vector<std::string> rob_text(const char* field) {
    std::vector<std::string> out;
    for (const Value& v : column("ROB", field)) out.push_back(text::alltrim(text::display(v)));
    return out;
  }
};

TEST_F(PokDokTest, KindsGiveTheirCaptionAndThePriceListButtonByAge) {
  // For PW and PZ the price list button is there from the day itself up to nine days back. Ten
  // days back, 2024.02.24, is too old, and a document dated tomorrow does not get it either. Sales
  // kinds go without it, and the unknown kind QQ still gets a caption.
  struct Case {
    const char* kind;
    int days_back;
    const char* caption;
    bool st_kr, cennik;
  } cases[] = {{"PW", 10, "PRZYCHÓD WEWNĘTRZNY", false, false},
               {"PW", 9, "PRZYCHÓD WEWNĘTRZNY", false, true},
               {"PZ", 0, "PRZYJĘCIE - ZAKUP", true, true},
               {"PZ", -1, "PRZYJĘCIE - ZAKUP", true, false},
               {"FV", 3, "FAKTURA VAT", true, false},
               {"FR", 3, "PARAGON", true, false},
               {"DW", 3, "WYDANIE DO KLIENTA", false, false},
               {"QQ", 3, "HGW", false, false}};
  double ne = 1;
  for (const Case& c : cases) {
    // Today is 2024.03.05.
    const Date d = day(5).plus_days(-c.days_back);
    // Each case takes its own entry number, so the entries of earlier rounds cannot be mistaken
    // for this one.
    const uint32_t r = entry(ne++, c.kind, 1, "00001/24", {{"data", Value(d)}});
    auto v = view(r);
    EXPECT_EQ(v->shape().kind_caption, c.caption) << c.kind;
    EXPECT_EQ(v->shape().st_kr, c.st_kr) << c.kind;
    EXPECT_EQ(v->shape().cennik, c.cennik) << c.kind << " " << c.days_back;
  }
  EXPECT_EQ(view_kind_caption("ZW"), "KOREKTA CENOWA ZAKUPU");
}

TEST_F(PokDokTest, LinesAndEntryWithoutTimeTakeTheEntrysTime) {
  const uint32_t r = entry(4, "PW", 4, "00004/24", {{"time_rej", Value(DateTime())}});
  goods(5, {{"nazwa", Value("Śruba")}});
  obr(r, {{"indeks", Value(5)}, {"ilosc", Value(2.0, 3)}, {"cenaz", Value(1.5, 4)}});
  // The second line carries the same number, date and time but the kind RW, so it must stay out of
  // ROB and out of the value.
  obr(r, {{"indeks", Value(5)}, {"ilosc", Value(1.0, 3)}, {"rodzaj", Value("RW")}});
  auto v = view(r, false);
  // An entry without a time gets the midnight that begins its own date, both in REJ and in the
  // view.
  const DateTime midnight(day(4), 0);
  s().go(r, "REJ");
  EXPECT_EQ(trade::val(s(), "REJ", "time_rej").datetime(), midnight);
  EXPECT_EQ(v->fields().pole_tm, midnight);
  // Only the line of the entry's kind is taken in.
  EXPECT_THAT(rob_text("nazwa"), ElementsAre("Śruba"));
  // 2 × 1.50 from the one accepted line; the other line has no part in it. The sum is also stored
  // in the entry's wart_z.
  EXPECT_DOUBLE_EQ(v->purchase_value(), 3.0);
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "wart_z"), 3.0);
}

TEST_F(PokDokTest, OpeningRepairsOlderLinesAndCarriesTheOrderReference) {
  // The stored value of 99.00 does not agree with the lines below, so opening has something to
  // correct.
  const uint32_t r = entry(6, "PZ", 4, "00006/24",
                           {{"kontrahent", Value(33)},
                            {"kontr_kat", Value("K-1")},
                            {"kontr_nr", Value(7)},
                            {"wart_z", Value(99.0, 3)}});
  obr(r, {{"indeks", Value(1)},
          {"ilosc", Value(1.0, 3)},
          {"cenar", Value(10.5, 4)},
          {"cenaz", Value(10.4, 4)},
          {"wg_zam", Value("ZAM-1")},
          {"wg_zam_d", Value(day(1))}});
  obr(r, {{"indeks", Value(2)},
          {"ilosc", Value(3.0, 3)},
          {"cenar", Value(1.0, 4)},
          {"cenaz", Value(1.0, 4)}});
  obr(r, {{"indeks", Value(99999999)},
          {"ilosc", Value(1.0, 3)},
          {"cenaz", Value(5.0, 4)},
          {"cenar", Value(5.0, 4)},
          {"wg_zam", Value("ZAM-2")}});
  auto v = view(r);
  // The second line has no order reference and takes the one before it; the third keeps its own.
  EXPECT_THAT(rob_text("wg_zam"), ElementsAre("ZAM-1", "ZAM-1", "ZAM-2"));
  // In this purchase a price that differs from the cost gives way to it: 10.50 becomes 10.40.
  EXPECT_THAT(rob_text("cenar"), ElementsAre("10.4000", "1.0000", "5.0000"));
  // Index 99999999 has no goods card here, yet it is named as transport costs and typed as a
  // service, "U". The other two simply have no name.
  EXPECT_THAT(rob_text("nazwa"), ElementsAre("", "", "Koszty transportu"));
  EXPECT_THAT(rob_text("typ"), ElementsAre("T", "T", "U"));
  // The customer number and catalogue code of the entry are written into its lines, which were
  // stored without them.
  for (const Value& k : column("OBR", "kontrahent")) EXPECT_EQ(k.number(), 33);
  for (const Value& k : column("OBR", "kontr_kat")) EXPECT_EQ(text::alltrim(k.text()), "K-1");
  // The corrected price goes to OBR too, not just to the working rows.
  EXPECT_THAT(column("OBR", "cenar"), ElementsAre(Value(10.4, 4), Value(1.0, 4), Value(5.0, 4)));
  // ROUND(q × cost, 2) per line, stored when the entry differs.
  EXPECT_DOUBLE_EQ(v->purchase_value(), 18.4);
  s().go(r, "REJ");
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "wart_z"), 18.4);
  EXPECT_EQ(v->shape().odbiera_label, "Podstawa:");
  EXPECT_EQ(v->shape().wal_caption, "zakup unijny");
}

TEST_F(PokDokTest, AReverseChargeInvoiceShowsNpAndGrossEqualsNet) {
  customer_card(12, "Firma Dwanaście");
  const uint32_t r = entry(7, "FV", 4, "00007/24/A", {{"kontrahent", Value(12)}});
  // Format "O" marks the reverse charge: the line's stored 23 % is then shown as rate -2, "np",
  // and adds no VAT.
  header("FAKT", r,
         {{"format", Value("O")}, {"podstawa", Value("zwrot")}, {"rabat_k", Value(1.5, 2)}});
  obr(r, {{"indeks", Value(1)},
          {"ilosc", Value(2.0, 3)},
          {"cenar", Value(10.0, 4)},
          {"cenas", Value(12.5, 4)},
          {"vat", Value(23)},
          {"subkonto", Value(1)}});
  auto v = view(r);
  EXPECT_THAT(rob_text("vat"), ElementsAre("-2"));
  EXPECT_EQ(rate_text(-2), "np");
  EXPECT_EQ(rate_text(-1), "zw");
  // A one-digit rate is padded to two characters.
  EXPECT_EQ(rate_text(8), " 8");
  // 2 × 10.00, the same for net and gross.
  EXPECT_DOUBLE_EQ(v->last_totals().net, 20.0);
  EXPECT_DOUBLE_EQ(v->last_totals().gross, 20.0);
  EXPECT_TRUE(v->shape().rc_shown);
  EXPECT_TRUE(v->shape().oo_checked);
  EXPECT_EQ(v->fields().p_num, "00007");
  // The number "00007/24/A" is taken apart: the part before the first slash is the number, the
  // last part is padded to three characters.
  EXPECT_EQ(v->fields().p_opis, "A  ");
  // The discount is worked out from the two prices: (12.50 - 10.00) / 12.50 = 20 %.
  EXPECT_THAT(rob_text("rabat"), ElementsAre("20.000"));
  EXPECT_EQ(trade::var_num(cx_, "glob_rab_kw"), 1.5);
  EXPECT_THAT(v->fields().info, ::testing::StartsWith("Firma Dwanaście"));
}

TEST_F(PokDokTest, TheViewsTotalsLeaveAStationsOwn) {
  cx_.vars->set("ff_netto", Value(777.0, 2));
  const uint32_t r = entry(8, "FV", 4, "00008/24");
  obr(r, {{"indeks", Value(1)},
          {"ilosc", Value(3.0, 3)},
          {"cenar", Value(10.0, 4)},
          {"vat", Value(23)}});
  {
    auto v = view(r);
    EXPECT_DOUBLE_EQ(v->last_totals().net, 30.0);
    // 23 % of 30.00 is 6.90, making the gross 36.90.
    EXPECT_DOUBLE_EQ(v->last_totals().vat, 6.9);
    EXPECT_DOUBLE_EQ(v->last_totals().gross, 36.9);
  }
  // Checked after the block has destroyed the view, so the station's own 777.00 must be in place
  // once the view is gone.
  EXPECT_EQ(trade::var_num(cx_, "ff_netto"), 777.0);
}

TEST_F(PokDokTest, ACorrectionPairIsOneRowWithItsNewSide) {
  // A pair with a lower new quantity is a storno, "S": 5 to 3. An unchanged quantity gives a price
  // correction, "K", and so does a negative old side, -5 to 5.
  struct Case {
    double old_q, new_q;
    const char* mode;
  } cases[] = {{5, 3, "S"}, {5, 5, "K"}, {-5, 5, "K"}};
  double ne = 10;
  for (const Case& c : cases) {
    const uint32_t r = entry(ne++, "FV", 4, "000010/24");
    // The old side is marked "1" in typ_rek and the new side "2"; together they make one row whose
    // n_cenar holds the new price.
    obr(r, {{"indeks", Value(1)},
            {"ilosc", Value(c.old_q, 3)},
            {"cenar", Value(10.0, 4)},
            {"cenaz", Value(4.0, 4)},
            {"typ_rek", Value("1")}});
    obr(r, {{"indeks", Value(1)},
            {"ilosc", Value(c.new_q, 3)},
            {"cenar", Value(8.0, 4)},
            {"cenaz", Value(4.0, 4)},
            {"typ_rek", Value("2")}});
    auto v = view(r);
    EXPECT_EQ(v->fields().pole_kor, c.mode) << c.old_q << " " << c.new_q;
    EXPECT_EQ(count("ROB"), 1u);
    EXPECT_THAT(rob_text("n_cenar"), ElementsAre("8.0000"));
    // A storno keeps the pair's mark; a price correction's marks are worked out again.
    EXPECT_THAT(rob_text("subkonto"), ElementsAre(std::string(c.mode) == "S" ? "2" : "1"));
    // Both sides are added with their signs: 5 × 4 + 3 × 4 = 32 for the first pair, 40 for the
    // second and 0 for the third.
    EXPECT_DOUBLE_EQ(v->purchase_value(), trade::r2(c.old_q * 4 + c.new_q * 4));
  }
}

}  // namespace
}  // namespace qel::archive::testing
