// Opening the system's tables: every table of the main database and of the
// current warehouse's database in its fixed work area under its fixed alias,
// with the rows the rest of the system expects seeded. A procedure that gives
// false has set glob_file to the table that did not open; the tables opened
// before it stay open. Callers show "Uruchom program ponownie..." titled
// "Błąd otwarcia danych... " + glob_file.
#pragma once
#include <string_view>

namespace qel {
class Context;
}

namespace qel::data {

// The main database's tables, the contractor tables (open_ktr), the main
// supplier price list (open_cen_zew) and the customer-relation tables. Safe
// to call again: what is open stays open; the steps of every call run again
// (tb_wal, akt_stan_m, akt_stan_f, test_grad, the TAB_KUR, WYD and CN steps).
bool open_all(Context& cx);

// The six contractor tables of the main database with the tax-number fill,
// then the central customer, supplier and staff files the cent_* settings
// name. False only when an own table did not open.
bool open_ktr(Context& cx);

// Makes warehouse mg (1..99) current (mag_akt, mag_pth, the active month
// from MAG_nn\MIESIAC.MEM) and opens its tables; `tpopen` closes each first.
bool open_mag(Context& cx, int mg, bool tpopen);

// The template of a document window's line buffer: "S" FAKTURA as FAK (202),
// "M" DOKUMENT as DOK (302); any other kind opens nothing and gives true.
bool open_dok(Context& cx, int mg, std::string_view tprg);

// The set of the cash-desk window.
bool open_kasa(Context& cx);

}  // namespace qel::data
