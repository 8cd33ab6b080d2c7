// The rows the rest of the system expects in a few main tables, written when
// open_all opens the table. Each works on the table under its alias (open,
// at its order 1) and leaves the caller's work area selected.
#pragma once

namespace qel {
class Context;
}

namespace qel::data {

// HIB_DEK: "PW", "RW", "MM" each when no record has that symbol.
void seed_hib_dek(Context& cx);
// GRUPY: group 0 "- wszystkie towary -" when missing.
void seed_grupy(Context& cx);
// TRN_STAT: a row for "CRM" and for "STN" when missing.
void seed_trn_stat(Context& cx);
// CRM_KAT: the 27 categories and sub-categories when the table is empty.
void seed_crm_kat(Context& cx);

}  // namespace qel::data
