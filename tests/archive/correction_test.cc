// Corrections from the document view: the rows prepared for a storno or a
// price correction, their edits, and the registration that numbers the
// correction, writes its lines, moves the stock and links it to the
// corrected document.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "archive/correction_edit.h"
#include "archive/correction_post.h"
#include "archive/pok_dok.h"
#include "archive/work_sets.h"
#include "archive_fixture.h"
#include "platform/text/format.h"

namespace qel::archive::testing {
namespace {

using ::testing::ElementsAre;

// Seeds one goods card and a few documents straight into the tables, then drives a correction
// through its steps: open a view of the document, start a storno ("S") or a price correction
// ("K"), edit the current ROB row with popraw, register, and read the tables back. The helpers and
// tests share the store's record positions, so a go or go_top has to come before the reads and
// edits that use the current record. Seeding a document does not move the stock, so the sums below
// start from the card's 10 pieces.
class CorrectionTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so the failure is
    // checked here before the tables are used.
    if (HasFatalFailure()) return;
    cx_.vars->set("has_status", Value("DS"));
    cx_.vars->set("has_user", Value("ANNA"));
    cx_.vars->set("glob_vat_lista", Value("23,08,05,00,-1,-2"));
    // Registration dates the correction by this clock; 2024.03.10 comes back later in the list of
    // earlier corrections.
    clock_->set(*DateTime::from_parts(2024, 3, 10, 12, 0, 0));
    goods(1, {{"nazwa", Value("Śruba")}});
    // Ten pieces at a cost of 4.00 give the 40.00 in stan_wz.
    card(1, {{"stan", Value(10.0, 3)},
             {"stan_dp", Value(10.0, 3)},
             {"cenaz", Value(4.0, 4)},
             {"stan_wz", Value(40.0, 3)}});
  }
  // An invoice of one line: `q` pieces at `price`, cost 4.00, 23 %.
  uint32_t invoice(double q, double price, const char* kind = "FV") {
    const uint32_t r = entry(1, kind, 4, "00001/24", {{"kontrahent", Value(12)}});
    header("FAKT", r, {{"odbiorca", Value(12)}, {"nabywca", Value(12)}, {"platnosc", Value("P")}});
    add_line(r, {{"indeks", Value(1)},
                 {"ilosc", Value(q, 3)},
                 {"cenar", Value(price, 4)},
                 {"cenaz", Value(4.0, 4)},
                 {"vat", Value(23)},
                 {"subkonto", Value(1)}});
    return r;
  }
  void add_line(uint32_t rec, const trade::Fields& f) {
    // The fields that tie a line to its entry are copied from the current register record, so the
    // register must stand on rec first.
    s().go(rec, "REJ");
    trade::Fields all = {{"num_ewid", trade::val(s(), "REJ", "num_ewid")},
                         {"data", trade::val(s(), "REJ", "data")},
                         {"time_rej", trade::val(s(), "REJ", "time_rej")},
                         {"rodzaj", trade::val(s(), "REJ", "rodzaj")}};
    all.insert(all.end(), f.begin(), f.end());
    // ASSERT_TRUE returns without a value, which compiles here because the helper is void. After a
    // failure the caller still goes on.
    ASSERT_TRUE(s().append_blank("OBR"));
    ASSERT_TRUE(s().replace("OBR", all));
  }
  std::unique_ptr<DocumentView> view(uint32_t rec) {
    // The ROB work set is made before the view is opened. EXPECT is used in place of ASSERT
    // because this function returns a value.
    EXPECT_TRUE(make_rob_view(cx_));
    // ViewArgs is filled from the current register record, so this positioning has to precede it.
    s().go(rec, "REJ");
    ViewArgs a{rec, trade::num(s(), "REJ", "num_ewid"), trade::val(s(), "REJ", "data").date(),
               trade::val(s(), "REJ", "time_rej").datetime(), 0};
    auto v = std::make_unique<DocumentView>(cx_, a);
    EXPECT_TRUE(v->open());
    return v;
  }
  // The turnover lines of the newest entry: quantity and pair marker.
  std::vector<std::string> lines_of(double ne) {
    std::vector<std::string> out;
    store::WorkArea* wa = s().area("OBR");
    // Lines come out in scan order as quantity, colon, marker: the returned side of a pair reads
    // "-5:1", and a line with a blank typ_rek reads "-5:". Returning true keeps the scan going.
    s().scan(*wa, [&] {
      if (trade::num(s(), "OBR", "num_ewid") == ne)
        out.push_back(trade::int_text(trade::num(s(), "OBR", "ilosc")) + ":" +
                      text::alltrim(trade::txt(s(), "OBR", "typ_rek")));
      return true;
    });
    return out;
  }
  // The source number and date stay unset, which is enough for a sales correction but is refused
  // for a purchase.
  CorrectionForm form() {
    CorrectionForm f;
    f.reason = "zwrot towaru";
    return f;
  }
};

TEST_F(CorrectionTest, AStornoOfAWholeLineIsOneLineAndTheStockComesBack) {
  const uint32_t r = invoice(5, 10);
  auto v = view(r);
  ASSERT_TRUE(start_correction(cx_, *v, "S"));
  EXPECT_EQ(v->shape().kind_caption, "FAKTURA VAT  STORNO - ZWROT");
  // No row was edited after the start, so the storno takes back all 5 pieces and one unpaired line
  // is enough.
  ASSERT_EQ(register_correction(cx_, *v, form()), Refusal::None);
  const double ne = v->fields().pole_ne;
  EXPECT_EQ(ne, 2);
  EXPECT_THAT(lines_of(ne), ElementsAre("-5:"));
  // 10 on the card plus 5 returned. The minus quantity on a sales line brings goods in.
  EXPECT_DOUBLE_EQ(mg(1, "stan"), 15);
  EXPECT_DOUBLE_EQ(mg(1, "stan_dp"), 15);
  s().go(v->fields().pole_rek, "REJ");
  EXPECT_EQ(trade::txt(s(), "REJ", "rodzaj"), "FV");
  EXPECT_EQ(text::alltrim(trade::txt(s(), "REJ", "dokument")), "000001/24");
  // The link back to the corrected document is its entry number, 1, and a text that begins with
  // its date, 4 March 2024.
  EXPECT_EQ(trade::num(s(), "REJ", "invoice_ne"), 1);
  EXPECT_EQ(text::alltrim(trade::txt(s(), "REJ", "invoice_nr")), "20240304090001");
  EXPECT_EQ(trade::num(s(), "REJ", "kontrahent"), 12);
  s().go(v->fields().pole_rekf, "FAKT");
  EXPECT_EQ(trade::txt(s(), "FAKT", "status"), "S");
  // -5 × 10.00 is -50.00 net, and 23 % adds -11.50, so the gross is -61.50.
  EXPECT_DOUBLE_EQ(trade::num(s(), "FAKT", "wartosc"), -61.5);
  EXPECT_THAT(trade::txt(s(), "FAKT", "podstawa"), ::testing::HasSubstr("przyczyna: zwrot towaru"));
}

TEST_F(CorrectionTest, APartialReturnIsAPairAndMovesTheDifference) {
  const uint32_t r = invoice(5, 10);
  auto v = view(r);
  ASSERT_TRUE(start_correction(cx_, *v, "S"));
  // popraw is given no row, so ROB must stand on the row to edit. The new quantity is 3, a change
  // of 3 - 5 = -2.
  s().go_top("ROB");
  popraw(cx_, *v, 3, 10, 10, 23);
  EXPECT_DOUBLE_EQ(v->last_totals().qty, -2);
  ASSERT_EQ(register_correction(cx_, *v, form()), Refusal::None);
  // The old state is written off in full and the new one written beside it. Together they move -5
  // + 3 = -2 on the sales side, so the stock rises from 10 to 12.
  EXPECT_THAT(lines_of(v->fields().pole_ne), ElementsAre("-5:1", "3:2"));
  EXPECT_DOUBLE_EQ(mg(1, "stan"), 12);
  // The correction is found by tag 3 of the register and asks before a second one.
  s().go(r, "REJ");
  s().replace("REJ", {{"dokument_k", Value("ZAM 7")}});
  auto again = view(r);
  EXPECT_THAT(earlier_corrections(cx_, *again),
              ::testing::HasSubstr(" 1 - 000001/24 z dnia: 2024.03.10"));
  // The answer is queued before the call that asks; No makes the start return false.
  dialogs_->answer(ui::Answer::No);
  EXPECT_FALSE(start_correction(cx_, *again, "S"));
  EXPECT_EQ(dialogs_->last().title, "Ważne pytanie...");
}

TEST_F(CorrectionTest, APriceCorrectionTotalsTheChangePerRate) {
  const uint32_t r = invoice(3, 10);
  auto v = view(r);
  ASSERT_TRUE(start_correction(cx_, *v, "K"));
  // Preparing the rows marks nothing by itself; a mark appears once popraw has changed a row.
  EXPECT_FALSE(v->last_totals().any_marked);
  s().go_top("ROB");
  popraw(cx_, *v, 3, 8, 8, 23);
  EXPECT_TRUE(v->last_totals().any_marked);
  EXPECT_DOUBLE_EQ(v->last_totals().qty, 0);
  // 3 pieces × (8.00 - 10.00) = -6.00 net while the quantity change stays 0. VAT at 23 % is then
  // -1.38 and the gross -7.38.
  EXPECT_DOUBLE_EQ(v->last_totals().net, -6);
  ASSERT_EQ(register_correction(cx_, *v, form()), Refusal::None);
  EXPECT_DOUBLE_EQ(trade::var_num(cx_, "ff_r23"), -6.0);
  EXPECT_DOUBLE_EQ(trade::var_num(cx_, "ff_v23"), -1.38);
  // A change of price alone still gives a full pair of lines. Their quantities cancel out, so the
  // stock stays at 10.
  EXPECT_THAT(lines_of(v->fields().pole_ne), ElementsAre("-3:1", "3:2"));
  EXPECT_DOUBLE_EQ(mg(1, "stan"), 10);
  s().go(v->fields().pole_rek, "REJ");
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "wart_r_23"), -6.0);
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "vat_23"), -1.38);
  s().go(v->fields().pole_rekf, "FAKT");
  EXPECT_EQ(trade::txt(s(), "FAKT", "status"), "K");
  EXPECT_DOUBLE_EQ(trade::num(s(), "FAKT", "wartosc"), -7.38);
}

TEST_F(CorrectionTest, ADiscountSetsEveryNewPriceAndMarksTheChangedRows) {
  const uint32_t r = invoice(2, 10.05);
  auto v = view(r);
  ASSERT_TRUE(start_correction(cx_, *v, "K"));
  dialogs_->answer(ui::Answer::Yes);
  // The discount asks for confirmation and then reprices the rows itself, with no popraw call.
  ASSERT_TRUE(discount(cx_, *v, 10, 0));
  EXPECT_EQ(dialogs_->last().text, "Czy rzeczywiście zrobić korektę cen o: 10.0 %");
  s().go_top("ROB");
  EXPECT_DOUBLE_EQ(trade::num(s(), "ROB", "n_cenar"), 9.05);  // 10.05 × 0.9 = 9.045
  // The tie at 9.045 goes up to 9.05, and the row whose price changed carries 1 in subkonto.
  EXPECT_EQ(trade::num(s(), "ROB", "subkonto"), 1);
  EXPECT_TRUE(v->last_totals().any_marked);
}

TEST_F(CorrectionTest, RefusalsWriteNothing) {
  const uint32_t r = invoice(5, 10);
  // Counted before anything is started, so that a refused registration can be shown to add neither
  // an entry nor a line.
  const size_t entries = count("REJ"), lines = count("OBR");
  auto v = view(r);
  ASSERT_TRUE(start_correction(cx_, *v, "K"));
  // No row is edited in either case, so the first one breaks both rules and still gets the Reason
  // refusal: the reason is tested before the changes.
  struct Case {
    const char* reason;
    Refusal why;
    const char* text;
  } cases[] = {{"", Refusal::Reason, "Wskaż przyczynę korekty..."},
               {"cena", Refusal::Nothing, "Nie bardzo widzę, żebyś cokolwiek skorygował..."}};
  for (const Case& c : cases) {
    CorrectionForm f;
    f.reason = c.reason;
    EXPECT_EQ(register_correction(cx_, *v, f), c.why);
    EXPECT_EQ(dialogs_->last().text, c.text);
  }
  EXPECT_EQ(count("REJ"), entries);
  EXPECT_EQ(count("OBR"), lines);
  // Without D, and with D waived by position 52 of std_param.
  cx_.vars->set("has_status", Value("S"));
  auto w = view(r);
  EXPECT_FALSE(start_correction(cx_, *w, "S"));
  EXPECT_EQ(dialogs_->last().text, "Wymagane uprawnienia 'D'-dyspozytor...");
  // 51 zeros put the 1 at position 52, counted from one. The same view that was just refused can
  // then be started.
  cx_.vars->set("std_param", Value(std::string(51, '0') + "1"));
  EXPECT_TRUE(start_correction(cx_, *w, "S"));
}

TEST_F(CorrectionTest, APurchaseCorrectionNeedsItsSourceAndIsStoredAsZw) {
  const uint32_t r = entry(1, "PZ", 4, "00001/24", {{"kontrahent", Value(3)}});
  // A purchase has its header in DOST, not in FAKT.
  header("DOST", r, {{"dostawca", Value(3)}, {"platnosc", Value("P")}});
  add_line(r, {{"indeks", Value(1)},
               {"ilosc", Value(4.0, 3)},
               {"cenar", Value(5.0, 4)},
               {"cenaz", Value(5.0, 4)},
               {"vat", Value(23)}});
  auto v = view(r);
  ASSERT_TRUE(start_correction(cx_, *v, "K"));
  s().go_top("ROB");
  // The quantity stays 4 and the price falls from 5.00 to 4.50, a change of 4 × -0.50 = -2.00.
  popraw(cx_, *v, 4, 4.5, 4.5, 23);
  CorrectionForm f = form();
  // The form has a reason and a row was changed, so the missing source number and date are what
  // stops it. The refusal leaves the view usable: the same one registers once both are filled in.
  EXPECT_EQ(register_correction(cx_, *v, f), Refusal::Source);
  EXPECT_EQ(dialogs_->last().text, "Określ cechy dokumentu źródłowego...");
  f.source_no = "KOR 5/24";
  f.source_dt = day(8);
  ASSERT_EQ(register_correction(cx_, *v, f), Refusal::None);
  EXPECT_DOUBLE_EQ(mg(1, "stan"), 10);
  const uint32_t kor = v->fields().pole_rek;
  s().go(kor, "REJ");
  EXPECT_EQ(trade::txt(s(), "REJ", "rodzaj"), "ZW");
  EXPECT_EQ(text::alltrim(trade::txt(s(), "REJ", "dokument_k")), "KOR 5/24");
  // Registration leaves the cost at zero. It is opening the correction in a view that writes it,
  // as -4 × 5.00 + 4 × 4.50 = -2.00.
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "wart_z"), 0);
  // Opened again, the cost of the lines replaces it.
  auto shown = view(kor);
  EXPECT_EQ(shown->fields().pole_kor, "K");
  // The register is put back on the correction before the read, since opening a view works on the
  // same shared positions.
  s().go(kor, "REJ");
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "wart_z"), -2.0);
}

TEST_F(CorrectionTest, AStornoOfARegisteredReturnReversesItsLines) {
  const uint32_t r = invoice(5, 10);
  auto v = view(r);
  ASSERT_TRUE(start_correction(cx_, *v, "S"));
  s().go_top("ROB");
  popraw(cx_, *v, 3, 10, 10, 23);
  ASSERT_EQ(register_correction(cx_, *v, form()), Refusal::None);
  const uint32_t kor = v->fields().pole_rek;
  ASSERT_DOUBLE_EQ(mg(1, "stan"), 12);
  // The correction shown again: a storno of it keeps its sides and turns them round.
  auto shown = view(kor);
  EXPECT_EQ(shown->fields().pole_kor, "S");
  EXPECT_EQ(shown->fields().pole_stat, "S");
  ASSERT_TRUE(start_correction(cx_, *shown, "S"));
  CorrectionForm f;
  // A reason is required here too, and the basis text shown for the first correction serves as
  // one.
  f.reason = shown->fields().podstawa;
  ASSERT_EQ(register_correction(cx_, *shown, f), Refusal::None);
  // The sides stay in their order with the signs turned: -5 becomes 5 and 3 becomes -3. The sum of
  // 2 goes out again, so the stock falls from 12 to 10.
  EXPECT_THAT(lines_of(shown->fields().pole_ne), ElementsAre("5:1", "-3:2"));
  EXPECT_DOUBLE_EQ(mg(1, "stan"), 10);
  s().go(shown->fields().pole_rek, "REJ");
  // The link names the correction that was reversed, entry 2, and not the invoice behind it, entry
  // 1.
  EXPECT_EQ(trade::num(s(), "REJ", "invoice_ne"), 2);
}

TEST_F(CorrectionTest, CorrectionNumberTexts) {
  EXPECT_EQ(correction_number_text(12, 24, "ABC", ""), "000012/24/ABC");
  // Without a suffix four spaces stand in for "/ABC", so both texts are 13 characters long.
  EXPECT_EQ(correction_number_text(12, 24, "", ""), "000012/24    ");
}

}  // namespace
}  // namespace qel::archive::testing
