#include "platform/store/expr/env.h"

#include <array>
#include <utility>

namespace qel::expr {

namespace {

constexpr std::array<std::pair<std::string_view, StoreFn>, 26> kNames{{
    {"RECNO", StoreFn::Recno},
    {"RECCOUNT", StoreFn::Reccount},
    {"DELETED", StoreFn::Deleted},
    {"EOF", StoreFn::Eof},
    {"BOF", StoreFn::Bof},
    {"FOUND", StoreFn::Found},
    {"ALIAS", StoreFn::Alias},
    {"SELECT", StoreFn::Select},
    {"USED", StoreFn::Used},
    {"DBF", StoreFn::Dbf},
    {"FIELD", StoreFn::Field},
    {"FCOUNT", StoreFn::Fcount},
    {"ORDER", StoreFn::Order},
    {"TAG", StoreFn::Tag},
    {"TAGCOUNT", StoreFn::Tagcount},
    {"KEY", StoreFn::Key},
    {"FILTER", StoreFn::Filter},
    {"RLOCK", StoreFn::Rlock},
    {"FLOCK", StoreFn::Flock},
    {"ISRLOCKED", StoreFn::Isrlocked},
    {"ISFLOCKED", StoreFn::Isflocked},
    {"LUPDATE", StoreFn::Lupdate},
    {"RECSIZE", StoreFn::Recsize},
    {"SEEK", StoreFn::Seek},
    {"ISEXCLUSIVE", StoreFn::Isexclusive},
    {"ISREADONLY", StoreFn::Isreadonly},
}};

bool same_letters(std::string_view lower, std::string_view upper) {
  if (lower.size() != upper.size()) return false;
  for (size_t i = 0; i < lower.size(); ++i) {
    char u = lower[i] >= 'a' && lower[i] <= 'z' ? static_cast<char>(lower[i] - 32) : lower[i];
    if (u != upper[i]) return false;
  }
  return true;
}

}  // namespace

std::string_view store_fn_name(StoreFn fn) {
  for (auto& [name, f] : kNames)
    if (f == fn) return name;
  return {};
}

std::optional<StoreFn> store_fn_by_name(std::string_view lower_name) {
  for (auto& [name, f] : kNames)
    if (same_letters(lower_name, name)) return f;
  // LOCK() is the older name of RLOCK().
  if (lower_name == "lock") return StoreFn::Rlock;
  if (lower_name.size() < 4) return std::nullopt;
  for (auto& [name, f] : kNames)
    if (name.size() > lower_name.size() &&
        same_letters(lower_name, name.substr(0, lower_name.size())))
      return f;
  return std::nullopt;
}

}  // namespace qel::expr
