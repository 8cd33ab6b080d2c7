// The picker's panel of the current customer: its mark label from VIP and
// TEST_2, and the registration label from the stamps and users.
#include "contractors/pickers/panel.h"

#include <string>

#include "contractors/contractors_fixture.h"

namespace qel::contractors {
namespace {

class PanelOf : public testing::ContractorsTest {};

TEST_F(PanelOf, MarkAndRegistrationLabelsFollowTheirFields) {
  const DateTime reg = *DateTime::from_parts(2024, 3, 5, 10, 20, 30);
  const DateTime upd = *DateTime::from_parts(2025, 1, 2, 8, 0, 0);
  struct Case {
    double vip;
    const char* test_2;
    bool stamped;  // TIME_REJ and TIME_UPD filled, USER_REJ given
    const char* label;
    std::string registered;
  } cases[] = {
      {1, "", true, "VIP",
       "Kartotekę założono: (QEL)  " + text::ttoc(reg) + " (AB)  Korygowano: " + text::ttoc(upd) +
           " (CD  )"},
      {-1, "", false, "!", "Kartotekę założono: (QEL)  " + text::dtoc(reg.date()) + " (JK  )  "},
      {0, "1", false, "uwaga!",
       "Kartotekę założono: (QEL)  " + text::dtoc(reg.date()) + " (JK  )  "},
      {1, "2", false, "blokada",
       "Kartotekę założono: (QEL)  " + text::dtoc(reg.date()) + " (JK  )  "},
  };
  double kod = 0;
  for (const Case& c : cases) {
    trade::Fields f{{"vip", Value(c.vip, 0)},        {"test_2", Value(c.test_2)},
                    {"system", Value("QEL")},        {"data_rej", Value(reg.date())},
                    {"user", Value("JK")},           {"status", Value("Z")},
                    {"data_opr", Value(upd.date())}, {"system_opr", Value("SPR")}};
    if (c.stamped) {
      f.emplace_back("time_rej", Value(reg));
      f.emplace_back("user_rej", Value("AB"));
      f.emplace_back("time_upd", Value(upd));
      f.emplace_back("user_upd", Value("CD"));
    }
    customer(++kod, f);
  }
  s().set_order(*s().area("ODB"), 1);
  kod = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(s().seek(*s().area("ODB"), Value(text::str(++kod, 6))));
    const Panel p = read_panel(cx_, Kind::Customers);
    EXPECT_TRUE(p.current);
    EXPECT_EQ(p.kod, kod);
    EXPECT_EQ(p.boxes.at("kod"), std::to_string(static_cast<int>(kod)));
    EXPECT_EQ(p.vip_label, c.label);
    EXPECT_EQ(p.registered, c.registered);
    EXPECT_EQ(p.status_label, "Z");
    EXPECT_EQ(p.last_operation, "Ostatnia operacja: " + text::dtoc(upd.date()) + " (SPR)");
  }
  s().go_bottom("ODB");
  s().skip(1, "ODB");
  const Panel none = read_panel(cx_, Kind::Customers);
  EXPECT_FALSE(none.current);
  EXPECT_EQ(none.boxes.at("kod"), "0");
  EXPECT_EQ(none.boxes.at("nazwa"), "");
}

}  // namespace
}  // namespace qel::contractors
