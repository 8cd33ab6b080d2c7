#include "shell/services/ftp_connection.h"

#include <curl/curl.h>

#include <cstdio>
#include <mutex>
#include <sstream>

namespace qel::shell::services {
namespace {

CURL* handle(void* p) {
  return static_cast<CURL*>(p);
}

size_t to_string(char* data, size_t size, size_t n, void* out) {
  static_cast<std::string*>(out)->append(data, size * n);
  return size * n;
}

size_t to_file(char* data, size_t size, size_t n, void* f) {
  return std::fwrite(data, size, n, static_cast<FILE*>(f)) * size;
}

size_t drop(char*, size_t size, size_t n, void*) {
  return size * n;
}

std::vector<std::string> segments(const std::string& path) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : path) {
    if (c == '/' || c == '\\') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// One line of an MLSD answer: "type=file;size=12;modify=…; name".
std::optional<FtpEntry> mlsd_entry(const std::string& line) {
  const size_t gap = line.find(' ');
  if (gap == std::string::npos) return std::nullopt;
  FtpEntry e;
  e.name = line.substr(gap + 1);
  std::string type;
  std::istringstream facts(line.substr(0, gap));
  for (std::string fact; std::getline(facts, fact, ';');) {
    const size_t eq = fact.find('=');
    if (eq == std::string::npos) continue;
    std::string key = fact.substr(0, eq);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string val = fact.substr(eq + 1);
    if (key == "type") {
      for (char c : val) type += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (key == "size") {
      e.size = std::strtoull(val.c_str(), nullptr, 10);
    }
  }
  if (type == "cdir" || type == "pdir") return std::nullopt;  // the folder itself and its parent
  e.is_dir = type == "dir";
  return e;
}

// One line of a Unix-style LIST answer, for servers without MLSD.
std::optional<FtpEntry> list_entry(const std::string& line) {
  std::istringstream in(line);
  std::string perms, links, owner, group, size, month, day, time;
  if (!(in >> perms >> links >> owner >> group >> size >> month >> day >> time))
    return std::nullopt;
  std::string name;
  std::getline(in, name);
  if (!name.empty() && name[0] == ' ') name.erase(0, 1);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  FtpEntry e;
  e.name = name;
  e.is_dir = perms[0] == 'd';
  e.size = std::strtoull(size.c_str(), nullptr, 10);
  return e;
}

std::vector<FtpEntry> parse_listing(const std::string& text, bool mlsd) {
  std::vector<FtpEntry> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (auto e = mlsd ? mlsd_entry(line) : list_entry(line)) out.push_back(*e);
  }
  return out;
}

}  // namespace

bool FtpConnection::library_ready() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ok;
}

FtpConnection::FtpConnection(FtpServer server) : server_(std::move(server)) {
  curl_ = curl_easy_init();
}

FtpConnection::~FtpConnection() {
  if (curl_) curl_easy_cleanup(handle(curl_));
}

std::shared_ptr<FtpConnection> FtpConnection::open(FtpServer server) {
  if (!library_ready()) return nullptr;
  std::shared_ptr<FtpConnection> c(new FtpConnection(std::move(server)));
  if (!c->curl_) return nullptr;
  c->prepare(c->url_of("", true));
  curl_easy_setopt(handle(c->curl_), CURLOPT_NOBODY, 1L);
  if (!c->perform()) return nullptr;
  char* entry = nullptr;
  if (curl_easy_getinfo(handle(c->curl_), CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry)
    c->entry_ = entry;
  c->current_ = c->entry_;
  return c;
}

std::string FtpConnection::url_of(const std::string& path, bool dir) const {
  std::string url = "ftp://" + server_.host + "/";
  std::string rel = path;
  for (char& c : rel)
    if (c == '\\') c = '/';
  // An absolute path inside the login folder is written relative to it; one
  // outside it starts from the server's root.
  if (!rel.empty() && rel[0] == '/') {
    const std::string base = entry_.empty() || entry_.back() == '/' ? entry_ : entry_ + "/";
    if (rel.rfind(base, 0) == 0)
      rel.erase(0, base.size());
    else if (rel + "/" == base)
      rel.clear();
    else
      url += "%2F";
  }
  const std::vector<std::string> parts = segments(rel);
  for (size_t i = 0; i < parts.size(); ++i) {
    char* e = curl_easy_escape(handle(curl_), parts[i].c_str(), static_cast<int>(parts[i].size()));
    url += e ? e : "";
    curl_free(e);
    if (i + 1 < parts.size() || dir) url += "/";
  }
  return url;
}

// A fresh set of options on the same handle: the live connection stays.
void FtpConnection::prepare(const std::string& url) {
  CURL* c = handle(curl_);
  curl_easy_reset(c);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_USERNAME, server_.user.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, server_.password.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(server_.timeout_s));
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(server_.timeout_s));
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, drop);
}

bool FtpConnection::perform() {
  return curl_easy_perform(handle(curl_)) == CURLE_OK;
}

bool FtpConnection::get(const std::string& remote, const std::filesystem::path& local, int type) {
  std::filesystem::path part = local;
  part += ".part";
  FILE* f = std::fopen(part.c_str(), "wb");
  if (!f) return false;
  prepare(url_of(remote, false));
  CURL* c = handle(curl_);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, to_file);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, f);
  curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, type == kFtpAscii ? 1L : 0L);
  const bool ok = perform();
  const bool closed = std::fclose(f) == 0;
  std::error_code ec;
  if (ok && closed) std::filesystem::rename(part, local, ec);
  if (!ok || !closed || ec) {
    std::filesystem::remove(part, ec);
    return false;
  }
  return true;
}

bool FtpConnection::put(const std::filesystem::path& local, const std::string& remote, int type) {
  FILE* f = std::fopen(local.c_str(), "rb");
  if (!f) return false;
  std::error_code ec;
  const auto size = std::filesystem::file_size(local, ec);
  prepare(url_of(remote, false));
  CURL* c = handle(curl_);
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c, CURLOPT_READDATA, f);
  if (!ec) curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
  curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, type == kFtpAscii ? 1L : 0L);
  const bool ok = perform();
  std::fclose(f);
  return ok;
}

// Entering a folder is listing its names: a folder that cannot be entered
// fails the listing's CWD.
bool FtpConnection::dir_exists(const std::string& folder) {
  prepare(url_of(folder, true));
  curl_easy_setopt(handle(curl_), CURLOPT_DIRLISTONLY, 1L);
  return perform();
}

bool FtpConnection::make_dir(const std::string& folder) {
  std::string path = folder;
  for (char& c : path)
    if (c == '\\') c = '/';
  while (!path.empty() && path.back() == '/') path.pop_back();
  if (segments(path).empty()) return false;
  // An absolute name, whichever folder an earlier transfer left the connection in.
  if (path[0] != '/')
    path = (entry_.empty() || entry_.back() != '/' ? entry_ + "/" : entry_) + path;
  prepare(url_of("", true));
  const std::string command = "MKD " + path;
  curl_slist* quote = curl_slist_append(nullptr, command.c_str());
  curl_easy_setopt(handle(curl_), CURLOPT_QUOTE, quote);
  curl_easy_setopt(handle(curl_), CURLOPT_NOBODY, 1L);
  const bool made = perform();
  curl_slist_free_all(quote);
  return made || dir_exists(path);
}

std::optional<std::vector<FtpEntry>> FtpConnection::list(const std::string& folder) {
  for (bool mlsd : {true, false}) {
    std::string text;
    prepare(url_of(folder, true));
    CURL* c = handle(curl_);
    if (mlsd) curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "MLSD");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, to_string);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &text);
    if (perform()) return parse_listing(text, mlsd);
  }
  return std::nullopt;
}

}  // namespace qel::shell::services
