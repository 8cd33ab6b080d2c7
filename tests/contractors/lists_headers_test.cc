// A supplier's document lists (an unpaid document shows its whole value),
// the customer-relation records copied into TCR by status and filters, and
// the removal of a stray sales header.
#include <sys/wait.h>
#include <unistd.h>
#include "contractors/card/crm_records.h"

#include <functional>
#include <memory>

#include "contractors/contractors_fixture.h"
#include "contractors/pickers/document_lists.h"
#include "contractors/pickers/panel.h"
#include "contractors/pickers/upkeep.h"
#include "platform/vars/var_store.h"

namespace qel::contractors {
namespace {

class Lists : public testing::ContractorsTest {};

TEST_F(Lists, SupplierUnpaidDocumentShowsItsWholeValueAndTheSwitchKeepsListsEmpty) {
  const Date today = clock_->today();
  // 200 of 500 is paid, yet the unpaid list shows 500: for suppliers payments decide whether a
  // document is listed, not the value shown. Days count from the due date to today, so a date
  // three days ahead gives -3.
  row("DOST", {{"dostawca", Value(5)},
               {"dokument", Value("FV 12/2024")},
               {"data", Value(today)},
               {"termin", Value(today.plus_days(3))},
               {"wartosc_z", Value(500.0)},
               {"zaplacono", Value(200.0)}});
  row("DOST", {{"dostawca", Value(5)},
               {"dokument", Value("FV 13/2024")},
               {"data", Value(today)},
               {"wartosc_z", Value(70.0)},
               {"zaplacono", Value(70.0)}});
  // A document of another supplier, which must stay out of both lists.
  row("DOST", {{"dostawca", Value(6)}, {"dokument", Value("inny")}, {"wartosc_z", Value(1.0)}});
  ASSERT_TRUE(make_document_lists(cx_));
  build_document_lists(cx_, Kind::Suppliers, 5);
  EXPECT_EQ(count(kAllDocuments), 2u);
  ASSERT_EQ(count(kUnpaid), 1u);
  s().go_top(kUnpaid);
  EXPECT_EQ(text_of(kUnpaid, "dokument"), "FV 12/2024");
  EXPECT_DOUBLE_EQ(trade::num(s(), kUnpaid, "wartosc"), 500);
  EXPECT_EQ(trade::num(s(), kUnpaid, "dni"), -3);  // not yet due
  // With the switch at "N" a build still clears the lists: the two rows from the build above must
  // be gone, not left standing.
  cx_.vars->set("glob_refr", Value("N"));
  build_document_lists(cx_, Kind::Suppliers, 5);
  EXPECT_EQ(count(kAllDocuments), 0u);
}

// Moving from contractor to contractor: each list holds exactly the current
// one's documents, whether it has more, fewer or none of them.
TEST_F(Lists, ListsHoldOnlyTheCurrentContractorsDocumentsAsTheCountsChange) {
  const Date today = clock_->today();
  const int docs[] = {3, 1, 2, 0, 4};  // per supplier 1..5; the last of each unpaid
  // Document d is worth 10 * d, and the last one of each supplier has nothing paid. Supplier 3,
  // for instance, has D3-1 for 10, paid, and D3-2 for 20, unpaid.
  for (int k = 1; k <= 5; ++k)
    for (int d = 1; d <= docs[k - 1]; ++d)
      row("DOST", {{"dostawca", Value(k)},
                   {"dokument", Value("D" + std::to_string(k) + "-" + std::to_string(d))},
                   {"data", Value(today.plus_days(d))},
                   {"wartosc_z", Value(10.0 * d)},
                   {"zaplacono", Value(d == docs[k - 1] ? 0.0 : 10.0 * d)}});
  ASSERT_TRUE(make_document_lists(cx_));
  // Each row becomes one text such as "D1-3 30", so that a wrong document, value or order shows in
  // a single comparison. The callback returns true to keep the scan going.
  auto listed = [&](const char* alias) {
    std::vector<std::string> out;
    s().scan(*s().area(alias), [&] {
      out.push_back(text_of(alias, "dokument") + " " +
                    text::alltrim(text::str(trade::num(s(), alias, "wartosc"), 6)));
      return true;
    });
    return out;
  };
  // In this order the counts run 3, 1, 4, 0, 2, 3, so the lists shrink, grow, become empty and
  // fill again. Rows left from a longer list would show up at the next step.
  for (int k : {1, 2, 5, 4, 3, 1}) {
    SCOPED_TRACE(k);
    build_document_lists(cx_, Kind::Suppliers, k);
    std::vector<std::string> all, unpaid;
    for (int d = 1; d <= docs[k - 1]; ++d)
      all.push_back("D" + std::to_string(k) + "-" + std::to_string(d) + " " +
                    std::to_string(10 * d));
    // Supplier 4 has no documents, and back() on an empty vector is undefined, hence the check.
    if (!all.empty()) unpaid.push_back(all.back());
    EXPECT_EQ(listed(kAllDocuments), all);
    EXPECT_EQ(listed(kUnpaid), unpaid);
    EXPECT_EQ(count(kAllDocuments), all.size());
  }
}

// Each move reads under a hold of its own: a sales header another station
// (a process of its own) adds or pays between two moves shows at the next.
TEST_F(Lists, AMoveSeesWhatAnotherStationWroteBeforeIt) {
  customer(1, {{"nazwa", Value("PIERWSZY")}});
  customer(2, {{"nazwa", Value("DRUGI")}});
  const Date today = clock_->today();
  // Each header is worth 100, so a paid amount of 100 settles it and 0 leaves it open.
  auto header = [&](double who, double number, double paid) {
    return trade::Fields{{"odbiorca", Value(who, 0)},  {"faktura", Value(number, 0)},
                         {"rok", Value(26.0, 0)},      {"opis", Value("_01")},
                         {"data", Value(today)},       {"wartosc", Value(100.0, 2)},
                         {"zaplacono", Value(paid, 2)}};
  };
  row("FAKT", header(1, 7, 0));
  ASSERT_TRUE(make_document_lists(cx_));
  // read_move is given no number: it takes the contractor from the current ODB record, so the seek
  // must come first. The key is the code right-aligned to six places. EXPECT is used because
  // ASSERT cannot stand in a lambda that returns a value.
  auto move_to = [&](double kod) {
    s().set_order(*s().area("ODB"), 1);
    EXPECT_TRUE(s().seek(*s().area("ODB"), Value(text::str(kod, 6))));
    return read_move(cx_, Kind::Customers, true);
  };
  // Another station: its own session on the folder's sales headers.
  auto other_station = [&](const std::function<bool(store::Session&)>& work) {
    // The child opens the file through a new context and session and shares none of the parent's
    // session state. Its outcome can come back through the exit code alone, as a failed
    // expectation there would not reach the parent's test.
    const pid_t pid = fork();
    if (pid == 0) {
      Context c2{std::make_shared<TestClock>()};
      c2.set_data_dir(cx_.data_dir());
      store::Session s2(c2);
      store::UseOptions use;
      use.alias = "FAKT";
      // _exit leaves without running the exit handlers or flushing the buffers inherited from the
      // parent. Code 90 means the table could not be opened, 1 that the work failed.
      if (!s2.use(cx_.data_dir() / "FAKTURY.DBF", use)) _exit(90);
      _exit(work(s2) ? 0 : 1);
    }
    int st = 0;
    // The pid is tested first because waitpid with -1 would wait for any child. A failed fork, a
    // failed wait or a child ended by a signal all give -1, which no expected code equals.
    return pid > 0 && waitpid(pid, &st, 0) == pid && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  };
  EXPECT_EQ(move_to(1).kod, 1);
  EXPECT_EQ(count(kUnpaid), 1u);
  // The station adds header 8 for contractor 2, unlocks it, then goes to the first record, header
  // 7 of contractor 1, and pays it in full.
  ASSERT_EQ(other_station([&](store::Session& o) {
              if (!o.append_blank("FAKT") || !o.replace("FAKT", header(2, 8, 0))) return false;
              o.unlock("FAKT");
              o.go_top("FAKT");
              return o.replace("FAKT", {{"zaplacono", Value(100.0, 2)}});  // 7 paid
            }),
            0);
  // Nothing is reopened here; the move itself has to find the header that the other process added.
  move_to(2);
  ASSERT_EQ(count(kAllDocuments), 1u);
  s().go_top(kAllDocuments);
  EXPECT_EQ(text_of(kAllDocuments, "dokument"), "8/26/_01");
  EXPECT_EQ(count(kUnpaid), 1u);
  // Header 7 is now settled, so it stays in the full list and drops out of the unpaid one.
  move_to(1);
  EXPECT_EQ(count(kAllDocuments), 1u);
  EXPECT_EQ(count(kUnpaid), 0u);
}

// The sales headers stay on their record and in their order after a list is
// built, also at their end.
TEST_F(Lists, BuildingLeavesTheHeadersWhereTheyStood) {
  const Date today = clock_->today();
  // The expression 2 - k % 2 gives contractors 1, 2, 1, so contractor 1 owns records 1 and 3. The
  // invoice number equals the record number, which the last check relies on.
  for (int k = 1; k <= 3; ++k)
    row("FAKT", {{"odbiorca", Value(2 - k % 2, 0)},
                 {"faktura", Value(k, 0)},
                 {"data", Value(today)},
                 {"wartosc", Value(10.0 * k, 2)}});
  ASSERT_TRUE(make_document_lists(cx_));
  store::WorkArea& fakt = *s().area("FAKT");
  struct Case {
    int order;
    uint32_t recno;  // 0: at the end
  } cases[] = {{0, 2}, {0, 3}, {1, 1}, {0, 0}};
  // The starting points include record 2, which belongs to the other contractor, a position under
  // order 1, and the end of the table.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.order) + "/" + std::to_string(c.recno));
    s().set_order(fakt, c.order);
    if (c.recno) {
      s().go(c.recno, "FAKT");
    } else {
      // Skipping one past the last record is what sets the end-of-file state.
      s().go_bottom("FAKT");
      s().skip(1, "FAKT");
    }
    build_document_lists(cx_, Kind::Customers, 1);
    EXPECT_EQ(count(kAllDocuments), 2u);
    EXPECT_EQ(s().order_number(fakt), c.order);
    EXPECT_EQ(s().eof("FAKT"), c.recno == 0);
    if (c.recno) {
      EXPECT_EQ(s().recno("FAKT"), c.recno);
      // Reading a field as well proves that the record's data are current again, not just its
      // number.
      EXPECT_DOUBLE_EQ(trade::num(s(), "FAKT", "faktura"), c.recno);
    }
  }
}

TEST_F(Lists, CrmRecordsByStatusThenDueDateAndNarrowedByTheFilters) {
  ASSERT_TRUE(s().area_of("CRM")) << "the verified folder opens CRM";
  const Date d = clock_->today();
  auto task = [&](const char* status, int days, double prac, const char* przeznacz) {
    row("CRM", {{"status", Value(status)},
                {"kontrahent", Value(9)},
                {"termin", Value(d.plus_days(days))},
                {"pracownik", Value(prac)},
                {"przeznacz", Value(przeznacz)}});
  };
  // The rows go in out of order, so the sorted result cannot come from the order of entry. The DEL
  // task and the one of contractor 10 must both be missing from it.
  task("OLD", 1, 3, "QEL");
  task("NEW", 5, 3, "VUD");
  task("AKT", 9, 4, "QEL");
  task("NEW", 2, 4, "QEL");
  task("DEL", 0, 3, "QEL");
  row("CRM", {{"status", Value("AKT")}, {"kontrahent", Value(10)}});
  ASSERT_TRUE(build_crm_records(cx_, 9, {}));
  std::vector<std::string> order;
  s().scan(*s().area("TCR"), [&] {
    // Status and days to the due date, two places wide, form one text: nine days gives "AKT 9".
    // Statuses come alphabetically, and within NEW the nearer date comes first.
    order.push_back(text_of("TCR", "status") +
                    text::str(trade::val(s(), "TCR", "termin").date().jdn() - d.jdn(), 2));
    return true;
  });
  EXPECT_EQ(order, (std::vector<std::string>{"AKT 9", "NEW 2", "NEW 5", "OLD 1"}));
  EXPECT_EQ(cx_.vars->get("glob_tcrm").text(), "VUD");
  // Employee 3 has the tasks OLD, NEW and DEL. DEL is dropped as before and NEW is meant for VUD,
  // so with both filters on one row is left.
  cx_.vars->set("has_prac", Value(3));
  ASSERT_TRUE(build_crm_records(cx_, 9, {.mine = true, .this_sys = true}));
  EXPECT_EQ(count("TCR"), 1u);  // OLD, employee 3, for QEL
}

TEST_F(Lists, StrayHeaderOnlyWithoutItsRegisterEntryOrWithATwin) {
  const Date d = clock_->today();
  const DateTime t = clock_->now();
  // The headers share date and time, so num_ewid is what ties one of them to the register. The
  // record number is returned because judge_header and remove_header identify a header by it.
  auto header = [&](double ne, double mag) {
    row("FAKT", {{"odbiorca", Value(3)},
                 {"magazyn", Value(mag)},
                 {"num_ewid", Value(ne)},
                 {"data", Value(d)},
                 {"time_rej", Value(t)}});
    return static_cast<double>(s().recno("FAKT"));
  };
  const double registered = header(1, 1);
  const double stray = header(2, 1);
  const double elsewhere = header(3, 2);
  row("REJ", {{"num_ewid", Value(1)}, {"data", Value(d)}, {"time_rej", Value(t)}});
  EXPECT_EQ(judge_header(cx_, Kind::Customers, registered), HeaderVerdict::Registered);
  EXPECT_EQ(judge_header(cx_, Kind::Customers, stray), HeaderVerdict::Removable);
  EXPECT_EQ(judge_header(cx_, Kind::Customers, elsewhere), HeaderVerdict::OtherWarehouse);
  // The register entry still exists, but two headers now claim it, which turns the verdict for the
  // first one from Registered to Removable.
  header(1, 1);  // a twin of the registered one
  EXPECT_EQ(judge_header(cx_, Kind::Customers, registered), HeaderVerdict::Removable);
  dialogs_->answer(ui::Answer::Yes);
  ASSERT_TRUE(remove_header(cx_, Kind::Customers, stray));
  // A removed header is marked as deleted and keeps its record number, so it can still be visited
  // and asked.
  s().go(static_cast<uint32_t>(stray), "FAKT");
  EXPECT_TRUE(s().deleted("FAKT"));
  // This header has no register entry either; its warehouse alone makes the removal refuse, with a
  // message of its own.
  EXPECT_FALSE(remove_header(cx_, Kind::Customers, elsewhere));
  EXPECT_EQ(dialogs_->last().text, "Nic z tego, to jest dokument z innego magazynu...");
}

}  // namespace
}  // namespace qel::contractors
