// The work-order print zlec_drk ("Wydruk zlecenia"): modal, without a title
// bar; "Drukuj" prints the ticked documents and closes, "Rezygnacja" and Esc
// close. The widgets and their wiring; the work is WorkOrderPrint's.
#pragma once
#include <memory>

#include "platform/ui/window.h"
#include "service/workshop/work_order_print.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace Ui {
class ZlecDrkWindow;
}

namespace qel::service {

class ZlecDrkWindow : public ui::Window {
  Q_OBJECT

 public:
  ZlecDrkWindow(Context& cx, double pozycja, double zlecenie, const std::string& rate);
  ~ZlecDrkWindow() override;

  bool found() const { return found_; }
  WorkOrderPrint& model() { return model_; }
  // The window's choices as a typed form.
  PrintForm form() const;
  void set_output(PrintOutput out) { out_ = std::move(out); }
  const std::vector<PrintJob>& printed() const { return printed_; }

  void bt_drukuj();
  void bt_opcje();
  void bt_usun();
  void print_date_menu();
  void command2();
  void activate_lines();

 private:
  void load_options();

  Context& cx_;
  WorkOrderPrint model_;
  std::unique_ptr<Ui::ZlecDrkWindow> ui_;
  bool found_ = false;
  PrintOutput out_;
  std::vector<PrintJob> printed_;
  DateTime print_date_;
};

// Whether the user may change the print date: rights A and O both.
bool may_change_print_date(const Context& cx);

void register_zlec_drk(Registry& r);

}  // namespace qel::service
