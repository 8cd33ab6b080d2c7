/*
 * Fetches an XML list over HTTP with libcurl and turns its records into up to four sound files in
 * the data folder. download_sounds takes the address from sound_list_url, where an empty string
 * means the host is refused, and lets take gather the body in a Sink. Only a complete transfer
 * within the limit reaches write_sounds, so a failed download leaves the existing files untouched.
 */
#include "catalogue/main/sound_download.h"

#include <curl/curl.h>

#include <filesystem>
#include <pugixml.hpp>

#include "platform/core/context.h"
#include "platform/device/handoff_file.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"

namespace qel::catalogue {

namespace {

struct Sink {
  std::string bytes;
  bool too_big = false;
};

// Called by curl for each piece of the body. The size is tested before appending, so bytes never
// grows past kSoundListLimit; a body of exactly that size still passes. Returning less than was
// offered makes curl end the transfer with a write error.
size_t take(char* data, size_t size, size_t n, void* user) {
  auto* sink = static_cast<Sink*>(user);
  if (sink->bytes.size() + size * n > kSoundListLimit) {
    sink->too_big = true;
    return 0;  // the transfer stops
  }
  sink->bytes.append(data, size * n);
  return size * n;
}

bool loopback(std::string_view rest) {
  for (std::string_view h : {"localhost", "127.0.0.1", "[::1]"})
    if (rest.substr(0, h.size()) == h &&
        (rest.size() == h.size() || rest[h.size()] == ':' || rest[h.size()] == '/'))
      return true;
  return false;
}

}  // namespace

std::string sound_list_url(std::string_view host_in) {
  std::string host = text::alltrim(host_in);
  while (!host.empty() && host.back() == '/') host.pop_back();
  if (host.empty()) return {};
  const std::string_view https = "https://", http = "http://";
  if (host.starts_with(https)) return host + "/sounds/snd.xml";
  if (host.starts_with(http))
    return loopback(std::string_view(host).substr(http.size())) ? host + "/sounds/snd.xml" : "";
  if (host.find("://") != std::string::npos) return {};
  return "https://" + host + "/sounds/snd.xml";
}

int write_sounds(Context& cx, const std::string& xml) {
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size())) return 0;
  int written = 0;
  for (pugi::xml_node rec : doc.document_element().children()) {
    if (rec.type() != pugi::node_element) continue;
    pugi::xml_node first = rec.first_child();
    if (!first) continue;
    const std::string name = text::alltrim(first.text().get());
    std::string content;
    // The loop overwrites content each time, so the last child of the record supplies the sound,
    // however many fields stand between.
    for (pugi::xml_node n = first.next_sibling(); n; n = n.next_sibling()) content = n.text().get();
    // Only the four sound files: a name from the list never becomes a path.
    if (name.size() != 1 || name[0] < '1' || name[0] > '4') continue;
    const std::filesystem::path target = cx.data_dir() / (name + ".mem");
    const std::filesystem::path part = cx.data_dir() / (name + ".mem.part");
    if (!device::write_whole(part, text::from_utf8(content, text::CodePage::Win1250), cx.errors()))
      continue;
    std::error_code ec;
    // Any other letter case of the same file goes, so one copy remains.
    for (const auto& e : std::filesystem::directory_iterator(cx.data_dir(), ec))
      if (e.path() != target && text::upper(e.path().filename().string()) == name + ".MEM")
        std::filesystem::remove(e.path(), ec);
    std::filesystem::rename(part, target, ec);
    if (!ec) ++written;
  }
  return written;
}

bool download_sounds(Context& cx, const std::string& host) {
  const std::string url = sound_list_url(host);
  if (url.empty()) return false;
  CURL* curl = curl_easy_init();
  if (!curl) return false;
  Sink sink;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, take);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  // This stops a transfer whose length is announced beforehand; take covers a body of unannounced
  // length.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kSoundListLimit));
  // A status of 400 or above becomes an error, so an error page is not parsed as a list.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  if (rc != CURLE_OK || sink.too_big) return false;
  write_sounds(cx, sink.bytes);
  return true;
}

}  // namespace qel::catalogue
