#include "contractors/card/card_pages.h"

#include <QLayout>
#include <QWidget>

#include "contractors/card/crm_page.h"
#include "contractors/card/purchases_page.h"
#include "contractors/card/vehicles_page.h"
#include "platform/text/codepage.h"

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

void load_card_page(const CardPages& p, int page, const std::string& nazwa_1,
                    const std::string& nazwa_2) {
  const std::string n1 = text::alltrim(nazwa_1), n2 = text::alltrim(nazwa_2);
  if (page == 5) {
    p.vehicles->set_names(n1, n2);
    p.vehicles->fill();
  } else if (page == 6) {
    p.purchases->fill();
  } else if (page == 7) {
    p.crm->set_names(n1, n2);
    p.crm->fill();
  }
}

}  // namespace qel::contractors
