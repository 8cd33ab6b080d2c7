// The import text dictionary (DICT, alias DCT): pairs of the importer's
// wording and its Polish text, applied to a text entry by entry in the
// table's order, each entry at its first occurrence, case ignored.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace qel::store {
class Session;
}

namespace qel::deliveries {

class ImportDictionary {
 public:
  ImportDictionary() = default;
  explicit ImportDictionary(std::vector<std::pair<std::string, std::string>> entries)
      : entries_(std::move(entries)) {}
  // The entries of DCT in its first order, deleted ones left out.
  static ImportDictionary load(store::Session& s);

  std::string apply(std::string text) const;
  size_t size() const { return entries_.size(); }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;  // trimmed
};

// A line comment's fixed translations, after the dictionary.
std::string fixed_comment_translation(const std::string& text);

}  // namespace qel::deliveries
