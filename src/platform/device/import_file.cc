#include "platform/device/import_file.h"

#include <fstream>
#include <sstream>

namespace qel::device {

namespace fs = std::filesystem;

namespace {

bool inside(const fs::path& dir, const fs::path& p) {
  auto d = dir.begin(), q = p.begin();
  for (; d != dir.end(); ++d, ++q) {
    if (d->empty()) continue;  // a trailing separator
    if (q == p.end() || *d != *q) return false;
  }
  return true;
}

}  // namespace

std::optional<text::Damage> outside_folder(const fs::path& folder, const fs::path& file) {
  std::error_code ec;
  const fs::path dir = fs::canonical(folder, ec);
  if (ec) return text::Damage{0, "brak folderu importu"};
  const fs::path real = fs::weakly_canonical(fs::absolute(file, ec), ec);
  if (ec || !inside(dir, real))
    return text::Damage{0, "plik lub dowiązanie prowadzi poza folder importu"};
  if (!fs::is_regular_file(real, ec)) return text::Damage{0, "to nie jest zwykły plik"};
  return std::nullopt;
}

ImportFile read_import_file(const fs::path& folder, const fs::path& file,
                            const text::LineRules& rules) {
  ImportFile f;
  f.damage = outside_folder(folder, file);
  if (f.damage) return f;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    f.damage = text::Damage{0, "nie można odczytać pliku"};
    return f;
  }
  std::ostringstream all;
  all << in.rdbuf();
  f.bytes = all.str();
  f.damage = text::check_lines(f.bytes, rules);
  return f;
}

}  // namespace qel::device
