// The maintenance of a shown document (the view's own small edits): the
// contract of a row, the currency or EU-purchase data of the header, the
// check stamp, the copy of the rows into the item buffer and the sale-price
// calculation of a recent receipt. Each writes at once, record by record;
// none makes a register entry.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::archive {

class DocumentView;

// "?" beside "Kontrakt" for the current ROB row; true when the row changed.
bool choose_contract(Context& cx, DocumentView& v);
// A contract code shown for a row: the goods' first category when it has none.
void contract_to_goods(Context& cx, double indeks, const std::string& code);

// Leaving the value field of the currency data; true when the box is ticked after it.
bool store_currency(Context& cx, DocumentView& v, const std::string& code, double rate,
                    double value);

// "sprawdz." ticked (true) or unticked; the box's state after it.
bool check_stamp(Context& cx, DocumentView& v, bool tick);

// "do bufora": the rows given; told to the user.
int copy_to_buffer(Context& cx, const DocumentView& v);

// "cennik": false when refused; the rows handed to the calculation in DEFC.
bool price_calculation(Context& cx);

}  // namespace qel::archive
