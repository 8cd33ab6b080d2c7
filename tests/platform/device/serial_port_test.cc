// The device end of the line is a pseudo-terminal: the test holds the
// master side and plays the cash register; the port opens the slave side
// as it would open /dev/ttyS0.
#include "platform/device/serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <thread>

namespace qel::device {
namespace {

class StandIn {
 public:
  StandIn() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) slave_ = ptsname(master_);
  }
  ~StandIn() {
    if (master_ >= 0) close(master_);
  }
  const std::string& device() const { return slave_; }
  void send(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What the port sent, up to `terminator` (waits at most 2 s).
  std::string receive(char terminator) {
    std::string got;
    char c;
    pollfd pf{master_, POLLIN, 0};
    while (poll(&pf, 1, 2000) > 0 && read(master_, &c, 1) == 1) {
      got += c;
      if (c == terminator) break;
    }
    return got;
  }

 private:
  int master_ = -1;
  std::string slave_;
};

constexpr char kStx = 0x02, kEtx = 0x03;

class Serial : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(device_.device().empty());
    ASSERT_TRUE(port_.open(device_.device(), SerialSettings{9600, 8, Parity::Even, 1}))
        << errors_.last().message;
  }
  StandIn device_;
  TestClock clock_;
  ErrorSink errors_;
  SerialPort port_{clock_, errors_};
};

TEST_F(Serial, FrameAndAnswer) {
  // Bytes above 0x7F and CR/LF pass untranslated in raw mode.
  const std::string frame = std::string(1, kStx) + "#P1;0$l\xA5\xB9\r\n" + kEtx;
  ASSERT_TRUE(port_.write(frame));
  EXPECT_EQ(device_.receive(kEtx), frame);

  device_.send(std::string(1, kStx) + "1#R\r" + kEtx + "rest");
  const ReadResult r = port_.read_until(std::string(1, kEtx), 256, 1000);
  EXPECT_FALSE(r.timed_out || r.failed);
  EXPECT_EQ(r.bytes, std::string(1, kStx) + "1#R\r" + kEtx);
  // What followed the terminator is still there for the next read.
  EXPECT_EQ(port_.read(16, 1000).bytes, "rest");
}

TEST_F(Serial, AnswerThatComesInPieces) {
  std::thread register_([&] {
    device_.receive('?');
    device_.send("OK");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    device_.send(" 12\n");
  });
  ASSERT_TRUE(port_.write("?"));
  const ReadResult r = port_.read_until("\n", 64, 2000);
  register_.join();
  EXPECT_EQ(r.bytes, "OK 12\n");
}

TEST_F(Serial, SilenceTimesOut) {
  ReadResult r = port_.read(16, 50);
  EXPECT_TRUE(r.timed_out);
  EXPECT_TRUE(r.bytes.empty());
  // A frame that never ends gives what came, marked as timed out.
  device_.send(
      "\x02"
      "12");
  r = port_.read_until("\x03", 64, 80);
  EXPECT_TRUE(r.timed_out);
  EXPECT_EQ(r.bytes,
            "\x02"
            "12");
  EXPECT_EQ(errors_.count(), 0);
}

TEST_F(Serial, PortIsExclusiveAndSettingsAreChecked) {
  SerialPort second(clock_, errors_);
  EXPECT_FALSE(second.open(device_.device(), SerialSettings{}));
  EXPECT_EQ(errors_.last().number, err::kFileInUse);
  EXPECT_FALSE(port_.configure(SerialSettings{12345}));
  EXPECT_EQ(errors_.last().number, err::kBadArgument);
  EXPECT_TRUE(port_.configure(SerialSettings{115200, 7, Parity::Odd, 2}));
}

TEST(SerialOpen, MissingDevice) {
  TestClock clock;
  ErrorSink errors;
  SerialPort port(clock, errors);
  EXPECT_FALSE(port.open("/dev/qel-no-such-port", SerialSettings{}));
  EXPECT_EQ(errors.last().number, err::kFileNotFound);
  EXPECT_FALSE(port.write("x"));
}

}  // namespace
}  // namespace qel::device
