#include "platform/report/printer_output.h"

#include <gtest/gtest.h>

namespace qel::report {
namespace {

TEST(PrintTo, UnknownOrMissingPrinterPrintsNothing) {
  Document doc;
  doc.pages.emplace_back();
  const device::FixedPrinterList none({});
  ErrorSink errors;
  EXPECT_FALSE(print_to(doc, "Magazyn-1", none, errors));
  EXPECT_EQ(errors.last().number, err::kWriteError);
  EXPECT_NE(errors.last().message.find("Magazyn-1"), std::string::npos);
  EXPECT_FALSE(print_to(doc, "", none, errors));
  EXPECT_EQ(errors.last().message, "Brak drukarki domyślnej.");
}

}  // namespace
}  // namespace qel::report
