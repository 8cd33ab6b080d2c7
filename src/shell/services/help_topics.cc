#include "shell/services/help_topics.h"

#include "platform/core/context.h"
#include "platform/device/handoff_file.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"
#include "shell/lib/resources.h"

namespace qel::shell::services {
namespace {

bool has_topics(const std::filesystem::path& folder) {
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_regular_file(folder / "REM.txt", ec);
}

}  // namespace

const std::vector<HelpTopic>& help_topics() {
  static const std::vector<HelpTopic> topics = {
      {"GRAFIK", "Grafik planowanych zleceń"},
      {"MONIT", "Monitor stanu zleceń"},
      {"ABC", "Analizator stanów optymalnych"},
      {"ABCXYZ", "Analizator stanów optymalnych"},
      {"ROZLICZ", "Parowanie zapisów - rozliczenia"},
      {"ZAMOW", "Zamówienia automatyczne"},
      {"JUX", "Planowanie produkcji"},
      {"YOP1", "Definiowanie umowy i oświadczenia"},
      {"YOP2", "Procedury programu"},
      {"HASLA", "Definiowanie indentyfikatorów i uprawnień"},
      {"KASA", "Obsługa modułu kasowego"},
      {"VUD1", "Obsługa bieżących zleceń"},
      {"VUD2", "Obsługa dokumentów archiwalnych"},
      {"REM", "Obsługa remanentu"},
      {"GEV", "Struktura plików typu GEV"},
      {"LADA", "Moduł sprzedaży LADA"},
      {"YEM1", "Stawki VAT"},
      {"CENKLI", "Współpraca z programem Cennik-Klient"},
  };
  return topics;
}

const HelpTopic* find_help_topic(std::string_view key) {
  for (const HelpTopic& t : help_topics())
    if (t.key == key) return &t;
  return nullptr;
}

std::filesystem::path help_folder(const Context& cx) {
  return lib::resource_folder(cx, {"qel_help_dir", "help", "", has_topics});
}

std::optional<std::string> help_text(const Context& cx, std::string_view key) {
  if (!find_help_topic(key)) return std::nullopt;
  const std::filesystem::path folder = help_folder(cx);
  if (folder.empty()) return std::nullopt;
  const std::filesystem::path file = folder / (std::string(key) + ".txt");
  if (!device::file_exists(file)) return std::nullopt;
  ErrorSink quiet;  // a missing text shows as no text, not as a failure of the program
  return device::read_whole(file, quiet);
}

}  // namespace qel::shell::services
