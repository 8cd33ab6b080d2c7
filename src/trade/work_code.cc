/*
 * Derives a six-digit start code from the clock and tries codes from there until one has no files
 * and its first file can be created. A code counts as claimed only when create_exclusive reports
 * Here; Taken moves on to the next code and Failed ends the search.
 */
#include "trade/work_code.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/core/context.h"
#include "platform/text/codepage.h"

namespace qel::trade {

namespace fs = std::filesystem;

namespace {

constexpr long kCodes = 1000000;

std::string six(long code) {
  return text::pad_left(std::to_string(code % kCodes), 6, '0');
}

enum class Made { Here, Taken, Failed };

// "x" makes the creation fail when the file exists, whoever made it.
Made create_exclusive(const fs::path& p) {
  // errno is read only after a failed open. Clearing it first keeps an EEXIST left by an earlier
  // call from passing as Taken.
  errno = 0;
  FILE* f = std::fopen(p.string().c_str(), "wbx");
  if (!f) return errno == EEXIST ? Made::Taken : Made::Failed;
  std::fclose(f);
  return Made::Here;
}

}  // namespace

std::string clock_code(Context& cx) {
  const long secs = (static_cast<long>(cx.clock().now().msecs()) + 500) / 1000;
  return six(secs);
}

std::optional<std::string> claim_work_code(const std::string& start, const WorkFiles& files) {
  long code = 0;
  for (char ch : start)
    if (ch >= '0' && ch <= '9') code = code * 10 + (ch - '0');
  // The code after 999999 is 000000, and the million tries visit each code once before the search
  // gives up.
  for (long tries = 0; tries < kCodes; ++tries, code = (code + 1) % kCodes) {
    const std::vector<fs::path> all = files(six(code));
    if (all.empty()) return std::nullopt;
    std::error_code ec;
    bool free = true;
    for (const fs::path& p : all) free = free && !fs::exists(p, ec);
    if (!free) continue;
    const Made made = create_exclusive(all.front());
    if (made == Made::Here) return six(code);
    if (made == Made::Failed) return std::nullopt;  // the folder takes no files
  }
  return std::nullopt;
}

}  // namespace qel::trade
