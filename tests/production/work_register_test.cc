// The work-order register: an M1 onto its own work order (line unchanged,
// two documents of one number text with lines -q and +q), an M1 creating
// the target's line, a negative PT, the year of the operation date in the
// number text, the lookups, the document printed and read back, and the
// lock held by another station (nothing written, no number taken, the last
// document kept), for the stock kinds too.
#include "production/register/work_register.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "catalogue/picker/picker_work_cursor.h"
#include "data/errors/err_handle.h"
#include "data/runtime.h"
#include "data/tables/open_table.h"
#include "platform/device/printers.h"
#include "platform/ui/print_destination.h"
#include "platform/vars/var_store.h"
#include "production/production_fixture.h"
#include "shell/services/state.h"
#include "testkit/temp_dir.h"

namespace qel::production {
namespace {

namespace fs = std::filesystem;

// Calls the register directly, without its windows. A test fills the cursor ROB_WP through
// operation_rows, hands a RegisterCall to rej_qorv, and then reads the result twice: the totals on
// the ZLP line through part_of and the written documents through register_column. The cursor is
// refilled whenever the next registration needs other quantities. The last test adds a second
// process that holds a table, to see what a refused registration leaves behind.
const Date kDay = *Date::from_ymd(2024, 3, 5);

class Register : public testing::ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    work_order(1, "ZL/1");
    work_order(2, "ZL/2");
    // Only work order 1 has lines, so the test of a move onto order 2 can see the line being
    // created.
    for (double ind : {10.0, 20.0}) part(1, ind, 10);
  }
  void work_order(double ne, const char* number) {
    row("ZLW", {{"num_ewid", Value(ne, 0)},
                {"data", Value(kDay)},
                {"zlec_qorv", Value(number)},
                {"z_dnia", Value(kDay)}});
  }
  void part(double nrw, double ind, double zam) {
    row("ZLP", {{"num_qorv", Value(nrw, 0)},
                {"dat_qorv", Value(kDay)},
                {"indeks", Value(ind, 0)},
                {"il_zam", Value(zam, 3)}});
  }
  // ROB_WP as the operation window fills it: the lines of work order nrw
  // with the quantities given per item.
  void operation_rows(double nrw, std::map<double, double> q) {
    store::WorkArea* zlp = s().area("ZLP");
    // A failed assertion here ends the helper, not the test that called it.
    ASSERT_TRUE(catalogue::make_cursor(cx_, kOperationCursor, zlp->table->fields()));
    for (s().go_top("ZLP"); !s().eof("ZLP"); s().skip(1, "ZLP")) {
      if (trade::num(s(), "ZLP", "num_qorv") != nrw) continue;
      const double ind = trade::num(s(), "ZLP", "indeks");
      const double rec = s().recno("ZLP");
      row(kOperationCursor, {{"indeks", Value(ind, 0)},
                             {"rekord", Value(rec, 0)},
                             {"ilosc", Value(q.count(ind) ? q[ind] : 0, 3)}});
    }
  }
  // Only the operation date can be varied; the other dates stay kDay, so the year in a number text
  // shows which date it came from.
  RegisterCall call(const char* tp, double nrw2 = 0, Date dat = kDay) {
    RegisterCall c;
    c.tp = tp;
    c.dat = dat;
    c.dok = "ZAM-7";
    c.zdat = kDay;
    c.ops = "uwaga";
    c.nrw = 1;
    c.dtw = kDay;
    c.nrw2 = nrw2;
    if (nrw2) c.dtw2 = kDay;
    return c;
  }
  double part_of(double nrw, double ind, const char* field) {
    if (!trade::seek_in(s(), "ZLP", 4, Value(text::str(nrw, 6) + text::str(ind, 8)))) return -1;
    return trade::num(s(), "ZLP", field);
  }
  // The register's tables as another reader sees them.
  std::vector<double> register_column(const char* table, const char* field) {
    std::vector<double> out;
    // Area 0 stands for a free work area, so the table opens beside those in use, under an alias
    // of its own.
    s().select(0);
    data::DbcRequest r;
    r.baza = "QEL";
    r.a_plik = table;
    r.ali = "RD";
    // A table that does not open gives an empty list, which the comparisons with expected rows
    // then report.
    if (!data::open_dbc(cx_, r)) return out;
    out = numbers("RD", field);
    // Closed again so that the next call can use the alias RD.
    s().close(s().area_of("RD"));
    return out;
  }
};

TEST_F(Register, AMoveOntoItsOwnWorkOrderLeavesTheLineAndWritesTwoDocuments) {
  operation_rows(1, {{10, 3}});
  ASSERT_TRUE(rej_qorv(cx_, call("M1", 1)));
  EXPECT_EQ(part_of(1, 10, "il_mm1"), 0) << "lowered and raised by 3";
  // The line total of 0 alone would also fit a move that did nothing; the two rows -3 and 3 show
  // that both sides were written.
  EXPECT_EQ(register_column("OBR_QORV", "ilosc"), (std::vector<double>{-3, 3}));
  EXPECT_EQ(register_column("REJ_QORV", "num_ewid"), (std::vector<double>{1, 2}));
  EXPECT_EQ(var("glob_ne"), 1) << "the source-side document";
  EXPECT_EQ(s().area(91), nullptr) << "the register's tables closed again";
}

TEST_F(Register, AMoveCreatesTheTargetsLineAndAConfirmationMayBeNegative) {
  operation_rows(1, {{20, 4}});
  ASSERT_TRUE(rej_qorv(cx_, call("M1", 2)));
  EXPECT_EQ(part_of(1, 20, "il_mm1"), -4);
  EXPECT_EQ(part_of(2, 20, "il_mm1"), 4);
  // The created line has nothing ordered; it exists just to carry the 4 pieces moved in.
  EXPECT_EQ(part_of(2, 20, "il_zam"), 0);
  operation_rows(1, {{10, -2}});
  // A date of the previous year, unlike the order's 2024, which the number text is checked against
  // below.
  ASSERT_TRUE(rej_qorv(cx_, call("PT", 0, *Date::from_ymd(2023, 12, 30))));
  EXPECT_EQ(part_of(1, 10, "il_pot"), -2);
  EXPECT_EQ(register_column("OBR_QORV", "ilosc").back(), -2);
  const struct {
    const char* tp;
    const char* field;
  } kinds[] = {{"WD", "il_wyd"}, {"ZW", "il_zwr"}, {"M2", "il_mm2"}};
  for (const auto& k : kinds) {
    // 1.5 also checks that a fraction of a piece passes through to the line.
    operation_rows(1, {{10, 1.5}});
    ASSERT_TRUE(rej_qorv(cx_, call(k.tp))) << k.tp;
    EXPECT_EQ(part_of(1, 10, k.field), 1.5) << k.tp;
  }
  // Lookups of the PT document.
  s().select(91);
  data::DbcRequest r;
  r.baza = "QEL";
  r.a_plik = "REJ_QORV";
  r.ali = "REJW";
  ASSERT_TRUE(data::open_dbc(cx_, r));
  // Record 3 is the PT document: the M1 before it took records 1 and 2, one for each side.
  s().go(3, "REJW");
  const double ne = trade::num(s(), "REJW", "num_ewid");
  // The lookup takes the registration time beside number and date, so it is read from the record
  // itself.
  const DateTime tm = trade::val(s(), "REJW", "time_rej").datetime();
  const Date d = *Date::from_ymd(2023, 12, 30);
  // Cutting the first five characters drops the digits of the counter and leaves the year and the
  // suffix.
  EXPECT_EQ(fun_rejw(cx_, ne, d, tm, "D").substr(5), "/23/QOR") << "the operation date's year";
  EXPECT_EQ(fun_rejw(cx_, ne, d, tm, "DK"), "ZAM-7");
  // The comment comes back at its full width of 100: five letters and 95 blanks.
  EXPECT_EQ(fun_rejw(cx_, ne, d, tm, "K"), "uwaga" + std::string(95, ' '));
  EXPECT_EQ(fun_rejw(cx_, 99, kDay, tm, "K"), "???");
  // Record 1 is the source side of the move to order 2, whose number and date are added to the
  // comment.
  s().go(1, "REJW");
  EXPECT_EQ(fun_rejw(cx_, 1, kDay, trade::val(s(), "REJW", "time_rej").datetime(), "K"),
            "uwaga   wg zlec.ZL/2 24.03.05");
  EXPECT_EQ(pok_qorv(cx_, 2, kDay), "ZL/2      ");
  EXPECT_EQ(pok_qorv(cx_, 9, kDay), "???");
}

TEST_F(Register, TheDocumentIsPrinted) {
  operation_rows(1, {{10, 2}, {20, 5}});
  ASSERT_TRUE(rej_qorv(cx_, call("WD")));
  shell::services::state(cx_).printers =
      std::make_shared<device::FixedPrinterList>(std::vector<device::PrinterInfo>{});
  testkit::TempDir out;
  // The destination is supplied before printing starts, since druk_qorv asks for it before it
  // returns.
  dialogs->reply(ui::pdf_destination(out / "wd.pdf"));
  // No document is passed in: the one just registered is printed.
  ASSERT_TRUE(druk_qorv(cx_));
  std::string text;
  testkit::run_command("pdftotext -layout " + (out / "wd.pdf").string() + " -", &text);
  EXPECT_NE(text.find("DOKUMENT WD nr 00001/24/QOR"), std::string::npos) << text;
  EXPECT_NE(text.find("ZL/1"), std::string::npos);
  EXPECT_NE(text.find("Blat"), std::string::npos);
  // The printout has a decimal comma, and 5,000 is the quantity of item 20.
  EXPECT_NE(text.find("5,000"), std::string::npos);
}

// Another station holds the lock: a child process with warehouse 1's DUMMY open exclusively.
TEST_F(Register, WithTheLockHeldElsewhereNothingIsRegistered) {
  operation_rows(1, {{10, 1}});
  // One registration succeeds first, so that there is a last document, a counter and a line total
  // to compare with afterwards.
  ASSERT_TRUE(rej_qorv(cx_, call("PT")));
  const Value before = cx_.vars->get("glob_tm");
  // Two marker files carry the signals: the child creates "held" once it has the table, and the
  // test creates "stop" to let it go.
  const fs::path held = dir_.path() / "held", stop = dir_.path() / "stop";
  const pid_t pid = fork();
  if (pid == 0) {
    // The child builds a context and session of its own, so it acts as a separate station rather
    // than through the session copied by fork.
    Context other;
    other.set_data_dir(dir_.path());
    vars::attach_vars(other);
    store::attach_session(other);
    data::install_error_handler(other);
    data::DbcRequest r;
    r.baza = "MAG_01\\QEL_01";
    r.a_plik = "MAG_01\\DUMMY";
    r.stato = "E";
    r.ali = "DUMMY";
    // _exit ends the child without running the cleanup it inherited from the test process. If the
    // open fails, "held" never appears and the wait below runs out.
    if (!data::open_dbc(other, r)) _exit(3);
    std::ofstream(held) << "x";
    // At most 400 waits of 50 ms, 20 seconds; after that the child ends by itself and the lock
    // goes with it, even if "stop" never comes.
    for (int i = 0; i < 400 && !fs::exists(stop); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    _exit(0);
  }
  for (int i = 0; i < 400 && !fs::exists(held); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists(held));
  ASSERT_TRUE(trade::seek_in(s(), "NPR", 1, Value(text::str(1, 2))));
  // Read while the lock is held, to be compared once the three attempts are over.
  const double counter = trade::num(s(), "NPR", "num_pt");
  // PZ and RW are the stock kinds; they have to refuse just as PT does.
  for (const char* tp : {"PT", "PZ", "RW"}) EXPECT_FALSE(rej_qorv(cx_, call(tp))) << tp;
  std::ofstream(stop) << "x";
  int status = 0;
  // Waits for the child to end, so the table is released before the final checks; status 0 shows
  // that it had opened the table.
  waitpid(pid, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Sought again, because the attempts may have moved the record pointer of NPR.
  ASSERT_TRUE(trade::seek_in(s(), "NPR", 1, Value(text::str(1, 2))));
  EXPECT_EQ(trade::num(s(), "NPR", "num_pt"), counter) << "no number taken";
  EXPECT_EQ(register_column("REJ_QORV", "num_ewid").size(), 1u);
  // Still the 1 from the first PT; the refused one added nothing.
  EXPECT_EQ(part_of(1, 10, "il_pot"), 1);
  EXPECT_EQ(cx_.vars->get("glob_tm").datetime(), before.datetime()) << "the last document kept";
  EXPECT_EQ(trade::var_text(cx_, "mag_pth"), "MAG_01");
}

}  // namespace
}  // namespace qel::production
