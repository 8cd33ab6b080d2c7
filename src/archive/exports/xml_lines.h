// The line writer of the XML export files: one element or tag per line, no
// indentation, every line ended by CR LF, the text in Windows-1250. Text
// values are character data with &, < and > as entity references; names and
// descriptions go inside CDATA, split where they hold "]]>".
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace qel::archive::exports {

class XmlLines {
 public:
  void declaration();
  void open(std::string_view tag);
  void close(std::string_view tag);
  // <tag /> as the export files write an empty element.
  void empty(std::string_view tag);
  void text(std::string_view tag, std::string_view value);
  void cdata(std::string_view tag, std::string_view value);
  // A line written as given (a declaration or a tag with attributes).
  void line_raw(const std::string& l) { line(l); }
  // The file's lines as UTF-8, each ended by CR LF.
  const std::string& utf8() const { return out_; }
  // What goes to disk.
  std::string bytes() const;

 private:
  void line(const std::string& l);
  std::string out_;
};

std::string escape_xml(std::string_view value);
// The value as one or more CDATA sections, split inside "]]>".
std::string cdata_sections(std::string_view value);

// Writes the whole of `bytes` under a temporary name beside `target` and
// renames it over `target` when complete; on failure the temporary file is
// removed and an earlier `target` stays as it was.
bool write_whole(const std::filesystem::path& target, std::string_view bytes);

}  // namespace qel::archive::exports
