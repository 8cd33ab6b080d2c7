/*
 * Drives a fiscal cash register over a serial line: builds checksummed frames, sends them, and
 * moves the answers into public variables that serve as the operator panel. A call opens the port
 * with open_com, exchanges frames through send_line and ends with close_com; pob_tow and wys_tow
 * expect the port to be open already. The variable lab_stat ties the calls together: check_dr_fisk
 * sets it to OK once header, clock, rates and totalisers are read, and pok_next_fisk and the
 * record writes behind plu_gate are refused without it. get_spr reads sold records, books them in
 * PAR and MG, then clears them in the register.
 */
#include "pos/fiscal/register_link.h"

#include <cctype>
#include <cmath>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "pos/fiscal/pos_perf_window.h"
#include "shell/lib/fiscal_sum.h"
#include "shell/lib/letters.h"
#include "shell/lib/win_text.h"
#include "trade/trade_env.h"

namespace qel::pos {
namespace {

// Field separator inside frames, used beside tab and line feed; a single byte outside ASCII, so it
// must not pass through a text conversion.
constexpr char kFe = '\xFE';
constexpr const char* kTooHigh = "POSNET PERFEKT dopuszcza maks.3000 indeksów";

// The panel's fields, public variables of their names without a display.
std::string ptext(Context& cx, const std::string& n) {
  return cx.vars->get(n).text();
}
// The panel may hold a number or typed text; text goes through text::val, so callers need not care
// which.
double pnum(Context& cx, const std::string& n) {
  const Value v = cx.vars->get(n);
  return v.is_number() ? v.number() : text::val(v.text());
}
void pset(Context& cx, const std::string& n, Value v) {
  cx.vars->set(n, std::move(v));
}

void tell(Context& cx, const std::string& text, const std::string& title = {}) {
  if (cx.dialogs) cx.dialogs->tell(text, title);
}

// Rounding comes before formatting because scaled amounts are binary fractions: 19.99 * 100 is
// slightly under 1999 and would lose a unit if cut.
std::string whole(double v) {
  return text::number_text(std::round(v), 0);
}

std::string to_mazovia(Context& cx, const std::string& s) {
  return shell::lib::win_bytes(shell::lib::cnv_pl(cx, s, "W", "M"));
}
std::string from_mazovia(Context& cx, const std::string& bytes) {
  return shell::lib::cnv_pl(cx, shell::lib::from_win_bytes(bytes), "M", "W");
}

// Adjacent separators yield empty fields and the result has at least one element, so positions
// stay fixed: "a\t\tb" split at tabs gives "a", "" and "b".
std::vector<std::string> split(const std::string& s, std::string_view seps) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (seps.find(c) != std::string_view::npos)
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

std::string without_cr(std::string a) {
  while (!a.empty() && (a.back() == '\r' || a.back() == '\n')) a.pop_back();
  return a;
}

// Characters 1 and 2 are ESC and R, so the error mark sits at offset 2. An answer under four
// characters, the empty one included, counts as an error, which lets callers read a[3] after this
// test.
bool is_error(const std::string& a) {
  return a.size() < 4 || a.compare(2, 2, "#Z") == 0;
}

// A command's answer: its error number in characters 7 to 9, 0 success.
bool command_ok(const std::string& a) {
  return a.size() >= 9 && text::val(a.substr(6, 3)) == 0 && !is_error(a);
}

// The error test must come first, as it guarantees that a[3] exists.
bool is_plu_answer(const std::string& a) {
  return !is_error(a) && a[3] == 'B';
}

// lab_stat is set to "?" before an exchange and to "OK" after it succeeds, so a failed exchange
// blocks the next gated operation until check_dr_fisk has run again.
bool status_ok(Context& cx) {
  if (text::alltrim(ptext(cx, "lab_stat")) == "OK") return true;
  tell(cx, "Najpierw sprawdź status kasy");
  return false;
}

// Index 0 or the placeholder name "brak danych", as init_sc_fisk leaves them, means there is no
// record to send.
bool empty_panel(Context& cx) {
  return pnum(cx, "pole_indeks") == 0 ||
         text::left(text::alltrim(ptext(cx, "pole_nazwa")), 4) == "brak";
}

void write_error(Context& cx, const std::string& answer) {
  const std::string a = without_cr(answer);
  // Cuts two characters from each end of the answer; one of four characters or fewer gives an
  // empty text. The last character left then decides whether the daily report hint is added.
  std::string t = a.size() > 4 ? a.substr(2, a.size() - 4) : std::string();
  t = from_mazovia(cx, t);
  tell(cx, "Błąd zapisu rekordu towaru: " + t + "\r" +
               (!t.empty() && t.back() == '8' ? "Niezerowe totalizery, zrób raport dobowy" : ""));
}

// The register letter number of the panel's letter; -1 outside A … G.
int letter_number(Context& cx) {
  const std::string l = text::upper(text::alltrim(ptext(cx, "pole_stawka")));
  return l.size() == 1 && l[0] >= 'A' && l[0] <= 'G' ? l[0] - 'A' : -1;
}

// Builds the record write command from the panel. Amounts travel as whole numbers: price 2.50 goes
// as 250, quantity 1.5 as 1500. The letter number is not checked here, so callers must first make
// sure letter_number is not -1.
std::string plu_body(Context& cx) {
  std::string code = text::number_text(std::trunc(std::fabs(text::val(ptext(cx, "pole_kod")))), 0);
  // The code has at least 13 digits, filled with zeros on the left: 5901234 becomes 0000005901234.
  if (code.size() < 13) code = std::string(13 - code.size(), '0') + code;
  // The name is cut to 16 before conversion, while it is still in the program's own encoding, and
  // then trimmed.
  const std::string name = to_mazovia(cx, text::alltrim(text::left(ptext(cx, "pole_nazwa"), 16)));
  auto flag = [&](const char* n) { return pnum(cx, n) != 0 ? "1" : "0"; };
  return std::string("#p5") + kFe + "1" + kFe + whole(pnum(cx, "pole_indeks")) + "\t" + name +
         "\n" + code + "\n" + whole(pnum(cx, "pole_cena") * 100) + "\t" +
         whole(pnum(cx, "pole_ilosc") * 1000) + "\t" + whole(pnum(cx, "pole_wartosc") * 100) +
         "\t" + flag("ch_fix") + kFe + flag("ch_int") + kFe + "0" + kFe +
         std::to_string(letter_number(cx)) + kFe;
}

// A command to the register with the panel's gates; the answer in pole_wynik.
bool panel_command(Context& cx, int nrc, const std::string& body) {
  // Marked unknown first, so that each early return below leaves the gate shut.
  pset(cx, "lab_stat", Value("?"));
  if (!open_com(cx, nrc)) return false;
  const std::string answer = send_line(cx, body);
  pset(cx, "pole_wynik", Value(from_mazovia(cx, answer)));
  pset(cx, "pole_wynik2", Value(from_mazovia(cx, body)));
  if (!command_ok(answer)) {
    // The port is released before the message goes up, so it is not held while the operator reads.
    close_com(cx);
    write_error(cx, answer);
    return false;
  }
  close_com(cx);
  pset(cx, "lab_stat", Value("OK"));
  return true;
}

// Common entry check for calls that write or delete a record: status first, then range, then
// content. Index 3000 passes and 3001 does not; the caller supplies the text for an empty panel.
bool plu_gate(Context& cx, const char* empty_text) {
  if (!status_ok(cx)) return false;
  if (pnum(cx, "pole_indeks") > kMostPlu) {
    tell(cx, "Podany indeks towaru przekracza dopuszczalną wartość", kTooHigh);
    return false;
  }
  if (empty_panel(cx)) {
    tell(cx, empty_text, "Błąd");
    return false;
  }
  return true;
}

// A copy of the amounts read from the register. It is needed because get_spr zeroes the panel
// fields before clearing, while the booking and its reversal use the original figures.
struct Sale {
  double plu, qty, value;
};

// The remainder by 100 keeps the result at two digits for a four-digit year too: 1998 gives "98"
// and 7 gives "07".
std::string two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v % 100);
  return b;
}

// The receipt row of one PLU and its reservation of available stock.
bool book_sale(Context& cx, const Sale& sale, int rate, Date day, const std::string& receipt,
               uint32_t& rec) {
  store::Session& s = *cx.session;
  const DateTime now = cx.clock().now();
  if (!s.append_blank("PAR")) return false;
  // Handed to the caller before the fields are written, so that a row whose replace fails can
  // still be found and deleted.
  rec = s.recno("PAR");
  if (!s.replace("PAR", {{"sprzedawca", Value(ptext(cx, "has_user"))},
                         {"paragon", Value(receipt)},
                         {"indeks", Value(sale.plu, 0)},
                         {"cenabrt", Value(pnum(cx, "pole_cena"), 2)},
                         {"vat", Value(rate)},
                         {"ilosc", Value(sale.qty, 3)},
                         {"wartosc", Value(sale.value, 3)},
                         {"data", Value(day)},
                         {"data_rej", Value(now.date())},
                         {"godz_rej", Value(two(now.hour()) + ":" + two(now.minute()))},
                         {"time_rej", Value(now)}}))
    return false;
  // Goods without a stock row get one here, because the reservation below needs a current MG
  // record to change.
  if (!trade::seek_index(s, "MG", sale.plu)) {
    if (!s.append_blank("MG") || !s.replace("MG", {{"indeks", Value(sale.plu, 0)}})) return false;
  }
  // Lowers the available stock by the quantity sold; no lower limit is applied, so stan_dp may go
  // negative.
  return s.replace("MG", {{"stan_dp", Value(trade::num(s, "MG", "stan_dp") - sale.qty, 3)}});
}

void unbook_sale(Context& cx, const Sale& sale, uint32_t rec) {
  store::Session& s = *cx.session;
  // A rec of 0 means no PAR row was appended, so there is none to delete.
  if (rec && s.go(rec, "PAR")) s.delete_record("PAR");
  if (trade::seek_index(s, "MG", sale.plu))
    s.replace("MG", {{"stan_dp", Value(trade::num(s, "MG", "stan_dp") + sale.qty, 3)}});
}

}  // namespace

// The link lives in the context, so open_com, send_line and close_com work on the same port
// without passing it around.
RegisterLink& register_link(Context& cx) {
  return cx.slot<RegisterLink>();
}

// The body goes out as bytes (names already in Mazovia), so the check is
// taken over those bytes as they leave.
std::string register_frame(const std::string& body) {
  // The check starts at 255 and is XORed with the body's bytes, leaving out the ESC R in front.
  // For "$n", 0xFF ^ 0x24 ^ 0x6E gives 0xB5, which btoh turns into text. The bytes are read as
  // unsigned because a negative char would set the high bits of sum.
  int sum = 255;
  for (const unsigned char c : body) sum ^= c;
  return "\x1bR" + body + shell::lib::btoh(sum) + "\x1b\\";
}

bool open_com(Context& cx, int nrc) {
  RegisterLink& link = register_link(cx);
  // An earlier port is closed first, so the link holds one port at a time and the same device can
  // be opened again.
  close_com(cx);
  // A number other than 1 or 2 gives an empty device name; the loop is then skipped and the call
  // ends in the failure message.
  const std::string dev = nrc >= 1 && nrc <= 2 ? link.device_of[nrc] : std::string();
  // Ten attempts, counted down from 9 to 0, with a notice after each failed one.
  for (int left = 9; left >= 0 && !dev.empty(); --left) {
    auto port = std::make_unique<device::SerialPort>(cx.clock(), link.port_errors);
    if (port->open(dev, link.settings)) {
      // The port moves into the link after a successful open and not before, so a non-null
      // link.port means one that was opened.
      link.port = std::move(port);
      pset(cx, "glob_hnd", Value(1));
      return true;
    }
    if (cx.dialogs)
      cx.dialogs->notice(text::str(left, 2) + " - Próba otwarcia portu COM" + std::to_string(nrc),
                         1000);
  }
  pset(cx, "glob_hnd", Value(-1));
  tell(cx, "Brak komunikacji z kasą fiskalną");
  return false;
}

// May be called again when no port is open; get_spr relies on that after a broken scan that found
// no sales.
void close_com(Context& cx) {
  RegisterLink& link = register_link(cx);
  if (link.port) link.port->close();
  link.port.reset();
}

// Sends one frame and waits for a line up to CR, repeating when the write fails or no answer
// comes. A command accepts the first non-empty answer; a query also wants its own letter in upper
// case at offset 3, so "$b" waits for 'B'. With no open port the result is empty, which callers
// treat as a failed read.
std::string send_line(Context& cx, const std::string& body, int transmissions) {
  RegisterLink& link = register_link(cx);
  if (!link.port || body.empty()) return {};
  const bool query = body[0] == '$';
  const char letter = query && body.size() > 1
                          ? static_cast<char>(std::toupper(static_cast<unsigned char>(body[1])))
                          : 0;
  const std::string frame = register_frame(body);
  for (int left = transmissions - 1; left >= 0; --left) {
    if (!link.port->write(frame)) continue;
    if (cx.dialogs) cx.dialogs->notice("czytanie danych " + std::to_string(left), 300);
    const device::ReadResult r = link.port->read_until("\r", 254, link.answer_timeout_ms);
    if (r.bytes.empty()) continue;
    if (!query) return r.bytes;
    if (r.bytes.size() >= 4 && r.bytes[3] == letter) return r.bytes;
    // The last attempt returns even an answer with the wrong letter, so the caller can show the
    // register's error text; callers must therefore check the answer themselves.
    if (left == 0) return r.bytes;
  }
  return {};
}

// Resets the panel to "no data". The texts matter: "brak danych" is what empty_panel recognises as
// no record, and "?" in lab_stat keeps the gated operations shut.
void init_sc_fisk(Context& cx) {
  pset(cx, "lab_stat", Value("?"));
  for (int i = 1; i <= 5; ++i) pset(cx, "pole_line" + std::to_string(i), Value("brak danych"));
  for (int i = 1; i <= 7; ++i) {
    pset(cx, "pole_st" + std::to_string(i), Value("brak danych"));
    pset(cx, "pole_t" + std::to_string(i), Value("brak danych"));
    pset(cx, "pole_stv" + std::to_string(i), Value(0));
  }
  pset(cx, "pole_czas", Value(""));
  pset(cx, "pole_indeks", Value(0));
  pset(cx, "pole_nazwa", Value("brak danych"));
  pset(cx, "pole_kod", Value(""));
  pset(cx, "pole_cena", Value(0.0, 2));
  pset(cx, "pole_stawka", Value("A"));
  pset(cx, "pole_ilosc", Value(0.0, 3));
  pset(cx, "pole_wartosc", Value(0.0, 2));
  pset(cx, "ch_fix", Value(0));
  pset(cx, "ch_int", Value(0));
  pset(cx, "pole_next", Value(0));
}

// Asks for header, clock, tax rates and totalisers in turn over one open port. The first bad
// answer ends the check with lab_stat still "?"; fields filled by earlier queries keep their
// values.
bool check_dr_fisk(Context& cx, int nrc) {
  init_sc_fisk(cx);
  if (!open_com(cx, nrc)) return false;
  struct Query {
    const char* body;
    const char* error;
  };
  const Query queries[] = {{"$n", "Błąd odczytu nagłówka: "},
                           {"$c", "Błąd odczytu daty i godziny: "},
                           {"$s", "Błąd odczytu stawek VAT: "},
                           {"$t", "Błąd odczytu totalizerów: "}};
  for (const Query& q : queries) {
    const std::string answer = without_cr(send_line(cx, q.body));
    if (answer.empty() || is_error(answer) ||
        answer[3] != std::toupper(static_cast<unsigned char>(q.body[1]))) {
      close_com(cx);
      tell(cx, q.error + from_mazovia(cx, answer.size() > 2 ? answer.substr(2) : ""));
      return false;
    }
    pset(cx, "pole_wynik", Value(from_mazovia(cx, answer)));
    // Drops ESC, R, '$' and the letter, so the data starts at offset 4.
    const std::string data = answer.substr(4);
    switch (q.body[1]) {
      case 'n': {
        const std::vector<std::string> f = split(data, std::string("\n") + kFe);
        // The five lines shown are fields 6 to 10 of the answer; a missing one becomes blank.
        for (int i = 0; i < 5; ++i)
          pset(cx, "pole_line" + std::to_string(i + 1),
               Value(f.size() > static_cast<size_t>(5 + i) ? from_mazovia(cx, f[5 + i]) : ""));
        break;
      }
      case 'c': {
        std::vector<std::string> f = split(data, std::string(1, kFe));
        // A short answer is filled up with empty fields, so that f[0] to f[5] can be read below; a
        // longer one is not cut.
        f.resize(std::max<size_t>(f.size(), 6));
        pset(cx, "pole_czas",
             Value("Zegar: " + f[0] + "-" + f[1] + "-" + f[2] + "   " + f[3] + ":" + f[4] + ":" +
                   f[5]));
        break;
      }
      case 's': {
        // A rate is a run of digits in hundredths of a percent: 2200 gives 22. The values 100 and
        // 101 are markers, so 10000 shows as exempt and 10100 as inactive. pole_st gets the text,
        // pole_stv the rounded number that vat_lit and lit_vat work with. Runs after the seventh
        // are ignored.
        int n = 0;
        std::string run;
        auto take = [&] {
          if (run.empty() || n >= 7) return;
          const double rate = text::val(run) / 100;
          const int held = static_cast<int>(text::round_half(rate, 0));
          ++n;
          pset(cx, "pole_st" + std::to_string(n),
               Value(held == 100   ? std::string("zwolniona")
                     : held == 101 ? std::string("stawka nieaktywna")
                                   : text::number_text(rate, 2)));
          pset(cx, "pole_stv" + std::to_string(n), Value(held));
        };
        for (char c : data) {
          if (std::isdigit(static_cast<unsigned char>(c))) {
            run += c;
          } else {
            take();
            run.clear();
          }
        }
        // Takes a run that reaches the end of the data with no separator after it.
        take();
        break;
      }
      case 't': {
        // Totals arrive in hundredths, so 12345 is shown as 123.45. Totals absent from the answer
        // keep the "brak danych" set at the start.
        const std::vector<std::string> f = split(data, "\t");
        for (size_t i = 0; i < 7 && i < f.size(); ++i)
          pset(cx, "pole_t" + std::to_string(i + 1),
               Value(text::number_text(text::val(f[i]) / 100, 2)));
        break;
      }
    }
  }
  close_com(cx);
  pset(cx, "lab_stat", Value("OK"));
  return true;
}

// Both checks come before the first write, so a rejected answer leaves the panel as it was; a
// caller that must not see the previous record has to reset it, as pob_tow does. Prices and values
// are divided by 100 and quantities by 1000, the reverse of plu_body.
bool reco_tow(Context& cx, const std::string& raw) {
  const std::string answer = without_cr(raw);
  if (!is_plu_answer(answer)) return false;
  std::vector<std::string> f = split(answer.substr(4), std::string("\t\n") + kFe);
  if (f.size() < 11) return false;
  pset(cx, "pole_nazwa", Value(from_mazovia(cx, f[0])));
  pset(cx, "pole_kod", Value(f[1]));
  pset(cx, "pole_cena", Value(text::val(f[2]) / 100, 2));
  pset(cx, "pole_ilosc", Value(text::val(f[3]) / 1000, 3));
  pset(cx, "pole_wartosc", Value(text::val(f[4]) / 100, 2));
  pset(cx, "ch_fix", Value(static_cast<int>(text::val(f[5]))));
  pset(cx, "ch_int", Value(static_cast<int>(text::val(f[6]))));
  // Field 7 is skipped. The letter number runs from 0 to 6, so 2 gives "C"; anything else gives an
  // empty letter, which letter_number and lit_vat both refuse.
  const int l = static_cast<int>(text::val(f[8]));
  pset(cx, "pole_stawka",
       Value(l >= 0 && l <= 6 ? std::string(1, static_cast<char>('A' + l)) : ""));
  pset(cx, "pole_indeks", Value(text::val(f[9]), 0));
  // The index to ask for next; 0 ends the chain of records.
  pset(cx, "pole_next", Value(text::val(f[10]), 0));
  return true;
}

bool pok_next_fisk(Context& cx, int nrc, double plu) {
  if (!status_ok(cx)) return false;
  if (plu > kMostPlu) {
    tell(cx, "Podany indeks początkowy przekracza dopuszczalną wartość", kTooHigh);
    return false;
  }
  pset(cx, "lab_stat", Value("?"));
  if (!open_com(cx, nrc)) return false;
  const std::string answer = send_line(cx, "$b" + whole(plu) + "\t");
  if (!reco_tow(cx, answer)) {
    close_com(cx);
    const std::string a = without_cr(answer);
    tell(cx, "Błąd odczytu rekordu towaru: " + from_mazovia(cx, a.size() > 2 ? a.substr(2) : ""));
    // After a failed read the next step starts again from index 0.
    pset(cx, "pole_next", Value(0));
    return false;
  }
  pset(cx, "pole_wynik", Value(from_mazovia(cx, without_cr(answer))));
  close_com(cx);
  pset(cx, "lab_stat", Value("OK"));
  return true;
}

bool upd_rekt_fisk(Context& cx, int nrc) {
  if (!plu_gate(cx, "Błędne dane do zapisania w kasie")) return false;
  // A blank letter, as vat_lit gives for a rate the register lacks, stops here, before plu_body
  // could send -1.
  if (letter_number(cx) < 0) {
    tell(cx, "Błędne dane do zapisania w kasie", "Błąd");
    return false;
  }
  return panel_command(cx, nrc, plu_body(cx));
}

bool del_rekt_fisk(Context& cx, int nrc) {
  if (!plu_gate(cx, "Błędne dane, znajdź towar do skasowania")) return false;
  const bool done =
      panel_command(cx, nrc, std::string("#d5") + kFe + whole(pnum(cx, "pole_indeks")) + "\t");
  // The old next index belonged to the deleted record's place in the chain, so stepping starts
  // from 0 again.
  if (done) pset(cx, "pole_next", Value(0));
  return done;
}

bool upd_rekk_fisk(Context& cx, int nrc) {
  if (!plu_gate(cx, "Błędne dane do zapisania w kasie")) return false;
  const std::string key = text::upper(text::alltrim(ptext(cx, "pole_klawisz")));
  if (key.size() != 1 || key[0] < 'A' || key[0] > 'Z') {
    tell(cx, "Dostępne klawisz od 'A' do 'Z', wybierz inny", "Błędny klawisz skrótu");
    return false;
  }
  // Keys are numbered from 1: 'A' is 1, 'C' is 3 and 'Z' is 26.
  return panel_command(cx, nrc,
                       std::string("#p1") + kFe + "1" + kFe + std::to_string(key[0] - 'A' + 1) +
                           "\t" + whole(pnum(cx, "pole_indeks")) + "\t1000\t0" + kFe);
}

// Reads one record over a port that is already open. On failure the index returns to 0, so
// empty_panel is true and a following wys_tow refuses to send.
bool pob_tow(Context& cx, double plu) {
  pset(cx, "pole_indeks", Value(plu, 0));
  pset(cx, "pole_next", Value(plu, 0));
  if (reco_tow(cx, send_line(cx, "$b" + whole(plu) + "\t"))) return true;
  pset(cx, "pole_indeks", Value(0));
  pset(cx, "pole_next", Value(0));
  return false;
}

// Writes the panel's record over an open port with the same range, content and letter checks as
// upd_rekt_fisk, but without messages, for use inside the get_spr loop.
bool wys_tow(Context& cx) {
  if (pnum(cx, "pole_indeks") > kMostPlu || empty_panel(cx) || letter_number(cx) < 0) return false;
  return command_ok(send_line(cx, plu_body(cx)));
}

// Works in two passes: the first follows the chain and notes the indexes with sales, the second
// rereads, books and clears them one by one. True means that no sale was found or that all those
// found were registered.
bool get_spr(Context& cx, int nrc) {
  const Date today = cx.clock().today();
  const Date day = cx.vars->get("pole_data").date();
  // The day must be today or one of the three days before it.
  if (day.empty() || day > today || day < today.plus_days(-3)) {
    tell(cx, "Podaj rozsądną datę rejestracji sprzedaży", "Błędna data");
    return false;
  }
  if (!trade::is_open(*cx.session, "PAR") || !trade::is_open(*cx.session, "MG")) return false;
  if (!open_com(cx, nrc)) return false;
  std::vector<double> sold;
  pset(cx, "pole_indeks", Value(0));
  pset(cx, "pole_next", Value(0));
  double next = 0;
  do {
    // A failed read ends the scan and closes the port. Indexes already noted stay in the list, but
    // pob_tow then gets empty answers, so none of them is booked and the closing message reports
    // them as left over.
    if (!reco_tow(cx, send_line(cx, "$b" + whole(next) + "\t"))) {
      close_com(cx);
      break;
    }
    if (pnum(cx, "pole_ilosc") != 0 || pnum(cx, "pole_wartosc") != 0)
      sold.push_back(pnum(cx, "pole_indeks"));
    next = pnum(cx, "pole_next");
  } while (next != 0);
  if (sold.empty()) {
    close_com(cx);
    tell(cx, "Nie stwierdzono żadnej nowej sprzedaży", "Hm...");
    return true;
  }
  int y = 0, m = 0, d = 0;
  day.ymd(y, m, d);
  const DateTime now = cx.clock().now();
  // Twelve digits, the chosen day followed by the current time. It is computed once, so all rows
  // of this run share the number.
  const std::string receipt =
      two(y) + two(m) + two(d) + two(now.hour()) + two(now.minute()) + two(now.second());
  int registered = 0;
  for (double plu : sold) {
    if (!pob_tow(cx, plu)) continue;
    // What the register holds now is what gets booked and cleared.
    const Sale sale{plu, pnum(cx, "pole_ilosc"), pnum(cx, "pole_wartosc")};
    const auto rate = lit_vat(cx, ptext(cx, "pole_stawka"));
    // Tests whether there is a rate at all, not its value; a rate of 0 goes on to booking.
    if (!rate) continue;
    uint32_t rec = 0;
    if (!book_sale(cx, sale, *rate, day, receipt, rec)) {
      unbook_sale(cx, sale, rec);
      continue;
    }
    // Clearing means writing the whole record back with zero quantity and value; name, code, price
    // and letter are those pob_tow has just read, so they stay the same.
    pset(cx, "pole_ilosc", Value(0.0, 3));
    pset(cx, "pole_wartosc", Value(0.0, 2));
    bool cleared = wys_tow(cx);
    // An answer lost on the way back: the register itself tells whether it cleared.
    if (!cleared && pob_tow(cx, plu))
      cleared = pnum(cx, "pole_ilosc") == 0 && pnum(cx, "pole_wartosc") == 0;
    // The register number is written to the row last, after clearing is confirmed.
    if (cleared && cx.session->go(rec, "PAR") &&
        cx.session->replace("PAR", {{"kasa", Value(nrc)}})) {
      ++registered;
    } else {
      unbook_sale(cx, sale, rec);
    }
  }
  close_com(cx);
  if (registered < static_cast<int>(sold.size()))
    tell(cx,
         "Pozycji do zarejestrowania: " + std::to_string(sold.size()) + "  Zarejestrowano:" +
             std::to_string(registered) + "\r\rPowtórz rejestrację pozostałych towarów",
         "Wystąpiły problemy z rejestracją");
  else
    tell(cx,
         "Cała sprzedaż została przesłana do komputera, w wolnej chwili dokonaj ostatecznej "
         "rejestracji",
         "Gotowe...");
  return registered == static_cast<int>(sold.size());
}

// Returns the first match, so when two letters hold the same rate the earlier one wins. With
// pole_stv2 at 8, rate 8 gives "B".
std::string vat_lit(Context& cx, int rate) {
  const int wanted = rate < 0 ? 100 : rate;
  for (int i = 1; i <= 7; ++i)
    if (pnum(cx, "pole_stv" + std::to_string(i)) == wanted)
      return std::string(1, static_cast<char>('A' + i - 1));
  return {};
}

std::optional<int> lit_vat(Context& cx, const std::string& letter) {
  const std::string l = text::upper(text::alltrim(letter));
  if (l.size() != 1 || l[0] < 'A' || l[0] > 'G') return std::nullopt;
  // The letter picks the field by its place, so "C" reads pole_stv3. The value is the whole-number
  // rate stored by check_dr_fisk.
  const int v = static_cast<int>(pnum(cx, "pole_stv" + std::to_string(l[0] - 'A' + 1)));
  if (v == 100) return -1;
  if (v == 101) return -2;
  return v;
}

void pos_perf(Context& cx) {
  const std::string rights = ptext(cx, "has_status");
  // Either letter anywhere in the rights text is enough.
  if (rights.find('A') == std::string::npos && rights.find('K') == std::string::npos) {
    tell(cx, "Wciśnij ENTER i...", "BRAK UPRAWNIEŃ");
    return;
  }
  // Created on first need, since the adopt call below uses it.
  if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
  PosPerfWindow panel(cx);
  cx.windows->adopt(&panel);
  panel.exec_modal();
}

}  // namespace qel::pos
