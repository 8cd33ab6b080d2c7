#include "platform/core/registry.h"

#include <cctype>

namespace qel {

namespace {
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

void Registry::add(const std::string& name, Procedure p) {
  ++version_;
  auto [it, fresh] = procs_.insert_or_assign(lower(name), std::move(p));
  if (!fresh) duplicates_.push_back(it->first);
}

void Registry::add(const std::string& name, ArgsProcedure p) {
  add(name, Procedure(ArgsCall{std::move(p)}));
}

void Registry::take(Registry&& other) {
  for (auto& [name, p] : other.procs_) add(name, std::move(p));
  other.procs_.clear();
}

const Procedure* Registry::find(const std::string& name) const {
  auto it = procs_.find(lower(name));
  return it == procs_.end() ? nullptr : &it->second;
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : procs_) out.push_back(k);
  return out;
}

}  // namespace qel
