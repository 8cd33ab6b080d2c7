// A rendered report sent to a printer: one set up by the caller (the
// printer dialog), or one named in the settings, found among the queues
// by the rules of device/printers.h.
#pragma once
#include <string>

#include "platform/core/error.h"
#include "platform/device/printers.h"
#include "platform/report/document.h"

class QPrinter;

namespace qel::report {

// Paints every page on `printer`; its paper is set to the document's.
bool print_document(const Document& doc, QPrinter& printer, ErrorSink& errors);

// To the printer of that name; an empty name means the default printer.
// A name no queue answers to is error 1105 and nothing is printed. The
// print dialog's other destinations (ui/print_destination.h) are kept too:
// the preview shows the document and prints nothing (false), a PDF file
// holds it as printed.
bool print_to(const Document& doc, const std::string& printer_name,
              const device::PrinterList& printers, ErrorSink& errors, int copies = 1);

}  // namespace qel::report
