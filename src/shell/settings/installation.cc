#include "shell/settings/installation.h"

#include <sodium.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"
#include "shell/settings/folder_settings.h"

namespace qel::shell::settings {

namespace {

namespace fs = std::filesystem;

// The file holds the installation key: its owner's alone.
constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

bool yes(std::string_view v) {
  const std::string u = text::upper(text::alltrim(v));
  return u == "1" || u == "T" || u == ".T." || u == "TAK" || u == "TRUE" || u == "YES";
}

// A value may be quoted to keep surrounding blanks.
std::string unquote(std::string v) {
  v = text::alltrim(v);
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
  return v;
}

void take(Installation& inst, const std::string& key, const std::string& value) {
  std::string* texts[] = {&inst.line_adr1, &inst.line_adr2, &inst.line_adr3, &inst.line_biuro,
                          &inst.adf_1,     &inst.adf_2,     &inst.adf_3,     &inst.line_haslo};
  const char* names[] = {"line_adr1", "line_adr2", "line_adr3", "line_biuro",
                         "adf_1",     "adf_2",     "adf_3",     "line_haslo"};
  for (size_t i = 0; i < std::size(names); ++i)
    if (key == names[i]) *texts[i] = value;
  if (key == "line_kod_kor") inst.line_kod_kor = value;
  if (key == "line_kod_hist") inst.line_kod_hist = value;
  if (key == "line_kod_wp") inst.line_kod_wp = value;
  if (key == "line_kod_opk") inst.line_kod_opk = value;
  // The first key stands: a second one appended by a later workstation is ignored.
  if (key == "klucz_wis" && inst.klucz_wis.empty()) inst.klucz_wis = value;
  if (key == "www_autor") inst.www_autor = value;
  if (key == "autor_1") inst.autor_1 = value;
  if (key == "autor_2") inst.autor_2 = value;
  if (key == "autor_3") inst.autor_3 = value;
  if (key == "test_db") inst.test_db = yes(value);
  if (key == "test_moto") inst.test_moto = yes(value);
  if (key.size() == 7 && key.rfind("drive_", 0) == 0 &&
      std::isalpha(static_cast<unsigned char>(key[6])))
    inst.drives[key[6]] = std::filesystem::path(value);
}

bool sodium_ready() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}

struct Setting {
  std::string name, value;
};

// A "name = value" line; nothing for blanks, comments and other lines.
std::optional<Setting> setting_of(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::string t = text::alltrim(line);
  if (t.empty() || t[0] == '#' || t[0] == ';') return std::nullopt;
  const size_t eq = t.find('=');
  if (eq == std::string::npos) return std::nullopt;
  return Setting{text::lower(text::alltrim(t.substr(0, eq))), unquote(t.substr(eq + 1))};
}

// Written beside the file and renamed over it, so that nobody reads half of
// it, and never readable by others, not even while it is written.
bool write_private(const fs::path& file, const std::string& content) {
  if (!sodium_ready()) return false;
  fs::path part = file;
  part += ".new" + std::to_string(randombytes_random());
  std::error_code ec;
  bool ok = false;
  {
    std::ofstream out(part, std::ios::trunc);
    fs::permissions(part, kOwnerOnly, ec);
    if (out && !ec) out << content;
    out.close();
    ok = out && !ec;
  }
  if (ok) fs::rename(part, file, ec);
  if (!ok || ec) {
    fs::remove(part, ec);
    return false;
  }
  return true;
}

}  // namespace

std::optional<Installation> read_installation(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  Installation inst;
  inst.file = file;
  std::string line;
  while (std::getline(in, line))
    if (auto set = setting_of(line)) take(inst, set->name, set->value);
  return inst;
}

bool write_installation(const std::filesystem::path& file, const Installation& inst) {
  std::ostringstream o;
  auto q = [](const std::string& s) { return "\"" + s + "\""; };
  o << "# Installation settings of QEL. line_haslo: the general password (up to 4 characters);\n"
    << "# written in clear, the program replaces it by its one-way hash when first used.\n"
    << "line_adr1 = " << q(inst.line_adr1) << "\nline_adr2 = " << q(inst.line_adr2)
    << "\nline_adr3 = " << q(inst.line_adr3) << "\nline_biuro = " << q(inst.line_biuro)
    << "\nadf_1 = " << q(inst.adf_1) << "\nadf_2 = " << q(inst.adf_2)
    << "\nadf_3 = " << q(inst.adf_3) << "\nline_haslo = " << inst.line_haslo
    << "\nline_kod_kor = " << q(inst.line_kod_kor) << "\nline_kod_hist = " << q(inst.line_kod_hist)
    << "\nline_kod_wp = " << q(inst.line_kod_wp) << "\nwww_autor = " << q(inst.www_autor)
    << "\nautor_1 = " << q(inst.autor_1) << "\nautor_2 = " << q(inst.autor_2)
    << "\nautor_3 = " << q(inst.autor_3) << "\ntest_db = " << (inst.test_db ? 1 : 0)
    << "\ntest_moto = " << (inst.test_moto ? 1 : 0) << "\n";
  for (const auto& [letter, folder] : inst.drives)
    o << "drive_" << letter << " = " << folder.string() << "\n";
  if (!inst.klucz_wis.empty()) o << "klucz_wis = " << inst.klucz_wis << "\n";
  return write_private(file, o.str());
}

bool keep_general_password(const std::filesystem::path& file, const std::string& hash) {
  std::ifstream in(file);
  if (!in) return false;
  const std::string kept = "line_haslo = " + hash + "\n";
  std::string content, line;
  bool replaced = false;
  while (std::getline(in, line)) {
    auto set = setting_of(line);
    if (!set || set->name != "line_haslo") {
      content += line + "\n";
    } else if (!replaced) {
      content += kept;
      replaced = true;
    }
  }
  if (!replaced) content += kept;
  return write_private(file, content);
}

namespace {

constexpr int kKeyB64 = sodium_base64_VARIANT_ORIGINAL;

std::string decode_key(const std::string& b64) {
  std::string key(crypto_secretbox_KEYBYTES, '\0');
  size_t len = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(key.data()), key.size(), b64.data(),
                        b64.size(), nullptr, &len, nullptr, kKeyB64) != 0 ||
      len != key.size())
    return {};
  return key;
}

std::string file_key(const std::filesystem::path& file) {
  auto inst = read_installation(file);
  return inst ? decode_key(inst->klucz_wis) : std::string();
}

}  // namespace

std::string installation_key(const std::filesystem::path& file) {
  if (!sodium_ready()) return {};
  if (std::string key = file_key(file); !key.empty()) return key;
  unsigned char raw[crypto_secretbox_KEYBYTES];
  crypto_secretbox_keygen(raw);
  char b64[sodium_base64_ENCODED_LEN(sizeof raw, kKeyB64)];
  sodium_bin2base64(b64, sizeof b64, raw, sizeof raw, kKeyB64);
  sodium_memzero(raw, sizeof raw);
  {
    // Appended, so that the installer's lines and comments stay as they are;
    // the file is its owner's alone before the key goes in.
    std::ofstream out(file, std::ios::app);
    std::error_code ec;
    fs::permissions(file, kOwnerOnly, ec);
    out << "\n# The key of the parts-catalogue passwords: keep it with this file.\n"
        << "klucz_wis = " << b64 << "\n";
  }
  // The file's first key wins, should another workstation have added one first.
  return file_key(file);
}

Installation installation_beside(const std::filesystem::path& file) {
  Installation inst = read_installation(file).value_or(Installation{});
  if (!inst.drives.contains('c') && !file.empty())
    inst.drives['c'] = std::filesystem::absolute(file).parent_path() / kDefaultDriveC;
  return inst;
}

void declare_installation(Context& cx, const Installation& inst) {
  vars::VarStore& v = *cx.vars;
  v.declare("line_adr1", Value(inst.line_adr1));
  v.declare("line_adr2", Value(inst.line_adr2));
  v.declare("line_adr3", Value(inst.line_adr3));
  v.declare("line_biuro", Value(inst.line_biuro));
  v.declare("adf_1", Value(inst.adf_1));
  v.declare("adf_2", Value(inst.adf_2));
  v.declare("adf_3", Value(inst.adf_3));
  for (const char* n : {"foa_adr1", "foa_adr2", "foa_adr3"}) v.declare(n, Value(""));
  v.declare("line_haslo", Value(inst.line_haslo));
  v.declare("line_kod_kor", Value(inst.line_kod_kor));
  v.declare("line_kod_hist", Value(inst.line_kod_hist));
  v.declare("line_kod_wp", Value(inst.line_kod_wp));
  v.declare("line_kod_opk", Value(inst.line_kod_opk));
  v.declare("www_autor", Value(inst.www_autor));
  v.declare("autor_1", Value(inst.autor_1));
  v.declare("autor_2", Value(inst.autor_2));
  v.declare("autor_3", Value(inst.autor_3));
  v.declare("test_db", Value(inst.test_db));
  v.declare("test_moto", Value(inst.test_moto));
  v.declare("last_open", Value(0));
  for (const auto& [letter, folder] : inst.drives)
    v.declare(drive_variable(letter), Value(folder.string()));
  data::Runtime& rt = data::runtime(cx);
  rt.keep_admin_hash = nullptr;
  if (!inst.file.empty())
    rt.keep_admin_hash = [file = inst.file](const std::string& hash) {
      keep_general_password(file, hash);
    };
}

}  // namespace qel::shell::settings
