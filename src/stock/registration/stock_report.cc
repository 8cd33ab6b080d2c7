/*
 * Tells the user why a document was refused, then leaves the full reason in a text file and opens
 * it; the message goes first, so a missing folder or an unwritable file costs only the report.
 */
#include "stock/registration/stock_report.h"

#include <fstream>

#include "platform/core/context.h"
#include "platform/device/desktop.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/services/state.h"
#include "shell/settings/folder_settings.h"

namespace qel::stock {

std::filesystem::path refuse_stock(Context& cx, const std::string& error, bool create_folder) {
  if (cx.dialogs)
    cx.dialogs->tell("Brak możliwości zarejestrowania dokumentu:\r\r" + error, "Nic z tego...", 6);
  const std::filesystem::path folder = shell::settings::native_folder(cx, "c:\\tarmel\\info");
  if (folder.empty()) return {};
  std::error_code ec;
  if (create_folder) std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) return {};
  const std::filesystem::path file = folder / (text::ttoc14(cx.clock().now()) + ".txt");
  {
    // The inner block ends the stream's life, so the text is written out in full before a program
    // opens the file below.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return {};
    out << error;
  }
  auto& st = shell::services::state(cx);
  if (st.programs) device::open_document(*st.programs, file.string(), cx.errors());
  return file;
}

}  // namespace qel::stock
