// qel-labelprint TYPE FILE PRINTER: the label printer of this system, with
// the arguments and the label file of the label program the settings name
// (std_lab_pth, KJ_LAB_PRINT.EXE): label type "1", "2" or "3", the label
// file, and the printer — a CUPS queue, matched by name or description as
// the system's other printouts match them, or a file name ending in ".pdf"
// that receives the labels instead. The PDF goes to the queue through lp,
// as an argument vector. Exit codes: 0 printed, 1 wrong arguments, 2 the
// label file cannot be read, 3 the labels could not be made or printed.
#include <QGuiApplication>
#include <cstdio>
#include <string>

#include "label_items.h"
#include "label_sheet.h"
#include "platform/core/error.h"
#include "platform/device/handoff_file.h"
#include "platform/device/printers.h"
#include "platform/device/programs.h"

namespace {

int fail(int code, const std::string& why) {
  std::fprintf(stderr, "qel-labelprint: %s\n", why.c_str());
  return code;
}

bool ends_with_pdf(const std::string& s) {
  if (s.size() < 4) return false;
  std::string tail = s.substr(s.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".pdf";
}

int print_to_queue(const std::filesystem::path& pdf, const std::string& printer,
                   qel::ErrorSink& errors) {
  const qel::device::QtPrinterList printers;
  const std::string queue = qel::device::find_queue(printers, printer).value_or(printer);
  const char* lp = std::getenv("QEL_LP");
  qel::device::Command c;
  c.argv = {lp && *lp ? lp : "lp", "-d", queue, "-t", "etykiety", "--", pdf.string()};
  qel::device::PosixProgramRunner runner(errors);
  const qel::device::RunResult r = runner.run(c, 60000);
  if (!r.started || !r.finished || r.exit_code != 0)
    return fail(3, "drukarka " + queue + " nie przyjęła etykiet");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return fail(1, "użycie: qel-labelprint TYP PLIK DRUKARKA");
  // Fonts for the PDF, without a display: no window is ever shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const std::string type = argv[1], file = argv[2], printer = argv[3];
  qel::ErrorSink errors;
  const auto bytes = qel::device::read_whole(file, errors);
  if (!bytes) return fail(2, "nie można odczytać pliku " + file);
  std::string why;
  const auto items = qel::labelprint::parse_label_file(*bytes, &why);
  if (!items) return fail(2, "błędny plik etykiet (" + why + ")");
  if (items->empty()) return 0;
  if (ends_with_pdf(printer))
    return qel::labelprint::write_labels(*items, type, printer, &why) ? 0 : fail(3, why);
  const auto pdf = qel::device::make_temp_file("qel-etykiety-", ".pdf", errors);
  if (!pdf) return fail(3, "brak miejsca na plik tymczasowy");
  int rc = qel::labelprint::write_labels(*items, type, *pdf, &why) ? 0 : fail(3, why);
  if (rc == 0) rc = print_to_queue(*pdf, printer, errors);
  qel::device::remove_file(*pdf, errors);
  return rc;
}
