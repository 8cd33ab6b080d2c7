// What procedures written over the store share: fields of the current record
// of an alias read as values, seeks in a tag, and record and file locks held
// for a scope.
//
// The engine's locks wait for another station's lock (Session::rlock_wait /
// flock_wait, about 5 s); when the wait runs out the lock error has been
// reported once and held() is false: the procedure then stops before it
// changes anything. A lock the caller already holds is used as it is and
// left to the caller.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/value.h"
#include "platform/store/session.h"

namespace qel::store {

// Holds a record lock of the current record of an alias until destroyed.
class RecordLock {
 public:
  RecordLock(Session& s, std::string_view alias);
  ~RecordLock();
  RecordLock(const RecordLock&) = delete;
  RecordLock& operator=(const RecordLock&) = delete;
  bool held() const { return held_; }

 private:
  Session& s_;
  std::string alias_;
  uint32_t recno_ = 0;
  bool held_ = false;
  bool own_ = false;
};

// Holds a whole-file lock of an alias until destroyed.
class FileLock {
 public:
  FileLock(Session& s, std::string_view alias);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool held() const { return held_; }

 private:
  Session& s_;
  std::string alias_;
  bool held_ = false;
  bool own_ = false;
};

using Fields = std::vector<std::pair<std::string, Value>>;

// Field values of the current record of an alias; blanks when it is missing.
double num(Session& s, std::string_view alias, std::string_view field);
std::string txt(Session& s, std::string_view alias, std::string_view field);
Value val(Session& s, std::string_view alias, std::string_view field);

// Whether an alias is open.
bool is_open(Session& s, std::string_view alias);

// Seeks `key` in tag `order` of an alias (the order is set first).
bool seek_in(Session& s, std::string_view alias, int order, const Value& key);

}  // namespace qel::store
