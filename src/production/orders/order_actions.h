// The actions of the production orders window that change an order or hand
// it over: closing an order once every operation is finished, the operation
// header values the technology card and the picking are given, and the
// printed technology card kart_tch with each material's barcode.
#pragma once
#include <filesystem>
#include <optional>

#include "platform/report/document.h"

namespace qel {
class Context;
}

namespace qel::production {

struct OperationPanel;

// "Zamknij zlecenie": asked first; the order's status "Z" and time_kon now.
// False when declined or the order is not found.
bool close_order(Context& cx, double zlecenie);

// oper_ind, oper_opis, oper_ilosc, oper_czas and oper_produkt of an operation.
void set_operation_header(Context& cx, const OperationPanel& op);

// The technology card of `product` for `quantity` rendered from K_TCH made
// with codes and pictures; the pages paint the picture files, so they stay
// until drop_tech_card.
std::optional<report::Document> render_tech_card(Context& cx, double product, double quantity);
// Every picture file K_TCH names erased, then K_TCH closed.
void drop_tech_card(Context& cx);
// "Karta": the card to the printer chosen in the dialog (or its preview or
// PDF), its pictures erased after, also when the dialog was cancelled.
bool print_tech_card(Context& cx, double product, double quantity);

}  // namespace qel::production
