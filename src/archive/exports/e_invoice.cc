/*
 * Turns the shown sales document into the text of its electronic invoice in two steps.
 * read_e_invoice copies the current FAKT and REJ rows, the ROB lines and the looked-up ODB, CN and
 * OZN data into an EInvoice; e_invoice_text then builds the XML from that snapshot alone, without
 * touching a table. FAKT and REJ must already stand on the document, since their current rows are
 * read as they are. Lookups move the current row of a shared work area, so KeepPlace guards are
 * held around them.
 */
#include "archive/exports/e_invoice.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "archive/exports/xml_lines.h"
#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/dates.h"
#include "shell/lib/text.h"
#include "trade/trade_env.h"

namespace qel::archive::exports {

using store::KeepPlace;

namespace {

std::string trim(const std::string& s) {
  return text::alltrim(s);
}

// Digits and Latin letters of a tax number, at most 13 of them.
std::string tax_id(const std::string& nip) {
  // The cut follows cnv_nip, so the limit of 13 counts converted characters, not those of the
  // stored text.
  return trim(text::left(shell::lib::cnv_nip(nip), 13));
}

std::string joined(const std::string& a, const std::string& b) {
  // The outer trim removes the joining blank when one part is empty: "ABC  " and "" give "ABC".
  return trim(trim(a) + " " + trim(b));
}

// Both negative codes print as 0.00, the same as a true zero rate; the "E" or "S" of
// TaxCategoryCode, written next to it, tells them apart.
std::string rate_text(int rate) {
  return amount_text(rate > 0 ? rate : 0);
}

// "-1", "-2" sort before "00", as the summary's key does.
std::string rate_key(int rate) {
  if (rate < 0) return std::to_string(rate);
  // Without the leading zero "8" would sort after "23" in the map, because the keys are compared
  // as text.
  return rate < 10 ? "0" + std::to_string(rate) : std::to_string(rate);
}

// The totals of one rate, gathered line by line. The numeric rate is kept beside the map's text
// key because the summary needs it to print the rate and its category.
struct RateSum {
  int rate = 0;
  double net = 0, vat = 0;
};

// nazwa_3 carries two values: the postal code in its first six characters and the town after them,
// so "00-950 Warszawa" is split into "00-950" and "Warszawa".
void party(XmlLines& x, const EParty& p) {
  x.text("ILN", trim(p.iln));
  x.text("TaxID", tax_id(p.nip));
  x.cdata("Name", joined(p.nazwa_1, p.nazwa_2));
  x.cdata("StreetAndNumber", trim(p.nazwa_4));
  x.cdata("CityName", trim(text::substr(p.nazwa_3, 7, 40)));
  x.cdata("PostalCode", trim(text::left(p.nazwa_3, 6)));
  x.text("Country", "PL");
}

// Writes one Line element and adds its amounts to `sums`, which the tax summary prints later. `no`
// is the running number of written lines, and `number` is this invoice's own number, repeated in
// each line as the despatch number.
void line(XmlLines& x, const EInvoice& inv, const ELine& l, int no, const std::string& number,
          std::map<std::string, RateSum>& sums) {
  // The net is rounded before the tax is taken from it, so the tax agrees with the printed net: 3
  // x 1.15 = 3.45, and 23% of that is 0.7935, printed as 0.79.
  const double net = text::round_half(l.qty * l.price, 2);
  const double vat = text::round_half(net * (l.rate > 0 ? l.rate : 0) / 100.0, 2);
  // The first line of a rate creates its entry with zero sums. Codes -1 and -2 have different keys
  // and so stay two groups, although they print alike.
  RateSum& sum = sums[rate_key(l.rate)];
  sum.rate = l.rate;
  // Rounding after each addition keeps small binary remainders from building up over many lines.
  sum.net = text::round_half(sum.net + net, 2);
  sum.vat = text::round_half(sum.vat + vat, 2);
  x.open("Line");
  x.open("Line-Item");
  x.text("LineNumber", std::to_string(no));
  x.text("EAN", trim(text::left(l.info_1, 13)));
  x.text("BuyerItemCode", trim(text::left(l.buyer_code, 10)));
  x.text("SupplierItemCode", trim(l.kod_prod));
  x.cdata("ItemDescription", trim(l.nazwa));
  x.text("ItemType", "CU");
  x.text("InvoiceQuantity", amount_text(l.qty, 3));
  x.text("UnitOfMeasure", "PCE");
  x.text("InvoiceUnitNetPrice", amount_text(l.price));
  x.text("TaxRate", rate_text(l.rate));
  x.text("TaxCategoryCode", l.rate < 0 ? "E" : "S");
  x.open("TaxReference");
  x.text("ReferenceType", "PKWIU");
  x.text("ReferenceNumber", trim(l.pkwiu));
  x.close("TaxReference");
  x.text("TaxAmount", amount_text(vat));
  x.text("NetAmount", amount_text(net));
  x.close("Line-Item");
  x.open("Line-Order");
  x.text("BuyerOrderNumber", trim(l.order_no));
  x.text("BuyerOrderDate", shell::lib::dto_(l.order_date));
  x.close("Line-Order");
  x.open("Line-Reference");
  // Both reference tags are written in either case, so each line has the same structure; just a
  // correction gives them content.
  if (inv.correction) {
    x.text("InvoiceReferenceNumber", inv.corrected_number);
    x.text("InvoiceReferenceDate", shell::lib::dto_(inv.corrected_date));
  } else {
    x.empty("InvoiceReferenceNumber");
    x.empty("InvoiceReferenceDate");
  }
  x.close("Line-Reference");
  x.open("Line-Delivery");
  x.text("DeliveryLocationNumber", trim(inv.recipient.iln));
  x.text("DeliveryDate", shell::lib::dto_(inv.data));
  x.text("DespatchNumber", number);
  x.empty("ShipFromLocationNumber");
  x.close("Line-Delivery");
  x.close("Line");
}

}  // namespace

std::string e_invoice_stem(char rodzaj, double number) {
  char b[32];
  // fabs keeps a minus sign out of the file name: kind 'V' with number -42 gives FV_00042.
  std::snprintf(b, sizeof b, "%05.0f", std::fabs(number));
  return std::string("F") + rodzaj + "_" + b;
}

std::string invoice_number_text(double number, Date issued, const std::string& series,
                                const std::string& suffix) {
  const int y = shell::lib::rto2(issued);
  // The year is held as a number, so a year such as 2007 loses its zero and gets it back here as
  // "07". The slash after the year stays even when series and suffix are empty.
  return trade::int_text(number) + "/" + (y < 10 ? "0" : "") + std::to_string(y) + "/" +
         text::alltrim(series) + shell::lib::fk_dop(suffix);
}

std::string amount_text(double v, int dec) {
  const double r = text::round_half(v, dec);
  char b[64];
  // A small negative value can round to minus zero, which printf would show as "-0.00"; the
  // comparison with 0 swaps in a plain zero, so -0.001 prints as "0.00".
  std::snprintf(b, sizeof b, "%.*f", dec, r == 0 ? 0.0 : r);
  return b;
}

// The lines must be written before the summary, because line() fills `sums` on the way. The
// overall totals come from the header's gross and tax, while the table by rate comes from the
// lines.
std::string e_invoice_text(const EInvoice& inv) {
  const std::string number = invoice_number_text(inv.number, inv.data, inv.series, inv.suffix);
  XmlLines x;
  x.declaration();
  x.open("Document-Invoice");
  x.open("Invoice-Header");
  x.text("InvoiceNumber", number);
  x.text("InvoiceDate", shell::lib::dto_(inv.data));
  x.text("SalesDate", shell::lib::dto_(inv.data_s));
  x.text("InvoiceCurrency", "PLN");
  x.text("InvoicePaymentDueDate", shell::lib::dto_(inv.termin));
  x.empty("InvoicePaymentTerms");
  x.text("InvoicePostDate", shell::lib::dto_(inv.today));
  // A correction is a correcting message whatever the sign of its value.
  x.text("DocumentFunctionCode", inv.correction || inv.gross < 0 ? "C" : "O");
  x.close("Invoice-Header");
  x.open("Invoice-Parties");
  x.open("Buyer");
  party(x, inv.buyer);
  x.close("Buyer");
  x.open("Seller");
  const ESeller& s = inv.seller;
  x.text("ILN", trim(text::left(s.iln, 13)));
  x.text("TaxID", tax_id(s.nip));
  x.text("CodeByBuyer", trim(inv.buyer.nasz_kod));
  x.cdata("Name", joined(s.n1, s.n2));
  x.cdata("StreetAndNumber", trim(s.adres));
  x.cdata("CityName", trim(s.miasto));
  x.cdata("PostalCode", trim(s.kod));
  x.text("Country", "PL");
  x.close("Seller");
  x.open("Payee");
  x.text("ILN", trim(text::left(s.iln, 13)));
  x.text("AccountNumber", trim(s.konto));
  x.close("Payee");
  x.close("Invoice-Parties");
  x.open("Invoice-Lines");
  std::map<std::string, RateSum> sums;
  int no = 0;
  for (const ELine& l : inv.lines)
    if (l.qty != 0) line(x, inv, l, ++no, number, sums);
  x.close("Invoice-Lines");
  x.open("Invoice-Summary");
  const double net = text::round_half(inv.gross - inv.vat, 2);
  x.text("TotalLines", std::to_string(no));
  x.text("TotalNetAmount", amount_text(net));
  x.text("TotalTaxableBasis", amount_text(net));
  x.text("TotalTaxAmount", amount_text(inv.vat));
  // The gross is put together again from the rounded net and tax, so the three printed totals add
  // up: 100.00 + 23.00 = 123.00.
  x.text("TotalGrossAmount", amount_text(net + text::round_half(inv.vat, 2)));
  x.open("Tax-Summary");
  // The map hands out its keys in text order, for example "-1", "-2", "00", "08", "23".
  for (const auto& [key, sum] : sums) {
    x.open("Tax-Summary-Line");
    x.text("TaxRate", rate_text(sum.rate));
    x.text("TaxCategoryCode", sum.rate < 0 ? "E" : "S");
    x.text("TaxableBasis", amount_text(sum.net));
    x.text("TaxAmount", amount_text(sum.vat));
    x.text("TaxableAmount", amount_text(sum.net));
    x.text("SubtotalAmount", amount_text(sum.net + sum.vat));
    x.close("Tax-Summary-Line");
  }
  x.close("Tax-Summary");
  x.close("Invoice-Summary");
  x.close("Document-Invoice");
  return x.utf8();
}

namespace {

// Looks a customer up by code in ODB. When the table is closed or the code is not found, the
// number is 13 blanks and the other fields are empty; party() trims both to nothing. The seek
// moves ODB, so the caller holds the guard.
EParty read_party(store::Session& s, double code) {
  EParty p;
  p.iln = std::string(13, ' ');
  if (!trade::is_open(s, "ODB") || !trade::seek_in(s, "ODB", 1, Value(text::str(code, 6))))
    return p;
  p.iln = trade::txt(s, "ODB", "iln");
  for (auto [to, from] : {std::pair{&p.nip, "nip"},
                          {&p.nazwa_1, "nazwa_1"},
                          {&p.nazwa_2, "nazwa_2"},
                          {&p.nazwa_3, "nazwa_3"},
                          {&p.nazwa_4, "nazwa_4"},
                          {&p.nasz_kod, "nasz_kod"}})
    *to = trade::txt(s, "ODB", from);
  return p;
}

// Fills the goods data of a line; what is not found stays blank and the line still goes out. The
// buyer's own code is sought by buyer and goods together, in fixed widths of 6 and 8 characters.
// CN and OZN are moved here and guarded by the caller.
void goods(store::Session& s, double buyer, ELine& l, double indeks) {
  if (trade::is_open(s, "CN") && trade::seek_index(s, "CN", indeks)) {
    l.info_1 = trade::txt(s, "CN", "info_1");
    l.kod_prod = trade::txt(s, "CN", "kod_prod");
    l.nazwa = trade::txt(s, "CN", "nazwa");
    l.pkwiu = trade::txt(s, "CN", "pkwiu");
  }
  if (trade::is_open(s, "OZN") &&
      trade::seek_in(s, "OZN", 1, Value(text::str(buyer, 6) + text::str(indeks, 8))))
    l.buyer_code = trade::txt(s, "OZN", "oznaczenie");
}

std::string corrected_number(store::Session& s, double ne, Date dt) {
  KeepPlace keep(s, "FAKT");
  // The warehouse must be taken before the scan, while FAKT still stands on the shown document;
  // during the scan the same call reads the row being tested.
  const double mag = trade::num(s, "FAKT", "magazyn");
  std::string found;
  s.scan(*s.area("FAKT"), [&] {
    // Returning true goes on to the next row, false stops at the first match. Without a match the
    // number stays empty.
    if (trade::num(s, "FAKT", "num_ewid") != ne || trade::val(s, "FAKT", "data").date() != dt ||
        trade::num(s, "FAKT", "magazyn") != mag)
      return true;
    found = invoice_number_text(trade::num(s, "FAKT", "faktura"), dt, trade::txt(s, "FAKT", "opis"),
                                trade::txt(s, "FAKT", "opis_dod"));
    return false;
  });
  return found;
}

}  // namespace

std::string corrected_invoice_number(Context& cx) {
  store::Session& s = *cx.session;
  if (trade::num(s, "REJ", "invoice_ne") == 0) return "";
  return corrected_number(s, trade::num(s, "REJ", "invoice_ne"),
                          trade::val(s, "REJ", "invoice_dt").date());
}

EInvoice read_e_invoice(Context& cx) {
  store::Session& s = *cx.session;
  EInvoice inv;
  inv.number = trade::num(s, "FAKT", "faktura");
  inv.series = trade::txt(s, "FAKT", "opis");
  inv.suffix = trade::txt(s, "FAKT", "opis_dod");
  const std::string r = trade::txt(s, "FAKT", "rodzaj");
  inv.rodzaj = r.empty() ? 'V' : r[0];
  inv.data = trade::val(s, "FAKT", "data").date();
  inv.data_s = trade::val(s, "FAKT", "data_s").date();
  inv.termin = trade::val(s, "FAKT", "termin").date();
  inv.today = cx.clock().today();
  inv.gross = trade::num(s, "FAKT", "wartosc");
  inv.vat = trade::num(s, "FAKT", "vat");
  const double buyer = trade::num(s, "FAKT", "nabywca");
  {
    KeepPlace k(s, "ODB");
    inv.buyer = read_party(s, buyer);
    inv.recipient = read_party(s, trade::num(s, "FAKT", "odbiorca"));
  }
  // The values follow the member order of ESeller. All are strings, so changing that order without
  // changing this list would mix them up with no error from the compiler.
  inv.seller = {trade::var_text(cx, "xml_n1"),    trade::var_text(cx, "xml_n2"),
                trade::var_text(cx, "xml_kod"),   trade::var_text(cx, "xml_miasto"),
                trade::var_text(cx, "xml_adres"), trade::var_text(cx, "xml_iln"),
                trade::var_text(cx, "std_nip"),   trade::var_text(cx, "std_konto")};
  if (trade::num(s, "REJ", "invoice_ne") != 0) {
    inv.correction = true;
    // The date is set before the number because the search for the corrected invoice uses it.
    inv.corrected_date = trade::val(s, "REJ", "invoice_dt").date();
    inv.corrected_number =
        corrected_number(s, trade::num(s, "REJ", "invoice_ne"), inv.corrected_date);
  }
  // Without a ROB area the snapshot is returned with its header data and no lines.
  if (!s.area("ROB")) return inv;
  KeepPlace keep(s, "ROB");
  KeepPlace kc(s, "CN");
  KeepPlace ko(s, "OZN");
  s.scan(*s.area("ROB"), [&] {
    const double ind = trade::num(s, "ROB", "indeks");
    ELine l;
    l.qty = trade::num(s, "ROB", "ilosc");
    l.price = trade::num(s, "ROB", "cenar");
    l.rate = static_cast<int>(trade::num(s, "ROB", "vat"));
    l.order_no = trade::txt(s, "ROB", "wg_zam");
    l.order_date = trade::val(s, "ROB", "wg_zam_d").date();
    goods(s, buyer, l, ind);
    const bool pair = trade::num(s, "ROB", "subkonto") == 2;
    inv.lines.push_back(l);
    // A correction pair goes out as its two lines: the old side, then the new.
    if (pair) {
      // The first push_back stored a copy, so `l` can be used again: goods and order data carry
      // over, and just quantity, price and rate are exchanged. A side with zero quantity is
      // dropped later by e_invoice_text.
      l.qty = trade::num(s, "ROB", "n_ilosc");
      l.price = trade::num(s, "ROB", "n_cenar");
      l.rate = static_cast<int>(trade::num(s, "ROB", "n_vat"));
      inv.lines.push_back(l);
    }
    return true;
  });
  return inv;
}

}  // namespace qel::archive::exports
