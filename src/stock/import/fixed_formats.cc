/*
 * Cuts purchase-list values out of fixed columns and hands the rows to add_line. A K file carries
 * a header line, which goes into the mb_* variables before its rows are read. An F file has none,
 * so check_f compares the invoice and address columns of its lines; read_f makes no such check
 * itself. Columns 115 to 122 tell the F documents apart, both in check_f and in dziel_f, which
 * writes one file per value found there.
 */
#include "stock/import/fixed_formats.h"

#include <fstream>
#include <iterator>
#include <map>

#include "platform/store/session.h"
#include "platform/store/transfer/text_lines.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "trade/trade_env.h"

namespace qel::stock {

using trade::num;
using trade::txt;

namespace {

std::string cut(const std::string& line, size_t from, size_t n) {  // columns from 1
  return text::substr(line, from - 1, n);
}
double ncut(const std::string& line, size_t from, size_t n) {
  return text::val(cut(line, from, n));
}

// glob_vat_a comes first, then glob_vat_A, then 23.
double basic_vat(Context& cx) {
  return trade::var_num(cx, "glob_vat_a", trade::var_num(cx, "glob_vat_A", 23));
}

Date short_date(const std::string& t) {  // YY.MM.DD of this century
  const std::string d = text::alltrim(t);
  // "25.03.21" is passed on as "2025.03.21"; a field that is not eight characters long after
  // trimming gives an empty date.
  if (d.size() != 8) return Date();
  return dotted_date("20" + d);
}

std::string lok_deal(const std::string& line) {
  return cut(line, 115, 8);
}

// Only letters, digits, "-" and "_" name a piece, so it stays in its folder.
std::string safe_piece(const std::string& v) {
  std::string out;
  for (char c : text::alltrim(v))
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
        c == '_')
      out += c;
  return out;
}

}  // namespace

void read_k(Context& cx, const ListEnv& env, const std::vector<std::string>& lines) {
  // The header is the second line. A shorter file gives a blank one, so values left from an
  // earlier list are overwritten.
  const std::string head = lines.size() > 1 ? lines[1] : std::string();
  trade::set_var(cx, "mb_dok", Value(cut(head, 65, 14)));
  trade::set_var(cx, "mb_dok_dat", Value(short_date(cut(head, 92, 8))));
  trade::set_var(cx, "mb_termin", Value(short_date(cut(head, 124, 8))));
  trade::set_var(cx, "mb_wal", Value("PLN"));
  for (size_t i = 3; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    const double il = ncut(l, 273, 11);
    const std::string kdk = text::alltrim(cut(l, 427, 15));
    // Rows with quantity 0 or a barcode of seven characters or fewer are passed over.
    if (il == 0 || text::length(kdk) <= 7) continue;
    add_line(cx, env,
             {{"nazwa", Value(cut(l, 36, 80))},
              {"kod_prod", Value(cut(l, 2, 12))},
              {"sww", Value(cut(l, 411, 16))},
              {"ilosc", Value(il, 3)},
              {"cenaz", Value(ncut(l, 297, 16), 4)},
              {"cenar", Value(ncut(l, 297, 16), 4)},
              {"cenas", Value(ncut(l, 284, 13), 4)},
              {"cenab", Value(ncut(l, 313, 16), 4)},
              {"vat", Value(ncut(l, 357, 9), 0)},
              {"dokument", Value(kdk)},
              {"seria", Value(cut(l, 398, 13))}});
  }
}

FCode f_code(const std::string& spec) {
  // Padding keeps the cuts below inside the string. "AB00K12345678" gives code "12345678" with
  // flag "K", "ABK1234567890" gives "1234567890" with "K", and "AB01234567890" gives "1234567890"
  // without a flag.
  const std::string s = text::pad_right(spec, 13);
  if (s.substr(2, 3) == "00K") return {text::rtrim(s.substr(5, 8)), "K"};
  return {text::rtrim(s.substr(3, 10)), s[2] == 'K' ? "K" : ""};
}

FCheck check_f(const std::vector<std::string>& lines, const std::string& adr, std::string& found) {
  if (lines.empty()) return FCheck::Ok;
  const std::string first = lok_deal(lines[0]);
  // The invoice test runs over the whole file before the address test, so a mixed file answers
  // SeveralInvoices and leaves `found` untouched.
  for (const std::string& l : lines)
    if (lok_deal(l) != first) return FCheck::SeveralInvoices;
  for (const std::string& l : lines)
    if (cut(l, 34, 2) != adr) {
      found = cut(l, 34, 2);
      return FCheck::OtherAddress;
    }
  return FCheck::Ok;
}

void read_f(Context& cx, const ListEnv& env, const std::vector<std::string>& lines) {
  store::Session& s = *cx.session;
  const bool list = trade::is_open(s, "CEN_ZEW");
  const std::string param = trade::var_text(cx, "std_param");
  const bool from_catalogue = param.size() >= 19 && param[18] == '1';
  for (const std::string& l : lines) {
    const FCode c = f_code(cut(l, 37, 13));
    // Both columns are in hundredths: 12345 is a price of 123.45, and 1500 a discount of 15
    // percent.
    const double cenn = ncut(l, 76, 10) / 100, rab = ncut(l, 90, 10) / 100;
    std::string name = "brak nazwy";
    if (list) {
      name.clear();
      // The catalogue name, when switched on, goes before the price list's; an empty name falls
      // through to the next source.
      if (from_catalogue &&
          trade::seek_in(s, "CN", 2, Value(text::pad_right(text::upper(c.code), 20))))
        name = text::rtrim(txt(s, "CN", "nazwa"));
      if (name.empty() && trade::seek_in(s, "CEN_ZEW", 1, Value(text::pad_right(c.code, 15))))
        name = text::rtrim(txt(s, "CEN_ZEW", "nazwa"));
      if (name.empty()) name = "brak nazwy w cenniku";
    }
    // The discount lowers the purchase price, while the markup is added to the undiscounted one:
    // 100 with discount 15 and narzut 25 gives cenaz 85 and cenas 125.
    add_line(cx, env,
             {{"kod_prod", Value(c.code)},
              {"kod", Value(c.flag)},
              {"nazwa", Value(name)},
              {"ilosc", Value(ncut(l, 58, 5), 3)},
              {"vat", Value(basic_vat(cx), 0)},
              {"cenaz", Value(trade::r2(cenn * (100 - rab) / 100), 4)},
              {"cenar", Value(trade::r2(cenn * (100 - rab) / 100), 4)},
              {"cenas", Value(trade::r2(cenn * (100 + env.narzut) / 100), 4)}});
  }
}

std::vector<std::filesystem::path> dziel_f(const std::filesystem::path& source) {
  std::error_code none;
  if (!std::filesystem::is_regular_file(source, none)) return {};
  std::ifstream in(source, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::vector<std::string> order;
  std::map<std::string, std::string> pieces;
  transfer::for_each_line(bytes, [&](std::string_view raw) {
    const std::string l(raw);
    const std::string key = safe_piece(l.size() >= 122 ? l.substr(114, 8) : std::string());
    // `order` keeps the documents in the order they first appear; the map alone would sort them by
    // key.
    if (!pieces.count(key)) order.push_back(key);
    std::string fixed = l.substr(0, std::min<size_t>(l.size(), 163));
    // Records are cut or padded to 163 bytes, so the columns of a short line still exist in its
    // piece.
    fixed.resize(163, ' ');
    pieces[key] += fixed + "\r\n";
    return true;
  });
  const std::string file = source.filename().string();
  const size_t dot = file.find('.');
  const std::string stem = file.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string() : file.substr(dot);
  std::vector<std::filesystem::path> out;
  for (const std::string& key : order) {
    const std::filesystem::path p = source.parent_path() / (stem + "_" + key + ext);
    std::ofstream(p, std::ios::binary) << pieces[key];
    out.push_back(p);
  }
  std::error_code ec;
  const std::filesystem::path old = source.parent_path() / (stem + ".old");
  // An earlier .old file gives way first; errors of both steps are ignored and the pieces are
  // returned either way.
  std::filesystem::remove(old, ec);
  std::filesystem::rename(source, old, ec);
  return out;
}

}  // namespace qel::stock
