#include "platform/store/transfer/file_io.h"

#include <system_error>

namespace qel::transfer {
namespace {

constexpr size_t kBufferSize = 1 << 16;

}  // namespace

bool read_whole_file(const std::filesystem::path& p, std::string& out, ErrorSink& errors,
                     const char* operation) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) {
    errors.raise(err::kFileNotFound, {}, p.string(), operation);
    return false;
  }
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) {
    errors.raise(err::kAccessDenied, {}, p.string(), operation);
    return false;
  }
  out.clear();
  char chunk[kBufferSize];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.append(chunk, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) errors.raise(err::kReadError, {}, p.string(), operation);
  return ok;
}

OutputFile::~OutputFile() {
  if (file_) std::fclose(file_);
}

bool OutputFile::open(const std::filesystem::path& p) {
  path_ = p;
  file_ = std::fopen(p.c_str(), "wb");
  if (!file_) {
    errors_.raise(err::kCannotCreate, {}, p.string(), operation_);
    return false;
  }
  buffer_.reserve(kBufferSize);
  return true;
}

void OutputFile::write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferSize) flush();
}

bool OutputFile::flush() {
  if (!file_ || failed_) return false;
  if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
    failed_ = true;
  buffer_.clear();
  return !failed_;
}

bool OutputFile::close() {
  if (!file_) return false;
  flush();
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (failed_) errors_.raise(err::kWriteError, {}, path_.string(), operation_);
  return !failed_;
}

}  // namespace qel::transfer
