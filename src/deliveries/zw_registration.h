// The final invoice of a settled delivery registered as a ZW: its register
// entry with the correction block's values, a reversing and a new line per
// PZ line, its purchase head, and the links between the PZ and the ZW.
// Stock is not touched.
//
// It posts as one document (trade/posting/posting_journal.h): whole or not
// at all. Under the posting's locks and DOST's file lock the PZ's link is
// read again, so two stations settling one PZ give one ZW; the other is
// told "Dostawa została już rozliczona...".
#pragma once

namespace qel {
class Context;
}

namespace qel::deliveries {

class Settlement;

enum class ZwResult {
  registered,
  no_right,        // neither Z nor D in has_status
  no_number,       // the final invoice number is empty: its box takes the focus
  no_rate,         // a foreign currency at rate 0
  not_confirmed,   // the clerk answered No
  settled_before,  // another station settled the PZ meanwhile
  failed,          // locks or writes failed; nothing stays written
};

ZwResult register_zw(Context& cx, const Settlement& st);

}  // namespace qel::deliveries
