// The work-order print (zlec_drk) without its window: the order's opening
// (rate code, caption, line cursor), the named values the layouts print,
// and the print run of the ticked groups, each layout handed to an output
// as a rendered document: the default printer (cPrinter) or a printer
// chosen in the dialog, the back page of formats P and C in one duplex job.
#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/report/document.h"

namespace qel {
class Context;
}

namespace qel::service {

// The documents of the window, in print order.
enum Doc { kZw, kKp, kKpr, kKm, kPo, kZal, kKcp, kKt, kWns, kZg, kDocs };

struct PrintForm {
  std::array<bool, kDocs> tick{};
  std::array<int, kDocs> copies{};
  bool zw_parts = true, zw_blank = false;     // "wraz z częściami", "czyste"
  bool kpr_parts = false, kpr_blank = false;  // "wraz z częściami", "czysta"
  DateTime print_date;
  Date data;            // "Data"
  std::string godzina;  // its time
};

// One printout: a layout of reports/service rendered, and where it goes.
struct PrintJob {
  int group = 0;  // 1..10
  std::string layout;
  bool dialog = false;  // through a printer dialog, else the default printer
  bool duplex = false;  // the back page printed with the front in one job
  report::Document doc;
};

using PrintOutput = std::function<bool(const PrintJob&)>;

class WorkOrderPrint {
 public:
  explicit WorkOrderPrint(Context& cx);

  // The opening; false (the window closes) when the order is not found.
  bool open(double pozycja, double zlecenie, const std::string& rate_code);
  const std::string& caption() const { return caption_; }
  double service() const { return serwis_; }
  // Each activation: ROBD rebuilt; the count of operation and additional lines.
  int activate();
  // "Zakres wydruku" as the options hold it (Part of the window's loading).
  PrintForm form_from_options() const;
  // std_param position `pos` (from 1) is "1"; a position past the string reads "0".
  bool param(int pos) const;
  std::string param_char(int pos) const;
  // The EAN-8 digits of the order: service digit, 6-digit order, check digit.
  std::string barcode_digits() const;
  // The barcode picture's JPEG, `module` pixels a module.
  std::string barcode_jpeg(int module) const;
  // "Drukuj": every ticked group to `out`; the jobs in order.
  std::vector<PrintJob> print(const PrintForm& f, const PrintOutput& out);
  // Printing to the printers of the workstation (and the print dialog).
  static PrintOutput printers(Context& cx);

 private:
  bool seek_order();
  bool seek_vehicle();
  bool seek_buyer();
  void named_values(const PrintForm& f);
  void logo_values(const std::string& format_zw);
  void put_job(int group, const std::string& layout, const std::string& alias, uint32_t rec,
               const std::string& condition, bool dialog);
  void back_side(const std::string& layout, uint32_t order_rec);
  void group_zw(const PrintForm& f);
  void group_kp(const PrintForm& f);
  void group_kpr(const PrintForm& f);
  void group_km(const PrintForm& f);
  void group_po(const PrintForm& f);
  void group_zal(const PrintForm& f);
  void group_kcp(const PrintForm& f);
  void group_kt(const PrintForm& f);
  void group_wns(const PrintForm& f);
  void group_zg();
  void next_visit();
  void vehicle_texts(bool with_vin);
  int copies(const PrintForm& f, Doc d) const;
  bool default_printer(const char* key) const;
  std::string option_format(const char* key) const;

  Context& cx_;
  double pozycja_ = 0, zlecenie_ = 0, serwis_ = 0;
  std::string typ_;
  std::string caption_;
  std::vector<PrintJob> jobs_;
  PrintOutput out_;
};

}  // namespace qel::service
