// A process killed in the middle of a record write leaves the record's first
// bytes new and the rest as they were (a record across a page boundary is
// written page by page). The export's child process is traced here and its
// n-th record write into HIB_ZNAK cut after k bytes, the child killed at
// once: whatever write and byte the cut falls on, every record left with a
// source is a whole mark (its invoice's key and the export date; a mark
// removed before and dated again reads as dated or as it was) and no
// invoice is marked twice.
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/text/format.h"
#include "trade/accounting/day_postings.h"
#include "trade/posting_kill.h"
#include "trade/trade_fixture.h"

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

constexpr int kInvoices = 3;
constexpr int kRemoved = 2;  // the invoice whose earlier mark was removed

struct Cut {
  int nth;      // the record write cut, from 1
  size_t keep;  // bytes of it that reach the file
};

constexpr int kNoTrace = 77;  // the child could not be traced here

// Runs `work` in a traced child; its cut.nth record write into `file`
// (`header` bytes of header, records of `reclen`; a write of one record or
// of a run of them, the end mark perhaps after) writes only cut.keep bytes,
// and the child is killed right after; `len` is then the whole write's
// length. 1 when cut, 0 when the child made fewer record writes and ended by
// itself, -1 when it cannot be traced.
int run_cut(const std::function<int()>& work, const fs::path& file, uint64_t header,
            uint64_t reclen, Cut cut, uint64_t* len = nullptr) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // Only pwrite stops the child; every other call runs untraced.
    sock_filter only_pwrite[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pwrite64, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog prog{static_cast<unsigned short>(std::size(only_pwrite)), only_pwrite};
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(kNoTrace);
    raise(SIGSTOP);
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) != 0)
      _exit(kNoTrace);
    _exit(work());
  }
  int st = 0;
  waitpid(pid, &st, 0);
  if (WIFEXITED(st)) return -1;
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESECCOMP | PTRACE_O_EXITKILL);
  const fs::path target = fs::canonical(file);
  int seen = 0, pass = 0;
  for (;;) {
    ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(pass)));
    waitpid(pid, &st, 0);
    if (WIFEXITED(st) && WEXITSTATUS(st) == kNoTrace) return -1;
    if (WIFEXITED(st) || WIFSIGNALED(st)) return 0;
    pass = 0;
    if ((st >> 8) != (SIGTRAP | (PTRACE_EVENT_SECCOMP << 8))) {
      pass = WSTOPSIG(st);  // a signal of the child's own goes on to it
      continue;
    }
    user_regs_struct regs{};
    ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
    const uint64_t off = regs.r10, n = regs.rdx;
    if (off < header || (off - header) % reclen != 0 || n < reclen || n % reclen > 1) continue;
    std::error_code ec;
    const fs::path fd = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(regs.rdi);
    if (fs::read_symlink(fd, ec) != target || ++seen < cut.nth) continue;
    if (len) *len = n;
    regs.rdx = std::min<uint64_t>(cut.keep, n);
    ptrace(PTRACE_SETREGS, pid, nullptr, &regs);
    ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr);  // the write, cut, is done
    waitpid(pid, &st, 0);
    kill(pid, SIGKILL);
    waitpid(pid, &st, 0);
    return 1;
  }
}

class CutMarks : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    if (HasFatalFailure()) return;
    cx_.vars->set("hib_deks", Value((dir_.path() / "deks").string()));
    fs::create_directories(dir_.path() / "deks");
    for (int i = 1; i <= kInvoices; ++i) {
      ASSERT_TRUE(s().append_blank("FAKT"));
      ASSERT_TRUE(s().replace("FAKT", {{"num_ewid", Value(i, 0)},
                                       {"data", Value(day())},
                                       {"rodzaj", Value("V")},
                                       {"faktura", Value(i, 0)},
                                       {"rok", Value(24)},
                                       {"wartosc", Value(123.0, 2)},
                                       {"platnik", Value(i, 0)},
                                       {"time_rej", Value(registered(i))}}));
      ASSERT_TRUE(s().append_blank("OBR"));
      ASSERT_TRUE(s().replace("OBR", {{"num_ewid", Value(i, 0)},
                                      {"data", Value(day())},
                                      {"indeks", Value(1, 0)},
                                      {"ilosc", Value(1.0)},
                                      {"cenar", Value(100.0)},
                                      {"vat", Value(23)},
                                      {"time_rej", Value(registered(i))}}));
    }
    open_marks();
    ASSERT_TRUE(s().append_blank("HIB_ZNAK"));
    ASSERT_TRUE(s().replace("HIB_ZNAK", {{"zrodlo", Value("S")},
                                         {"klucz", Value(key(kRemoved))},
                                         {"data_zdj", Value(*Date::from_ymd(2024, 5, 20))}}));
    store::Table& t = *s().area(s().area_of("HIB_ZNAK"))->table;
    header_ = t.header_length();
    reclen_ = t.record_length();
    file_ = t.path();
    s().close(s().area_of("HIB_ZNAK"));
    // Every file the export writes, as it was: each run starts from it.
    for (const auto& e : fs::directory_iterator(dir_.path())) {
      const std::string stem = text::upper(e.path().stem().string());
      if (e.is_regular_file() && stem.starts_with("HIB")) kept_[e.path()] = read(e.path());
    }
  }

  static Date day() { return *Date::from_ymd(2024, 5, 31); }
  static DateTime registered(int i) { return *DateTime::from_parts(2024, 5, 31, 9, 0, i); }
  static std::string key(int i) {
    return text::str(0, 3) + sales_line_key(i, day(), registered(i));
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  void open_marks() {
    store::UseOptions uo;
    uo.area = -1;
    ASSERT_TRUE(s().use(dir_.path() / "HIB_ZNAK", uo));
  }

  void restore() {
    for (const auto& [p, bytes] : kept_)
      std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    for (const auto& e : fs::directory_iterator(dir_.path() / "deks")) fs::remove(e.path());
  }

  std::function<int()> exporting() {
    return [this] {
      if (!testing::reopen_shared_tables(s())) return 3;
      deks_hib(cx_, day(), day(), 0, 999999, true, false, false);
      return 0;
    };
  }

  // Every record with a source a whole mark, each invoice at most once.
  void marks_whole() {
    open_marks();
    const std::string today = cx_.clock().today().dtos();
    std::map<std::string, int> marked;
    testing::each_record(s(), "HIB_ZNAK", [&] {
      if (text::alltrim(txt(s(), "HIB_ZNAK", "zrodlo")).empty()) return;
      const std::string k = text::rtrim(txt(s(), "HIB_ZNAK", "klucz"));
      const std::string raw(s().area(s().area_of("HIB_ZNAK"))->table->raw());
      const std::string date = raw.substr(42, 8);
      EXPECT_EQ(txt(s(), "HIB_ZNAK", "zrodlo"), "S") << k;
      bool known = false;
      for (int i = 1; i <= kInvoices; ++i) known = known || k == key(i);
      EXPECT_TRUE(known) << "a key not whole: " << k;
      // The removed mark, dated again: its date cut short reads as none.
      const bool as_it_was = k == key(kRemoved) && val(s(), "HIB_ZNAK", "data_dek").date().empty();
      EXPECT_TRUE(date == today || as_it_was) << k << " [" << date << "]";
      EXPECT_EQ(++marked[k], 1) << "marked twice: " << k;
    });
    s().close(s().area_of("HIB_ZNAK"));
  }

  fs::path file_;
  uint64_t header_ = 0, reclen_ = 0;
  std::map<fs::path, std::string> kept_;
};

TEST_F(CutMarks, AMarkCutAtAnyByteIsWholeOrNone) {
  ASSERT_EQ(reclen_, 61u) << "the cuts below follow HIB_ZNAK's fields";
  // Into the delete flag, the source, the key, the export date, the rest;
  // in a write of several records, at these places of each one.
  const std::array<size_t, 12> keeps = {0, 1, 2, 12, 31, 41, 42, 45, 49, 50, 57, 60};
  int writes = 0;
  uint64_t records = 0;
  for (int nth = 1;; ++nth) {
    int reached = 0;
    uint64_t len = reclen_;
    for (uint64_t r = 0; reached >= 0 && r < len / reclen_; ++r) {
      for (size_t keep : keeps) {
        const uint64_t at = r * reclen_ + keep;
        SCOPED_TRACE(::testing::Message() << "write " << nth << " cut after " << at);
        restore();
        reached = run_cut(exporting(), file_, header_, reclen_, {nth, at}, &len);
        if (reached < 0) GTEST_SKIP() << "processes cannot be traced here";
        if (reached == 0) break;
        marks_whole();
        if (HasFailure()) return;
      }
      if (reached == 0) break;
    }
    if (reached == 0) break;
    writes = nth;
    records += len / reclen_;
  }
  EXPECT_GE(records, static_cast<uint64_t>(kInvoices)) << "every mark is a record written at least";
  std::printf("%d record writes of %llu records, each record cut at %zu places\n", writes,
              static_cast<unsigned long long>(records), keeps.size());
  // Not cut, the export marks every invoice.
  restore();
  ASSERT_EQ(run_cut(exporting(), file_, header_, reclen_, {1000, 0}), 0);
  open_marks();
  int dated = 0;
  testing::each_record(s(), "HIB_ZNAK", [&] {
    dated += val(s(), "HIB_ZNAK", "data_dek").date() == cx_.clock().today();
  });
  EXPECT_EQ(dated, kInvoices);
}

}  // namespace
}  // namespace qel::trade
