#include "platform/core/context.h"

namespace qel {

Context::Context() : Context(std::make_shared<SystemClock>()) {}

Context::Context(std::shared_ptr<Clock> clock)
    : clock_(std::move(clock)), data_dir_(std::filesystem::current_path()) {}

Context::~Context() {
  while (!slots_.empty()) slots_.pop_back();
}

}  // namespace qel
