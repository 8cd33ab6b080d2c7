/*
 * Fetches exchange-rate tables of types A and C for a span of days and writes them to one
 * tab-separated Windows-1250 file in a new temporary folder. fetch_nbp cuts the span into ranges,
 * gets each as JSON from disk or over HTTP, and gathers the parsed lines in memory before it
 * creates the file. A range without tables is skipped, but a failed request or an unreadable
 * answer ends the whole fetch without a result. The file stays on disk until remove_answer is
 * called with its path.
 */
#include "prices/nbp_fetch.h"

#include <curl/curl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cstdio>
#include <fstream>
#include <regex>

#include "platform/text/codepage.h"
#include "platform/text/format.h"

namespace qel::prices {
namespace {

namespace fs = std::filesystem;

// The largest answer accepted, 8 MiB, for downloads and disk files alike.
constexpr size_t kMaxAnswer = 8 * 1024 * 1024;
constexpr long kTimeoutS = 30;
// Days in one request, with the first and the last both counted.
constexpr int kRangeDays = 93;

std::string iso(Date d) {
  int y = 0, m = 0, dd = 0;
  d.ymd(y, m, dd);
  char b[16];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d", y, m, dd);
  return b;
}

std::optional<Date> from_iso(const std::string& s) {
  static const std::regex shape("^([0-9]{4})-([0-9]{2})-([0-9]{2})$");
  std::smatch m;
  if (!std::regex_match(s, m, shape)) return std::nullopt;
  return Date::from_ymd(std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]));
}

std::string trimmed(std::string s) {
  return text::alltrim(s);
}

// nbp_url = ... of qel.ini beside the program; empty when none.
std::string ini_base() {
  // The program's folder is known only once a Qt application object exists; before that the ini
  // file is passed over.
  if (!QCoreApplication::instance()) return {};
  fs::path ini = fs::path(QCoreApplication::applicationDirPath().toStdString()) / "qel.ini";
  std::ifstream in(ini);
  std::string line;
  while (std::getline(in, line)) {
    size_t eq = line.find('=');
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    // The line is split at its first '=', so the address may contain others. The first nbp_url
    // line wins.
    if (trimmed(line.substr(0, eq)) == "nbp_url") return trimmed(line.substr(eq + 1));
  }
  return {};
}

bool loopback(const std::string& url) {
  // Each prefix ends with the colon or slash that closes the host, so a longer host name that
  // merely begins with "localhost" does not match.
  for (const char* host : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:",
                           "http://localhost/", "http://[::1]:", "http://[::1]/"})
    if (url.rfind(host, 0) == 0) return true;
  return false;
}

struct Body {
  std::string data;
  bool too_big = false;
};

size_t take(char* p, size_t size, size_t n, void* user) {
  auto* b = static_cast<Body*>(user);
  // curl takes a returned count other than the one it offered as a write error, so 0 stops the
  // transfer before the limit is passed.
  if (b->data.size() + size * n > kMaxAnswer) {
    b->too_big = true;
    return 0;
  }
  b->data.append(p, size * n);
  return size * n;
}

// NoTable is kept apart from Failed because fetch_nbp skips the first and gives up on the second.
enum class Got { Answer, NoTable, Failed };

// A file: base is read from disk: <base>/A/<from>/<to> (a missing file is a range without tables).
Got get(const std::string& url, std::string& out) {
  if (url.rfind("file:", 0) == 0) {
    std::string path = url.substr(5);
    if (path.rfind("//", 0) == 0) path = path.substr(2);
    size_t q = path.find('?');
    if (q != std::string::npos) path = path.substr(0, q);
    std::error_code ec;
    fs::path p(path);
    // The request path ends with a slash, so a range is normally a folder, and its answer is the
    // index.json inside.
    if (fs::is_directory(p, ec)) p /= "index.json";
    if (!fs::exists(p, ec)) return Got::NoTable;
    if (fs::file_size(p, ec) > kMaxAnswer) return Got::Failed;
    std::ifstream in(p, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), {});
    return in.bad() ? Got::Failed : Got::Answer;
  }
  const bool https = url.rfind("https://", 0) == 0;
  // Plain HTTP is accepted only for this same machine; other hosts need HTTPS.
  if (!https && !loopback(url)) return Got::Failed;
  CURL* c = curl_easy_init();
  if (!c) return Got::Failed;
  Body body;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, https ? "https" : "http");
  // A redirect is not followed; its status is not 200, so it ends as Failed.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, kTimeoutS);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // Stops early when the server declares too large a size; take() covers answers whose size is not
  // known beforehand.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxAnswer));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, take);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
  CURLcode rc = curl_easy_perform(c);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(c);
  if (rc != CURLE_OK || body.too_big) return Got::Failed;
  // Tested before the general status check, since 404 stands for a range without tables and not
  // for an error.
  if (status == 404) return Got::NoTable;
  if (status != 200) return Got::Failed;
  out = std::move(body.data);
  return Got::Answer;
}

std::string rate_text(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.6f", v);
  return b;
}

std::string ymd(Date d) {
  int y = 0, m = 0, dd = 0;
  d.ymd(y, m, dd);
  char b[16];
  std::snprintf(b, sizeof b, "%04d.%02d.%02d", y, m, dd);
  return b;
}

}  // namespace

std::string nbp_base() {
  // The environment variable comes first, then the ini file, then the built-in address; a variable
  // set to empty text counts as not set.
  if (const char* env = std::getenv("QEL_NBP_URL"); env && *env) return env;
  std::string ini = ini_base();
  return ini.empty() ? kNbpDefault : ini;
}

std::optional<std::vector<NbpLine>> parse_nbp_answer(const std::string& json, char typ) {
  QJsonParseError e;
  QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &e);
  // One malformed table or rate rejects the whole answer, so a caller never gets part of it.
  if (e.error != QJsonParseError::NoError || !doc.isArray()) return std::nullopt;
  std::vector<NbpLine> out;
  for (const QJsonValue& t : doc.array()) {
    if (!t.isObject()) return std::nullopt;
    QJsonObject table = t.toObject();
    if (!table.value("no").isString() || !table.value("effectiveDate").isString() ||
        !table.value("rates").isArray())
      return std::nullopt;
    auto day = from_iso(table.value("effectiveDate").toString().toStdString());
    if (!day) return std::nullopt;
    for (const QJsonValue& r : table.value("rates").toArray()) {
      if (!r.isObject()) return std::nullopt;
      QJsonObject rate = r.toObject();
      NbpLine l;
      l.typ = typ;
      l.data = *day;
      l.tabela = table.value("no").toString().toStdString();
      l.waluta = rate.value("code").toString().toStdString();
      l.nazwa = rate.value("currency").toString().toStdString();
      // Type A has one middle rate, kept in kurs1; other types have a buying rate in kurs1 and a
      // selling rate in kurs2.
      const char* k1 = typ == 'A' ? "mid" : "bid";
      if (!rate.value(k1).isDouble() || (typ != 'A' && !rate.value("ask").isDouble()))
        return std::nullopt;
      l.kurs1 = rate.value(k1).toDouble();
      if (typ != 'A') l.kurs2 = rate.value("ask").toDouble();
      out.push_back(l);
    }
  }
  return out;
}

std::vector<std::pair<Date, Date>> nbp_ranges(Date from, Date to) {
  std::vector<std::pair<Date, Date>> out;
  // Ranges touch without overlapping: 100 days give days 1 to 93 and 94 to 100. An empty date, or
  // a start after the end, gives no ranges.
  for (Date a = from; !a.empty() && !to.empty() && a <= to; a = a.plus_days(kRangeDays)) {
    Date b = a.plus_days(kRangeDays - 1);
    out.emplace_back(a, b < to ? b : to);
  }
  return out;
}

std::optional<fs::path> fetch_nbp(Date from, Date to, const std::string& base_in) {
  std::string base = base_in;
  while (!base.empty() && base.back() == '/') base.pop_back();
  std::vector<NbpLine> lines;
  for (char typ : {'A', 'C'})
    for (auto [a, b] : nbp_ranges(from, to)) {
      std::string body;
      Got g = get(base + "/" + typ + "/" + iso(a) + "/" + iso(b) + "/?format=json", body);
      if (g == Got::Failed) return std::nullopt;
      if (g == Got::NoTable) continue;
      auto got = parse_nbp_answer(body, typ);
      if (!got) return std::nullopt;
      lines.insert(lines.end(), got->begin(), got->end());
    }
  std::error_code ec;
  std::string tmpl = (fs::temp_directory_path(ec) / "qel_nbp_XXXXXX").string();
  // mkdtemp replaces the X's in place, so tmpl then holds the real folder name.
  if (!mkdtemp(tmpl.data())) return std::nullopt;
  ::chmod(tmpl.c_str(), 0700);
  fs::path file = fs::path(tmpl) / "kj_nbp.txt";
  std::ofstream out(file, std::ios::binary);
  // When no range had tables the loop writes nothing, and an empty file is returned.
  for (const NbpLine& l : lines) {
    std::string row = std::string(1, l.typ) + "\t" + ymd(l.data) + "\t" + l.tabela + "\t" +
                      l.waluta + "\t" + l.nazwa + "\t" + rate_text(l.kurs1) + "\t" +
                      rate_text(l.kurs2) + "\r\n";
    out << text::from_utf8(row, text::CodePage::Win1250);
  }
  // Closing flushes the remaining data, so the test after it also catches a write that fails only
  // at the end.
  out.close();
  if (!out) {
    remove_answer(file);
    return std::nullopt;
  }
  return file;
}

void remove_answer(const fs::path& file) {
  std::error_code ec;
  // The file goes first because fs::remove deletes a folder only when it is empty. Errors go into
  // ec and are not thrown.
  fs::remove(file, ec);
  fs::remove(file.parent_path(), ec);
}

}  // namespace qel::prices
