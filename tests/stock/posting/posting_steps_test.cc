// The steps a posting repeats line after line: a card's numbers kept in
// memory and written in one replace, and records appended with their values
// in one call, their fields found once per table and list of names.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "trade/posting/card_values.h"
#include "trade/posting/posting_journal.h"
#include "trade/trade_fixture.h"

namespace qel::trade::testing {
namespace {

class PostingSteps : public TradeTest {
 protected:
  int field_no(const char* alias, const char* name) {
    return s().area(alias)->table->field_index(name);
  }
  struct Obr {
    double indeks, ilosc;
    std::string rodzaj;
    bool deleted;
  };
  std::vector<Obr> turnover() {
    std::vector<Obr> out;
    for (uint32_t r = 1; r <= s().reccount("OBR"); ++r) {
      s().go(r, "OBR");
      out.push_back({num(s(), "OBR", "indeks"), num(s(), "OBR", "ilosc"),
                     text::rtrim(txt(s(), "OBR", "rodzaj")), s().deleted("OBR")});
    }
    return out;
  }
};

TEST_F(PostingSteps, ACardsValuesAreReadOnceAndComeOutInNameOrderWithTheirNumbers) {
  card(5, {{"stan", Value(7.0)}, {"stan_wz", Value(70.0)}, {"cenaz", Value(10.0)}});
  ASSERT_TRUE(seek_index(s(), "MG", 5));
  CardValues k(s());
  k.add("stan", 3);
  k.set("cenaz", 12);
  EXPECT_EQ(k["stan_wz"], 70);
  k.add("nie_ma_pola", 1);
  k.add_all({"stan_wz", "stan"}, 1);
  // Changed in the file after it was read: the card's values stay as read.
  ASSERT_TRUE(s().replace("MG", {{"stan", Value(100.0)}}));
  EXPECT_EQ(k["stan"], 11);

  const Fields f = k.fields();
  const std::vector<int> at = k.numbers();
  ASSERT_EQ(f.size(), 4u);
  ASSERT_EQ(at.size(), 4u);
  const std::vector<std::pair<std::string, double>> want = {
      {"cenaz", 12}, {"nie_ma_pola", 1}, {"stan", 11}, {"stan_wz", 71}};
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(f[i].first, want[i].first);
    EXPECT_EQ(f[i].second.number(), want[i].second) << want[i].first;
  }
  // Set without a read: its number found all the same; not a field: -1.
  EXPECT_EQ(at[0], field_no("MG", "cenaz"));
  EXPECT_EQ(at[1], -1);
  EXPECT_EQ(at[2], field_no("MG", "stan"));
  EXPECT_EQ(at[3], field_no("MG", "stan_wz"));
}

// Cards' lists are kept for their room from card to card: a card made while
// another is in use, or after one is let go, starts with none of its values.
TEST_F(PostingSteps, CardsAliveAtOnceOrInTurnKeepOnlyTheirOwnValues) {
  card(5, {{"stan", Value(7.0)}});
  card(6, {{"stan", Value(2.0)}});
  ASSERT_TRUE(seek_index(s(), "MG", 5));
  CardValues a(s());
  a.add("stan", 1);
  ASSERT_TRUE(seek_index(s(), "MG", 6));
  {
    CardValues b(s());
    b.add("stan", 1);
    b.set("cenaz", 4);
    EXPECT_EQ(b["stan"], 3);
  }
  {
    CardValues c(s());
    EXPECT_EQ(c["stan"], 2);
    EXPECT_EQ(c.fields().size(), 1u);
  }
  EXPECT_EQ(a["stan"], 8);
  ASSERT_EQ(a.fields().size(), 1u);
  EXPECT_EQ(a.fields()[0].first, "stan");
}

// A card field asked for by its place and by its name is one value, read
// once and written once, in name order with the fields asked for by name
// only; a name first asked for after the places finds its own field.
TEST_F(PostingSteps, ACardFieldByItsPlaceOrByItsNameIsOneValue) {
  card(5, {{"stan", Value(7.0)}, {"stan_wz", Value(70.0)}, {"cenaz", Value(10.0)}});
  ASSERT_TRUE(seek_index(s(), "MG", 5));
  CardValues k(s());
  k.add(CardField::stan, 3);
  k.add("stan", 1);
  EXPECT_EQ(k[CardField::stan], 11);
  k.set("cenaz", 12);
  EXPECT_EQ(k.peek(CardField::cenaz), 12);
  EXPECT_EQ(k.peek(CardField::stan_wz), 70);  // peeked: not among those written
  k.add("nie_ma_pola", 2);
  k.add_all({CardField::stan_wz, CardField::prm}, 5);
  k.change(CardField::prm, [](double x) { return x * 2; });

  const Fields f = k.fields();
  const std::vector<int> at = k.numbers();
  const std::vector<std::pair<std::string, double>> want = {
      {"cenaz", 12}, {"nie_ma_pola", 2}, {"prm", 10}, {"stan", 11}, {"stan_wz", 75}};
  ASSERT_EQ(f.size(), want.size());
  ASSERT_EQ(at.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(f[i].first, want[i].first);
    EXPECT_EQ(f[i].second.number(), want[i].second) << want[i].first;
    EXPECT_EQ(at[i], want[i].first == "nie_ma_pola" ? -1 : field_no("MG", want[i].first.c_str()))
        << want[i].first;
  }
}

// The numbers of the fields read are kept from card to card, in the order
// read, for as long as the tables open stay: read in another order, of
// another alias, or once a table is opened in place of the cards, each
// value still comes from its own field.
TEST_F(PostingSteps, CardFieldNumbersKeptFromCardToCardFollowTheTablesOpen) {
  card(5, {{"stan", Value(7.0)}, {"stan_wz", Value(70.0)}, {"cenaz", Value(10.0)}});
  card(6, {{"stan", Value(2.0)}, {"stan_wz", Value(30.0)}, {"cenaz", Value(15.0)}});
  auto read = [&](double ind, std::vector<const char*> names, const char* alias = "MG") {
    EXPECT_TRUE(seek_index(s(), alias, ind));
    CardValues k(s(), alias);
    std::vector<double> out;
    for (const char* n : names) out.push_back(k[n]);
    return out;
  };
  using V = std::vector<double>;
  EXPECT_EQ(read(5, {"stan", "stan_wz", "cenaz"}), (V{7, 70, 10}));
  EXPECT_EQ(read(6, {"stan", "stan_wz", "cenaz"}), (V{2, 30, 15}));
  EXPECT_EQ(read(5, {"cenaz", "stan", "nie_ma_pola", "stan_wz"}), (V{10, 7, 0, 70}));
  EXPECT_EQ(read(6, {"stan_wz", "cenaz"}), (V{30, 15}));
  // The turnover lines under the cards' alias: other fields, other numbers.
  ASSERT_TRUE(s().append_blank("OBR"));
  ASSERT_TRUE(s().replace("OBR", {{"indeks", Value(5, 0)}, {"ilosc", Value(4.0)},
                                  {"stan", Value(9.0)}, {"cenaz", Value(3.0)}}));
  ASSERT_TRUE(s().go(s().reccount("OBR"), "OBR"));
  {
    CardValues k(s(), "OBR");
    EXPECT_EQ(k["stan"], 9);
    EXPECT_EQ(k["cenaz"], 3);
    EXPECT_EQ(k["ilosc"], 4);
  }
  EXPECT_EQ(read(5, {"stan", "stan_wz", "cenaz"}), (V{7, 70, 10}));
  // Another table opened in the cards' area under their alias.
  const std::filesystem::path cards = s().area("MG")->table->path();
  const int area = s().area_of("MG");
  store::UseOptions uo;
  uo.alias = "MG";
  uo.area = area;
  uo.again = true;
  ASSERT_TRUE(s().use(s().area("OBR")->table->path(), uo));
  ASSERT_TRUE(s().go(s().reccount("MG"), "MG"));
  {
    CardValues k(s());
    EXPECT_EQ(k["stan"], 9);
    EXPECT_EQ(k["ilosc"], 4);
    EXPECT_EQ(k["cenaz"], 3);
  }
  uo.again = false;
  ASSERT_TRUE(s().use(cards, uo));
  EXPECT_EQ(read(6, {"stan", "stan_wz", "cenaz"}), (V{2, 30, 15}));
}

// The field numbers found for one list of names serve that list only: lists
// of other names, or the same names in another order, on the same table and
// on others, each put every value in its own field, in a posting's locked
// tables and outside them.
TEST_F(PostingSteps, AppendsOfDifferentFieldListsPutEachValueInItsField) {
  const uint32_t before = s().reccount("OBR");
  const uint32_t heads = s().reccount("DOST");
  {
    DocumentPosting p(cx_, "PZ test");
    ASSERT_TRUE(p.held());
    for (int round = 0; round < 2; ++round) {
      const double base = round * 10;
      EXPECT_TRUE(post_append(
          cx_, "OBR",
          {{"indeks", Value(base + 1, 0)}, {"ilosc", Value(2.0)}, {"rodzaj", Value("PZ")}}));
      EXPECT_TRUE(post_append(cx_, "OBR", {{"rodzaj", Value("RW")}, {"indeks", Value(base + 2, 0)}}));
      EXPECT_TRUE(post_append(
          cx_, "OBR",
          {{"ilosc", Value(5.0)}, {"indeks", Value(base + 3, 0)}, {"rodzaj", Value("MM")}}));
      EXPECT_TRUE(post_append(cx_, "DOST",
                              {{"num_ewid", Value(base + 7, 0)}, {"dokument", Value("FV 1")}}));
      EXPECT_TRUE(post_append(cx_, "DOST",
                              {{"dokument", Value("FV 2")}, {"num_ewid", Value(base + 8, 0)}}));
    }
    EXPECT_TRUE(p.commit());
  }
  const std::vector<Obr> obr = turnover();
  ASSERT_EQ(obr.size(), before + 6u);
  const std::vector<Obr> want = {{1, 2, "PZ", false},  {2, 0, "RW", false},  {3, 5, "MM", false},
                                 {11, 2, "PZ", false}, {12, 0, "RW", false}, {13, 5, "MM", false}};
  for (size_t i = 0; i < want.size(); ++i) {
    const Obr& o = obr[before + i];
    EXPECT_EQ(o.indeks, want[i].indeks) << i;
    EXPECT_EQ(o.ilosc, want[i].ilosc) << i;
    EXPECT_EQ(o.rodzaj, want[i].rodzaj) << i;
    EXPECT_FALSE(o.deleted) << i;
  }
  ASSERT_EQ(s().reccount("DOST"), heads + 4u);
  const std::vector<std::pair<double, std::string>> dost = {
      {7, "FV 1"}, {8, "FV 2"}, {17, "FV 1"}, {18, "FV 2"}};
  for (size_t i = 0; i < dost.size(); ++i) {
    s().go(heads + 1 + static_cast<uint32_t>(i), "DOST");
    EXPECT_EQ(num(s(), "DOST", "num_ewid"), dost[i].first) << i;
    EXPECT_EQ(text::rtrim(txt(s(), "DOST", "dokument")), dost[i].second) << i;
  }
}

// A list naming a field the table does not have is refused as REPLACE
// refuses it, and the posting is undone: its appends, made in one call or
// not, leave nothing behind.
TEST_F(PostingSteps, AnAppendNamingAMissingFieldFailsThePostingAndItIsUndone) {
  const uint32_t before = s().reccount("OBR");
  {
    DocumentPosting p(cx_, "PZ test");
    ASSERT_TRUE(p.held());
    EXPECT_TRUE(post_append(cx_, "OBR", {{"indeks", Value(1, 0)}, {"ilosc", Value(2.0)}}));
    EXPECT_FALSE(post_append(cx_, "OBR", {{"indeks", Value(2, 0)}, {"nie_ma_pola", Value(1.0)}}));
    EXPECT_FALSE(p.ok());
    EXPECT_FALSE(p.commit());
  }
  for (uint32_t r = before + 1; r <= s().reccount("OBR"); ++r) {
    s().go(r, "OBR");
    EXPECT_TRUE(s().deleted("OBR")) << r;
  }
  // Outside a posting: refused all the same, the one that fits appended.
  EXPECT_FALSE(post_append(cx_, "OBR", {{"indeks", Value(3, 0)}, {"nie_ma_pola", Value(1.0)}}));
  const uint32_t n = s().reccount("OBR");
  EXPECT_TRUE(post_append(cx_, "OBR", {{"indeks", Value(4, 0)}, {"ilosc", Value(1.5)}}));
  ASSERT_EQ(s().reccount("OBR"), n + 1);
  s().go(n + 1, "OBR");
  EXPECT_EQ(num(s(), "OBR", "indeks"), 4);
  EXPECT_EQ(num(s(), "OBR", "ilosc"), 1.5);
}

}  // namespace
}  // namespace qel::trade::testing
