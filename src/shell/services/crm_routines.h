// Routines the customer-relation windows share: the description stored with
// a task's category, the row colour of every CRM grid, the copy of a task
// into a work table, the lookup of vehicle classes and realisation texts,
// and the two category name tables no window of this system calls.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::shell::services {

// fun_crmk(n): " [" + n in 2 characters + "]  " + op_kat<n> for 1 to 10;
// "niezdefiniowana" for any other number (11 and 12 too).
std::string fun_crmk(const Context& cx, int n);

// fun_kol_stat(status, due date, due time, system): the row colour as the
// platform's RGB number. A task due today whose time hh:mm is earlier, as
// text, than the current hh:mm:ss counts as passed (so is one without a
// time); a task without a due date is past its date.
double fun_kol_stat(Context& cx, std::string_view status, Date due, std::string_view time,
                    std::string_view system);

// czyt_crm(source, target): appends to the target a copy of the source's
// current task, with `rekord` its record number and `typ_crm` glob_tcrm;
// the source stays selected on its record.
void czyt_crm(Context& cx, std::string_view source, std::string_view target);

// cnv_kls(text): the first vehicle class kls_1 … kls_50 that is not empty
// and whose first three characters are those of the text; "" when none.
std::string cnv_kls(const Context& cx, std::string_view text);
// cnv_nzw(text): the same over the realisation texts nzw_1 … nzw_11.
std::string cnv_nzw(const Context& cx, std::string_view text);

// def_kat(n) and def_skat(n): category and sub-category names.
std::string def_kat(int n);
std::string def_skat(int n);

}  // namespace qel::shell::services
