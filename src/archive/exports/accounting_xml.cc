/*
 * Builds the import XML of the invoice that FAKT and REJ stand on and writes it to a folder.
 * write_accounting_xml settles the path, lets accounting_xml_text build the whole text and then
 * asks about a file already there before writing. The header's totals come from FAKT while the VAT
 * table comes from REJ through vat_rows, so both areas must be on the same document before the
 * call. An empty text is the sign of a refusal, and nothing is written then.
 */
#include "archive/exports/accounting_xml.h"

#include <algorithm>

#include "archive/exports/e_invoice.h"
#include "archive/exports/e_invoice_file.h"
#include "archive/exports/xml_lines.h"
#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/dates.h"
#include "shell/lib/text.h"
#include "shell/settings/folder_settings.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/trade_env.h"

namespace qel::archive::exports {

using store::KeepPlace;

namespace {

// Empty elements here have an opening and a closing tag.
void value(XmlLines& x, const char* tag, const std::string& v) {
  x.text(tag, v);
}

std::string two(int v) {
  return (v < 10 ? "0" : "") + std::to_string(v);
}

std::string five(double code) {
  return data::strzero(code, 5);
}

// Any form other than P and T, a blank one included, gets 10.
std::string payment_form(const std::string& p) {
  return p == "P" ? "20" : p == "T" ? "50" : "10";
}

}  // namespace

std::string comma_amount(double v) {
  std::string t = amount_text(v, 2);
  std::replace(t.begin(), t.end(), '.', ',');
  return t;
}

// A rate with net 0 makes no row. The test is against zero and not for a positive value, so the
// negative nets of a correction are kept.
std::vector<VatRow> vat_rows(Context& cx, std::string& unlettered) {
  store::Session& s = *cx.session;
  struct Rate {
    char letter;
    const char *rate, *net, *vat;
  };
  // Three letters share the rate text 00, so the letter and not the rate tells them apart later. A
  // null vat name means there is no tax field to read, and the row's tax is 0.
  static constexpr Rate kRates[] = {
      {'A', "23", "wart_r_23", "vat_23"}, {'B', "08", "wart_r_8", "vat_8"},
      {'G', "05", "wart_r_5", "vat_5"},   {'C', "00", "wart_r_0", nullptr},
      {'D', "00", "wart_r_zw", nullptr},  {'E', "00", "wart_r_np", nullptr}};
  std::vector<VatRow> rows;
  for (const Rate& r : kRates) {
    const double net = trade::num(s, "REJ", r.net);
    if (net == 0) continue;
    // lp is given before the sort and is not renumbered. With nets at 23 and 8 percent, A gets 1
    // and B gets 2; the sort then puts B first, so the file lists LP 2 before LP 1.
    rows.push_back({r.letter, r.rate, net, r.vat ? trade::num(s, "REJ", r.vat) : 0,
                    static_cast<int>(rows.size()) + 1});
  }
  // Comparing text works because each rate has two digits: 08 comes before 23, where a bare 8
  // would come after it. The stable sort keeps C, D and E in table order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const VatRow& a, const VatRow& b) { return a.rate < b.rate; });
  // The remaining rate fields are only looked at, not turned into rows. The first one with a value
  // is reported, and the caller gives up on the document.
  unlettered.clear();
  for (const char* r : {"24", "22", "19", "17", "12", "9", "7", "6", "4", "3", "2"})
    if (trade::num(s, "REJ", std::string("wart_r_") + r) != 0) {
      unlettered = r;
      break;
    }
  return rows;
}

std::string accounting_xml_text(Context& cx) {
  store::Session& s = *cx.session;
  std::string unlettered;
  const std::vector<VatRow> rows = vat_rows(cx, unlettered);
  // Its net would be in the totals and in no VAT row: the books would not balance.
  if (!unlettered.empty()) {
    if (cx.dialogs)
      cx.dialogs->tell("Stawka VAT " + unlettered +
                           "% nie ma oznaczenia w systemie księgowym - plik nie został zapisany...",
                       "Nic z tego...", 4);
    // The refusal holds without a dialog service too; only the message is left out.
    return "";
  }
  const Date issued = trade::val(s, "FAKT", "data").date();
  const std::string nr =
      invoice_number_text(trade::num(s, "FAKT", "faktura"), issued, trade::txt(s, "FAKT", "opis"),
                          trade::txt(s, "FAKT", "opis_dod"));
  const double gross = trade::num(s, "FAKT", "wartosc"), vat = trade::num(s, "FAKT", "vat");
  // Net is derived from gross and tax, and rounding removes the binary remainder of the
  // subtraction: 123.00 less 23.00 is written as 100,00.
  const double net = text::round_half(gross - vat, 2);
  // A status that is not blank marks a correction, which changes the document type and fills in
  // the number of the corrected invoice.
  const bool correction = !text::alltrim(trade::txt(s, "FAKT", "status")).empty();
  const std::string form = payment_form(text::alltrim(trade::txt(s, "FAKT", "platnosc")));
  const std::string due = shell::lib::dto_(trade::val(s, "FAKT", "termin").date());
  const std::string year = std::to_string(issued.year());
  const std::string dept = trade::var_text(cx, "xml_wydzial");
  const double buyer = trade::num(s, "FAKT", "nabywca");
  std::string nip, n1, n2, n3, n4, kraj;
  bool found = false;
  {
    KeepPlace k(s, "ODB");
    // The index is sought by the number as text six wide, so buyer 42 is looked up as 42 with four
    // blanks before it.
    if (trade::is_open(s, "ODB") && trade::seek_in(s, "ODB", 1, Value(text::str(buyer, 6)))) {
      found = true;
      nip = trade::txt(s, "ODB", "nip");
      n1 = trade::txt(s, "ODB", "nazwa_1");
      n2 = trade::txt(s, "ODB", "nazwa_2");
      n3 = trade::txt(s, "ODB", "nazwa_3");
      n4 = trade::txt(s, "ODB", "nazwa_4");
      kraj = text::alltrim(trade::txt(s, "ODB", "kraj"));
    }
  }
  // A buyer missing from ODB does not stop the export: the code is five zeros, the names are empty
  // and the country falls back to PL.
  const std::string code = found ? five(buyer) : "00000";
  XmlLines x;
  // This names the encoding of the file on disk. The text returned here is still UTF-8, and
  // write_accounting_xml converts it, so the two must change together.
  x.line_raw(R"(<?xml version="1.0" encoding="windows-1250"?>)");
  x.open("ROOT");
  x.open("DOKUMENT");
  value(x, "GENERATOR", "TARMEL");
  value(x, "TYP_DOKUMENTU", correction ? "2041" : "2033");
  value(x, "NUMER_PELNY", nr);
  value(x, "DATA_WPLYWU", shell::lib::dto_(issued));
  value(x, "DATA_WYSTAWIENIA", shell::lib::dto_(issued));
  value(x, "DATA_ZAKUPU", shell::lib::dto_(trade::val(s, "FAKT", "data_s").date()));
  const std::string corrected = correction ? corrected_invoice_number(cx) : "";
  value(x, "NUMER_DOK_KOR", corrected);
  for (const char* t : {"DATA_KOREKTY", "DATA_ORG_ZAKSPRZ", "DATA_ORG_WYSTAWIENIA"})
    value(x, t, "");
  value(x, "OPIS", trade::var_text(cx, "xml_src"));
  value(x, "TRANSAKCJA", "K");
  value(x, "FORMA_PLATNOSCI", form);
  value(x, "WALUTA", "PLN");
  value(x, "WARTOSC_WALUTA_N", comma_amount(net));
  value(x, "WARTOSC_WALUTA_B", comma_amount(gross));
  value(x, "KURS", "1,0000");
  value(x, "WARTOSC_PLN_N", comma_amount(net));
  value(x, "WARTOSC_PLN_B", comma_amount(gross));
  value(x, "TERMIN_PLATNOSCI", due);
  value(x, "DEKLARACJA_VAT7", "1");
  value(x, "DEKLARACJA_VATUE", "0");
  value(x, "DEKL_ROK", year);
  value(x, "DEKL_MC", two(issued.month()));
  value(x, "REJESTR", "TARME");
  value(x, "SERIA", dept);
  x.open("KONTRAHENT");
  value(x, "KOD", code);
  value(x, "NIP", text::alltrim(text::left(shell::lib::cnv_nip(nip), 13)));
  value(x, "NAZWA1", text::alltrim(n1));
  value(x, "NAZWA2", text::alltrim(n2));
  value(x, "NAZWA3", "");
  x.open("ADRES");
  // n3 holds postal code and town in one field. From 12-345 Town the two pieces around the dash
  // give 12345, and the town starts after the blank, at offset 7. With no buyer n3 is empty and
  // the leading zeros alone give 00000.
  const std::string pc = "00000" + text::left(n3, 2) + text::substr(n3, 3, 3);
  value(x, "KOD_POCZTOWY", text::right(pc, 5));
  value(x, "MIASTO", text::alltrim(text::substr(n3, 7, 40)));
  value(x, "ULICA", text::alltrim(n4));
  value(x, "KRAJ", kraj.empty() ? "PL" : kraj);
  x.close("ADRES");
  x.close("KONTRAHENT");
  value(x, "PLATNIK_TYP", "32");
  value(x, "PLATNIK_AKRONIM", code);
  x.open("TABELAVAT");
  for (const VatRow& r : rows) {
    x.open("POZYCJA");
    value(x, "LP", std::to_string(r.lp));
    value(x, "STAWKA_KOD", std::string(1, r.letter));
    // The table's two-digit text becomes a plain number here, so 08 is written as 8.
    value(x, "STAWKA_POD", r.rate == "00" ? "0" : trade::int_text(text::val(r.rate)));
    value(x, "WARTOSC_WAL_N", comma_amount(r.net));
    value(x, "WARTOSC_WAL_V", comma_amount(r.vat));
    // The row's gross is its own net plus tax; it is not compared with the gross from FAKT.
    value(x, "WARTOSC_WAL_B", comma_amount(r.net + r.vat));
    value(x, "WARTOSC_PLN_N", comma_amount(r.net));
    value(x, "WARTOSC_PLN_V", comma_amount(r.vat));
    value(x, "WARTOSC_PLN_B", comma_amount(r.net + r.vat));
    // Decided by the letter, because C, D and E all carry rate 00: D gives 0, E gives 2, and C
    // goes with the taxed rates as 1.
    value(x, "FLAGA_VAT", r.letter == 'D' ? "0" : r.letter == 'E' ? "2" : "1");
    value(x, "DEKL_ROK", year);
    value(x, "DEKL_MC", text::pad_left(std::to_string(issued.month()), 2));
    value(x, "RODZ_ZAKUPU", "5");
    value(x, "ODLICZENIE_VAT", "1");
    value(x, "DEKLARACJA_VAT7", "1");
    value(x, "DEKLARACJA_VATUE", "0");
    value(x, "FLAGA_NB", "N");
    value(x, "OPIS", "");
    x.close("POZYCJA");
  }
  x.close("TABELAVAT");
  // These elements carry attributes, so their opening tags are written by hand; the matching close
  // calls stand below and must follow any change here.
  x.line_raw(R"(<OPISY_ANALITYCZNE opis="">)");
  x.line_raw("<LINIA wartosc=\"" + comma_amount(net) + "\" typkwoty=\"\">");
  // The location is built from the xml_wydzial variable, so a value of 7 gives L.7. That is why
  // the values are escaped in the loop, while the names are constants and go in as they are.
  const std::pair<const char*, std::string> dims[] = {{"Projekt", "00000"},
                                                      {"1.Rodzaj", "Rodzaj.731"},
                                                      {"2.Lokalizacja", "L." + dept},
                                                      {"Środek transportu", "000"},
                                                      {"5.Kod kraju", "PL"}};
  for (const auto& [dim, v] : dims)
    x.line_raw("<WARTOSC wymiar=\"" + std::string(dim) + "\">" + escape_xml(v) + "</WARTOSC>");
  x.close("LINIA");
  x.close("OPISY_ANALITYCZNE");
  // One payment for the whole gross, with the same due date and form as in the header.
  x.open("PLATNOSCI");
  x.open("PLATNOSC");
  value(x, "WALUTA", "PLN");
  value(x, "KURS", "1,0000");
  value(x, "TERMIN_PLATNOSCI", due);
  value(x, "FORMA_PLATNOSCI", form);
  value(x, "KWOTA_WAL", comma_amount(gross));
  value(x, "KWOTA_PLN", comma_amount(gross));
  x.close("PLATNOSC");
  x.close("PLATNOSCI");
  x.close("DOKUMENT");
  x.close("ROOT");
  return x.utf8();
}

WrittenFile write_accounting_xml(Context& cx, const std::string& folder) {
  store::Session& s = *cx.session;
  WrittenFile w;
  shell::settings::read_group(cx, shell::settings::groups::kXml);
  // Set after the settings group is read, so the folder passed in is the one that stands
  // afterwards.
  cx.vars->set("xml_pth", Value(folder));
  const std::string r = trade::txt(s, "FAKT", "rodzaj");
  // An empty kind is named as V. The stem is filled in before the first return, so the caller has
  // it even when nothing is written.
  w.stem = e_invoice_stem(r.empty() ? 'V' : r[0], trade::num(s, "FAKT", "faktura"));
  const std::filesystem::path dir = shell::settings::native_folder(cx, data::fun_pth(folder));
  if (dir.empty()) return w;
  w.path = shell::settings::file_in(dir, w.stem + ".xml");
  // The text is built before the old file is looked at, so a refused invoice neither raises the
  // question nor touches that file.
  const std::string body = accounting_xml_text(cx);
  if (body.empty()) return w;
  const std::string ours =
      invoice_number_text(trade::num(s, "FAKT", "faktura"), trade::val(s, "FAKT", "data").date(),
                          trade::txt(s, "FAKT", "opis"), trade::txt(s, "FAKT", "opis_dod"));
  // The number inside the old file decides, not its name. Writing the same invoice again asks
  // nothing, and neither does a file in which no number is found.
  const std::string held = number_in_file(w.path, "NUMER_PELNY");
  if (!held.empty() && held != ours && cx.dialogs &&
      !cx.dialogs->ask_yes_no("Plik " + w.path.filename().string() + " zawiera dokument " + held +
                                  ". Zastąpić go dokumentem " + ours + "?",
                              "Uwaga..."))
    return w;
  if (!write_whole(w.path, text::from_utf8(body, text::CodePage::Win1250))) {
    if (cx.dialogs) cx.dialogs->tell("Zapis nieudany - powtórz go...", "Nic z tego...", 4);
    return w;
  }
  // Set only once the write has succeeded; the returns above leave before it. The preview keeps
  // the UTF-8 text, not the converted bytes.
  w.ok = true;
  w.preview = body;
  if (cx.dialogs) cx.dialogs->tell("Zapisano plik: " + w.path.string(), "Gotowe...", 4);
  return w;
}

}  // namespace qel::archive::exports
