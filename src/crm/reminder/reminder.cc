/*
 * Builds an employee's reminder in two stages and puts it out as a report or a sheet.
 * build_reminder copies the open tasks from CRM into kReminderList, and build_print_list picks
 * from that list by due date into kPrintList. reminder_document and write_reminder_sheet both read
 * kPrintList, so the two builders have to run first, in that order. The cursors are shared through
 * the session under their aliases and hold whatever the last build left in them.
 */
#include "crm/reminder/reminder.h"

#include "crm/records/order_keep.h"
#include "crm/records/task_copy.h"
#include "crm/records/task_ops.h"
#include "data/files.h"
#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/store/session.h"
#include "platform/store/transfer/xl5_export.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/lib/resources.h"
#include "shell/settings/folder_settings.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

// The order here is the order of the sheet's columns. Names are compared exactly, in capitals, and
// one without a field in the cursor is left out.
constexpr const char* kSheetColumns[] = {
    "STATUS",    "TIME_REJ",  "TERMIN",    "TERMIN_G", "KONTRAHENT", "KTR_OPIS", "TRESC",
    "PRAC_OPIS", "KATEGORIA", "KAT_OPIS",  "OSOBA",    "TEL_OSOBA",  "EM_OSOBA", "TIME_UPD",
    "TRESC_AKT", "TIME_KON",  "TRESC_KON", "ZGODA",    "ZGODA_2",    "KLASA_1",  "KLASA_2",
    "KLASA_3",   "KLASA_4",   "KLASA_5",   "KOMENTARZ"};

bool fresh_cursor(store::Session& s, const char* alias, const store::Structure& st) {
  store::AreaGuard keep(s);
  // A cursor left from an earlier build is closed first, so the new one starts empty and with the
  // structure CRM has now.
  if (const int a = s.area_of(alias)) s.close(a);
  s.select(0);
  return s.create_cursor(alias, st);
}

std::filesystem::path crm_layouts(const Context& cx) {
  return shell::lib::resource_folder(
      cx, {"qel_reports_dir", "reports", "crm", [](const std::filesystem::path& t) {
             std::error_code ec;
             // A folder qualifies when it holds the layout. The error_code form of exists()
             // reports a failure as false and does not throw.
             return std::filesystem::exists(t / "crm_druk.xml", ec);
           }});
}

}  // namespace

int build_reminder(Context& cx, double employee) {
  store::Session& s = *cx.session;
  store::WorkArea* crm = shell::lib::open_area(s, kCrm);
  if (!crm) return -1;
  // Both cursors take CRM's own structure, so a task can be copied from CRM to the list and from
  // there to the print list with all its fields. The result -1 means that a table, cursor or order
  // failed; 0 means there are no tasks.
  if (!fresh_cursor(s, kReminderList, crm->table->fields()) ||
      !fresh_cursor(s, kPrintList, crm->table->fields()))
    return -1;
  const Date first = cx.clock().now().date().plus_days(-730);
  int n = 0;
  OrderKeep order(s, kCrm, 1);
  if (!order.ok()) return -1;
  for (const char* st : {"NEW", "AKT"}) {
    // Order 1 groups the records by status: the seek finds the first of a group and the loop runs
    // until the status changes, without reading the whole table.
    if (!s.seek(*crm, Value(st))) continue;
    for (; !s.eof(kCrm) && text::left(trade::txt(s, kCrm, "status"), 3) == st; s.skip(1, kCrm)) {
      // A new task belongs to its pracownik and is dropped when due more than 730 days ago. A task
      // in progress belongs to prac_akt and is kept whatever its age.
      const bool keep = std::string(st) == "NEW"
                            ? trade::num(s, kCrm, "pracownik") == employee &&
                                  !(trade::val(s, kCrm, "termin").date() < first)
                            : trade::num(s, kCrm, "prac_akt") == employee;
      if (keep && copy_task(cx, kCrm, kReminderList)) ++n;
    }
  }
  s.go_top(kReminderList);
  return n;
}

int build_print_list(Context& cx, const PrintChoice& c) {
  store::Session& s = *cx.session;
  store::WorkArea* from = shell::lib::open_area(s, kReminderList);
  store::WorkArea* to = shell::lib::open_area(s, kPrintList);
  if (!from || !to) return 0;
  // The print list is emptied first, so a second choice replaces the earlier rows and does not add
  // to them.
  s.zap(kPrintList);
  const Date today = cx.clock().now().date();
  int n = 0;
  shell::lib::RecordGuard back(s, kReminderList);
  s.scan(*from, [&] {
    const Date d = trade::val(s, kReminderList, "termin").date();
    // With year_only a task 365 days overdue is kept and one of 366 days is not.
    const bool late = c.overdue && d < today && !(c.year_only && d < today.plus_days(-365));
    const bool now = c.today && d == today;
    // The week starts tomorrow and ends six days ahead; today has its own switch, and the seventh
    // day is out.
    const bool week = c.week && d > today && d < today.plus_days(7);
    if ((late || now || week) && copy_task(cx, kReminderList, kPrintList)) {
      // The row keeps the number of its task in CRM, not of the list row it came from.
      s.replace(kPrintList, {{"rekord", trade::val(s, kReminderList, "rekord")}});
      s.unlock(kPrintList);
      ++n;
    }
    // Copying and replacing work on the print list as well, so the list being scanned is selected
    // again before the next row.
    s.select(kReminderList);
    return true;
  });
  if (!to->indexes || !to->indexes->tag(1))
    s.index_on(*to, "td1", "DTOS(termin) + termin_g", "", true);
  // Order 1 sorts by due day and then by hour. Its tag is created above when the cursor has none
  // yet, so a repeated choice uses the existing one.
  s.set_order(*to, 1);
  s.go_top(kPrintList);
  return n;
}

std::string prac_info(double employee) {
  return "pracownik nr: " + text::str(employee, 6);
}

std::optional<report::Document> reminder_document(Context& cx, double employee) {
  // The layout is read first, so a failure here leaves prac_info and the print list's position as
  // they were.
  auto layout = report::read_layout(crm_layouts(cx) / "crm_druk.xml", cx.errors());
  if (!layout) return std::nullopt;
  cx.vars->set("prac_info", Value(prac_info(employee)));
  store::Session& s = *cx.session;
  s.go_top(kPrintList);
  report::AliasReportData data(cx, {}, kPrintList);
  return report::render(*layout, data);
}

std::optional<std::filesystem::path> write_reminder_sheet(Context& cx, double employee) {
  store::Session& s = *cx.session;
  store::WorkArea* tdr = shell::lib::open_area(s, kPrintList);
  if (!tdr) return std::nullopt;
  const std::string folder_text = data::fun_pth(text::alltrim(trade::var_text(cx, "has_folder")));
  const std::filesystem::path folder = shell::settings::native_folder(cx, folder_text);
  if (folder.empty()) return std::nullopt;
  const std::filesystem::path file =
      folder / ("zadania_" + text::alltrim(text::str(employee, 6)) + ".xls");
  store::Structure cols;
  for (const char* name : kSheetColumns)
    for (const auto& f : tdr->table->fields())
      if (f.name == name) cols.push_back(f);
  shell::lib::RecordGuard back(s, kPrintList);
  s.go_top(kPrintList);
  // Each call delivers the current row and then steps on; false at the end of the cursor stops the
  // export. A field that cannot be read gives an empty value, so the later cells stay under their
  // own columns.
  transfer::RowSource rows = [&](transfer::Row& row) {
    if (s.eof(kPrintList)) return false;
    row.clear();
    for (const auto& f : cols) row.push_back(s.field(kPrintList, f.name).value_or(Value()));
    s.skip(1, kPrintList);
    return true;
  };
  if (!transfer::copy_to_xl5(file, cols, rows, cx.errors())) return std::nullopt;
  std::error_code ec;
  // The path is returned when the file is really on disk, so the caller can go on to open it.
  return std::filesystem::exists(file, ec) ? std::optional(file) : std::nullopt;
}

}  // namespace qel::crm
