// The environment every table command relies on (all_sets): records marked
// deleted are invisible, tables open shared unless asked otherwise, several
// record locks at once, files overwritten without asking, dates as
// YYYY.MM.DD and times on the 24-hour clock, Windows-1250 as the working code
// page. Most of it is how the store and the text functions always behave;
// what is a switch is set here. It also creates the public err_info "".
#pragma once

namespace qel {
class Context;
}

namespace qel::data {

void all_sets(Context& cx);

}  // namespace qel::data
