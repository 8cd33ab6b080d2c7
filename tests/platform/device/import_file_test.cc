#include "platform/device/import_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testkit/temp_dir.h"

namespace qel::device {
namespace {

namespace fs = std::filesystem;

void put(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

TEST(ImportFile, ALinkOutOfTheFolderIsNeitherReadNorTouched) {
  testkit::TempDir tmp;
  fs::create_directories(tmp / "import" / "sub");
  fs::create_directories(tmp / "elsewhere");
  put(tmp / "elsewhere" / "secret.cso", "a\r\n");
  put(tmp / "import" / "own.cso", "a\r\n");
  put(tmp / "import" / "sub" / "deeper.cso", "b\r\n");
  fs::create_symlink(tmp / "elsewhere" / "secret.cso", tmp / "import" / "out.cso");
  fs::create_symlink("../elsewhere/secret.cso", tmp / "import" / "rel.cso");
  fs::create_symlink("own.cso", tmp / "import" / "in.cso");
  fs::create_symlink("gone.cso", tmp / "import" / "dangling.cso");
  const fs::path dir = tmp / "import";
  struct Case {
    const char* name;
    bool taken;
  } cases[] = {{"own.cso", true},  {"in.cso", true},        {"out.cso", false},
               {"rel.cso", false}, {"dangling.cso", false}, {"sub", false}};
  for (const Case& c : cases) {
    const ImportFile f = read_import_file(dir, dir / c.name, {});
    EXPECT_EQ(f.ok(), c.taken) << c.name;
    if (!c.taken) {
      EXPECT_TRUE(f.bytes.empty()) << c.name;
    }
  }
  EXPECT_TRUE(read_import_file(dir / "sub", dir / "sub" / "deeper.cso", {}).ok());
  EXPECT_FALSE(read_import_file(dir / "sub", dir / "sub" / ".." / "own.cso", {}).ok());
  EXPECT_TRUE(fs::is_symlink(dir / "out.cso"));
  std::ifstream in(tmp / "elsewhere" / "secret.cso", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a\r\n");
}

TEST(ImportFile, TheLinesAreCheckedAfterTheFolder) {
  testkit::TempDir tmp;
  put(tmp / "cut.txt", "a\r\nb");
  const ImportFile f = read_import_file(tmp.path(), tmp / "cut.txt", {});
  ASSERT_FALSE(f.ok());
  EXPECT_EQ(f.damage->line, 2u);
  EXPECT_EQ(f.bytes, "a\r\nb");
}

}  // namespace
}  // namespace qel::device
