// What the trade procedures share: the caller's work area kept across a call,
// reading and writing fields of the fixed aliases and the public variables
// the procedures exchange with their callers. The generic parts live in the
// platform and are named here for the trade's code; what is the trade's own
// (goods index seeks, integer text of numbers) is declared below.
#pragma once
#include <string>

#include "platform/core/context.h"
#include "platform/core/value.h"
#include "platform/store/area_guard.h"
#include "platform/store/field_access.h"
#include "platform/store/session.h"
#include "platform/text/rounding.h"
#include "platform/vars/context_vars.h"

namespace qel::trade {

using store::AreaGuard;
using store::Fields;
using store::FileLock;
using store::is_open;
using store::num;
using store::RecordLock;
using store::seek_in;
using store::txt;
using store::val;
using text::r2;
using text::r3;
using text::r4;
using vars::set_var;
using vars::var_flag;
using vars::var_num;
using vars::var_text;

// The 8 characters of str(ind, 8): the key of a goods index.
std::string index_key(double ind);
// Seeks a goods index in a table whose tag 1 is str(indeks,8).
bool seek_index(store::Session& s, std::string_view alias, double ind);
// The same in an area the caller has found.
bool seek_index(store::Session& s, store::WorkArea& wa, double ind);

// The number as integer text, no padding ("12", "-3").
std::string int_text(double v);

}  // namespace qel::trade
