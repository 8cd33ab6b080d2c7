// rej_QEL_s: a read sales file (IAP, SMP) posted as a document of the
// current warehouse: an invoice FV (kind "I", or "C" a correction) with its
// sales header and the chosen advances settled, or an issue RW (any other
// kind); the stock cards of its goods lines, a turnover line per line,
// comments, and the customer's stamp. The number comes from the file.
//
// One posting (trade/posting/posting_journal.h): whole or not at all, the
// file claimed in FAST under its lock first, so one file posts once. It
// needs the right S. The header's advance sums hold only the advances this
// posting settled (those still "NEW" under WPL's lock).
#pragma once

namespace qel {
class Context;
}

namespace qel::deliveries {

struct ImportValues;

bool post_sales_import(Context& cx, const ImportValues& v, bool record_file);

}  // namespace qel::deliveries
