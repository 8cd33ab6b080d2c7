/*
 * Renders a consent form for one KNTK record and passes the document on to a PDF file or a
 * printer. Both outputs go through consent_document, which gives nullopt when KNTK is not open,
 * the record number is below 1 or the layout can't be read.
 */
#include "contractors/card/consent_form.h"

#include "contractors/records/contacts.h"
#include "platform/core/context.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"
#include "shell/lib/areas.h"
#include "shell/lib/resources.h"
#include "trade/documents/print_choice.h"

namespace qel::contractors {

std::filesystem::path contractors_layouts(const Context& cx) {
  return shell::lib::resource_folder(
      cx, {"qel_reports_dir", "reports", "contractors", [](const std::filesystem::path& t) {
             // The error_code overload returns false on a file-system error where the other one
             // would throw.
             std::error_code ec;
             return std::filesystem::exists(t / "dr_rodo.xml", ec);
           }});
}

std::optional<report::Document> consent_document(Context& cx, char variant, double rekord) {
  store::Session& s = *cx.session;
  if (!s.area_of("KNTK") || rekord < 1) return std::nullopt;
  auto layout = report::read_layout(
      contractors_layouts(cx) / (std::string(consent_layout(variant)) + ".xml"), cx.errors());
  if (!layout) return std::nullopt;
  const std::filesystem::path folder = std::filesystem::current_path();
  store::AreaGuard keep(s);
  std::optional<report::Document> doc;
  {
    // This scope puts KNTK's record back as soon as rendering ends, before the folder and then the
    // work area are restored.
    shell::lib::RecordGuard back(s, "KNTK");
    // The cast drops the fraction digits to_string would add to a double: 12.0 gives "RECNO() =
    // 12".
    report::AliasReportData rows(cx, "RECNO() = " + std::to_string(static_cast<long>(rekord)),
                                 "KNTK");
    doc = report::render(*layout, rows);
  }
  std::error_code ec;
  std::filesystem::current_path(folder, ec);
  return doc;
}

bool consent_pdf(Context& cx, char variant, double rekord, const std::filesystem::path& file) {
  auto doc = consent_document(cx, variant, rekord);
  return doc && report::write_pdf(*doc, file, cx.errors());
}

bool consent_print(Context& cx, char variant, double rekord) {
  return trade::print_on_chosen(cx, [&] { return consent_document(cx, variant, rekord); });
}

}  // namespace qel::contractors
