// rej_QEL_z: a read purchase file (IBX, SME) posted as a PZ of the current
// warehouse: its register entry, a stock-card update and a turnover line
// per line with a catalogue item, the foreign prices of a currency invoice
// and the purchase header. No delivery batches, serial numbers or order
// realisations; an existing card keeps its purchase price.
//
// One posting (trade/posting/posting_journal.h): whole or not at all, the
// file claimed in FAST under its lock first, so one file posts once. It
// needs the right Z, and refuses a foreign currency at rate 0.
#pragma once

namespace qel {
class Context;
}

namespace qel::deliveries {

struct ImportValues;

// True when posted (and the file recorded, when asked).
bool post_purchase_import(Context& cx, const ImportValues& v, bool record_file);

}  // namespace qel::deliveries
