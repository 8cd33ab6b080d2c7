/*
 * Creates the three pages inside the card's tab widgets, which own them, so the returned pointers
 * are borrowed. Each tab needs its layout beforehand, and the pages still have to be filled by a
 * later fill().
 */
#include "contractors/card/card_pages.h"

#include <QLayout>
#include <QWidget>

#include "contractors/card/crm_page.h"
#include "contractors/card/purchases_page.h"
#include "contractors/card/vehicles_page.h"

namespace qel::contractors {

CardPages attach_card_pages(Context& cx, double code, QWidget* str_5, QWidget* str_6,
                            QWidget* str_7, std::function<void()> skip_crm) {
  CardPages p;
  p.vehicles = new VehiclesPage(cx, code, str_5);
  str_5->layout()->addWidget(p.vehicles);
  p.purchases = new PurchasesPage(cx, code, str_6);
  str_6->layout()->addWidget(p.purchases);
  p.crm = new CrmPage(cx, code, std::move(skip_crm), str_7);
  str_7->layout()->addWidget(p.crm);
  return p;
}

}  // namespace qel::contractors
