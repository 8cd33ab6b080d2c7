/*
 * Turns a payment form number into the state of the entry boxes and checks the fields of a
 * payment, without widgets or stored state. The window applies the returned FormState or
 * EntryRefusal itself.
 */
#include "legacy/payment_entry.h"

#include "platform/text/codepage.h"
#include "shell/lib/dates.h"

namespace qel::legacy {

namespace {

const char* kind_code(CashKind k) {
  return k == CashKind::Kp ? "KP" : "KW";
}

}  // namespace

// Only form 2 uses the bank statement's date and number; the others take today. A number not
// listed here is treated as cash, like 1.
FormState payment_form(int form, CashKind kind, Date today, Date wb_data,
                       const std::string& wb_numer) {
  FormState s;
  s.date = today;
  const std::string day = shell::lib::sdat(today);
  switch (form) {
    case 2:
      // The values follow FormState's member order, so a member inserted in the struct would shift
      // them. Here the till and print button go off, and the date and basis become editable.
      s = {false, true, true, false, wb_data, wb_numer, "Przelew"};
      break;
    case 3:
      s.basis = day + "  karta płatnicza";
      s.label = "Karta płatnicza";
      break;
    case 4:
      s = {false, true, true, false, today, day + " kompensata", "Kompensata"};
      break;
    case 5:
      // The same basis as a compensation, as the older invoicing wrote it.
      s = {false, true, true, false, today, day + " kompensata", "Inne formy płatności"};
      break;
    default:
      // For a KP the basis is the day followed by "  KP  nr.".
      s.basis = day + "  " + kind_code(kind) + "  nr.";
      s.label = "Gotówka";
  }
  return s;
}

std::string print_caption(CashKind kind) {
  return std::string("Zapisz i wydrukuj ") + kind_code(kind);
}

// The order is amount, contractor, description, and the first failure ends the check. The focus
// texts must match the object names the window gives its boxes.
std::optional<EntryRefusal> check_payment(CashKind kind, double amount,
                                          const std::string& contractor,
                                          const std::string& description) {
  const bool kp = kind == CashKind::Kp;
  if (amount <= 0)
    return EntryRefusal{"Wciśnij ENTER a potem wpisz jakąś dodatnią kwotę...", "pole_kwota"};
  if (text::alltrim(contractor).empty())
    return EntryRefusal{kp ? "Wciśnij ENTER a potem wpisz kto Ci płaci..."
                           : "Wciśnij ENTER a potem wpisz komu płacisz...",
                        "pole_kontrahent"};
  if (text::alltrim(description).empty())
    return EntryRefusal{kp ? "Wciśnij ENTER a potem wpisz dlaczego dają Ci płacą..."
                           : "Wciśnij ENTER a potem wpisz dlaczego płacisz...",
                        "pole_opis"};
  return std::nullopt;
}

}  // namespace qel::legacy
