/*
 * Reads three purchase-list formats and hands their rows to add_line, which puts them into IMPT. A
 * sheet is streamed, each row going on as it is read. A DBF table is copied into memory and closed
 * before its rows are added. The KEB record goes through three passes: all lines are checked, then
 * suppliers and goods cards are written, then the list lines, so a faulty line stops the reading
 * before the store is touched. is_table looks at a file's header without opening it as a table and
 * belongs before read_b.
 */
#include "stock/import/table_formats.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "platform/store/dbf_header.h"
#include "platform/store/session.h"
#include "platform/store/transfer/delimited.h"
#include "platform/store/transfer/text_lines.h"
#include "platform/store/transfer/xls_import.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "trade/exchange/keb_record.h"
#include "trade/posting/new_record.h"
#include "trade/trade_env.h"

namespace qel::stock {

using trade::num;
using trade::txt;

namespace {

// The inner lookup gives the fallback for the outer one: glob_vat_a comes first, then glob_vat_A,
// then 23.
double basic_vat(Context& cx) {
  return trade::var_num(cx, "glob_vat_a", trade::var_num(cx, "glob_vat_A", 23));
}

store::FieldDef text_field(const char* n, int len) {
  return {n, 'C', len, 0, 0};
}
store::FieldDef num_field(const char* n, int len, int dec) {
  return {n, 'N', len, dec, 0};
}

}  // namespace

// The lambdas below address cells by their position in `fields`, counted from 0: 6 is NUMF, 9
// DATSP, 12 KOD_PROD, 15 ILOSC, 17 CENAR. A column inserted or moved here shifts those numbers
// too.
bool read_a(Context& cx, const ListEnv& env, const std::filesystem::path& file, std::string& numf,
            Date& datsp) {
  const store::Structure fields = {
      num_field("KL_NR", 10, 0),  text_field("NAZ1", 50),     text_field("NAZ2", 50),
      text_field("NIP", 15),      text_field("ADR1", 50),     text_field("ADR2", 50),
      text_field("NUMF", 20),     text_field("TYPF", 2),      {"DATWYS", 'D', 8, 0, 0},
      {"DATSP", 'D', 8, 0, 0},    text_field("FRMPL", 1),     num_field("TERMPL", 10, 0),
      text_field("KOD_PROD", 20), text_field("NAZWA", 50),    text_field("MDL", 30),
      num_field("ILOSC", 12, 2),  num_field("RAB", 10, 2),    num_field("CENAR", 12, 2),
      num_field("VAT_W", 12, 2),  num_field("WART_N", 12, 2), num_field("WART_B", 12, 2)};
  bool first = true;
  // A cell that is missing or of another type counts as 0 here, and as an empty text in `t`, so a
  // short row is still read.
  auto n = [](const transfer::Row& r, size_t i) {
    return i < r.size() && r[i].is_number() ? r[i].number() : 0.0;
  };
  auto t = [](const transfer::Row& r, size_t i) {
    return i < r.size() && r[i].is_text() ? text::rtrim(r[i].text()) : std::string();
  };
  return transfer::append_from_xls(
      file, fields,
      [&](transfer::Row& r) {
        // The comma expression clears the flag and returns true, so the first row, the headings,
        // gives no list line.
        if (first) return first = false, true;
        // CENAR is the price after the discount RAB, and cenas is worked back from it: 80 at a
        // discount of 20 gives 80 * 100 / 80 = 100.
        const double cenar = n(r, 17), rab = n(r, 16);
        // A discount of 100 leaves no price before it: the net price stands.
        const double cenas = rab < 100 ? trade::r2(cenar * 100 / (100 - rab)) : cenar;
        // VAT_W is an amount, not a rate: any value but 0 gives the basic rate, 0 gives rate 0.
        add_line(cx, env,
                 {{"nazwa", Value(t(r, 13))},
                  {"kod_prod", Value(t(r, 12))},
                  {"cenaz", Value(cenar, 4)},
                  {"cenaz2", Value(cenar, 4)},
                  {"cenar", Value(cenar, 4)},
                  {"ilosc", Value(n(r, 15), 3)},
                  {"vat", Value(n(r, 18) != 0 ? basic_vat(cx) : 0.0, 0)},
                  {"cenas", Value(cenas, 4)}});
        // Overwritten by each data row; a sheet with headings alone leaves the caller's numf and
        // datsp as they were.
        numf = t(r, 6);
        datsp = r.size() > 9 && r[9].is_date() ? r[9].date() : Date();
        return true;
      },
      cx.errors());
}

bool is_table(const std::filesystem::path& file) {
  std::error_code ec;
  const uint64_t size = std::filesystem::file_size(file, ec);
  // A header is never longer than its 16-bit length says.
  std::string head(static_cast<size_t>(std::min<uint64_t>(size, 65536)), '\0');
  // When file_size fails, it returns the largest value and sets ec; the buffer is then 65536 bytes
  // long, and the test of ec below ends the check before anything is read.
  std::ifstream in(file, std::ios::binary);
  if (ec || !in.read(head.data(), static_cast<std::streamsize>(head.size()))) return false;
  store::DbfHeader h;
  // The order matters: the length is tested before the header is parsed, and the parsed header `h`
  // is what count_fits_size compares with the size of the whole file, not of the part read. An
  // empty file fails at the first test.
  return head.size() >= store::dbf::kFixedSize &&
         store::parse_header(head, true, h) == store::HeaderFault::None &&
         store::count_fits_size(h, size);
}

bool read_b(Context& cx, const ListEnv& env, const std::filesystem::path& file) {
  store::Session& s = *cx.session;
  // A table left open under PLR is closed first, so that the alias is free for this file.
  if (const int was = s.area_of("PLR")) s.close(was);
  store::UseOptions o;
  o.alias = "PLR";
  o.mode = store::OpenMode::Exclusive;
  o.area = -1;
  if (!s.use(file, o)) return false;
  // The rows are gathered here and added after PLR is closed, so the file is not held while IMPT
  // is written.
  std::vector<trade::Fields> rows;
  s.scan(*s.area("PLR"), [&] {
    // The purchase price fills cenaz, cenaz2 and cenar; cenas adds the markup from the window: 10
    // with narzut 25 gives 10 * 125 / 100 = 12.50.
    const double cena = num(s, "PLR", "ecenazak");
    rows.push_back({{"nazwa", Value(text::upper(txt(s, "PLR", "enazwa")))},
                    {"kod_prod", Value(txt(s, "PLR", "eindeks"))},
                    {"sww", Value(txt(s, "PLR", "esww"))},
                    {"cenaz", Value(cena, 4)},
                    {"cenaz2", Value(cena, 4)},
                    {"cenar", Value(cena, 4)},
                    {"ilosc", Value(num(s, "PLR", "eilosc"), 3)},
                    {"vat", Value(num(s, "PLR", "evat"), 0)},
                    {"cenas", Value(trade::r2(cena * (100 + env.narzut) / 100), 4)}});
    return true;
  });
  s.close(s.area_of("PLR"));
  for (const auto& f : rows) add_line(cx, env, f);
  return true;
}

void read_r(Context& cx, const ListEnv& env, std::string_view bytes) {
  store::Session& s = *cx.session;
  // Taken once, so the goods cards created by one reading share the same time and user.
  const DateTime started = cx.clock().now();
  const std::string user = trade::var_text(cx, "has_user");
  std::vector<std::vector<std::string>> rows;
  size_t n = 0;
  std::optional<text::Damage> bad;
  transfer::for_each_line(bytes, [&](std::string_view l) {
    // Counts from 1 and before the check, so the number noted in Damage is that of the faulty line
    // itself.
    ++n;
    // Every record checked before the first card is written.
    if (std::string why = trade::keb_order_fault(text::to_utf8(l, text::CodePage::Win1250), false);
        !why.empty()) {
      bad = text::Damage{n, std::move(why)};
      return false;
    }
    // The line is split as raw bytes and each field decoded afterwards; the separator and the
    // quote are plain ASCII, the same in both encodings.
    std::vector<std::string> f = transfer::split_delimited(l, {'|', '"'});
    for (std::string& v : f) v = text::to_utf8(v, text::CodePage::Win1250);
    // Fields 0 to 40 exist from here on, missing ones as empty texts, so the fixed indexes below
    // need no bounds check.
    f.resize(41);
    rows.push_back(std::move(f));
    return true;
  });
  if (bad) {
    if (env.damage) *env.damage = bad;
    return;
  }
  // Trims before cutting, so leading blanks do not use up the width of the target field.
  auto at = [](const std::vector<std::string>& f, size_t i, size_t w) {
    return text::left(text::alltrim(f[i]), w);
  };
  for (const auto& f : rows) {
    const double ktr = text::val(f[13]), ind = text::val(f[20]);
    if (ktr != 0) {
      // The long name is spread over two fields of 50: one of 70 characters puts 50 into nazwa_1
      // and 20 into nazwa_2.
      const std::string full = at(f, 16, 100);
      trade::find_or_append(s, "DST", 1, Value(text::str(ktr, 6)),
                            {{"kod", Value(ktr, 0)},
                             {"status", Value(at(f, 14, 1))},
                             {"nazwa", Value(at(f, 15, 50))},
                             {"nazwa_1", Value(text::left(full, 50))},
                             {"nazwa_2", Value(text::substr(full, 50, 50))},
                             {"nazwa_3", Value(at(f, 17, 50))},
                             {"nazwa_4", Value(at(f, 18, 50))},
                             {"nip", Value(at(f, 19, 14))}});
    }
    // Without an item number there is no card to make, yet the record can still become a list line
    // in the loop below.
    if (ind == 0) continue;
    if (trade::goods_card_at(cx, ind,
                             {{"data_rej", Value(cx.clock().today())},
                              {"time_rej", Value(started)},
                              {"user_rej", Value(user)}}) == trade::Keyed::Failed)
      continue;
    // Relies on goods_card_at leaving CN on the item's card. Details are filled in when the card
    // has no name or its kod_prod begins with "towar" in any letter case; a card already named and
    // coded otherwise keeps its data.
    if (text::alltrim(txt(s, "CN", "nazwa")).empty() ||
        text::lower(txt(s, "CN", "kod_prod")).rfind("towar", 0) == 0) {
      std::string name = at(f, 23, 50);
      if (name.empty()) name = at(f, 24, 50);
      // In uzup just the first character is replaced, by "U" or a blank; the rest is kept: "XYZ"
      // becomes "UYZ" when field 21 is "U".
      s.replace("CN", {{"nazwa", Value(name)},
                       {"nazwa_brd", Value(at(f, 24, 50))},
                       {"jedn_miary", Value(at(f, 25, 6))},
                       {"vat", Value(text::val(f[26]), 0)},
                       {"kod_prod", Value(at(f, 22, 20))},
                       {"uzup", Value(std::string(at(f, 21, 1) == "U" ? "U" : " ") +
                                      text::substr(txt(s, "CN", "uzup"), 1))},
                       {"dostawca", Value(ktr, 0)}});
    }
  }
  // Walks all records again, also those whose card could not be made. A record is left out when
  // field 0 is blank and both its item number and quantity are 0.
  for (const auto& f : rows) {
    if (text::alltrim(f[0]).empty() && text::val(f[20]) == 0 && text::val(f[28]) == 0) continue;
    std::string name = at(f, 23, 50);
    if (name.empty()) name = at(f, 24, 50);
    const double cenar = text::val(f[29]);
    // Unlike the A and B rows, these carry the item number and the supplier, as the loop above has
    // dealt with their cards.
    add_line(cx, env,
             {{"indeks", Value(text::val(f[20]), 0)},
              {"nazwa", Value(name)},
              {"koment", Value(at(f, 24, 50))},
              {"kod_prod", Value(at(f, 22, 20))},
              {"cenaz", Value(cenar, 4)},
              {"cenar", Value(cenar, 4)},
              {"ilosc", Value(text::val(f[28]), 3)},
              {"vat", Value(text::val(f[26]), 0)},
              {"dostawca", Value(text::val(f[13]), 0)}});
  }
}

}  // namespace qel::stock
