// Lines of the held station: added with their stock reserved, kits with
// their components, deleted and dropped with the stock given back, loaded
// from the goods buffer, and the refresh with the minimum price.
#include "sales/station/lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/vars/array.h"
#include "sales/station/header.h"
#include "sales/station/pricing.h"
#include "sales/station/search_log.h"
#include "sales_fixture.h"
#include "trade/documents/header_sets.h"
#include "trade/documents/vat.h"

namespace qel::sales {
namespace {

namespace fs = std::filesystem;

// Fixture for a sale in progress: each test starts with station 1 open, a new FV document for
// customer 7 and no lines added yet. The helpers put goods on stock and type lines in through the
// station's own field and button procedures.
class Lines : public testing::SalesTest {
 protected:
  // The base set-up comes first, since it gives the context that the other steps use. The customer
  // record has to exist before pole_pok_odb picks it, and the station has to be open before a
  // document is begun on it.
  void SetUp() override {
    SalesTest::SetUp();
    customer(7);
    ASSERT_TRUE(open_stn(cx_, 1));
    bt_new_dok(cx_);
    fset(cx_, "pole_ktr", Value(7));
    pole_pok_odb(cx_, 7);
    choose_kind(cx_, "FV");
  }
  // Creates goods `ind` with one stock card on which book stock (stan) and available stock
  // (stan_dp) start equal, so a later difference comes from the test or from the code under test.
  // The stock value is stan times cost: 10 pieces at 100 give 1000. Fields in `cn` go after the
  // defaults, so a caller may name vat a second time.
  void stocked(double ind, double stan, double cost = 10, const trade::Fields& cn = {}) {
    trade::Fields g = {{"nazwa", Value("Towar " + trade::int_text(ind))}, {"vat", Value(23)}};
    g.insert(g.end(), cn.begin(), cn.end());
    goods(ind, g);
    card(ind, {{"stan", Value(stan, 3)},
               {"stan_dp", Value(stan, 3)},
               {"stan_wz", Value(stan * cost, 2)},
               {"cenaz", Value(cost, 4)},
               {"cenas", Value(100)}});
  }
  // Adds one row of a kit's contents; `qty` is the amount of the part in a single kit.
  void component(double kit, double part, double qty) {
    ASSERT_TRUE(s().append_blank("ZS"));
    ASSERT_TRUE(s().replace(
        "ZS", {{"indeks", Value(kit, 0)}, {"indeks_bis", Value(part, 0)}, {"ilosc", Value(qty)}}));
  }
  // Enters a line as the clerk would: goods, quantity, price, then the add button. A negative
  // `net` leaves the price that choosing the goods has set, while 0 is really typed in, which the
  // refusal test relies on. Choosing the goods comes first so that it cannot overwrite what is
  // typed after it.
  bool add(double ind, double qty, double net = -1) {
    pole_tow(cx_, ind);
    fset(cx_, "pole_ilosc", Value(qty, 3));
    if (net >= 0) fset(cx_, "pole_cenar", Value(net, 2));
    return bt_dopisz(cx_);
  }
  std::vector<Value> col(const char* f) { return column("FAK", f); }
};

// What a file on disk holds of an area's table, read past this process's
// handles: the count and the current record's bytes.
struct OnDisk {
  uint32_t count = 0;
  std::string record;
};
// Opens the file through a separate stream, so data still held in this process's buffers would
// show up as a difference. In the DBF header, bytes 4-7 hold the record count, 8-9 the header
// length and 10-11 the record length, all little-endian. Record numbers start at 1, so record 2
// lies one record length past the header. An alias with no open area gives count 0 and an empty
// record.
OnDisk on_disk(store::Session& s, const char* alias) {
  store::WorkArea* wa = s.area(alias);
  OnDisk d;
  if (!wa) return d;
  std::ifstream in(wa->table->path(), std::ios::binary);
  unsigned char h[12] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  d.count = h[4] | h[5] << 8 | h[6] << 16 | static_cast<uint32_t>(h[7]) << 24;
  const uint32_t header = h[8] | h[9] << 8, len = h[10] | h[11] << 8;
  d.record.resize(len);
  in.seekg(header + std::streamoff{len} * (wa->table->recno() - 1));
  in.read(d.record.data(), len);
  return d;
}

// Each line added saves the header into the station's file; the header, the
// lines and their count are then in the files (another program reads them),
// though not forced to the disk.
TEST_F(Lines, AddedLinesAndTheHeaderAreInTheStationFiles) {
  stocked(11, 20);
  stocked(12, 20);
  ASSERT_TRUE(add(11, 2));
  ASSERT_TRUE(add(12, 3));
  ASSERT_EQ(s().reccount("FAK"), 2u);
  // on_disk and raw() both work on the current record, so the position is set to the line added
  // last.
  s().go(2, "FAK");
  const OnDisk lines = on_disk(s(), "FAK");
  EXPECT_EQ(lines.count, 2u);
  EXPECT_EQ(lines.record, std::string(s().area("FAK")->table->raw()));
  const OnDisk header = on_disk(s(), "MFK");
  EXPECT_EQ(header.count, 1u);
  EXPECT_EQ(header.record, std::string(s().area("MFK")->table->raw()));
  EXPECT_EQ(trade::num(s(), "MFK", "odbiorca"), 7);
}

TEST_F(Lines, KitOfTypeKBringsItsComponentsAndDeletingGivesThemBack) {
  stocked(11, 20);
  stocked(12, 20);
  stocked(13, 20);
  goods(10, {{"nazwa", Value("Zestaw")}, {"zestaw", Value("Z")}, {"typ_zest", Value("K")}});
  // Four kits need 4×2 = 8, 4×1 = 4 and 4×0.5 = 2 of the parts, 14 in all, so the 60 available
  // fall to 46.
  component(10, 11, 2);
  component(10, 12, 1);
  component(10, 13, 0.5);
  ASSERT_TRUE(add(10, 4, 250));
  EXPECT_EQ(col("status"), (std::vector<Value>{Value("K"), Value("E"), Value("E"), Value("E")}));
  EXPECT_EQ(col("ilosc"),
            (std::vector<Value>{Value(4.0, 3), Value(8.0, 3), Value(4.0, 3), Value(2.0, 3)}));
  EXPECT_EQ(mg(11, "stan_dp") + mg(12, "stan_dp") + mg(13, "stan_dp"), 60 - 14);
  // The kit's own line (status K) is the first one. Deleting it has to take the three component
  // lines along, hence the count of 0 afterwards.
  s().go_top("FAK");
  bt_usun(cx_);
  EXPECT_EQ(s().reccount("FAK"), 0u);
  EXPECT_EQ(mg(11, "stan_dp") + mg(12, "stan_dp") + mg(13, "stan_dp"), 60);
}

// Each case passes the checks of the cases before it and fails on the next, while the first one
// breaks several rules at once: index, quantity and price are all 0, and the index message must
// win.
TEST_F(Lines, AddRefusesInItsOrder) {
  stocked(20, 3);
  struct Case {
    double ind, qty, net;
    const char* text;
  } cases[] = {
      {0, 0, 0, "Zerowych indeksów nie rejestrujemy..."},
      {20, 0, 0, "Zdefiniuj ilosc jednostek..."},
      {20, -1, 0, "Zwroty  (i korekty cenowe) rejestrujemy w archiwum dokumentów..."},
      {20, 1, 0, "Zdefiniuj cenę jednostkową..."},
      {20, 4, 5, "Aktualny stan towaru w magazynie uniemożliwia wykonanie takiej operacji..."},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(add(c.ind, c.qty, c.net)) << c.text;
    EXPECT_EQ(last_text(), c.text);
  }
  // This also proves that the refused attempts reserved nothing: with even one piece held back, 3
  // of 3 could not be sold.
  EXPECT_TRUE(add(20, 3, 5));  // the whole stock is accepted
  EXPECT_EQ(mg(20, "stan_dp"), 0);
}

TEST_F(Lines, DeletedLineNeverGivesBackAboveBookStock) {
  stocked(30, 5);
  ASSERT_TRUE(add(30, 5, 12));
  // The book stock fell meanwhile (another station posted 2).
  ASSERT_TRUE(trade::seek_index(s(), "MG", 30));
  // Adding the line took stan_dp from 5 to 0. Giving back 5 would make it 5, above the book stock
  // of 3, so the return must stop at 3.
  s().replace("MG", {{"stan", Value(3)}});
  s().go_top("FAK");
  bt_usun(cx_);
  EXPECT_EQ(mg(30, "stan_dp"), 3);
}

TEST_F(Lines, DroppedDocumentGivesEveryLineBack) {
  stocked(31, 9);
  // The service has no stock card at all, so dropping the document must also cope with a line that
  // has no stock to give back.
  goods(32, {{"nazwa", Value("Usługa")}, {"uzup", Value("U")}});
  ASSERT_TRUE(add(31, 4, 12));
  pole_tow(cx_, 32);
  fset(cx_, "pole_ilosc", Value(1));
  fset(cx_, "pole_cenar", Value(50));
  ASSERT_TRUE(bt_dopisz(cx_));
  EXPECT_EQ(mg(31, "stan_dp"), 5);
  // The answer is queued before the call, because bt_new_dok asks its question while it runs.
  dialogs_->answer(ui::Answer::Yes);
  bt_new_dok(cx_);
  EXPECT_EQ(dialogs_->shown().back().text, "Czy na pewno chcesz skasować rozpoczęty dokument?!");
  EXPECT_EQ(s().reccount("FAK"), 0u);
  EXPECT_EQ(mg(31, "stan_dp"), 9);
  EXPECT_EQ(stn(1, "po_rej"), "T");
}

TEST_F(Lines, BufferTakesWhatIsAvailable) {
  // Card 40 has 10 on the books but 4 available, so the 10 asked for in the buffer become a line
  // of 4. Goods 41 have nothing available and get no line.
  stocked(40, 10);
  ASSERT_TRUE(trade::seek_index(s(), "MG", 40));
  s().replace("MG", {{"stan_dp", Value(4)}});
  stocked(41, 0);
  vars::Array* buf = cx_.vars->array("tb_buf");
  buf->set(1, 1, Value(40));
  buf->set(1, 2, Value(10));
  buf->set(1, 3, Value(15));
  buf->set(2, 1, Value(41));
  buf->set(2, 2, Value(3));
  buf->set(2, 3, Value(15));
  // lp_buf holds the number of buffer rows in use, here the two filled above.
  cx_.vars->set("lp_buf", Value(2));
  dialogs_->answer(ui::Answer::Yes);
  bt_buf_dok(cx_);
  EXPECT_EQ(col("indeks"), std::vector<Value>{Value(40.0, 0)});
  EXPECT_EQ(col("ilosc"), std::vector<Value>{Value(4.0, 3)});
  EXPECT_EQ(mg(40, "stan_dp"), 0);
}

TEST_F(Lines, WholeWarehouseTakesWhatEachCardHasAvailable) {
  stocked(60, 3);
  ASSERT_TRUE(trade::seek_index(s(), "MG", 60));
  // Book stock stays 3 while 2 are available: the line must take 2, which shows that stan_dp
  // decides and not stan. Card 61 with 0 gives no line.
  s().replace("MG", {{"stan_dp", Value(2)}});
  stocked(61, 0);
  dialogs_->answer(ui::Answer::Yes);
  sell_whole_warehouse(cx_);
  EXPECT_EQ(col("indeks"), std::vector<Value>{Value(60.0, 0)});
  EXPECT_EQ(col("ilosc"), std::vector<Value>{Value(2.0, 3)});
  EXPECT_EQ(mg(60, "stan_dp"), 0);
}

// The refresh rewrites a line's kind and price note when their text differs
// (a national letter included), and a line that holds its values already
// is not written again.
TEST_F(Lines, RefreshWritesTextsThatDifferAndOnlyThose) {
  stocked(70, 10, 10, {{"uzup", Value("Ał")}});
  ASSERT_TRUE(add(70, 1, 200));
  // Goes to the first line on each call, since a refresh may leave the record pointer elsewhere,
  // and trims the padding of the fixed-width field.
  auto shown = [&](const char* f) {
    s().go_top("FAK");
    return text::rtrim(trade::txt(s(), "FAK", f));
  };
  EXPECT_EQ(shown("kod"), "A");
  EXPECT_EQ(shown("info_1"), "");
  store::Table& t = *s().area("FAK")->table;
  // Each pair spoils the kind, the note or both, with plain, accented and empty texts; the refresh
  // must bring back "A" and an empty note every time.
  for (const auto& [kod, info] : std::vector<std::pair<const char*, const char*>>{
           {"Z", ""}, {"A", "min"}, {"A", "żółw"}, {"ł", ""}, {"", ""}}) {
    s().go_top("FAK");
    ASSERT_TRUE(s().replace("FAK", {{"kod", Value(kod)}, {"info_1", Value(info)}}));
    refresh_lines(cx_);
    EXPECT_EQ(shown("kod"), "A") << kod << "/" << info;
    EXPECT_EQ(shown("info_1"), "") << kod << "/" << info;
    // Taken after the first refresh has repaired the line, so the second has nothing to correct
    // and any rise in the count is a needless write.
    const uint64_t seen = t.change_count();
    refresh_lines(cx_);
    EXPECT_EQ(t.change_count(), seen) << "written again";
  }
}

TEST_F(Lines, RefreshRaisesToTheMinimumAndTotalsPerRate) {
  // At a cost of 100 the lowest price allowed here is 105, so the typed 90 is raised and the line
  // is marked "min". Net is 2×105 = 210, and with 23% VAT gross is 258.30.
  stocked(50, 10, 100);
  ASSERT_TRUE(add(50, 2, 90));
  EXPECT_EQ(col("cenar"), std::vector<Value>{Value(105.0, 4)});
  EXPECT_EQ(col("info_1"), std::vector<Value>{Value("min" + std::string(17, ' '))});
  EXPECT_DOUBLE_EQ(fnum(cx_, "wart_n"), 210);
  EXPECT_DOUBLE_EQ(trade::var_num(cx_, "ff_brutto"), 258.30);
  // Margin control off: the price typed stays.
  cx_.vars->set("has_status", Value("ADOS"));
  dialogs_->answer(ui::Answer::Yes);
  switch_margin_control(cx_);
  s().go_top("FAK");
  // The earlier refresh left 105 in the line, so 90 is written again to see whether the refresh
  // now leaves it alone.
  s().replace("FAK", {{"cenar", Value(90)}});
  refresh_lines(cx_);
  EXPECT_EQ(col("cenar"), std::vector<Value>{Value(90.0, 4)});
  EXPECT_EQ(trade::var_text(cx_, "lab_off"), "KONTROLA MARŻY - OFF");
}

// The refresh's VAT totals are those count_vat gives line by line: rates
// taxed and not, a rate the system has no variable for, a component line
// (status E) left out, nets that round.
TEST_F(Lines, RefreshTotalsEveryRateAsCountedLineByLine) {
  // The rows go straight into FAK instead of through add(), which allows any mix of rate and
  // status. Some nets fall between hundredths, such as 7×0.335 = 2.345, so a different rounding
  // step would show in the totals.
  struct Case {
    double ind;
    int vat;
    double qty, list;
    const char* status;
  } cases[] = {{61, 23, 3, 12.345, ""}, {62, 8, 1.5, 7.77, ""}, {63, 23, 7, 0.335, ""},
               {64, 0, 2, 9.99, ""},    {65, -1, 1, 5.55, ""},  {66, -2, 4, 1.11, ""},
               {67, 15, 1, 3.33, ""},   {68, 8, 2, 100.0, "E"}, {69, 5, 0.333, 2.5, ""}};
  for (const Case& k : cases) {
    stocked(k.ind, 100, 0, {{"vat", Value(k.vat)}});
    ASSERT_TRUE(s().append_blank("FAK"));
    ASSERT_TRUE(s().replace("FAK", {{"indeks", Value(k.ind, 0)},
                                    {"ilosc", Value(k.qty, 3)},
                                    {"cenas", Value(k.list, 4)},
                                    {"cenar", Value(k.list, 4)},
                                    {"vat", Value(k.vat)},
                                    {"status", Value(k.status)}}));
  }
  refresh_lines(cx_);
  std::vector<std::string> names = {"ff_netto", "ff_vat", "ff_brutto"};
  for (std::string_view r : trade::kRateSuffixes) names.push_back("ff_r" + std::string(r));
  for (int r : trade::kTaxedRates) names.push_back("ff_v" + std::to_string(r));
  std::vector<double> refreshed;
  for (const std::string& n : names) refreshed.push_back(trade::var_num(cx_, n));
  // count_vat adds to these variables, so they must be cleared once the refresh's results are
  // saved, or the second sum would start from the first.
  for (const std::string& n : names) cx_.vars->set(n, Value(0));
  for (bool m = s().go_top("FAK"); m && !s().eof("FAK"); m = s().skip(1, "FAK"))
    if (text::alltrim(trade::txt(s(), "FAK", "status")) != "E")
      trade::count_vat(cx_, trade::num(s(), "FAK", "ilosc"), trade::num(s(), "FAK", "cenar"),
                       trade::num(s(), "FAK", "vat"), std::string("S"));
  // The comparison is exact, with no tolerance for floating point: the refresh has to round and
  // add just as count_vat does.
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(refreshed[i], trade::var_num(cx_, names[i])) << names[i];
  // Guards against an empty pass, in which both ways of counting would agree on zeros.
  EXPECT_NE(trade::var_num(cx_, "ff_v23"), 0);
  EXPECT_NE(trade::var_num(cx_, "ff_rzw"), 0);
}

// A refresh that changes nothing leaves the document's file as it was; a
// line whose goods changed meanwhile takes the change, the others stay.
TEST_F(Lines, RefreshWritesTheLinesItChanges) {
  stocked(71, 10, 10, {{"waga", Value(1.5, 3)}});
  stocked(72, 10, 10, {{"waga", Value(2.0, 3)}});
  ASSERT_TRUE(add(71, 1, 50));
  ASSERT_TRUE(add(72, 2, 50));
  refresh_lines(cx_);
  const fs::path file = s().area("FAK")->table->path();
  auto bytes = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // The first refresh may still write to the new lines, so the reference bytes are taken after it.
  const std::string once = bytes();
  refresh_lines(cx_);
  EXPECT_EQ(bytes(), once);
  ASSERT_TRUE(trade::seek_index(s(), "CN", 72));
  ASSERT_TRUE(s().replace("CN", {{"waga", Value(5.0, 3)}}));
  refresh_lines(cx_);
  EXPECT_EQ(col("waga"), (std::vector<Value>{Value(1.5, 3), Value(5.0, 3)}));
  // Weight is quantity times unit weight: 1×1.5 for the first line and 2×5 for the changed one,
  // 11.5 together.
  EXPECT_DOUBLE_EQ(fnum(cx_, "pole_kg"), 1.5 + 10);
}

}  // namespace
}  // namespace qel::sales

namespace qel::sales {
namespace {

// Adds to the open sale a list of producer codes (CEN_ZEW, holding only FO-1) and an empty log
// table (SG).
class SearchLog : public Lines {
 protected:
  void SetUp() override {
    Lines::SetUp();
    // Select 0 moves to an unused work area, as in xBase, so that the new cursor does not take the
    // place of a table in use.
    s().select(0);
    ASSERT_TRUE(s().create_cursor("CEN_ZEW", {{"KOD_PROD", 'C', 20, 0}}));
    ASSERT_TRUE(s().index_on(*s().area("CEN_ZEW"), "kod", "kod_prod"));
    s().append_blank("CEN_ZEW");
    s().replace("CEN_ZEW", {{"kod_prod", Value("FO-1")}});
    s().select(0);
    // SG is created only if it is not open yet; the zap below empties it either way, so the record
    // counts start from 0.
    if (s().area_of("SG") == 0) {
      ASSERT_TRUE(s().create_cursor("SG", {{"KOD_PROD", 'C', 20, 0},
                                           {"ILOSC", 'N', 12, 3},
                                           {"MAGAZYN", 'N', 3, 0},
                                           {"TYP_ZAP", 'C', 1, 0},
                                           {"USER", 'C', 10, 0},
                                           {"TIME_REJ", 'T', 8, 0},
                                           {"STATUS", 'C', 2, 0},
                                           {"STAN", 'N', 12, 3}}));
    }
    s().zap("SG");
    // Switches the logging on; the test turns it off again to see that a listed code then leaves
    // no entry.
    cx_.vars->set("test_grad", Value(true));
  }
};

TEST_F(SearchLog, LineOfAListedProducerCodeIsLogged) {
  stocked(101, 6, 10, {{"kod_prod", Value("FO-1")}});
  stocked(102, 6, 10, {{"kod_prod", Value("XX-9")}});
  ASSERT_TRUE(add(101, 2, 20));
  ASSERT_TRUE(add(102, 1, 20));  // not in the supplier's list
  ASSERT_EQ(s().reccount("SG"), 1u);
  s().go_top("SG");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "SG", "kod_prod")), "FO-1");
  EXPECT_EQ(trade::num(s(), "SG", "ilosc"), 2);
  // The log keeps the 6 available before the line reserved its 2, not the 4 left after it.
  EXPECT_EQ(trade::num(s(), "SG", "stan"), 6);  // what was available when asked
  EXPECT_EQ(text::rtrim(trade::txt(s(), "SG", "typ_zap")), "F");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "SG", "status")), "OK");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "SG", "user")), "ADAM");
  cx_.vars->set("test_grad", Value(false));
  ASSERT_TRUE(add(101, 1, 20));
  EXPECT_EQ(s().reccount("SG"), 1u);
}

TEST_F(SearchLog, TheSoundPlaysOnlyFromAWavFile) {
  const auto file = cx_.data_dir() / "3.MEM";
  // The length 16 is given because the header contains zero bytes; without it the string would end
  // after five characters and hold no WAVE mark. The other cases are a file with other content and
  // an empty one.
  struct Case {
    std::string bytes;
    bool plays;
  } cases[] = {{std::string("RIFF\x24\0\0\0WAVEfmt ", 16), true},
               {"3.MEM is a memory file", false},
               {"", false}};
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before play_wav reads it.
    std::ofstream(file, std::ios::binary) << c.bytes;
    EXPECT_EQ(play_wav(cx_, "3.MEM"), c.plays) << c.bytes;
  }
  // With the file gone the call must return false rather than throw.
  std::filesystem::remove(file);
  EXPECT_FALSE(play_wav(cx_, "3.MEM"));
}

}  // namespace
}  // namespace qel::sales
