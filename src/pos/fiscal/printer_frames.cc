/*
 * Builds a whole print job as one string of frames and sends it with a single send_fiscal_job
 * call. fisk_fak checks the mode and target, then picks a report or a receipt by lp_fisk.
 * receipt() settles the lines first, summing them where needed, then computes gross amounts and
 * takes off the advance, and only then writes frames, so a receipt found to be void produces no
 * output. Its line amounts and closing total come from the same rounded values and therefore
 * agree.
 */
#include "pos/fiscal/printer_frames.h"

#include <cstdio>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"
#include "pos/fiscal/fiscal_output.h"
#include "shell/lib/fiscal_sum.h"
#include "shell/lib/letters.h"
#include "shell/lib/text.h"

namespace qel::pos {
namespace {

constexpr char kDc2 = 18;
const std::string kCr = "\r";

// Seven integer digits and two decimals at most, as the printer reads them.
std::string amount(double v) {
  return text::alltrim(text::str(v, 11, 2));
}

std::string cashier_mark(const Context& cx) {
  const std::string first = text::left(text::alltrim(vars::var_text(cx, "has_imie")), 1);
  const std::string last = text::left(text::alltrim(vars::var_text(cx, "has_nazwisko")), 1);
  // The trailing dots fill up for a missing name: initials A and B give "A.B", A alone gives
  // "A..", and no name gives "...".
  return printer_text(cx, text::left(first + "." + last + "...", 3));
}

std::string line_frame(int n, const std::string& name, const std::string& letter, double gross) {
  char no[8];
  std::snprintf(no, sizeof no, "%02d", n % 100);
  // The line goes out as one piece whose price and value are both the line's gross amount. The
  // real quantity appears only as text, in the tail of the name.
  const std::string g = amount(gross);
  return fiscal_frame(std::string(no) + "$l" + name + kCr + text::pad_right("x1.0", 16) + kCr +
                      letter + "/" + g + "/" + g + "/");
}

// yy;mm;dd;yy;mm;dd#o from the two ten-character days of the description.
std::string periodic_body(std::string_view description) {
  const std::string d = text::pad_right(description, 20);
  // Offsets count from 0: within a day, 2 is the short year, 5 the month and 8 the day of the
  // month; the second day adds 10. Padding to 20 keeps the offsets valid for a short description.
  auto part = [&](size_t from) { return text::substr(d, from, 2); };
  return part(2) + ";" + part(5) + ";" + part(8) + ";" + part(12) + ";" + part(15) + ";" +
         part(18) + "#o";
}

std::string receipt(Context& cx, std::vector<FiscalLine> lines, const std::string& description,
                    double advance, bool& nothing) {
  nothing = false;
  if (wants_summing(cx, lines, advance) || lines.size() > kMostFrameLines) {
    const double net = sum_per_rate(lines, description);
    // Written back before the sign is tested, so tb_fisk holds the summed lines even when nothing
    // is printed.
    write_fiscal_lines(cx, lines);
    if (net < 0) {
      nothing = true;
      return {};
    }
  }
  std::vector<double> gross;
  double gross_total = 0;
  for (const FiscalLine& l : lines) {
    const double net = text::round_half(l.qty * l.price, 2);
    // Exempt and non-taxable rates are negative codes, not percentages, so they must not enter the
    // formula. For 3 x 1.99 at 23 the net is 5.97, the VAT 1.37 and the gross 7.34.
    const double vat = l.rate > 0 ? text::round_half(net * l.rate / 100, 2) : 0;
    gross.push_back(text::round_half(net + vat, 2));
    gross_total = text::round_half(gross_total + gross.back(), 2);
  }
  // The advance is set against what the customer pays, the gross total.
  if (advance > 0 && gross_total <= advance) {
    nothing = true;
    return {};
  }
  const int taker = deduct_advance(lines, gross, basic_rate(cx), advance);

  const std::string opis = printer_text(cx, description);
  std::string out = fiscal_frame("0$e", true);
  out += fiscal_frame("0;3$h " + kCr + text::pad_right(opis, 40) + kCr + " " + kCr);
  double total = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const FiscalLine& l = lines[i];
    const std::string name = text::pad_right(printer_text(cx, l.text), 40);
    // Without a line to take the advance, taker is -1, which equals no index, and the lines show
    // their quantities.
    const std::string tail =
        static_cast<int>(i) == taker ? std::string(kAdvanceMark) : text::str(l.qty, 8, 2);
    out += line_frame(static_cast<int>(i) + 1, with_tail(name, tail), frame_letter(cx, l.rate),
                      gross[i]);
    total = text::round_half(total + gross[i], 2);
  }
  // The total can be below zero although the net sum was not: 100.00 at rate 0 and -95.00 at 23
  // leave 5.00 net but -16.85 gross.
  if (total > 0)
    out += fiscal_frame("1;0;3$e" + cashier_mark(cx) + kCr + opis + kCr + std::string(40, ' ') +
                        kCr + std::string(40, ' ') + kCr + "0/" + amount(total) + "/");
  else
    out += fiscal_frame("0$e");
  out += fiscal_frame("3$d", true);
  return out;
}

}  // namespace

std::string fiscal_frame(std::string_view body, bool dc2) {
  std::string f = dc2 ? std::string(1, kDc2) : std::string();
  // Only the body passes through cnv_fisk; DC2 and the escape sequences are put around its result.
  return f + "\x1bP" + shell::lib::cnv_fisk(body) + "\x1b\\\r\n";
}

std::string printer_text(const Context& cx, std::string_view s) {
  return text::alltrim(shell::lib::only_asc(shell::lib::cnv_pl(cx, s, "W", "N")));
}

std::string frame_letter(Context& cx, int rate) {
  const Date today = cx.clock().today();
  // An empty clock date counts as 2011 or later.
  const bool before_2011 = !today.empty() && today < *Date::from_ymd(2011, 1, 1);
  switch (rate) {
    case 19:
    case 12:
    case 9:
    case 8:
    case 7:
    case 6:
    case 5:
    case 4:
    case 3:
    case 2:
    case 0:
      // The rate becomes part of the variable name, 8 reading fisk_ks8. A rate without a case of
      // its own falls to the default.
      return vars::var_text(cx, "fisk_ks" + std::to_string(rate));
    case -1:
      return vars::var_text(cx, "fisk_kszw");
    case -2:
      return vars::var_text(cx, "fisk_ksnp");
    default:
      if (before_2011 && (rate == 24 || rate == 23 || rate == 22))
        return vars::var_text(cx, "fisk_ks22");
      return vars::var_text(cx, "fisk_ks23");
  }
}

bool fisk_fak(Context& cx, const std::string& description, double advance) {
  if (text::alltrim(vars::var_text(cx, "fisk_opc")) != "T") return false;
  const std::string target = text::alltrim(vars::var_text(cx, "fisk_d_name"));
  if (target.empty()) return false;
  const Value* lp = cx.vars->find("lp_fisk");
  const int n = lp ? static_cast<int>(lp->number()) : 0;
  std::string job;
  if (n == -1) {
    job = fiscal_frame("0#r", true);
  } else if (n == -2) {
    job = fiscal_frame(periodic_body(description), true);
  } else if (n > 0) {
    bool nothing = false;
    job = receipt(cx, read_fiscal_lines(cx), description, advance, nothing);
    // A void receipt counts as success, as does an lp_fisk of 0 or below -2, so false is left for
    // a wrong mode, no target or a refused job.
    if (nothing) return true;
  } else {
    return true;
  }
  return send_fiscal_job(cx, target, job);
}

}  // namespace qel::pos
