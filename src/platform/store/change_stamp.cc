#include "platform/store/change_stamp.h"

#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

namespace qel::store {

ChangeStamp::ChangeStamp(std::filesystem::path dbf) : path_(path_for(dbf)) {}

std::filesystem::path ChangeStamp::path_for(const std::filesystem::path& dbf) {
  std::filesystem::path p = dbf;
  return p.replace_extension(".jrs");
}

namespace {

std::atomic<uint64_t> g_value{0};

void seed() {
  struct timespec ts {};
  clock_gettime(CLOCK_REALTIME, &ts);
  uint64_t x = static_cast<uint64_t>(ts.tv_sec) * 1000000007u ^
               static_cast<uint64_t>(ts.tv_nsec) << 20 ^ static_cast<uint64_t>(::getpid()) << 40;
  // One round of a 64-bit mixer, so that starts close in time lie far apart.
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  g_value.store(x, std::memory_order_relaxed);
}

}  // namespace

uint64_t ChangeStamp::next_value() {
  // A child forked from us counts from a start of its own, never from ours.
  static const bool seeded = [] {
    seed();
    pthread_atfork(nullptr, nullptr, seed);
    return true;
  }();
  (void)seeded;
  uint64_t v = g_value.fetch_add(1, std::memory_order_relaxed) + 1;
  return v == 0 ? g_value.fetch_add(1, std::memory_order_relaxed) + 1 : v;
}

// Opens (or makes) the file once; a file shorter than the value gets one
// of ours, so that every station sees 8 bytes to map.
bool ChangeStamp::ready() {
  if (tried_) return file_.is_open();
  tried_ = true;
  if (file_.open(path_, OsFile::Access::ReadWrite) != OsFile::OpenResult::Ok &&
      !file_.create(path_, false) &&
      file_.open(path_, OsFile::Access::ReadWrite) != OsFile::OpenResult::Ok)
    return false;
  if (file_.size() < 8) {
    const uint64_t v = next_value();
    if (!file_.write_at(0, &v, sizeof v)) return file_.close(), false;
  }
  if (file_.maps_coherently())
    if (char* p = file_.map(sizeof(uint64_t), true)) at_ = reinterpret_cast<uint64_t*>(p);
  return true;
}

bool ChangeStamp::read(uint64_t& value) {
  if (!ready() || !at_) return false;
  value = std::atomic_ref<uint64_t>(*at_).load(std::memory_order_acquire);
  if (!file_.map_cut()) return true;
  file_.unmap();  // cut short behind our back: never trusted from now on
  at_ = nullptr;
  return false;
}

bool ChangeStamp::bump(uint64_t* seen) {
  if (!ready()) return false;
  const uint64_t v = next_value();
  if (at_) {
    std::atomic_ref<uint64_t> a(*at_);
    bool kept = false;
    if (seen) {
      uint64_t expect = *seen;
      kept = a.compare_exchange_strong(expect, v, std::memory_order_acq_rel);
    }
    if (!kept) a.store(v, std::memory_order_release);
    if (!file_.map_cut()) {
      if (kept) *seen = v;
      return kept;
    }
    file_.unmap();
    at_ = nullptr;
  }
  file_.write_at(0, &v, sizeof v);
  return false;
}

}  // namespace qel::store
