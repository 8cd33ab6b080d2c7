// The memo readers (FPT and DBT) over arbitrary bytes: a fixed table whose
// memo pointers run over the first blocks reads, rewrites and packs its
// memos without crashing; failures only report error numbers.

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
  return qel::testkit::fuzz_work_dir("fpt");
}

std::string read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write(const std::filesystem::path& p, const std::string& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(b.data(), static_cast<std::streamsize>(b.size()));
}

// Tables with memo pointers 0, 1, 8 ... 20 in a text and an object memo field.
std::string make_table(qel::store::TableFormat format, const std::string& name) {
  using namespace qel::store;
  qel::ErrorSink errors;
  CreateOptions co;
  co.format = format;
  Structure s = {{"M", 'M', format == TableFormat::Vfp ? 4 : 10, 0}};
  if (format == TableFormat::Vfp) s.push_back({"G", 'G', 4, 0});
  auto t = Table::create(work_dir() / name, s, errors, co);
  for (uint32_t i = 0; t && i < 15; ++i) t->append_blank();
  t.reset();
  std::string b = read(work_dir() / name);
  size_t hl = static_cast<uint8_t>(b[8]) | (static_cast<uint8_t>(b[9]) << 8);
  size_t rl = static_cast<uint8_t>(b[10]) | (static_cast<uint8_t>(b[11]) << 8);
  for (uint32_t i = 0; i < 15; ++i) {
    uint32_t block = i == 0 ? 0 : i == 1 ? 1 : i + 6;
    size_t at = hl + i * rl + 1;
    if (format == TableFormat::Vfp) {
      for (size_t f = 0; f < 2; ++f)
        for (int k = 0; k < 4; ++k) b[at + 4 * f + k] = static_cast<char>(block >> (8 * k));
    } else {
      std::string digits = std::to_string(block);
      b.replace(at + 10 - digits.size(), digits.size(), digits);
    }
  }
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel::store;
  static const std::string vfp = make_table(TableFormat::Vfp, "v.dbf");
  static const std::string db3 = make_table(TableFormat::DBase3, "d.dbf");
  const std::string memo(reinterpret_cast<const char*>(data), size);
  for (auto [name, table, memo_name] :
       {std::tuple{"v.dbf", &vfp, "v.fpt"}, std::tuple{"d.dbf", &db3, "d.dbt"}}) {
    write(work_dir() / name, *table);
    write(work_dir() / memo_name, memo);
    qel::ErrorSink errors;
    auto t = Table::open(work_dir() / name, OpenMode::Exclusive, errors);
    if (!t) {
      if (errors.last().number == 0) std::abort();
      continue;
    }
    for (uint32_t r = 1; r <= t->record_count(); ++r) {
      if (!t->read(r)) continue;
      for (int f = 0; f < static_cast<int>(t->fields().size()); ++f) (void)t->get(f);
      if (r % 4 == 0) (void)t->replace(0, qel::Value(std::string(r * 10, 'z')));
    }
    (void)t->pack();
  }
  return 0;
}
