// The administrator's edits of a registered document in the archive: fields
// of the entry unlocked by a right click after a question and the
// confirmation code, and written with the matching fields of its header and
// lines; the payment form, the fiscal and VAT-register flags, the value at
// cost, the deletion and recall of a document and the removal of an entry
// added from elsewhere. None of them changes stock, lots, payments or counters.
//
// Locks: each write is one record replacement under the record's lock.
#pragma once
#include <string>

#include "platform/core/value.h"

namespace qel {
class Context;
}

namespace qel::archive {

class Archive;

enum class EntryField { Data, Faktura, Ktr, Termin, Dok, ZDnia, DataS, Uwagi, Pds, Kontr, Rodzaj };

// The right click on a field of the current entry: true when it unlocks.
bool unlock_field(Context& cx, const Archive& a, EntryField f);
// The unlocked field left with `v`: what it writes; true when written.
bool write_field(Context& cx, Archive& a, EntryField f, const Value& v);

// The payment-form cycle G P T R K A, any other letter to G.
std::string next_payment(const std::string& letter);
// The right click on the payment form; true when changed.
bool change_payment(Context& cx, Archive& a);

// The fiscal flag (A and D) and "pomiń w rej.VAT" (D and K) of the shown header.
bool set_fiscal(Context& cx, Archive& a, bool on);
bool set_left_out(Context& cx, Archive& a, bool on);

// The value at cost: re-synchronised with the line costs (O), or typed (DELVO).
bool resync_cost(Context& cx, Archive& a);
bool set_cost(Context& cx, Archive& a, double value);

// The right click on the list: deletion, or recall while deleted entries are shown.
bool delete_or_recall(Context& cx, Archive& a);
// "usuń zapis": shown for an automatically added entry; true when removed.
bool removal_shown(Context& cx);
bool remove_automatic(Context& cx, Archive& a);

}  // namespace qel::archive
