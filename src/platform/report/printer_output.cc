#include "platform/report/printer_output.h"

#include <QPainter>
#include <QPrinter>

#include "platform/report/page_painter.h"
#include "platform/report/pdf_output.h"

namespace qel::report {

bool print_document(const Document& doc, QPrinter& printer, ErrorSink& errors) {
  printer.setFullPage(true);
  printer.setPageLayout(page_layout(doc));
  if (printer.docName().isEmpty()) printer.setDocName(QString::fromStdString(doc.title));
  QPainter painter;
  if (!painter.begin(&printer)) {
    errors.raise(err::kWriteError,
                 "Nie można drukować na " + printer.printerName().toStdString() + ".",
                 "REPORT FORM TO PRINTER", "report");
    return false;
  }
  for (size_t i = 0; i < doc.pages.size(); ++i) {
    if (i > 0) printer.newPage();
    paint_page(painter, doc, i, printer.resolution() / 25.4);
  }
  return painter.end();
}

bool print_to(const Document& doc, const std::string& printer_name,
              const device::PrinterList& printers, ErrorSink& errors, int copies) {
  const auto queue = printer_name.empty() ? device::default_queue(printers)
                                          : device::find_queue(printers, printer_name);
  if (!queue) {
    errors.raise(err::kWriteError,
                 printer_name.empty() ? "Brak drukarki domyślnej."
                                      : "Nie znaleziono drukarki " + printer_name + ".",
                 "REPORT FORM TO PRINTER", "report");
    return false;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(QString::fromStdString(*queue));
  printer.setCopyCount(copies);
  return print_document(doc, printer, errors);
}

}  // namespace qel::report
