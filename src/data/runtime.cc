#include "data/runtime.h"

#include <chrono>
#include <thread>

#include "platform/core/context.h"
#include "platform/store/dbc.h"
#include "platform/store/session.h"

namespace qel::data {

namespace {

bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::string x = a.lexically_normal().string(), y = b.lexically_normal().string();
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(x[i])) !=
        std::tolower(static_cast<unsigned char>(y[i])))
      return false;
  return true;
}

}  // namespace

Runtime::Runtime() = default;
Runtime::~Runtime() = default;

store::Database* Runtime::find_database(const std::filesystem::path& dbc) const {
  for (const auto& db : databases_)
    if (same_path(db->path(), dbc)) return db.get();
  return nullptr;
}

store::Database* Runtime::keep_database(std::unique_ptr<store::Database> db) {
  names_of_ = nullptr;  // a new handle may sit at the address of an old one
  databases_.push_back(std::move(db));
  current_ = databases_.back().get();
  return current_;
}

void Runtime::close_database(const std::filesystem::path& dbc) {
  for (auto it = databases_.begin(); it != databases_.end(); ++it) {
    if (!same_path((*it)->path(), dbc)) continue;
    if (current_ == it->get()) current_ = nullptr;
    if (names_of_ == it->get()) names_of_ = nullptr;
    databases_.erase(it);
    return;
  }
}

void Runtime::close_databases() {
  databases_.clear();
  current_ = nullptr;
  names_of_ = nullptr;
}

bool Runtime::catalogued(const std::string& name) {
  if (!current_) return false;
  if (names_of_ != current_) {
    names_.clear();
    for (std::string& t : current_->tables()) names_.insert(std::move(t));
    names_of_ = current_;
  }
  return names_.count(name) > 0;
}

void Runtime::note_catalogued(const std::string& name, bool in) {
  if (names_of_ != current_ || !current_) return;
  if (in)
    names_.insert(name);
  else
    names_.erase(name);
}

Runtime& runtime(Context& cx) {
  return cx.slot<Runtime>();
}

bool run_statement(Context& cx, const std::function<bool()>& op) {
  Runtime& rt = runtime(cx);
  bool ok = false;
  ++rt.statements;
  for (;;) {
    rt.retry = false;
    if ((ok = op()) || !rt.retry) break;
  }
  if (--rt.statements == 0 && rt.after_statement) {
    auto then = std::move(rt.after_statement);
    rt.after_statement = nullptr;
    then();
  }
  return ok;
}

void pause(Context& cx, int ms) {
  if (auto* t = dynamic_cast<TestClock*>(&cx.clock())) return t->advance(ms);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void show_line(Context& cx, const std::string& text) {
  Runtime& rt = runtime(cx);
  rt.line.close();
  rt.line = {};
  if (!text.empty() && cx.dialogs) rt.line = cx.dialogs->notice(text);
}

void close_all(Context& cx) {
  if (cx.session) cx.session->close_all();
  runtime(cx).close_databases();
}

void end_from_handler(Context& cx) {
  Runtime& rt = runtime(cx);
  if (rt.ended) return;
  rt.ended = true;
  if (rt.quit) rt.quit();
}

void end_program(Context& cx) {
  close_all(cx);
  end_from_handler(cx);
}

}  // namespace qel::data
