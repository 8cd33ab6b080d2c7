// What the archive reads off one register entry without a display: the kind
// caption, the number parts of its number text, the payment line of its
// header, the registration line and the searches' matching rules.
#pragma once
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}
namespace qel::store {
class Session;
}

namespace qel::archive {

// Number, two-digit year and series of a number text: "00045/24/B" or the
// six-digit correction form "000123/24/A".
struct NumberParts {
  double number = 0;
  double year = 0;
  std::string series;
};
NumberParts read_number_text(const std::string& text);

// The caption of a kind ("FV - FAKTURA VAT", "???" for a kind not known);
// `fixed_assets`: a PZ with stat_pot "T".
std::string kind_caption(const std::string& kind, bool fixed_assets);
// The kinds whose VAT structure may be shown; NV and NR are not among them.
bool vat_button_for(const std::string& kind);
bool is_sales_kind(const std::string& kind);     // FV FR NV NR
bool is_purchase_kind(const std::string& kind);  // PZ ZW
bool is_internal_kind(const std::string& kind);  // PW RW MM KM WD: a category, no contractor

std::string payment_form_text(const std::string& platnosc);
// "zapłacono, dnia: " and the date when nothing is left, else the amount left.
std::string payment_line(double rest, Date paid_on);
// "Rejestrował: Jan Nowak  (id:12)", "Rejestrowała" for a first name ending in a.
std::string registered_by(bool known, const std::string& imie, const std::string& nazwisko,
                          double num_ewid);

// The number search: the number right-aligned in five or zero-filled to five,
// "/" and the two-digit year, anywhere in the number text.
bool number_matches(const std::string& dokument, double number, double year);
// The two forms sought, worked out once for a walk over many entries.
struct NumberNeedles {
  NumberNeedles(double number, double year);
  bool in(const std::string& dokument) const;
  std::string blanks, zeros;
};

// The VAT total of the current entry of an alias of the register: every rate.
double vat_total(store::Session& s, const char* alias);
// The start of a document's identity in tag 4 of its header and lines: the
// current warehouse as two characters, the entry number as six, the date;
// the registration time as text follows it.
std::string document_key(Context& cx, double num_ewid, Date data);
// One line's cost as the archive and the view count it.
double line_cost(double ilosc, double cenaz);

}  // namespace qel::archive
