// Installation settings: what describes this installation and comes with it
// (firm header lines, accounting-office flag and client lines, the general
// administrator password, two options, and where Windows drive letters of
// the settings lie on this machine). They are kept in a text file of our own
// beside the program, `qel.ini` (UTF-8, "name = value" lines, # comments);
// the system only reads it, but for the installation key, which it adds
// once when the file has none, and the general password, which it keeps as
// a salted one-way hash once a clear one has been used. Only its owner may
// read the file (mode 0600): it holds the key.
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::shell::settings {

inline constexpr std::string_view kInstallationFile = "qel.ini";

struct Installation {
  std::string line_adr1, line_adr2, line_adr3;  // the firm's header lines
  std::string line_biuro;                       // "1": an accounting office
  std::string adf_1, adf_2, adf_3;              // the client firm's lines
  std::string line_haslo;  // the general password's hash (clear until first used); empty: none
  // Confirmation codes: corrections and deletions of registered documents and
  // data, rebuilding the stock history of an item, the command console.
  std::string line_kod_kor = "Kowale budowali";
  std::string line_kod_hist = "znam tu drogi";
  std::string line_kod_wp = "ble ble";
  // The word whose holder (in the first name, right A) opens the raw view of the cash operations.
  std::string line_kod_opk;
  // The key (32 bytes, base64) under which the parts-catalogue passwords are
  // kept; beside the program, never in the data folder. Not a variable.
  std::string klucz_wis;
  // The maker's web page of the program-information box (empty: its button
  // is disabled) and the three contact lines shown there under "AUTOR".
  std::string www_autor;
  std::string autor_1 = "Dostawca programu";
  std::string autor_2 = "e-mail: (nie podano)";
  std::string autor_3 = "tel.: (nie podano)";
  bool test_db = false;
  bool test_moto = false;
  std::map<char, std::filesystem::path> drives;  // 'c' -> the folder c:\ stands for
  std::filesystem::path file;                    // where it was read from; empty: nowhere
};

// Reads the file; nullopt when it is missing or unreadable. Unknown names are skipped.
std::optional<Installation> read_installation(const std::filesystem::path& file);

// The folder of the installation (beside qel.ini) that drive c: stands for
// when qel.ini maps no folder to it.
inline constexpr const char* kDefaultDriveC = "c";

// The installation a program beside `file` runs with: the file's settings or
// the defaults, and drive c: (on which the system keeps its own folders,
// c:\tarmel, c:\raporty, c:\import ...) the folder "c" beside the file unless
// the file maps it; what needs a folder there creates it.
Installation installation_beside(const std::filesystem::path& file);
// Writes the file (the installer's side).
bool write_installation(const std::filesystem::path& file, const Installation& inst);

// line_haslo of `file` replaced by `hash` (added when it has none), the other
// lines as they stand.
bool keep_general_password(const std::filesystem::path& file, const std::string& hash);

// The installation key read from `file`; when the file has none a new random
// one is added to it (the file is made when missing). 32 bytes; empty when
// it can be neither read nor written.
std::string installation_key(const std::filesystem::path& file);

// PUBLIC the installation settings (line_*, adf_*, foa_*, line_haslo, line_kod_*, www_autor,
// autor_1..3, test_db, test_moto, last_open) and the drive folders; a clear
// general password, once used, is kept hashed in the file it was read from.
void declare_installation(Context& cx, const Installation& inst);

}  // namespace qel::shell::settings
