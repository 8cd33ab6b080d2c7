// StockRegistration::refusal (stock_registration.h): the checks of
// "Rejestracja" that ask nothing, in their order, on the document's snapshot
// and its lines in DOK.
#include <cmath>

#include "data/files.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "shell/lib/dates.h"
#include "stock/registration/stock_registration.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

// Pads 0 to 9 with a zero (7 gives "07") and leaves 12 as "12"; nothing is cut, so a number over
// 99 keeps its three digits.
std::string two_digits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string ymd(Date d) {
  if (d.empty()) return "";
  return text::str(d.year(), 4) + "." + two_digits(d.month()) + "." + two_digits(d.day());
}

// Strips spaces only, not tabs. The early return for a blank text keeps npos out of the substr
// below.
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool has_right(Context& cx, char letter) {
  return trade::var_text(cx, "has_status").find(letter) != std::string::npos;
}

// With the defaults the message has no time given and the focus stays where it is: document_checks
// moves it only for a non-empty name.
Refusal refused(std::string text, std::string title, int seconds = 0, std::string focus = {}) {
  return Refusal{std::move(text), std::move(title), seconds, std::move(focus)};
}

// A vehicle named in an RW's source document ("#" VIN "#"), checked in the
// sibling systems' vehicle lists.
std::optional<Refusal> vehicle_refusal(Context& cx, const StockDocument& d) {
  store::Session& s = *cx.session;
  const Date today = cx.clock().today();
  const std::string& doc = d.dok;
  // 19 characters are the two marks and the 17 between them. The size is tested first, so doc[18]
  // is never read past the end; text after the second mark is ignored.
  const bool vin_form = doc.size() >= 19 && doc[0] == '#' && doc[18] == '#';
  const char* title = "Popraw opis dokumentu...";
  if (!vin_form) {
    // Without a number in that form only a document tied to a vehicle is refused; an ordinary RW
    // passes with its source document unchecked.
    if (d.salon || d.own_asset || d.system == "YOP" || d.system == "VUD")
      return refused(
          "Aby pobrać części na pojazd (doposażenie lub własny) musisz poprawnie określić "
          "jego numer VIN...",
          title, 4);
    return std::nullopt;
  }
  if (d.salon && !trade::is_open(s, "PJ"))
    return refused(
        "Brak dostępu do systemu YOP, nie mogę zweryfikować poprawności określenia numuru "
        "nadwozia...",
        title, 4);
  if (!d.salon && !trade::is_open(s, "MAIN"))
    return refused(
        "Brak dostępu do systemu VUD, nie mogę zweryfikować poprawności określenia numuru "
        "nadwozia...",
        title, 4);
  const bool in_pj = d.salon || d.system == "YOP";
  const char* alias = in_pj ? "PJ" : "MAIN";
  // PJ can still be closed here: for a YOP document that is not salon, the tests above looked at
  // MAIN. The key is the 17 characters padded with three spaces to 20, and the seek leaves the
  // alias on the record whose fields are read below.
  if (!trade::is_open(s, alias) ||
      !trade::seek_in(s, alias, in_pj ? 9 : 3, Value(doc.substr(1, 17) + "   ")))
    return refused("Podany numer nadwozia nie istnieje...", title, 4, "pole_dok");
  if (in_pj) {
    const std::string st = trade::txt(s, "PJ", "status");
    if (st.starts_with("Z"))
      return refused("Pojazd jest dopiero zamówiony, za wcześnie na pobieranie części...", title,
                     4);
    const Value wyd = trade::val(s, "PJ", "data_wyd");
    // Exactly 365 days is not yet late, 366 is; an empty or non-date value never counts as late.
    const bool late = wyd.is_date() && !wyd.date().empty() && today.jdn() - wyd.date().jdn() > 365;
    if (trim(st) == "SP1" && (late || trade::txt(s, "PJ", "stat_tran") == "R"))
      return refused(
          "Pojazd został już ywdany a dział sprzedaży zablokował wydania RW - za późno na "
          "pobieranie części...",
          "Wskaż inny pojazd lub zdejmij blokadę w YOP...", 4);
  } else if (trade::txt(s, "MAIN", "wlasny") != "T") {
    return refused("Pojazd nie ma statusu 'pojazd własny', nie można pobierać na niego części...",
                   title, 4);
  }
  return std::nullopt;
}

}  // namespace

// The range is tested before the path is built, so both names get exactly two digits: 7 looks for
// MAG_07\QEL_07.DBC.
bool target_exists(Context& cx, int mg) {
  return mg >= 1 && mg <= 99 &&
         data::data_file_exists(cx, "MAG_" + two_digits(mg) + "\\QEL_" + two_digits(mg) + ".DBC");
}

// The first check that fails decides, and nullopt means that all passed. The quantity is written
// only once the lines are known to exist with no zero index, so the caller presets -1 to tell
// whether it was set.
std::optional<Refusal> StockRegistration::refusal(double* quantity) const {
  Context& cx = cx_;
  const StockDocument& d = d_;
  const std::string sk = d.kind.substr(0, std::min<size_t>(2, d.kind.size()));
  const Date today = cx.clock().today();
  // An empty Refusal still stops the registration, but document_checks shows no message for it.
  if (!shell::lib::is_dat_ok(cx, DateTime(d.dt, 0), true)) return Refusal{};
  if (sk == "MM" && !has_right(cx, 'M'))
    return refused("Do rejestracji dokumentów MM wymagane uprawnienie 'M'...", "Nic z tego...", 4);
  const std::string param = trade::var_text(cx, "std_param");
  // Position 44 counted from one; a shorter parameter text reads as switched off.
  if (param.size() >= 44 && param[43] == '1') {
    if (d.dt != today)
      return refused("Niestety, dziś jest " + ymd(today) + ", popraw datę dokumentu...",
                     "Nic z tego...", 4, "pole_data");
    // Today's date can itself lie outside the active month, so passing the test above is not
    // enough.
    const int m = static_cast<int>(trade::var_num(cx, "mmm_miesiac"));
    const int y = static_cast<int>(trade::var_num(cx, "mmm_rok"));
    if (d.dt.month() != m || d.dt.year() != y)
      return refused("Aktywny miesiąc to: " + shell::lib::mies(m) + "-" + text::str(y, 4) + "...",
                     "Nic z tego...", 4, "pole_data");
  }
  if (d.ktr == 0) return refused("Zdefiniuj kontrahenta...", "NIC Z TEGO...", 0, "pole_ktr");
  const DocumentLines& read = document_lines(cx);
  const size_t lines = read.lines;
  const bool zero_index = read.zero_index;
  const double abs_sum = read.abs_sum;
  if (lines == 0) return refused("Na tym dokumencie brak choćby jednej pozycji!", "NIC Z TEGO...");
  if (zero_index)
    return refused("Dokument zawiera pozycje o zerowym indeksie - usuń je!", "NIC Z TEGO...", 0,
                   "Grid1");
  // Set before the remaining checks, so the caller gets the quantity even when one of them
  // refuses.
  if (quantity) *quantity = abs_sum;
  // One asset is one line of one piece (two halves are not one asset).
  if (sk == "PZ" && d.own_asset && (std::fabs(abs_sum - 1) > 1e-9 || lines != 1))
    return refused("Dokument zakupu środka trwałego może zawierać tylko jedną pozycję...",
                   "NIC Z TEGO...", 0, "Grid1");
  if (sk == "RW")
    if (auto no = vehicle_refusal(cx, d)) return no;
  if (d.kind != "ZL.") {
    // The exemption covers "PZ." alone; a "PZK" with dnf set still needs its payment form and
    // term.
    const bool exempt = d.kind == "PZ." && d.dnf;
    if ((d.kind == "PZ." || d.kind == "PZK") && !exempt) {
      if (d.forma != 'G' && d.forma != 'P' && d.forma != 'K')
        return refused("Zdefiniuj formę płatności...", "NIC Z TEGO...");
      // A term equal to the invoice date passes.
      if (d.termin < d.datas)
        return refused("Termin płatności powinien być wyższy lub równy dacie faktury...",
                       "NIC Z TEGO...", 0, "pole_termin");
    }
    if (d.kind == "MM.") {
      // Zero would fail target_exists too; testing it first gives an unset target its own message.
      if (d.transfer_to == 0)
        return refused("Musisz określić numer magazynu docelowego...", "NIC Z TEGO...", 0,
                       "pole_mag");
      if (!target_exists(cx, d.transfer_to))
        return refused("Wskazany magazyn docelowy nie istnieje...", "NIC Z TEGO...", 0, "pole_mag");
    }
  }
  return std::nullopt;
}

}  // namespace qel::stock
