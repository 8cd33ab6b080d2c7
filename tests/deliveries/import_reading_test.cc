/*
 * Tests read_transaction(), which turns the bytes of a file into rows of the TMP_S work table and
 * an ImportValues result. A purchase file creates the supplier, goods and text items it lacks, a
 * sales file is checked against stock, and a vehicle file fills PJ. Each test prepares its tables
 * first, reads a file built line by line, then looks at the tables, the returned totals and the
 * last dialog. Several tests read the same bytes twice to show that a second reading creates
 * nothing more.
 */
#include "deliveries/import/import_reading.h"

#include <gtest/gtest.h>

#include "deliveries/deliveries_fixture.h"
#include "deliveries/import_file_writer.h"
#include "platform/vars/var_store.h"

namespace qel::deliveries::testing {
namespace {

using trade::num;
using trade::txt;

class ReadingTest : public DeliveriesTest {
 protected:
  static std::string file_of(std::initializer_list<std::string> lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
  }
  // Counts records, so a difference before and after a reading tells how many were created.
  int cards(const char* alias) { return static_cast<int>(s().reccount(alias)); }
  // Collects one field in record order, which for TMP_S is the order of the file's lines. It
  // leaves the table on its last record, so a caller needing another one has to go to it again.
  std::vector<double> column_of(const char* alias, const char* field) {
    std::vector<double> out;
    for (uint32_t r = 1; r <= s().reccount(alias); ++r) {
      s().go(r, alias);
      out.push_back(num(s(), alias, field));
    }
    return out;
  }
};

TEST_F(ReadingTest, APurchaseFileCreatesWhatIsMissingOnlyOnce) {
  // Index 500 is both the last one given out and already taken, so the new goods item must get
  // 501.
  cx_.vars->set("ind_fir", Value(500));
  goods(500, {{"kod_prod", Value("ZAJETY")}});
  const std::string bytes = file_of(
      {header_line("PLN", "2024-03-05", "2024-03-19", "I", 88, "ACME", "Acme sp. z o.o.").str(),
       goods_line({.linia = 1,
                   .kod_prod = "nowy-1",
                   .nazwa = "Filtr",
                   .ilosc = 200,
                   .netto = 3000,
                   .waga = 250})
           .str(),
       service_line(2, "Transport", 5000, 2300).str(),
       service_line(3, "Opakowanie", 1000, 800).str(),
       service_line(4, "Transport", 2000, 2300).str(), comment_line('7', 5, "Dziękujemy").str()});
  const int goods_before = cards("CN"), suppliers_before = cards("DST");
  ImportValues v = read_transaction(cx_, "IBX", "000088", bytes, "I");
  ASSERT_FALSE(v.stopped);
  // The two Transport lines share one text item, so three service lines add only two.
  EXPECT_EQ(cards("CN"), goods_before + 3);  // one goods item, two text items
  EXPECT_EQ(cards("DST"), suppliers_before + 1);
  EXPECT_NE(v.kod_s, 0);
  EXPECT_EQ(v.tr_s, ymd(2024, 3, 19));  // a new supplier: the file's due date
  EXPECT_DOUBLE_EQ(trade::var_num(cx_, "ind_fir"), 501);
  // The raised counter must also reach the disk, so it is read back into a separate store and not
  // from the context.
  vars::VarStore saved;
  ASSERT_TRUE(saved.restore(dir_.path() / "IND_FIR.MEM"));
  EXPECT_DOUBLE_EQ(saved.get("ind_fir").number(), 501);
  ASSERT_TRUE(trade::seek_index(s(), "CN", 501));
  EXPECT_EQ(text::rtrim(txt(s(), "CN", "kod_prod")), "nowy-1");
  EXPECT_EQ(text::rtrim(txt(s(), "CN", "jedn_miary")), "szt.");
  // The header makes no row of its own; the types are those of the goods, service and comment
  // lines. Text items get indexes downwards from 99999999, the second Transport takes the first
  // one's index again, and a comment has 0.
  EXPECT_EQ(column_of("TMP_S", "typ"), (std::vector<double>{2, 5, 5, 5, 7}));
  EXPECT_EQ(column_of("TMP_S", "indeks"),
            (std::vector<double>{501, 99999999, 99999998, 99999999, 0}));
  // VAT is taken on the sum of each rate: 100 net at 23% gives 23 and 10 at 8% gives 0.80, so the
  // gross is 133.80.
  EXPECT_DOUBLE_EQ(v.br_s, 30 + 50 + 20 + (30 + 50 + 20) * 0.23 + 10 + 0.80);
  ASSERT_GE(v.log.size(), 2u);
  EXPECT_EQ(v.log[1], "[1] nowy-1  -  ");  // after the header's separator

  // The log line is copied out of the temporary result; it must be the same although the item now
  // already exists.
  const std::string again = read_transaction(cx_, "IBX", "000088", bytes, "I").log.at(1);
  EXPECT_EQ(again, "[1] nowy-1  -  ");
  EXPECT_EQ(cards("CN"), goods_before + 3);
  EXPECT_EQ(cards("DST"), suppliers_before + 1);
}

// Stock is 3 pieces. Each line is compared with the whole stock and takes nothing off for the
// lines before it, so 2 and 2 pass, while 2 and 4 fail on the second line.
TEST_F(ReadingTest, ASalesFileIsTestedLineByLineAgainstTheStock) {
  goods(700, {{"kod_prod", Value("KL-7")}, {"nazwa", Value("Klocki")}});
  card(700, {{"stan", Value(3.0, 3)}});
  ASSERT_TRUE(s().append_blank("ODB"));
  s().replace("ODB", {{"kod", Value(44)}, {"nazwa", Value("KLIENT")}, {"termin", Value(14)}});
  const auto sale = [&](long first, long second) {
    return file_of(
        {header_line("PLN", "2024-03-05", "2024-03-06", "I", 471, "klient", "Klient").str(),
         goods_line({.linia = 1, .kod_prod = "kl-7", .ilosc = first, .netto = 1000}).str(),
         goods_line({.linia = 2, .kod_prod = "KL-7", .ilosc = second, .netto = 1000}).str()});
  };
  ImportValues v = read_transaction(cx_, "IAP", "000471", sale(200, 200), "I");
  EXPECT_TRUE(v.ok_rej);  // each within the stock, together above it
  EXPECT_EQ(v.kod_s, 44);
  // Invoice date 5 March plus 14 days is 19 March; the file's own due date of 6 March gives way to
  // the term on the customer's record.
  EXPECT_EQ(v.tr_s, ymd(2024, 3, 19));  // the customer's term of 14 days
  s().go(1, "TMP_S");
  EXPECT_EQ(num(s(), "TMP_S", "indeks"), 700);  // the code sought in upper case
  EXPECT_EQ(text::rtrim(txt(s(), "TMP_S", "uwagi")), "ok");
  v = read_transaction(cx_, "IAP", "000471", sale(200, 400), "I");
  EXPECT_FALSE(v.ok_rej);
  EXPECT_TRUE(v.stock_notice);
  s().go(2, "TMP_S");
  EXPECT_EQ(text::rtrim(txt(s(), "TMP_S", "uwagi")), "brak pokrycia w magazynie");
}

// The loop takes the hundred indexes from 99999900 to 99999999. The first service line finds its
// text among them, the second needs a new item and stops the reading with a dialog.
TEST_F(ReadingTest, AFullRangeOfTextItemsStopsTheReading) {
  for (double ind = 99999900; ind <= 99999999; ++ind)
    goods(ind, {{"nazwa", Value("T" + std::to_string(static_cast<long>(ind)))}});
  ImportValues v = read_transaction(cx_, "IBX", "000001",
                                    file_of({service_line(1, "T99999950", 100, 2300).str(),
                                             service_line(2, "Inny", 100, 2300).str()}),
                                    "I");
  EXPECT_TRUE(v.stopped);
  EXPECT_FALSE(v.ok_rej);
  EXPECT_EQ(dialogs_->last().text,
            "Wyczerpany zakres pozycji tekstowych cennika - wczytywanie przerwane...");
  // The row read before the stop stays in TMP_S, so the work table can be inspected after an
  // interrupted reading.
  s().go(1, "TMP_S");
  EXPECT_EQ(num(s(), "TMP_S", "indeks"), 99999950);  // a text held is still found
}

// The last index given out is 99999998 and it is held by an item, so the reading must stop before
// it appends a goods record.
TEST_F(ReadingTest, NoFreeGoodsIndexStopsTheReading) {
  vars::VarStore one;
  one.declare("ind_fir", Value(99999998.0, 0));
  one.save(dir_.path() / "IND_FIR.MEM");  // the file, not the variable, is what counts
  goods(99999998, {{"kod_prod", Value("OSTATNI")}});
  const int before = cards("CN");
  ImportValues v = read_transaction(
      cx_, "IBX", "000002",
      file_of({goods_line({.kod_prod = "NOWY", .ilosc = 100, .netto = 100}).str()}), "I");
  EXPECT_TRUE(v.stopped);
  EXPECT_EQ(dialogs_->last().text,
            "Brak wolnego indeksu dla nowego towaru - wczytywanie przerwane...");
  EXPECT_EQ(cards("CN"), before);
}

TEST_F(ReadingTest, TheVehicleAndTheRate) {
  // The reading adds vehicles to PJ, so the test creates that table with the few fields it checks.
  ASSERT_TRUE(s().create(dir_.path() / "PJ.DBF",
                         {{"pozycja", 'N', 6, 0},
                          {"nr_podw", 'C', 20, 0},
                          {"status", 'C', 3, 0},
                          {"marka", 'C', 20, 0}},
                         "PJ"));
  // The rate is dated the day before the invoice of 5 March, and that earlier table is the one
  // expected.
  rate("EUR", ymd(2024, 3, 4), 4.3, "045/A/NBP/2024");
  const std::string bytes =
      file_of({header_line("EUR", "2024-03-05", "2024-04-04", "I", 9, "X", "X").str(),
               vehicle_line("VIN", "JAAN1R75HL7100010").str(),
               vehicle_line("VIN", "JAAN1R75HL710001O").str(),  // an O is no VIN letter
               vehicle_line("CUSTOMS", "SAD/1/2024.03.012024.03.02").str(),
               vehicle_line("VALUE", "1.234,56").str()});
  ImportValues v = read_transaction(cx_, "SMP", "000009", bytes, "S");
  // The second VIN contains the letter O, which the VIN standard excludes, so only the first makes
  // a vehicle.
  ASSERT_EQ(s().reccount("PJ"), 1u);
  s().go(1, "PJ");
  EXPECT_EQ(text::rtrim(txt(s(), "PJ", "nr_podw")), "JAAN1R75HL7100010");
  EXPECT_EQ(text::rtrim(txt(s(), "PJ", "marka")), "SSANGYONG");
  // The value is split at its first date: the text before it is the document, and the second date
  // is ignored.
  EXPECT_EQ(v.customs_doc, "SAD/1/");
  EXPECT_EQ(v.customs_date, ymd(2024, 3, 1));
  // Four vehicle lines make four rows, VALUE being the last; its thousands dot goes and the
  // decimal comma becomes a dot.
  s().go(4, "TMP_S");
  EXPECT_EQ(text::rtrim(txt(s(), "TMP_S", "nazwa")), "1234.56");
  EXPECT_DOUBLE_EQ(v.pole_kurs, 4.3);
  EXPECT_EQ(v.rate_info, "Tab.nr: 045/A/NBP/2024 z dn.2024.03.04 kurs: 4.300000 zł/EUR");
  read_transaction(cx_, "SMP", "000009", bytes, "S");
  EXPECT_EQ(s().reccount("PJ"), 1u);
}

}  // namespace
}  // namespace qel::deliveries::testing
