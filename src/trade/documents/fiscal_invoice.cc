/*
 * Turns sales lines or free items into receipt frames and sends them to a print queue or a port.
 * fak_fisk and par_fisk both build FiscalItem lists, fiscal_frames makes the complete frame
 * sequence from them, and send opens the destination, passes the frames on in order and ends the
 * job. The whole receipt is composed before anything is opened. stat_rozl stands apart and only
 * words the state of a payment.
 */
#include "trade/documents/fiscal_invoice.h"

#include <cstdio>

#include "platform/device/raw_output.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "shell/lib/fiscal_sum.h"
#include "shell/lib/letters.h"
#include "shell/lib/win_text.h"
#include "shell/services/state.h"
#include "shell/services/text_printout.h"

namespace qel::trade {
namespace {

constexpr char kDc2 = 18;
constexpr char kCr = 13;

// The check digits are those of the body in Windows-1250, as the printer
// receives a body whose letters are not reduced.
std::string frame(std::string_view body, bool dc2 = false) {
  // The sum starts at 255 and takes in each body byte by exclusive or, so a body "A" (65) gives
  // 190. DC2, the escape sequences and the digits themselves stay outside it.
  int sum = 255;
  for (const unsigned char c : shell::lib::win_bytes(body)) sum ^= c;
  std::string f = dc2 ? std::string(1, kDc2) : std::string();
  return f + "\x1bP" + std::string(body) + shell::lib::btoh(sum) + "\x1b\\";
}

// Cuts or pads to exactly n characters, as the fixed-width parts of a frame need.
std::string fit(std::string_view s, size_t n) {
  return text::pad_right(text::left(s, n), n);
}

std::string amount(double v) {
  return text::alltrim(text::str(v, 12, 2));
}

std::string first_letter(Context& cx, const char* name) {
  return text::left(text::alltrim(var_text(cx, name)), 1);
}

std::string cashier(Context& cx) {
  return first_letter(cx, "has_imie") + "." + first_letter(cx, "has_nazwisko");
}

// A letter setting; one the settings leave undeclared takes `fallback`'s.
std::string letter(Context& cx, const std::string& name, const char* fallback = nullptr) {
  // Only an undeclared setting falls back; one declared but empty is returned as it is. Without a
  // fallback the letter is "A".
  if (cx.vars && cx.vars->find(name)) return var_text(cx, name);
  return fallback ? var_text(cx, fallback) : std::string("A");
}

std::string fak_letter(Context& cx, double vat) {
  // The fraction is dropped, so 7.5 is looked up as 7. The negative codes -1 and -2 have letters
  // of their own.
  const int rate = static_cast<int>(vat);
  switch (rate) {
    case 19:
      return letter(cx, "std_ks19");
    case 12:
      return letter(cx, "std_ks12");
    case 8:
      return letter(cx, "std_ks8", "std_ks7");
    case 7:
      return letter(cx, "std_ks7");
    case 4:
      return letter(cx, "std_ks4");
    case 3:
      return letter(cx, "std_ks3");
    case 2:
      return letter(cx, "std_ks2");
    case 0:
      return letter(cx, "std_ks0");
    case -1:
      return letter(cx, "std_kszw");
    case -2:
      return letter(cx, "std_ksnp");
    default:
      return "A";
  }
}

double with_vat(double net, double vat) {
  // Zero and the negative rate codes add no tax: 100 at 23 gives 123, 100 at -1 stays 100.
  return r2(net + (vat > 0 ? net * vat / 100 : 0));
}

std::string plain(Context& cx, const std::string& s) {
  return text::alltrim(shell::lib::cnv_pl(cx, s, "W", "N"));
}

// Frames to the queue, or to the port when one is named; false when the
// port cannot be opened (reported).
bool open_destination(Context& cx, const std::string& port) {
  namespace sv = shell::services;
  if (port.empty()) {
    sv::select_queue(cx, text::alltrim(var_text(cx, "std_dr_fisk")));
    return true;
  }
  sv::State& st = sv::state(cx);
  // A fresh job, so nothing of an earlier printout's target or output carries over to the port.
  st.job = sv::PrintJob{};
  const auto dev = st.ports.device_of(port);
  if (!dev) {
    cx.errors().raise(err::kInvalidPath, "Brak portu " + port + ".", "SET PRINTER TO");
    return false;
  }
  st.job.out = device::raw_to_device(*dev, cx.errors());
  if (!st.job.out) return false;
  st.job.target = sv::PrintTarget::Port;
  return true;
}

void send(Context& cx, const std::string& port, const std::vector<std::string>& frames) {
  // With no destination nothing is sent and no job is ended.
  if (!open_destination(cx, port)) return;
  for (const std::string& f : frames) shell::services::ldr(cx, f);
  shell::services::stop_druk(cx);
}

bool fiscal_off(Context& cx) {
  return var_num(cx, "std_fisk") == 0;
}

}  // namespace

std::vector<std::string> fiscal_frames(const std::string& header, const std::string& cashier,
                                       const std::vector<FiscalItem>& items) {
  const std::string cr(1, kCr);
  std::vector<std::string> out;
  out.push_back(frame("0$e", true));
  out.push_back(frame("0;3$h " + cr + fit(header, 40) + cr + " " + cr));
  double total = 0;
  int n = 0;
  for (const FiscalItem& it : items) {
    const std::string g = amount(it.gross);
    char no[16];
    std::snprintf(no, sizeof no, "%02d", ++n % 100);
    // The frame states a quantity of one, with the gross value as both price and amount; fak_fisk
    // puts the real quantity into the text.
    out.push_back(frame(no + ("$l" + fit(it.text, 40)) + cr + fit("x1.00", 16) + cr + it.letter +
                        "/" + g + "/" + g + "/"));
    total += it.gross;
  }
  // Rounded once after the loop, which removes the binary residue of adding many amounts before
  // the sign is tested.
  total = r2(total);
  // A total of zero or less closes with the same body as the opening cancel frame, without cashier
  // or payment.
  if (total > 0)
    out.push_back(frame("1;0;3$e" + cashier + cr + header + cr + std::string(40, ' ') + cr +
                        std::string(40, ' ') + cr + "0/" + amount(total) + "/"));
  else
    out.push_back(frame("0$e"));
  out.push_back(frame("3$d", true));
  return out;
}

void fak_fisk(Context& cx, const std::string& brn, const std::string& line_op) {
  if (fiscal_off(cx)) return;
  store::Session& s = *cx.session;
  std::vector<FiscalItem> items;
  if (store::WorkArea* wa = s.area(s.area_of("FAK"))) {
    // The index order is switched off so that the lines print in record order, and is put back
    // after the loop.
    const int order = s.order_number(*wa);
    s.set_order(*wa, 0);
    for (s.go_top("FAK"); !s.eof("FAK"); s.skip(1, "FAK")) {
      const double il = num(s, "FAK", "ilosc");
      const double vat = num(s, "FAK", "vat");
      std::string t =
          fit(plain(cx, txt(s, "FAK", "kod")) + " " + plain(cx, txt(s, "FAK", "nazwa_1")), 40);
      // Thirty-two characters of text and a quantity eight wide fill the 40 of the item: 2.5 ends
      // the line as "    2.50".
      t = text::left(t, 32) + text::str(il, 8, 2);
      const double val = r2(il * num(s, "FAK", "cenar"));
      items.push_back({t, brn == "B" ? val : with_vat(val, vat), fak_letter(cx, vat)});
    }
    s.set_order(*wa, order);
  }
  const std::string tp = text::alltrim(var_text(cx, "std_tp_fisk", "W"));
  // "W", also the default for a missing setting, becomes an empty port name, which send takes as
  // the queue.
  send(cx, tp == "W" ? std::string() : tp, fiscal_frames(line_op, cashier(cx), items));
}

void par_fisk(Context& cx, const std::string& op1, double cf1, double vf1, const std::string& op2,
              double cf2, double vf2, const std::string& brn) {
  if (fiscal_off(cx)) return;
  // -999 in either second argument, or a zero price, means there is no second item. The choice of
  // letters below depends on this too.
  const bool two = cf2 != 0 && cf2 != -999 && vf2 != -999;
  auto gross = [&](double cf, double vf) { return brn == "B" ? cf : with_vat(cf, vf); };
  auto item_letter = [&](double vf) {
    if (two) {
      if (vf == 22) return letter(cx, "std_ksm22", "std_ks22");
      if (vf == 0 || vf == -1) return letter(cx, "std_ksm0", "std_ks0");
    } else {
      if (vf == 7) return letter(cx, "std_ks7");
      if (vf == 0) return letter(cx, "std_ks0");
      if (vf == -1) return letter(cx, "std_kszw");
    }
    return letter(cx, "std_ks22");
  };
  std::vector<FiscalItem> items = {{fit(op1, 40), gross(cf1, vf1), item_letter(vf1)}};
  if (two) items.push_back({fit(op2, 40), gross(cf2, vf2), item_letter(vf2)});
  // The empty port sends these receipts to the queue whatever std_tp_fisk holds.
  send(cx, {}, fiscal_frames(".", cashier(cx), items));
}

std::string stat_rozl(Context& cx, double kwt, double zpl, double dpl, Date ter) {
  // Rounding keeps a binary residue from showing as a debt: 100.10 paid as 50.05 and 50.05 leaves
  // exactly 0 and an empty text.
  const double rest = r2(kwt - (zpl + dpl));
  if (rest < 0) return "nadpłata !!!";
  if (rest == 0) return "";
  // Whole calendar days: due in three days gives 3, two days overdue gives -2, shown as 2.
  const int days = ter.jdn() - cx.clock().today().jdn();
  if (days > 0) return "termin mija za dni: " + std::to_string(days);
  if (days < 0) return "dni po terminie: " + std::to_string(-days);
  return "Termin mija dzisiaj";
}

}  // namespace qel::trade
