// What the trade procedures share: the caller's work area kept across a call,
// reading and writing fields of the fixed aliases and the public variables
// the procedures exchange with their callers.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/context.h"
#include "platform/core/value.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"

namespace qel::trade {

using store::AreaGuard;

// The engine's locks wait for another station's lock (Session::rlock_wait /
// flock_wait, about 5 s); when the wait runs out the lock error has been
// reported once and held() is false: the procedure then stops before it
// changes anything. A lock the caller already holds is used as it is and
// left to the caller.

// Holds a record lock of the current record of an alias until destroyed.
class RecordLock {
 public:
  RecordLock(store::Session& s, std::string_view alias);
  ~RecordLock();
  RecordLock(const RecordLock&) = delete;
  RecordLock& operator=(const RecordLock&) = delete;
  bool held() const { return held_; }

 private:
  store::Session& s_;
  std::string alias_;
  uint32_t recno_ = 0;
  bool held_ = false;
  bool own_ = false;
};

// Holds a whole-file lock of an alias until destroyed.
class FileLock {
 public:
  FileLock(store::Session& s, std::string_view alias);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool held() const { return held_; }

 private:
  store::Session& s_;
  std::string alias_;
  bool held_ = false;
  bool own_ = false;
};

using Fields = std::vector<std::pair<std::string, Value>>;

// Field values of the current record of an alias; blanks when it is missing.
double num(store::Session& s, std::string_view alias, std::string_view field);
std::string txt(store::Session& s, std::string_view alias, std::string_view field);
Value val(store::Session& s, std::string_view alias, std::string_view field);

// Whether an alias is open.
bool is_open(store::Session& s, std::string_view alias);

// Seeks `key` in tag `order` of an alias (the order is set first).
bool seek_in(store::Session& s, std::string_view alias, int order, const Value& key);
// Seeks a goods index in a table whose tag 1 is str(indeks,8).
bool seek_index(store::Session& s, std::string_view alias, double ind);

// Public variables; a missing one reads as `def`.
double var_num(Context& cx, std::string_view name, double def = 0);
std::string var_text(Context& cx, std::string_view name, std::string def = {});
bool var_flag(Context& cx, std::string_view name);  // logical true, or text "T"/"1"
void set_var(Context& cx, std::string_view name, Value v);

// Rounded half away from zero.
double r2(double v);
double r3(double v);
double r4(double v);

// The number as integer text, no padding ("12", "-3").
std::string int_text(double v);

}  // namespace qel::trade
