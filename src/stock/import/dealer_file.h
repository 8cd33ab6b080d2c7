// The dealer delivery file (format D): records 60 (invoice headers), 61
// (invoice lines), 53 (price confirmations) and 54 (backorders) read from
// fixed positions into four lists; every other record is passed over. The
// import window works on the lists as the cursors IMPF, IMPT, IMPB, IMPC.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/context.h"
#include "platform/core/date.h"
#include "platform/text/import_check.h"

namespace qel::stock {

struct DealerInvoice {  // IMPF
  std::string faktura, note, dealer;
  Date z_dnia, termin, dat_czyt;
  double wartosc = 0;
};

struct DealerLine {  // IMPT, IMPB, IMPC
  std::string factory, fl_prod, kod_prod, fl_org, kod_org, jedn_miary, taryfa, faktura, nazwa,
      nazwa_brd, wg_zam, kraj, note, dealer, waluta_t;
  double ilosc = 0, ilosc_new = 0, vat = 0, waga = 0, cenaz = 0, cenas = 0, indeks = 0, wart_z = 0,
         wart_s = 0, cenat = 0, poz_zam = 0;
  Date data_dost, data_fakt;
};

struct DealerFile {
  std::vector<DealerInvoice> invoices;                       // by faktura
  std::vector<DealerLine> lines, backorders, confirmations;  // confirmations by kod_prod
  int dropped = 0;  // records of other dealers left out by the check
};

struct DealerCheck {
  bool on = false;
  std::string deal, fl;  // imp_deal, imp_fl
};

// A producer code without any blank, with the flag's letter put in front.
std::string dealer_code(std::string_view flag, std::string_view code);
// The unit of a one-character unit code.
std::string dealer_unit(std::string_view code);
// YYMMDD of 2000..2099; empty when no valid date.
Date dealer_date(std::string_view text);

// `bytes` the file; `force_vat` puts the basic rate on the invoice lines.
DealerFile read_dealer_file(Context& cx, std::string_view bytes, const DealerCheck& check,
                            bool force_vat);

// The lists as the cursors IMPF (by faktura), IMPT and IMPB (file order) and
// IMPC (by kod_prod), replacing cursors of those names; false when one
// cannot be made.
bool dealer_cursors(Context& cx, const DealerFile& f);

enum class DealerRead { Ok, Missing, Held, Damaged };
// The file read into the cursors, its raw lines held in IMPMR meanwhile. A
// file another station holds exclusively (the store's open-mode lock) or
// that cannot be opened is Held and leaves the cursors as they were; one
// that fails the check of its lines (import_check.h) or leads out of its
// folder is Damaged, `damage` saying where, and leaves them too.
DealerRead read_dealer_cursors(Context& cx, const std::filesystem::path& file,
                               const DealerCheck& check, bool force_vat, int* dropped = nullptr,
                               text::Damage* damage = nullptr);

}  // namespace qel::stock
