// Qt asks CUPS; without a running scheduler the list is simply empty.
#include <QPrinterInfo>

#include "platform/device/printers.h"

namespace qel::device {

std::vector<PrinterInfo> QtPrinterList::printers() const {
  std::vector<PrinterInfo> out;
  for (const QPrinterInfo& p : QPrinterInfo::availablePrinters()) {
    out.push_back(PrinterInfo{p.printerName().toStdString(), p.description().toStdString(),
                              p.location().toStdString(), p.isDefault()});
  }
  return out;
}

}  // namespace qel::device
