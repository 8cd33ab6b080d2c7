/*
 * Runs one legacy layout over an open alias: finds the layouts folder, reads the XML, goes to the
 * first row and renders to a PDF file or through the printer choice.
 */
#include "legacy/report_run.h"

#include "platform/core/context.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/store/session.h"
#include "shell/lib/resources.h"
#include "trade/documents/print_choice.h"

namespace qel::legacy {

bool run_legacy_layout(Context& cx, const std::string& name, const std::string& alias,
                       const std::string& for_condition, const std::filesystem::path& pdf) {
  const std::filesystem::path folder = shell::lib::resource_folder(
      cx, {"qel_reports_dir", "reports", "legacy", [](const std::filesystem::path& t) {
             // The presence of rap_spr.xml marks the layouts folder. With an error_code, a failed
             // look-up counts as absent instead of throwing.
             std::error_code ec;
             return std::filesystem::exists(t / "rap_spr.xml", ec);
           }});
  auto layout = report::read_layout(folder / (name + ".xml"), cx.errors());
  // Left before the alias is moved or anything is rendered.
  if (!layout || !cx.session->area(alias)) return false;
  const std::filesystem::path back = std::filesystem::current_path();
  cx.session->go_top(alias);
  report::AliasReportData data(cx, for_condition, alias);
  bool ok = false;
  if (!pdf.empty()) {
    auto doc = report::render(*layout, data);
    ok = doc && report::write_pdf(*doc, pdf, cx.errors());
  } else {
    ok = trade::print_on_chosen(cx, [&] { return report::render(*layout, data); });
  }
  std::error_code ec;
  // Put back whether the output succeeded or not. A failure here does not throw and leaves ok as
  // it was.
  std::filesystem::current_path(back, ec);
  return ok;
}

}  // namespace qel::legacy
