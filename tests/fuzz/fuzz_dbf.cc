// The DBF reader over arbitrary bytes: opening (with and without the header
// check), reading every field of every record and, when it opens, changing
// it must never crash; failures only report error numbers.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store/table.h"
#include "testkit/fuzz_work_dir.h"

namespace {

const std::filesystem::path& work_dir() {
  return qel::testkit::fuzz_work_dir("dbf");
}

void write(const std::filesystem::path& p, const char* data, size_t n) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(n));
}

// A valid memo file with three text memos at blocks 8, 9 and 10.
std::string memo_file() {
  std::string m(512, '\0');
  m[3] = 11;  // next free block
  m[7] = 64;  // block size
  for (int i = 0; i < 3; ++i) {
    std::string block(64, '\0');
    block[3] = 1;
    block[7] = 5;
    block.replace(8, 5, "memo" + std::to_string(i));
    m += block;
  }
  return m;
}

void exercise(qel::store::Table& t) {
  for (uint32_t r = 1; r <= t.record_count() && r <= 64; ++r) {
    if (!t.read(r)) continue;
    for (int f = 0; f < static_cast<int>(t.fields().size()); ++f) {
      (void)t.get(f);
      (void)t.is_null(f);
    }
  }
  if (t.append_blank() && !t.fields().empty()) {
    (void)t.replace(0, qel::Value("x"));
    (void)t.replace(0, qel::Value(1.5));
    (void)t.set_deleted(true);
    (void)t.pack();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto dbf = work_dir() / "f.dbf";
  static const std::string memo = memo_file();
  for (bool check : {true, false}) {
    write(dbf, reinterpret_cast<const char*>(data), size);
    write(work_dir() / "f.fpt", memo.data(), memo.size());
    write(work_dir() / "f.dbt", memo.data(), memo.size());
    qel::ErrorSink errors;
    qel::store::OpenOptions oo;
    oo.check_header = check;
    auto t = qel::store::Table::open(dbf, qel::store::OpenMode::Exclusive, errors, oo);
    if (t)
      exercise(*t);
    else if (errors.last().number == 0)
      std::abort();  // a failure must say why
  }
  return 0;
}
