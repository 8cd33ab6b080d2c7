// The low-level file functions over the context's LowFiles (low_files.h):
// FCREATE(name [, attribute 0-7]), FOPEN(name [, mode 0, 1, 2, 10, 11, 12]),
// FCLOSE(h), FWRITE(h, text [, characters]), FPUTS(h, text [, characters]),
// FREAD(h, bytes), FGETS(h [, bytes]), FSEEK(h, bytes [, from 0, 1, 2]),
// FEOF(h) and FERROR(). An argument of the wrong kind or out of range is an
// error of the expression (11); everything the file meets is told by FERROR.
// FCREATE's attribute 1 (also in 3, 5, 7) makes the file read-only; hidden
// and system mean nothing here. FPUTS adds CR LF and counts it; FGETS reads
// 254 bytes unless told, 8192 at most; FREAD 65535 at most.
#include <algorithm>
#include <array>

#include "platform/expr/builtins.h"
#include "platform/expr/low_files.h"
#include "platform/text/codepage.h"

namespace qel::expr {

namespace {

constexpr int64_t kLineDefault = 254;
constexpr int64_t kLineMax = 8192;
constexpr int64_t kReadMax = 65535;

LowFiles& files(Call& c) {
  return LowFiles::of(c.env.context());
}

bool number_result(Call& c, int64_t n) {
  c.out = Value(n);
  return true;
}

bool fn_fcreate(Call& c) {
  const std::string* name = c.text(0);
  int64_t attr = 0;
  if (!name || (c.has(1) && !c.integer(1, attr))) return false;
  if (attr < 0 || attr > 7) return c.bad();
  return number_result(c, files(c).create(*name, (attr & 1) != 0));
}

bool fn_fopen(Call& c) {
  const std::string* name = c.text(0);
  int64_t mode = 0;
  if (!name || (c.has(1) && !c.integer(1, mode))) return false;
  if (mode < 0 || mode > 12 || (mode > 2 && mode < 10)) return c.bad();
  return number_result(c, files(c).open(*name, static_cast<int>(mode)));
}

bool fn_fclose(Call& c) {
  int64_t h = 0;
  if (!c.integer(0, h)) return false;
  c.out = Value(files(c).close(h));
  return true;
}

// The text to write, cut to its optional count of characters.
bool text_to_write(Call& c, std::string& out) {
  const std::string* s = c.text(1);
  int64_t n = 0;
  if (!s || (c.has(2) && !c.integer(2, n))) return false;
  out = c.has(2) ? text::left(*s, static_cast<size_t>(std::max<int64_t>(n, 0))) : *s;
  return true;
}

bool fn_fwrite(Call& c) {
  int64_t h = 0;
  std::string t;
  if (!c.integer(0, h) || !text_to_write(c, t)) return false;
  return number_result(c, files(c).write(h, t));
}

bool fn_fputs(Call& c) {
  int64_t h = 0;
  std::string t;
  if (!c.integer(0, h) || !text_to_write(c, t)) return false;
  return number_result(c, files(c).write(h, t + "\r\n"));
}

bool fn_fread(Call& c) {
  int64_t h = 0, n = 0;
  if (!c.integer(0, h) || !c.integer(1, n)) return false;
  if (n < 0) return c.bad();
  c.out = Value(files(c).read(h, static_cast<size_t>(std::min(n, kReadMax))));
  return true;
}

bool fn_fgets(Call& c) {
  int64_t h = 0, n = kLineDefault;
  if (!c.integer(0, h) || (c.has(1) && !c.integer(1, n))) return false;
  if (n < 1) return c.bad();
  c.out = Value(files(c).gets(h, static_cast<size_t>(std::min(n, kLineMax))));
  return true;
}

bool fn_fseek(Call& c) {
  int64_t h = 0, by = 0, from = 0;
  if (!c.integer(0, h) || !c.integer(1, by) || (c.has(2) && !c.integer(2, from))) return false;
  if (from < 0 || from > 2) return c.bad();
  return number_result(c, files(c).seek(h, by, static_cast<int>(from)));
}

bool fn_feof(Call& c) {
  int64_t h = 0;
  if (!c.integer(0, h)) return false;
  c.out = Value(files(c).eof(h));
  return true;
}

bool fn_ferror(Call& c) {
  return number_result(c, files(c).error());
}

constexpr std::array kFile{
    Builtin{"fcreate", fn_fcreate, 1, 2, 0}, Builtin{"fopen", fn_fopen, 1, 2, 0},
    Builtin{"fclose", fn_fclose, 1, 1, 0},   Builtin{"fwrite", fn_fwrite, 2, 3, 0},
    Builtin{"fputs", fn_fputs, 2, 3, 0},     Builtin{"fread", fn_fread, 2, 2, 0},
    Builtin{"fgets", fn_fgets, 1, 2, 0},     Builtin{"fseek", fn_fseek, 2, 3, 0},
    Builtin{"feof", fn_feof, 1, 1, 0},       Builtin{"ferror", fn_ferror, 0, 0, 0},
};

}  // namespace

std::span<const Builtin> file_functions() {
  return kFile;
}

}  // namespace qel::expr
