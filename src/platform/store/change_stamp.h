// The change stamp of a shared table with tags, kept beside it in
// <table>.jrs: every station writes a value of its own there after each
// change of a record (an append too) and before the lock of that change
// goes. A reader that finds the value it saw when it last read records
// knows that no station has finished a change since, so the copies it kept
// are what the file holds.
//
// Contract:
// - The file holds 8 bytes. Values are never written twice (a random start
//   per process, then counted up), so any write changes what readers see;
//   no station reads the value to write the next one.
// - Where the file system shows a mapping's writes to every station, the
//   value is read and written in a mapping of the file (no system call);
//   elsewhere it is written to the file and never trusted by a reader.
// - Only a station of this system writes the stamp: another program that
//   changes records in place is not seen by it.
#pragma once
#include <cstdint>
#include <filesystem>

#include "platform/store/os/os_file.h"

namespace qel::store {

class ChangeStamp {
 public:
  explicit ChangeStamp(std::filesystem::path dbf);
  ChangeStamp(const ChangeStamp&) = delete;
  ChangeStamp& operator=(const ChangeStamp&) = delete;

  // The value now; false when a reader cannot trust it (no mapping here).
  bool read(uint64_t& value);
  // After a change. `seen` (when given) is the value the caller read
  // records under: when the stamp still held it, nobody else changed the
  // table since, and `seen` takes the new value; otherwise false.
  bool bump(uint64_t* seen = nullptr);

  static std::filesystem::path path_for(const std::filesystem::path& dbf);

 private:
  bool ready();
  static uint64_t next_value();

  std::filesystem::path path_;
  OsFile file_;
  uint64_t* at_ = nullptr;  // the mapped value
  bool tried_ = false;
};

}  // namespace qel::store
