// The printer list `lista_drukarek.csv`: which printer each document slot
// of each system of the suite prints to on this workstation. One line per
// slot, CR LF, Windows-1250: "system" TAB numer TAB "opis" (texts in double
// quotes without trailing blanks, the number bare). The settings window
// writes the shared list in c:\tarmel with its 25 rows; a user's printer
// folder may hold a list of its own, placed there by hand.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {
class Context;
}

namespace qel::shell::services {

inline constexpr std::string_view kPrinterListFile = "lista_drukarek.csv";

struct PrinterSlot {
  std::string system;  // C(3): QEL, VUD, YOP, YEM, KAS
  int numer = 0;       // N(2)
  std::string opis;    // C(200): the printer; empty: chosen before each printout
};

// One system's group of slots as the settings window shows it.
struct SlotGroup {
  std::string_view system;   // code in the file
  std::string_view caption;  // group caption
  std::string_view prefix;   // of the control names: b<prefix>_n, c<prefix>_n, t<prefix>_n
  std::vector<std::string_view> captions;  // slot n has captions[n-1]
};

// QEL 1-7, VUD 1-5, YOP 1-5, YEM 1-4, KAS 1-4: the window's groups, in file order.
const std::vector<SlotGroup>& slot_groups();

// The rows of a list file's bytes: enclosing quotes removed, texts cut to
// their widths, the number read as far as it is one.
std::vector<PrinterSlot> parse_printer_list(std::string_view bytes);
// The file's bytes for `rows`.
std::string format_printer_list(const std::vector<PrinterSlot>& rows);

// c:\tarmel as a native folder; empty when drive c: leads nowhere.
std::filesystem::path common_printer_folder(const Context& cx);
// c:\tarmel\lista_drukarek.csv (not looked for).
std::filesystem::path common_printer_list(const Context& cx);

// The rows of a list file; nullopt when there is none or it cannot be read.
std::optional<std::vector<PrinterSlot>> read_printer_list(Context& cx,
                                                          const std::filesystem::path& file);
// Replaces the file by `rows`; false (reported) when it cannot be written.
bool write_printer_list(Context& cx, const std::filesystem::path& file,
                        const std::vector<PrinterSlot>& rows);

// ask_druk(system, slot, bare): the preset printer of a slot, from the
// user's printer folder's list when it has one, else the common list; the
// first matching row decides. Bare: the trimmed name; otherwise the
// printer clause ` NAME "name"`. "" when no printer is preset, and when the
// preset one is not installed here (the user is told: the printout's dialog
// then offers the printers, the preview and a PDF file).
std::string ask_druk(Context& cx, std::string_view system, int slot, bool bare = false);

}  // namespace qel::shell::services
