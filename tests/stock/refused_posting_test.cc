// "jest ok, rejestruj" reached with no accepted document, as a script's
// DO bt_rej2 reaches it: a purchase that "Rejestracja" refused, or one that
// stopped passing its checks after it was accepted, is not posted.
#include "stock_fixture.h"

namespace qel::stock::testing {
namespace {

class RefusedPosting : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    supplier(123);
    goods(7);
  }
  void purchase(const std::string& form) {
    start("PZ.", 123);
    d().set("pole_dok", Value("FV 1/24"));
    d().set("pole_datas", Value(cx_.clock().today()));
    d().set("pole_termin", Value(cx_.clock().today()));
    d().c("lab_forma").caption = form;
    line(7, 2, 10);
  }
};

TEST_F(RefusedPosting, APurchaseRefusedOrNoLongerPassingItsChecksIsNotPosted) {
  struct Case {
    const char* name;
    std::function<void()> after_registration;
    const char* text;
  };
  const Case cases[] = {
      {"refused by Rejestracja", [] {},
       "Najpierw zatwierdź dokument przyciskiem \"Rejestracja\"..."},
      {"payment form dropped after acceptance",
       [this] {
         d().c("lab_forma").caption = "PRZELEW";
         d().bt_rej_dok();
         ASSERT_TRUE(d().vat_panel) << last_text();
         d().c("lab_forma").caption = "";
       },
       "Zdefiniuj formę płatności..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    purchase("");
    d().bt_rej_dok();
    c.after_registration();
    d().bt_rej2();
    EXPECT_EQ(last_text(), c.text);
    EXPECT_EQ(count("REJ"), 0u);
    EXPECT_EQ(count("OBR"), 0u);
    EXPECT_FALSE(cx_.vars->get("mm_rejestr").logical());
  }
}

}  // namespace
}  // namespace qel::stock::testing
