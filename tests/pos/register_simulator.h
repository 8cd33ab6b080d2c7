// A simulator of the fiscal cash register for the tests: it holds the master
// side of a pseudo-terminal, takes every frame apart on its own (ESC "R",
// body, check of the body, ESC "\\"), keeps a PLU base and answers as the
// register's frame layouts say.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qel::pos::testing {

const char kFe = '\xFE';

// The letter counts from 0, so 0 is A and 1 is B.
struct Plu {
  std::string name;  // Mazovia bytes
  std::string code;
  long price = 0, qty = 0, value = 0;  // grosze, thousandths, grosze
  int letter = 0;
};

// A thread of its own reads and answers frames while the test runs. The mutex covers the PLU base
// and the recorded frames; keys, totals and rates are outside it, so set them before the first
// frame is sent.
class Simulator {
 public:
  Simulator() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    // The slave name is available only after the grant and the unlock. If a step fails it stays
    // empty, which the fixture checks through device().
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) slave_ = ptsname(master_);
    // Held open so the master never sees the line hang up between openings.
    hold_ = ::open(slave_.c_str(), O_RDWR | O_NOCTTY);
    // Started last, when both descriptors are set and the members declared below are already
    // built.
    thread_ = std::thread([this] { run(); });
  }
  ~Simulator() {
    // The thread is joined before the descriptors close, so it cannot poll a closed one. Its 20 ms
    // poll bounds the wait.
    stop_ = true;
    thread_.join();
    ::close(hold_);
    ::close(master_);
  }
  const std::string& device() const { return slave_; }
  // Returns a copy, so the caller can compare it while the thread goes on recording.
  std::vector<std::string> bodies() {
    std::lock_guard<std::mutex> l(m_);
    return bodies_;
  }
  std::vector<std::string> bad_frames() {
    std::lock_guard<std::mutex> l(m_);
    return bad_;
  }
  void add(int n, Plu p) {
    std::lock_guard<std::mutex> l(m_);
    base_[n] = std::move(p);
  }
  Plu plu(int n) {
    std::lock_guard<std::mutex> l(m_);
    return base_[n];
  }
  std::atomic<int> refuse_clearing{0};  // a PLU whose sales the register will not clear
  std::atomic<int> lose_answer{0};      // a PLU whose write answer is lost (the write holds)
  std::map<int, int> keys;              // quick key number → PLU
  std::string totals = "0\t0\t0\t0\t0\t0\t0";
  // Split after each FE because a hex escape takes in every hex digit that follows it: "\xFE800"
  // would be read as one escape.
  std::string rates =
      "2300\xFE"
      "800\xFE"
      "10000\xFE"
      "10100\xFE"
      "500\xFE"
      "0\xFE"
      "10100";

 private:
  void run() {
    std::string in;
    while (!stop_) {
      pollfd pf{master_, POLLIN, 0};
      if (poll(&pf, 1, 20) <= 0) continue;
      char buf[256];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) continue;
      in.append(buf, static_cast<size_t>(n));
      size_t end;
      // A read may bring part of a frame or several at once, so bytes gather in the buffer and
      // each complete frame is cut off with its two-byte end.
      while ((end = in.find("\x1b\\")) != std::string::npos) {
        take(in.substr(0, end));
        in.erase(0, end + 2);
      }
    }
  }
  void take(const std::string& frame) {
    std::lock_guard<std::mutex> l(m_);
    if (frame.size() < 4 || frame.compare(0, 2, "\x1bR") != 0) {
      bad_.push_back(frame);
      return;
    }
    // Two bytes of ESC "R" in front and two check digits behind leave the body: "\x1bR$nB5" gives
    // "$n".
    const std::string body = frame.substr(2, frame.size() - 4);
    int sum = 255;
    // Unsigned, because Mazovia letters lie above 127 and a signed char would spread its sign bit
    // into the sum.
    for (unsigned char c : body) sum ^= c;
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", sum);
    if (frame.substr(frame.size() - 2) != hex) {
      bad_.push_back(frame);
      return;
    }
    bodies_.push_back(body);
    const std::string a = answer(body);
    // An empty answer sends nothing, which is how a lost answer is played. Unlike the frames
    // received, answers end with a carriage return and carry no check.
    if (!a.empty()) (void)!write(master_, (a + "\r").data(), a.size() + 1);
  }
  // Empty fields are kept, so a field's position does not depend on the values before it.
  std::vector<std::string> fields(const std::string& s) {
    std::vector<std::string> out(1);
    for (char c : s)
      if (c == '\t' || c == '\n' || c == kFe)
        out.emplace_back();
      else
        out.back() += c;
    return out;
  }
  // The PLU must be in the base. The last field names the next higher number held, or 0 after the
  // last, which lets a reader walk the base.
  std::string record(int n) {
    auto it = base_.find(n);
    auto next = std::next(it);
    const Plu& p = it->second;
    return "\x1bR$B" + p.name + "\t" + p.code + "\t" + std::to_string(p.price) + "\t" +
           std::to_string(p.qty) + "\t" + std::to_string(p.value) + "\t0\t0\t0\t" +
           std::to_string(p.letter) + "\t" + std::to_string(n) + "\t" +
           std::to_string(next == base_.end() ? 0 : next->first);
  }
  std::string answer(const std::string& body) {
    if (body == "$n")
      return std::string("\x1bR$N") +
             "1\xFE"
             "2\xFE"
             "3\xFE"
             "4\xFE"
             "5\xFE"
             "SKLEP\xFE"
             "ul. \x98lna 1" +
             "\nMIASTO\xFE"
             "NIP 000\xFE"
             "linia 5";
    if (body == "$c")
      return "\x1bR$C24\xFE"
             "03\xFE"
             "05\xFE"
             "10\xFE"
             "20\xFE"
             "30";
    if (body == "$s") return "\x1bR$S" + rates;
    if (body == "$t") return "\x1bR$T" + totals;
    if (body.compare(0, 2, "$b") == 0) {
      int n = std::atoi(body.c_str() + 2);
      // Number 0 asks for the first PLU held.
      if (n == 0 && !base_.empty()) n = base_.begin()->first;
      if (!base_.count(n)) return "\x1bR#Z01";
      return record(n);
    }
    if (body.compare(0, 3, "#p5") == 0) {
      const std::vector<std::string> f = fields(body.substr(3));
      // The body goes on with FE after "#p5", so field 0 is empty, 1 is a fixed mark, 2 the
      // number, 3 the name and 11 the rate letter.
      const int n = std::atoi(f[2].c_str());
      // Refused before the base changes, so the sales of this PLU stay as they were.
      if (n == refuse_clearing) return "\x1bR#P5:008";
      Plu p{f[3],
            f[4],
            std::atol(f[5].c_str()),
            std::atol(f[6].c_str()),
            std::atol(f[7].c_str()),
            std::atoi(f[11].c_str())};
      base_[n] = p;
      // Silent only after the record is stored; a later read shows the new values.
      if (n == lose_answer) return {};
      return "\x1bR#P5:000";
    }
    if (body.compare(0, 3, "#d5") == 0) {
      base_.erase(std::atoi(body.c_str() + 4));
      return "\x1bR#D5:000";
    }
    if (body.compare(0, 3, "#p1") == 0) return "\x1bR#P1:000";
    if (body.compare(0, 4, "$r1\xFE") == 0) {
      const auto it = keys.find(std::atoi(body.c_str() + 4));
      return it == keys.end() ? "\x1bR#Z02" : "\x1bR$R" + std::to_string(it->second);
    }
    // An unknown body still gets an answer, so the link meets an error code and not a timeout.
    return "\x1bR#Z99";
  }

  int master_ = -1, hold_ = -1;
  std::string slave_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex m_;
  std::vector<std::string> bodies_, bad_;
  std::map<int, Plu> base_;
};

}  // namespace qel::pos::testing
