// The printout dr_kody: the users of KODY in login order from the layout
// reports/users/dr_kody.xml, with the private variable opis_sys (the system
// code printed). The current folder and work area are the caller's again
// afterwards.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/report/document.h"

namespace qel {
class Context;
}

namespace qel::shell::users {

// The folder of the users' layouts: qel_reports_dir when set, else beside
// the program, else the source tree's reports/users.
std::filesystem::path users_layouts(const Context& cx);

std::optional<report::Document> dr_kody(Context& cx, const std::string& opis_sys);
bool dr_kody_pdf(Context& cx, const std::string& opis_sys, const std::filesystem::path& file);
// To the printer the user picks (the dialog service's printer choice).
bool dr_kody_print(Context& cx, const std::string& opis_sys);

}  // namespace qel::shell::users
