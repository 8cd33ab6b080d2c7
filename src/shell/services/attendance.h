// The attendance register's logic: registrations of entries ("I") and exits
// ("O") in the shared table LOB (user C(4), time_rej T, dir C(1); tag 1 the
// registration time as text, tag 2 the login and that text), and the list of
// today's registrations in the public array tb_time (name, entry time, exit
// time) with its row count lp_time. Within a day entries and exits
// alternate, starting with an entry, at least a minute apart; records are
// only appended.
#pragma once
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::shell::services {

inline constexpr std::string_view kExitFirst = "Żeby WYJŚĆ należy najpierw WEJŚĆ";
inline constexpr std::string_view kEntryFirst = "Żeby WEJŚĆ należy najpierw WYJŚĆ";
inline constexpr std::string_view kOneMinute =
    "Pomiędzy zapisami tego samego użytkownika musi upłynąć co najmniej jedna minuta";

// What whatever opens the register prepares: LOB of the data folder opened
// under its alias (created with both tags when missing), KODY opened when
// the data folder holds it and it is not open yet, tb_time and lp_time
// declared when missing. False when LOB cannot be had (reported).
bool prepare_register(Context& cx);

// rej_ob(dr): registers an entry or an exit of the logged-in user. The
// refusal's text, or "" when the registration was written or when nobody
// is logged in (empty has_user or "demo" in any case: nothing happens).
std::string rej_ob(Context& cx, std::string_view dr);

// ref_ob: tb_time and lp_time from today's records of LOB. A day without
// records yet leaves the rows of tb_time as they were, with lp_time 0.
void ref_ob(Context& cx);

}  // namespace qel::shell::services
