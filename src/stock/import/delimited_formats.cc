/*
 * Reads delimited item lists in several layouts and hands each usable row to add_line.
 * read_delimited_list picks the reader by the letter in ListEnv, and each reader gets its rows
 * from split_all with its own separator: tab, semicolon or bar. The semicolon reader also leaves
 * the document's number and date in mb_ variables. The bar reader is the one that looks items up
 * in CN and MG, may add a record to MG, and can report marked rows.
 */
#include "stock/import/delimited_formats.h"

#include <algorithm>

#include "platform/store/session.h"
#include "platform/store/transfer/delimited.h"
#include "platform/store/transfer/text_lines.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/text.h"
#include "trade/trade_env.h"

namespace qel::stock {

using trade::num;
using trade::txt;

namespace {

std::vector<std::vector<std::string>> split_all(std::string_view bytes, char sep) {
  std::vector<std::vector<std::string>> rows;
  const transfer::Delimiters d{sep, '"'};
  transfer::for_each_line(bytes, [&](std::string_view l) {
    std::vector<std::string> f = transfer::split_delimited(l, d);
    // Converted field by field after the split, so the separators are looked for in the file's own
    // bytes.
    for (std::string& v : f) v = text::to_utf8(v, text::CodePage::Win1250);
    rows.push_back(std::move(f));
    return true;
  });
  return rows;
}

// Rows may be shorter than the layout: a missing field reads as an empty text, and num_at makes 0
// of it.
std::string at(const std::vector<std::string>& f, size_t i, size_t width = 250) {
  return i < f.size() ? text::left(text::alltrim(f[i]), width) : std::string();
}
double num_at(const std::vector<std::string>& f, size_t i) {
  return text::val(at(f, i));
}

double basic_vat(Context& cx) {
  return trade::var_num(cx, "glob_vat_a", trade::var_num(cx, "glob_vat_A", 23));
}

void read_t(Context& cx, const ListEnv& env, std::string_view bytes) {
  for (const auto& f : split_all(bytes, '\t')) {
    const double il = shell::lib::vals(at(f, 2, 12));
    if (il == 0) continue;
    // The file has one price, which fills both cenaz and cenar.
    const double cena = trade::r2(shell::lib::vals(at(f, 3, 12)));
    add_line(cx, env,
             {{"kod_prod", Value(at(f, 0, 20))},
              {"nazwa", Value(at(f, 1, 50))},
              {"kod", Value(at(f, 4, 1))},
              {"cenaz", Value(cena, 4)},
              {"cenar", Value(cena, 4)},
              {"ilosc", Value(trade::r2(il), 3)},
              {"vat", Value(basic_vat(cx), 0)}});
  }
}

// M and Z: the same fields, M with its line type first.
void read_mz(Context& cx, const ListEnv& env, std::string_view bytes) {
  const bool m = env.letter == 'M';
  // M has its line type in field 0, so every later field stands one place further than in Z: the
  // document number is field 1 in M and field 0 in Z.
  const size_t o = m ? 1 : 0;
  auto rows = split_all(bytes, ';');
  // The first row is a heading and must go before rows[0] is taken as data.
  if (!rows.empty()) rows.erase(rows.begin());
  if (!rows.empty()) {
    // Number and date come from the first data row and stand for the whole file. Without data rows
    // they are cleared, so those of an earlier import do not remain.
    trade::set_var(cx, "mb_dok", Value(at(rows[0], o, m ? 13 : 12)));
    trade::set_var(cx, "mb_dok_dat", Value(day_first_date(at(rows[0], o + 1))));
  } else {
    trade::set_var(cx, "mb_dok", Value(std::string()));
    trade::set_var(cx, "mb_dok_dat", Value(Date()));
  }
  trade::set_var(cx, "mb_termin", Value(Date()));
  trade::set_var(cx, "mb_ktr", Value(env.dst, 0));
  for (const auto& f : rows) {
    // In M only rows of type "D" are item lines.
    if (m && at(f, 0, 1) != "D") continue;
    add_line(cx, env,
             {{"nazwa", Value(shell::lib::no_krop(at(f, o + 3, 50)))},
              {"kod_prod", Value(shell::lib::del_znak(at(f, o + 2, 20), "-"))},
              {"cenaz", Value(trade::r2(num_at(f, o + 7)), 4)},
              {"cenas", Value(trade::r2(num_at(f, o + 5)), 4)},
              {"ilosc", Value(trade::r3(num_at(f, o + 4)), 3)},
              {"vat", Value(basic_vat(cx), 0)}});
  }
}

// With `issue` set the rows are checked against the stock, and the result says whether any was
// marked "X".
bool read_list(Context& cx, const ListEnv& env, std::string_view bytes, bool issue) {
  store::Session& s = *cx.session;
  bool marked = false;
  for (const auto& f : split_all(bytes, '|')) {
    double ind = num_at(f, 0);
    std::string kod = at(f, 1, 20);
    const double il = trade::r3(num_at(f, 2));
    if (kod.empty() && il == 0 && ind == 0) continue;
    std::string jm = at(f, 3, 6), nazwa = at(f, 7, 50);
    double cena = trade::r3(num_at(f, 6)), stan = 0, stan_dp = 0;
    // An index in the file wins over the code, which is then replaced by the one in CN. Without an
    // index the code is looked up, and an unknown code leaves the index 0.
    if (ind != 0) {
      if (trade::seek_index(s, "CN", ind)) kod = text::rtrim(txt(s, "CN", "kod_prod"));
    } else if (!kod.empty() &&
               trade::seek_in(s, "CN", 2, Value(text::pad_right(text::upper(kod), 20)))) {
      ind = num(s, "CN", "indeks");
    }
    if (ind != 0) {
      if (!trade::seek_index(s, "MG", ind)) {
        // An item without a stock record gets one here, so that the reads of MG below stand on its
        // own record.
        s.append_blank("MG");
        s.replace("MG", {{"indeks", Value(ind, 0)}});
      }
      if (issue) {
        const double st = num(s, "MG", "stan");
        // An issue ignores the file's price and takes the average cost: stan_wz 50 over stan 4
        // gives 12.5. With a stock of 0 the recorded purchase price is used.
        cena = trade::r3(st != 0 ? num(s, "MG", "stan_wz") / st : num(s, "MG", "cenaz"));
      }
      stan = num(s, "MG", "stan");
      stan_dp = num(s, "MG", "stan_dp");
      if (trade::seek_index(s, "CN", ind)) {
        // Name and unit from the file are kept; CN only fills in what the file left empty.
        if (nazwa.empty()) nazwa = text::rtrim(txt(s, "CN", "nazwa"));
        if (jm.empty()) jm = text::rtrim(txt(s, "CN", "jedn_miary"));
      }
    }
    // The smaller of the two stocks is the limit: issuing 5 with stan 8 and stan_dp 3 is marked,
    // issuing 3 is not. An item CN does not know is marked as well.
    const bool x =
        issue && (ind == 0 || !trade::seek_index(s, "CN", ind) || il > std::min(stan, stan_dp));
    marked = marked || x;
    add_line(cx, env,
             {{"indeks", Value(ind, 0)},
              {"nazwa", Value(nazwa)},
              {"kod_prod", Value(kod)},
              {"cenaz", Value(cena, 4)},
              {"cenar", Value(cena, 4)},
              {"jedn_miary", Value(text::left(jm, 3))},
              {"ilosc", Value(il, 3)},
              {"stan", Value(stan, 3)},
              {"stan_dp", Value(stan_dp, 3)},
              {"status", Value(issue ? (x ? "X" : "") : "")}});
  }
  return marked;
}

}  // namespace

Date day_first_date(std::string_view t) {
  const std::string d = text::alltrim(t);
  // "05.03.2024" is read by position: day at 0, month at 3, year at 6. The separators are not
  // looked at, and a shorter text gives an empty date.
  if (d.size() < 10) return Date();
  return Date::from_ymd(int(text::val(d.substr(6, 4))), int(text::val(d.substr(3, 2))),
                        int(text::val(d.substr(0, 2))))
      .value_or(Date());
}

bool read_delimited_list(Context& cx, const ListEnv& env, std::string_view bytes, bool issue) {
  switch (env.letter) {
    case 'T':
      read_t(cx, env, bytes);
      return false;
    case 'M':
    case 'Z':
      read_mz(cx, env, bytes);
      return false;
    case '-':
      return read_list(cx, env, bytes, issue);
    // An unknown letter adds no lines and reports none marked.
    default:
      return false;
  }
}

}  // namespace qel::stock
