/*
 * Renders the rows of an open alias through a report layout and sends the document to a PDF file
 * or to the printer dialog. Both public print functions go through render, so they share its
 * conditions: the layout is found and readable, and the alias is open in the session.
 */
#include "catalogue/picker/catalogue_print.h"

#include <optional>

#include "platform/core/context.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/store/session.h"
#include "shell/lib/resources.h"
#include "trade/documents/print_choice.h"

namespace qel::catalogue {
namespace {

namespace fs = std::filesystem;

std::optional<report::Document> render(Context& cx, const std::string& layout,
                                       const std::string& alias) {
  const fs::path folder = catalogue_layouts(cx, layout);
  if (folder.empty() || !cx.session || !cx.session->area(alias)) return std::nullopt;
  auto l = report::read_layout(folder / layout, cx.errors());
  if (!l) return std::nullopt;
  // The report starts at the first record wherever the caller stood. Afterwards the alias is left
  // at the top again, so a caller that needs its old position must restore it.
  cx.session->go_top(alias);
  report::AliasReportData rows(cx, {}, alias);
  auto doc = report::render(*l, rows);
  cx.session->go_top(alias);
  return doc;
}

}  // namespace

fs::path catalogue_layouts(const Context& cx, const std::string& layout) {
  return shell::lib::resource_folder(
      cx, {"qel_reports_dir", "reports", "catalogue", [layout](const fs::path& t) {
             std::error_code ec;
             // The error_code form does not throw; a folder that cannot be examined counts as not
             // holding the layout.
             return fs::exists(t / layout, ec);
           }});
}

bool print_layout_pdf(Context& cx, const std::string& layout, const std::string& alias,
                      const fs::path& file) {
  auto doc = render(cx, layout, alias);
  return doc && report::write_pdf(*doc, file, cx.errors());
}

bool print_layout(Context& cx, const std::string& layout, const std::string& alias) {
  // The dialog's own buttons give the preview and the PDF file.
  return trade::print_on_chosen(cx, [&] { return render(cx, layout, alias); });
}

}  // namespace qel::catalogue
