#include "platform/device/polled_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace qel::device {
namespace {

// A pipe whose write end does not block, as a port is opened.
struct Pipe {
  int r = -1, w = -1;
  Pipe() {
    int fds[2];
    if (pipe(fds) == 0) {
      r = fds[0];
      w = fds[1];
      fcntl(w, F_SETFL, fcntl(w, F_GETFL) | O_NONBLOCK);
    }
  }
  ~Pipe() {
    if (r >= 0) close(r);
    if (w >= 0) close(w);
  }
};

TEST(PolledWrite, WaitsForRoomUntilEverythingIsWritten) {
  Pipe p;
  ASSERT_GE(p.w, 0);
  const std::string bytes(1 << 20, 'x');  // far more than the pipe holds
  std::string got;
  std::thread reader([&] {
    char buf[8192];
    for (ssize_t n; got.size() < bytes.size() && (n = read(p.r, buf, sizeof buf)) > 0;)
      got.append(buf, static_cast<size_t>(n));
  });
  int waits = 0;
  const WriteResult r = write_polled(p.w, bytes, [&] { return ++waits, 5000; });
  reader.join();
  EXPECT_EQ(r.end, WriteEnd::Written);
  EXPECT_EQ(got.size(), bytes.size());
  EXPECT_GT(waits, 0) << "the pipe filled up at least once";
}

TEST(PolledWrite, EndsWhenTheWaitRunsOutOrTheWriteFails) {
  Pipe p;
  ASSERT_GE(p.w, 0);
  const std::string bytes(1 << 20, 'x');
  int waits = 0;
  EXPECT_EQ(write_polled(p.w, bytes, [&] { return ++waits, 1; }).end, WriteEnd::TimedOut);
  EXPECT_EQ(waits, 1) << "nobody reads: the first wait passed without room";
  EXPECT_EQ(write_polled(p.w, "x", [] { return 0; }).end, WriteEnd::TimedOut)
      << "a spent budget ends the write without waiting";

  const WriteResult bad = write_polled(-1, "x", [] { return 1000; });
  EXPECT_EQ(bad.end, WriteEnd::Failed);
  EXPECT_EQ(bad.error, EBADF);
}

}  // namespace
}  // namespace qel::device
