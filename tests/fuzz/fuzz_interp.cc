// Statement text from outside (the administrator's console, qelsh): any
// bytes, one statement per line, must run or fail cleanly through the error
// hook, never crash or hang. The statements work in a folder of their own;
// text that could name a file elsewhere (a path separator, CHR()) is not run.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/clock.h"
#include "platform/core/context.h"
#include "platform/interp/interpreter.h"
#include "platform/store/session.h"
#include "testkit/fuzz_work_dir.h"

namespace {

const std::filesystem::path& work_dir() {
  return qel::testkit::fuzz_work_dir("interp");
}

bool could_leave_the_folder(std::string_view s) {
  if (s.find_first_of("/\\~") != std::string_view::npos) return true;
  std::string lower(s);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("chr") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (could_leave_the_folder(text)) return 0;
  const std::filesystem::path& dir = work_dir();
  {
    qel::Context cx(std::make_shared<qel::TestClock>());
    cx.set_data_dir(dir);
    size_t printed = 0;
    qel::interp::Interpreter in(cx, [&](std::string_view t) { printed += t.size(); });
    int statements = 0;
    size_t start = 0;
    while (start <= text.size() && statements++ < 64) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      in.run(text.substr(start, end - start));
      start = end + 1;
    }
    cx.session->close_all();
  }
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    std::filesystem::remove_all(e.path(), ec);
  return 0;
}
