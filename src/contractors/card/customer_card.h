// The customer card info_odb without its window: the columns it loads and
// saves, who may edit which box, the notes file notes\O_<code>.TXT, and the
// data page's status label, loyalty points and their history.
//
// The Save is all or nothing: every column goes in one write under the
// record's lock, so a refused lock leaves the record as it was and the card
// in edit mode (the notes file is written only after the record).
#pragma once
#include <map>
#include <span>
#include <string>

#include "platform/core/value.h"

namespace qel {
class Context;
}

namespace qel::contractors {

// The columns of the card, in the order the Save writes them.
std::span<const char* const> card_columns();

struct CardValues {
  bool found = false;
  std::map<std::string, Value> columns;  // field name -> value
  std::string notes;
};

CardValues load_card(Context& cx, double code);
// "Dane szczegółowe: " + names + "    [" + short name + "]".
std::string card_caption(const CardValues& v);

// Whether the logged-in user may edit a column in edit mode (std_param
// position 46 for the names and the NIP; D for discounts, price code,
// payment, cost-plus and the print flags, also for a user with A).
bool card_editable(Context& cx, const std::string& column);

// False when the record could not be written (nothing of it then was).
// An empty notes text leaves the notes file as it is.
bool save_card(Context& cx, double code, CardValues v);

std::string notes_path(double code);  // notes\O_<code>.TXT, fun_not's naming
bool write_notes(Context& cx, double code, const std::string& notes);

// The data page's status label: "VIP" / "!", "uwaga!" / "blokada", and
// "bez marży" for a code in vips_list, later rules winning.
std::string status_label(Context& cx, double code, double vip, const std::string& test_2);

// "Rejestruj" is enabled for an amount that is not 0 and below the balance.
bool points_enabled(double amount, double balance);
// Asks, checks the basis, lowers the balance and records the movement;
// gives the new balance, or the old one when nothing was done.
double take_points(Context& cx, double code, double amount, const std::string& basis,
                   double balance);
std::string points_history(Context& cx, double code);

}  // namespace qel::contractors
