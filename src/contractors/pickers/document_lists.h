// The contractor's document lists of the picker: FV_TMP "Wystawione faktury"
// (every document) and FN_TMP "Faktury niezapłacone" (documents not paid in
// full, with days past the payment term). Customers' documents are the
// sales headers FAKT, suppliers' the purchase headers DOST, each read by its
// tag 2 (contractor, then date). glob_refr "N" keeps both lists empty, so
// that browsing a large file stays quick.
#pragma once
#include "contractors/records/kind.h"

namespace qel {
class Context;
}

namespace qel::contractors {

inline constexpr const char* kAllDocuments = "FV_TMP";
inline constexpr const char* kUnpaid = "FN_TMP";

// Both cursors made anew (earlier ones of those names closed); the
// selected work area stays.
bool make_document_lists(Context& cx);
// Empties both lists, then fills them for `code` unless glob_refr is "N" or
// the code is 0. The document tables keep their order and record.
void build_document_lists(Context& cx, Kind k, double code);
void empty_document_lists(Context& cx);

}  // namespace qel::contractors
