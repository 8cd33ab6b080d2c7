// The low-level files of one context (FCREATE, FOPEN and the functions over
// their handles, fn_file.cc), as the platform had them.
//
// - A handle is a positive number, the lowest free one; what is left open is
//   closed (its buffer written) when the context ends.
// - Modes of open(): 0 read, 1 write, 2 read and write, buffered; 10, 11 and
//   12 the same unbuffered (every write reaches the file at once).
// - A failure never raises an error: the call gives -1, 0, "" or false and
//   error() tells what it met (FERROR()): 0 none, 2 file not found, 4 too
//   many files open, 5 access denied, 6 invalid handle, 8 out of memory,
//   25 seek before the start, 29 disk full, 31 other. Every call sets it.
// - Names are resolved as the store's other file names: "\" becomes "/", a
//   relative name starts in the data folder and every existing component is
//   matched without regard to letter case.
// - Texts are UTF-8 here and Windows-1250 in the file, one byte per character.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/context.h"

namespace qel::expr {

class LowFiles {
 public:
  explicit LowFiles(Context& cx) : cx_(cx) {}
  LowFiles(const LowFiles&) = delete;
  LowFiles& operator=(const LowFiles&) = delete;
  ~LowFiles();

  // The context's files.
  static LowFiles& of(Context& cx) { return cx.slot<LowFiles>(); }

  // FCREATE: a new empty file (an existing one is emptied) for reading and
  // writing; `read_only` leaves the file itself read-only. -1 on failure.
  int64_t create(std::string_view name, bool read_only = false);
  // FOPEN of an existing file in `mode` (see above). -1 on failure.
  int64_t open(std::string_view name, int mode = 0);
  bool close(int64_t h);
  // CLOSE ALL: every file closed, its buffer written.
  void close_all();

  // FWRITE: the bytes written. FPUTS is write(h, text + "\r\n").
  int64_t write(int64_t h, std::string_view text);
  // FREAD: up to `n` bytes.
  std::string read(int64_t h, size_t n);
  // FGETS: up to `n` bytes, ending before the first CR or LF, which is
  // stepped over (CR LF together).
  std::string gets(int64_t h, size_t n);
  // FSEEK: moves `by` bytes from 0 the start, 1 the current place, 2 the end;
  // the new place, -1 before the start (the place then stays).
  int64_t seek(int64_t h, int64_t by, int from = 0);
  // FEOF: at or past the end (true too for a handle that is not open).
  bool eof(int64_t h);

  int error() const { return error_; }

 private:
  struct File {
    std::FILE* fp = nullptr;
    bool reads = false, writes = false;
    enum class Last { None, Read, Write } last = Last::None;
  };
  std::filesystem::path path_of(std::string_view name) const;
  // The file a name gives; false, with the error set, for no name or a folder.
  bool file_path(std::string_view name, std::filesystem::path& p);
  int64_t add(std::FILE* fp, bool reads, bool writes, bool buffered);
  File* ready(int64_t h, File::Last op);
  long size(File& f);

  Context& cx_;
  std::map<int64_t, File> open_;
  int error_ = 0;
};

}  // namespace qel::expr
