// Partner order files in the KEB record: customer orders *.cso (kind "O")
// and supplier orders *.csd (kind "D") in the order-import folder impz_pth
// become order headers and lines of the current warehouse, with the
// contractor cards, goods cards, currency prices and contracts they name
// added when missing.
//
// Safe form: each file is checked whole where it lies before the first
// write (import_check.h, then every record: keb_order_fault); a file that
// does not pass, or leads out of the folder, is left as it is, named with its
// first bad line among the files passed over, and nothing of it is written.
// A file that passes is claimed (renamed aside) before it is read, so no two
// stations read it.
// Order numbers come from get_fnum, header entry numbers from open_entry
// (under the header table's lock); cards, prices and contracts are added
// under their table's lock after looking again, so two stations never add
// one twice. The pause per order is the setting impz_pauza (seconds).
#pragma once
#include <filesystem>
#include <string>

#include "platform/text/import_check.h"
#include "trade/exchange/keb_record.h"
#include "trade/trade_env.h"

namespace qel::trade {

// The kit placeholder of a goods card made by a kit file; the first order
// record of that index gives the real producer code, unit and VAT rate.
inline constexpr const char* kKitPlaceholder = "towar typu zestaw";

// Read; Refused: it did not pass its checks, nothing of it written; Gone:
// another station claimed it first; Stopped: a table lock could not be had
// midway, the orders before it stand.
enum class FileRead { Read, Refused, Gone, Stopped };

// The record's contractor card in `alias` (ODB or DST), made from the
// record when missing (under the table's lock); an existing card stays.
void keb_contractor(store::Session& s, const char* alias, const KebRecord& r);

struct KebContract {
  double nr = 0;
  Date dt;
  std::string kat;
};
// The line's contract: the record's own, or the register's entry of its
// code, appended (under the register's lock) when missing.
KebContract keb_contract(Context& cx, const KebRecord& r);

// tp "O" or "D": reads the waiting files of the kind; the text for the
// caller to show, "" when there is nothing to show.
std::string check_KEB(Context& cx, const std::string& tp);
// Reads one order file (with its folder) into the order tables of kind tp,
// then gives it its name of a file read (x.cso -> x._so). A refused file
// gives its first damage in `damage`.
FileRead one_KEB(Context& cx, const std::string& tp, const std::filesystem::path& file,
                 text::Damage* damage = nullptr);

}  // namespace qel::trade
