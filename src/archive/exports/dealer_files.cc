/*
 * Lays out one document as two fixed-column texts, dealer_m and dealer_d. read_dealer_doc collects
 * the values from the current REJ record, FAKT, ROB, CN and DLR.MEM into a DealerDoc, and the
 * layout functions work from that alone. Each record starts as a line of blanks at full width, and
 * put writes fields over it at positions counted from 1. The positions are absolute, so changing a
 * width does not move the fields after it, and where two fields overlap the later put wins.
 */
#include "archive/exports/dealer_files.h"

#include <cmath>

#include "archive/exports/exp_fakt.h"
#include "data/files.h"
#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "trade/trade_env.h"

namespace qel::archive::exports {

using store::KeepPlace;

namespace {

// Writes `v` over `line` from 1-based position `pos`, `v` padded or cut to `width`.
void put(std::string& line, size_t pos, size_t width, const std::string& v) {
  // For position 22 and width 33 the first 21 characters are kept, 33 are written and the rest
  // resumes at 55. The line keeps its length as long as the field lies inside it.
  const std::string cut = text::pad_right(v, width);
  std::string out = text::left(line, pos - 1) + cut + text::substr(line, pos - 1 + width);
  line = out;
}

std::string blanks(size_t n) {
  return std::string(n, ' ');
}

std::string date_m(Date d) {
  return text::dtoc(d);  // "    .  .  " when empty
}

std::string date_d(Date d) {
  // An empty date still fills its six columns. Otherwise the century is dropped: 5 March 2024
  // gives 240305.
  if (d.empty()) return blanks(6);
  const std::string s = d.dtos();
  return s.substr(2);
}

std::string zero_fill(double v, int width) {
  // Rounded first, because callers pass products such as 12.34 * 100, which may lie just beside
  // the whole number. Here that gives 000001234 at width 9.
  return data::strzero(text::round_half(v, 0), width);
}

std::string plain(const std::string& s) {
  // The trip through the Plain code page and back leaves only what that page can hold.
  return text::to_utf8(text::from_utf8(s, text::CodePage::Plain), text::CodePage::Plain);
}

char flag(const DealerLine& l) {
  // Offsets count from 0, so this is the second character of uzup. A shorter value gives a blank,
  // which keeps the column filled.
  const std::string f = text::substr(l.uzup, 1, 1);
  return f.empty() ? ' ' : f[0];
}

std::string unit_code(const std::string& unit) {
  static constexpr std::pair<const char*, char> kUnits[] = {
      {"szt.", '1'}, {"kg", '2'},   {"m", '3'},   {"m3", '4'},
      {"m2", '5'},   {"litr", '6'}, {"kpl.", '7'}};
  const std::string u = text::alltrim(unit);
  for (auto [name, code] : kUnits)
    if (u == name) return std::string(1, code);
  // An unlisted or empty unit gets the same code as szt.
  return "1";
}

std::string m_line(const DealerDoc& d, const DealerLine& l) {
  std::string line = blanks(240);
  put(line, 1, 1, std::string(1, flag(l)));
  put(line, 2, 20, l.kod_prod);
  put(line, 22, 33, l.nazwa);
  put(line, 55, 33, l.nazwa_brd);
  // Kind MM is written without its sign, so -5 appears as 5.00; other kinds keep theirs.
  put(line, 88, 9, text::str(d.kind == "MM" ? std::fabs(l.ilosc) : l.ilosc, 9, 2));
  put(line, 97, 14, text::str(l.cenar, 14, 2));
  put(line, 111, 2, text::str(l.vat, 2));
  put(line, 123, 2, text::substr(l.uzup, 2, 2));
  put(line, 125, 14, text::str(l.cenas, 14, 2));
  put(line, 153, 4, l.jedn_miary);
  put(line, 219, 8, text::str(l.indeks, 8));
  return line;
}

std::string d_line(const DealerDoc& d, const DealerLine& l) {
  const std::string kod = text::alltrim(l.kod_prod);
  const std::string name = text::alltrim(plain(l.nazwa));
  std::string r = blanks(316);
  put(r, 1, 4, "+61+");
  put(r, 5, 6, d.dealer_code);
  put(r, 11, 1, "+");
  put(r, 12, 6, d.dealer_number);
  put(r, 18, 12, "+00990+04+00");
  put(r, 30, 2, "00");
  put(r, 32, 1, std::string(1, flag(l)));
  put(r, 33, 18, kod);
  put(r, 51, 1, "+");
  // Numbers in this record have no decimal point, only a fixed scale. Quantity is in hundredths,
  // so 2.5 gives 000000250; the VAT rate is in tenths, so 23 gives 230; the weight is in
  // thousandths.
  put(r, 52, 9, zero_fill(l.ilosc * 100, 9));
  put(r, 61, 1, unit_code(l.jedn_miary));
  put(r, 62, 19, "+0000029/20/04    3");
  put(r, 81, 24, "+110625+81101PLN +00000 ");
  put(r, 105, 1, std::string(1, flag(l)));
  put(r, 106, 18, kod);
  put(r, 124, 1, "+");
  put(r, 125, 10, "0000000000");
  put(r, 135, 3, zero_fill(l.vat * 10, 3));
  put(r, 138, 12, "+0000198801+");
  put(r, 150, 6, "000000");
  put(r, 156, 1, "+");
  put(r, 157, 9, zero_fill(l.waga * 1000, 9));
  // The name goes in twice, cut to 15 and then to 25 characters.
  put(r, 168, 15, name);
  put(r, 183, 25, name);
  put(r, 219, 1, "+");
  // The line's value and not the unit price: 10.00 times 2.5 is 25.00, written in hundredths as
  // 00000002500. The field at 232 does the same with cenar.
  put(r, 220, 11, zero_fill(l.cenas * l.ilosc * 100, 11));
  put(r, 231, 1, "+");
  put(r, 232, 11, zero_fill(l.cenar * l.ilosc * 100, 11));
  put(r, 243, 1, "+");
  put(r, 244, 2, "00");
  put(r, 251, 1, "+");
  put(r, 252, 10, d.dealer_ref);
  put(r, 266, 1, "+");
  put(r, 277, 1, "+");
  put(r, 288, 1, "+");
  put(r, 289, 10, d.stem);
  return r;
}

}  // namespace

std::string dealer_m(const DealerDoc& d) {
  std::string head = blanks(179);
  put(head, 1, 9, "Faktura: ");
  put(head, 10, 20, d.dokument);
  put(head, 89, 14, text::left(d.dokument, 14));
  put(head, 103, 10, date_m(d.data));
  put(head, 113, 1, "P");
  // Kinds that do not start with F get the empty date, which still takes up its ten columns.
  put(head, 114, 10, date_m(d.kind.rfind('F', 0) == 0 ? d.header_due : Date()));
  put(head, 124, 3, "PLN");
  std::string out = head;
  // The break goes before each line, so the text ends with the last line and a single CR. A
  // document without lines is the header and that CR.
  for (const DealerLine& l : d.lines) out += "\r\n" + m_line(d, l);
  return out + "\r";
}

std::string dealer_m_bytes(const DealerDoc& d) {
  return text::from_utf8(dealer_m(d), text::CodePage::Cp852);
}

std::string dealer_d(const DealerDoc& d) {
  std::string out = "+00+000000+000000+00001" + blanks(6) + "A00000000" + blanks(2) + "00" +
                    blanks(12) + d.line_adr1 + "\r\n";
  std::string r = blanks(327);
  put(r, 1, 10, "+60+000000");
  put(r, 11, 7, "+100001");
  put(r, 21, 8, "+00+00 0");
  put(r, 29, 3, "CPT");
  put(r, 79, 3, "PLN");
  put(r, 121, 1, "+");
  put(r, 122, 6, date_d(d.data));
  std::string zeros;
  // Fourteen groups of eight characters make exactly the 112 columns from 130 to 241, and the next
  // field starts at 242.
  for (int i = 0; i < 14; ++i) zeros += "+0000000";
  put(r, 130, 112, zeros);
  put(r, 242, 24, "+00000011111+00000011111");
  put(r, 266, 1, "+");
  put(r, 267, 11, zero_fill(d.wart_r * 100, 11));
  put(r, 278, 7, "+111111");
  put(r, 287, 1, "0");
  put(r, 294, 1, "+");
  put(r, 305, 1, "+");
  put(r, 306, 10, d.stem);
  put(r, 316, 1, "+");
  put(r, 317, 6, date_d(d.due));
  put(r, 324, 4, "FB21");
  out += r + "\r\n";
  // Here each record, the last one too, ends in CR LF, unlike in dealer_m.
  for (const DealerLine& l : d.lines) out += d_line(d, l) + "\r\n";
  return out;
}

DealerDoc read_dealer_doc(Context& cx, const ExportDoc& doc, const std::string& stem) {
  store::Session& s = *cx.session;
  DealerDoc d;
  d.kind = doc.kind;
  d.dokument = trade::txt(s, "REJ", "dokument");
  d.stem = stem;
  d.data = doc.data;
  d.due = doc.termin;
  d.wart_r = doc.wart_r;
  // header_due is the FAKT date that dealer_m prints, while dealer_d uses due from the export
  // document; the two are kept apart.
  if (doc.kind.rfind('F', 0) == 0 && trade::is_open(s, "FAKT") && !s.eof("FAKT"))
    d.header_due = trade::val(s, "FAKT", "termin").date();
  d.line_adr1 = trade::var_text(cx, "line_adr1");
  if (data::data_file_exists(cx, "DLR.MEM")) {
    // Restored into a store of its own, so the dlr_ names do not enter the session's variables.
    vars::VarStore v;
    v.restore(data::data_file(cx, "DLR.MEM"));
    d.dealer_code = v.get("dlr_kod").text();
    d.dealer_number = v.get("dlr_nr").text();
    d.dealer_ref = v.get("dlr_ref").text();
  }
  // Without ROB the document is returned with its header values and no lines.
  if (!s.area("ROB")) return d;
  KeepPlace keep(s, "ROB");
  KeepPlace keep_cn(s, "CN");
  s.scan(*s.area("ROB"), [&] {
    DealerLine l;
    l.indeks = trade::num(s, "ROB", "indeks");
    l.ilosc = trade::num(s, "ROB", "ilosc");
    l.cenar = trade::num(s, "ROB", "cenar");
    l.cenas = trade::num(s, "ROB", "cenas");
    // A line whose index is not in CN is still exported with its quantity and prices. Its code,
    // name and unit stay unset, and unit_code then gives 1.
    if (trade::is_open(s, "CN") && trade::seek_index(s, "CN", l.indeks)) {
      l.uzup = trade::txt(s, "CN", "uzup");
      l.kod_prod = trade::txt(s, "CN", "kod_prod");
      l.nazwa = trade::txt(s, "CN", "nazwa");
      l.nazwa_brd = trade::txt(s, "CN", "nazwa_brd");
      l.jedn_miary = trade::txt(s, "CN", "jedn_miary");
      l.vat = trade::num(s, "CN", "vat");
      l.waga = trade::num(s, "CN", "waga");
    }
    d.lines.push_back(std::move(l));
    return true;
  });
  return d;
}

}  // namespace qel::archive::exports
