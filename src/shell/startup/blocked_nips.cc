#include "shell/startup/blocked_nips.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"
#include "shell/lib/text.h"
#include "shell/settings/folder_settings.h"

namespace qel::shell::startup {

namespace {

constexpr size_t kFieldWidth = 30;

// The file's records: lines ended by LF or CR LF, up to an end-of-file mark.
std::vector<std::string> records(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    if (size_t eof = line.find('\x1a'); eof != std::string::npos) {
      line.resize(eof);
      if (!line.empty()) out.push_back(line);
      break;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

}  // namespace

int load_blocked_nips(Context& cx) {
  vars::VarStore& v = *cx.vars;
  if (!v.is_array("blok_nip")) v.declare_array("blok_nip", kMaxBlockedNips, 1);
  int count = 0;
  const std::filesystem::path file = settings::file_in(cx.data_dir(), "BLOK_NIP.TXT");
  std::error_code ec;
  if (!file.empty() && std::filesystem::is_regular_file(file, ec)) {
    for (const std::string& raw : records(file)) {
      if (count == kMaxBlockedNips) break;
      const std::string field =
          text::left(text::to_utf8(raw, text::CodePage::Win1250), kFieldWidth);
      const std::string nip = text::alltrim(field);
      if (text::length(nip) <= 5) continue;
      v.array("blok_nip")->set(++count, 1, Value(lib::cnv_nip(nip)));
    }
  }
  v.set("bl_nip", Value(count));
  return count;
}

}  // namespace qel::shell::startup
