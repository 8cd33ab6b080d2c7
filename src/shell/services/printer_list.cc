#include "shell/services/printer_list.h"

#include "platform/core/context.h"
#include "platform/device/handoff_file.h"
#include "platform/device/printers.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"
#include "shell/services/state.h"
#include "shell/settings/folder_settings.h"

namespace qel::shell::services {
namespace {

constexpr size_t kSystemWidth = 3;
constexpr size_t kOpisWidth = 200;

std::string unquote(std::string_view field) {
  std::string f = text::alltrim(field);
  if (f.size() >= 2 && f.front() == '"' && f.back() == '"') return f.substr(1, f.size() - 2);
  if (!f.empty() && f.front() == '"') return f.substr(1);
  return f;
}

std::vector<std::string_view> split_tabs(std::string_view line) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return out;
    start = tab + 1;
  }
}

}  // namespace

const std::vector<SlotGroup>& slot_groups() {
  static const std::vector<SlotGroup> groups = {
      {"QEL",
       "QEL",
       "qel",
       {"faktura - oryginał", "faktura - pierwsza kopia", "faktura - pozostałe kopie",
        "dokumenty magazynowe", "inne wydruki", "WZ do faktury", "etykiety z kodem paskowym"}},
      {"VUD",
       "VUD",
       "vud",
       {"faktura - oryginał", "faktura - pierwsza kopia", "faktura - pozostałe kopie",
        "WZ do zlecenia", "inne wydruki"}},
      {"YOP",
       "YOP",
       "yop",
       {"faktura - oryginał", "faktura - pierwsza kopia", "faktura - pozostałe kopie",
        "dokumenty magazynowe", "inne wydruki"}},
      {"YEM",
       "YEM",
       "yem",
       {"faktura - oryginał", "faktura - pierwsza kopia", "faktura - pozostałe kopie",
        "inne wydruki"}},
      {"KAS",
       "KASA",
       "kas",
       {"faktura - oryginał", "faktura - pierwsza kopia", "faktura - pozostałe kopie",
        "inne wydruki"}},
  };
  return groups;
}

std::vector<PrinterSlot> parse_printer_list(std::string_view bytes) {
  std::vector<PrinterSlot> rows;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line == "\x1a") continue;
    const std::vector<std::string_view> f = split_tabs(line);
    PrinterSlot row;
    row.system = text::left(text::to_utf8(unquote(f[0]), text::CodePage::Win1250), kSystemWidth);
    if (f.size() > 1) row.numer = static_cast<int>(text::val(unquote(f[1])));
    if (f.size() > 2)
      row.opis = text::rtrim(
          text::left(text::to_utf8(unquote(f[2]), text::CodePage::Win1250), kOpisWidth));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string format_printer_list(const std::vector<PrinterSlot>& rows) {
  std::string out;
  for (const PrinterSlot& r : rows) {
    out +=
        '"' +
        text::from_utf8(text::rtrim(text::left(r.system, kSystemWidth)), text::CodePage::Win1250) +
        "\"\t" + std::to_string(r.numer) + "\t\"" +
        text::from_utf8(text::rtrim(text::left(r.opis, kOpisWidth)), text::CodePage::Win1250) +
        "\"\r\n";
  }
  return out;
}

std::filesystem::path common_printer_folder(const Context& cx) {
  return settings::native_folder(cx, "c:\\tarmel");
}

std::filesystem::path common_printer_list(const Context& cx) {
  const std::filesystem::path folder = common_printer_folder(cx);
  return folder.empty() ? folder : settings::file_in(folder, kPrinterListFile);
}

std::optional<std::vector<PrinterSlot>> read_printer_list(Context& cx,
                                                          const std::filesystem::path& file) {
  if (file.empty() || !device::file_exists(file)) return std::nullopt;
  const auto bytes = device::read_whole(file, cx.errors());
  if (!bytes) return std::nullopt;
  return parse_printer_list(*bytes);
}

bool write_printer_list(Context& cx, const std::filesystem::path& file,
                        const std::vector<PrinterSlot>& rows) {
  return device::write_whole(file, format_printer_list(rows), cx.errors());
}

namespace {

// A preset the workstation has no queue for is told and dropped, so that the
// printout asks as without a preset: the dialog's preview and PDF stay open.
bool installed(Context& cx, const std::string& name) {
  const State& st = state(cx);
  if (!st.printers || device::find_queue(*st.printers, name)) return true;
  if (cx.dialogs)
    cx.dialogs->tell("Drukarka " + name +
                         " z listy drukarek nie jest zainstalowana na tym stanowisku. "
                         "Wybierz inną drukarkę, podgląd wydruku albo plik PDF.",
                     "Brak drukarki", 0, ui::Icon::Exclamation);
  return false;
}

}  // namespace

std::string ask_druk(Context& cx, std::string_view system, int slot, bool bare) {
  std::filesystem::path file;
  const std::string user_folder = vars::var_trimmed(cx, "has_fol_prt");
  if (!user_folder.empty()) {
    const auto folder = settings::native_folder(cx, user_folder);
    const auto own = settings::file_in(folder, kPrinterListFile);
    if (!own.empty() && device::file_exists(own)) file = own;
  }
  if (file.empty()) file = common_printer_list(cx);
  const auto rows = read_printer_list(cx, file);
  if (!rows) return {};
  const std::string want = text::alltrim(system);
  for (const PrinterSlot& r : *rows) {
    if (text::alltrim(r.system) != want || r.numer != slot) continue;
    const std::string name = text::alltrim(r.opis);
    if (name.empty()) return {};
    if (!installed(cx, name)) return {};
    return bare ? name : " NAME \"" + name + "\"";
  }
  return {};
}

}  // namespace qel::shell::services
