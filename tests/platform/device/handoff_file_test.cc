#include "platform/device/handoff_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "testkit/temp_dir.h"

namespace qel::device {
namespace {

namespace fs = std::filesystem;

TEST(HandoffFile, WrittenWholeReplacingTheOldOneAndLeavingNoTemporary) {
  testkit::TempDir tmp;
  ErrorSink errors;
  const fs::path f = tmp / "43200.LAB";
  const std::string bytes = std::string("2024-01-15;123;A;Łódź;-;1\r\n") + '\0' + "\xFF";
  ASSERT_TRUE(write_whole(f, "stara treść, dłuższa od nowej", errors));
  ASSERT_TRUE(write_whole(f, bytes, errors));
  EXPECT_EQ(read_whole(f, errors), bytes);
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
  EXPECT_TRUE(remove_file(f, errors));
  EXPECT_TRUE(remove_file(f, errors));  // already gone is no failure
  EXPECT_FALSE(file_exists(f));
  EXPECT_EQ(errors.count(), 0);
}

TEST(HandoffFile, FailuresAreReported) {
  testkit::TempDir tmp;
  ErrorSink errors;
  EXPECT_FALSE(read_whole(tmp / "brak.txt", errors));
  EXPECT_EQ(errors.last().number, err::kFileNotFound);
  EXPECT_FALSE(write_whole(tmp / "brak" / "x.txt", "x", errors));
  EXPECT_EQ(errors.last().number, err::kFileNotFound);
  fs::create_directory(tmp / "ro");
  fs::permissions(tmp / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  if (getuid() != 0) {
    EXPECT_FALSE(write_whole(tmp / "ro" / "x.txt", "x", errors));
    EXPECT_EQ(errors.last().number, err::kAccessDenied);
  }
  fs::permissions(tmp / "ro", fs::perms::owner_all);
}

TEST(HandoffFile, TempFilesAreNewAndDistinct) {
  ErrorSink errors;
  const auto a = make_temp_file("qel-t-", ".prn", errors);
  const auto b = make_temp_file("qel-t-", ".prn", errors);
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  EXPECT_EQ(a->extension(), ".prn");
  EXPECT_EQ(fs::file_size(*a), 0u);
  remove_file(*a, errors);
  remove_file(*b, errors);
}

}  // namespace
}  // namespace qel::device
