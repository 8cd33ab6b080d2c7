// The history of an item on a work order: a move of 3 from one work order
// to another seen from both sides, a quantity of three decimals shown with
// two, lines of another work order or date left out, the caption, and a
// long list opening near its end.
#include "production/history/zlec_wpob_window.h"

#include <QTest>

#include "platform/ui/grid_view.h"
#include "production/work_order_fixture.h"
#include "testkit/qelsh_run.h"

namespace qel::production {
namespace {

using testing::kOrderDay;

class ZlecWpob : public testing::WorkOrderTest {
 protected:
  void registered(const char* tp, double q, double nrw2 = 0) {
    operation_rows(1, {{10, q}});
    ASSERT_TRUE(rej_qorv(cx_, call(tp, nrw2)));
  }
  std::vector<std::vector<std::string>> shown(ZlecWpobWindow& w) {
    std::vector<std::vector<std::string>> out;
    QAbstractItemModel* m = w.grid()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
      out.emplace_back();
      for (int c = 0; c < m->columnCount(); ++c)
        out.back().push_back(m->data(m->index(r, c)).toString().toStdString());
    }
    return out;
  }
};

TEST_F(ZlecWpob, AMoveSeenFromBothWorkOrders) {
  registered("M1", 3, 2);
  registered("PT", 2.346);
  // The work order's other date: not this line.
  operation_rows(1, {{10, 5}});
  RegisterCall other = call("WD");
  other.dtw = *Date::from_ymd(2024, 3, 6);
  ASSERT_TRUE(rej_qorv(cx_, other));
  const struct {
    double nrw;
    std::vector<std::vector<std::string>> rows;
  } sides[] = {
      {1,
       {{"2024.03.05", "-3.00", "M1", "00001/24/QOR", "ZAM-7", "uwaga   wg zlec.ZL/2 24.03.05"},
        {"2024.03.05", "2.35", "PT", "00001/24/QOR", "ZAM-7", "uwaga"}}},
      {2, {{"2024.03.05", "3.00", "M1", "00001/24/QOR", "ZAM-7", "uwaga   wg zlec.ZL/1 24.03.05"}}},
  };
  for (const auto& side : sides) {
    SCOPED_TRACE(side.nrw);
    ZlecWpobWindow w(cx_, 10, side.nrw, kOrderDay);
    w.open_modal();
    EXPECT_EQ(text::rtrim(w.windowTitle().toStdString()),
              " Historia obrotów na indeksie: [10]    BL" + std::string(18, ' ') + "   Blat");
    EXPECT_EQ(shown(w), side.rows);
    EXPECT_EQ(s().area(kLinesArea), nullptr) << "the lines' table closed after reading";
    ASSERT_NE(s().area(kRegisterArea), nullptr);
    w.release();
    EXPECT_EQ(s().area(kRegisterArea), nullptr) << "closing closes the register";
  }
}

TEST_F(ZlecWpob, ALongListOpensNearItsEndAndAnEmptyOneHasItsCaption) {
  {
    ZlecWpobWindow w(cx_, 20, 1, kOrderDay);
    w.open_modal();
    EXPECT_EQ(w.grid()->model()->rowCount(), 0);
    EXPECT_TRUE(w.windowTitle().startsWith(" Historia obrotów na indeksie: [20]"));
    w.release();
  }
  for (int i = 0; i < 25; ++i) registered("PT", 0.1);
  ZlecWpobWindow w(cx_, 10, 1, kOrderDay);
  w.open_modal();
  EXPECT_EQ(w.grid()->model()->rowCount(), 25);
  EXPECT_EQ(w.grid()->current_row(), 4);
  w.release();
}

// Both windows are classes of the shell: the entry on ZLC_PART's current
// row, the history with its three arguments.
TEST_F(ZlecWpob, BothWindowsAreCreatedFromQelsh) {
  registered("WD", 2);
  s().close_all();
  const std::string script =
      "has_user = 'JK'\nhas_status = 'A'\nmag_akt = 1\n? open_all()\n? open_mag(1, .F.)\n"
      "SELECT ZLP\nGO TOP\no = CREATEOBJECT('zlec_qoro', 'WD')\n? o.pole_typ.Value\n"
      "? o.bt_dr.Enabled\n? o.bt_zlc.Visible\n? RECCOUNT('ROB_WP')\n"
      "h = CREATEOBJECT('zlec_wpob', 10, 1, {^2024-03-05})\n? LEFT(h.Caption, 35)\n";
  const auto r = testkit::run_qelsh(QEL_QELSH, dir_.path(), "", script, true);
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_NE(r.out.find(".T.\n.T.\nWD\n.F.\n.F.\n2\n Historia obrotów na indeksie: [10]"),
            std::string::npos)
      << r.out << r.err;
}

}  // namespace
}  // namespace qel::production
