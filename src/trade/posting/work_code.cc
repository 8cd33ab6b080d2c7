/*
 * Turns the clock into a six-digit start code and walks the codes from there until one has no
 * files and its first file can be created. The callback supplies the paths for each code. The
 * exclusive creation, not the existence test before it, settles which station owns a code.
 */
#include "trade/posting/work_code.h"

#include <system_error>

#include "data/lock_file.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"

namespace qel::trade {

namespace fs = std::filesystem;

namespace {

constexpr long kCodes = 1000000;

std::string six(long code) {
  return text::pad_left(std::to_string(code % kCodes), 6, '0');
}

}  // namespace

std::string clock_code(Context& cx) {
  // Adding 500 before the division rounds to the nearest second: 1499 ms gives 1, 1500 ms gives 2.
  const long secs = (static_cast<long>(cx.clock().now().msecs()) + 500) / 1000;
  return six(secs);
}

std::optional<std::string> claim_work_code(const std::string& start, const WorkFiles& files) {
  long code = 0;
  for (char ch : start)
    if (ch >= '0' && ch <= '9') code = code * 10 + (ch - '0');
  for (long tries = 0; tries < kCodes; ++tries, code = (code + 1) % kCodes) {
    const std::vector<fs::path> all = files(six(code));
    if (all.empty()) return std::nullopt;
    std::error_code ec;
    bool free = true;
    for (const fs::path& p : all) free = free && !fs::exists(p, ec);
    if (!free) continue;
    const data::NewFile made = data::create_new_file(all.front());
    if (made == data::NewFile::Made) return six(code);
    if (made == data::NewFile::Failed) return std::nullopt;  // the folder takes no files
  }
  return std::nullopt;
}

}  // namespace qel::trade
