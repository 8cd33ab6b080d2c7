// The task reminder's data: the employee's waiting tasks due at most 730
// days back (and any later) and the tasks he took, in TCR; the print
// selection TDR (overdue, today, the next week), its printout crm_druk and
// its copy zadania_<n>.xls in the user's folder.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/report/document.h"

namespace qel {
class Context;
}

namespace qel::crm {

inline constexpr const char* kReminderList = "TCR";
inline constexpr const char* kPrintList = "TDR";

// TCR for the employee; the number of rows, -1 when CRM is not open.
int build_reminder(Context& cx, double employee);

struct PrintChoice {
  bool overdue = false;   // "przeterminowane ("
  bool year_only = true;  // "maks.12 mies."
  bool today = true;      // "na dziś"
  bool week = true;       // "kolejny tydzień"
};
// TDR from TCR by the choice, latest due first; the number of rows.
int build_print_list(Context& cx, const PrintChoice& c);

// "pracownik nr: " and the number in six places.
std::string prac_info(double employee);
// The printout of TDR with crm_druk.
std::optional<report::Document> reminder_document(Context& cx, double employee);
// zadania_<n>.xls in has_folder with TDR's columns; the path, or none when not written.
std::optional<std::filesystem::path> write_reminder_sheet(Context& cx, double employee);

}  // namespace qel::crm
