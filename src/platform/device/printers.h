// The printers of this workstation by queue name. Settings written on
// Windows name printers as Windows did ("DYMO LabelWriter 450"); CUPS
// queues cannot hold blanks, so a name is matched to a queue by its exact
// queue name, then by the queue's description, then by either compared
// without regard to letter case and with blanks, "_" and "-" alike.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel::device {

struct PrinterInfo {
  std::string queue;        // the name lp -d takes
  std::string description;  // what the desktop shows
  std::string location{};
  bool is_default = false;
};

class PrinterList {
 public:
  virtual ~PrinterList() = default;
  virtual std::vector<PrinterInfo> printers() const = 0;
};

// The queues CUPS offers, through Qt's printer list.
class QtPrinterList : public PrinterList {
 public:
  std::vector<PrinterInfo> printers() const override;
};

// A fixed list, for tests and for workstations without a print system.
class FixedPrinterList : public PrinterList {
 public:
  explicit FixedPrinterList(std::vector<PrinterInfo> p) : p_(std::move(p)) {}
  std::vector<PrinterInfo> printers() const override { return p_; }

 private:
  std::vector<PrinterInfo> p_;
};

// The queue for a printer name of the settings; nullopt when none matches.
std::optional<std::string> find_queue(const PrinterList& list, std::string_view name);
// The default queue; nullopt when there is none.
std::optional<std::string> default_queue(const PrinterList& list);
// The queue names, in the list's order (what a printer choice offers).
std::vector<std::string> queue_names(const PrinterList& list);

}  // namespace qel::device
