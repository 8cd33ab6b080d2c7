// The posting of waiting counter receipts (rej_par): the re-check of the
// available stock the waiting lines need, the posting of every receipt as a
// DS document (an entry in REJ, turnover lines and book stock through
// upd_par), the deletion of one receipt and the throwing away of all.
//
// The re-check works in memory (each card's stan_dp plus its own waiting
// quantities, then lowered line by line) and writes only the lines' stan_po
// and marks, so that no card is rewritten and nothing is lowered twice.
// A receipt posts whole or not at all: its lines, kit components included,
// are checked under the posting lock before its entry is appended.
#pragma once
#include <string>
#include <vector>

#include "platform/core/context.h"
#include "platform/core/date.h"

namespace qel::pos {

struct WaitingReceipt {
  std::string sprzedawca, paragon;
  double kwota = 0, gotowka = 0, karta = 0;
  Date data;
  std::string uwagi;
  bool marked = false;  // red
};

struct PostingView {
  bool table_open = false;
  std::vector<WaitingReceipt> receipts;
  std::string summary;
  bool can_post = false;
};

// The re-check; false (with the message) when PAR is not open.
bool rej_par_check(Context& cx, PostingView& v);
// "Rejestruj wszystkie paragony": true when every line was posted.
bool rej_par_post(Context& cx, PostingView& v);
// "Usuń paragon: " + id.
bool rej_par_delete(Context& cx, PostingView& v, const std::string& sprzedawca,
                    const std::string& paragon);
// "wywal w kosmos".
bool rej_par_kosmos(Context& cx, PostingView& v);

}  // namespace qel::pos
