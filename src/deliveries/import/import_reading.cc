/*
 * Reads one transaction file into the work sets AK_TMP, TMP_S and TMP_SPR and returns the values
 * for the window and the postings. Reading::run keeps the raw lines, handles the typed lines in
 * file order, then looks up the rate and totals the VAT rows. On the way it matches the partner,
 * goods, service texts and vehicle with the tables and adds records that are missing, searching
 * under a file lock before it adds. A goods or service line that gets no item number stops the
 * reading; records added before that are not taken back here.
 */
#include "deliveries/import/import_reading.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "data/files.h"
#include "deliveries/import/import_dictionary.h"
#include "deliveries/import/import_file.h"
#include "deliveries/rate_lookup.h"
#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/cursor_sets.h"
#include "trade/posting/new_record.h"
#include "trade/trade_env.h"

namespace qel::deliveries {

using store::KeepPlace;
using trade::num;
using trade::r2;
using trade::txt;

namespace {

// Service texts use item numbers from the first value down to the second, 100 in all.
constexpr double kFirstTextItem = 99999999, kLastTextItem = 99999900;

std::string padded_upper(const std::string& s, size_t width) {
  std::string t = text::upper(text::alltrim(s));
  // The width is counted in characters, so Polish letters of two bytes don't shorten the key.
  // Longer text is not cut.
  const size_t n = text::length(t);
  if (n < width) t += std::string(width - n, ' ');
  return t;
}

std::string fixed2(double v, int width) {
  return text::str(v, width, 2);
}

std::string rate2(int vat) {
  char b[8];
  // Rate 5 prints as "05", and the code -1 stays "-1".
  std::snprintf(b, sizeof b, "%02d", vat);
  return b;
}

bool make_cursors(Context& cx) {
  store::Session& s = *cx.session;
  // The sets left by an earlier reading are closed first, so that the new ones start empty under
  // the same names.
  for (const char* a : {"AK_TMP", "TMP_S", "TMP_SPR"}) shell::lib::close_set(cx, a);
  trade::AreaGuard area(cx);
  s.select(0);
  // The two fields of 220 and 80 characters together hold one full line of 300.
  if (!s.create_cursor("AK_TMP", {{"linia1", 'C', 220, 0}, {"linia2", 'C', 80, 0}})) return false;
  s.select(0);
  // `typ` carries the line type of the file; only goods, vehicle, service and comment lines (2, 4,
  // 5, 6, 7) get rows here.
  if (!s.create_cursor("TMP_S", {{"typ", 'N', 1, 0},
                                 {"indeks", 'N', 8, 0},
                                 {"kod_prod", 'C', 20, 0},
                                 {"nazwa", 'C', 80, 0},
                                 {"nazwa_brd", 'C', 80, 0},
                                 {"ilosc", 'N', 12, 2},
                                 {"cenar", 'N', 12, 2},
                                 {"cenas", 'N', 12, 2},
                                 {"cenaz", 'N', 12, 2},
                                 {"vat_p", 'N', 5, 1},
                                 {"rabat", 'N', 6, 2},
                                 {"kod_prod_z", 'C', 20, 0},
                                 {"waga", 'N', 10, 3},
                                 {"linia", 'N', 5, 0},
                                 {"stan", 'N', 12, 4},
                                 {"uwagi", 'C', 100, 0}}))
    return false;
  s.select(0);
  if (!s.create_cursor("TMP_SPR", {{"netto", 'N', 12, 2},
                                   {"vat_p", 'N', 5, 1},
                                   {"vat", 'N', 12, 2},
                                   {"brutto", 'N', 12, 2},
                                   {"ilosc", 'N', 5, 0}}))
    return false;
  // add_vat seeks with text::str(vat, 2), so the key width here and there must stay the same.
  return s.index_on(*s.area("TMP_SPR"), "t_spr", "STR(vat_p,2)");
}

// The state of reading one file. All line handlers write to the same v_ and work sets, so an
// object serves for one run only.
class Reading {
 public:
  Reading(Context& cx, const std::string& kind, const std::string& mode)
      : cx_(cx), s_(*cx.session), kind_(kind), mode_(mode), sales_(is_sales_kind(kind)) {}

  ImportValues run(std::string_view bytes) {
    v_.pole_frm = kind_;
    v_.pole_size = static_cast<double>(bytes.size());
    // Nothing can be stored without the work sets, so the reading stops before any table is
    // touched.
    if (!make_cursors(cx_)) {
      v_.ok_rej = false;
      v_.stopped = true;
      return v_;
    }
    const ImportFileData f = read_import_file(bytes, ImportDictionary::load(s_));
    keep_lines(bytes);
    // goods() moves CN and MG freely; their places come back when run() ends, on the early return
    // too.
    KeepPlace keep_cn(s_, "CN"), keep_mg(s_, "MG");
    for (const auto& [type, at] : f.order) {
      if (!line(f, type, at)) {
        // What was gathered so far is still returned, but without the rate and the totals, hence
        // both flags.
        v_.ok_rej = false;
        v_.stopped = true;
        return v_;
      }
      v_.log.push_back("---------");
    }
    // Both steps need the finished lines: the rate uses the currency and date of the header, the
    // totals use the VAT rows of all goods and services.
    rate();
    summary();
    return v_;
  }

 private:
  void keep_lines(std::string_view bytes) {
    size_t start = 0;
    while (start < bytes.size()) {
      size_t end = bytes.find('\n', start);
      if (end == std::string_view::npos) end = bytes.size();
      std::string l(bytes.substr(start, end - start));
      if (!l.empty() && l.back() == '\r') l.pop_back();
      // Skips an empty remainder at the end and a line holding only the end-of-file byte.
      if (!(l.empty() && end == bytes.size()) && l != "\x1a") {
        // The line is brought to exactly 300 bytes and split before conversion, so that both parts
        // break at the file's columns and not inside a converted letter.
        l.resize(300, ' ');
        s_.append_blank("AK_TMP");
        s_.replace("AK_TMP",
                   {{"linia1", Value(text::to_utf8(l.substr(0, 220), text::CodePage::Win1250))},
                    {"linia2", Value(text::to_utf8(l.substr(220), text::CodePage::Win1250))}});
      }
      start = end + 1;
    }
  }

  bool line(const ImportFileData& f, char type, size_t at) {
    switch (type) {
      case '1':
        return header(f.header);
      case '2':
        return goods(f.goods[at]);
      case '3':
        // The file's own VAT summary is only logged; the rows of TMP_SPR are added up from goods
        // and service lines.
        v_.log.push_back("RAZEM w stawce (3): " + rate2(f.summary[at].vat) + " %  - netto " +
                         fixed2(f.summary[at].netto, 12));
        return true;
      case '4':
        return vehicle(f.vehicle[at].first, f.vehicle[at].second);
      case '5':
        return service(f.services[at]);
      case '6':
        row({{"typ", Value(6)},
             {"nazwa", Value(f.line_comments[at].tekst)},
             {"nazwa_brd", Value(f.line_comments[at].tekst)},
             {"linia", Value(f.line_comments[at].linia)}});
        v_.log.push_back("[" + std::to_string(f.line_comments[at].linia) +
                         "]   (6): " + f.line_comments[at].read);
        return true;
      case '7':
        row({{"typ", Value(7)},
             {"linia", Value(f.invoice_comments[at].linia)},
             {"nazwa", Value(f.invoice_comments[at].tekst)},
             {"nazwa_brd", Value(f.invoice_comments[at].tekst)}});
        v_.log.push_back("[" + std::to_string(f.invoice_comments[at].linia) +
                         "]   (7): " + text::alltrim(f.invoice_comments[at].read));
        return true;
      default:
        v_.log.push_back(f.log[at]);
        return true;
    }
  }

  void row(const trade::Fields& fields) {
    s_.append_blank("TMP_S");
    s_.replace("TMP_S", fields);
  }

  void add_vat(int vat, double net) {
    store::WorkArea* spr = s_.area("TMP_SPR");
    // One row per rate: nets of 100.00 and 50.50 at 23 end as a single row of 150.50.
    if (s_.seek(*spr, Value(text::str(vat, 2)))) {
      s_.replace("TMP_SPR", {{"netto", Value(r2(num(s_, "TMP_SPR", "netto") + net), 2)}});
    } else {
      s_.append_blank("TMP_SPR");
      s_.replace("TMP_SPR", {{"netto", Value(r2(net), 2)}, {"vat_p", Value(vat, 1)}});
    }
  }

  bool header(const ImportHeader& h) {
    v_.wl_s = h.waluta;
    v_.df_s = h.data;
    // The due date of the file holds only until a known partner is found, whose own term replaces
    // it below.
    v_.tr_s = h.termin;
    v_.ft_s = h.rodzaj;
    v_.fr_s = h.numer;
    v_.ktr_kod = h.ktr_kod;
    v_.ktr_nazwa = h.ktr_nazwa;
    const char* alias = sales_ ? "ODB" : "DST";
    // With the partner table closed the reading goes on with the header values alone.
    if (!trade::is_open(s_, alias)) return true;
    const std::string key = padded_upper(h.ktr_kod, 15);
    KeepPlace keep(s_, alias);
    if (trade::seek_in(s_, alias, 2, Value(key))) {
      v_.kod_s = num(s_, alias, "kod");
      for (int i = 0; i < 4; ++i)
        v_.nazwa[i] = text::rtrim(txt(s_, alias, "nazwa_" + std::to_string(i + 1)));
      v_.nip = text::rtrim(txt(s_, alias, "nip"));
      // A term of 14 days turns 2024-05-01 into 2024-05-15; a negative term counts as 0.
      v_.tr_s = v_.df_s.plus_days(std::max(0, static_cast<int>(num(s_, alias, "termin"))));
      return true;
    }
    const std::string user = trade::var_text(cx_, "has_user");
    const DateTime now = cx_.clock().now();
    // Looked for again under the lock: another station may have made it meanwhile.
    trade::FileLock lock(s_, alias);
    // Without the lock no partner is added, yet the reading continues.
    if (!lock.held()) return true;
    if (trade::seek_in(s_, alias, 2, Value(key))) {
      v_.kod_s = num(s_, alias, "kod");
      return true;
    }
    v_.kod_s = trade::append_fresh(
        s_, alias,
        [&] {
          KeepPlace k(s_, alias);
          s_.set_order(*s_.area(alias), 1);
          s_.go_bottom(alias);
          // Takes the larger of the last number and the record count: last number 120 with 125
          // records gives 126.
          return std::max(num(s_, alias, "kod"), static_cast<double>(s_.reccount(alias))) + 1;
        },
        [&](double kod) {
          return trade::Fields{{"kod", Value(kod, 0)},
                               {"nazwa", Value(key)},
                               {"time_rej", Value(now)},
                               {"user_rej", Value(user)}};
        });
    return true;
  }

  // ind_fir as IND_FIR.MEM holds it: another station may have moved it on.
  void restore_ind_fir() {
    const auto file = data::data_file(cx_, "IND_FIR.MEM");
    std::error_code ec;
    // Restored into a store of its own, so that only ind_fir is carried over and other variables
    // in the file can't overwrite live ones. A missing file or a value that is not a number leaves
    // ind_fir as it is.
    vars::VarStore one;
    if (!std::filesystem::exists(file, ec) || !one.restore(file)) return;
    if (const Value* v = one.find("ind_fir"); v && v->is_number())
      trade::set_var(cx_, "ind_fir", Value(v->number(), 0));
  }

  // Finds or creates the item in CN, compares the stock for a sale, then adds the row and its VAT.
  // False stops the whole reading.
  bool goods(const ImportGoods& g) {
    const std::string key = padded_upper(g.kod_prod, 20);
    double ind = 0;
    std::string name;
    {
      // CN and MG keep their places for the whole reading (run()).
      // Looked for again under the lock only when missing: another station
      // may be making the same item.
      std::optional<trade::FileLock> lock;
      bool found = trade::seek_in(s_, "CN", 2, Value(key));
      if (!found) {
        lock.emplace(s_, "CN");
        found = lock->held() && trade::seek_in(s_, "CN", 2, Value(key));
      }
      if (found) {
        ind = num(s_, "CN", "indeks");
        name = text::rtrim(txt(s_, "CN", "nazwa"));
        // Items without a Polish name are shown under nazwa_brd.
        if (name.empty()) name = text::rtrim(txt(s_, "CN", "nazwa_brd"));
      } else {
        trade::Fields f = {{"kod_prod", Value(text::alltrim(g.kod_prod))},
                           {"nazwa", Value(text::alltrim(g.nazwa).empty() ? g.nazwa_brd : g.nazwa)},
                           {"nazwa_brd", Value(g.nazwa_brd)},
                           {"waga", Value(g.waga, 3)},
                           {"jedn_miary", Value("szt.")}};
        if (!g.kod_zam.empty()) {
          // The substitute is recorded only when CN already has it; the search for it must not
          // move the record pointer for what follows.
          KeepPlace k(s_, "CN");
          if (trade::seek_in(s_, "CN", 2, Value(padded_upper(g.kod_zam, 20))))
            f.emplace_back("zamiennik", Value(g.kod_zam));
        }
        restore_ind_fir();
        // 0 stands for a lock that was not obtained as well as for a card that was not made; both
        // end the reading with the same message.
        ind = lock->held() ? trade::new_goods_card(cx_, f) : 0;
        if (ind == 0) {
          cx_.dialogs->tell("Brak wolnego indeksu dla nowego towaru - wczytywanie przerwane...",
                            "Nic z tego...");
          return false;
        }
        if (trade::seek_index(s_, "CN", ind)) {
          // The name is read back from the new card, so the row shows what the table really holds.
          name = text::rtrim(txt(s_, "CN", "nazwa"));
          if (name.empty()) name = text::rtrim(txt(s_, "CN", "nazwa_brd"));
        }
      }
    }
    // Stays 0 when MG is closed or has no record for the item.
    double stan = 0;
    if (trade::is_open(s_, "MG") && trade::seek_index(s_, "MG", ind)) stan = num(s_, "MG", "stan");
    std::string uwagi;
    if (sales_) {
      // Stock equal to the quantity is enough: 5 on hand covers 5 but not 6. A shortage clears
      // ok_rej and sets the notice, and the reading goes on so that all rows can be seen.
      const bool short_of = stan < g.ilosc;
      uwagi = short_of ? "brak pokrycia w magazynie" : "ok";
      if (short_of) {
        v_.stock_notice = true;
        v_.ok_rej = false;
      }
    }
    row({{"typ", Value(2)},
         {"indeks", Value(ind, 0)},
         {"nazwa", Value(name)},
         {"kod_prod", Value(g.kod_prod)},
         {"nazwa_brd", Value(g.nazwa_brd)},
         {"ilosc", Value(g.ilosc, 2)},
         {"cenas", Value(g.cena_det, 2)},
         {"cenar", Value(g.cena, 2)},
         {"vat_p", Value(g.vat, 1)},
         {"kod_prod_z", Value(g.kod_zam)},
         {"waga", Value(g.waga, 3)},
         {"rabat", Value(g.rabat, 2)},
         {"linia", Value(g.linia)},
         {"stan", Value(stan, 4)},
         {"uwagi", Value(uwagi)}});
    // Counted from the row's quantity and rounded price, so 3 pieces at 33.33 add 99.99.
    add_vat(g.vat, r2(g.ilosc * g.cena));
    v_.log.push_back("[" + std::to_string(g.linia) + "] " + text::alltrim(g.kod_prod) + "  -  " +
                     text::alltrim(g.nazwa_brd));
    return true;
  }

  // `value` is a copy, because an amount is rewritten before it goes into the row and the log.
  bool vehicle(const std::string& key, std::string value) {
    if (key == "CUSTOMS")
      split_customs(text::alltrim(value), cx_.clock().today(), v_.customs_doc, v_.customs_date);
    if (key == "VALUE") {
      // The dots must go before the comma becomes one: "12.345,67" gives "12345.67", while the
      // other order would lose the decimal point.
      value.erase(std::remove(value.begin(), value.end(), '.'), value.end());
      if (const size_t c = value.find(','); c != std::string::npos) value[c] = '.';
    }
    if (key == "VIN") vin(text::alltrim(value));
    row({{"typ", Value(4)}, {"kod_prod", Value(key)}, {"nazwa", Value(value)}});
    v_.log.push_back("(4)  " + key + "  >" + value);
    return true;
  }

  // Adds the vehicle to PJ unless its number is already there. No outcome here stops the reading;
  // a malformed number is only logged.
  void vin(const std::string& nr) {
    if (!trade::is_open(s_, "PJ")) return;
    if (!valid_vin(nr)) {
      v_.log.push_back("VIN " + nr + " nie jest numerem nadwozia - pominięty");
      return;
    }
    // Held over both the search and the append, so that two stations reading the same vehicle
    // don't each add it.
    trade::FileLock lock(s_, "PJ");
    if (!lock.held()) return;
    KeepPlace keep(s_, "PJ");
    bool found = false;
    double last = 0;
    s_.scan(*s_.area("PJ"), [&] {
      last = std::max(last, num(s_, "PJ", "pozycja"));
      if (text::alltrim(txt(s_, "PJ", "nr_podw")) == nr) found = true;
      // The scan ends at a match, so `last` is complete only when nothing was found, which is the
      // only case that uses it.
      return !found;
    });
    if (found) return;
    // The larger of the highest position and the record count, plus one, as with new partners.
    const double poz = std::max(last, static_cast<double>(s_.reccount("PJ"))) + 1;
    if (s_.append_blank("PJ"))
      s_.replace("PJ", {{"pozycja", Value(poz, 0)},
                        {"nr_podw", Value(nr + "   ")},
                        {"status", Value("ZAM")},
                        {"marka", Value(mode_ == "S" ? "SSANGYONG" : "ISUZU")}});
  }

  // The text item of a service text: found in 99999999 down to 99999900, else the next below.
  double text_item(const std::string& tekst, int vat) {
    const std::string want = text::alltrim(tekst);
    trade::FileLock lock(s_, "CN");
    if (!lock.held()) return 0;
    double found = 0, next = kFirstTextItem;
    {
      // This block ends before the append, so the place is restored first and the new record is
      // added afterwards.
      KeepPlace keep(s_, "CN");
      s_.set_order(*s_.area("CN"), 1);
      // The range counts as in use only when the highest item is exactly 99999999; otherwise the
      // search is skipped and that number is the first to be given out.
      if (s_.go_bottom("CN") && !s_.eof("CN") && num(s_, "CN", "indeks") == kFirstTextItem) {
        double lowest = kFirstTextItem;
        for (; !s_.bof("CN") && !s_.eof("CN"); s_.skip(-1, "CN")) {
          const double ind = num(s_, "CN", "indeks");
          // Below the range stand ordinary items, whose names must not be matched.
          if (ind < kLastTextItem) break;
          lowest = ind;
          if (text::alltrim(txt(s_, "CN", "nazwa")) == want) {
            found = ind;
            break;
          }
        }
        // With 99999999 and 99999998 taken by other texts the next is 99999997. Once 99999900 is
        // taken, 0 reports the range as full.
        next = lowest > kLastTextItem ? lowest - 1 : 0;
      }
    }
    if (found != 0) return found;
    if (next == 0) return 0;
    return trade::append_fresh(
        s_, "CN", [next] { return next; },
        [&](double ind) {
          return trade::Fields{{"indeks", Value(ind, 0)},
                               {"nazwa", Value(want)},
                               {"vat", Value(vat)},
                               {"uzup", Value("U")}};
        });
  }

  bool service(const ImportService& sv) {
    // Also 0 when the lock on CN was not obtained, which ends the reading just like a full range.
    const double ind = text_item(sv.tekst, sv.vat);
    if (ind == 0) {
      cx_.dialogs->tell("Wyczerpany zakres pozycji tekstowych cennika - wczytywanie przerwane...",
                        "Nic z tego...");
      return false;
    }
    row({{"typ", Value(5)},
         {"indeks", Value(ind, 0)},
         {"nazwa", Value(sv.tekst)},
         {"nazwa_brd", Value(sv.tekst)},
         {"ilosc", Value(1.0, 2)},
         {"cenas", Value(sv.netto, 2)},
         {"cenar", Value(sv.netto, 2)},
         {"vat_p", Value(sv.vat, 1)},
         {"linia", Value(sv.linia)}});
    v_.services += text::alltrim(sv.tekst) + "  " + text::number_text(sv.netto, 2) + "zł, ";
    add_vat(sv.vat, sv.netto);
    v_.log.push_back("[" + std::to_string(sv.linia) + "]  vat " + rate2(sv.vat) + " %  - netto " +
                     fixed2(sv.netto, 12) + "  treść (5): " + sv.tekst);
    return true;
  }

  void rate() {
    v_.pole_kurs = 1;
    v_.rate_info.clear();
    // Złoty amounts keep the rate 1 with no note.
    if (v_.wl_s == "PLN") return;
    const InvoiceRate r = licz_kurs(s_, v_.wl_s, v_.df_s);
    v_.pole_kurs = r.kurs;
    // A rate of 0 means none was found: the table name is left empty and the note becomes a prompt
    // for entering the rate.
    v_.pole_tab = r.kurs == 0 ? "" : r.tabela;
    v_.pole_tab_data = r.tab_data;
    v_.rate_info = r.kurs == 0
                       ? "kurs " + v_.wl_s + " do przeliczenia cen: "
                       : "Tab.nr: " + text::alltrim(r.tabela) + " z dn." + text::dtoc(r.tab_data) +
                             " kurs: " + text::alltrim(text::str(r.kurs, 12, 6)) + " zł/" + v_.wl_s;
  }

  // Fills in tax and gross for each rate row and adds the gross of the file into br_s.
  void summary() {
    double gross = 0;
    KeepPlace keep(s_, "TMP_SPR");
    s_.scan(*s_.area("TMP_SPR"), [&] {
      const double net = num(s_, "TMP_SPR", "netto"), rate = num(s_, "TMP_SPR", "vat_p");
      // Negative codes for exempt and untaxed sales carry no tax; a net of 200.00 at 23 gives
      // 46.00 and a gross of 246.00.
      const double vat = rate > 0 ? r2(net * rate / 100) : 0;
      // Only vat and brutto change, not vat_p, so the index the rows are kept under is not
      // disturbed during the scan.
      s_.replace("TMP_SPR", {{"vat", Value(vat, 2)}, {"brutto", Value(r2(net + vat), 2)}});
      gross += net + vat;
      return true;
    });
    v_.br_s = r2(gross);
  }

  Context& cx_;
  store::Session& s_;
  std::string kind_, mode_;
  bool sales_;
  ImportValues v_;
};

}  // namespace

bool is_sales_kind(const std::string& kind) {
  // The comparison is exact, so any other kind, the same letters in lower case included, is
  // treated as a purchase.
  return kind == "IAP" || kind == "SMP";
}

// Splits a customs value at the first believable date in it. When there is none, `doc` is the
// whole value and `date` is empty.
void split_customs(const std::string& value, Date today, std::string& doc, Date& date) {
  doc = value;
  date = Date();
  const Date earliest = *Date::from_ymd(1410, 7, 15);
  // The ten-character window moves from the left: in "PL1232024-05-17" it fits at "2024-05-17" and
  // leaves "PL123". A value shorter than ten characters never enters the loop.
  for (size_t i = 0; i + 10 <= value.size(); ++i) {
    const Date d = field_date(std::string_view(value).substr(i, 10));
    // The limits reject digits of the document number that happen to read as a date far in the
    // past or after today.
    if (d.empty() || d <= earliest || d > today) continue;
    doc = value.substr(0, i);
    date = d;
    return;
  }
}

// Checks the form only: 17 characters, digits or capital letters without I, O and Q. Lower case is
// refused, and no check digit is calculated.
bool valid_vin(const std::string& vin) {
  if (vin.size() != 17) return false;
  for (char c : vin) {
    const bool digit = c >= '0' && c <= '9';
    const bool letter = c >= 'A' && c <= 'Z' && c != 'I' && c != 'O' && c != 'Q';
    if (!digit && !letter) return false;
  }
  return true;
}

ImportValues read_transaction(Context& cx, const std::string& kind, const std::string& plk,
                              std::string_view bytes, const std::string& mode) {
  Reading r(cx, kind, mode);
  ImportValues v = r.run(bytes);
  // Set after the run, so a stopped reading carries the file name too.
  v.pole_plk = plk;
  return v;
}

}  // namespace qel::deliveries
