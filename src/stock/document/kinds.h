// The document kinds of the stock-operations window and what each shows:
// its title, the caption of its contractor, its address captions, whether
// it has the payment buttons and the costs panel, and its read button.
#pragma once
#include <string>

namespace qel::stock {

struct KindView {
  const char* kind;        // "PZ."
  const char* button;      // "bt_pz"
  const char* title;       // lab_typ
  const char* contractor;  // lab_ktr
  const char* town;        // lab1
  const char* address;     // lab2
  const char* tax;         // lab3
  const char* due;         // lab5
  bool payment;            // payment-form and due-day buttons
  const char* read;        // bt_read caption; "" none
  bool costs;              // costs panel
};

// The view of a kind; nullptr for an empty or unknown kind.
const KindView* kind_view(const std::string& kind);
// Whether the kind's contractor is a document category.
bool category_kind(const std::string& kind);

}  // namespace qel::stock
