#include "shell/services/text_printout.h"

#include <cstdint>
#include <filesystem>

#include "platform/core/context.h"
#include "platform/device/handoff_file.h"
#include "platform/report/printer_output.h"
#include "platform/report/text_document.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/print_destination.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"
#include "shell/lib/letters.h"
#include "shell/lib/win_text.h"
#include "shell/services/control_codes.h"
#include "shell/services/printer_choice.h"
#include "shell/services/state.h"
#include "shell/settings/folder_settings.h"

namespace qel::shell::services {
namespace {

bool is_letter_set(std::string_view s) {
  return s == "W" || s == "L" || s == "M" || s == "N";
}

void close_job(PrintJob& job) {
  job = PrintJob{};
}

void open_file(Context& cx, PrintJob& job) {
  job.target = PrintTarget::File;
  // An earlier raport.txt of another spelling is the same file on the share.
  job.file = settings::file_in(cx.data_dir(), kReportFile);
  job.out = device::raw_to_file(job.file, cx.errors());
}

bool open_port(Context& cx, PrintJob& job, char digit) {
  State& st = state(cx);
  const std::string name = std::string("LPT") + digit;
  const auto dev = st.ports.device_of(name);
  job.target = PrintTarget::Port;
  if (dev) job.out = device::raw_to_device(*dev, cx.errors());
  if (!job.out) {
    if (!dev) cx.errors().raise(err::kInvalidPath, "Brak portu " + name + ".", "SET PRINTER TO");
    close_job(job);
    return false;
  }
  return true;
}

void open_queue(Context& cx, PrintJob& job, std::string queue) {
  State& st = state(cx);
  device::RawJobOptions o;
  o.lp_program = st.lp_program;
  job.target = PrintTarget::Queue;
  job.queue = queue;
  job.out = device::raw_to_queue(*st.programs, std::move(queue), o, cx.errors());
}

// The preview or a PDF file chosen in place of a printer: the job is
// gathered in a file of its own and goes there when it ends. `queue` keeps
// the destination meanwhile.
void open_destination(Context& cx, PrintJob& job, const std::string& destination) {
  job.target = PrintTarget::File;
  job.queue = destination;
  job.file = std::filesystem::temp_directory_path() /
             ("qel_wydruk_" + std::to_string(reinterpret_cast<uintptr_t>(&job)) + ".txt");
  job.out = device::raw_to_file(job.file, cx.errors());
}

bool send_to_destination(Context& cx, const PrintJob& job) {
  const auto bytes = device::read_whole(job.file, cx.errors());
  std::error_code ec;
  std::filesystem::remove(job.file, ec);
  if (!bytes) return false;
  const auto doc = report::text_document(report::text_lines(lib::from_win_bytes(*bytes)), "");
  return report::print_to(doc, job.queue, *state(cx).printers, cx.errors());
}

// The queue the user picks; the default queue when the dialog is cancelled.
std::string pick_queue(Context& cx) {
  const ui::PrinterRequest r = printer_request(cx);
  if (cx.dialogs)
    if (auto chosen = cx.dialogs->choose_printer(r)) return *chosen;
  return r.current;
}

// The destination pri_prn names, without asking: a printout whose caller
// chose no printer goes to the default queue.
void open_default(Context& cx, PrintJob& job) {
  const std::string prn = text::alltrim(vars::var_text(cx, "pri_prn"));
  if (!prn.empty() && prn[0] == '0') return open_file(cx, job);
  if (!prn.empty() && prn[0] >= '1' && prn[0] <= '9') {
    open_port(cx, job, prn[0]);
    return;
  }
  open_queue(cx, job, device::default_queue(*state(cx).printers).value_or(""));
}

void put(Context& cx, std::string_view bytes) {
  PrintJob& job = state(cx).job;
  if (job.target == PrintTarget::None) open_default(cx, job);
  if (job.out) job.out->write(bytes);
}

// The line in the printer's letters, as the bytes the printer takes.
std::string printer_bytes(Context& cx, std::string_view line) {
  std::string set = text::alltrim(vars::var_text(cx, "pd_tppl"));
  if (!is_letter_set(set)) {
    set = "N";
    if (cx.vars) cx.vars->set("pd_tppl", Value(set));
  }
  return lib::win_bytes(lib::cnv_pl(cx, line, "W", set));
}

void add_lines(Context& cx, int n) {
  if (!cx.vars) return;
  const Value ll = cx.vars->get("ll");
  cx.vars->set("ll", Value(ll.number() + n, 0));
}

}  // namespace

bool sprawdz_druk(Context& cx) {
  set_control_strings(cx);
  PrintJob& job = state(cx).job;
  close_job(job);
  const std::string prn = text::alltrim(vars::var_text(cx, "pri_prn"));
  if (!prn.empty() && prn[0] == '0') {
    open_file(cx, job);
    return true;
  }
  if (!prn.empty() && prn[0] >= '1' && prn[0] <= '9') return open_port(cx, job, prn[0]);
  const std::string chosen = pick_queue(cx);
  if (ui::is_file_destination(chosen))
    open_destination(cx, job, chosen);
  else
    open_queue(cx, job, chosen);
  return true;
}

void select_queue(Context& cx, const std::string& printer) {
  State& st = state(cx);
  close_job(st.job);
  open_queue(cx, st.job, device::find_queue(*st.printers, printer).value_or(printer));
}

void ldr(Context& cx, std::string_view line) {
  const std::string bytes = printer_bytes(cx, line);
  PrintJob& job = state(cx).job;
  if (job.target == PrintTarget::None) open_default(cx, job);
  if (job.target == PrintTarget::File) {
    put(cx, "\r\n" + bytes);
    job.column = text::length(lib::from_win_bytes(bytes));
  } else {
    put(cx, bytes + "\r\n");
    job.column = 0;
  }
}

void firm_nagl(Context& cx) {
  auto v = [&](const char* name) { return vars::var_text(cx, name); };
  auto trim = [&](const char* name) { return text::alltrim(v(name)); };
  const bool lines_empty =
      trim("line_adr1").empty() && trim("line_adr2").empty() && trim("line_adr3").empty();
  if (trim("line_biuro") != "1" || lines_empty) {
    ldr(cx, v("nlq1") + v("p5") + v("line_adr1") + v("p10"));
    ldr(cx, v("line_adr2"));
    ldr(cx, v("line_adr3"));
    add_lines(cx, 3);
  } else {
    ldr(cx, v("nlq1") + v("p5") + v("adf_1") + v("p10"));
    ldr(cx, v("adf_2"));
    ldr(cx, v("adf_3"));
    ldr(cx, v("nlq0"));
    ldr(cx, v("p15") + "Sporządzono w biurze rachunkowym:" + v("p10"));
    ldr(cx, v("n1") + v("p12") + trim("line_adr1") + " " + trim("line_adr2") + " " +
                trim("line_adr3") + v("n0"));
    add_lines(cx, 6);
  }
  ldr(cx, v("nlq0") + v("n0") + v("p10"));
}

void dr_liczba(Context& cx, double n, std::string_view picture, int col) {
  const std::string digits = text::alltrim(text::transform(Value(n), picture));
  const size_t len = text::length(digits);
  PrintJob& job = state(cx).job;
  if (job.target == PrintTarget::None) open_default(cx, job);
  const long first = static_cast<long>(col) - static_cast<long>(len) + 1;
  if (first > static_cast<long>(job.column)) {
    put(cx, std::string(static_cast<size_t>(first) - job.column, ' '));
    job.column = static_cast<size_t>(first);
  }
  put(cx, printer_bytes(cx, digits));
  job.column += len;
}

bool stop_druk(Context& cx) {
  State& st = state(cx);
  PrintJob job = std::move(st.job);
  st.job = PrintJob{};
  if (job.target == PrintTarget::None) return true;
  if (job.target == PrintTarget::Queue && job.queue.empty()) {
    cx.errors().raise(err::kWriteError, "Brak drukarki dla wydruku.", "SET PRINTER TO");
    return false;
  }
  const bool ok = job.out && job.out->finish();
  if (job.target == PrintTarget::File && !job.queue.empty())
    return ok && send_to_destination(cx, job);
  if (ok && job.target == PrintTarget::File && st.show_text_file) st.show_text_file(job.file);
  return ok;
}

}  // namespace qel::shell::services
