// Where a printout goes when the print dialog offers more than the
// printers: the preview on the screen or a PDF file. The dialog gives them
// back in place of a printer's name, in a form no print queue's name can
// take (queue names hold no blanks), and the report's printer output
// understands them.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qel::ui {

inline constexpr std::string_view kPreviewDestination = "Podgląd wydruku";
inline constexpr std::string_view kPdfPrefix = "Plik PDF: ";

inline bool is_preview_destination(std::string_view chosen) {
  return chosen == kPreviewDestination;
}

inline std::string pdf_destination(const std::filesystem::path& file) {
  return std::string(kPdfPrefix) + file.string();
}

// The file of a PDF destination; nullopt for a printer or the preview.
inline std::optional<std::filesystem::path> pdf_destination_file(std::string_view chosen) {
  if (!chosen.starts_with(kPdfPrefix) || chosen.size() == kPdfPrefix.size()) return std::nullopt;
  return std::filesystem::path(std::string(chosen.substr(kPdfPrefix.size())));
}

inline bool is_file_destination(std::string_view chosen) {
  return is_preview_destination(chosen) || pdf_destination_file(chosen).has_value();
}

}  // namespace qel::ui
