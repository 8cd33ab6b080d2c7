// The contractor document store of doks_kln: the folder `dokument` under a
// base folder (or under the data folder), one list file K_CCCCCC.LST per
// contractor of fixed-width lines of 321 characters, and the copies
// K_CCCCCC_NNN.TTT.
//
// A station changes a contractor's list under a lock of its list file held
// from reading the file again to writing it, so entries another station
// added meanwhile stay and no number is given twice. Only regular files
// that are not executable, of the types JPG, BMP, TIF, DOC, XLS, TXT and
// PDF, are stored or opened; the type is cut to its letters and digits, and
// every copy stays inside the store folder.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::contractors {

struct StoreEntry {
  double num_ewid = 0;
  DateTime time_rej, time_del;
  std::string user_rej, user_del, pic_plk, opis, status, rodzaj, test;
  double prac_rej = 0, prac_del = 0, rekord = 0;
};

inline constexpr size_t kStoreLineLength = 321;

std::string store_line(const StoreEntry& e);
StoreEntry parse_store_line(const std::string& line);

// The next entry number: the larger of the highest number and the count, plus 1.
double next_entry_number(const std::vector<StoreEntry>& list);

// The file type as stored: the last three characters of the name, in
// capitals, only letters and digits; "" when that leaves nothing.
std::string clean_type(const std::string& path);
bool allowed_type(const std::string& type);
// A regular file, not executable, of an allowed type.
bool openable_file(const std::filesystem::path& file);

class DocumentStore {
 public:
  // `base` empty: the data folder. `kind` "O", "D" or another letter.
  DocumentStore(Context& cx, const std::string& base, const std::string& kind, double code);

  // With a base folder the store folder is created when missing; false
  // when it still does not exist.
  bool available() const { return available_; }
  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path list_file() const;
  std::filesystem::path copy_file(double num, const std::string& type) const;
  std::string prefix() const;  // K_CCCCCC

  // Reads the list file again (marks cleared, then set for copies present).
  void load();
  const std::vector<StoreEntry>& entries() const { return list_; }
  // The file an entry stands for: its own location when that exists, else its copy.
  std::filesystem::path entry_file(const StoreEntry& e) const;

  enum class Added { Done, NoPath, NoDescription, BadFile, Refused };
  // `keep_location`: the first option box (no copy, the path kept).
  Added add(const std::filesystem::path& source, const std::string& opis, bool keep_location);
  enum class Removed { Done, NotOwner, Kept, Refused };
  Removed remove(double num);
  // Writes the list as it stands (closing the window).
  bool write_back();

 private:
  // Runs `change` on the list read again under the list file's lock, then writes it.
  bool locked_change(const std::function<bool()>& change);
  bool write_list();

  Context& cx_;
  std::string kind_;
  double code_;
  std::filesystem::path folder_;
  bool available_ = true;
  std::vector<StoreEntry> list_;
};

}  // namespace qel::contractors
