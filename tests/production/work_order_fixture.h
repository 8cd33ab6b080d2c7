// Work orders 1 and 2 of one entry date, work order 1 with lines of the
// items 10 and 20 (10 ordered each), and the operation window's cursor
// ROB_WP filled as the window fills it: what the register's callers give it.
#pragma once
#include <map>

#include "catalogue/picker/picker_work_cursor.h"
#include "production/production_fixture.h"
#include "production/register/work_register.h"

namespace qel::production::testing {

// Seeds one work-order data set before each test and builds the two inputs of a registration, the
// cursor rows and the call. SetUp writes the orders and lines first, because operation_rows reads
// the lines of ZLP to fill the cursor. Orders, lines and calls share kOrderDay, so their dates
// agree.
inline const Date kOrderDay = *Date::from_ymd(2024, 3, 5);

class WorkOrderTest : public ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    work_order(1, "ZL/1");
    work_order(2, "ZL/2");
    // Work order 2 gets no lines, so a move onto it starts without a target line.
    for (double ind : {10.0, 20.0}) part(1, ind, 10);
  }
  void work_order(double ne, const char* number) {
    row("ZLW", {{"num_ewid", Value(ne, 0)},
                {"data", Value(kOrderDay)},
                {"zlec_qorv", Value(number)},
                {"z_dnia", Value(kOrderDay)}});
  }
  void part(double nrw, double ind, double zam, store::Fields more = {}) {
    store::Fields f = {{"num_qorv", Value(nrw, 0)},
                       {"dat_qorv", Value(kOrderDay)},
                       {"indeks", Value(ind, 0)},
                       {"il_zam", Value(zam, 3)}};
    f.insert(f.end(), more.begin(), more.end());
    row("ZLP", f);
  }
  void operation_rows(double nrw, std::map<double, double> q) {
    store::WorkArea* zlp = s().area("ZLP");
    ASSERT_TRUE(catalogue::make_cursor(cx_, kOperationCursor, zlp->table->fields()));
    for (s().go_top("ZLP"); !s().eof("ZLP"); s().skip(1, "ZLP")) {
      if (trade::num(s(), "ZLP", "num_qorv") != nrw) continue;
      const double ind = trade::num(s(), "ZLP", "indeks");
      // A line whose item is absent from q still gets a row, with 0: q = {10: 3} gives 10 with 3
      // and 20 with 0. rekord ties the row to its ZLP record.
      row(kOperationCursor, {{"indeks", Value(ind, 0)},
                             {"rekord", Value(static_cast<double>(s().recno("ZLP")), 0)},
                             {"ilosc", Value(q.count(ind) ? q[ind] : 0, 3)}});
    }
  }
  RegisterCall call(const char* tp, double nrw2 = 0) {
    RegisterCall c;
    c.tp = tp;
    c.dat = kOrderDay;
    c.dok = "ZAM-7";
    c.zdat = kOrderDay;
    c.ops = "uwaga";
    c.nrw = 1;
    c.dtw = kOrderDay;
    c.nrw2 = nrw2;
    if (nrw2) c.dtw2 = kOrderDay;
    return c;
  }
  // Seeks by order number in six places and item in eight; -1 means that no line has this key.
  double part_of(double nrw, double ind, const char* field) {
    if (!trade::seek_in(s(), "ZLP", 4, Value(text::str(nrw, 6) + text::str(ind, 8)))) return -1;
    return trade::num(s(), "ZLP", field);
  }
};

}  // namespace qel::production::testing
