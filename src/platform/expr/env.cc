/*
 * Maps store functions to their names and back through one constant table. Both directions scan it
 * from the top, by value for a name and by text for a function, where an exact match is tried
 * before an abbreviation.
 */
#include "platform/expr/env.h"

#include <array>
#include <utility>

#include "platform/expr/text_util.h"

namespace qel::expr {

namespace {

// The size must match the number of rows: a larger one would add rows with an empty name.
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

}  // namespace

std::string_view store_fn_name(StoreFn fn) {
  for (auto& [name, f] : kNames)
    if (f == fn) return name;
  return {};
}

std::optional<StoreFn> store_fn_by_name(std::string_view lower_name) {
  std::string up = name_upper(lower_name);
  for (auto& [name, f] : kNames)
    if (up == name) return f;
  // LOCK() is the older name of RLOCK().
  if (lower_name == "lock") return StoreFn::Rlock;
  // "recc" goes on to find RECCOUNT, while "rec" is too short. No two names in the table share
  // their first four letters; a new one that did would make row order decide.
  if (lower_name.size() < 4) return std::nullopt;
  for (auto& [name, f] : kNames)
    if (name.size() > up.size() && name.substr(0, up.size()) == up) return f;
  return std::nullopt;
}

}  // namespace qel::expr
