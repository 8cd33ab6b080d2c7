// The printouts of the service issue: the RW/RWK documents of the last
// registration (rw_drk, or rw_drkl with the letterhead images) from the
// print list RW_DRK, and the material card of the order (km_drk) from
// KM_TMP. Each is a document of reports/service rendered to the printer
// chosen or to a PDF file.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/report/document.h"
#include "service/issue/issue_lines.h"
#include "service/issue/registration.h"

namespace qel {
class Context;
}

namespace qel::service {

std::filesystem::path service_layouts(const Context& cx);

// The documents; nullopt without a print list.
std::optional<report::Document> rw_document(Context& cx, const ServiceIssue& issue,
                                            const IssueResult& last);
bool print_rw(Context& cx, const ServiceIssue& issue, const IssueResult& last);
bool rw_pdf(Context& cx, const ServiceIssue& issue, const IssueResult& last,
            const std::filesystem::path& file);

// The material card of the issue's order.
std::optional<report::Document> km_document(Context& cx, const ServiceIssue& issue);
bool print_km(Context& cx, const ServiceIssue& issue);
bool km_pdf(Context& cx, const ServiceIssue& issue, const std::filesystem::path& file);

// Renders a layout of reports/service over the cursor `alias` from its first row.
std::optional<report::Document> service_document(Context& cx, const std::string& layout,
                                                 const std::string& alias);

}  // namespace qel::service
