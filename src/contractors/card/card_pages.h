// The customer card's pages 5 to 7 (vehicles, purchases, CRM), placed in
// the card's str_5..str_7; the card loads them as every page (card_page.h).
#pragma once
#include <functional>

class QWidget;

namespace qel {
class Context;
}

namespace qel::contractors {

class CrmPage;
class PurchasesPage;
class VehiclesPage;

struct CardPages {
  VehiclesPage* vehicles = nullptr;
  PurchasesPage* purchases = nullptr;
  CrmPage* crm = nullptr;
};

// `skip_crm` marks the card so that the activation after the employee
// picker leaves the CRM page as it is.
CardPages attach_card_pages(Context& cx, double code, QWidget* str_5, QWidget* str_6,
                            QWidget* str_7, std::function<void()> skip_crm);

}  // namespace qel::contractors
