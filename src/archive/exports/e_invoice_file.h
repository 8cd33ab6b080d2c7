// Writing the electronic invoice of the shown document into a folder.
#pragma once
#include <filesystem>
#include <string>

namespace qel {
class Context;
}

namespace qel::archive::exports {

struct WrittenFile {
  bool ok = false;
  std::string stem;            // for the export window's file-name box
  std::filesystem::path path;  // the file written
  std::string preview;         // its text, for the preview box
};

// The number a file of the export already holds in `tag`; empty when none.
std::string number_in_file(const std::filesystem::path& file, const std::string& tag);

// Reloads xml_* from XML.MEM, takes `folder` (as typed) as xml_pth in memory,
// writes the file under a temporary name and renames it. A file of the name
// that holds another invoice's number is replaced only when the user agrees.
WrittenFile write_e_invoice(Context& cx, const std::string& folder);

}  // namespace qel::archive::exports
