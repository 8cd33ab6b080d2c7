// The dealer-file import window's model: sale prices proposed from the
// supplier price list, confirmations and currency prices; the dealer check
// at opening; acceptance into the stock window's header and lines, and the
// question over the source file; a file held by another process.
#include "stock/import/read_plk.h"

#include <gmock/gmock.h>

#include "../../platform/store/workers/worker_process.h"
#include "data/catalogue/catalogue.h"
#include "import_fixture.h"
#include "platform/store/lock_layout.h"
#include "platform/store/session.h"
#include "stock/import/imp_settings.h"
#include "testkit/temp_dir.h"

namespace qel::stock::testing {
namespace {

using trade::num;
using trade::txt;
using ui::Answer;

// Each test writes small fixed-column dealer files into an import folder, opens the window's model
// on them and checks its public fields, the work tables IMPF, IMPT and IMPB, and the answers
// recorded by the dialog double. The fixture's SetUp stores import settings, a EUR rate of 4 and a
// three-row price list, so settings changed by a test are saved again before the window opens. The
// record builders place fields by column, which lets a test vary one code, price or dealer at a
// time. Acceptance tests also start a stock document first, because the accepted lines land in DOK
// and the new cards in CN and DEW.
class ReadPlkTest : public ImportTest {
 protected:
  // A fatal assertion in the base SetUp returns from that function alone, so the failure is tested
  // here before tables that may not be open are touched.
  void SetUp() override {
    ImportTest::SetUp();
    if (HasFatalFailure()) return;
    set("imp_pth", Value(folder_.string()));
    set("imp_tpl", Value("F*.z"));
    set("imp_deal", Value("123456"));  // keys 234561 and 534561
    set("imp_fl", Value("1"));
    set("imp_nrz", Value(25.0));
    set("imp_wal", Value("EUR"));
    set("imp_p1", Value(""));
    ASSERT_TRUE(save_imp(cx_, 1, false));
    ASSERT_TRUE(s().append_blank("TAB_KUR"));
    s().replace("TAB_KUR", {{"waluta", Value("EUR")},
                            {"data", Value(*Date::from_ymd(2024, 3, 4))},
                            {"kurs_sr", Value(4.0)}});
    // At the rate of 4 these rows give 20.00 for L5 and 8.00 for L2, one above and one below the
    // 12.50 minimum used by the price test. Z0 has a list price too, so a zero proposed for it
    // can't come from a missing row.
    price_list({{"L5", 5.0, "R1"}, {"L2", 2.0, ""}, {"Z0", 5.0, ""}});
    set("cen_frm1", Value("D"));
    set("cen_trg1", Value("LISTY"));
  }
  void set(const std::string& n, Value v) { trade::set_var(cx_, n, std::move(v)); }

  // The supplier price list CENY_DB of LISTY with its index.
  void price_list(const std::vector<std::tuple<const char*, double, const char*>>& rows) {
    // The folder name LISTY has to equal cen_trg1, which is how the window is told where the list
    // lies. The list gets its index after the rows are in, keyed on the upper-case code, and is
    // closed at the end so that the window opens it by itself.
    const std::filesystem::path dir = dir_.path() / "LISTY";
    std::filesystem::create_directories(dir);
    s().select(0);
    ASSERT_TRUE(s().create(dir / "CENY_DB.DBF", data::structure_of("CENY_DB"), "LISTA"));
    for (const auto& [code, cena, grupa] : rows) {
      s().append_blank("LISTA");
      s().replace("LISTA",
                  {{"kod_prod", Value(code)}, {"cena_d", Value(cena)}, {"grupa", Value(grupa)}});
    }
    ASSERT_TRUE(s().index_to(*s().area("LISTA"), dir / "CENY_DB.IDX", "UPPER(kod_prod)"));
    s().close(s().area_of("LISTA"));
  }
  // The date is written as yymmdd, so 240301 is 1 March 2024. Column 317 holds the payment date
  // here, 250415 becoming 15 April 2025 in pole_termin, while in an item the same column holds the
  // currency price.
  static std::string header(const std::string& number, const std::string& date,
                            const std::string& dealer = "234561") {
    return cols({{1, "+60+"},
                 {5, dealer},
                 {122, date},
                 {267, "00000010000"},
                 {306, number},
                 {317, "250415"}});
  }
  // Quantity 2, purchase value 20.00: unit purchase price 10.00.
  static std::string item(const std::string& code, const std::string& number = "FV1",
                          const std::string& qty = "000000200", const std::string& cenat = "",
                          const std::string& dealer = "234561") {
    // Numbers are digits with two implied decimals: 000000200 at column 52 is 2.00 pieces and
    // 00000002000 at column 232 is 20.00. The invoice number sits at column 289, not at 306 as in
    // the header, and ties the item to its header.
    return cols({{1, "+61+"},
                 {5, dealer},
                 {32, " "},
                 {33, code},
                 {52, qty},
                 {61, "1"},
                 {135, "230"},
                 {183, "Część " + code},
                 {220, "00000003000"},
                 {232, "00000002000"},
                 {244, "DE"},
                 {125, "8708999710"},
                 {289, number},
                 {317, cenat}});
  }
  // The price at column 143 has two implied decimals as well, so 000001100 is 11.00.
  static std::string confirmation(const std::string& code, const std::string& price) {
    return cols({{1, "+53+"}, {5, "234561"}, {33, code}, {52, "000000100"}, {143, price}});
  }
  static std::string backorder(const std::string& code) {
    return cols({{1, "+54+"}, {5, "234561"}, {33, code}, {52, "000000300"}, {143, "000000700"}});
  }
  // Opening already lists the folder and reads the first matching file, so files and saved
  // settings must be in place before this call.
  std::unique_ptr<ReadPlk> opened() {
    auto w = std::make_unique<ReadPlk>(cx_);
    w->open("PZ.");
    return w;
  }
  // The proposed sale price of IMPT's line of `code`.
  double cenas(const std::string& code) {
    // The -1 marks a code that has no line in IMPT, which keeps it apart from the proposed price
    // of 0 expected for Z0.
    double out = -1;
    s().scan(*s().area("IMPT"), [&] {
      // Returning true goes on to the next record and false ends the scan, so the first line with
      // the code decides.
      if (text::alltrim(txt(s(), "IMPT", "kod_prod")) != code) return true;
      out = num(s(), "IMPT", "cenas");
      return false;
    });
    return out;
  }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const auto& sh : dialogs_->shown()) out.push_back(sh.text);
    return out;
  }
};

TEST_F(ReadPlkTest, SalePricesFromTheListAtTodaysRateTheMarkupAndCurrencyPrices) {
  // Minimum price 12.50 (10.00 and 25 %); the rate of EUR is 4.
  write("F1.z", {header("FV1", "240301"), item("L5"), item("L2"), item("N1"), item("C1"),
                 item("T1", "FV1", "000000200", "000000400"), item("Z0", "FV1", "000000000"),
                 confirmation("C1", "000001100")});
  struct Case {
    const char* what;
    const char* frm;  // of the supplier price list
    double use;       // imp_nrzu: the markup also over list prices
    const char* wal;
    double l5, l2, n1, c1, t1, z0;
  } cases[] = {
      {"list", "D", 0, "EUR", 20, 8, 12.5, 12.5, 16, 0},
      {"list, markup over it", "D", 1, "EUR", 20, 12.5, 12.5, 12.5, 16, 0},
      {"no list", "X", 0, "EUR", 10, 10, 10, 11, 16, 0},
      {"currency without a rate", "D", 0, "USD", 12.5, 12.5, 12.5, 12.5, 12.5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set("cen_frm1", Value(c.frm));
    set("imp_nrzu", Value(c.use));
    set("imp_wal", Value(c.wal));
    ASSERT_TRUE(save_imp(cx_, 1, false));
    auto w = opened();
    ASSERT_TRUE(w->read) << w->lab_err;
    // The label reports whether the list was found, not whether its prices were usable, so the USD
    // case still expects "ok".
    EXPECT_EQ(w->lab_cen, std::string(c.frm) == "D" ? "ok" : "brak");
    EXPECT_EQ(cenas("L5"), c.l5);
    EXPECT_EQ(cenas("L2"), c.l2);
    EXPECT_EQ(cenas("N1"), c.n1);
    EXPECT_EQ(cenas("C1"), c.c1);
    EXPECT_EQ(cenas("T1"), c.t1);
    EXPECT_EQ(cenas("Z0"), c.z0);
    // Six items of 20.00 each make 120.00; Z0 counts with its value although its quantity is zero.
    EXPECT_EQ(w->lab_net, "Razem (netto): 120.00 zł");
  }
}

TEST_F(ReadPlkTest, TheDealerCheckIsOnAtOpeningAndCountsWhatItDrops) {
  // FV9 and its item B1 carry a dealer number matching neither key, so header and item make the
  // two dropped records. K1 is a backorder of the own dealer and goes to IMPB.
  write("F1.z", {header("FV1", "240301"), item("A1"), header("FV9", "240301", "999991"),
                 item("B1", "FV9", "000000200", "", "999991"), backorder("K1")});
  auto w = opened();
  EXPECT_FALSE(w->ch_deal);
  EXPECT_EQ(w->lab_deal, "Pominięte rekordy innych dealerów: 2");
  EXPECT_EQ(s().reccount("IMPF"), 1u);
  EXPECT_EQ(w->pole_fr, "FV1");
  EXPECT_EQ(w->lab_zam, "Zamówienia oczekujące");
  EXPECT_EQ(s().reccount("IMPB"), 1u);
  // True switches the check off, so FV9 joins FV1 in IMPF and the count of dropped records
  // disappears.
  w->set_ch_deal(true);  // read again at once, every dealer
  EXPECT_EQ(s().reccount("IMPF"), 2u);
  EXPECT_EQ(w->lab_deal, "");
  w->command2();
  EXPECT_EQ(w->lab_zam, "Potwierdzenia - ceny listowe");
}

TEST_F(ReadPlkTest, AcceptanceFillsTheHeaderAndLinesAndOffersToRetireTheSource) {
  goods(50, {{"kod_prod", Value("MB-A1")}, {"nazwa", Value("")}});
  card(50, {{"lokal", Value("R-12")}});
  // FV2 was taken by a receipt already; FV1 is the file's last one.
  ASSERT_TRUE(s().append_blank("DOST"));
  // The two dates differ so that the refusal shows which one it quotes: the day of receipt, 4
  // March, and not the invoice date, 2 March.
  s().replace("DOST", {{"dokument", Value("FV2")},
                       {"z_dnia", Value(*Date::from_ymd(2024, 3, 2))},
                       {"data", Value(*Date::from_ymd(2024, 3, 4))}});
  // X9 belongs to FV2 and must stay out when FV1 is accepted, which is why two lines are expected
  // below.
  write("F1.z", {header("FV1", "240301"), header("FV2", "240302"), item("A1"),
                 item("NEW 7", "FV1", "000000200", "000000400"), item("X9", "FV2")});
  set("imp_p1", Value("MB-"));
  ASSERT_TRUE(save_imp(cx_, 1, false));
  start("PZ.");
  auto w = opened();
  // Both refusals leave the window usable: the same object first lacks a document, then has a
  // received invoice chosen, and finally accepts FV1.
  EXPECT_FALSE(w->bt_akc(nullptr));
  EXPECT_EQ(dialogs_->last().text, "Brak bieżącego dokumentu PZ...");
  w->choose_invoice("FV2");
  EXPECT_FALSE(w->bt_akc(&d()));
  EXPECT_EQ(dialogs_->last().text, "Wskazana faktura została już wczytana w dniu: 2024.03.04");
  w->choose_invoice("FV1");
  dialogs_->answer(Answer::Yes);  // retire the source
  ASSERT_TRUE(w->bt_akc(&d()));
  EXPECT_TRUE(w->closed);
  EXPECT_THAT(texts(), ::testing::Contains(
                           "Po zarejestrowaniu bieżącej faktury w pliku źródłowym nie pozostaną "
                           "już żadne inne do wczytania, usunąć go?"));
  // Retiring means renaming: the source keeps its stem and gets the extension old instead of being
  // deleted.
  EXPECT_TRUE(std::filesystem::exists(folder_ / "F1.old"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "F1.z"));
  EXPECT_EQ(d().text("pole_dok"), "FV1");
  EXPECT_EQ(d().date("pole_datas"), *Date::from_ymd(2024, 3, 1));
  EXPECT_EQ(d().date("pole_termin"), *Date::from_ymd(2025, 4, 15));
  EXPECT_EQ(d().c("lab_forma").caption, "PRZELEW");
  EXPECT_EQ(d().num("pole_ktr"), 9999);
  ASSERT_EQ(lines(), 2u);
  s().go_top("DOK");
  EXPECT_EQ(num(s(), "DOK", "indeks"), 50);  // found under the prefix
  EXPECT_EQ(text::rtrim(txt(s(), "DOK", "kod_prod")), "MB-A1");
  EXPECT_EQ(text::rtrim(txt(s(), "DOK", "lokal")), "R-12");
  // The digits 8708999710 are grouped by dots and the tenth is not carried over.
  EXPECT_EQ(txt(s(), "DOK", "taryfa"), "8708.99.97.1");
  EXPECT_EQ(num(s(), "DOK", "cenaz"), 10);
  EXPECT_EQ(num(s(), "DOK", "ilosc"), 2);
  ASSERT_TRUE(trade::seek_index(s(), "CN", 50));
  EXPECT_EQ(text::rtrim(txt(s(), "CN", "nazwa")), "Część A1");  // an empty name filled
  s().go_top("DOK");
  s().skip(1, "DOK");
  const double fresh = num(s(), "DOK", "indeks");
  // The space in "NEW 7" is dropped as well, so the new card's code is closed up.
  EXPECT_EQ(text::rtrim(txt(s(), "DOK", "kod_prod")), "NEW7");  // no prefix for a new card
  EXPECT_EQ(text::rtrim(txt(s(), "DOK", "lokal")), "-?-");
  EXPECT_EQ(num(s(), "DOK", "cena_dew_d"), 4);
  EXPECT_EQ(text::rtrim(txt(s(), "DOK", "wal_dew_d")), "EUR");
  ASSERT_TRUE(trade::seek_index(s(), "CN", fresh));
  EXPECT_EQ(text::rtrim(txt(s(), "CN", "producent")), "DCAP");
  ASSERT_TRUE(trade::seek_index(s(), "DEW", fresh));
  EXPECT_EQ(num(s(), "DEW", "cenar"), 4);
  EXPECT_EQ(text::rtrim(txt(s(), "DEW", "kraj")), "DE");
}

TEST_F(ReadPlkTest, AnotherUnreadInvoiceKeepsTheSourceAndExistingLinesMayStay) {
  // FV2 has no receipt in DOST, so the file still holds something to read after FV1 and the
  // question over the source must not come up.
  write("F1.z", {header("FV1", "240301"), header("FV2", "240302"), item("A1"), item("B1", "FV2")});
  goods(7);
  start("PZ.");
  line(7, 1, 5);
  auto w = opened();
  dialogs_->answer(Answer::No);  // keep the line already there
  ASSERT_TRUE(w->bt_akc(&d()));
  // One line was there before and FV1 brings A1 alone, which makes two.
  EXPECT_EQ(lines(), 2u);
  EXPECT_THAT(texts(), ::testing::Not(::testing::Contains(::testing::HasSubstr("usunąć go?"))));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "F1.z"));
}

TEST_F(ReadPlkTest, TheLetterDSetsItsPatternAndSavingAnotherLetterHandsOver) {
  write("F1.z", {header("FV1", "240301"), item("A1"), confirmation("A1", "000001100")});
  set("imp_tpl", Value("*.txt"));
  ASSERT_TRUE(save_imp(cx_, 1, false));
  auto w = opened();
  EXPECT_EQ(w->lab_err, "Nie znaleziono odpowiednich plików...");
  // The switch is remembered without a file, so the reading made later after the pattern is
  // corrected shows confirmations.
  w->command2();  // no current file: only the mode
  EXPECT_EQ(w->pole_zam, "C");
  EXPECT_FALSE(w->read);
  // The first press opens the settings for editing and the next one saves them, so set_typ is
  // called between the two.
  w->bt_kor();
  ASSERT_TRUE(w->editing);
  w->set_typ("d");
  EXPECT_EQ(w->pole_tpl, "F*.z");
  w->bt_kor();
  EXPECT_FALSE(w->closed);
  EXPECT_EQ(w->lab_err, "Ilość znalezionych plików - 1");
  ASSERT_TRUE(w->read);  // shown at once, with the confirmations below
  EXPECT_EQ(w->lab_zam, "Potwierdzenia - ceny listowe");
  // The variable is emptied before loading, so the pattern found afterwards must come from the
  // saved settings and not from memory.
  cx_.vars->set("imp_tpl", Value(""));
  load_imp(cx_, 1);
  EXPECT_EQ(trade::var_text(cx_, "imp_tpl"), "F*.z");
  w->bt_kor();
  w->set_typ("P");
  w->bt_kor();
  EXPECT_TRUE(w->closed);  // the purchase-list import takes the next reading
  load_imp(cx_, 1);
  EXPECT_EQ(trade::var_text(cx_, "imp_typ"), "P");
}

TEST_F(ReadPlkTest, DroppingAReadingListsTheFolderAgainAndAReceivedFileMayGo) {
  ASSERT_TRUE(s().append_blank("DOST"));
  // The receipt has FV1's number and date, which makes FV1, the one invoice in F1.z, count as read
  // and lets that file be deleted.
  s().replace("DOST", {{"dokument", Value("FV1")},
                       {"z_dnia", Value(*Date::from_ymd(2024, 3, 1))},
                       {"data", Value(*Date::from_ymd(2024, 3, 4))}});
  write("F1.z", {header("FV1", "240301"), item("A1")});
  write("F2.z", {header("FV2", "240302"), item("B1", "FV2")});
  auto w = opened();
  EXPECT_EQ(w->pole_plk, "F1.z");
  EXPECT_TRUE(w->bt_del_on);
  w->pole_pok(2);
  EXPECT_EQ(w->pole_fr, "FV2");
  EXPECT_FALSE(w->bt_del_on);
  EXPECT_EQ(w->bt_del_tip, "nie można usunąć, pozostały niewczytane faktury");
  w->bt_rez();  // automatic display: the folder's first file, not the current one
  EXPECT_EQ(w->pole_plk, "F1.z");
  EXPECT_EQ(w->pole_fr, "FV1");
  dialogs_->answer(Answer::Yes);
  w->bt_del();
  EXPECT_THAT(texts(), ::testing::Contains("Czy na pewno chcesz już usunąć plik z danymi?"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "F1.z"));
  // After the deletion the next file in the folder becomes current without a further choice.
  EXPECT_EQ(w->pole_plk, "F2.z");
}

TEST_F(ReadPlkTest, AnItemsCurrencyPriceFollowsItsBlockAndTheOnlyIfMissingBox) {
  struct Case {
    const char* what;
    const char* status_2;
    bool ch_dew;
    double cenar;
    const char* kraj;
  } cases[] = {{"free", "", false, 4, "DE"},
               {"blocked", "T", false, 9, "DE"},
               {"only if missing", "", true, 9, "PL"}};
  double ind = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string code = "D" + trade::int_text(ind);
    goods(ind, {{"kod_prod", Value(code)}, {"nazwa", Value("x")}, {"status_2", Value(c.status_2)}});
    ASSERT_TRUE(s().append_blank("DEW"));
    s().replace("DEW", {{"indeks", Value(ind, 0)},
                        {"cenar", Value(9.0)},
                        {"waluta_r", Value("EUR")},
                        {"kraj", Value("PL")}});
    write("F1.z", {header("FV1", "240301"), item(code, "FV1", "000000200", "000000400")});
    start("PZ.");
    auto w = opened();
    w->ch_dew = c.ch_dew;
    dialogs_->answer(Answer::No);
    ASSERT_TRUE(w->bt_akc(&d()));
    ASSERT_TRUE(trade::seek_index(s(), "DEW", ind));
    EXPECT_EQ(num(s(), "DEW", "cenar"), c.cenar);
    EXPECT_EQ(text::rtrim(txt(s(), "DEW", "kraj")), c.kraj);
    // Each case takes goods of its own, D60 to D62, so a DEW record changed by one case can't
    // influence the next.
    ++ind;
  }
}

TEST_F(ReadPlkTest, AFileHeldByAnotherProcessIsNotRead) {
#ifndef QEL_STORE_WORKER
  GTEST_SKIP() << "no store worker";
#else
  const std::filesystem::path f = write("F1.z", {header("FV1", "240301"), item("A1")});
  {
    store::testing::WorkerProcess other(
        QEL_STORE_WORKER, {"lockat", f.string(), std::to_string(store::locks::kOpenModeByte), "1"});
    // Waiting for this word makes sure the lock is held before the window tries the file;
    // otherwise the outcome would depend on timing. The worker ends with the enclosing block, so
    // the second opening finds the file free.
    ASSERT_EQ(other.line(), "locked");
    auto w = opened();
    EXPECT_FALSE(w->read);
    EXPECT_THAT(dialogs_->last().text, ::testing::StartsWith("Nie mogę otworzyć pliku: "));
    EXPECT_THAT(dialogs_->last().text, ::testing::EndsWith("F1.z"));
  }
  auto w = opened();  // let go: read as usual
  EXPECT_TRUE(w->read);
  EXPECT_EQ(s().reccount("IMPT"), 1u);
#endif
}

// A hostile dealer file is refused whole with what is wrong with it: the
// lists stay empty and nothing can be accepted.
TEST_F(ReadPlkTest, AHostileDealerFileIsRefusedWithWhatIsWrong) {
  std::string garbage;
  // The formula gives the same bytes on each run. As 7919 is odd, the 4096 steps pass through all
  // 256 byte values 16 times, control characters and zeros included.
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
  const std::string good = text::from_utf8(header("FV1", "240301"), text::CodePage::Win1250);
  const std::pair<std::string, const char*> cases[] = {
      {"", "(plik jest pusty)"},
      {"\r\n  \r\n\x1a", "(plik jest pusty)"},
      {garbage, "odrzucono w całości"},
      {good + "\r\n" + good.substr(0, 40), "(wiersz 2: ostatni wiersz urwany"},
      {good + "\r\n" + std::string(100000, '+') + "\r\n", "(wiersz 2: wiersz dłuższy niż"}};
  for (const auto& [bytes, told] : cases) {
    SCOPED_TRACE(told);
    testkit::write_file(folder_ / "F1.z", bytes);
    auto w = opened();
    EXPECT_FALSE(w->read);
    EXPECT_FALSE(w->bt_akc_on);
    EXPECT_THAT(dialogs_->last().text, ::testing::HasSubstr(told));
    EXPECT_EQ(s().reccount("IMPT"), 0u);
    close_windows(cx_);
  }
}

}  // namespace
}  // namespace qel::stock::testing
