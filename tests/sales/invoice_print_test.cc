// The invoice printout of the held station: one copy per fp_ile, none when
// it is 0, each copy asking for the printer of its slot.
#include <gtest/gtest.h>

#include <algorithm>

#include "sales/print/invoice_print.h"
#include "sales_fixture.h"

namespace qel::sales::testing {
namespace {

class InvoiceCopies : public SalesTest {
 protected:
  long printer_questions() const {
    return std::ranges::count_if(
        dialogs_->shown(), [](const ui::Shown& s) { return s.kind == ui::Shown::Kind::Printer; });
  }
};

TEST_F(InvoiceCopies, OneCopyPerFpIleAndNoneAtZero) {
  line(5, 2, 10.00);
  for (const auto& [copies, asked] : {std::pair{0, 0}, {1, 1}, {4, 4}}) {
    cx_.vars->set("fp_ile", Value(copies));
    dialogs_->clear();
    pole_druk(cx_);
    EXPECT_EQ(printer_questions(), asked) << "fp_ile " << copies;
  }
}

}  // namespace
}  // namespace qel::sales::testing
