// One logged-in FTP connection (libcurl, passive mode), kept open between
// operations as the original's connection handle was. Remote names are
// relative to the folder the server logs the user into unless they start
// with "/"; every name goes into the address percent-encoded, so blanks,
// "#" or "?" in names reach the server as they are. The password goes to
// the library only, never into a message or a command line.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel::shell::services {

struct FtpServer {
  std::string host;  // "name" or "name:port"
  std::string user;
  std::string password;
  int timeout_s = 30;  // for connecting, and for a transfer that stalls
};

// Transfer types of the original: 1 text (ASCII), 2 binary (image).
inline constexpr int kFtpAscii = 1;
inline constexpr int kFtpBinary = 2;

struct FtpEntry {
  std::string name;  // as the server lists it, without a folder
  bool is_dir = false;
  uint64_t size = 0;
};

class FtpConnection {
 public:
  ~FtpConnection();
  FtpConnection(const FtpConnection&) = delete;
  FtpConnection& operator=(const FtpConnection&) = delete;

  // Whether the FTP library can be used at all.
  static bool library_ready();
  // Logs in; null when the server cannot be reached or refuses the login.
  static std::shared_ptr<FtpConnection> open(FtpServer server);

  const FtpServer& server() const { return server_; }
  // The folder the server logged the user into ("/" when it did not say).
  const std::string& entry_path() const { return entry_; }
  // The current remote folder of the original's connection handle, which a
  // listing moves; relative remote names of its users start there.
  const std::string& current() const { return current_; }
  void set_current(std::string folder) { current_ = std::move(folder); }

  // Fetches a remote file into `local`, replacing it only once the whole
  // file has arrived.
  bool get(const std::string& remote, const std::filesystem::path& local, int type);
  // Stores a local file; false when the server refuses it.
  bool put(const std::filesystem::path& local, const std::string& remote, int type);
  // Creates a remote folder; true also when it was there already.
  bool make_dir(const std::string& folder);
  // Whether a remote folder can be entered.
  bool dir_exists(const std::string& folder);
  // The entries of a remote folder in the server's order; nullopt when it
  // cannot be listed.
  std::optional<std::vector<FtpEntry>> list(const std::string& folder);

 private:
  explicit FtpConnection(FtpServer server);
  void prepare(const std::string& url);
  bool perform();
  std::string url_of(const std::string& path, bool dir) const;

  FtpServer server_;
  void* curl_ = nullptr;  // CURL*, kept private to this file's users
  std::string entry_ = "/";
  std::string current_ = "/";
};

}  // namespace qel::shell::services
