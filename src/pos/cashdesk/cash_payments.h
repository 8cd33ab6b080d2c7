// Payments at the cash desk. rej_sprz registers the payment of the current
// row of the list scope glob_zal: an advance to be paid ("BLK", a KP and an
// advance invoice) or returned ("NEW", a KW and an advance correction), a
// sales invoice ("FAK", KP or KW by its open amount) or a purchase ("ZAK",
// KW). The payment's cash part fak_gotowka and card part fak_karta each
// give one OPER_KAS row; a cash part takes the next voucher number, a card
// part carries that number (or 0), a transfer takes none. The advance
// branch runs whole while DUMMY is held exclusively, so the advance-invoice
// numbers of two stations never meet. rob_op_kas records one free cash
// operation with a KP or KW voucher.
#pragma once
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::pos {

// Payment forms of the cash desk window: 1 cash, 2 card, 3 transfer, 4 cession.
std::string form_letter(int tp_wp);

// The open amount of the current row of FAKT (wartosc − zaplacono − doplata − zal_kwt).
double invoice_open_amount(Context& cx);
// The open amount of the current row of DOST (wartosc_z − zaplacono − doplata).
double purchase_open_amount(Context& cx);

// False when nothing was recorded (a busy numbering lock, a row missing).
bool rej_sprz(Context& cx, double rek, int tp_wp, Date fak_dataf, const std::string& ops1,
              const std::string& ops2);

struct CashOperation {
  std::string tpk = "X";  // contractor kind O, D, P, X
  double ktr = 0;
  Date dat;
  int nr = 0;              // till
  std::string rdz = "KP";  // or "KW"
  double kwt = 0;          // its sign does not matter
  std::string op_ktr;
  std::string ops;
  int gotkart = 1;  // 2: payment card
  bool drk = false;
};
bool rob_op_kas(Context& cx, const CashOperation& op);

}  // namespace qel::pos
