// The posted receipt's lines leave the waiting list under one lock of the
// list when it can be had at once; a line of another receipt held locked by
// another station neither holds up nor fails a receipt it is not part of.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/ui/scripted_dialogs.h"
#include "pos/counter/receipt_posting.h"
#include "pos/counter_fixture.h"
#include "trade/posting_kill.h"

namespace qel::pos {
namespace {

using trade::testing::each_record;

class ReceiptTakeOff : public testing::CounterTest {
 protected:
  void waiting_line(const char* receipt) {
    ASSERT_TRUE(s().append_blank("PAR"));
    ASSERT_TRUE(s().replace("PAR", {{"sprzedawca", Value("AB")},
                                    {"paragon", Value(receipt)},
                                    {"indeks", Value(12)},
                                    {"ilosc", Value(1.0)},
                                    {"cenar", Value(10.0)},
                                    {"cenabrt", Value(12.3)},
                                    {"vat", Value(23)},
                                    {"data", Value(cx_.clock().today())}}));
  }
  // The receipts still waiting, and those with a DS entry.
  std::multiset<std::string> waiting() {
    std::multiset<std::string> out;
    each_record(s(), "PAR", [&] { out.insert(text::rtrim(trade::txt(s(), "PAR", "paragon"))); });
    return out;
  }
  std::multiset<std::string> posted() {
    std::multiset<std::string> out;
    each_record(s(), "REJ", [&] {
      if (trade::txt(s(), "REJ", "rodzaj") == "DS")
        out.insert(text::rtrim(trade::txt(s(), "REJ", "dokument")));
    });
    return out;
  }
};

TEST_F(ReceiptTakeOff, ALineLockedElsewhereKeepsOnlyItsOwnReceiptWaiting) {
  for (const char* r : {"P1", "P1", "P2", "P2", "P3"}) waiting_line(r);
  // Another station's handle of the list holds P2's second line.
  store::UseOptions uo;
  uo.alias = "PAR_ELSEWHERE";
  uo.area = -1;
  uo.again = true;
  const int back = s().current();
  ASSERT_TRUE(s().use(s().area("PAR")->table->path(), uo));
  s().select(back);
  ASSERT_TRUE(s().go(4, "PAR_ELSEWHERE"));
  ASSERT_TRUE(s().rlock("PAR_ELSEWHERE"));
  s().lock_wait_ms = 100;
  dialogs_->answer(ui::Answer::Yes);
  PostingView v;
  EXPECT_FALSE(rej_par_post(cx_, v));
  EXPECT_EQ(posted(), (std::multiset<std::string>{"P1", "P3"}));
  EXPECT_EQ(waiting(), (std::multiset<std::string>{"P2", "P2"}));

  s().unlock("PAR_ELSEWHERE");
  s().close(s().area_of("PAR_ELSEWHERE"));
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_TRUE(rej_par_post(cx_, v));
  EXPECT_EQ(posted(), (std::multiset<std::string>{"P1", "P2", "P3"}));
  EXPECT_TRUE(waiting().empty());
  // Every line posted once: the card lost five.
  ASSERT_TRUE(trade::seek_index(s(), "MG", 12));
  s().refresh_record("MG");
  EXPECT_EQ(trade::num(s(), "MG", "stan"), 0);
  EXPECT_EQ(each_record(s(), "OBR", [] {}), 5u);
}

// More receipts than one take of the posting locks covers: each posted
// whole, and another station then finds the locks free and every card,
// entry and turnover line in the files.
TEST_F(ReceiptTakeOff, ReceiptsPostedInSlicesLeaveNoLockAndEveryChangeInTheFiles) {
  constexpr int kReceipts = 70;
  goods(14, "G14", "Towar", 23, 10.0, 1000, 1000);
  std::multiset<std::string> all;
  for (int r = 1; r <= kReceipts; ++r) {
    const std::string id = "R" + std::to_string(r);
    all.insert(id);
    ASSERT_TRUE(s().append_blank("PAR"));
    ASSERT_TRUE(s().replace("PAR", {{"sprzedawca", Value("AB")},
                                    {"paragon", Value(id)},
                                    {"indeks", Value(14)},
                                    {"ilosc", Value(2.0)},
                                    {"cenar", Value(10.0)},
                                    {"vat", Value(23)},
                                    {"data", Value(cx_.clock().today())}}));
  }
  dialogs_->answer(ui::Answer::Yes);
  PostingView v;
  EXPECT_TRUE(rej_par_post(cx_, v));
  EXPECT_EQ(posted(), all);
  EXPECT_TRUE(waiting().empty());
  // Another station: the locks free, the files holding what was posted.
  for (const char* a : {"MG", "OBR", "REJ", "DSP"}) {
    store::UseOptions uo;
    uo.alias = std::string(a) + "_ELSEWHERE";
    uo.area = -1;
    uo.again = true;
    const int back = s().current();
    ASSERT_TRUE(s().use(s().area(a)->table->path(), uo));
    s().select(back);
    EXPECT_TRUE(s().flock(uo.alias)) << a << " stayed locked";
    s().unlock(uo.alias);
  }
  size_t lines = 0, entries = 0;
  each_record(s(), "OBR_ELSEWHERE", [&] { ++lines; });
  each_record(s(), "REJ_ELSEWHERE", [&] {
    entries += trade::txt(s(), "REJ_ELSEWHERE", "rodzaj") == "DS" &&
               trade::num(s(), "REJ_ELSEWHERE", "wart_r") == 20;
  });
  EXPECT_EQ(lines, size_t(kReceipts));
  EXPECT_EQ(entries, size_t(kReceipts));
  double stan = -1;
  each_record(s(), "MG_ELSEWHERE", [&] {
    if (trade::num(s(), "MG_ELSEWHERE", "indeks") == 14)
      stan = trade::num(s(), "MG_ELSEWHERE", "stan");
  });
  EXPECT_EQ(stan, 1000 - 2 * kReceipts);
}

}  // namespace
}  // namespace qel::pos
