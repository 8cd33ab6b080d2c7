// A warehouse's stocktaking on a verified data folder, each step a qelsh
// process: the start, then one station counting by hand while another
// reads the data collector's file, both at once on the same item; the
// differences printed to PDF and read back; the registration as one PW and
// one RW, after which the cards hold the counts and the state is "REJ".
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>

#include "stock/stocktaking/rem_rob.h"
#include "testkit/qelsh_run.h"
#include "trade/trade_fixture.h"

namespace qel::stock::testing {
namespace {

namespace fs = std::filesystem;

class StocktakingScenarioTest : public trade::testing::TradeTest {
 protected:
  testkit::QelshRun station(const std::string& statements) {
    return testkit::run_qelsh(QEL_QELSH, dir_.path(), "-k --answer yes",
                              "DO open_all\nDO open_mag WITH 1\nPUBLIC has_status\n"
                              "has_status = \"RD\"\nDO rem_rob WITH 1\n" +
                                  statements,
                              true);
  }
  double card_of(double ind, const char* field) {
    if (!trade::seek_index(s(), "MG", ind)) return -1;
    s().refresh_record("MG");
    return trade::num(s(), "MG", field);
  }
  std::string pdf_text(const fs::path& pdf) {
    const std::string cmd = "pdftotext -layout '" + pdf.string() + "' -";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    char buf[512];
    std::string text;
    while (pipe && fgets(buf, sizeof buf, pipe.get())) text += buf;
    return text;
  }
};

TEST_F(StocktakingScenarioTest, StartCountAtTwoStationsPrintTheDifferencesAndRegister) {
  struct Item {
    double ind;
    const char* code;
    double stan;
  };
  // 11 counted by hand and from the file (35 of 40), 12 from the file (7 of 5),
  // 13 never counted (its stock stands), 14 by hand as it stands.
  const Item items[] = {
      {11, "SRUBA-11", 40}, {12, "NAKR-12", 5}, {13, "PODKL-13", 4}, {14, "KLUCZ-14", 3}};
  for (const Item& it : items) {
    goods(it.ind,
          {{"kod_prod", Value(it.code)}, {"nazwa", Value(std::string("Towar ") + it.code)}});
    card(it.ind, {{"stan", Value(it.stan, 3)},
                  {"stan_dp", Value(it.stan, 3)},
                  {"stan_wz", Value(it.stan * 2, 2)},
                  {"cenaz", Value(2.0, 4)}});
  }
  s().unlock("CN");
  s().unlock("MG");
  s().flush();

  const auto start = station("rem_obj.bt_new.Click()\n? \"state:\", rem_status\n");
  ASSERT_THAT(start.out, ::testing::HasSubstr("state: NEW")) << start.out << start.err;
  for (const Item& it : items) EXPECT_EQ(card_of(it.ind, "remanent"), kNotCounted) << it.code;

  // The data collector's file: 20 single pieces of 11, 7 of 12, a code unknown here.
  std::ofstream file(dir_.path() / "Pal.INV.csv", std::ios::binary);
  for (int i = 0; i < 20; ++i) file << "\"SRUBA-11\",1,x\r\n";
  file << "NAKR-12,7\r\nNIEZNANY-1,1\r\n";
  file.close();
  std::string by_hand;
  for (int i = 0; i < 15; ++i)
    by_hand +=
        "rem_obj.pole_seek.Value = \"SRUBA-11\"\nrem_obj.p_dodaj.Value = \"1\"\n"
        "rem_obj.bt_dop.Click()\n";
  by_hand +=
      "rem_obj.pole_seek.Value = \"KLUCZ-14\"\nrem_obj.p_dodaj.Value = "
      "\"3\"\nrem_obj.bt_dop.Click()\n"
      "? \"hand:\", rem_obj.p_rem.Value\n";
  auto hand = std::async(std::launch::async, [&] { return station(by_hand); });
  auto reader = std::async(std::launch::async, [&] {
    return station("PUBLIC czyt_pth, czyt_plk\nczyt_pth = \"" + dir_.path().string() +
                   "\"\nczyt_plk = \"Pal.INV\"\nrem_obj.bt_read.Click()\n? \"file read\"\n");
  });
  const testkit::QelshRun h = hand.get(), r = reader.get();
  EXPECT_THAT(h.out, ::testing::HasSubstr("hand: 3.000")) << h.out << h.err;
  EXPECT_THAT(r.out, ::testing::HasSubstr("file read")) << r.out << r.err;
  // Both questions were put (the unknown code, the erasure) and the file is gone.
  EXPECT_THAT(r.err, ::testing::HasSubstr("NIEZNANY-1")) << r.err;
  EXPECT_THAT(r.err, ::testing::HasSubstr("Wczytano 21 pozycji")) << r.err;
  EXPECT_FALSE(fs::exists(dir_.path() / "Pal.INV.csv"));
  EXPECT_DOUBLE_EQ(card_of(11, "remanent"), 35) << h.err << r.err;
  EXPECT_DOUBLE_EQ(card_of(12, "remanent"), 7);
  EXPECT_DOUBLE_EQ(card_of(13, "remanent"), kNotCounted);
  EXPECT_DOUBLE_EQ(card_of(14, "remanent"), 3);

  // The differences as this station prints them, read back from the PDF.
  read_rem(cx_, 1);
  StockCount taking(cx_, 1);
  taking.activate();
  const fs::path pdf = dir_.path() / "roz.pdf";
  EXPECT_EQ(taking.bt_roz(1, pdf), 2);
  const std::string printed = pdf_text(pdf);
  EXPECT_THAT(printed, ::testing::ContainsRegex("11 +SRUBA-11 .* 40\\.000 +35\\.000 +-5\\.000"))
      << printed;
  EXPECT_THAT(printed, ::testing::ContainsRegex("12 +NAKR-12 .* 5\\.000 +7\\.000 +2\\.000"));
  EXPECT_THAT(printed, ::testing::Not(::testing::HasSubstr("PODKL-13")));
  EXPECT_THAT(printed, ::testing::Not(::testing::HasSubstr("KLUCZ-14")));
  EXPECT_THAT(printed, ::testing::ContainsRegex("razem: +-6,00"));

  // The registration: one PW for the surplus, one RW for the shortage.
  s().flush();
  const size_t entries = count("REJ");
  // Headless the modal window is gone once its button returns: it is held as an object.
  const auto reg = station(
      "o = CREATEOBJECT(\"rem_rej\")\n? o.Caption\no.bt_rej.Click()\nRELEASE o\n"
      "? \"state:\", rem_status\n");
  EXPECT_THAT(reg.out, ::testing::HasSubstr("Rejestracja remanentu - Magazyn nr  1"));
  EXPECT_THAT(reg.out, ::testing::HasSubstr("state: REJ")) << reg.out << reg.err;
  s().refresh_record("REJ");
  std::vector<std::string> kinds;
  for (const Value& v : column("REJ", "rodzaj")) kinds.push_back(text::alltrim(v.text()));
  ASSERT_EQ(kinds.size(), entries + 2) << reg.err;
  EXPECT_THAT(std::vector<std::string>(kinds.begin() + static_cast<long>(entries), kinds.end()),
              ::testing::ElementsAre("PW", "RW"));
  EXPECT_DOUBLE_EQ(card_of(11, "stan"), 35);
  EXPECT_DOUBLE_EQ(card_of(12, "stan"), 7);
  EXPECT_DOUBLE_EQ(card_of(13, "stan"), 4);
  EXPECT_DOUBLE_EQ(card_of(14, "stan"), 3);
  read_rem(cx_, 1);
  EXPECT_EQ(text::alltrim(cx_.vars->get("rem_status").text()), "REJ");
}

}  // namespace
}  // namespace qel::stock::testing
