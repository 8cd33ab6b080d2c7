/*
 * Prints three papers of the sale in the open window. Each print command checks that window,
 * collects values for the layout from its fields and the buyer's card, fills a work cursor from
 * FAK and hands over to output_layout. The builders leave their cursor open, so the print command
 * closes it after the output. Values reach the layout as scoped variables and have to be complete
 * before ScopedVars takes them. The town of issue is kept between runs in a small variable file.
 */
#include "sales/print/extra_prints.h"

#include <system_error>

#include "data/files.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "sales/print/layout_output.h"
#include "sales/print/work_cursor.h"
#include "sales/registration/scoped_vars.h"
#include "sales/station/fields.h"
#include "shell/lib/dates.h"
#include "shell/lib/letterhead_images.h"
#include "shell/lib/words.h"
#include "trade/documents/print_cursor.h"
#include "trade/trade_env.h"

namespace qel::sales {

namespace fs = std::filesystem;
using trade::num;
using trade::txt;
using trade::var_num;
using trade::var_text;
using Vars = std::vector<std::pair<std::string, Value>>;

namespace {

constexpr const char* kTownPlaceholder = "Warszawa";

bool has_fak(Context& cx) {
  return trade::is_open(*cx.session, "FAK");
}

// The buyer texts every layout of the window receives.
Vars buyer_texts(Context& cx) {
  store::Session& s = *cx.session;
  // The code from pole_nbc is the ODB key, six wide, and appears again zero-padded in brackets: 42
  // gives [000042]. With ODB closed or no card found the three texts stay empty but are still
  // handed over.
  const double nbc = fnum(cx, "pole_nbc");
  std::string dane, nip, kod;
  if (trade::is_open(s, "ODB")) {
    trade::AreaGuard g(cx);
    if (trade::seek_in(s, "ODB", 1, Value(text::str(nbc, 6)))) {
      dane = text::alltrim(txt(s, "ODB", "nazwa_1")) + "\r" +
             text::alltrim(txt(s, "ODB", "nazwa_2")) + "\r" +
             text::alltrim(txt(s, "ODB", "nazwa_3")) + " " +
             text::alltrim(txt(s, "ODB", "nazwa_4"));
      nip = text::rtrim(txt(s, "ODB", "nip"));
      kod = "[" + text::pad_left(trade::int_text(nbc), 6, '0') + "]";
    }
  }
  Vars v = {{"dane_ktr", Value(dane)}, {"dane_ktrn", Value(nip)}, {"dane_ktrk", Value(kod)}};
  for (const char* n : {"dane_odb", "kod_odb", "nip_odb", "odbi", "line_adr_dod"})
    v.emplace_back(n, Value(""));
  return v;
}

Value field_or(store::Session& s, const char* alias, const char* field, Value def) {
  const auto f = s.field(alias, field);
  return f ? *f : def;
}

}  // namespace

// A context without a window registry counts as closed, so the print commands return false before
// reading a field.
bool sale_window_open(Context& cx) {
  return cx.windows && cx.windows->is_open("spr_obj");
}

// A file that is absent or cannot be restored gives the placeholder; one that restores without a
// text tax_miasto gives an empty town instead.
std::string tax_town(Context& cx) {
  const fs::path f = data::data_file(cx, "TAX.MEM");
  std::error_code ec;
  if (!fs::exists(f, ec)) return kTownPlaceholder;
  vars::VarStore tmp;
  if (!tmp.restore(f)) return kTownPlaceholder;
  const Value* v = tmp.find("tax_miasto");
  return v && v->is_text() ? text::rtrim(v->text()) : std::string();
}

// Starts from an empty store, so what is saved holds tax_miasto and no other variable; keeping a
// second value in this file would need a restore first.
void save_tax_town(Context& cx, const std::string& town) {
  vars::VarStore tmp;
  tmp.set("tax_miasto", Value(town));
  tmp.save(data::data_file(cx, "TAX.MEM"));
}

// The town is set first, so it is there even when ODB is closed or has no card for pole_nbc. The
// card's first two name lines serve as surname and first name, the last two as the address.
Traveller opening_traveller(Context& cx) {
  Traveller t;
  t.miejsc = tax_town(cx);
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "ODB")) return t;
  trade::AreaGuard g(cx);
  const double nbc = fnum(cx, "pole_nbc");
  if (!trade::seek_in(s, "ODB", 1, Value(text::str(nbc, 6)))) return t;
  t.nazwisko = text::rtrim(txt(s, "ODB", "nazwa_1"));
  t.imie = text::rtrim(txt(s, "ODB", "nazwa_2"));
  t.adres = text::alltrim(txt(s, "ODB", "nazwa_3")) + " " + text::alltrim(txt(s, "ODB", "nazwa_4"));
  t.kraj = text::rtrim(field_or(s, "ODB", "kraj", Value("")).text());
  // The contact's key is the letter O and the same six-wide code; without a match pass stays
  // empty.
  if (trade::is_open(s, "KNTK") && trade::seek_in(s, "KNTK", 1, Value("O" + text::str(nbc, 6))))
    t.pass = text::rtrim(txt(s, "KNTK", "dw_num"));
  return t;
}

// Uses the same test on indeks as build_tks, so the two must change together or the limit of seven
// no longer fits the form.
int indexed_lines(Context& cx) {
  store::Session& s = *cx.session;
  if (!has_fak(cx)) return 0;
  trade::AreaGuard g(cx);
  int n = 0;
  for (bool more = s.go_top("FAK"); more && !s.eof("FAK"); more = s.skip(1, "FAK"))
    if (num(s, "FAK", "indeks") != 0) ++n;
  return n;
}

TaxFreeTotals build_tks(Context& cx, bool blank_sheet) {
  store::Session& s = *cx.session;
  TaxFreeTotals t;
  work_cursor(cx, "TKS",
              {"LLP,N,3", "NAZWA,C,50", "PKWIU,C,20", "JEDN_MIARY,C,6", "ILOSC,N,12,2",
               "CENA,N,12,2", "WART_N,N,12,2", "VAT,N,2", "WART_V,N,12,2", "WART_B,N,12,2"});
  trade::AreaGuard g(cx);
  int lp = 0;
  if (has_fak(cx))
    for (bool more = s.go_top("FAK"); more && !s.eof("FAK"); more = s.skip(1, "FAK")) {
      if (num(s, "FAK", "indeks") == 0) continue;
      // Valued from the stored (two-decimal) quantity and price.
      const double il = trade::r2(num(s, "FAK", "ilosc"));
      const double cena = trade::r2(num(s, "FAK", "cenar"));
      const double rate = num(s, "FAK", "vat");
      // Gross is rounded first, VAT is taken out of it and net is the remainder, so the printed
      // amounts add up: 3 pieces at 10.00 with 23% give 36.90 gross, 6.90 VAT and 30.00 net. A
      // rate of zero or below gives no VAT and a net equal to the gross.
      const double brt =
          rate > 0 ? trade::r2(il * cena * (100 + rate) / 100) : trade::r2(il * cena);
      const double vat = rate > 0 ? trade::r2(brt * rate / (100 + rate)) : 0;
      s.append_blank("TKS");
      s.replace("TKS", {{"llp", Value(++lp)},
                        {"nazwa", Value(txt(s, "FAK", "nazwa"))},
                        {"pkwiu", Value(txt(s, "FAK", "pkwiu"))},
                        {"jedn_miary", Value(txt(s, "FAK", "jedn_miary"))},
                        {"ilosc", Value(il, 2)},
                        {"cena", Value(cena, 2)},
                        {"wart_n", Value(trade::r2(brt - vat), 2)},
                        {"vat", Value(rate, 0)},
                        {"wart_v", Value(vat, 2)},
                        {"wart_b", Value(brt, 2)}});
      t.vat = trade::r2(t.vat + vat);
      t.brt = trade::r2(t.brt + brt);
    }
  // lp now holds the number of filled rows: three lines bring four empty rows, seven or more bring
  // none. The limit itself is enforced in print_tax_free.
  if (!blank_sheet)
    for (; lp < 7; ++lp) s.append_blank("TKS");
  // The cast cuts towards zero, so 12.34 gives vzl 12 and vgr 34; without the rounding, binary
  // residue could leave vgr a hair off 34. The words cover the whole part alone.
  t.vzl = static_cast<double>(static_cast<long long>(t.vat));
  t.vgr = trade::r2((t.vat - t.vzl) * 100);
  t.slo = shell::lib::slownie(cx, t.vzl);
  s.go_top("TKS");
  return t;
}

bool print_tax_free(Context& cx, const Traveller& t, bool blank_sheet, const fs::path& pdf) {
  if (!sale_window_open(cx)) return false;
  // Saved before the limit is checked, so a town typed for a form that is then refused is kept as
  // well.
  save_tax_town(cx, t.miejsc);
  if (indexed_lines(cx) > 7 && !blank_sheet) {
    cx.dialogs->tell(
        "Wydruk zielonej karty ograniczony jest do faktur (paragonów) mających co najwyżej "
        "siedem pozycji...",
        "Nic z tego...", 4);
    return false;
  }
  Vars v = buyer_texts(cx);
  const Date d = fdate(cx, "pole_data");
  std::string place = text::alltrim(t.miejsc) + "  ";
  if (!d.empty())
    place += std::to_string(d.day()) + " " + text::upper(shell::lib::mies(d.month())) + " " +
             std::to_string(d.year());
  // The year is padded to two digits: number 12, p_rok 5 and p_opis A read 12/05/A.
  const std::string rok = text::pad_left(trade::int_text(fnum(cx, "p_rok")), 2, '0');
  v.emplace_back("tks_faktura",
                 Value(trade::int_text(fnum(cx, "p_num")) + "/" + rok + "/" + ftxt(cx, "p_opis")));
  v.emplace_back("tks_nazwisko", Value(t.nazwisko));
  v.emplace_back("tks_imie", Value(t.imie));
  v.emplace_back("tks_kraj", Value(t.kraj));
  v.emplace_back("tks_adres", Value(t.adres));
  v.emplace_back("tks_pass", Value(t.pass));
  v.emplace_back("tks_miejsc", Value(place));
  trade::AreaGuard g(cx);
  // Built before the variables are handed over, because the totals and the amount in words come
  // from it.
  const TaxFreeTotals tot = build_tks(cx, blank_sheet);
  v.emplace_back("tks_vat", Value(tot.vat, 2));
  v.emplace_back("tks_brt", Value(tot.brt, 2));
  v.emplace_back("tks_vzl", Value(tot.vzl, 0));
  v.emplace_back("tks_vgr", Value(tot.vgr, 0));
  v.emplace_back("tks_slo", Value(tot.slo));
  ScopedVars privates(cx, std::move(v));
  const bool ok = output_layout(cx, blank_sheet ? "tax_free2" : "tax_free", "TKS", 5, pdf);
  close_cursor(cx, "TKS");
  return ok;
}

// Looks up each indexed line in CN for its weight, in DEW for tariff and country and in CLA for
// the description, then adds it to the row of its group. False means the cursor could not be made;
// a sale without FAK gives true and no rows.
bool build_sp_c(Context& cx) {
  store::Session& s = *cx.session;
  if (!work_cursor(
          cx, "SP_C",
          {"INDEKS,N,8", "KOD_PROD,C,20", "NAZWA,C,50", "ILOSC,N,12,3", "WAGA,N,12,3",
           "TARYFA,C,12", "OPIS,C,50", "KRAJ,C,3", "CENAT,N,12,2", "WALUTA,C,3", "CENAR,N,12,2"}))
    return false;
  trade::AreaGuard g(cx);
  // Needed before the first line is added: the seek below finds a group through this index, and
  // the rows come out in its order.
  s.index_on(*s.area("SP_C"), "sp_c", "taryfa + kraj");
  if (!has_fak(cx)) return true;
  for (bool more = s.go_top("FAK"); more && !s.eof("FAK"); more = s.skip(1, "FAK")) {
    const double ind = num(s, "FAK", "indeks");
    if (ind == 0) continue;
    const double il = num(s, "FAK", "ilosc");
    const double waga =
        trade::is_open(s, "CN") && trade::seek_index(s, "CN", ind) ? num(s, "CN", "waga") : 0;
    // Lines without a DEW entry keep both blank and so gather in one row without a tariff.
    std::string taryfa, kraj, opis;
    if (trade::is_open(s, "DEW") && trade::seek_index(s, "DEW", ind)) {
      taryfa = txt(s, "DEW", "taryfa");
      kraj = txt(s, "DEW", "kraj");
    }
    if (!text::alltrim(taryfa).empty() && trade::is_open(s, "CLA") &&
        trade::seek_in(s, "CLA", 1, Value(text::pad_right(taryfa, 12))))
      opis = txt(s, "CLA", "opis");
    // Padded to the widths of TARYFA and KRAJ to match the index expression; a short tariff left
    // unpadded would run into the country and miss its row.
    const std::string key = text::pad_right(taryfa, 12) + text::pad_right(kraj, 3);
    if (!s.seek(*s.area("SP_C"), Value(key))) {
      s.append_blank("SP_C");
      s.replace("SP_C", {{"taryfa", Value(taryfa)},
                         {"opis", Value(opis)},
                         {"kraj", Value(kraj)},
                         {"waluta", Value(txt(s, "FAK", "waluta"))}});
    }
    // The current row is the one just found or appended. cenat and cenar collect price times
    // quantity, not prices: 2 pieces at 10.00 and 3 at 5.00 leave ilosc 5 and cenar 35.00.
    s.replace(
        "SP_C",
        {{"ilosc", Value(trade::r3(num(s, "SP_C", "ilosc") + il), 3)},
         {"waga", Value(trade::r3(num(s, "SP_C", "waga") + waga * il), 3)},
         {"cenat", Value(trade::r2(num(s, "SP_C", "cenat") + num(s, "FAK", "cenat") * il), 2)},
         {"cenar", Value(trade::r2(num(s, "SP_C", "cenar") + num(s, "FAK", "cenar") * il), 2)}});
  }
  s.go_top("SP_C");
  return true;
}

bool print_spec_cel(Context& cx, const fs::path& pdf) {
  if (!sale_window_open(cx)) return false;
  Vars v = buyer_texts(cx);
  for (auto& nv :
       shell::lib::letterhead_images(shell::lib::letterhead_folder(cx, {"logo1.jpg"}), {1, 2}))
    v.push_back(std::move(nv));
  v.emplace_back("ff_ktr", Value(fnum(cx, "pole_ktr"), 0));
  v.emplace_back("ff_nbc", Value(fnum(cx, "pole_nbc"), 0));
  v.emplace_back("ff_numer", Value(fnum(cx, "p_num"), 0));
  v.emplace_back("ff_rok", Value(fnum(cx, "p_rok"), 0));
  v.emplace_back("ff_litera", Value(ftxt(cx, "p_opis")));
  v.emplace_back("ff_data", Value(fdate(cx, "pole_data")));
  ScopedVars privates(cx, std::move(v));
  trade::AreaGuard g(cx);
  // A failed build skips the output, yet the cursor is closed either way.
  const bool ok = build_sp_c(cx) && output_layout(cx, "spec_cel", "SP_C", 5, pdf);
  close_cursor(cx, "SP_C");
  return ok;
}

bool build_wz_note(Context& cx) {
  store::Session& s = *cx.session;
  // Closed before the test for FAK, so a false result leaves no rows of an earlier note behind.
  close_cursor(cx, "DOK_DR");
  if (!has_fak(cx)) return false;
  // The invoice can drop rows of status E and Z; the note drops K and D instead, along with lines
  // that have no index.
  auto kept = [&] {
    const std::string st = text::alltrim(txt(s, "FAK", "status"));
    return num(s, "FAK", "indeks") != 0 && st != "K" && st != "D";
  };
  return trade::fill_print_cursor(cx, "FAK", s.area("FAK")->table->fields(), kept,
                                  trade::print_line_key(cx, "STR(subkonto,5)"));
}

bool print_fakt_wz(Context& cx, bool omit_retail, char price_kind, const fs::path& pdf) {
  if (!sale_window_open(cx)) return false;
  Vars v = buyer_texts(cx);
  for (auto& nv : shell::lib::letterhead_images(shell::lib::letterhead_folder(cx)))
    v.push_back(std::move(nv));
  v.emplace_back("brut_dr", Value(!omit_retail));
  // The blank that stands for no prices becomes an empty text; another letter passes as it is.
  v.emplace_back("tp_cen", Value(price_kind == ' ' ? std::string() : std::string(1, price_kind)));
  v.emplace_back("ff_ktr", Value(fnum(cx, "pole_ktr"), 0));
  v.emplace_back("ff_nbc", Value(fnum(cx, "pole_nbc"), 0));
  v.emplace_back("ff_dop", Value(var_text(cx, "pex_cent_dop")));
  ScopedVars privates(cx, std::move(v));
  trade::AreaGuard g(cx);
  const bool ok = build_wz_note(cx) && output_layout(cx, "fakt_wz", "DOK_DR", 4, pdf);
  close_cursor(cx, "DOK_DR");
  return ok;
}

}  // namespace qel::sales
