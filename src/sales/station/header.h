// The header of the document at the held station: the screen's fields
// copied into the ff_* set and the header record MFK (fun_zap_mag), loaded
// back (fill_screen), the edit state that follows from it (pole_pok), a new
// document started or the one in preparation dropped (bt_new_dok), and the
// header's own routines: customer, payer, kind, payment form, bank slot.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::sales {

// What the window shows of the edit state; the window mirrors it.
struct EditState {
  bool locked = true;         // no document in preparation
  bool kind_fixed = true;     // the kind buttons disabled
  bool print = false;         // bt_dr_dok
  bool extra = false;         // bt_dr_dok2
  bool line_buttons = false;  // correct, delete, comment, new
  std::string new_caption = "Przygotowanie";
  bool order_buttons = false;   // bt_z, bt_zwz
  bool special_prices = false;  // bt_cs and the customer links
  bool pay_p = false;           // the payment button "P"
  // The document discount the last refresh of the lines found, and what it
  // made of it (lowered to the limit).
  double refresh_found = 0, refresh_used = 0;
};
EditState& edit_state(Context& cx);

// A station is held, its header open and its document not registered.
bool in_preparation(Context& cx);

void fill_ff(Context& cx);
// Saves the held station's header (n > 0 also into MFK).
void fun_zap_mag(Context& cx, double n);
// Station s's header onto the screen; 0 (or a new document) clears it.
void fill_screen(Context& cx, int s);
void pole_pok(Context& cx);
void pole_init(Context& cx);
void pole_ref(Context& cx);
void bt_new_dok(Context& cx);

// The stock a line of `status` took given back, by the rules of dropping it.
void give_back(Context& cx, const std::string& status, double ind, double qty);

void pole_pok_odb(Context& cx, double k);
void pole_pok_nbc(Context& cx, double p);
// A customer chosen (typed, picked or by a script): the customer routine,
// and the currency refresh when it changed the sale-kind boxes.
void choose_customer(Context& cx, double k);
// The kind buttons "FV", "FR", "FZ": the kind set, then its routine.
void choose_kind(Context& cx, const std::string& kind);
void pole_typ(Context& cx);
void pole_forma(Context& cx, const std::string& letter);
void pole_bank(Context& cx, int n);
// The number label of the header record's number.
std::string number_label(Context& cx);

// Right click on bt_end: the blocked tax numbers shown when any are loaded;
// true when the user's rights hold the token PEX (the source-document
// fields may then be unlocked).
bool end_right_click(Context& cx);
// Leaving the unlocked source-document date: the program's version number
// and date taken from the two fields; gives the window's new caption.
std::string take_version(Context& cx);

}  // namespace qel::sales
