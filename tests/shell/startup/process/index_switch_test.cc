// `qel I` as a real process in a start folder whose WIN_QEL.MEM names a
// verified data folder: the indexes of the main and warehouse databases are
// rebuilt without questions and the program ends by itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "data/open/built_folder.h"
#include "platform/vars/var_store.h"
#include "testkit/temp_dir.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

#ifndef QEL_PROGRAM
#define QEL_PROGRAM QEL_BINARY_DIR "/app/qel"
#endif

// The index files of the main database and of warehouse 1 (the one MAGAZYNY
// lists; the folder's second warehouse database is not listed there).
std::map<fs::path, uintmax_t> index_files(const fs::path& root) {
  std::map<fs::path, uintmax_t> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const fs::path rel = fs::relative(e.path(), root);
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".cdx" || ext == ".CDX") &&
        rel.begin()->string() != "MAG_02")
      out[rel] = e.file_size();
  }
  return out;
}

TEST(IndexSwitch, RebuildsTheIndexesAndEnds) {
  ASSERT_TRUE(fs::exists(QEL_PROGRAM)) << QEL_PROGRAM;
  testkit::TempDir tmp;
  const fs::path start = tmp / "start", data = tmp / "dane";
  fs::create_directories(start);
  data::testing::copy_built_folder(data);
  const std::map<fs::path, uintmax_t> before = index_files(data);
  ASSERT_GT(before.size(), 20u);
  // Every index file gone: only the rebuild brings them back.
  for (const auto& [file, size] : before) fs::remove(data / file);

  vars::VarStore win;
  win.declare("sys_dir", Value(data.string()));
  ASSERT_TRUE(win.save(start / "WIN_QEL.MEM"));

  std::string out;
  const int status =
      testkit::run_command("cd '" + start.string() +
                               "' && QT_QPA_PLATFORM=offscreen "
                               "XDG_RUNTIME_DIR=/tmp/qel-xdg '" QEL_PROGRAM "' I 2>&1",
                           &out, 120);
  EXPECT_EQ(status, 0) << out;
  const std::map<fs::path, uintmax_t> after = index_files(data);
  for (const auto& [file, size] : before) EXPECT_TRUE(after.count(file)) << file;
  EXPECT_TRUE(fs::is_directory(data / "notes"));  // the whole start-up ran first
}

}  // namespace
}  // namespace qel
