// A table that fails to open is let go before the failure is reported, so the
// error handler can open it exclusively itself (to repair it).
#include <gtest/gtest.h>

#include <fstream>

#include "platform/store/table.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

TEST(OpenFailure, HandlerCanOpenTheDamagedTableExclusively) {
  testkit::TempDir dir;
  ErrorSink errors;
  std::filesystem::path p = dir / "kody.dbf";
  {
    auto t = Table::create(p, {{"KOD", 'C', 4, 0}}, errors);
    ASSERT_TRUE(t);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(t->append_blank());
  }
  // Claim more records than the file holds.
  {
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4);
    char n[4] = {50, 0, 0, 0};
    f.write(n, 4);
  }
  bool reopened = false;
  errors.set_handler([&](const ErrorEvent& e) {
    if (e.number == err::kTableDamaged) {
      ErrorSink quiet;
      OpenOptions o;
      o.check_header = false;
      reopened = Table::open(p, OpenMode::Exclusive, quiet, o) != nullptr;
    }
    return ErrorAction::Continue;
  });
  EXPECT_FALSE(Table::open(p, OpenMode::Shared, errors));
  EXPECT_EQ(errors.last().number, err::kTableDamaged);
  EXPECT_NE(errors.last().message.find("'"), std::string::npos);
  EXPECT_TRUE(reopened);
}

}  // namespace
}  // namespace qel::store
