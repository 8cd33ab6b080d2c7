/*
 * Keeps C streams in a table under small positive handles and reports trouble as numbers in error_
 * instead of raising it. create() and open() resolve a name through file_path() and hand the
 * stream to add(); the calls that read, write or move go through ready(), which clears the error,
 * finds the handle and prepares the stream. Text is converted between UTF-8 and Windows-1250 on
 * the way, so counts and places are bytes of the file.
 */
#include "platform/expr/low_files.h"

#include <algorithm>
#include <cerrno>

#include "platform/store/os/case_path.h"
#include "platform/text/codepage.h"

namespace qel::expr {

namespace {

namespace code {
constexpr int kNotFound = 2;
constexpr int kTooMany = 4;
constexpr int kDenied = 5;
constexpr int kBadHandle = 6;
constexpr int kNoMemory = 8;
constexpr int kSeek = 25;
constexpr int kDiskFull = 29;
constexpr int kOther = 31;
}  // namespace code

int code_of(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR:
      return code::kNotFound;
    case EMFILE:
    case ENFILE:
      return code::kTooMany;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return code::kDenied;
    case ENOMEM:
      return code::kNoMemory;
    case ENOSPC:
      return code::kDiskFull;
    default:
      return code::kOther;
  }
}

std::string file_bytes(std::string_view utf8) {
  return text::from_utf8(utf8, text::CodePage::Win1250);
}

std::string program_text(std::string_view bytes) {
  return text::to_utf8(bytes, text::CodePage::Win1250);
}

}  // namespace

LowFiles::~LowFiles() {
  close_all();
}

void LowFiles::close_all() {
  for (auto& [h, f] : open_) std::fclose(f.fp);
  open_.clear();
}

std::filesystem::path LowFiles::path_of(std::string_view name) const {
  std::string s(name);
  s.erase(s.find_last_not_of(' ') + 1);  // the platform ignores blanks after a name
  std::replace(s.begin(), s.end(), '\\', '/');
  std::filesystem::path p(s);
  if (p.is_relative()) p = cx_.data_dir() / p;
  return store::find_case_insensitive(p.lexically_normal());
}

// Takes the stream fopen gave (nullptr: its errno tells why).
int64_t LowFiles::add(std::FILE* fp, bool reads, bool writes, bool buffered) {
  if (!fp) {
    error_ = errno ? code_of(errno) : code::kDenied;
    return -1;
  }
  // setvbuf() must come before any other use of the stream.
  if (!buffered) std::setvbuf(fp, nullptr, _IONBF, 0);
  // With 1 and 3 open the new handle is 2, so a closed handle's number comes back into use.
  int64_t h = 1;
  while (open_.count(h)) ++h;
  open_.emplace(h, File{fp, reads, writes});
  return h;
}

bool LowFiles::file_path(std::string_view name, std::filesystem::path& p) {
  error_ = 0;
  std::error_code ec;
  if (name.find_first_not_of(' ') == std::string_view::npos) {
    error_ = code::kNotFound;
    return false;
  }
  p = path_of(name);
  // Checked first because fopen can open a folder for reading on POSIX systems. A missing path is
  // no folder and passes on to fopen.
  if (std::filesystem::is_directory(p, ec)) {
    error_ = code::kDenied;
    return false;
  }
  errno = 0;  // what fopen leaves there tells why it failed
  return true;
}

int64_t LowFiles::create(std::string_view name, bool read_only) {
  std::filesystem::path p;
  if (!file_path(name, p)) return -1;
  const int64_t h = add(std::fopen(p.string().c_str(), "w+b"), true, true, true);
  // The permission goes after the stream is open, since the opening itself needs the right to
  // write.
  if (h > 0 && read_only) {  // the handle itself still writes
    using std::filesystem::perms;
    std::error_code ec;
    std::filesystem::permissions(p, perms::owner_write | perms::group_write | perms::others_write,
                                 std::filesystem::perm_options::remove, ec);
  }
  return h;
}

int64_t LowFiles::open(std::string_view name, int mode) {
  std::filesystem::path p;
  if (!file_path(name, p)) return -1;
  // Mode 12 gives access 2, unbuffered. Access 1 opens with r+b, as w would empty the file; only
  // the `reads` flag keeps it from reading.
  const int access = mode % 10;
  return add(std::fopen(p.string().c_str(), access == 0 ? "rb" : "r+b"), access != 1, access != 0,
             mode < 10);
}

bool LowFiles::close(int64_t h) {
  error_ = 0;
  auto it = open_.find(h);
  if (it == open_.end()) {
    error_ = code::kBadHandle;
    return false;
  }
  errno = 0;
  // fclose() writes out the buffer, so a full disk may show only here. The entry goes even on
  // failure, because the stream is gone either way.
  const bool ok = std::fclose(it->second.fp) == 0;
  if (!ok) error_ = code_of(errno);
  open_.erase(it);
  return ok;
}

// The handle's file, ready for a read or a write (a stream turns from one to
// the other only across a seek); nullptr, with the error set, when it is not.
LowFiles::File* LowFiles::ready(int64_t h, File::Last op) {
  error_ = 0;
  auto it = open_.find(h);
  if (it == open_.end()) {
    error_ = code::kBadHandle;
    return nullptr;
  }
  File& f = it->second;
  // Op None, used by seek() and eof(), needs no access right and works in each mode.
  if ((op == File::Last::Read && !f.reads) || (op == File::Last::Write && !f.writes)) {
    error_ = code::kDenied;
    return nullptr;
  }
  if (f.last != op && f.last != File::Last::None) std::fseek(f.fp, 0, SEEK_CUR);
  f.last = op;
  return &f;
}

long LowFiles::size(File& f) {
  const long here = std::ftell(f.fp);
  std::fseek(f.fp, 0, SEEK_END);
  const long end = std::ftell(f.fp);
  std::fseek(f.fp, here, SEEK_SET);
  return end;
}

int64_t LowFiles::write(int64_t h, std::string_view text) {
  File* f = ready(h, File::Last::Write);
  if (!f) return 0;
  const std::string bytes = file_bytes(text);
  errno = 0;
  const size_t n = std::fwrite(bytes.data(), 1, bytes.size(), f->fp);
  if (n < bytes.size()) error_ = errno ? code_of(errno) : code::kOther;
  return static_cast<int64_t>(n);
}

std::string LowFiles::read(int64_t h, size_t n) {
  File* f = ready(h, File::Last::Read);
  if (!f) return {};
  std::string buf(n, '\0');
  buf.resize(std::fread(buf.data(), 1, n, f->fp));
  return program_text(buf);
}

std::string LowFiles::gets(int64_t h, size_t n) {
  File* f = ready(h, File::Last::Read);
  if (!f || n == 0) return {};
  const long start = std::ftell(f->fp);
  std::string buf(n + 1, '\0');  // one more: the LF after a CR in the last place
  buf.resize(std::fread(buf.data(), 1, buf.size(), f->fp));
  size_t line = std::min(buf.size(), n), used = line;
  const size_t end = buf.find_first_of("\r\n");
  // With n 3 and "ab", CR, LF in the file, four bytes are read, `line` is 2 and `used` 4. Without
  // a line end, find_first_of() gives npos, which is not below n, and `used` stays equal to
  // `line`.
  if (end < n) {
    line = end;
    used = end + 1;
    if (buf[end] == '\r' && used < buf.size() && buf[used] == '\n') ++used;
  }
  std::fseek(f->fp, start + static_cast<long>(used), SEEK_SET);
  f->last = File::Last::None;
  buf.resize(line);
  return program_text(buf);
}

int64_t LowFiles::seek(int64_t h, int64_t by, int from) {
  File* f = ready(h, File::Last::None);
  if (!f) return -1;
  // Any `from` but 1 and 2 counts from the start. In a file of 10 bytes, -3 from the end gives 7.
  const int64_t base = from == 1 ? std::ftell(f->fp) : from == 2 ? size(*f) : 0;
  const int64_t to = base + by;
  if (to < 0) {
    error_ = code::kSeek;
    return -1;
  }
  std::fseek(f->fp, static_cast<long>(to), SEEK_SET);
  return to;
}

bool LowFiles::eof(int64_t h) {
  File* f = ready(h, File::Last::None);
  if (!f) return true;
  // Compared by place, not feof(), so it is true as soon as the last byte is read and at once in
  // an empty file.
  return std::ftell(f->fp) >= size(*f);
}

}  // namespace qel::expr
