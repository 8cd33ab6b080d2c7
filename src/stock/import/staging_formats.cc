/*
 * Turns the bytes of a list file into rows of IMPT in two stages. read_staging picks a staging
 * table by the format letter, and load_staging cuts the lines into its columns under the alias
 * PLR. Then read_s, read_pc, read_n or read_g scans PLR, sets the document's mb_ variables and
 * hands its rows to add_line, so PLR must be loaded before a reader runs and is closed after it.
 * add_line checks the numbers first, and a damage noted in env.damage stops all later rows.
 * load_raw is a separate path that fills IMPMR.
 */
#include "stock/import/staging_formats.h"

#include <algorithm>
#include <cmath>

#include "data/files.h"
#include "platform/store/bound_fields.h"
#include "platform/store/session.h"
#include "platform/store/transfer/sdf.h"
#include "platform/store/transfer/text_lines.h"
#include "platform/text/ascii_case.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/text.h"
#include "stock/window/desk.h"
#include "trade/trade_env.h"

namespace qel::stock {

using trade::num;
using trade::txt;

namespace {

// `from` must be at least 1: with 0 the subtraction would wrap to a huge position. cut(head, 89,
// 14) takes columns 89 to 102.
std::string cut(const std::string& line, size_t from, size_t n) {  // columns from 1
  return text::substr(line, from - 1, n);
}

std::string field(store::Session& s, const char* name) {
  return txt(s, "PLR", name);
}
double fnum(store::Session& s, const char* name) {
  return text::val(field(s, name));
}

// glob_vat_a comes first, then glob_vat_A, and 23 when neither is set.
double basic_vat(Context& cx) {
  return trade::var_num(cx, "glob_vat_a", trade::var_num(cx, "glob_vat_A", 23));
}

// Opens the staging table exclusively as PLR, empties it and loads the
// file's lines, one at a time.
bool load_staging(Context& cx, const std::filesystem::path& table, std::string_view bytes,
                  std::filesystem::path& failed) {
  store::Session& s = *cx.session;
  // An area still open as PLR is closed first, so that the alias is free for this table; area
  // number 0 means there is none.
  if (const int was = s.area_of("PLR")) s.close(was);
  store::UseOptions o;
  o.alias = "PLR";
  o.mode = store::OpenMode::Exclusive;
  o.area = -1;
  if (!s.use(table, o)) {
    // The path is handed back only on this failure, so the caller may read `failed` only after a
    // false result.
    failed = table;
    return false;
  }
  store::WorkArea& plr = *s.area("PLR");
  // Held exclusively and emptied at every reading: no one reads it meanwhile
  // but this handle, so its records go out together, not one write each,
  // and closing it does not force it to disk.
  plr.table->set_private(true);
  s.zap("PLR");
  const store::Structure& fields = plr.table->fields();
  transfer::ReadOptions ro;
  ro.code_page = text::CodePage::Win1250;
  // The row's values are in the table's field order: written by position.
  std::vector<std::pair<int, Value>> f;
  transfer::for_each_line(bytes, [&](std::string_view l) {
    // Through the text as the list shows it, so the columns are cut alike
    // (a line of plain ASCII reads the same both ways).
    const bool ascii = std::all_of(l.begin(), l.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::string shown;
    if (!ascii)
      shown = text::from_utf8(text::to_utf8(l, text::CodePage::Win1250), text::CodePage::Win1250);
    transfer::Row row = transfer::sdf_row(ascii ? l : std::string_view(shown), fields, ro);
    f.clear();
    // Stops at the shorter of the two, so a row with fewer values than the table has fields leaves
    // the last fields unset.
    for (size_t i = 0; i < fields.size() && i < row.size(); ++i)
      f.emplace_back(static_cast<int>(i), std::move(row[i]));
    store::append_values(s, plr, f);
    return true;
  });
  return true;
}

void close_plr(Context& cx) {
  if (const int a = cx.session->area_of("PLR")) cx.session->close(a);
}

// The substitute bookkeeping of an S line that replaces its base code.
void record_replacement(Context& cx, const std::string& base, const std::string& code,
                        const std::string& kod_zam) {
  store::Session& s = *cx.session;
  // With "C99" the base card is not marked as replaced and no stock limits move; only the pair of
  // codes is recorded in ZAMIEN.
  const bool c99 = text::alltrim(kod_zam) == "C99";
  auto seek_code = [&](const std::string& c) {
    return trade::seek_in(s, "CN", 2, Value(text::pad_right(text::upper(c), 20)));
  };
  // Hands back the limits of the MG card and sets them to 0 on it. Without such a card both come
  // back as 0, which the caller takes as nothing to move.
  auto clear_minmax = [&](double ind, double& mn, double& mx) {
    mn = mx = 0;
    if (!trade::seek_index(s, "MG", ind)) return;
    mn = num(s, "MG", "stan_min");
    mx = num(s, "MG", "stan_max");
    s.replace("MG", {{"stan_min", Value(0.0, 3)}, {"stan_max", Value(0.0, 3)}});
  };
  if (!c99 && seek_code(base)) {
    const double ind = num(s, "CN", "indeks");
    s.replace("CN",
              {{"zamiennik", Value(code)}, {"kod_zam", Value(kod_zam)}, {"blok_licz", Value("T")}});
    double mn = 0, mx = 0;
    clear_minmax(ind, mn, mx);
    // The limits pass from the base to its substitute: 2 and 10 on the base become 0 and 0 there,
    // and 2 and 10 on the card of `code`. seek_code moves CN to another record, which is why `ind`
    // was read before it.
    if ((mn > 0 || mx > 0) && seek_code(code)) {
      const double to = num(s, "CN", "indeks");
      if (!trade::seek_index(s, "MG", to)) {
        s.append_blank("MG");
        s.replace("MG", {{"indeks", Value(to, 0)}});
      }
      trade::Fields f;
      // A limit below 0 already on the substitute's card is left as it stands. A card just
      // appended has 0 in both, so it takes both values.
      if (num(s, "MG", "stan_min") >= 0) f.push_back({"stan_min", Value(std::max(0.0, mn), 3)});
      if (num(s, "MG", "stan_max") >= 0) f.push_back({"stan_max", Value(std::max(0.0, mx), 3)});
      s.replace("MG", f);
    }
  }
  const std::string pair = text::pad_right(text::upper(text::alltrim(base)), 20) +
                           text::pad_right(text::upper(text::alltrim(code)), 20);
  // The key is both codes in capitals, each padded to 20 characters. A pair already there is not
  // added again, so reading the same list twice does not double it.
  if (trade::is_open(s, "ZAMIEN") && !trade::seek_in(s, "ZAMIEN", 1, Value(pair))) {
    s.append_blank("ZAMIEN");
    s.replace(
        "ZAMIEN",
        {{"kod_prod", Value(base)}, {"kod_prod_z", Value(code)}, {"kod_zam1", Value(kod_zam)}});
  }
  // Past this point cards that named the base as their substitute are pointed at the new code,
  // which has no meaning when the code replaces itself.
  if (c99 || text::alltrim(code) == text::alltrim(base)) return;
  const std::string key = text::upper(text::alltrim(base));
  std::vector<double> subs;
  // Order 5 follows `zamiennik`, the field changed below, so a record would leave its place in the
  // order during the walk. The indexes are therefore collected first and the cards changed
  // afterwards. If A was replaced by B and B is now replaced by C, card A is found under B and
  // then names C.
  if (trade::seek_in(s, "CN", 5, Value(text::pad_right(key, 20))))
    for (; !s.eof("CN") && text::upper(text::alltrim(txt(s, "CN", "zamiennik"))) == key;
         s.skip(1, "CN"))
      subs.push_back(num(s, "CN", "indeks"));
  for (double ind : subs) {
    if (!trade::seek_index(s, "CN", ind)) continue;
    s.replace("CN", {{"zamiennik", Value(code)}, {"kod_zam", Value(kod_zam)}});
    double mn = 0, mx = 0;
    // The limits read here are not carried on: only those of the base card move to the new code.
    clear_minmax(ind, mn, mx);
  }
}

void read_s(Context& cx, const ListEnv& env, const std::string& head) {
  store::Session& s = *cx.session;
  std::string wal = text::alltrim(cut(head, 124, 3));
  // The currency in the header wins, with two exceptions. A blank one gives way to env.wal, and so
  // does "EUR" when env.wal begins with E. "USD" in the header stays "USD" whatever env.wal holds.
  if (wal.empty() || (wal == "EUR" && !env.wal.empty() && env.wal[0] == 'E')) wal = env.wal;
  trade::set_var(cx, "mb_dok", Value(cut(head, 89, 14)));
  trade::set_var(cx, "mb_dok_dat", Value(dotted_date(cut(head, 103, 10))));
  // Anything but "G" counts as "P", a blank included.
  trade::set_var(cx, "mb_forma", Value(cut(head, 113, 1) == "G" ? "G" : "P"));
  trade::set_var(cx, "mb_termin", Value(dotted_date(cut(head, 114, 10))));
  trade::set_var(cx, "mb_wal", Value(wal));
  // Each staged line is written as it is read: what the read keeps is one
  // line, however long the list. The staging fields are found once.
  enum {
    kIlosc,
    kGrupa,
    kCenar,
    kCenasDem,
    kFlaga,
    kNazwa,
    kKodProd,
    kCenas,
    kVat,
    kBazowy,
    kKodZam,
    kNrZamow,
    kCenaz
  };
  // These names stand in the order of the enum above, whose values index them. A field added to
  // one must be added at the same place in the other.
  const store::BoundFields p(s, "PLR",
                             {"ILOSC", "GRUPA", "CENAR", "CENAS_DEM", "FLAGA", "NAZWA", "KOD_PROD",
                              "CENAS", "VAT", "KOD_BAZOWY", "KOD_ZAM", "NR_ZAMOW", "CENAZ"});
  auto pnum = [&](size_t k) { return text::val(p.txt(k)); };
  trade::Fields f;
  s.scan(*s.area("PLR"), [&] {
    const double il = pnum(kIlosc);
    // Written as a negation so that a value that is not a number is passed over along with zero
    // and negative quantities.
    if (!(il > 0)) return true;
    const std::string grupa = p.txt(kGrupa);
    // Tells whether the line's group is among env.groups, which gives it env.wal2 in wal_dew_d
    // instead of the list's currency. Both sides are trimmed, and a blank group matches nothing.
    bool listed = false;
    if (!text::alltrim(grupa).empty())
      for (const std::string& g : env.groups)
        if (!text::alltrim(g).empty() && text::alltrim(g) == text::alltrim(grupa)) listed = true;
    const double cenar = pnum(kCenar), dem = pnum(kCenasDem);
    const std::string flaga = p.txt(kFlaga);
    const std::string base = p.txt(kBazowy);
    const std::string code = p.txt(kKodProd);
    const std::string kod_zam = p.txt(kKodZam);
    // One price, CENAR, fills cenaz, cenar, cenaz2 and cenab, and CENAS_DEM fills cenat and
    // cena_dew_d. The 17 spaces in sww put the flag in its column 18.
    f = {{"nazwa", Value(p.txt(kNazwa))},
         {"kod_prod", Value(code)},
         {"kod", Value(flaga)},
         {"sww", Value(std::string(17, ' ') + flaga)},
         {"ilosc", Value(il, 3)},
         {"cenaz", Value(cenar, 4)},
         {"cenar", Value(cenar, 4)},
         {"cenaz2", Value(cenar, 4)},
         {"cenab", Value(cenar, 4)},
         {"cenas", Value(pnum(kCenas), 4)},
         {"cenat", Value(dem, 4)},
         {"cena_dew_d", Value(dem, 4)},
         {"waluta", Value(wal)},
         {"wal_dew_d", Value(listed ? env.wal2 : wal)},
         {"vat", Value(pnum(kVat), 0)},
         {"grupa", Value(grupa)},
         {"dokument", Value(base)},
         {"seria", Value(kod_zam)},
         {"certyfikat", Value(p.txt(kNrZamow))},
         {"cenaz1", Value(pnum(kCenaz), 4)},
         {"waluta1", Value("PLN")}};
    add_line(cx, env, f);
    // A blank KOD_BAZOWY means that the line replaces no other code, so there is nothing to
    // record.
    if (!text::alltrim(base).empty()) record_replacement(cx, base, code, kod_zam);
    return true;
  });
}

// Takes the document's data from the first item line, because these lists repeat it there. When no
// such line was found, the variables are still set, to empty values, so nothing stays from an
// earlier list.
void read_pc(Context& cx, const ListEnv& env, const std::optional<std::string>& head) {
  store::Session& s = *cx.session;
  trade::set_var(cx, "mb_dok", Value(head ? cut(*head, 26, 10) : std::string()));
  trade::set_var(cx, "mb_dok_dat", Value(head ? ymd_date(cut(*head, 41, 8)) : Date()));
  trade::set_var(cx, "mb_termin", Value(Date()));
  trade::set_var(cx, "mb_forma", Value(head ? cut(*head, 53, 1) : std::string()));
  trade::set_var(cx, "mb_wal", Value("PLN"));
  // The table is optional: without it, or without a match on the first 10 characters of the code,
  // the market code stays empty.
  const bool list = trade::is_open(s, "CEN_ZEW");
  s.scan(*s.area("PLR"), [&] {
    if (field(s, "P_TYP") != "1") return true;
    const double il = fnum(s, "P_ILOSC");
    // Prices and values come in hundredths: a P_CENA of 2800 is 28.00.
    const double list_price = fnum(s, "P_CENA") / 100;
    // A line of quantity 0 has no unit cost: its prices stay 0.
    const double cost = il != 0 ? trade::r2(fnum(s, "P_WARTOSC") / il / 100) : 0;
    // The higher of the list price and the marked-up cost. A P_WARTOSC of 10000 for 4 pieces gives
    // a cost of 25.00; with narzut 20 that makes 30.00, which beats a list price of 28.00 but not
    // one of 32.00.
    const double retail =
        il != 0 ? std::max(list_price, trade::r2(cost * (100 + env.narzut) / 100)) : 0;
    const std::string kod = field(s, "P_KOD");
    std::string market;
    if (list && trade::seek_in(s, "CEN_ZEW", 1, Value(text::left(kod, 10))))
      market = txt(s, "CEN_ZEW", "kod_market");
    // The staged VAT amount only chooses the rate: any amount other than 0 gives the basic rate,
    // and 0 gives rate 0.
    add_line(cx, env,
             {{"nazwa", Value(text::upper(field(s, "P_NAZWA")))},
              {"kod_prod", Value(kod)},
              {"ilosc", Value(il, 3)},
              {"cenaz", Value(cost, 4)},
              {"cenar", Value(cost, 4)},
              {"cenas", Value(retail, 4)},
              {"vat", Value(fnum(s, "P_WAR_VAT") != 0 ? basic_vat(cx) : 0.0, 0)},
              {"kod", Value(std::string(1, env.letter))},
              {"dokument", Value(field(s, "P_KOD_ZAM"))},
              {"grupa", Value(field(s, "P_GRUPA"))},
              {"cenaz1", Value(list_price, 4)},
              {"waluta1", Value(field(s, "P_WALUTA"))},
              {"certyfikat", Value(market)}});
    return true;
  });
}

void read_n(Context& cx, const ListEnv& env) {
  store::Session& s = *cx.session;
  bool first = true;
  s.scan(*s.area("PLR"), [&] {
    // The document's data is read from the first record alone. An empty staging table therefore
    // leaves the variables as they were.
    if (first) {
      trade::set_var(cx, "mb_dok", Value(text::pad_right(field(s, "NUM_F"), 20)));
      trade::set_var(cx, "mb_dok_dat", Value(ymd_date(field(s, "DAT_F"))));
      trade::set_var(cx, "mb_termin", Value(Date()));
      trade::set_var(cx, "mb_ktr", Value(env.dst, 0));
      first = false;
    }
    // Both prices are in hundredths, so 1999 becomes 19.99, and every row takes the basic VAT
    // rate.
    add_line(cx, env,
             {{"nazwa", Value(shell::lib::no_krop(field(s, "NZ_POZ")))},
              {"kod_prod", Value(field(s, "KOD_PROD"))},
              {"cenaz", Value(fnum(s, "CN_POZ") / 100, 4)},
              {"cenas", Value(fnum(s, "CS_POZ") / 100, 4)},
              {"ilosc", Value(fnum(s, "IL_POZ"), 3)},
              {"vat", Value(basic_vat(cx), 0)}});
    return true;
  });
}

void read_g(Context& cx, const ListEnv& env) {
  store::Session& s = *cx.session;
  bool header_done = false;
  s.scan(*s.area("PLR"), [&] {
    const std::string lp = text::alltrim(field(s, "G_LP"));
    // The rows before the items are read as labels with their values. The "Data faktury:" row ends
    // this part, so the invoice number is taken only from a row above it, and no item is added
    // before it.
    if (!header_done) {
      if (lp == "Numer faktury:") trade::set_var(cx, "mb_dok", Value(field(s, "G_OPO")));
      if (lp == "Data faktury:") {
        trade::set_var(cx, "mb_dok_dat", Value(dotted_date(text::left(field(s, "G_OPO"), 10))));
        header_done = true;
      }
      return true;
    }
    // Rows whose first five characters have no number in front, such as captions and blank rows,
    // are not items.
    if (text::val(text::left(field(s, "G_LP"), 5)) == 0) return true;
    auto v = [&](const char* n) { return shell::lib::vals(field(s, n)); };
    // The retail price starts from G_CENA_J, while the purchase price below is G_CENA. With narzut
    // 25 a G_CENA_J of 10.00 gives 12.50.
    const double retail = trade::r2(v("G_CENA_J") * (100 + env.narzut) / 100);
    add_line(cx, env,
             {{"nazwa", Value(text::upper(field(s, "G_NAZWA")))},
              {"kod_prod", Value(field(s, "G_GM"))},
              {"cenaz", Value(v("G_CENA"), 4)},
              {"cenar", Value(v("G_CENA"), 4)},
              {"cenas", Value(retail, 4)},
              {"cenaz2", Value(retail, 4)},
              {"ilosc", Value(v("G_ILOSC"), 3)},
              {"vat", Value(v("G_VAT_PRC"), 0)},
              {"kod", Value("G")}});
    return true;
  });
}

}  // namespace

std::vector<std::string> raw_lines(std::string_view bytes) {
  std::vector<std::string> out;
  transfer::for_each_line(bytes, [&](std::string_view l) {
    out.push_back(text::to_utf8(l, text::CodePage::Win1250));
    return true;
  });
  return out;
}

void load_raw(Context& cx, std::string_view bytes) {
  store::Session& s = *cx.session;
  // Checked before anything else, since the area is dereferenced below.
  if (!trade::is_open(s, "IMPMR")) return;
  s.zap("IMPMR");
  enum { kMb, kDod };
  const store::BoundFields to(s, "IMPMR", {"line_mb", "line_dod"});
  store::WorkArea& wa = *to.area();
  // Each line goes in with its values in one append, when both fields are there.
  const bool direct = to.at(kMb) >= 0 && to.at(kDod) >= 0;
  std::vector<std::pair<int, Value>> row;
  transfer::for_each_line(bytes, [&](std::string_view raw) {
    // A line of 300 characters puts 250 into line_mb and 50 into line_dod. Characters past the
    // 500th are not kept.
    std::string l = text::to_utf8(raw, text::CodePage::Win1250);
    // A line of no more bytes than the first field's characters is all in it.
    const bool short_line = l.size() <= 250;
    Value dod = short_line ? Value(std::string()) : Value(text::substr(l, 250, 250));
    Value mb = short_line ? Value(std::move(l)) : Value(text::left(l, 250));
    if (direct) {
      row.clear();
      row.emplace_back(to.at(kMb), std::move(mb));
      row.emplace_back(to.at(kDod), std::move(dod));
      s.append_with(wa, row);
    } else {
      s.append_blank("IMPMR");
      to.replace({{kMb, std::move(mb)}, {kDod, std::move(dod)}});
    }
    return true;
  });
}

// Looks for the first line that begins with "1" or "NP" and stops there. With no such line the
// result is empty, which read_pc allows for.
std::optional<std::string> first_item_line(std::string_view bytes) {
  std::optional<std::string> found;
  transfer::for_each_line(bytes, [&](std::string_view l) {
    if (!l.starts_with("1") && !l.starts_with("NP")) return true;
    found = text::to_utf8(l, text::CodePage::Win1250);
    return false;
  });
  return found;
}

// Returning false ends the walk after one line. An empty file gives an empty text.
std::string first_line(std::string_view bytes) {
  std::string head;
  transfer::for_each_line(bytes, [&](std::string_view l) {
    head = text::to_utf8(l, text::CodePage::Win1250);
    return false;
  });
  return head;
}

// Reads YYYYMMDD after trimming. Another length, or a date that from_ymd refuses, gives the empty
// date rather than an error.
Date ymd_date(std::string_view t) {
  const std::string d = text::alltrim(t);
  if (d.size() != 8) return Date();
  return Date::from_ymd(int(text::val(d.substr(0, 4))), int(text::val(d.substr(4, 2))),
                        int(text::val(d.substr(6, 2))))
      .value_or(Date());
}

// Reads ten characters with the year first. The characters at the two separators are not looked
// at, so dots and dashes both pass.
Date dotted_date(std::string_view t) {
  const std::string d = text::alltrim(t);
  if (d.size() != 10) return Date();
  return Date::from_ymd(int(text::val(d.substr(0, 4))), int(text::val(d.substr(5, 2))),
                        int(text::val(d.substr(8, 2))))
      .value_or(Date());
}

// Numbers of few whole digits are taken without formatting them: fewer
// whole digits than the field leaves room for beside a sign, the point and
// the decimals, with a margin for rounding. Anything else is formatted.
bool number_fits(double v, int len, int dec) {
  // For length 10 with 2 decimals this leaves 6 whole digits and a bound of 1000000: 999998 is
  // accepted at once, while 999999.5 goes on to fits_field. Infinite values and those that are not
  // numbers go there too.
  const int whole = len - 1 - (dec > 0 ? dec + 1 : 0);
  if (whole >= 1 && whole < 16 && std::isfinite(v)) {
    double bound = 1;
    for (int i = 0; i < whole; ++i) bound *= 10;
    if (std::fabs(v) < bound - 1) return true;
  }
  return text::fits_field(v, len, dec);
}

namespace {

// The field positions of the last row's names: a reader gives every row the
// same names in the same order, so each is found in the table once a
// reading. A position is taken again only when its field's name is not the
// one asked for (another list table, other names).
struct RowPositions {
  // at[k] belongs to the k-th name of the row; -1 means not known yet.
  std::vector<int> at;
  int vat = -1, jm = -1;
};

int position(const store::Table& t, const store::Structure& defs, std::string_view name,
             int known) {
  // The range is tested first, because a position kept from another table may lie past the end of
  // this one.
  if (known >= 0 && static_cast<size_t>(known) < defs.size() &&
      text::equal_ignoring_case(defs[static_cast<size_t>(known)].name, name))
    return known;
  return t.field_index(name);
}

}  // namespace

// Adds one row to IMPT, by one of two ways. When the final VAT and unit are known beforehand, all
// values go out in a single append. Otherwise a blank record is appended, the row is written, and
// finish_row completes it.
void add_line(Context& cx, const ListEnv& env, const trade::Fields& f) {
  store::Session& s = *cx.session;
  store::WorkArea* impt = s.area(s.area_of("IMPT"));
  // The first damage stays the one reported: once it is set, the following rows are not examined.
  if (!impt || (env.damage && *env.damage)) return;
  const store::Structure& defs = impt->table->fields();
  thread_local RowPositions last;
  // Each name found once: the checks and the write go by position.
  last.at.resize(f.size(), -1);
  std::vector<int> at(f.size());
  bool all_known = true;
  for (size_t k = 0; k < f.size(); ++k) {
    at[k] = last.at[k] = position(*impt->table, defs, f[k].first, last.at[k]);
    all_known = all_known && at[k] >= 0;
    const Value& v = f[k].second;
    if (!v.is_number() || at[k] < 0) continue;
    const store::FieldDef& d = defs[static_cast<size_t>(at[k])];
    // Checked before any record is appended, so a refused row leaves no blank or half-filled
    // record behind.
    if ((d.type == 'N' || d.type == 'F') && !number_fits(v.number(), d.len, d.dec)) {
      if (env.damage)
        *env.damage = text::Damage{0, "pozycja " + std::to_string(s.reccount("IMPT") + 1) +
                                          ": liczba w polu " + d.name + " poza zakresem pola"};
      return;
    }
  }
  // What finish_row would write after the row goes with it, in one write of
  // the row, when it is plain what that is.
  std::vector<std::pair<int, Value>> all;
  // At most two pairs join the row's own, the VAT and the unit.
  all.reserve(f.size() + 2);
  for (size_t k = 0; k < f.size(); ++k) all.emplace_back(at[k], f[k].second);
  auto named = [&](int field) {
    return std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.first == field; });
  };
  const int vat_at = last.vat = position(*impt->table, defs, "vat", last.vat);
  const int jm = last.jm = position(*impt->table, defs, "jedn_miary", last.jm);
  bool whole = true;
  if (env.force_vat) {
    const Value vat(basic_vat(cx), 0);
    // Without a VAT field, or with a rate that does not fit it, the single write is given up.
    whole = vat_at >= 0 && number_fits(vat.number(), defs[size_t(vat_at)].len, defs[size_t(vat_at)].dec);
    if (whole) {
      // The forced rate replaces the row's own, and a row that brings none gets it added.
      if (auto it = named(vat_at); it != all.end())
        it->second = vat;
      else
        all.emplace_back(vat_at, vat);
    }
  }
  // Looked up only after the VAT step, since adding a pair there moves all.end(), with which
  // `unit` is compared.
  auto unit = named(jm);
  whole = whole && jm >= 0 && (unit == all.end() || unit->second.is_text());
  if (whole && all_known) {
    // The unit is judged as the field would hold it: in a field of 4, a text of four spaces
    // followed by "kg" counts as blank and becomes "szt".
    const size_t len = static_cast<size_t>(defs[size_t(jm)].len);
    const bool blank =
        unit == all.end() || text::alltrim(text::left(unit->second.text(), len)).empty();
    if (blank && unit != all.end())
      unit->second = Value("szt");
    else if (blank)
      all.emplace_back(jm, Value("szt"));
    store::append_values(s, *impt, all);
    return;
  }
  s.append_blank("IMPT");
  if (whole) {
    s.replace("IMPT", f);  // tells of the field the table lacks; nothing is written
    return;
  }
  s.replace("IMPT", f);
  finish_row(cx, env);
}

// Works on the current IMPT record, so the row must already be written: the unit is read back from
// the table, and "szt" is set only where it is blank. Nothing is written when neither value needs
// changing.
void finish_row(Context& cx, const ListEnv& env) {
  store::Session& s = *cx.session;
  trade::Fields f;
  if (env.force_vat) f.push_back({"vat", Value(basic_vat(cx), 0)});
  if (text::alltrim(txt(s, "IMPT", "jedn_miary")).empty())
    f.push_back({"jedn_miary", Value("szt")});
  if (!f.empty()) s.replace("IMPT", f);
}

// Runs one whole reading, from the staging table to the rows in IMPT. A letter without a format
// here reads nothing and still returns true; false means only that the staging table could not be
// opened. A damaged number is told through env.damage, not by the result.
bool read_staging(Context& cx, const ListEnv& env, std::string_view bytes,
                  std::filesystem::path& failed) {
  const std::string mag = "MAG_" + two(env.warehouse) + "\\";
  std::string table;
  switch (env.letter) {
    case 'S':
      table = mag + "IMP_MR.DBF";
      break;
    case 'P':
    case 'C':
      table = mag + "IMP_PC.DBF";
      break;
    case 'G':
      table = mag + "IMP_GM.DBF";
      break;
    case 'N':
      // This table lies outside the warehouse folder, unlike the others.
      table = "IMP_NIS.DBF";
      break;
    default:
      return true;
  }
  if (!load_staging(cx, data::data_file(cx, table), bytes, failed)) return false;
  switch (env.letter) {
    case 'S':
      read_s(cx, env, first_line(bytes));
      break;
    case 'P':
    case 'C':
      read_pc(cx, env, first_item_line(bytes));
      break;
    case 'N':
      read_n(cx, env);
      break;
    case 'G':
      read_g(cx, env);
      break;
    default:
      break;
  }
  // The table was opened exclusively, so closing it lets another station read its own list.
  close_plr(cx);
  return true;
}

}  // namespace qel::stock
