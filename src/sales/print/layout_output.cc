/*
 * Turns one layout and one open alias into a finished printout. output_layout settles the
 * destination first, so a cancelled dialog ends the call before the layout is read. It then reads
 * the XML, renders it over the alias's rows and writes the PDF or prints.
 */
#include "sales/print/layout_output.h"

#include <optional>
#include <system_error>

#include "platform/core/context.h"
#include "platform/device/printers.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/report/printer_output.h"
#include "platform/store/session.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/resources.h"
#include "shell/services/printer_choice.h"
#include "shell/services/printer_list.h"
#include "shell/services/state.h"

namespace qel::sales {

namespace fs = std::filesystem;

namespace {

// A folder qualifies only if tax_free.xml is in it; the error_code form of exists makes an
// unreadable folder count as a miss instead of throwing.
fs::path layouts(const Context& cx) {
  return shell::lib::resource_folder(cx,
                                     {"qel_reports_dir", "reports", "sales", [](const fs::path& t) {
                                        std::error_code ec;
                                        return fs::exists(t / "tax_free.xml", ec);
                                      }});
}

std::optional<std::string> printer_of(Context& cx, int slot) {
  if (slot > 0) {
    const std::string preset = shell::services::ask_druk(cx, "QEL", slot, true);
    if (!preset.empty()) return preset;
  }
  return cx.dialogs->choose_printer(shell::services::printer_request(cx));
}

// Restores the folder from its destructor, so each early return is covered. An empty path means it
// could not be read, and nothing is restored.
struct KeepFolder {
  fs::path was;
  KeepFolder() {
    std::error_code ec;
    was = fs::current_path(ec);
  }
  ~KeepFolder() {
    std::error_code ec;
    if (!was.empty()) fs::current_path(was, ec);
  }
};

}  // namespace

bool output_layout(Context& cx, const std::string& layout, const std::string& alias, int slot,
                   const fs::path& pdf) {
  KeepFolder folder;
  std::optional<std::string> printer;
  if (pdf.empty()) {
    // Stays unset for a PDF, whose branch returns before *printer is read.
    printer = printer_of(cx, slot);
    if (!printer) return false;
  }
  auto l = report::read_layout(layouts(cx) / (layout + ".xml"), cx.errors());
  if (!l) return false;
  cx.session->go_top(alias);
  report::AliasReportData rows(cx, {}, alias);
  auto doc = report::render(*l, rows);
  if (!doc) return false;
  if (!pdf.empty()) return report::write_pdf(*doc, pdf, cx.errors());
  auto& st = shell::services::state(cx);
  return st.printers && report::print_to(*doc, *printer, *st.printers, cx.errors());
}

}  // namespace qel::sales
