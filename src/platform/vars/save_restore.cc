// SAVE TO and RESTORE FROM: the file side of the variable store.
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <unordered_set>

#include "platform/store/os/case_path.h"
#include "platform/vars/mem_format.h"
#include "platform/vars/name_pattern.h"
#include "platform/vars/var_store.h"

namespace qel::vars {

namespace {

bool read_all(const std::filesystem::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The file is written beside its target and renamed over it, so another
// workstation never reads half a file.
bool replace_file(const std::filesystem::path& target, const std::string& bytes) {
  std::random_device rd;
  std::filesystem::path tmp = target;
  tmp += ".~" + std::to_string(rd() % 1000000);
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, target, ec);
  if (ec) std::filesystem::remove(tmp, ec);
  return !ec;
}

}  // namespace

bool VarStore::report(int number, const std::filesystem::path& file, const char* statement) const {
  if (errors_)
    errors_->raise(number, error_text(number) + " '" + file.filename().string() + "'",
                   std::string(statement) + " " + file.string(), "VarStore");
  return false;
}

std::vector<MemItem> VarStore::chosen(const Selection& which) const {
  std::vector<MemItem> items;
  if (which.kind == Selection::Kind::Like || which.kind == Selection::Kind::Except) {
    // A pattern is matched against every name once, not at every save.
    Matches& m =
        matches_[std::string(1, which.kind == Selection::Kind::Like ? 'L' : 'E') + which.pattern];
    if (m.names != names_) {
      // Names only made since: the slots matched before stay as they were.
      size_t from = m.matched;
      if (m.reshapes != reshapes_ || from > slots_.size()) from = 0, m.found.clear();
      for (size_t i = from; i < slots_.size(); ++i)
        if (slots_[i].live && which.takes(slots_[i].name)) m.found.push_back(i);
      m.names = names_;
      m.reshapes = reshapes_;
      m.matched = slots_.size();
    }
    items.reserve(m.found.size());
    for (size_t i : m.found) items.push_back(MemItem{slots_[i].name, &slots_[i].var});
    return items;
  }
  // A named list is looked up once rather than searched per variable.
  std::unordered_set<std::string> listed;
  const bool by_list = which.kind == Selection::Kind::Names;
  if (by_list)
    for (const auto& n : which.names) listed.insert(key_of(n));
  for (const auto& s : slots_) {
    if (!s.live) continue;
    if (!by_list || listed.count(fold_name(s.name)) != 0) items.push_back(MemItem{s.name, &s.var});
  }
  return items;
}

bool VarStore::save(const std::filesystem::path& file, const Selection& which) {
  return save_bytes(file, write_mem(chosen(which)));
}

bool VarStore::save_bytes(const std::filesystem::path& file, const std::string& bytes) {
  const std::filesystem::path target = store::find_case_insensitive(file);
  if (!replace_file(target, bytes)) return report(err::kCannotCreate, target, "SAVE TO");
  return true;
}

bool VarStore::restore(const std::filesystem::path& file, Restore mode) {
  const std::filesystem::path source = store::find_case_insensitive(file);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(source, ec))
    return report(err::kFileNotFound, source, "RESTORE FROM");
  std::string bytes;
  if (!read_all(source, bytes)) return report(err::kReadError, source, "RESTORE FROM");
  return restore_bytes(bytes, source, mode);
}

bool VarStore::restore_bytes(std::string_view bytes, const std::filesystem::path& file,
                             Restore mode) {
  MemReadResult r = read_mem(bytes);
  if (!r.ok) return report(err::kMemFileInvalid, file, "RESTORE FROM");
  if (mode == Restore::Replace) release_all();
  for (auto& nv : r.vars) put(nv.name, std::move(nv.var));
  return true;
}

}  // namespace qel::vars
