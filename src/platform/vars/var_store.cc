#include "platform/vars/var_store.h"

#include <atomic>
#include <cstring>

#include "platform/core/context.h"
#include "platform/vars/name_pattern.h"
#include "platform/vars/value_changes.h"

namespace qel::vars {

bool Selection::takes(std::string_view name) const {
  switch (kind) {
    case Kind::All:
      return true;
    case Kind::Like:
      return vars::like(pattern, name);
    case Kind::Except:
      return !vars::like(pattern, name);
    case Kind::Names: {
      const std::string f = fold_name(name);
      for (const auto& n : names)
        if (fold_name(n) == f) return true;
      return false;
    }
  }
  return false;
}

namespace {

uint64_t next_layout() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

}  // namespace

VarStore::VarStore(ErrorSink* errors) : errors_(errors), layout_(next_layout()) {}

std::string VarStore::key_of(std::string_view name) const {
  std::string key = fold_name(name);
  if (aliases_.empty()) return key;
  if (auto it = aliases_.find(key); it != aliases_.end()) return fold_name(it->second);
  return key;
}

namespace {

// Routines read and set the same few names over and over: this thread's
// last answers, each good while its store's layout stays. Layout values are
// unique in the process, so a store made later at the same address never
// takes another's answer. Names longer than the room go by the index.
struct NameKey {
  uint64_t w[3] = {0, 0, 0};  // the name's bytes, zero padded
  size_t len = 0;
  bool operator==(const NameKey&) const = default;
};
struct NameHit {
  const void* store = nullptr;
  uint64_t layout = 0;
  NameKey key;
  size_t slot = 0;  // kNoSlot: no variable of that name
};
constexpr size_t kNoSlot = ~size_t{0};
constexpr size_t kWays = 4;
constexpr int kSetBits = 6;
struct HitSet {
  NameHit way[kWays];
  unsigned next = 0;  // the way the next answer takes
};
thread_local HitSet hit_sets[size_t{1} << kSetBits];

HitSet& set_for(const NameKey& k) {
  uint64_t h = (k.w[0] * 0x9E3779B97F4A7C15ULL) ^ (k.w[1] * 0xC2B2AE3D27D4EB4FULL) ^
               (k.w[2] * 0x165667B19E3779F9ULL) ^ k.len;
  h *= 0x9E3779B97F4A7C15ULL;
  return hit_sets[h >> (64 - kSetBits)];
}

}  // namespace

// No variable is held under an alias's name, so a name found in the index
// needs no look at the aliases.
const size_t* VarStore::slot_of(std::string_view name) const {
  NameKey k;
  HitSet* set = nullptr;
  if (name.size() <= sizeof k.w) {
    k.len = name.size();
    std::memcpy(k.w, name.data(), name.size());
    set = &set_for(k);
    for (NameHit& h : set->way) {
      if (h.store != this || h.layout != layout_ || !(h.key == k)) continue;
      if (h.slot == kNoSlot) return nullptr;
      if (h.slot < slots_.size()) return &h.slot;
    }
  }
  thread_local std::string key;
  fold_name_into(name, key);
  auto it = index_.find(key);
  if (it == index_.end() && !aliases_.empty())
    if (auto a = aliases_.find(key); a != aliases_.end()) it = index_.find(fold_name(a->second));
  const size_t* found = it == index_.end() ? nullptr : &it->second;
  if (set) {
    NameHit& h = set->way[set->next++ % kWays];
    h.store = this;
    h.layout = layout_;
    h.key = k;
    h.slot = found ? *found : kNoSlot;
  }
  return found;
}

// The layout changes once the index is as it will stay: a lookup made on
// the way (is the name there?) is not kept under the new layout.
void VarStore::put(std::string_view name, Variable v) {
  note_value_change();
  if (const size_t* i = slot_of(name)) {
    slots_[*i].var = std::move(v);
    layout_ = next_layout();
    return;
  }
  std::string key = key_of(name);
  if (key.empty()) {
    layout_ = next_layout();
    return;
  }
  // A variable first made through its alias is still named as the target.
  auto a = aliases_.find(fold_name(name));
  std::string spelt = a == aliases_.end() ? std::string(name) : a->second;
  index_.emplace(std::move(key), slots_.size());
  slots_.push_back(Slot{std::move(spelt), std::move(v)});
  ++names_;
  layout_ = next_layout();
}

void VarStore::alias(std::string_view alias, std::string_view target) {
  note_value_change();
  const std::string from = fold_name(alias);
  const std::string to = key_of(target);
  if (from.empty() || to.empty() || from == to) return;
  ++names_;
  ++reshapes_;
  if (auto it = index_.find(from); it != index_.end()) {
    drop(it->second);
    compact();
  }
  auto t = aliases_.find(fold_name(target));
  aliases_[from] = t == aliases_.end() ? std::string(target) : t->second;
  layout_ = next_layout();
}

void VarStore::declare(std::string_view name, Value initial) {
  put(name, Variable(std::move(initial)));
}

void VarStore::declare_array(std::string_view name, size_t rows, size_t cols) {
  put(name, Variable(Array(rows, cols)));
}

const Variable* VarStore::variable(std::string_view name) const {
  const size_t* i = slot_of(name);
  return i ? &slots_[*i].var : nullptr;
}

Variable* VarStore::slot_var(std::string_view name) {
  const size_t* i = slot_of(name);
  return i ? &slots_[*i].var : nullptr;
}

bool VarStore::is_array(std::string_view name) const {
  const Variable* v = variable(name);
  return v && v->is_array();
}

const Value* VarStore::find(std::string_view name) const {
  const Variable* v = variable(name);
  return v ? v->scalar() : nullptr;
}

Value VarStore::get(std::string_view name) const {
  const Value* v = find(name);
  return v ? *v : Value();
}

const Array* VarStore::array(std::string_view name) const {
  const Variable* v = variable(name);
  return v ? v->array() : nullptr;
}

Array* VarStore::array(std::string_view name) {
  note_value_change();  // lent for writing
  Variable* v = slot_var(name);
  return v ? v->array() : nullptr;
}

void VarStore::set(std::string_view name, Value v) {
  note_value_change();
  if (Variable* var = slot_var(name)) {
    if (Array* a = var->array())
      a->fill(v);
    else
      *var->scalar() = std::move(v);
    return;
  }
  declare(name, std::move(v));
}

void VarStore::drop(size_t i) {
  note_value_change();
  ++names_;
  ++reshapes_;
  index_.erase(fold_name(slots_[i].name));
  slots_[i].live = false;
  slots_[i].var = Variable();
  ++dead_;
  layout_ = next_layout();
}

// Released slots are squeezed out once they outnumber the live ones.
void VarStore::compact() {
  if (dead_ <= index_.size()) return;
  std::vector<Slot> kept;
  kept.reserve(index_.size());
  for (auto& s : slots_)
    if (s.live) kept.push_back(std::move(s));
  slots_ = std::move(kept);
  ++names_;
  ++reshapes_;
  index_.clear();
  for (size_t i = 0; i < slots_.size(); ++i) index_.emplace(fold_name(slots_[i].name), i);
  dead_ = 0;
  layout_ = next_layout();  // the slots moved
}

bool VarStore::release(std::string_view name) {
  const size_t* i = slot_of(name);
  if (!i) return false;
  drop(*i);
  compact();
  return true;
}

size_t VarStore::release_like(std::string_view pattern) {
  size_t n = 0;
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].live && like(pattern, slots_[i].name)) drop(i), ++n;
  compact();
  return n;
}

size_t VarStore::release_except(std::string_view pattern) {
  size_t n = 0;
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].live && !like(pattern, slots_[i].name)) drop(i), ++n;
  compact();
  return n;
}

void VarStore::release_all() {
  note_value_change();
  ++names_;
  ++reshapes_;
  slots_.clear();
  index_.clear();
  dead_ = 0;
  layout_ = next_layout();
}

std::vector<std::string> VarStore::names() const {
  std::vector<std::string> out;
  out.reserve(index_.size());
  for (const auto& s : slots_)
    if (s.live) out.push_back(s.name);
  return out;
}

VarStore& attach_vars(Context& cx) {
  cx.vars = std::make_shared<VarStore>(&cx.errors());
  return *cx.vars;
}

}  // namespace qel::vars
