// Whole-file reading and buffered writing for the exchange formats, with
// failures reported to the ErrorSink (file missing, not creatable, not
// readable or writable) instead of thrown.
#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/error.h"

namespace qel::transfer {

// The file's bytes into `out`; false after reporting kFileNotFound or kReadError.
bool read_whole_file(const std::filesystem::path& p, std::string& out, ErrorSink& errors,
                     const char* operation);

// A new file (an existing one is replaced) written through a buffer.
class OutputFile {
 public:
  OutputFile(ErrorSink& errors, const char* operation) : errors_(errors), operation_(operation) {}
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False after reporting kCannotCreate.
  bool open(const std::filesystem::path& p);
  void write(std::string_view bytes);
  // Writes what is buffered and closes; false after reporting kWriteError.
  bool close();

 private:
  bool flush();

  ErrorSink& errors_;
  const char* operation_;
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::string buffer_;
  bool failed_ = false;
};

}  // namespace qel::transfer
