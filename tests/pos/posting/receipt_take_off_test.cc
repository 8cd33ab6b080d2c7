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

}  // namespace
}  // namespace qel::pos
