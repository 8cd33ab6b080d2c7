/*
 * Keeps one contractor's documents as lines of a list file next to the copied files, with list_ as
 * its image in memory. Adding and removing do their checks first, then hand a small change to
 * locked_change, which takes the lock, reads the file, runs the change on list_, writes the result
 * and reads it once more. The line layout lives in store_line and parse_store_line, which must
 * agree on order and widths. Since load refills list_, no iterator or reference into it may be
 * kept across a change.
 */
#include "contractors/records/document_store.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "data/files.h"
#include "data/lock_file.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace fs = std::filesystem;

namespace {

// Compared with what clean_type returns, so an entry must be three capitals or digits; a
// four-letter type here could not match.
constexpr const char* kTypes[] = {"JPG", "BMP", "TIF", "DOC", "XLS", "TXT", "PDF"};
// The lock of a list file: one byte far past its end, so reading is never hindered.
constexpr uint64_t kLockOffset = 0x7FFFFFF0;
// With kLockPause this limits the wait for another station: 100 tries at 50 ms are about 5
// seconds.
constexpr int kLockTries = 100;
constexpr auto kLockPause = std::chrono::milliseconds(50);

// Right-aligned in its column: 42 in width 6 becomes four blanks and "42".
std::string number(double v, size_t width) {
  return text::pad_left(text::alltrim(text::str(v, static_cast<int>(width))), width);
}

// An empty time still takes its 14 columns, otherwise the fields after it would shift.
std::string stamp(DateTime t) {
  return t.empty() ? std::string(14, ' ') : text::ttoc14(t);
}

// "20240305143000" gives 5 March 2024, 14:30:00. Blanks, a wrong length, letters that stoi refuses
// or parts that form no date give an empty time, so one bad stamp does not stop the list from
// loading.
DateTime parse_stamp(const std::string& s) {
  if (text::alltrim(s).size() != 14) return {};
  auto n = [&](size_t at, size_t len) { return std::stoi(s.substr(at, len)); };
  try {
    return DateTime::from_parts(n(0, 4), n(4, 2), n(6, 2), n(8, 2), n(10, 2), n(12, 2))
        .value_or(DateTime{});
  } catch (...) {
    return {};
  }
}

std::string code6(double code) {
  return text::pad_left(text::alltrim(text::str(code, 6)), 6, '0');
}

std::string num3(double n) {
  return text::pad_left(text::alltrim(text::str(n, 3)), 3, '0');
}

}  // namespace

std::string store_line(const StoreEntry& e) {
  // Cuts as well as pads, so a long text cannot push the next field out of its column.
  auto t = [](const std::string& s, size_t w) { return text::pad_right(text::left(s, w), w); };
  // The widths 6+14+4+6, 14+4+6, 150+100, 3+3+1 and 10 add up to kStoreLineLength, 321; a changed
  // width has to change there and in parse_store_line too.
  return number(e.num_ewid, 6) + stamp(e.time_rej) + t(e.user_rej, 4) + number(e.prac_rej, 6) +
         stamp(e.time_del) + t(e.user_del, 4) + number(e.prac_del, 6) + t(e.pic_plk, 150) +
         t(e.opis, 100) + t(e.status, 3) + t(e.rodzaj, 3) + t(e.test, 1) + number(e.rekord, 10);
}

StoreEntry parse_store_line(const std::string& raw) {
  // A line shorter than the full length is padded, so its missing fields are read as blanks.
  const std::string line = text::pad_right(raw, kStoreLineLength);
  size_t at = 0;
  // Each call moves `at` on by its width, so the calls below must stay in column order: time_rej
  // starts at 6, user_rej at 20, prac_rej at 24, time_del at 30.
  auto take = [&](size_t w) {
    std::string s = text::substr(line, at, w);
    at += w;
    return s;
  };
  StoreEntry e;
  e.num_ewid = text::val(take(6));
  e.time_rej = parse_stamp(take(14));
  e.user_rej = text::rtrim(take(4));
  e.prac_rej = text::val(take(6));
  e.time_del = parse_stamp(take(14));
  e.user_del = text::rtrim(take(4));
  e.prac_del = text::val(take(6));
  e.pic_plk = text::rtrim(take(150));
  e.opis = text::rtrim(take(100));
  e.status = text::rtrim(take(3));
  e.rodzaj = text::rtrim(take(3));
  e.test = text::rtrim(take(1));
  e.rekord = text::val(take(10));
  return e;
}

double next_entry_number(const std::vector<StoreEntry>& list) {
  double highest = 0;
  for (const StoreEntry& e : list) highest = std::max(highest, e.num_ewid);
  // Numbers 1, 2 and 5 give 6; three entries all numbered 0 give 4; an empty list gives 1.
  return std::max(highest, static_cast<double>(list.size())) + 1;
}

// "umowa.pdf" gives "PDF", "a.7z" gives "7Z" because the dot is dropped, and "photo.jpeg" gives
// "PEG", which allowed_type refuses.
std::string clean_type(const std::string& path) {
  std::string out;
  for (char c : text::upper(text::right(text::alltrim(path), 3)))
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out += c;
  return out;
}

bool allowed_type(const std::string& type) {
  return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

bool openable_file(const fs::path& file) {
  std::error_code ec;
  const fs::file_status st = fs::status(file, ec);
  if (ec || !fs::is_regular_file(st)) return false;
  constexpr fs::perms exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  if ((st.permissions() & exec) != fs::perms::none) return false;
  return allowed_type(clean_type(file.filename().string()));
}

DocumentStore::DocumentStore(Context& cx, const std::string& base, const std::string& kind,
                             double code)
    : cx_(cx), kind_(text::upper(text::left(text::alltrim(kind), 1))), code_(code) {
  // Errors of creating the folder are not looked at; the is_directory test below decides, and
  // without a folder list_ stays empty and changes are refused.
  std::error_code ec;
  if (text::alltrim(base).empty()) {
    folder_ = data::data_file(cx, "dokument");
    fs::create_directories(folder_, ec);  // also under the data folder: the first copy needs it
  } else {
    folder_ = data::data_file(cx, text::alltrim(base)) / "dokument";
    fs::create_directories(folder_, ec);
  }
  available_ = fs::is_directory(folder_, ec);
  if (available_) load();
}

std::string DocumentStore::prefix() const {
  return kind_ + "_" + code6(code_);
}

fs::path DocumentStore::list_file() const {
  return folder_ / (prefix() + ".LST");
}

// Entry 7 of type PDF for contractor 123 of kind "O" is O_000123_007.PDF, beside the list
// O_000123.LST.
fs::path DocumentStore::copy_file(double num, const std::string& type) const {
  return folder_ / (prefix() + "_" + num3(num) + "." + type);
}

void DocumentStore::load() {
  list_.clear();
  std::ifstream in(list_file(), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (text::alltrim(line).empty()) continue;
    StoreEntry e = parse_store_line(text::to_utf8(line, text::CodePage::Win1250));
    std::error_code ec;
    // The mark read from the line is replaced by what the folder holds now.
    e.test = fs::exists(copy_file(e.num_ewid, e.rodzaj), ec) ? "X" : "";
    list_.push_back(e);
  }
  // Stable, so entries with equal numbers keep their order from the file.
  std::stable_sort(list_.begin(), list_.end(), [](const StoreEntry& a, const StoreEntry& b) {
    return a.num_ewid < b.num_ewid;
  });
}

fs::path DocumentStore::entry_file(const StoreEntry& e) const {
  std::error_code ec;
  if (!e.pic_plk.empty() && fs::exists(e.pic_plk, ec)) return e.pic_plk;
  return copy_file(e.num_ewid, e.rodzaj);
}

bool DocumentStore::write_list() {
  // The whole text is put together before the list file is opened, because opening it with trunc
  // empties it.
  std::ostringstream out;
  for (const StoreEntry& e : list_)
    out << text::from_utf8(store_line(e), text::CodePage::Win1250) << "\r\n";
  std::ofstream f(list_file(), std::ios::binary | std::ios::trunc);
  f << out.str();
  return static_cast<bool>(f);
}

bool DocumentStore::locked_change(const std::function<bool()>& change) {
  if (!available_) return false;
  const data::HeldLock lock(list_file(), kLockOffset, kLockTries, kLockPause);
  if (!lock.held()) {
    if (cx_.dialogs)
      cx_.dialogs->tell(
          "Lista dokumentów kontrahenta jest właśnie zmieniana na innym stanowisku, "
          "spróbuj za chwilę...",
          "Nic z tego...", 4);
    return false;
  }
  // Read under the lock, so `change` must look entries up in list_ again and take new numbers from
  // it here, not from what was seen earlier.
  load();
  const bool changed = change() && write_list();
  // Also after a change that was refused or not written: list_ then shows the file again and not
  // the half-made change.
  load();
  return changed;
}

DocumentStore::Added DocumentStore::add(const fs::path& source, const std::string& opis,
                                        bool keep_location) {
  if (text::alltrim(source.string()).empty()) return Added::NoPath;
  if (text::alltrim(opis).empty()) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Przydałby się jakiś krótki opis tego dokumentu...", "Nic z tego...", 4);
    return Added::NoDescription;
  }
  if (!openable_file(source)) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Można zapisać tylko plik JPG, BMP, TIF, DOC, XLS, TXT lub PDF...",
                        "Nic z tego...", 4);
    return Added::BadFile;
  }
  const std::string type = clean_type(source.filename().string());
  // The change can only report true or false, so a failed copy is remembered here and told after
  // locked_change has returned and let the lock go; other stations do not wait for the user to
  // read the message.
  bool copied = true;
  const bool ok = locked_change([&] {
    StoreEntry e;
    e.num_ewid = next_entry_number(list_);
    e.opis = text::left(opis, 100);
    e.user_rej = trade::var_text(cx_, "has_user");
    e.prac_rej = trade::var_num(cx_, "has_prac");
    e.time_rej = cx_.clock().now();
    e.rodzaj = type;
    if (keep_location) {
      e.pic_plk = text::left(source.string(), 150);
    } else {
      std::error_code ec;
      // The copy is made before the entry is listed, so a failed copy leaves no entry. Overwriting
      // is needed because remove drops the list line and leaves the copy, whose number may come up
      // again.
      fs::copy_file(source, copy_file(e.num_ewid, type), fs::copy_options::overwrite_existing, ec);
      if (ec) {
        copied = false;
        return false;
      }
    }
    list_.push_back(e);
    return true;
  });
  if (!copied && cx_.dialogs)
    cx_.dialogs->tell("Nie mogę skopiować pliku do kartoteki dokumentów...", "Nic z tego...", 4);
  return ok ? Added::Done : Added::Refused;
}

DocumentStore::Removed DocumentStore::remove(double num) {
  auto it = std::find_if(list_.begin(), list_.end(),
                         [&](const StoreEntry& e) { return e.num_ewid == num; });
  if (it == list_.end()) return Removed::Kept;
  const bool admin = trade::var_text(cx_, "has_status").find('A') != std::string::npos;
  // Both the user and the employee number must match those of the entry, unless has_status
  // contains an "A".
  if (!admin && (text::rtrim(it->user_rej) != text::rtrim(trade::var_text(cx_, "has_user")) ||
                 it->prac_rej != trade::var_num(cx_, "has_prac"))) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Usunąć wpis może jedynie ten, kto go wprowadził lub Administrator...",
                        "Nic z tego....", 4);
    return Removed::NotOwner;
  }
  if (!cx_.dialogs || !cx_.dialogs->ask_yes_no("Czy rzeczywiście chcesz usunąć plik z archiwum?",
                                               "Jesteś pewien?!"))
    return Removed::Kept;
  // Looks the entry up by number again, as `it` is no longer valid after the reload. If another
  // station removed it meanwhile, the size is unchanged, nothing is written and the result is
  // Refused.
  const bool ok = locked_change([&] {
    const auto before = list_.size();
    std::erase_if(list_, [&](const StoreEntry& e) { return e.num_ewid == num; });
    return list_.size() != before;
  });
  return ok ? Removed::Done : Removed::Refused;
}

bool DocumentStore::write_back() {
  if (!available_) return false;
  // Another station's entries since this one read the list stay: the
  // window changed nothing of its own since its last change.
  return locked_change([] { return true; });
}

}  // namespace qel::contractors
