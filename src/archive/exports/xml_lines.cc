/*
 * Builds XML text line by line in a UTF-8 buffer and puts finished bytes on disk. The tag methods
 * all go through line(), which adds the line end; text() and cdata() first make the value harmless
 * to the markup. bytes() converts the whole buffer at the end, and write_whole() stores such bytes
 * by way of a temporary file.
 */
#include "archive/exports/xml_lines.h"

#include <cstdio>
#include <system_error>

#include "platform/text/codepage.h"

namespace qel::archive::exports {

void XmlLines::line(const std::string& l) {
  out_ += l;
  out_ += "\r\n";
}

void XmlLines::declaration() {
  line(R"(<?xml version="1.0" encoding="Windows-1250" standalone="yes"?>)");
}

void XmlLines::open(std::string_view tag) {
  line("<" + std::string(tag) + ">");
}

void XmlLines::close(std::string_view tag) {
  line("</" + std::string(tag) + ">");
}

void XmlLines::empty(std::string_view tag) {
  line("<" + std::string(tag) + " />");
}

void XmlLines::text(std::string_view tag, std::string_view value) {
  const std::string t(tag);
  line("<" + t + ">" + escape_xml(value) + "</" + t + ">");
}

void XmlLines::cdata(std::string_view tag, std::string_view value) {
  const std::string t(tag);
  line("<" + t + ">" + cdata_sections(value) + "</" + t + ">");
}

// The buffer stays UTF-8, so lines can still be added and converted again afterwards.
std::string XmlLines::bytes() const {
  return text::from_utf8(out_, text::CodePage::Win1250);
}

std::string escape_xml(std::string_view value) {
  std::string r;
  r.reserve(value.size());
  // One pass over the source means the ampersands of the inserted entities are never escaped
  // again.
  for (char c : value) {
    switch (c) {
      case '&':
        r += "&amp;";
        break;
      case '<':
        r += "&lt;";
        break;
      case '>':
        r += "&gt;";
        break;
      default:
        r += c;
    }
  }
  return r;
}

std::string cdata_sections(std::string_view value) {
  std::string r = "<![CDATA[";
  size_t from = 0;
  // Example: the value a]]>b becomes two sections, the first holding a]] and the second >b.
  for (size_t at; (at = value.find("]]>", from)) != std::string_view::npos; from = at + 2) {
    // "]]" ends one section, ">" begins the next.
    r += std::string(value.substr(from, at + 2 - from)) + "]]><![CDATA[";
  }
  r += std::string(value.substr(from)) + "]]>";
  return r;
}

bool write_whole(const std::filesystem::path& target, std::string_view bytes) {
  std::filesystem::path tmp = target;
  tmp += ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  const bool all = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered data may reach the disk only at closing, so a full disk can first show here.
  const bool closed = std::fclose(f) == 0;
  std::error_code ec;
  if (all && closed) {
    std::filesystem::rename(tmp, target, ec);
    if (!ec) return true;
  }
  std::filesystem::remove(tmp, ec);
  return false;
}

}  // namespace qel::archive::exports
