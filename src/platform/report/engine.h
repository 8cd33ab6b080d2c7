// The report engine: walks the rows of a layout's data, opens and closes
// groups as their values change, keeps the totals and lays the bands out
// on pages, giving a Document to preview, print or save as PDF.
//
// Rules the layouts rely on:
// - a group footer, the summary and the page footer show the last row
//   printed, as does a page header that starts a page while groups close;
// - a total counts the rows since its reset: the close of its group, a new
//   page, or never (report); the page footer sees the rows of its page;
// - a group header does not stay alone at the foot of a page: it moves to
//   the next one unless one detail row fits under it;
// - a band higher than the room left starts a new page; one higher than
//   a whole page is placed anyway and runs off the page's end.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/report/document.h"
#include "platform/report/layout.h"
#include "platform/report/report_data.h"
#include "platform/report/text_measure.h"

namespace qel::report {

struct RenderOptions {
  // A picture's file as the layout or an expression names it, to a native
  // path. Default: "\" read as "/", relative names from the layout's folder.
  std::function<std::filesystem::path(const std::string&)> picture_path{};
  // Measures stretching boxes; default: Qt's font metrics.
  const TextMeasure* measure = nullptr;
};

// nullopt when the data refused the run or an expression failed (the data
// has reported why).
std::optional<Document> render(const Layout& layout, ReportData& data,
                               const RenderOptions& options = {});

}  // namespace qel::report
