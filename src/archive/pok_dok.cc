/*
 * Opens a registered document for viewing: its entry in REJ, its lines from OBR copied into the
 * work table ROB, and its header from FAKT or DOST. open() directs the work: it sets the identity
 * and kind, reads the lines, loads the header and finally computes totals or hands a correction
 * over to switch_mode(). Number, date and registration time together tie the tables to each other,
 * and gaps found in old records are filled in the stored tables on the way. The fields f_ and
 * shape_ collect what the view shows, and the document variables changed meanwhile are given back
 * at the end.
 */
#include "archive/pok_dok.h"

#include <cmath>
#include <vector>

#include "archive/archive_entry.h"
#include "archive/correction_edit.h"
#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "shell/lib/not_built.h"
#include "trade/documents/header_sets.h"
#include "trade/documents/vat.h"
#include "trade/trade_env.h"

namespace qel::archive {

using store::KeepPlace;

using trade::num;
using trade::txt;
using trade::val;

namespace {

const char* const kTransportName = "Koszty transportu";
// An index that stands for the transport charge: read_lines() names such a line itself when CN has
// no entry for it and treats it as type "U".
constexpr double kTransport = 99999999;

// Gives false both when the record's lock can't be had and when the replace fails.
bool write(store::Session& s, const char* alias, const trade::Fields& f) {
  trade::RecordLock lock(s, alias);
  return lock.held() && s.replace(alias, f);
}

bool one_of(const std::string& v, std::initializer_list<const char*> set) {
  for (const char* x : set)
    if (v == x) return true;
  return false;
}

}  // namespace

std::string view_kind_caption(const std::string& kind) {
  static const std::pair<const char*, const char*> kCaptions[] = {
      {"FV", "FAKTURA VAT"},
      {"FR", "PARAGON"},
      {"FE", "FAKTURA EKSPORTOWA"},
      {"PZ", "PRZYJĘCIE - ZAKUP"},
      {"PW", "PRZYCHÓD WEWNĘTRZNY"},
      {"RW", "ROZCHÓD WEWNĘTRZNY"},
      {"DW", "WYDANIE DO KLIENTA"},
      {"KM", "KARTA MATERIAŁOWA"},
      {"MM", "PRZESUNIĘCIE MIĘDZYMAGAZYNOWE"},
      {"ZW", "KOREKTA CENOWA ZAKUPU"},
      {"ZC", "ZAOKRĄGLENIA"}};
  for (auto [k, c] : kCaptions)
    if (kind == k) return c;
  return "HGW";
}

// Negative rates are codes: -1 gives "zw" and any other, such as the -2 that open() sets, gives
// "np".
std::string rate_text(double vat) {
  if (vat == -1) return "zw";
  if (vat < 0) return "np";
  return text::str(vat, 2, 0);
}

// Takes a copy of the variables whose names begin with ff_ or mm_ in either case, because totals()
// works through such variables and another document may be using them.
DocumentView::DocumentView(Context& cx, ViewArgs args) : cx_(cx), args_(args) {
  for (const std::string& n : cx_.vars->names())
    if (const std::string p = text::lower(text::left(n, 3)); p == "ff_" || p == "mm_")
      if (const Value* v = cx_.vars->find(n)) kept_[n] = *v;
}

// Only variables that existed at construction are set back; one created since then keeps its
// value.
DocumentView::~DocumentView() {
  for (const auto& [n, v] : kept_) cx_.vars->set(n, v);
}

void DocumentView::set_kind(const std::string& kind) {
  f_.pole_rodz = kind;
  shape_.kind_caption = view_kind_caption(kind);
  shape_.st_kr = kind == "FV" || kind == "FR" || kind == "PZ";
  shape_.opcje = kind == "FV";
  shape_.wz = kind == "FV";
  // Needs pole_dt, so open() sets the date before the kind. A purchase dated 9 days ago still
  // qualifies; one dated 10 days ago or in the future doesn't.
  const int age = cx_.clock().today().jdn() - f_.pole_dt.jdn();
  shape_.cennik = (kind == "PZ" || kind == "PW") && age >= 0 && age <= 9;
}

// The number takes five or six characters, and the slash at offset 5 tells which; the later parts
// shift by one. Example: "12345/13/ABC" gives 12345, 13 and ABC, and "123456/13/ABC" gives 123456,
// 13 and ABC.
void DocumentView::number_parts() {
  const std::string t = txt(*cx_.session, "REJ", "dokument");
  const bool five = text::substr(t, 5, 1) == "/";
  f_.p_num = text::substr(t, 0, five ? 5 : 6);
  f_.p_rok = text::substr(t, five ? 6 : 7, 2);
  f_.p_opis = text::substr(t, five ? 9 : 10, 3);
  f_.p_dop = text::substr(t, five ? 13 : 14, 3);
  if (text::alltrim(trade::var_text(cx_, "pex_cent_dop")).empty()) f_.p_dop.clear();
}

bool DocumentView::open() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "REJ") || !trade::is_open(s, "ROB")) return false;
  // A record of 0 means the document on which REJ already stands.
  if (args_.rec) s.go(args_.rec, "REJ");
  if (s.eof("REJ")) return false;
  // An old entry without registration time takes its date at midnight.
  if (args_.tm.empty()) {
    args_.tm = DateTime(val(s, "REJ", "data").date(), 0);
    write(s, "REJ", {{"time_rej", Value(args_.tm)}});
  }
  f_.pole_rek = s.recno("REJ");
  f_.pole_ne = args_.ne;
  f_.pole_dt = args_.dt;
  f_.pole_tm = args_.tm;
  f_.pole_rekf = args_.fakt_rec;
  const std::string kind = txt(s, "REJ", "rodzaj");
  shape_.caption = "(" + kind + ") " + text::alltrim(txt(s, "REJ", "dokument")) + " " +
                   text::dtoc(args_.dt) + "  " + text::rtrim(txt(s, "REJ", "dokument_k"));
  set_kind(kind);
  f_.uwagi = txt(s, "REJ", "uwagi");
  number_parts();
  f_.pole_data = f_.pole_datas = args_.dt;
  f_.pole_tab = txt(s, "REJ", "tabela");
  f_.pole_tabd = val(s, "REJ", "tab_data").date();
  // Must come before the two steps that use its results: the comparison with purchase_ just below
  // and the choice by pole_kor at the end.
  read_lines();
  f_.pole_init = "T";
  // Zero is the value for documents without a FAKT header; header() replaces it with the header's
  // rabat_k when one is found, so this must run first.
  trade::set_var(cx_, "glob_rab_kw", Value(0.0, 2));
  if (trade::r3(num(s, "REJ", "wart_z")) != trade::r3(purchase_))
    write(s, "REJ", {{"wart_z", Value(purchase_, 3)}});
  // pole_format is filled here, so the test for "O" can't be moved above this call.
  header();
  shape_.lab_fold = text::alltrim(trade::var_text(cx_, "xml_pth"));
  if (text::left(kind, 1) == "F" && f_.pole_format == "O") {
    // The rate goes into the work rows only, not into OBR, and before the totals are counted,
    // since totals() takes its rates from ROB.
    s.scan(*s.area("ROB"), [&] {
      s.replace("ROB", {{"vat", Value(-2)}});
      return true;
    });
    s.go_top("ROB");
  }
  // pole_kor is "K" or "S" when read_lines() met a correction pair, and empty for an ordinary
  // document.
  if (!f_.pole_kor.empty())
    switch_mode(cx_, *this);
  else
    totals();
  return true;
}

// Gives the entry's time to lines found by number and date alone, so that the full key in
// read_lines() can match them.
void DocumentView::retime_lines() {
  store::Session& s = *cx_.session;
  const std::string kind = txt(s, "REJ", "rodzaj");
  std::vector<uint32_t> recs;
  if (trade::seek_in(s, "OBR", 4, Value(text::str(args_.ne, 6) + text::dtoc(args_.dt))))
    for (; !s.eof("OBR"); s.skip(1, "OBR")) {
      if (num(s, "OBR", "num_ewid") != args_.ne || val(s, "OBR", "data").date() != args_.dt) break;
      const std::string k = text::alltrim(txt(s, "OBR", "rodzaj"));
      // A line without a kind is taken as belonging to the entry; one of another kind with the
      // same number and date is left alone.
      if (k.empty() || k == kind) recs.push_back(s.recno("OBR"));
    }
  // Written after the walk: the new time moves each line in the tag.
  for (uint32_t r : recs) {
    s.go(r, "OBR");
    write(s, "OBR", {{"time_rej", Value(args_.tm)}});
  }
}

void DocumentView::read_lines() {
  store::Session& s = *cx_.session;
  KeepPlace keep_obr(s, "OBR");
  // The key has the number in six places, then date and time. Order 4 keeps one entry's lines
  // together, so the walk can stop at the first line that differs.
  const std::string key = text::str(args_.ne, 6) + text::dtoc(args_.dt) + text::ttoc(args_.tm);
  if (!trade::seek_in(s, "OBR", 4, Value(key))) {
    // The second search is tried once, after the lines have been given the entry's time; if it
    // fails too, no rows are added.
    retime_lines();
    if (!trade::seek_in(s, "OBR", 4, Value(key))) return;
  }
  const std::string kind = txt(s, "REJ", "rodzaj");
  // A "1" at offset 30 switches off the comments of indexed lines. Lines with index 0 read OBR_K
  // regardless, as their name is stored there.
  const bool comments = text::substr(trade::var_text(cx_, "std_param"), 30, 1) != "1";
  auto same_entry = [&] {
    return !s.eof("OBR") && num(s, "OBR", "num_ewid") == args_.ne &&
           val(s, "OBR", "data").date() == args_.dt &&
           val(s, "OBR", "time_rej").datetime() == args_.tm;
  };
  // An order reference carries forward: if the first line names one and the next two are blank,
  // all three rows show it until a line brings its own.
  std::string ref;
  Value ref_d{Date()};
  double last_sub = -1;
  std::string mode;
  for (; same_entry(); s.skip(1, "OBR")) {
    const double ind = num(s, "OBR", "indeks");
    const double sub = num(s, "OBR", "subkonto");
    const std::string status = txt(s, "OBR", "status");
    if (ind == 0 && sub == 0) continue;
    // With status E, U or Z, a further line of the same nonzero subkonto as the last row taken is
    // passed over.
    if (sub != 0 && sub == last_sub && one_of(status, {"E", "U", "Z"})) continue;
    // Corrections are collected for the stored line itself and written before the row is built, so
    // the row already reads the repaired values.
    trade::Fields fix;
    if (num(s, "OBR", "kontrahent") == 0)
      fix.emplace_back("kontrahent", Value(num(s, "REJ", "kontrahent"), 0));
    // The contract is copied from REJ only when all three parts are blank, so that parts of two
    // contracts never mix.
    if (text::alltrim(txt(s, "OBR", "kontr_kat")).empty() && num(s, "OBR", "kontr_nr") == 0 &&
        val(s, "OBR", "kontr_dt").date().empty()) {
      fix.emplace_back("kontr_kat", val(s, "REJ", "kontr_kat"));
      fix.emplace_back("kontr_nr", val(s, "REJ", "kontr_nr"));
      fix.emplace_back("kontr_dt", val(s, "REJ", "kontr_dt"));
    }
    if (kind == "PZ" && num(s, "OBR", "cenar") != num(s, "OBR", "cenaz"))
      fix.emplace_back("cenar", Value(num(s, "OBR", "cenaz"), 4));
    if (!fix.empty()) write(s, "OBR", fix);
    if (!text::alltrim(txt(s, "OBR", "wg_zam")).empty()) {
      ref = txt(s, "OBR", "wg_zam");
      ref_d = val(s, "OBR", "wg_zam_d");
    }
    trade::Fields row = {{"indeks", Value(ind, 0)},
                         {"cenaz", Value(num(s, "OBR", "cenaz"), 4)},
                         {"cenat", Value(num(s, "OBR", "cenat"), 4)},
                         {"waluta", val(s, "OBR", "waluta")},
                         {"cenar", Value(num(s, "OBR", "cenar"), 4)},
                         {"cenas", Value(num(s, "OBR", "cenas"), 4)},
                         {"ilosc", Value(num(s, "OBR", "ilosc"), 3)},
                         {"vat", Value(num(s, "OBR", "vat"), 0)},
                         {"rekord", Value(static_cast<double>(s.recno("OBR")), 0)},
                         {"status", Value(status)},
                         {"kontr_nr", val(s, "OBR", "kontr_nr")},
                         {"kontr_dt", val(s, "OBR", "kontr_dt")},
                         {"kontr_kat", val(s, "OBR", "kontr_kat")},
                         {"line_dr", Value(one_of(status, {"K", "D", "E", "Z"}) ? "" : "T")},
                         {"subkonto", Value(sub, 0)},
                         {"wg_zam", Value(ref)},
                         {"wg_zam_d", ref_d},
                         {"ilosc_2", Value(num(s, "OBR", "stan"), 3)}};
    // Stays empty for a line without an index or with one that CN doesn't know; such a line gets
    // no kod and, transport aside, type "T".
    std::string uzup;
    {
      KeepPlace keep_cn(s, "CN");
      if (ind != 0 && trade::seek_index(s, "CN", ind)) {
        uzup = txt(s, "CN", "uzup");
        for (const char* fld :
             {"nazwa", "nazwa_brd", "kod_prod", "kod_dostaw", "jedn_miary", "pkwiu", "info_1"})
          row.emplace_back(fld, val(s, "CN", fld));
        row.emplace_back("waga", Value(num(s, "CN", "waga"), 3));
        row.emplace_back("kod", Value(text::substr(uzup, 1, 1)));
      } else if (ind == kTransport) {
        row.emplace_back("nazwa", Value(kTransportName));
      }
    }
    row.emplace_back("typ", Value(text::left(uzup, 1) == "U" || ind == kTransport ? "U" : "T"));
    if (ind != 0 && trade::is_open(s, "DEW")) {
      KeepPlace keep_dew(s, "DEW");
      if (trade::seek_index(s, "DEW", ind)) row.emplace_back("taryfa", val(s, "DEW", "taryfa"));
    }
    if (ind != 0 && trade::is_open(s, "MG")) {
      KeepPlace keep_mg(s, "MG");
      if (trade::seek_index(s, "MG", ind)) row.emplace_back("lokal", val(s, "MG", "lokal"));
    }
    if (trade::is_open(s, "OBR_K") && (ind == 0 || comments)) {
      KeepPlace keep_k(s, "OBR_K");
      // Comments are found by number, time and subkonto, without the date.
      const std::string kk = text::str(args_.ne, 6) + text::ttoc(args_.tm) + text::str(sub, 5);
      std::string koment, kmt;
      if (trade::seek_in(s, "OBR_K", 1, Value(kk)))
        for (; !s.eof("OBR_K"); s.skip(1, "OBR_K")) {
          if (num(s, "OBR_K", "num_ewid") != args_.ne || num(s, "OBR_K", "subkonto") != sub ||
              val(s, "OBR_K", "time_rej").datetime() != args_.tm)
            break;
          const std::string l = text::alltrim(txt(s, "OBR_K", "linia"));
          // For a line without an index the first comment line serves as its name, and the rest
          // are not read.
          if (ind == 0) {
            row.emplace_back("nazwa", Value(l));
            break;
          }
          // Each comment line is padded to 80 characters, so the 240 kept in koment hold exactly
          // three; kmt holds the same lines ended by CR, up to 250 characters.
          koment += text::pad_right(l, 80);
          kmt += l + "\r";
        }
      if (ind != 0) {
        row.emplace_back("koment", Value(text::left(koment, 240)));
        row.emplace_back("kmt", Value(text::left(kmt, 250)));
      }
    }
    if (kind == "RW" && num(s, "OBR", "klient") != 0 && trade::is_open(s, "SPRAC")) {
      const double klient = num(s, "OBR", "klient");
      KeepPlace keep_p(s, "SPRAC");
      // The person is found by scanning for kod; false ends the scan at the first match.
      s.scan(*s.area("SPRAC"), [&] {
        if (num(s, "SPRAC", "kod") != klient) return true;
        row.emplace_back("certyfikat", Value(text::alltrim(txt(s, "SPRAC", "imie")) + " " +
                                             text::alltrim(txt(s, "SPRAC", "nazwisko"))));
        return false;
      });
    }
    const double q = num(s, "OBR", "ilosc"), z = num(s, "OBR", "cenaz");
    const double cenas = num(s, "OBR", "cenas"), cenar = num(s, "OBR", "cenar");
    // The discount is a percentage of the list price: cenas 200 and cenar 150 give 25. A zero
    // cenas is kept out of the division.
    if ((kind == "FV" || kind == "FR") && cenas != 0 && cenas > cenar)
      row.emplace_back("rabat", Value(trade::r3((cenas - cenar) / cenas * 100), 3));
    purchase_ += line_cost(q, z);
    // The new side of a correction pair is the next line, "2" after "1".
    if (txt(s, "OBR", "typ_rek") == "1") {
      const uint32_t first = s.recno("OBR");
      // Taking the second line here makes one row of the pair, and the loop's own skip then moves
      // past both. If no "2" follows, the walk returns to the first line so that nothing is lost.
      s.skip(1, "OBR");
      if (same_entry() && txt(s, "OBR", "typ_rek") == "2") {
        const double nq = num(s, "OBR", "ilosc"), nz = num(s, "OBR", "cenaz");
        for (const auto& [fld, from] : {std::pair{"n_ilosc", "ilosc"},
                                        {"n_cenar", "cenar"},
                                        {"n_cenaz", "cenaz"},
                                        {"n_vat", "vat"},
                                        {"n_cenat", "cenat"}})
          row.emplace_back(fld, val(s, "OBR", from));
        row.emplace_back("subkonto", Value(2));
        purchase_ += line_cost(nq, nz);
        // Equal amounts in both lines, such as -5 and 5, mean "K"; -5 and 3 mean "S". The last
        // pair read decides for the document.
        mode = std::fabs(nq) == std::fabs(q) ? "K" : "S";
      } else {
        s.go(first, "OBR");
      }
    }
    // A later value of a field wins: the pair's subkonto over the line's.
    s.append_blank("ROB");
    s.replace("ROB", row);
    last_sub = sub;
  }
  // Rounded once after the last line, so the cents of single lines don't add up to a difference.
  purchase_ = trade::r2(purchase_);
  f_.pole_kor = mode;
  s.go_top("ROB");
}

// Gives three lines of text: two pairs of name fields and the nip. The result is empty when the
// table isn't open or the code isn't found.
std::string DocumentView::contractor_info(const char* alias, double code) {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, alias)) return "";
  KeepPlace keep(s, alias);
  if (!trade::seek_in(s, alias, 1, Value(text::str(code, 6)))) return "";
  return text::alltrim(txt(s, alias, "nazwa_1")) + " " + text::alltrim(txt(s, alias, "nazwa_2")) +
         "\n" + text::alltrim(txt(s, alias, "nazwa_3")) + " " +
         text::alltrim(txt(s, alias, "nazwa_4")) + "\n" + text::alltrim(txt(s, alias, "nip"));
}

void DocumentView::header() {
  store::Session& s = *cx_.session;
  const std::string kind = f_.pole_rodz;
  f_.pole_format.clear();
  const std::string key = document_key(cx_, args_.ne, args_.dt);
  // Searches with the registration time first. A header found only by number and date is given the
  // entry's time, so the next search finds it directly.
  auto find = [&](const char* alias) {
    if (trade::seek_in(s, alias, 4, Value(key + text::ttoc(args_.tm)))) return true;
    if (!trade::seek_in(s, alias, 4, Value(key))) return false;
    write(s, alias, {{"time_rej", Value(args_.tm)}});
    return true;
  };
  if (text::left(kind, 1) == "F") {
    shape_.print_box = true;
    shape_.odbiera_shown = true;
    f_.info = contractor_info("ODB", num(s, "REJ", "kontrahent"));
    KeepPlace keep(s, "FAKT");
    if (!trade::is_open(s, "FAKT") || !find("FAKT")) return;
    // From here on the header's values replace those open() had set, such as the record number,
    // the sale date and the remarks from REJ.
    f_.pole_rekf = s.recno("FAKT");
    trade::set_var(cx_, "glob_rab_kw", Value(num(s, "FAKT", "rabat_k"), 2));
    f_.pole_datas = val(s, "FAKT", "data_s").date();
    f_.podstawa = txt(s, "FAKT", "podstawa");
    f_.platnosc = txt(s, "FAKT", "platnosc");
    f_.odbiera = txt(s, "FAKT", "odbiera");
    f_.odbiorca = num(s, "FAKT", "odbiorca");
    f_.nabywca = num(s, "FAKT", "nabywca");
    f_.rabat = num(s, "FAKT", "rabat");
    f_.zal_kwt = num(s, "FAKT", "zal_kwt");
    f_.zal_kwd = num(s, "FAKT", "zal_kwd");
    f_.zal_vat = num(s, "FAKT", "zal_vat");
    f_.zal_vad = num(s, "FAKT", "zal_vad");
    f_.zal_text = txt(s, "FAKT", "uwagi_7");
    f_.uwagi = txt(s, "FAKT", "uwagi");
    f_.bank = trade::int_text(num(s, "FAKT", "bank"));
    f_.pole_split = txt(s, "FAKT", "format");
    f_.waluta = txt(s, "FAKT", "waluta");
    f_.kurs = num(s, "FAKT", "kurs_fakt");
    f_.wart = trade::r2(num(s, "FAKT", "wartosc_t"));
    shape_.wal_shown = true;
    shape_.wal_caption = "faktura walutowa";
    const std::string w = text::alltrim(f_.waluta);
    // A foreign currency alone isn't enough: EUR with a wart of 0 leaves the box unticked.
    shape_.wal_checked = w != "PLN" && w != "ZLP" && f_.wart != 0;
    shape_.oo_shown = true;
    shape_.oo_checked = f_.pole_split == "O";
    f_.pole_stat = txt(s, "FAKT", "status");
    f_.pole_format = f_.pole_split;
    shape_.rc_shown = f_.pole_format == "O";
  } else if (kind == "PZ" || kind == "ZW") {
    shape_.odbiera_editable = true;
    shape_.odbiera_label = "Podstawa:";
    shape_.wal_shown = true;
    shape_.wal_caption = "zakup unijny";
    f_.info = contractor_info("DST", num(s, "REJ", "kontrahent"));
    KeepPlace keep(s, "DOST");
    if (!trade::is_open(s, "DOST") || !find("DOST")) return;
    f_.waluta = txt(s, "DOST", "waluta_ue");
    f_.kurs = num(s, "DOST", "kurs_euro");
    f_.wart = trade::r2(num(s, "DOST", "wart_ue"));
    shape_.wal_checked = txt(s, "DOST", "stat_ue") == "U";
  } else {
    shape_.print_box = true;
    shape_.print_caption = "wydruk bez cen";
  }
}

// Recomputes the VAT of the rows in ROB and sums the document, keeping the result in totals_ as
// well. init_spr() must run before the scan, and VAT and gross are read from the ff_ variables
// only after it.
ViewTotals DocumentView::totals() {
  store::Session& s = *cx_.session;
  trade::init_spr(cx_);
  ViewTotals t;
  store::WorkArea* rob = s.area("ROB");
  if (!rob) return t;
  // Record 0 stands for past the end; the table is then left at its top.
  const uint32_t keep = s.eof("ROB") ? 0 : s.recno("ROB");
  const bool correction = !f_.pole_kor.empty();
  s.scan(*rob, [&] {
    const double q = num(s, "ROB", "ilosc"), p = num(s, "ROB", "cenar");
    const double v = trade::count_vat(cx_, q, p, num(s, "ROB", "vat"), std::string("S"));
    trade::Fields f = {{"kwota_vat", Value(v, 3)}};
    if (correction) {
      const double nq = num(s, "ROB", "n_ilosc"), np = num(s, "ROB", "n_cenar");
      t.qty += q + nq;
      // The old side carries the opposite sign, so the sum is the difference. Example: -5 at 10
      // and 5 at 12 give -50 + 60 = 10.
      t.net += trade::r2(q * p) + trade::r2(nq * np);
      f.emplace_back(
          "n_kwota_va",
          Value(trade::count_vat(cx_, nq, np, num(s, "ROB", "n_vat"), std::string("S")), 3));
      if (f_.pole_kor == "K") {
        // In mode "K" the mark is worked out afresh on each run; in mode "S" the marks already in
        // the rows are only looked at.
        const bool changed = !row_unchanged(s);
        f.emplace_back("subkonto", Value(changed ? 1 : 0));
        t.any_marked = t.any_marked || changed;
      } else if (num(s, "ROB", "subkonto") == 1) {
        t.any_marked = true;
      }
    } else {
      t.qty += q;
      t.net += trade::r2(q * p);
    }
    s.replace("ROB", f);
    return true;
  });
  t.net = trade::r2(t.net);
  t.qty = trade::r3(t.qty);
  t.vat = trade::var_num(cx_, "ff_vat");
  t.gross = trade::var_num(cx_, "ff_brutto");
  if (keep)
    s.go(keep, "ROB");
  else
    s.go_top("ROB");
  totals_ = t;
  return t;
}

// The two sides cancel when quantities are opposite and price and rate are equal: -5 and 5 at the
// same price is unchanged, -5 and 5 at another price isn't.
bool row_unchanged(store::Session& s) {
  return num(s, "ROB", "n_ilosc") == -num(s, "ROB", "ilosc") &&
         num(s, "ROB", "n_cenar") == num(s, "ROB", "cenar") &&
         num(s, "ROB", "n_vat") == num(s, "ROB", "vat");
}

// Does nothing for kinds outside the list; the window itself is started through the "vat_stru"
// command.
void DocumentView::vat_structure() {
  if (one_of(f_.pole_rodz, {"FV", "FR", "PZ", "RW", "PW", "ZW"}))
    shell::lib::run_or_tell(cx_, "vat_stru");
}

}  // namespace qel::archive
