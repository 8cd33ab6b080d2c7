// What the readers of partner and central order files share: listing the
// waiting files of one extension, claiming a file by renaming it before it
// is read (so no two stations read one file), putting it back or giving it
// its name of a file already read, the waiting note with its pause, and the
// checks of numbers and dates read from the files.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/date.h"
#include "platform/device/import_file.h"
#include "platform/ui/dialog_service.h"
#include "trade/trade_env.h"

namespace qel::trade {

// A path as the settings write it ("c:\\import", "zam_xot\\x.zmc"), found
// without regard to letter case, relative ones in the data folder.
std::filesystem::path data_path(Context& cx, const std::string& p);

// Regular files of `dir` whose extension is `ext` (".cso"), letter case
// ignored, in name order.
std::vector<std::filesystem::path> files_with_ext(const std::filesystem::path& dir,
                                                  std::string_view ext);

// Renames `file` aside under a name of this process and host
// (".qel_<pid>@<host>_<name>"); nullopt when it is gone (another station
// claimed it first).
std::optional<std::filesystem::path> claim_file(const std::filesystem::path& file);
// A waiting file checked whole where it lies (Windows-1250 lines of at most
// `max_line` characters, inside its folder), before it is claimed, so that a
// refused file is neither renamed nor followed out of the folder.
device::ImportFile check_waiting(const std::filesystem::path& file, size_t max_line);
// Claims a checked file; nullopt, the file left as it lies, when another
// station claimed it first or it no longer holds the checked `bytes`.
std::optional<std::filesystem::path> claim_checked(const std::filesystem::path& file,
                                                   const std::string& bytes);

// Files of `dir` with extension `ext` claimed by a process of this host that
// no longer runs (killed while reading): each is renamed "<name>.przerwany"
// (a free name) so that it is neither lost nor read twice, and the user is
// told which, since orders of it may already be in. Returns the new names.
std::vector<std::filesystem::path> set_aside_interrupted(Context& cx,
                                                         const std::filesystem::path& dir,
                                                         std::string_view ext);
// The claimed file back under its own name, for a person to look at.
void put_back(const std::filesystem::path& claimed, const std::filesystem::path& file);
// The claimed file under `target`, a file already there removed first.
bool settle_file(const std::filesystem::path& claimed, const std::filesystem::path& target);
// "x.cso" -> "x._so": the name of a file that has been read.
std::filesystem::path read_name(const std::filesystem::path& file);

std::string read_bytes(const std::filesystem::path& p);
// Writes the bytes beside `target` and renames them over it, so that the
// file appears whole.
bool write_whole(const std::filesystem::path& target, const std::string& bytes);

// The lines of a file's text, CR LF or LF ended, one closing end-of-file
// byte accepted; empty lines left out.
std::vector<std::string> text_lines(std::string_view text);
// The same lines, each with its 1-based number in the file (for messages).
std::vector<std::pair<size_t, std::string>> numbered_lines(std::string_view text);
// The numbered lines one at a time, for a file read in passes without a
// copy of its lines.
class LineReader {
 public:
  explicit LineReader(std::string_view text);
  // The next line; false at the end.
  bool next(size_t& number, std::string_view& line);

 private:
  std::string_view text_;
  size_t from_ = 0, n_ = 0;
};

// A plain decimal number with a point that fits N(width, dec); blank is 0.
std::optional<double> parse_number(std::string_view s, int width, int dec);
// Eight digits YYYYMMDD; blank is the empty date.
std::optional<Date> parse_date8(std::string_view s);

// The pause of the waiting notes, in milliseconds: the setting impz_pauza
// (seconds, IMPZ.MEM) when 0 or more, else `def_ms`.
int note_pause_ms(Context& cx, int def_ms);
// Shows the waiting note; with a pause it stays that long, a key ends it early.
ui::Notice waiting_note(Context& cx, const std::string& text, int pause_ms);

}  // namespace qel::trade
