// Writes into the production system's tables: made after the car-service
// database was opened last, they reach the production tables all the same,
// whose tags follow their stored keys and FOR clauses;
// a record whose key of a tag the production system made cannot be
// computed, and a number too wide for its field, are refused with nothing
// written.
#include "production/database/jux_tables.h"

#include "data/open/siblings.h"
#include "production/orders/order_actions.h"
#include "production/production_fixture.h"
#include "service/tables/car_service_tables.h"

namespace qel::production {
namespace {

class JuxTables : public testing::ProductionTest {};

TEST_F(JuxTables, AfterTheCarServiceTablesTheProductionOnesAreWritten) {
  order(7);
  ASSERT_TRUE(holds_jux_table(cx_, "ZLC"));
  ASSERT_TRUE(service::make_car_service_database(cx_, dir_.path() / "vud"));
  ASSERT_TRUE(data::open_vud(cx_, "vud"));
  ASSERT_FALSE(holds_jux_table(cx_, "ZLC")) << "the car-service orders under ZLC";
  dialogs->answer(ui::Answer::Yes);
  ASSERT_TRUE(close_order(cx_, 7));
  for (const char* a : {"ZLC", "ZLO", "REZ", "LRW"}) EXPECT_TRUE(holds_jux_table(cx_, a)) << a;
  ASSERT_TRUE(trade::seek_in(s(), "ZLC", 2, Value(text::str(7, 6))));
  EXPECT_EQ(trade::txt(s(), "ZLC", "status"), "Z");
  EXPECT_FALSE(trade::seek_in(s(), "ZLC", 1, Value(text::str(7, 6))))
      << "left out of the active orders' tag by its stored FOR clause";
}

TEST_F(JuxTables, ARecordWithoutAKeyOrTooWideIsRefused) {
  // A tag of the production system whose key fails for a high priority.
  s().close(s().area_of("ZLC"));
  store::UseOptions uo;
  uo.mode = store::OpenMode::Exclusive;
  s().select(0);
  ASSERT_TRUE(s().use(dir_.path() / "jux" / "ZLECENIA.DBF", uo));
  ASSERT_TRUE(s().index_on(*s().cur(), "ZLEC5", "STR(zlecenie,6)+IIF(priorytet>5,1,'x')", ""));
  s().close(s().current());
  ASSERT_TRUE(data::open_jux(cx_, "jux"));
  order(8, "N", {{"priorytet", Value(2, 0)}, {"suma_rw", Value(10, 2)}});
  ASSERT_TRUE(trade::seek_in(s(), "ZLC", 2, Value(text::str(8, 6))));
  const struct {
    const char* field;
    Value v;
    bool written;
  } cases[] = {
      {"priorytet", Value(9, 0), false},
      {"suma_rw", Value(1e15, 2), false},
      {"priorytet", Value(4, 0), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    const double before = trade::num(s(), "ZLC", c.field);
    EXPECT_EQ(jux_replace(cx_, "ZLC", {{c.field, c.v}}), c.written);
    s().refresh_record("ZLC");
    EXPECT_EQ(trade::num(s(), "ZLC", c.field), c.written ? c.v.number() : before);
  }
  std::string told;
  for (const ui::Shown& m : dialogs->shown()) told += m.text + "\n";
  EXPECT_NE(told.find("ZLEC5"), std::string::npos) << told;
}

}  // namespace
}  // namespace qel::production
