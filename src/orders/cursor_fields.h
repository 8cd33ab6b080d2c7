// A cursor's structure written as the field lines of the table store
// ("INDEKS,N,8", "NAZWA,C,50"), as the orders' work cursors list them.
#pragma once
#include <initializer_list>

#include "platform/store/field.h"

namespace qel::orders {

store::Structure cursor_fields(std::initializer_list<const char*> lines);

}  // namespace qel::orders
