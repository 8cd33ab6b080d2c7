/*
 * Writes the invoice that FAKT and REJ currently stand on as a text file with one record for each
 * ROB line of non-zero quantity. The document's own data are read once and repeated in every
 * record, while the goods' data are looked up line by line. A record has 41 fields parted by a
 * vertical bar, and their order is the format. Text is handled as UTF-8 until the file is written
 * in Windows-1250. Before an existing file is replaced, the invoice number is read back from it,
 * so that another document is not overwritten unasked.
 */
#include "archive/exports/keb_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>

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
#include "shell/settings/folder_settings.h"
#include "trade/trade_env.h"

namespace qel::archive::exports {

using store::KeepPlace;

namespace {

// Double quotes inside the text become single ones, so that the closing quote stays the only one
// after the opening: 2" pipe comes out as "2' pipe".
std::string keb_text(const std::string& v) {
  std::string t = text::rtrim(v);
  for (char& c : t)
    if (c == '"') c = '\'';
  return "\"" + t + "\"";
}

std::string number(double v, int dec) {
  return amount_text(v, dec);
}

std::string whole(double v) {
  return trade::int_text(v);
}

// An empty date leaves its field empty, without even the quotes that an empty text gets.
std::string ymd(Date d) {
  return d.empty() ? "" : d.dtos();
}

// The fakt_nr (field 39) of the first record of a KEB file; "" when none.
std::string number_in_keb(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) return "";
  size_t at = 0;
  // Skipping 38 bars leaves at on the one just before field 39. Starting the search at position 1
  // is harmless, since the first field is quoted and a bar can't stand at 0.
  for (int i = 0; i < 38 && at != std::string::npos; ++i) at = line.find('|', at + 1);
  if (at == std::string::npos) return "";
  const size_t end = line.find('|', at + 1);
  std::string v = line.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
  if (v.size() >= 2 && v.front() == '"') v = v.substr(1, v.size() - 2);
  // Converted so that it can be compared with the number write_keb builds in UTF-8.
  return text::to_utf8(v, text::CodePage::Win1250);
}

}  // namespace

// Packs the words into lines of up to 50 characters and stops once three are full, so the rest of
// a long comment is dropped. Words of 30 and 19 characters share a line, 30 + 1 + 19 = 50, while
// 30 and 20 need two. The lines are then joined with spaces, so the result holds no line breaks.
std::string keb_comment(const std::string& koment) {
  std::vector<std::string> lines;
  std::string cur;
  std::istringstream words(koment);
  for (std::string w; words >> w && lines.size() < 3;) {
    while (text::length(w) > 50 && lines.size() < 3) {
      // The line begun so far goes out first, otherwise the pieces of the long word would come
      // before the words ahead of it.
      if (!cur.empty()) lines.push_back(cur), cur.clear();
      lines.push_back(text::left(w, 50));
      w = text::substr(w, 50);
    }
    if (lines.size() >= 3) break;
    if (cur.empty())
      cur = w;
    else if (text::length(cur) + 1 + text::length(w) <= 50)
      cur += " " + w;
    else
      lines.push_back(cur), cur = w;
  }
  if (!cur.empty() && lines.size() < 3) lines.push_back(cur);
  std::string out;
  for (const std::string& l : lines) out += (out.empty() ? "" : " ") + text::alltrim(l);
  // The bar separates the fields of a record, and keb_text does not remove it.
  std::erase(out, '|');
  return out;
}

// Gives no records when ROB is not open. FAKT and REJ must already stand on the invoice, as
// nothing here seeks them.
std::vector<std::string> keb_lines(Context& cx) {
  store::Session& s = *cx.session;
  std::vector<std::string> out;
  const Date issued = trade::val(s, "FAKT", "data").date();
  Date sold = trade::val(s, "FAKT", "data_s").date();
  // An invoice without a sale date counts as sold on the day of issue.
  if (sold.empty()) sold = issued;
  const std::string nr =
      invoice_number_text(trade::num(s, "FAKT", "faktura"), issued, trade::txt(s, "FAKT", "opis"),
                          trade::txt(s, "FAKT", "opis_dod"));
  const std::string anu = text::substr(trade::txt(s, "REJ", "konto_1"), 4, 4);
  const std::string ant = text::substr(trade::txt(s, "REJ", "konto_2"), 4, 4);
  const std::string doc_kat = trade::txt(s, "REJ", "kontr_kat");
  const double doc_nr = trade::num(s, "REJ", "kontr_nr");
  const Date doc_dt = trade::val(s, "REJ", "kontr_dt").date();
  const double buyer = trade::num(s, "FAKT", "nabywca");
  std::string status, skrot, nazwa, miasto, adres, nip;
  {
    KeepPlace k(s, "ODB");
    if (trade::is_open(s, "ODB") && trade::seek_in(s, "ODB", 1, Value(text::str(buyer, 6)))) {
      status = text::alltrim(trade::txt(s, "ODB", "status"));
      skrot = trade::txt(s, "ODB", "nazwa");
      nazwa = text::alltrim(text::alltrim(trade::txt(s, "ODB", "nazwa_1")) + " " +
                            text::alltrim(trade::txt(s, "ODB", "nazwa_2")));
      miasto = trade::txt(s, "ODB", "nazwa_3");
      adres = trade::txt(s, "ODB", "nazwa_4");
      nip = trade::txt(s, "ODB", "nip");
    }
  }
  // K, Z and U pass through; another status, or a buyer not found in ODB, becomes K.
  const std::string ktr_typ = status == "K" || status == "Z" || status == "U" ? status : "K";
  if (!s.area("ROB")) return out;
  // The scan moves ROB and the lookups move CN and DEW, so the places of all three are kept for
  // the caller.
  KeepPlace keep(s, "ROB");
  KeepPlace kc(s, "CN");
  KeepPlace kd(s, "DEW");
  s.scan(*s.area("ROB"), [&] {
    const double q = trade::num(s, "ROB", "ilosc");
    if (q == 0) return true;
    const double ind = trade::num(s, "ROB", "indeks");
    // Declared afresh for each line, so goods missing from CN or DEW give empty fields and not
    // those of the line before.
    std::string uzup, kod_prod, gname, brd, unit, taryfa;
    double vat = 0;
    if (trade::is_open(s, "CN") && trade::seek_index(s, "CN", ind)) {
      uzup = trade::txt(s, "CN", "uzup");
      kod_prod = trade::txt(s, "CN", "kod_prod");
      gname = trade::txt(s, "CN", "nazwa");
      brd = trade::txt(s, "CN", "nazwa_brd");
      unit = trade::txt(s, "CN", "jedn_miary");
      vat = trade::num(s, "CN", "vat");
    }
    if (trade::is_open(s, "DEW") && trade::seek_index(s, "DEW", ind))
      taryfa = trade::txt(s, "DEW", "taryfa");
    const std::string t1 = text::left(uzup, 1);
    // The first character of uzup decides: "U12" gives U, while "A12" or an empty text gives T.
    const std::string ind_typ = t1 == "T" || t1 == "U" || t1 == "Z" ? t1 : "T";
    std::string kat = trade::txt(s, "ROB", "kontr_kat");
    double knr = trade::num(s, "ROB", "kontr_nr");
    Date kdt = trade::val(s, "ROB", "kontr_dt").date();
    // The category, number and date change over together, so a line never mixes its own reference
    // with that of the register.
    if (text::alltrim(kat).empty()) kat = doc_kat, knr = doc_nr, kdt = doc_dt;
    std::string waluta = text::alltrim(trade::txt(s, "ROB", "waluta"));
    if (waluta.empty()) waluta = "PLN";
    // The invoice number has to stay 39th, because number_in_keb finds it by counting bars.
    const std::string fields[] = {keb_text(text::alltrim(trade::txt(s, "ROB", "wg_zam"))),
                                  keb_text(anu),
                                  keb_text(ant),
                                  ymd(trade::val(s, "ROB", "wg_zam_d").date()),
                                  ymd(issued),
                                  keb_text(""),
                                  keb_text(""),
                                  keb_text(""),
                                  keb_text(""),
                                  keb_text(""),
                                  keb_text(keb_comment(trade::txt(s, "ROB", "koment"))),
                                  keb_text(""),
                                  keb_text(""),
                                  whole(buyer),
                                  keb_text(ktr_typ),
                                  keb_text(skrot),
                                  keb_text(nazwa),
                                  keb_text(miasto),
                                  keb_text(adres),
                                  keb_text(nip),
                                  whole(ind),
                                  keb_text(ind_typ),
                                  keb_text(kod_prod),
                                  keb_text(gname),
                                  keb_text(brd),
                                  keb_text(unit),
                                  whole(vat),
                                  keb_text(taryfa),
                                  number(q, 3),
                                  number(trade::num(s, "ROB", "cenar"), 2),
                                  keb_text("PLN"),
                                  number(0, 2),
                                  keb_text(""),
                                  number(trade::num(s, "ROB", "cenat"), 2),
                                  keb_text(waluta),
                                  ymd(kdt),
                                  keb_text(kat),
                                  whole(knr),
                                  keb_text(nr),
                                  ymd(issued),
                                  ymd(sold)};
    std::string line;
    // The first field is quoted and so at least two characters long, which makes an empty line a
    // sure sign that no bar is needed yet.
    for (const std::string& f : fields) line += (line.empty() ? "" : "|") + f;
    out.push_back(line);
    return true;
  });
  return out;
}

// Each early return leaves ok false. The stem is set by then in any case, and the path too unless
// the folder could not be resolved.
WrittenFile write_keb(Context& cx, const std::string& folder) {
  store::Session& s = *cx.session;
  WrittenFile w;
  const std::string r = trade::txt(s, "FAKT", "rodzaj");
  w.stem = e_invoice_stem(r.empty() ? 'V' : r[0], trade::num(s, "FAKT", "faktura"));
  const std::filesystem::path dir = shell::settings::native_folder(cx, data::fun_pth(folder));
  if (dir.empty()) return w;
  w.path = shell::settings::file_in(dir, w.stem + ".csf");
  const std::vector<std::string> lines = keb_lines(cx);
  const std::string ours =
      invoice_number_text(trade::num(s, "FAKT", "faktura"), trade::val(s, "FAKT", "data").date(),
                          trade::txt(s, "FAKT", "opis"), trade::txt(s, "FAKT", "opis_dod"));
  const std::string held = number_in_keb(w.path);
  // The question comes up only for a different number. A file that is missing or gives no number
  // is written straight away, as is a new export of the same invoice, and without a dialog service
  // nothing is asked.
  if (!held.empty() && held != ours && cx.dialogs &&
      !cx.dialogs->ask_yes_no("Plik " + w.path.filename().string() + " zawiera dokument " + held +
                                  ". Zastąpić go dokumentem " + ours + "?",
                              "Uwaga..."))
    return w;
  std::string body;
  for (const std::string& l : lines) body += l + "\r\n";
  if (!write_whole(w.path, text::from_utf8(body, text::CodePage::Win1250))) {
    if (cx.dialogs) cx.dialogs->tell("Zapis nieudany - powtórz go...", "Nic z tego...", 4);
    return w;
  }
  w.ok = true;
  // The preview keeps the UTF-8 text, not the converted bytes that went into the file.
  w.preview = body;
  return w;
}

}  // namespace qel::archive::exports
