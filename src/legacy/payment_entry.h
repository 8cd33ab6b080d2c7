// The payment entry of the older invoicing (class rej_zapl), display-free:
// what each payment form makes of the date, basis, till and print button,
// and the checks of the two save buttons.
#pragma once
#include <optional>
#include <string>

#include "platform/core/date.h"

namespace qel::legacy {

enum class CashKind { Kp = 1, Kw = 2 };

// The boxes as a payment form leaves them.
struct FormState {
  bool till = true;  // nr_kasy enabled
  bool date_editable = false;
  bool basis_editable = false;
  bool print_button = true;  // "Zapisz i wydrukuj"
  Date date;
  std::string basis;
  std::string label;  // lab_forma
};

// Form 1 "Gotówka" … 5 "inne formy (np.barter)"; the transfer form takes the
// bank statement's date and number handed over in glob_wb_data/glob_wb_numer.
FormState payment_form(int form, CashKind kind, Date today, Date wb_data,
                       const std::string& wb_numer);

// "Zapisz i wydrukuj KP" or "… KW".
std::string print_caption(CashKind kind);

struct EntryRefusal {
  std::string text;
  const char* focus;  // the box the focus goes to
};
// The first check a payment fails, none when it passes.
std::optional<EntryRefusal> check_payment(CashKind kind, double amount,
                                          const std::string& contractor,
                                          const std::string& description);

}  // namespace qel::legacy
