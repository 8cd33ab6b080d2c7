#include "platform/report/printer_output.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>

#include "platform/report/page_painter.h"
#include "platform/report/pdf_output.h"
#include "platform/report/preview_window.h"
#include "platform/ui/print_destination.h"
#include "platform/ui/windowless.h"

namespace qel::report {

namespace {

// The preview chosen in place of a printer: nothing to print from it.
void show_preview(const Document& doc) {
  if (ui::windowless()) return;
  PreviewWindow preview(doc, QApplication::activeWindow());
  if (auto* print = preview.findChild<QPushButton*>(QStringLiteral("drukuj"))) print->hide();
  preview.exec();
}

}  // namespace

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
  if (ui::is_preview_destination(printer_name)) {
    show_preview(doc);
    return false;
  }
  if (const auto pdf = ui::pdf_destination_file(printer_name)) return write_pdf(doc, *pdf, errors);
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
