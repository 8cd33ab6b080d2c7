#include "platform/core/context.h"

#include <atomic>

namespace qel {

size_t Context::next_slot_number() {
  static std::atomic<size_t> next{0};
  return next++;
}

Context::Context() : Context(std::make_shared<SystemClock>()) {}

Context::Context(std::shared_ptr<Clock> clock)
    : clock_(std::move(clock)), data_dir_(std::filesystem::current_path()) {}

Context::~Context() {
  // A slot going may still ask for one made before it: each is forgotten as it goes.
  while (!slots_.empty()) {
    void* going = slots_.back().second.get();
    for (void*& p : by_number_)
      if (p == going) p = nullptr;
    slots_.pop_back();
  }
}

}  // namespace qel
