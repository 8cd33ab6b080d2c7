// The program-wide variables the start-up declares with their initial values
// (window handles live in the window registry, not here). Each function is
// one step of the start-up sequence, so the start-up calls them in its order;
// declare_program_vars runs them all, for tools and tests.
#pragma once

namespace qel {
class Context;
}

namespace qel::shell::settings {

// Steps 2-3: version, system code and the flags set at start.
void declare_start_values(Context& cx);
// Step 16: the logged-in user's variables before any login (user folder "c:\").
void declare_user_defaults(Context& cx);
// Step 20: workstations and the current warehouse.
void declare_workstation_values(Context& cx);
// Step 23: print and document flags.
void declare_print_flags(Context& cx);
// Step 25: picker results, the other glob_* values and the remaining shared values.
void declare_picker_defaults(Context& cx);
// Step 28: colour values (before KOLS.MEM and KOLORY.MEM are loaded).
void declare_colours(Context& cx);
// Step 30: the work arrays, empty, with their row counts 0.
void declare_work_arrays(Context& cx);
// Step 32: the result table tb_wyn (14 rows, 2 columns).
void declare_result_table(Context& cx);
// Step 35: glob_pic, glob_konta, glob_bank, z_ord, brut_dr and the currency list "PLN".
void declare_late_values(Context& cx);
// Step 39: current warehouse 1, the VAT-rate and stock-document lists, no stocktaking.
void declare_lists(Context& cx);

void declare_program_vars(Context& cx);

}  // namespace qel::shell::settings
