// The work of the library's cash-desk window kasa, without a display: the
// voucher-number table NUM_KAS (alias NUK, one row per till), a till's
// start balance rolled forward to the working date, the cancellation of an
// operation of OPK with the later balances moved by what it took away, the
// title of a voucher's questions, and who may open the raw view of OPK.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::legacy {

inline constexpr int kTills = 9;

// The logged-in user's rights hold `right`.
bool has_right(Context& cx, char right);

// NUM_KAS of the data folder open as NUK in till order; the table is made
// with its tag first when the folder has none. False when it could not be.
bool open_voucher_numbers(Context& cx);

struct VoucherNumbers {
  double kp = 0;
  double kw = 0;
};
using TillNumbers = std::array<VoucherNumbers, kTills>;  // tills 1 to 9

// The last KP and KW numbers of each till (0 for a till without a row).
TillNumbers read_voucher_numbers(Context& cx);
// Right A, which changing the numbers needs (told when missing).
bool numbering_allowed(Context& cx);
// Every till's row found or added and set; right A only (told otherwise).
bool save_voucher_numbers(Context& cx, const TillNumbers& numbers);

// The till's balance rows from `day` to the working date rewritten from
// `amount`, card operations left out; rows before `day` stay. Tills 1 to 9
// only. False (told) when refused.
bool save_start_balance(Context& cx, int till, Date day, double amount);

// The OPK record cancelled: amount 0, "operacja anulowana", no contractor
// name; the till's balances after its day lose what it had added (or get
// back what it had taken). Right A only. False when nothing was changed.
bool cancel_operation(Context& cx, uint32_t rec);

// "yyyy.mm.dd  KP-123 kwota: 10.00 zł" of the current OPK row.
std::string operation_title(Context& cx);

// The registration moment and who registered the OPK record `rec`.
std::string operation_author(Context& cx, uint32_t rec);

// The raw view of OPK: right A and a first name holding the installation's
// word (line_kod_opk); nobody when the word is not set.
bool raw_view_allowed(Context& cx);

}  // namespace qel::legacy
