// The automatic invoices list (fakt_aut) without its window: the customers
// whose reserved order lines are ready to invoice (OZM), the open lines of
// the customer in focus with their retail price (OZP), and the issuing
// command's candidate lines (OZF), counted into invoices; nothing is issued.
#pragma once

namespace qel {
class Context;
}

namespace qel::sales {

struct AutoFilter {
  bool printed_only = true;  // "tylko pozycje wydrukowane wcześniej jako lista wysyłkowa"
  double only = 0;           // "tylko bieżący klient": the customer shown last, 0 every one
  bool per_order = false;    // "każde zamówienie na osobnej fakturze"
};

// The rebuild: fully realised open lines of the visited customers closed "R".
void rebuild_auto(Context& cx, const AutoFilter& f);
// The lines of a customer, priced at level "D" for that customer.
void auto_lines(Context& cx, double kod, const AutoFilter& f);
// OZF gathered; the number of invoices it would make.
int gather_candidates(Context& cx, const AutoFilter& f);
// "Wystaw i wydrukuj faktury": the count, the question, the notice; no table changes.
void wystaw_faktury(Context& cx, const AutoFilter& f);

}  // namespace qel::sales
