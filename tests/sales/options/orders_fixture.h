// Customers' order positions of warehouse 1 with their headers, goods and
// stock cards, for the lists of orders ready for sale and to invoice.
#pragma once
#include <string>
#include <vector>

#include "options_fixture.h"
#include "platform/text/format.h"

namespace qel::sales::testing {

// Fills the order tables that the list tests start from and reads them back. A test normally adds
// goods with stock(), an order with header() and its lines with position(), whose record number
// then serves field(), status() and stamped(). Header and lines share the number, day_ and, by
// default, the hour 10:00. The clock is set to 6 May 2024, four days after day_, so the orders lie
// in the past. The readers move the current record of the table they read.
class OrdersTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    clock_->set(*DateTime::from_parts(2024, 5, 6, 10, 0, 0));
  }
  // An order header of warehouse 1.
  void header(double ewid, double zamowienie, const char* godz = "10:00") {
    ASSERT_TRUE(s().append_blank("ZMA_O"));
    s().replace("ZMA_O", {{"magazyn", Value(1)},
                          {"num_ewid", Value(ewid, 0)},
                          {"data", Value(day_)},
                          {"godzina", Value(godz)},
                          {"zamowienie", Value(zamowienie, 0)}});
  }
  // An open position; returns its record number.
  uint32_t position(double kod, double ind, double ilosc, double real, double rez, double ewid,
                    const trade::Fields& more = {}) {
    trade::Fields f = {
        {"kontrahent", Value(kod, 0)},  {"indeks", Value(ind, 0)},     {"ilosc", Value(ilosc, 3)},
        {"realizacja", Value(real, 3)}, {"rezerwacja", Value(rez, 3)}, {"num_ewid", Value(ewid, 0)},
        {"data", Value(day_)},          {"godzina", Value("10:00")},   {"status", Value(" ")}};
    // The caller's fields go in after the defaults, so a field given again stands later in the
    // list than its default.
    f.insert(f.end(), more.begin(), more.end());
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(s().append_blank("ZMP_O"));
    s().replace("ZMP_O", f);
    return s().recno("ZMP_O");
  }
  void stock(double ind, double stan, double stan_dp, const char* lokal = "A-01") {
    // Writes both the goods entry and its stock card; the price 12.5 set here is what the order
    // lists show.
    goods(ind, {{"nazwa", Value("Towar " + trade::int_text(ind))},
                {"kod_prod", Value("KP-" + trade::int_text(ind))},
                {"jedn_miary", Value("szt")},
                {"vat", Value(23)}});
    card(ind, {{"stan", Value(stan, 3)},
               {"stan_dp", Value(stan_dp, 3)},
               {"lokal", Value(lokal)},
               {"cenas", Value(12.5, 4)},
               {"vat", Value(23)}});
  }
  double field(uint32_t rec, const char* f) {
    s().go(rec, "ZMP_O");
    return trade::num(s(), "ZMP_O", f);
  }
  std::string status(uint32_t rec) {
    s().go(rec, "ZMP_O");
    return trade::txt(s(), "ZMP_O", "status");
  }
  bool stamped(uint32_t rec) {
    s().go(rec, "ZMP_O");
    const Value t = trade::val(s(), "ZMP_O", "time_stamp");
    return t.is_datetime() && !t.datetime().empty();
  }
  // Every row of an alias as "field=value" texts, to compare tables before and after.
  std::vector<std::string> rows(const char* alias) {
    // Takes the fields from the table's own definition, so a change in any column shows up, as
    // does an added, missing or moved row. The alias is left past its last row.
    std::vector<std::string> out;
    for (bool m = s().go_top(alias); m && !s().eof(alias); m = s().skip(1, alias)) {
      std::string r;
      for (const store::FieldDef& fd : s().area(alias)->table->fields())
        r += shown(trade::val(s(), alias, fd.name)) + "|";
      out.push_back(r);
    }
    return out;
  }
  static std::string shown(const Value& v) {
    // Four decimals are kept, so a smaller difference between two numbers would go unnoticed. A
    // value of none of these types becomes an empty text.
    if (v.is_number()) return text::str(v.number(), 20, 4);
    if (v.is_date()) return text::dtoc(v.date());
    if (v.is_datetime()) return text::ttoc(v.datetime());
    if (v.is_logical()) return v.logical() ? "T" : "F";
    return v.is_text() ? v.text() : std::string();
  }
  // OZM as "kod:il_poz/il_rez".
  std::vector<std::string> listed() {
    // For example "7:5/3" is customer 7 with five open lines, three of them ready.
    std::vector<std::string> out;
    for (bool m = s().go_top("OZM"); m && !s().eof("OZM"); m = s().skip(1, "OZM"))
      out.push_back(trade::int_text(trade::num(s(), "OZM", "kod")) + ":" +
                    trade::int_text(trade::num(s(), "OZM", "il_poz")) + "/" +
                    trade::int_text(trade::num(s(), "OZM", "il_rez")));
    return out;
  }
  Date day_ = *Date::from_ymd(2024, 5, 2);
};

}  // namespace qel::sales::testing
