// The time-stamp repair of option 2 on data of an older version: documents
// without a stamp get one from their registration date and time, their
// movements and headers inherit it, other headers of the warehouse get
// midnight of their date.
#include <gtest/gtest.h>

#include "data/maintenance/check_sys.h"
#include "data_fixture.h"

namespace qel::data {
namespace {

using Fields = std::vector<std::pair<std::string, Value>>;

class Stamps : public testing::DataTest {
 protected:
  Stamps() { cx_.vars->declare("test_moto", Value(true)); }

  void add(const std::string& table, const Fields& values) {
    auto t = store::Table::open(data_file(cx_, table + ".DBF"), store::OpenMode::Exclusive,
                                cx_.errors());
    ASSERT_TRUE(t && t->append_blank()) << table;
    for (const auto& [name, v] : values) ASSERT_TRUE(t->replace(t->field_index(name), v)) << name;
  }
  // Field `name` of record `r`.
  Value get(const std::string& table, uint32_t r, const std::string& name) {
    auto t =
        store::Table::open(data_file(cx_, table + ".DBF"), store::OpenMode::Shared, cx_.errors());
    if (!t || !t->read(r)) return Value();
    return t->get(t->field_index(name));
  }
  static Value D(int y, int m, int d) { return Value(*Date::from_ymd(y, m, d)); }
  static DateTime T(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return *DateTime::from_parts(y, mo, d, h, mi, s);
  }
};

TEST_F(Stamps, OlderDocumentsGetTheirStamps) {
  check_sys(cx_, 2);
  runtime(cx_).ended = false;
  // Register: a receipt, a sale whose kind comes from its movement, and a
  // document without registration date or movements.
  add("MAG_01/REJESTR", {{"NUM_EWID", Value(1)},
                         {"DATA", D(2023, 5, 2)},
                         {"DATA_REJ", D(2023, 5, 2)},
                         {"GODZINA", Value("10:15:20")},
                         {"RODZAJ", Value("PZ")}});
  add("MAG_01/REJESTR", {{"NUM_EWID", Value(2)},
                         {"DATA", D(2023, 5, 1)},
                         {"DATA_REJ", D(2023, 5, 1)},
                         {"GODZINA", Value("09:00:00")}});
  add("MAG_01/REJESTR", {{"NUM_EWID", Value(3)}, {"DATA", D(2023, 5, 3)}});
  add("MAG_01/OBROTY", {{"NUM_EWID", Value(1)}, {"DATA", D(2023, 5, 2)}, {"RODZAJ", Value("PZ")}});
  add("MAG_01/OBROTY", {{"NUM_EWID", Value(1)}, {"DATA", D(2023, 5, 2)}, {"RODZAJ", Value("WZ")}});
  add("MAG_01/OBROTY", {{"NUM_EWID", Value(2)}, {"DATA", D(2023, 5, 1)}, {"RODZAJ", Value("FV")}});
  add("MAG_01/OBROTY", {{"NUM_EWID", Value(2)}, {"DATA", D(2023, 5, 1)}});
  add("MAG_01/OBROTY", {{"NUM_EWID", Value(2)}, {"DATA", D(2023, 5, 1)}, {"RODZAJ", Value("FK")}});
  add("FAKTURY", {{"MAGAZYN", Value(1)}, {"NUM_EWID", Value(2)}, {"DATA", D(2023, 5, 1)}});
  add("FAK_DEW", {{"MAGAZYN", Value(1)}, {"NUM_EWID", Value(2)}, {"DATA", D(2023, 5, 1)}});
  add("DOSTAWY", {{"MAGAZYN", Value(1)}, {"NUM_EWID", Value(1)}, {"DATA", D(2023, 5, 2)}});
  add("DOSTAWY", {{"MAGAZYN", Value(1)}, {"NUM_EWID", Value(9)}, {"DATA", D(2023, 5, 4)}});
  add("DOSTAWY", {{"MAGAZYN", Value(2)}, {"NUM_EWID", Value(9)}, {"DATA", D(2023, 5, 4)}});

  dialogs_->clear();
  const DateTime started = clock_->now();
  check_sys(cx_, 2);
  ASSERT_EQ(ends_, 2);

  const DateTime receipt = T(2023, 5, 2, 10, 15, 20), sale = T(2023, 5, 1, 9, 0, 0);
  EXPECT_EQ(get("MAG_01/REJESTR", 1, "TIME_REJ").datetime(), receipt);
  EXPECT_EQ(get("MAG_01/REJESTR", 2, "TIME_REJ").datetime(), sale);
  EXPECT_EQ(get("MAG_01/REJESTR", 2, "RODZAJ").text(), "FV");
  // No registration date: the time of the repair.
  EXPECT_EQ(get("MAG_01/REJESTR", 3, "TIME_REJ").datetime(), started);
  EXPECT_EQ(get("MAG_01/REJESTR", 3, "RODZAJ").text(), "X0");

  EXPECT_EQ(get("MAG_01/OBROTY", 1, "TIME_REJ").datetime(), receipt);
  EXPECT_TRUE(get("MAG_01/OBROTY", 2, "TIME_REJ").datetime().empty()) << "another kind";
  EXPECT_EQ(get("MAG_01/OBROTY", 3, "TIME_REJ").datetime(), sale);
  EXPECT_EQ(get("MAG_01/OBROTY", 4, "TIME_REJ").datetime(), sale);
  EXPECT_EQ(get("MAG_01/OBROTY", 4, "RODZAJ").text(), "FV");
  EXPECT_EQ(get("MAG_01/OBROTY", 5, "TIME_REJ").datetime(), sale) << "both kinds begin with F";

  EXPECT_EQ(get("FAKTURY", 1, "TIME_REJ").datetime(), sale);
  EXPECT_EQ(get("FAK_DEW", 1, "TIME_REJ").datetime(), sale);
  EXPECT_EQ(get("DOSTAWY", 1, "TIME_REJ").datetime(), receipt);
  EXPECT_EQ(get("DOSTAWY", 2, "TIME_REJ").datetime(), T(2023, 5, 4)) << "midnight of its date";
  EXPECT_TRUE(get("DOSTAWY", 3, "TIME_REJ").datetime().empty()) << "another warehouse";
}

TEST_F(Stamps, StampedDataIsLeftAlone) {
  check_sys(cx_, 2);
  runtime(cx_).ended = false;
  add("FAKTURY", {{"MAGAZYN", Value(1)},
                  {"NUM_EWID", Value(2)},
                  {"DATA", D(2023, 5, 1)},
                  {"TIME_REJ", Value(T(2023, 5, 1, 8))}});
  add("DOSTAWY", {{"MAGAZYN", Value(1)}, {"NUM_EWID", Value(9)}, {"DATA", D(2023, 5, 4)}});
  check_sys(cx_, 2);
  EXPECT_TRUE(get("DOSTAWY", 1, "TIME_REJ").datetime().empty())
      << "the first sales header has its stamp: no repair";
}

}  // namespace
}  // namespace qel::data
