// The print cursor DOK_DR, the order of its lines by std_param, and the VAT
// footer written from its lines.
#include "trade/documents/print_cursor.h"

#include <array>

#include "platform/store/field.h"
#include "platform/vars/array.h"
#include "trade_fixture.h"

namespace qel::trade {
namespace {

class PrintCursor : public testing::TradeTest {
 protected:
  // A cursor SRC with its lines (kod_prod, nazwa, status), the current area elsewhere.
  void source(const std::vector<std::array<const char*, 3>>& lines) {
    store::Structure st;
    for (const char* f : {"KOD_PROD,C,20", "NAZWA,C,50", "STATUS,C,1"}) {
      store::FieldDef d;
      ASSERT_TRUE(store::parse_field_line(f, d));
      st.push_back(d);
    }
    s().select(0);
    ASSERT_TRUE(s().create_cursor("SRC", st));
    for (const auto& [kod, nazwa, status] : lines) {
      ASSERT_TRUE(s().append_blank("SRC"));
      ASSERT_TRUE(s().replace(
          "SRC", {{"kod_prod", Value(kod)}, {"nazwa", Value(nazwa)}, {"status", Value(status)}}));
    }
    s().select(s().area_of("CN"));
  }
  std::string column(const char* field) {
    std::string out;
    for (bool more = s().go_top(kPrintCursor); more && !s().eof(kPrintCursor);
         more = s().skip(1, kPrintCursor))
      out += text::alltrim(txt(s(), kPrintCursor, field)) + ";";
    return out;
  }
};

TEST_F(PrintCursor, TheLinesOrderByTheirPositionOfStdParam) {
  struct Case {
    const char* std_param;
    const char* invoice;  // position 3, otherwise "Z"
    const char* stock2;   // position 2
  };
  const Case cases[] = {
      {"0010", "kod_prod", "STR(indeks, 8)"},
      {"0120", "lokal + kod_prod", "kod_prod"},
      {"0230", "nazwa", "UPPER(lokal) + kod_prod"},
      {"0340", "STR(indeks,8)", "nazwa"},
      {"0050", "Z", "STR(indeks, 8)"},
      {"", "Z", "STR(indeks, 8)"},  // shorter than the position
  };
  for (const Case& c : cases) {
    cx_.vars->set("std_param", Value(c.std_param));
    EXPECT_STREQ(print_line_key(cx_, "Z"), c.invoice) << c.std_param;
    EXPECT_STREQ(stock_line_key(cx_, 2), c.stock2) << c.std_param;
  }
  cx_.vars->set("std_param", Value("05"));
  EXPECT_EQ(print_line_key(cx_, nullptr), nullptr);
}

TEST_F(PrintCursor, CopiesTheKeptRowsInTheAskedOrderAndLeavesTheAreaAlone) {
  source({{"B2", "Wahacz", ""}, {"A1", "Amortyzator", "K"}, {"C3", "Drążek", ""}});
  const int area = s().current();
  store::Structure fields = s().area("SRC")->table->fields();
  store::FieldDef extra;
  ASSERT_TRUE(store::parse_field_line("LICZ_PORZ,N,5", extra));
  fields.push_back(extra);
  auto kept = [&] { return text::alltrim(txt(s(), "SRC", "status")) != "K"; };
  ASSERT_TRUE(fill_print_cursor(cx_, "SRC", fields, kept, "nazwa"));
  EXPECT_EQ(s().current(), area);
  EXPECT_EQ(column("nazwa"), "Drążek;Wahacz;");
  s().go_top(kPrintCursor);
  EXPECT_DOUBLE_EQ(num(s(), kPrintCursor, "licz_porz"), 0) << "a field the source lacks is blank";
  // Made afresh: the rows of an earlier cursor are gone, every row kept, as entered.
  ASSERT_TRUE(fill_print_cursor(cx_, "SRC", fields, {}, nullptr));
  EXPECT_EQ(column("kod_prod"), "B2;A1;C3;");
  close_print_cursor(cx_);
  EXPECT_EQ(s().area_of(kPrintCursor), 0);
}

TEST_F(PrintCursor, TheFooterIsWrittenFromTheLines) {
  set_vat_footer(cx_, {{23, 100, 0}, {8, 50, 0}, {23, 10, 0}}, 'N');
  EXPECT_EQ(cx_.vars->get("vat_tr_typ").text(), "N");
  EXPECT_DOUBLE_EQ(cx_.vars->get("vat_tr_lp").number(), 3);
  EXPECT_DOUBLE_EQ(cx_.vars->get("vat_sum_netto").number(), 160);
  EXPECT_DOUBLE_EQ(cx_.vars->get("vat_sum_vat").number(), 29.3);  // 25.30 + 4.00
  set_vat_footer(cx_, {{23, 100, 22.99}}, 'S');
  EXPECT_DOUBLE_EQ(cx_.vars->get("vat_sum_vat").number(), 22.99);
  set_vat_footer(cx_, {}, 'N');
  EXPECT_DOUBLE_EQ(cx_.vars->get("vat_tr_lp").number(), 0);
  EXPECT_DOUBLE_EQ(cx_.vars->get("vat_sum_netto").number(), 0);
}

}  // namespace
}  // namespace qel::trade
