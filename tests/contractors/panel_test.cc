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

// The boxes hold the fields' texts as the file gives them, padded to the
// field: plain ASCII and text with the page's own letters alike, a name
// line after a customer with other letters no different.
TEST_F(PanelOf, BoxesHoldTheTextsOfEveryCodePageLetter) {
  const char* names[] = {"Kowalski i syn", "Żółć Łąka Ęś", "", "Zwykły", "A-Z 0123456789"};
  double kod = 0;
  for (const char* n : names)
    customer(++kod, {{"nazwa_1", Value(n)}, {"nazwa", Value(n)}, {"info", Value(n)}});
  s().set_order(*s().area("ODB"), 1);
  kod = 0;
  for (const char* n : names) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(s().seek(*s().area("ODB"), Value(text::str(++kod, 6))));
    const Panel p = read_panel(cx_, Kind::Customers);
    EXPECT_EQ(p.boxes.at("nazwa_1"), trade::txt(s(), "ODB", "nazwa_1"));
    EXPECT_EQ(text::alltrim(p.boxes.at("nazwa_1")), n);
    EXPECT_EQ(text::alltrim(p.boxes.at("nazwa")), n);
    EXPECT_EQ(p.boxes.at("info"), trade::txt(s(), "ODB", "info"));
  }
}

// The panel looks up the customer as a supplier and its contact persons:
// both files stay where they stood, past their end or on a record, whether
// the lookup found anything or not.
TEST_F(PanelOf, LookupsLeaveTheSupplierAndContactFilesWhereTheyStood) {
  customer(7);
  customer(8);
  for (double kod : {7, 9}) {
    row("DST", {{"kod", Value(kod, 0)}});
    row("KNTK", {{"rodzaj", Value("O")}, {"kod", Value(kod, 0)}, {"imie", Value("Jan")}});
  }
  struct Case {
    double customer;   // 7: a supplier and a contact person; 8: neither
    double dst, kntk;  // the code each file stands on; 0: past its end
  } cases[] = {{7, 0, 0}, {7, 9, 9}, {8, 0, 0}, {8, 9, 9}, {7, 9, 0}, {8, 0, 9}};
  auto stand = [&](const char* alias, double kod) {
    store::WorkArea& wa = *s().area(alias);
    s().set_order(wa, 0);
    if (kod == 0) {
      s().go_bottom(alias);
      s().skip(1, alias);
      return;
    }
    for (s().go_top(alias); !s().eof(alias) && trade::num(s(), alias, "kod") != kod;)
      s().skip(1, alias);
  };
  s().set_order(*s().area("ODB"), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.customer << " " << c.dst << " " << c.kntk);
    stand("DST", c.dst);
    stand("KNTK", c.kntk);
    const uint32_t dst_at = s().recno("DST"), kntk_at = s().recno("KNTK");
    ASSERT_TRUE(s().seek(*s().area("ODB"), Value(text::str(c.customer, 6))));
    const Panel p = read_panel(cx_, Kind::Customers);
    EXPECT_EQ(p.supplier_possible, c.customer == 8);
    EXPECT_EQ(p.contacts.find("Jan") != std::string::npos, c.customer == 7);
    EXPECT_EQ(s().eof("DST"), c.dst == 0);
    EXPECT_EQ(s().recno("DST"), dst_at);
    EXPECT_EQ(s().eof("KNTK"), c.kntk == 0);
    EXPECT_EQ(s().recno("KNTK"), kntk_at);
    EXPECT_EQ(s().order_number(*s().area("KNTK")), 0);
  }
}

}  // namespace
}  // namespace qel::contractors
