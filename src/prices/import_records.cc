// Readers of the binary C and P records, the S staging table, the U
// workbook and the names file of format E.
#include <algorithm>

#include "data/files.h"
#include "data/library/text_functions.h"
#include "data/tables/append.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/store/transfer/xls_import.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "prices/import_run.h"
#include "prices/price_text.h"

namespace qel::prices::detail {
namespace {

// The work area import_s selects before it opens the staging table.
constexpr int kStagingArea = 100;
// One call of pass_substitute changes at most this many cards, since each round rewrites one.
constexpr int kSubstituteRounds = 500;

double number(const std::string& s) {
  return text::val(text::alltrim(s));
}

// Takes off exactly one run of four zeros: "00000123" becomes "0123", while "000123" stays as it
// is.
std::string without_zeros(std::string code) {
  if (code.rfind("0000", 0) == 0) code.erase(0, 4);
  return code;
}

// Where the fields of one record lie. `record` is the length in bytes, the positions are 1-based
// as cut() counts them, and price_div turns the price digits into the price. Lengths common to
// both formats stand as plain numbers in import_cp.
struct CpLayout {
  size_t record;
  size_t code, brd, name, qty, weight, price, market, disc, flag, sub, group;
  size_t brd_len, name_len, qty_len, weight_len, price_len;
  double price_div;
};
// The values go by position and nearly all share one type, so a swapped pair still compiles; keep
// the order of the struct. A P price takes characters 100 to 110 and is divided by 100:
// 00000012345 gives 123.45. A C price takes characters 90 to 101 and is used as it stands.
constexpr CpLayout kC{270, 1, 22, 47, 72, 78, 90, 102, 107, 122, 123, 267, 25, 25, 6, 12, 12, 1};
constexpr CpLayout kP{451, 35,  53,  68, 137, 142, 100, 192, 157,
                      111, 119, 246, 15, 15,  5,   15,  11,  100};

// Cards whose substitute is `code` take `sub` instead, found again on the
// substitute tag until none is left, bounded for a code that is its own
// substitute.
void pass_substitute(store::Session& s, const std::string& code, const std::string& sub) {
  // Cut first and then padded, so the key is 20 characters wide for short and long codes alike.
  const std::string key = text::upper(text::pad_right(text::left(code, 20), 20));
  store::WorkArea* cn = s.area(s.area_of("CN"));
  if (!cn) return;
  int back = s.order_number(*cn);
  for (int round = 0; round < kSubstituteRounds; ++round) {
    // Writing the substitute changes the very field searched for, so each round seeks afresh
    // instead of skipping on from a card that has moved in the index.
    if (!trade::seek_in(s, "CN", 5, Value(key))) break;
    s.replace("CN", {{"zamiennik", Value(sub)}});
  }
  // The order active before the call is put back, as the caller may be relying on it.
  s.set_order(*cn, back);
}

// Gives `sub` to the cards of the product `code` itself, where pass_substitute handles the cards
// that point to it. Codes are compared on their first 18 characters only, so cards differing just
// in the last two are all changed.
void card_substitutes(store::Session& s, const std::string& code, const std::string& sub) {
  store::WorkArea* cn = s.area(s.area_of("CN"));
  if (!cn) return;
  int back = s.order_number(*cn);
  const std::string k18 = text::upper(text::left(text::pad_right(code, 20), 18));
  if (trade::seek_in(s, "CN", 2, Value(k18)))
    while (!s.eof("CN") &&
           text::left(text::pad_right(text::upper(trade::txt(s, "CN", "kod_prod")), 20), 18) ==
               k18) {
      // The loop compares kod_prod and writes only zamiennik, so the walk through equal codes is
      // not disturbed by its own writes.
      s.replace("CN", {{"zamiennik", Value(sub)}});
      s.skip(1, "CN");
    }
  s.set_order(*cn, back);
}

}  // namespace

// The data is cut into records of fixed length, not lines. Format C takes its own layout, and
// whatever else arrives here is read as P.
void import_cp(ImportRun& run, const std::string& bytes) {
  const CpLayout& L = run.list().frm == "C" ? kC : kP;
  long read = 0;
  if (run.checking()) {  // a record cut short or holding NULs refuses the file
    // The record number counts from 1: in a C file byte 600 lies in record 600 / 270 + 1 = 3.
    auto record = [&](size_t at) { return "rekord " + std::to_string(at / L.record + 1) + ": "; };
    const size_t rest = bytes.size() % L.record, nul = bytes.find('\0');
    if (nul != std::string::npos) return run.fault(0, record(nul) + "bajty zerowe (NUL)");
    // A tail of line ends, blanks or the end-of-file mark is accepted; other leftover bytes mean a
    // broken last record.
    if (rest != 0 &&
        bytes.substr(bytes.size() - rest).find_first_not_of("\r\n\x1a ") != std::string::npos)
      return run.fault(0, record(bytes.size()) + "ostatni rekord urwany (plik niepełny)");
  }
  for (size_t at = 0; at + L.record <= bytes.size(); at += L.record) {
    run.progress(++read);
    // Windows-1250 has one byte to a character, so the record is cut in bytes before conversion.
    // Afterwards cut() counts characters, and the columns still hold where a Polish letter takes
    // two bytes.
    const std::string rec = text::to_utf8(bytes.substr(at, L.record), text::CodePage::Win1250);
    const std::string code = text::rtrim(without_zeros(cut(rec, L.code, 18)));
    const std::string name = cut(rec, L.name, L.name_len);
    double price = price_number(cut(rec, L.price, L.price_len)) / L.price_div;
    const std::string market = cut(rec, L.market, 5);
    const double disc = std::min(99.0, number(cut(rec, L.disc, 2)));
    const std::string flag = cut(rec, L.flag, 1);
    const std::string sub = text::rtrim(without_zeros(cut(rec, L.sub, 18)));
    const std::string group = cut(rec, L.group, 2);
    // The list row goes by the first ten characters, while price_row and the substitutes below get
    // the whole code.
    if (!run.row(text::left(code, 10))) continue;
    run.put({{"nazwa_brd", Value(cut(rec, L.brd, L.brd_len))},
             {"nazwa", Value(name)},
             {"ilosc", Value(number(cut(rec, L.qty, L.qty_len)), 0)},
             {"waga", Value(number(cut(rec, L.weight, L.weight_len)) / 1000)},
             {"cena", Value(price)},
             {"kod_market", Value(text::right(market, 4))},
             {"rabat", Value(disc)},
             {"kod", Value(flag)},
             {"zamiennik", Value(sub)},
             {"grupa", Value(group)}});
    RowContext rc;
    rc.fl = flag;
    // The record carries a single price, so it serves as both.
    rc.cn_d = rc.cn_t = price;
    run.update(price_row(run.list().frm, code, name, price, run.vat(), market, group, disc), rc);
    // These calls write to the cards directly and not through the run, so the checking pass has to
    // be kept out here by hand. If A is replaced by B, the cards of A get B, cards that pointed to
    // A now point to B, and the pair is stored in both directions.
    if (!sub.empty() && !text::alltrim(code).empty() && !run.checking()) {
      card_substitutes(run.s(), code, sub);
      pass_substitute(run.s(), code, sub);
      substitute_pair(run.cx(), code, sub);
      substitute_pair(run.cx(), sub, code);
    }
  }
}

namespace {

// "a";"b";"c": the fields of one line, quotes taken off.
std::vector<std::string> quoted_fields(const std::string& line) {
  // A semicolon inside quotes belongs to the field: "a;b";"c" gives a;b and c. Quotes only switch
  // the state and are dropped.
  std::vector<std::string> out;
  std::string cur;
  bool in = false;
  for (char c : line) {
    if (c == '"')
      in = !in;
    else if (c == ';' && !in) {
      out.push_back(cur);
      cur.clear();
    } else
      cur += c;
  }
  // The last field has no semicolon after it, so it is added here; an empty line therefore gives
  // one empty field.
  out.push_back(cur);
  return out;
}

}  // namespace

// Works in two steps: the lines fill the staging table field by field in its column order, then a
// scan of that table updates the price list. If the table cannot be opened, nothing is imported.
void import_s(ImportRun& run, const std::vector<std::string>& lines) {
  Context& cx = run.cx();
  store::Session& s = run.s();
  s.select(kStagingArea);
  if (!data::open_dbc(cx, {.baza = "QEL",
                           .a_plik = "IMP_SAAB",
                           .stato = "E",
                           .ali = "SRCO",
                           .sel = "0",
                           .aga = {},
                           .argc = 4}))
    return;
  store::WorkArea* wa = s.area(s.area_of("SRCO"));
  if (run.checking()) {  // the staging table's numbers, before anything is written
    size_t n = 0;
    for (const std::string& line : lines) {
      ++n;
      auto v = quoted_fields(line);
      // Both bounds are needed: a line may have more or fewer fields than the table, and surplus
      // ones are ignored.
      for (size_t i = 0; i < v.size() && i < wa->table->fields().size(); ++i) {
        const store::FieldDef& d = wa->table->fields()[i];
        if (d.type == 'N' && !text::fits_field(price_number(v[i]), d.len, d.dec))
          return run.fault(n, "liczba w polu " + d.name + " poza zakresem pola");
      }
    }
    return;
  }
  // Rows left from an earlier run would otherwise be scanned and imported again.
  s.zap("SRCO");
  std::vector<std::string> names;
  for (const store::FieldDef& f : wa->table->fields()) names.push_back(f.name);
  for (const std::string& line : lines) {
    auto v = quoted_fields(line);
    s.append_blank("SRCO");
    trade::Fields f;
    for (size_t i = 0; i < v.size() && i < names.size(); ++i) {
      const store::FieldDef& d = wa->table->fields()[i];
      // A numeric field is parsed from the text and given the column's own decimals; the others
      // take the text as it is.
      f.emplace_back(names[i], d.type == 'N' ? Value(price_number(v[i]), d.dec) : Value(v[i]));
    }
    s.replace("SRCO", f);
  }
  const auto& pr = run.list().pr;
  long left = static_cast<long>(s.reccount("SRCO"));
  s.scan(*wa, [&] {
    run.progress(left--);
    const std::string part = text::alltrim(trade::txt(s, "SRCO", "GM_PART"));
    const std::string name = trade::txt(s, "SRCO", "DESC");
    const double retail = trade::num(s, "SRCO", "PRICE2");
    const double purchase = trade::num(s, "SRCO", "PRICE1");
    const std::string cat = trade::txt(s, "SRCO", "CATA_PART");
    const std::string grp = trade::txt(s, "SRCO", "END_GRU");
    const double qty = trade::num(s, "SRCO", "RAIT_QT");
    std::string code = text::left(part, 15);
    bool found = false;
    // With prefixes set, the first one whose code is already on the list wins. For prefixes A and
    // B and part 123, an existing B123 is used, and if neither exists A123 is added. The result is
    // cut to 15 characters, so a prefix can push the end of a long part off.
    if (!pr[0].empty()) {
      for (const std::string& p : pr)
        if (run.has_row(text::left(p + part, 15))) {
          code = text::left(p + part, 15);
          found = true;
          break;
        }
      if (!found) code = text::left(pr[0] + part, 15);
    }
    // After a hit has_row has left the list on the right row, so row() is needed only when nothing
    // was found.
    if (!found && !run.row(code)) return true;
    run.put({{"cena", Value(retail)},
             {"nazwa", Value(name)},
             {"kod_bis", Value(cat)},
             {"cena_t", Value(purchase)},
             {"grupa", Value(grp)},
             {"pakow", Value(qty, 0)}});
    run.update(price_row("S", code, name, retail, run.vat()), {});
    return true;
  });
  s.zap("SRCO");
  s.close(s.area_of("SRCO"));
}

void import_u(ImportRun& run) {
  // The order of these columns is what the indexes r[0] to r[6] below rely on: r[2] is NETTO, r[5]
  // is ZAKUP.
  store::Structure cols;
  for (auto [name, type, len, dec] : {std::tuple{"KOD_PROD", 'C', 20, 0},
                                      {"NAZWA", 'C', 50, 0},
                                      {"NETTO", 'N', 12, 2},
                                      {"BRUTTO", 'N', 12, 2},
                                      {"RABAT", 'N', 12, 2},
                                      {"ZAKUP", 'N', 12, 2},
                                      {"GWAR", 'N', 12, 2}}) {
    store::FieldDef f;
    f.name = name;
    f.type = type;
    f.len = len;
    f.dec = dec;
    cols.push_back(f);
  }
  // Rows are collected first, so the count for the progress label is known and a workbook that
  // fails halfway writes nothing.
  std::vector<transfer::Row> rows;
  // Errors go to a sink of their own, so the error number can be tested below.
  ErrorSink local;
  bool ok = transfer::append_from_xls(
      data::data_file(run.cx(), run.list().source_file()), cols,
      [&](transfer::Row& r) {
        rows.push_back(r);
        return true;
      },
      local);
  if (!ok) {
    if (!run.checking()) return;  // told by the writing pass
    if (local.last().number == err::kSpreadsheetFormat && run.cx().dialogs)
      run.cx().dialogs->tell("Plik XLS ma błędny format - nie można go wczytać...", "Nic z tego...",
                             4);
    return;
  }
  long left = static_cast<long>(rows.size());
  for (transfer::Row& r : rows) {
    run.progress(left--);
    const std::string code = r[0].text();
    const std::string name = r[1].text();
    const double net = r[2].number();
    if (!run.row(text::left(code, 15))) continue;
    run.put({{"cena", Value(net)},
             {"cena_s", Value(net)},
             {"nazwa", Value(name)},
             {"cena_t", Value(r[5].number())},
             {"cena_g", Value(r[6].number())},
             {"rabat", Value(r[4].number(), 0)}});
    run.update(price_row("U", code, name, net, run.vat()), {});
  }
}

// The file is optional, so its absence counts as success. Only descriptive fields and the VAT rate
// are written to the list row; run.update is not called, so no price goes on from here.
bool import_e_names(ImportRun& run) {
  Context& cx = run.cx();
  std::string folder = data::fun_pth(text::alltrim(run.list().src));
  if (!data::data_file_exists(cx, folder + "E_NAZWY.DBF")) return true;
  store::Session& s = run.s();
  // Puts the caller's work area back on each way out, the failed open included.
  store::AreaGuard back(s);
  s.select(0);
  if (!data::open_dbf(cx, folder + "E_NAZWY", "E", "E_NAZWY")) return false;
  store::WorkArea* wa = s.area(s.area_of("E_NAZWY"));
  s.scan(*wa, [&] {
    const std::string code =
        text::pad_right(text::alltrim(trade::txt(s, "E_NAZWY", "kod_prod")), 20);
    if (run.row(code))
      run.put({{"flaga", Value(trade::txt(s, "E_NAZWY", "flaga"))},
               {"nazwa", Value(trade::txt(s, "E_NAZWY", "nazwa"))},
               {"jedn_miary", Value(trade::txt(s, "E_NAZWY", "jedn_miary"))},
               {"vat", Value(run.vat(), 0)}});
    return true;
  });
  s.close(s.area_of("E_NAZWY"));
  return true;
}

}  // namespace qel::prices::detail
