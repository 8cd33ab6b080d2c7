// The store of named program-wide variables: scalars (qel::Value) and one- or
// two-dimensional arrays, created with a value, read and set by name and
// released; names are case-insensitive. SAVE TO writes a chosen part of the
// store to a *.MEM file and RESTORE FROM reads one back (mem_format.h).
// Failures are reported through the ErrorSink given at construction and
// returned as false; nothing throws.
#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/error.h"
#include "platform/vars/mem_format.h"
#include "platform/vars/variable.h"

namespace qel {
class Context;
}

namespace qel::vars {

// Which variables SAVE TO writes: ALL, ALL LIKE pattern, ALL EXCEPT pattern,
// or the variables of a named list.
struct Selection {
  enum class Kind { All, Like, Except, Names };
  Kind kind = Kind::All;
  std::string pattern;
  std::vector<std::string> names;

  static Selection all() { return {}; }
  static Selection like(std::string p) { return {Kind::Like, std::move(p), {}}; }
  static Selection except(std::string p) { return {Kind::Except, std::move(p), {}}; }
  static Selection list(std::vector<std::string> n) { return {Kind::Names, {}, std::move(n)}; }
  bool takes(std::string_view name) const;
};

// RESTORE FROM file: Replace releases every variable first; Additive keeps
// them and lets the file's values win (a name nobody declared is created).
enum class Restore { Replace, Additive };

class VarStore {
 public:
  explicit VarStore(ErrorSink* errors = nullptr);

  // PUBLIC name = initial: creates the variable, or gives an existing one the
  // new value (an array becomes this scalar).
  void declare(std::string_view name, Value initial);
  // DIMENSION name(rows [, cols]): a new array in place of whatever held the name.
  void declare_array(std::string_view name, size_t rows, size_t cols = 0);
  // Creates or replaces the variable as a whole.
  void put(std::string_view name, Variable v);
  // Makes `alias` a second name of `target`: reading, setting, releasing and
  // restoring either name reach the one variable, which SAVE TO writes once,
  // under the target's name. A variable held under the alias name goes.
  // Aliases are names, not values: RELEASE ALL keeps them.
  void alias(std::string_view alias, std::string_view target);

  bool exists(std::string_view name) const { return variable(name) != nullptr; }
  bool is_array(std::string_view name) const;
  const Variable* variable(std::string_view name) const;
  // The scalar held by `name`; nullptr when missing or an array.
  const Value* find(std::string_view name) const;
  // The scalar's value; .NULL. when missing or an array.
  Value get(std::string_view name) const;
  const Array* array(std::string_view name) const;
  Array* array(std::string_view name);

  // name = v. A missing name is created; an array takes v in every element.
  void set(std::string_view name, Value v);

  // RELEASE name / RELEASE ALL [LIKE | EXCEPT pattern]; return how many went.
  bool release(std::string_view name);
  size_t release_like(std::string_view pattern);
  size_t release_except(std::string_view pattern);
  void release_all();

  // Names in creation order, spelt as they were given.
  std::vector<std::string> names() const;
  size_t size() const { return index_.size(); }
  // Changes whenever a variable is made, replaced as a whole or released
  // (unique in the process): a Variable* found stays good while it stays.
  uint64_t layout() const { return layout_; }

  // SAVE TO file [ALL LIKE | ALL EXCEPT pattern | list]: replaces the file as a
  // whole with the chosen variables in creation order. An empty selection
  // still writes a (valid, empty) file.
  bool save(const std::filesystem::path& file, const Selection& which = Selection::all());
  // The variables SAVE TO would write, in creation order; good until a
  // variable is made, replaced as a whole or released. A pattern's matches
  // are kept while no name comes or goes.
  std::vector<MemItem> chosen(const Selection& which) const;
  // Bytes of write_mem() written as SAVE TO writes them (the file replaced whole).
  bool save_bytes(const std::filesystem::path& file, const std::string& bytes);
  // RESTORE FROM file [ADDITIVE]. A missing, unreadable or damaged file
  // changes nothing: the store keeps every value it had.
  bool restore(const std::filesystem::path& file, Restore mode = Restore::Replace);
  // RESTORE FROM of the bytes a file would hold; `file` names it in errors.
  bool restore_bytes(std::string_view bytes, const std::filesystem::path& file,
                     Restore mode = Restore::Replace);

 private:
  struct Slot {
    std::string name;  // as given
    Variable var;
    bool live = true;
  };
  Variable* slot_var(std::string_view name);
  // The folded name a lookup uses: an alias gives its target's.
  std::string key_of(std::string_view name) const;
  // The slot index of a name, nullptr when there is none.
  const size_t* slot_of(std::string_view name) const;
  void drop(size_t i);
  void compact();
  bool report(int number, const std::filesystem::path& file, const char* statement) const;

  ErrorSink* errors_;
  std::vector<Slot> slots_;
  std::unordered_map<std::string, size_t> index_;         // folded name -> slot
  std::unordered_map<std::string, std::string> aliases_;  // folded alias -> target as given
  size_t dead_ = 0;
  uint64_t layout_;
  // Changes only when a name comes or goes (slots added, dropped, squeezed).
  uint64_t names_ = 0;
  // Changes when a slot is dropped, squeezed or renamed: a name only added
  // leaves the slots before it as they were.
  uint64_t reshapes_ = 0;
  struct Matches {
    uint64_t names = ~uint64_t{0};
    uint64_t reshapes = ~uint64_t{0};
    size_t matched = 0;  // the slots matched
    std::vector<size_t> found;
  };
  mutable std::unordered_map<std::string, Matches> matches_;  // by kind and pattern
};

// Gives the context its variable store (cx.vars), reporting to cx.errors().
VarStore& attach_vars(Context& cx);

}  // namespace qel::vars
