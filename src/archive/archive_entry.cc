/*
 * Turns raw values of a register entry into display lines, kind groups, search matches and lookup
 * keys. The functions work from their arguments alone, except that vat_total reads an alias
 * through the session and document_key takes the current warehouse from a context variable. Kinds
 * are compared as exact two-letter codes, and an unlisted code gets a neutral answer, not an
 * error.
 */
#include "archive/archive_entry.h"

#include <cmath>

#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "trade/trade_env.h"

namespace qel::archive {

namespace {

double digits(const std::string& t, size_t from, size_t n) {
  return text::val(text::substr(t, from, n));
}

}  // namespace

// The slash decides the form: at t[5], "00045/24/B" gives 45, 24 and "B"; otherwise the later
// offsets move by one and "000123/24/A" gives 123, 24 and "A". Text in neither form is not
// rejected but read as the longer one.
NumberParts read_number_text(const std::string& t) {
  NumberParts p;
  // Positions count from 0 here: the sixth character is t[5].
  if (text::substr(t, 5, 1) == "/") {
    p.number = digits(t, 0, 5);
    p.year = digits(t, 6, 2);
    p.series = text::substr(t, 9, 3);
  } else {
    p.number = digits(t, 0, 6);
    p.year = digits(t, 7, 2);
    p.series = text::substr(t, 10, 3);
  }
  return p;
}

std::string kind_caption(const std::string& kind, bool fixed_assets) {
  if (kind == "FV" || kind == "NV") return kind + " - FAKTURA VAT";
  if (kind == "FR" || kind == "NR") return kind + " - PARAGON IMIENNY";
  if (kind == "DS") return "DS - UTARG PARAG.";
  if (kind == "PZ") return fixed_assets ? "PZ - ZAKUP ŚROD.TRWAŁ." : "PZ - F-RA ZAKUPU";
  if (kind == "PW") return "PW - PRZYCH.WEWN.";
  if (kind == "RW") return "RW - ROZCH.WEWN.";
  if (kind == "DW") return "DW - WYD.DO KLIEN.";
  if (kind == "MM") return "MM - PRZES.M.MAG.";
  if (kind == "ZC") return "ZC - ZAOKRĄGLENIA.";
  if (kind == "ZW") return "ZW - KOR.KOSZTU WŁASNEGO.";
  return "???";
}

bool vat_button_for(const std::string& kind) {
  for (const char* k : {"FV", "FR", "PZ", "PW", "RW", "ZW"})
    if (kind == k) return true;
  return false;
}

bool is_sales_kind(const std::string& kind) {
  return kind == "FV" || kind == "FR" || kind == "NV" || kind == "NR";
}

bool is_purchase_kind(const std::string& kind) {
  return kind == "PZ" || kind == "ZW";
}

bool is_internal_kind(const std::string& kind) {
  for (const char* k : {"PW", "RW", "MM", "KM", "WD"})
    if (kind == k) return true;
  return false;
}

std::string payment_form_text(const std::string& platnosc) {
  const std::string f = text::left(platnosc, 1);
  if (f == "P") return "przelew";
  if (f == "G") return "gotówka";
  if (f == "T") return "karta płatnicza";
  if (f == "K") return "kompensata";
  if (f == "R") return "pobranie";
  if (f == "C") return "czek";
  return "";
}

std::string payment_line(double rest, Date paid_on) {
  // Rounding comes before the test, so a remainder of 0.001 left by arithmetic reads as paid; a
  // negative rest still takes the amount line.
  rest = trade::r2(rest);
  if (rest == 0) return "zapłacono, dnia: " + text::dtoc(paid_on);
  return "pozostaje do zapłaty:  " + text::number_text(rest, 2) + " zł";
}

std::string registered_by(bool known, const std::string& imie, const std::string& nazwisko,
                          double num_ewid) {
  // Trimmed first, because the last letter picks the verb ending and a padded name would offer a
  // blank.
  const std::string first = text::alltrim(imie);
  const std::string last = text::lower(text::right(first, 1));
  std::string t = "Rejestrował";
  if (known && last == "a") t += "a";
  t += ": ";
  t += known ? first + " " + text::alltrim(nazwisko) : "???";
  return t + "  (id:" + trade::int_text(num_ewid) + ")";
}

NumberNeedles::NumberNeedles(double number, double year) {
  // For 45 and 2005 the year prints as " 5" and becomes "05", so the zero-filled form is
  // "00045/05", which also lies inside a six-digit "000045/05/A".
  const std::string yy = text::str(std::fmod(year, 100), 2, 0);
  const std::string y2 = yy[0] == ' ' ? "0" + yy.substr(1) : yy;
  blanks = text::str(number, 5, 0) + "/" + y2;
  zeros = text::str(number, 5, 0);
  for (char& c : zeros)
    if (c == ' ') c = '0';
  zeros += "/" + y2;
}

bool NumberNeedles::in(const std::string& dokument) const {
  return dokument.find(blanks) != std::string::npos || dokument.find(zeros) != std::string::npos;
}

bool number_matches(const std::string& dokument, double number, double year) {
  return NumberNeedles(number, year).in(dokument);
}

double vat_total(store::Session& s, const char* alias) {
  double v = 0;
  for (const char* f : {"vat_24", "vat_23", "vat_22", "vat_19", "vat_17", "vat_12", "vat_9",
                        "vat_8", "vat_7", "vat_6", "vat_5", "vat_4", "vat_3", "vat_2"})
    v += trade::num(s, alias, f);
  return trade::r3(v);
}

// Each line is rounded by itself: 3 pieces at 1.333 cost 4.00, and a sum over lines adds rounded
// amounts.
double line_cost(double ilosc, double cenaz) {
  return trade::r2(ilosc * cenaz);
}

// The padded widths keep each part at a fixed position, so a short entry number cannot shift the
// date behind it.
std::string document_key(Context& cx, double num_ewid, Date data) {
  return text::str(trade::var_num(cx, "mag_akt", 1), 2) + text::str(num_ewid, 6) + text::dtoc(data);
}

}  // namespace qel::archive
