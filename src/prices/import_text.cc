// Readers of the delimited and fixed-width supplier formats.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "prices/import_run.h"
#include "prices/price_text.h"
#include "shell/lib/letters.h"

namespace qel::prices::detail {
namespace {

using trade::r2;

// Fixed-width columns come filled with spaces, so a text of spaces alone counts as empty.
bool blank(const std::string& s) {
  return text::alltrim(s).empty();
}

double number(const std::string& s) {
  return text::val(text::alltrim(s));
}

// A T group's category: its first three characters in plain Latin capitals.
std::string category(const std::string& group) {
  return text::upper(shell::lib::cnv_pl(text::left(group, 3), "W", "N"));
}

}  // namespace

// Reads tab-separated lines, with columns counted from 1. run.row has to come before num, put and
// update, as these work on the list row it found or added.
void import_t(ImportRun& run, const std::vector<std::string>& lines) {
  long left = static_cast<long>(lines.size());
  for (const std::string& line : lines) {
    run.progress(left--);
    auto c = split(line, '\t');
    const std::string code = column(c, 2, 20);
    const std::string grp_text = column(c, 3, 10);
    // The list keeps two characters of the group and category() three: ABCD gives AB for the row
    // and ABC for price_row.
    const std::string group = text::upper(text::left(grp_text, 2));
    const std::string name = column(c, 4, 50);
    const double retail = price_number(column(c, 8, 12), PriceText::OneBlank);
    const double purchase = price_number(column(c, 11, 12), PriceText::OneBlank);
    if (!run.row(code)) continue;
    // The whole field list is built before put() writes it, so cena_old receives the price the row
    // held until now, though cena_d is set in the same call.
    run.put({{"flaga", Value(" ")},
             {"cena_old", Value(run.num("cena_d"))},
             {"cena_d", Value(retail)},
             {"cena", Value(retail)},
             {"vat", Value(run.vat(), 0)},
             {"grupa", Value(group)},
             {"cena_z", Value(purchase)},
             {"nazwa", Value(name)}});
    run.update(price_row("T", code, name, retail, run.vat(), category(grp_text), group), {});
  }
}

// Besides the list rows this format carries group discounts and substitutes, which are passed on
// through the run.
void import_i(ImportRun& run, const std::vector<std::string>& lines) {
  long left = static_cast<long>(lines.size());
  for (const std::string& line : lines) {
    run.progress(left--);
    auto c = split(line, '\t');
    // The first four characters of the column are not part of the code: ABCD12345 gives 12345.
    const std::string code = cut(column(c, 1, 30), 5, 20);
    const std::string name = column(c, 2, 50);
    const std::string letter = text::upper(column(c, 3, 1));
    // A letter outside A..Z names no group: the row keeps an empty one.
    std::string group;
    // A is 01, C is 67 - 64 = 03 and Z is 26. The size test keeps out an empty column and letters
    // that take more than one byte in UTF-8.
    if (letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z')
      group = text::pad_left(std::to_string(letter[0] - 64), 2, '0');
    std::string disc = column(c, 4, 10);
    // The discount may come as 25%, and the sign has to go before the number is read.
    disc.erase(std::remove(disc.begin(), disc.end(), '%'), disc.end());
    const double discount = price_number(disc);
    const double purchase = price_number(column(c, 5, 12));
    const double net = price_number(column(c, 6, 12));
    const std::string sub = text::alltrim(column(c, 8, 20));
    const double qty = number(column(c, 9, 10));
    // Done before the list row is looked up, so the group's discount is set even by a line whose
    // row is then skipped.
    if (!group.empty() && run.group(number(group))) run.group_discount(discount);
    if (!run.row(code)) continue;
    run.put({{"cena_old", Value(run.num("cena_d"))},
             {"cena_d", Value(net)},
             {"cena", Value(net)},
             {"vat", Value(run.vat(), 0)},
             {"grupa", Value(group)},
             {"cena_z", Value(purchase)},
             {"nazwa", Value(name)},
             {"pakow", Value(qty, 0)}});
    RowContext rc;
    rc.cn_d = net;
    rc.cn_t = purchase;
    run.update(price_row("I", code, name, net, run.vat()), rc);
    // A substitute is passed on only when both codes are there.
    if (!sub.empty() && !blank(code)) run.substitute(code, sub);
  }
}

// The cleaned lines go through a work file of this run's own, so that two
// stations importing at once never read each other's lines.
void import_n(ImportRun& run, const std::vector<std::string>& lines) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // mkstemp writes the unique name over the X characters, so from then on tmpl holds the path of
  // the file it created.
  std::string tmpl = (fs::temp_directory_path(ec) / "qel_cen_XXXXXX").string();
  int fd = mkstemp(tmpl.data());
  if (fd < 0) return;
  {
    // The inner block closes the stream, and so flushes it, before read_lines opens the same file.
    std::ofstream out(tmpl, std::ios::binary | std::ios::trunc);
    for (std::string line : lines) {
      line = text::left(line, 250);
      // Quotes become blanks instead of being removed, so the other characters keep their places.
      for (char& ch : line)
        if (ch == '"' || ch == '\'') ch = ' ';
      // Written back in Windows-1250, because that is the encoding read_lines expects.
      out << text::from_utf8(line, text::CodePage::Win1250) << "\r\n";
    }
  }
  ::close(fd);
  std::vector<std::string> cleaned;
  read_lines(run.cx(), tmpl, cleaned);
  // With an error code passed, a failed removal does not throw and the import goes on.
  fs::remove(tmpl, ec);
  long left = static_cast<long>(cleaned.size());
  for (const std::string& line : cleaned) {
    run.progress(left--);
    auto c = split(line, '\t');
    const std::string group = column(c, 1, 2);
    const std::string code = column(c, 2, 20);
    const std::string name = column(c, 3, 50);
    const double price = price_number(column(c, 4, 20), PriceText::NoSigns);
    const double discount = price_number(column(c, 5, 10), PriceText::NoSigns);
    // Headings and lines without a code or a price are passed over before a list row could be
    // added for them.
    if (blank(code) || price == 0) continue;
    // The purchase price is the list price less the discount: 80 at 25 percent gives 80 * 75 / 100
    // = 60.
    const double purchase = r2(price * (100 - discount) / 100);
    if (!run.row(code)) continue;
    run.put({{"nazwa", Value(name)},
             {"vat", Value(run.vat(), 0)},
             {"cena_old", Value(run.num("cena_d"))},
             {"cena_d", Value(price)},
             {"cena", Value(price)},
             {"grupa", Value(group)},
             {"cena_z", Value(purchase)}});
    RowContext rc;
    rc.grr = group;
    rc.cn_d = price;
    rc.cn_t = purchase;
    run.update(price_row("N", code, name, price, run.vat()), rc);
  }
}

// Z and M lines share the same columns. Only Z also sets the current price, the VAT rate and the
// time of the price; only M takes its group from the list row.
void import_zm(ImportRun& run, const std::vector<std::string>& lines) {
  const bool z = run.list().frm == "Z";
  long left = static_cast<long>(lines.size());
  for (const std::string& line : lines) {
    run.progress(left--);
    const std::string stamp = cut(line, 1, 19);
    const std::string code = cut(line, 23, 12);
    const std::string name = cut(line, 36, 25);
    const double retail = number(cut(line, 62, 11));
    const double purchase = number(cut(line, 74, 11));
    // One price is enough to keep a line; it is dropped only when both are zero.
    if (retail == 0 && purchase == 0) continue;
    if (!run.row(code)) continue;
    trade::Fields f = {{"nazwa", Value(name)},
                       {"cena_old", Value(run.num("cena_d"))},
                       {"cena_t", Value(purchase)},
                       {"cena_d", Value(retail)}};
    if (z) {
      f.emplace_back("cena", Value(retail));
      f.emplace_back("vat", Value(run.vat(), 0));
      DateTime t;
      // If the first ten characters are not a date, the time stays empty and is still written that
      // way.
      if (auto d = text::ctod(text::left(stamp, 10))) {
        int h = 0, m = 0, sec = 0;
        // Parts that are missing stay zero: 14:30 gives 14 * 3600 + 30 * 60 = 52200 seconds,
        // stored as 52200000 milliseconds.
        std::sscanf(cut(stamp, 12, 8).c_str(), "%d:%d:%d", &h, &m, &sec);
        t = DateTime(*d, (h * 3600 + m * 60 + sec) * 1000LL);
      }
      f.emplace_back("time_cen", Value(t));
    }
    run.put(f);
    RowContext rc;
    rc.cn_d = retail;
    rc.cn_t = purchase;
    // M files bring no group: the row's own stays what the goods cards get.
    if (!z) rc.grr = run.txt("grupa");
    run.update(price_row(run.list().frm, code, name, retail, run.vat()), rc);
  }
}

// The file brings the list price only; the purchase price is worked out from the discount kept for
// the group.
void import_e(ImportRun& run, const std::vector<std::string>& lines) {
  long left = static_cast<long>(lines.size());
  for (const std::string& line : lines) {
    run.progress(left--);
    auto c = split(line, '\t');
    const std::string first = column(c, 1, 20);
    std::string flag = " ";
    std::string code = first;
    // A leading character that is not a digit is a flag and not part of the code: A12345 gives
    // flag A and code 12345, while 12345 keeps the blank flag.
    if (!first.empty() && !(first[0] >= '0' && first[0] <= '9')) {
      flag = text::left(first, 1);
      code = text::substr(first, 1);
    }
    const std::string name = column(c, 2, 50);
    const double price = price_number(column(c, 4, 12), PriceText::DigitsOnly);
    const std::string group = text::alltrim(column(c, 6, 10));
    double d = 0;
    // run.group leaves RAB_GR on the group's row, which is why its discount can be read right
    // after. Without such a row, as in a checking run, d stays 0 and the purchase price equals the
    // list price.
    if (run.group(number(group))) d = trade::num(run.s(), "RAB_GR", "rabat_1");
    const double purchase = r2(price * (100 - d) / 100);
    if (!run.row(code)) continue;
    run.put({{"flaga", Value(flag)},
             {"cena_old", Value(run.num("cena_d"))},
             {"cena_d", Value(price)},
             {"cena", Value(price)},
             {"vat", Value(run.vat(), 0)},
             {"grupa", Value(group)},
             {"cena_z", Value(purchase)},
             {"nazwa", Value(name)}});
    RowContext rc;
    rc.fl = flag;
    rc.grr = group;
    rc.cn_d = price;
    rc.cn_t = purchase;
    run.update(price_row("E", code, name, price, run.vat()), rc);
  }
}

void import_v(ImportRun& run, const std::vector<std::string>& lines) {
  long left = static_cast<long>(lines.size());
  for (const std::string& line : lines) {
    run.progress(left--);
    const std::string second = cut(line, 13, 8);
    // The code in columns 13 to 20 comes first; the one in columns 1 to 12 is used only when that
    // is blank.
    const std::string code = text::alltrim(blank(second) ? cut(line, 1, 12) : second);
    const double price = price_number(cut(line, 115, 10));
    if (code.empty() || price == 0) continue;
    const std::string name = cut(line, 21, 18);
    if (!run.row(code)) continue;
    // This format keeps its price in cena and does not write cena_d, so the old price is taken
    // from cena too.
    run.put({{"cena_old", Value(run.num("cena"))},
             {"nazwa", Value(name)},
             {"nazwa_eng", Value(cut(line, 39, 18))},
             {"cena", Value(price)},
             {"vat", Value(run.vat(), 0)},
             {"pakow_1", Value(number(cut(line, 98, 6)))},
             {"pakow_2", Value(number(cut(line, 104, 6)))},
             {"jedn_miary", Value(cut(line, 110, 5))},
             {"objetosc", Value(price_number(cut(line, 71, 11)))},
             {"waga", Value(number(cut(line, 82, 8)), 0)},
             {"grupa", Value(text::right(cut(line, 67, 4), 2))},
             {"grupa_fn", Value(cut(line, 61, 6))},
             {"grupa_prd", Value(text::right(cut(line, 57, 4), 2))},
             {"lokal", Value(cut(line, 90, 8))}});
    run.update(price_row("V", code, name, price, run.vat()), {});
  }
}

void import_d(ImportRun& run, const std::vector<std::string>& lines) {
  long read = 0;
  for (const std::string& line : lines) {
    run.progress(++read);
    // Columns 53 to 122 hold the group and the names; a line with nothing there is no goods line.
    if (blank(cut(line, 53, 70))) continue;
    const std::string flag = cut(line, 1, 1);
    std::string code;
    // Blanks inside the code are dropped as well: 12 345 6 becomes 123456.
    for (char ch : cut(line, 2, 18))
      if (ch != ' ') code += ch;
    // The prefix is added only where it is missing, so B with 123 gives B123 and B123 stays. For
    // flag Q, a code that begins with M is left alone too.
    if (flag == "B" && code.rfind("B", 0) != 0) code = "B" + code;
    if (flag == "Q" && code.rfind("Q", 0) != 0 && code.rfind("M", 0) != 0) code = "Q" + code;
    // The last two digits are the decimals: 0000012345 gives 123.45. The minimum price below is
    // read the same way.
    const double price = number(cut(line, 20, 10)) / 100;
    const std::string market = cut(line, 30, 6);
    const std::string group = cut(line, 53, 2);
    std::string name = cut(line, 55, 25);
    const std::string national = cut(line, 80, 25);
    // The national name stands in when the main one is blank.
    if (blank(name)) name = national;
    const double minp = number(cut(line, 186, 10)) / 100;
    if (!run.row(code)) continue;
    run.put({{"kod", Value(flag)},
             {"cena_old", Value(run.num("cena_d"))},
             {"cena_d", Value(price)},
             {"kod_market", Value(market)},
             {"kod_vat", Value(cut(line, 36, 2))},
             {"kod_miary", Value(cut(line, 38, 1))},
             {"pakow_1", Value(number(cut(line, 39, 7)) / 100)},
             {"indykator", Value(cut(line, 46, 1))},
             {"min_ord", Value(cut(line, 50, 1))},
             {"lock_ind", Value(cut(line, 51, 1))},
             {"grupa", Value(group)},
             {"nazwa", Value(name)},
             {"nazwa_brd", Value(national)},
             {"nazwa_eng", Value(cut(line, 105, 25))},
             {"ind_rel", Value(cut(line, 130, 1))},
             {"del_ind", Value(cut(line, 131, 1))},
             {"add_costs", Value(cut(line, 133, 3))},
             {"curr_code", Value(cut(line, 136, 1))},
             {"cust_no", Value(cut(line, 137, 8))},
             {"waga", Value(number(cut(line, 145, 6)) / 10)}});
    RowContext rc;
    rc.fl = flag;
    rc.st_mb = text::left(market, 1);
    rc.grr = group;
    // The line has one price, so both fields of the context take it.
    rc.cn_d = rc.cn_t = price;
    run.update(price_row("D", code, name, price, run.vat(), market, "", 0, minp), rc);
  }
}

void import_f(ImportRun& run, const std::vector<std::string>& lines) {
  long left = static_cast<long>(lines.size());
  for (const std::string& line : lines) {
    run.progress(left--);
    std::string code = text::rtrim(cut(line, 1, 13));
    std::string flag;
    // Only a code that fills all 13 characters is shortened. 12K4567890123 gives 4567890123 and
    // 1200K12345678 gives 12345678, both with flag K; 0001234567890 gives 1234567890 without a
    // flag. The 00K test must come before the 000 one, since 0000K12345678 fits both.
    if (text::length(code) == 13) {
      if (cut(code, 3, 1) == "K") {
        code = cut(code, 4, 10);
        flag = "K";
      } else if (cut(code, 3, 3) == "00K") {
        code = cut(code, 6, 8);
        flag = "K";
      } else if (code.rfind("000", 0) == 0) {
        code = cut(code, 4, 10);
      }
    }
    const std::string name = cut(line, 48, 20);
    const double net = number(cut(line, 18, 9)) / 100;
    // The rate comes from the line itself in tenths, 230 being 23 percent, and is used for the row
    // and for price_row in place of run.vat().
    const double vat = number(cut(line, 93, 3)) / 10;
    if (!run.row(code)) continue;
    run.put({{"kod", Value(flag)},
             {"model", Value(cut(line, 14, 3))},
             {"makro_fm", Value(cut(line, 17, 1))},
             {"cena", Value(net)},
             {"pakow", Value(number(cut(line, 34, 4)), 0)},
             {"cena_brt", Value(number(cut(line, 38, 9)) / 100)},
             {"nazwa", Value(name)},
             {"nazwa_brd", Value(cut(line, 68, 18))},
             {"family", Value(cut(line, 86, 4))},
             {"grupa_rab", Value(cut(line, 90, 1))},
             {"vat", Value(vat)}});
    run.update(price_row("F", code, name, net, vat), {});
  }
}

}  // namespace qel::prices::detail
