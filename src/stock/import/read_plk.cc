/*
 * Runs the import window for dealer files, from the folder list to the lines of a purchase
 * document. pole_ref lists the files and opens the price list, pole_pok selects one and, with
 * ch_aut on, bt_read loads it into the cursors IMPF (invoices), IMPT (lines), IMPB and IMPC.
 * Prices are then proposed for the lines and one invoice is chosen, whose lines bt_akc copies to
 * DOK. The flag `read` ties the steps together: it is cleared whenever the list or the selection
 * changes, and bt_akc refuses to work without it.
 */
#include "stock/import/read_plk.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>

#include "data/catalogue/catalogue.h"
#include "data/files.h"
#include "data/library/text_functions.h"
#include "data/tables/open_table.h"
#include "platform/store/session.h"
#include "platform/text/ascii_case.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/name_pattern.h"
#include "platform/vars/var_store.h"
#include "stock/import/dealer_file.h"
#include "stock/import/imp_settings.h"
#include "stock/import/row_card.h"
#include "stock/window/desk.h"
#include "trade/documents/rates.h"
#include "trade/exchange/replacement.h"
#include "trade/trade_env.h"

namespace qel::stock {

using text::upper_ascii;
using trade::num;
using trade::txt;

namespace {

const char* const kWait = "C Z E K A J . . . trwa wczytywanie pliku...";
constexpr int kListArea = 103;

std::string trimmed(store::Session& s, const char* alias, const char* field) {
  return text::alltrim(txt(s, alias, field));
}

Date date_of(store::Session& s, const char* alias, const char* field) {
  const Value v = trade::val(s, alias, field);
  return v.is_date() ? v.date() : Date();
}

bool has_rows(store::Session& s, const char* alias) {
  store::WorkArea* wa = s.area(alias);
  if (!wa) return false;
  bool any = false;
  // The comma expression notes the row and then answers false, which ends the scan at the first
  // one.
  s.scan(*wa, [&] { return any = true, false; });
  return any;
}

// 2025.03.21
std::string dotted(Date d) {
  const std::string t = d.dtos();
  return d.empty() ? std::string() : t.substr(0, 4) + "." + t.substr(4, 2) + "." + t.substr(6, 2);
}

// The tariff code 1234567890 written as 1234.56.78.9.
std::string tariff_text(const std::string& t) {
  // Padding keeps the cuts valid for a short code, which then shows blanks between its dots.
  const std::string p = text::pad_right(t, 10);
  return p.substr(0, 4) + "." + p.substr(4, 2) + "." + p.substr(6, 2) + "." + p.substr(8, 1);
}

}  // namespace

ReadPlk::ReadPlk(Context& cx) : cx_(cx) {}

void ReadPlk::load_fields() {
  auto t = [&](const std::string& n, const char* def = "") { return trade::var_text(cx_, n, def); };
  auto n = [&](const char* name, double def) {
    const Value* v = cx_.vars->find(name);
    // A setting kept as text is converted; any other type, or a missing variable, gives the
    // default.
    return v && v->is_number() ? v->number() : v && v->is_text() ? text::val(v->text()) : def;
  };
  pole_pth = t("imp_pth", "c:\\import");
  pole_tpl = t("imp_tpl", "*.txt");
  pole_typ = t("imp_typ", "D");
  pole_dst = n("imp_dst", 9999);
  pole_narzut = n("imp_nrz", 25);
  ch_use = n("imp_nrzu", 0) == 1;
  pole_wal2 = t("imp_wal2", "EUC");
  pole_deal = t("imp_deal", "123456");
  pole_fl = t("imp_fl", "0");
  for (int i = 0; i < 5; ++i) {
    pole_p[i] = t("imp_p" + std::to_string(i + 1));
    pole_g[i] = t("imp_g" + std::to_string(i + 1));
  }
  ch_licz = n("imp_liczd", 1) != 0;
  // ch_dew depends on ch_licz and stays off without it, whatever imp_nod says.
  ch_dew = ch_licz && n("imp_nod", 0) != 0;
  pole_nr_cen = n("imp_nr_cen", 1);
  // set_wal also fetches the rate into pole_kurs, which propose needs.
  set_wal(t("imp_wal", "EUR"));
}

// The counterpart of load_fields, with the same names. The price list number is brought into 1 to
// 4 on the way out, so 7 is stored as 4.
void ReadPlk::store_fields() {
  auto set = [&](const std::string& n, Value v) { trade::set_var(cx_, n, std::move(v)); };
  set("imp_pth", Value(pole_pth));
  set("imp_tpl", Value(pole_tpl));
  set("imp_typ", Value(pole_typ));
  set("imp_dst", Value(pole_dst, 0));
  set("imp_nrz", Value(pole_narzut, 1));
  set("imp_nrzu", Value(ch_use ? 1.0 : 0.0, 0));
  set("imp_wal", Value(pole_wal));
  set("imp_wal2", Value(pole_wal2));
  set("imp_deal", Value(pole_deal));
  set("imp_fl", Value(pole_fl));
  for (int i = 0; i < 5; ++i) {
    set("imp_p" + std::to_string(i + 1), Value(pole_p[i]));
    set("imp_g" + std::to_string(i + 1), Value(pole_g[i]));
  }
  set("imp_liczd", Value(ch_licz ? 1.0 : 0.0, 0));
  set("imp_nod", Value(ch_dew ? 1.0 : 0.0, 0));
  set("imp_nr_cen", Value(std::clamp(pole_nr_cen, 1.0, 4.0), 0));
}

void ReadPlk::open(const std::string& kind) {
  pole_rodzaj = kind;
  const int mag = static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
  // The box starts on when the warehouse has its own copy, so a later bt_kor saves to the place
  // the settings came from.
  ch_lok = load_imp(cx_, mag);
  // Set after load_imp and before load_fields; otherwise the letter from the settings file would
  // reach pole_typ.
  trade::set_var(cx_, "imp_typ", Value("D"));
  if (trade::var_num(cx_, "imp_liczd", 1) == 0) trade::set_var(cx_, "imp_nod", Value(0.0, 0));
  load_fields();
  // Records of other dealers are dropped unless the clerk says otherwise.
  ch_deal = false;
  ch_vat = ch_aut = true;
  pole_zam = "Z";
  lab_zam = "Zamówienia oczekujące";
  store::Session& s = *cx_.session;
  // The cursor may already be there from create_import_cursors; it is made here when the window is
  // opened without it.
  if (!trade::is_open(s, "IMPN")) {
    trade::AreaGuard guard(cx_);
    s.select(0);
    s.create_cursor("IMPN", data::structure_of("FAST"));
  }
  // Must come last: with ch_aut on it goes straight on to read the first file, using the fields
  // and switches set above.
  pole_ref();
}

void ReadPlk::set_wal(const std::string& wal) {
  // " eur " becomes "EUR". An empty currency has rate 0, with which propose converts no list
  // price.
  pole_wal = text::upper(text::left(text::alltrim(wal), 3));
  pole_kurs = pole_wal.empty() ? 0 : trade::ask_krs(cx_, pole_wal);
}

void ReadPlk::set_ch_licz(bool on) {
  ch_licz = on;
  ch_dew = on;
}

// B and A lock the file mask, while D presets it and leaves it open to change. The list itself is
// not refreshed here.
void ReadPlk::set_typ(const std::string& letter) {
  pole_typ = upper_ascii(letter.substr(0, 1));
  tpl_read_only = false;
  if (pole_typ == "M") set_wal("EUR");
  if (pole_typ == "B") pole_tpl = "FV*.DBF", tpl_read_only = true;
  if (pole_typ == "A") pole_tpl = "*.XLS", tpl_read_only = true;
  if (pole_typ == "D") pole_tpl = "F*.z";
}

void ReadPlk::pole_ref() {
  store::Session& s = *cx_.session;
  lab_err.clear();
  // Cleared before the early return below, so that an empty path leaves nothing to accept.
  read = bt_akc_on = bt_rez_on = false;
  faktura.clear();
  if (trade::is_open(s, "IMPN")) s.zap("IMPN");
  if (text::alltrim(pole_pth).empty()) {
    lab_err = "brak ścieżki!";
    return;
  }
  std::vector<std::filesystem::directory_entry> found;
  std::error_code ec;
  // Mask and names are both compared in capitals, so "f*.z" also finds "F12.Z".
  const std::string tpl = upper_ascii(text::alltrim(pole_tpl));
  // A folder that cannot be opened sets ec and gives no entries, which shows as no files found.
  for (const auto& e : std::filesystem::directory_iterator(data::data_file(cx_, pole_pth), ec))
    if (e.is_regular_file(ec) && vars::like(tpl, upper_ascii(listed_name(e.path().filename()))))
      found.push_back(e);
  // The directory gives its entries in no set order; sorting fixes which file becomes row 1 and is
  // read first.
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  lab_err = found.empty() ? "Nie znaleziono odpowiednich plików..."
                          : "Ilość znalezionych plików - " + std::to_string(found.size());
  for (const auto& e : found) {
    if (!trade::is_open(s, "IMPN")) break;
    list_file(s, e, listed_name(e.path().filename()));
  }
  if (trade::is_open(s, "IMPN")) s.go_top("IMPN");
  // Opened before pole_pok, because a file read there at once takes its prices from this list.
  open_price_list();
  pole_pok(found.empty() ? 0 : 1);
}

void ReadPlk::open_price_list() {
  const int n = static_cast<int>(std::clamp(pole_nr_cen, 1.0, 4.0));
  const std::string frm =
      text::upper(text::alltrim(trade::var_text(cx_, "cen_frm" + std::to_string(n))));
  // Formats other than M and D name no table, and the list then counts as absent.
  const std::string table = frm == "M" ? "CENY_MB" : frm == "D" ? "CENY_DB" : "";
  const std::string base =
      data::fun_pth(trade::var_text(cx_, "cen_trg" + std::to_string(n))) + table;
  bool ok = false;
  if (!table.empty() && data::data_file_exists(cx_, base + ".DBF")) {
    store::Session& s = *cx_.session;
    const int back = s.current();
    // The price list lives in one fixed work area, so the previous one is closed before another
    // takes its place.
    s.close(kListArea);
    s.select(kListArea);
    std::vector<std::string> idx;
    // The index is optional: without it propose searches the table row by row.
    if (data::data_file_exists(cx_, base + ".IDX")) idx.push_back(base + ".IDX");
    ok = data::open_dbf(cx_, base, "S", "CEN_ZEW", idx);
    s.select(back);
  }
  lab_cen = ok ? "ok" : "brak";
  lab_cen_visible = true;
  // Without a list the switches that depend on it go off.
  if (!ok) ch_licz = ch_dew = false;
}

std::filesystem::path ReadPlk::file_path() const {
  // The list shows a converted name, so the path is matched back to the entry on disk, whose bytes
  // or letter case may differ.
  return listed_file(data::data_file(cx_, data::fun_pth(pole_pth) + text::alltrim(pole_plk)));
}

void ReadPlk::pole_pok(uint32_t row) {
  store::Session& s = *cx_.session;
  file_row = row;
  pole_plk.clear();
  // Row 0 or a row past the end selects no file; the code below then just clears the window.
  if (row != 0 && trade::is_open(s, "IMPN") && row <= s.reccount("IMPN")) {
    s.go(row, "IMPN");
    pole_plk = trimmed(s, "IMPN", "nazwa");
  }
  // The button is for reading by hand; with ch_aut on the file is read below without it.
  bt_read_on = !pole_plk.empty() && !ch_aut;
  read = bt_akc_on = bt_rez_on = false;
  faktura.clear();
  // Rows of the file selected before must not remain beside the new name.
  for (const char* a : {"IMPF", "IMPT", "IMPB", "IMPC"})
    if (trade::is_open(s, a)) s.zap(a);
  pole_file.clear();
  std::error_code ec;
  const std::filesystem::path p = file_path();
  if (!pole_plk.empty() && std::filesystem::is_regular_file(p, ec)) {
    std::ifstream in(p, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The raw file is shown to the clerk as Windows-1250 text.
    pole_file = text::to_utf8(bytes, text::CodePage::Win1250);
  }
  if (!pole_plk.empty() && ch_aut) bt_read();
}

void ReadPlk::set_ch_aut(bool on) {
  ch_aut = on;
  // Selecting the same row again applies the switch: turned on it reads the file at once, turned
  // off it clears the cursors and enables the button.
  pole_pok(file_row);
}

void ReadPlk::set_ch_deal(bool on) {
  ch_deal = on;
  // Foreign records are dropped while the file is being read, so a changed switch needs the file
  // selected again.
  pole_pok(file_row);
}

void ReadPlk::bt_read() {
  const std::string shown = data::fun_pth(pole_pth) + text::alltrim(pole_plk);
  // The test covers the folder as well as the file name.
  if (shown.find(' ') != std::string::npos) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Nazwa pliku nie może zawierać spacji...", "Nic z tego...", 3);
    return;
  }
  std::error_code ec;
  if (pole_plk.empty() || !std::filesystem::is_regular_file(file_path(), ec)) return;
  sgn = pole_deal.substr(0, 1);
  ui::Notice wait;
  if (cx_.dialogs) wait = cx_.dialogs->notice(kWait);
  // The check for foreign dealers is on while ch_deal is off.
  const DealerCheck check{!ch_deal, trade::var_text(cx_, "imp_deal", "123456"),
                          trade::var_text(cx_, "imp_fl", "0")};
  int dropped = 0;
  text::Damage damage;
  const DealerRead r = read_dealer_cursors(cx_, file_path(), check, ch_vat, &dropped, &damage);
  // A held or damaged file is reported to the clerk; any other failure ends quietly. In each case
  // `read` is not set here.
  if (r != DealerRead::Ok) {
    wait.close();
    if (r == DealerRead::Held && cx_.dialogs)
      cx_.dialogs->tell("Nie mogę otworzyć pliku: " + file_path().string(), "Nic z tego...", 3);
    if (r == DealerRead::Damaged && cx_.dialogs)
      cx_.dialogs->tell(text::refusal_text(listed_name(file_path().filename()), damage),
                        "Nic z tego...");
    return;
  }
  lab_deal = dropped == 0 ? std::string()
                          : "Pominięte rekordy innych dealerów: " + std::to_string(dropped);
  lab_zam = pole_zam == "C" ? "Potwierdzenia - ceny listowe" : "Zamówienia oczekujące";
  store::Session& s = *cx_.session;
  // propose works on the current IMPT row and returns to it, which lets this loop skip on
  // correctly.
  for (bool more = s.go_top("IMPT"); more && !s.eof("IMPT"); more = s.skip(1, "IMPT")) propose();
  bool all_received = true, any = false;
  std::string first;
  // One pass finds the first invoice, to be shown below, and whether some invoice still lacks its
  // reading date dat_czyt.
  s.scan(*s.area("IMPF"), [&] {
    if (!any) first = trimmed(s, "IMPF", "faktura");
    any = true;
    if (date_of(s, "IMPF", "dat_czyt").empty()) all_received = false;
    return true;
  });
  bt_del_on = all_received;
  bt_del_tip = all_received ? "wszystkie faktury wczytane - można usuwać"
                            : "nie można usunąć, pozostały niewczytane faktury";
  wait.close();
  read = true;
  choose_invoice(first);
  s.go_top("IMPB");
  s.go_top("IMPC");
  bt_rez_on = bt_akc_on = true;
  bt_read_on = false;
}

// Proposes the sale price of the current IMPT row. The purchase price is the start, a price for
// the same code in IMPC replaces it, and a converted price from CEN_ZEW replaces that.
void ReadPlk::propose() {
  store::Session& s = *cx_.session;
  const double m = std::max(0.0, pole_narzut), r = pole_kurs;
  const double cenaz = num(s, "IMPT", "cenaz");
  // The lowest price with the markup: cenaz 100 and narzut 25 give 125.
  const double least = trade::r2(cenaz * (100 + m) / 100);
  const std::string code = trimmed(s, "IMPT", "kod_prod");
  const std::string org = trimmed(s, "IMPT", "kod_org");
  const double cenat = num(s, "IMPT", "cenat");
  const bool nothing = num(s, "IMPT", "ilosc") == 0;
  const uint32_t rec = s.recno("IMPT");
  double p = cenaz;
  std::string g;
  s.scan(*s.area("IMPC"), [&] {
    if (trimmed(s, "IMPC", "kod_prod") != code) return true;
    p = num(s, "IMPC", "cenas");
    return false;
  });
  bool absent = false;
  if (lab_cen == "ok" && trade::is_open(s, "CEN_ZEW")) {
    store::WorkArea& wa = *s.area("CEN_ZEW");
    const std::string key = text::upper(code);
    bool found = false;
    if (wa.order) {
      // The search by the first 18 characters needs inexact comparison. The setting belongs to the
      // whole session, so it is put back right after.
      const bool exact = s.exact;
      s.exact = false;
      found = s.seek(wa, Value(text::pad_right(key, 20))) ||
              (!key.empty() && s.seek(wa, Value(text::left(key, 18))));
      s.exact = exact;
    } else {
      // Two passes, so that a full match anywhere in the table wins over an earlier row that
      // shares just the first 18 characters.
      for (const bool whole : {true, false}) {
        s.scan(wa, [&] {
          const std::string c = text::upper(text::rtrim(txt(s, "CEN_ZEW", "kod_prod")));
          found = whole ? c == key : !key.empty() && c.rfind(text::left(key, 18), 0) == 0;
          return !found;
        });
        if (found) break;
      }
    }
    if (found && r > 0) {
      // A list price of 30 at rate 4 gives 120. With ch_use on and a lowest price of 125 it is
      // raised to 125.
      p = trade::r2(num(s, "CEN_ZEW", "cena_d") * r);
      if (ch_use && p < least) p = least;
    } else {
      // A currency without a rate converts no list price: the markup stands.
      absent = true;
    }
    // The group is taken even when the missing rate kept the price from being used.
    if (found) g = txt(s, "CEN_ZEW", "grupa");
  }
  // The line's own currency price is a lower bound: cenat 32 at rate 4 lifts 120 to 128. A rate of
  // 0 leaves p as it is.
  if (cenat > 0) p = std::max(p, cenat * r);
  if (!org.empty() && org != code) trade::def_zam_pr(cx_, org, code);
  double cenas = trade::r2(absent ? std::max(p, least) : p);
  if (nothing) cenas = 0;  // a line of quantity 0 has no prices
  // The searches above may have moved IMPT, so the row is set again before it is written.
  s.go(rec, "IMPT");
  s.replace("IMPT",
            {{"cenas", Value(cenas, 2)}, {"waluta_t", Value(pole_wal)}, {"grupa", Value(g)}});
}

void ReadPlk::choose_invoice(const std::string& number) {
  store::Session& s = *cx_.session;
  faktura = number;
  pole_fr = number;
  // Stays empty when no invoice has this number.
  pole_dt = Date();
  if (!trade::is_open(s, "IMPF") || !trade::is_open(s, "IMPT")) return;
  s.scan(*s.area("IMPF"), [&] {
    if (trimmed(s, "IMPF", "faktura") != number) return true;
    pole_dt = date_of(s, "IMPF", "z_dnia");
    return false;
  });
  const bool any = has_rows(s, "IMPF");
  store::Session* sp = &s;
  // The filter stays in force after this call, so it holds its own copy of the number and a
  // pointer to the session, not references to locals. With no invoices in IMPF it hides every
  // line. bt_akc does not compare invoice numbers of IMPT rows itself and relies on this filter.
  s.set_filter(
      *s.area("IMPT"),
      [sp, number, any] { return any && text::alltrim(txt(*sp, "IMPT", "faktura")) == number; },
      "ALLTRIM(faktura) == \"" + number + "\"");
  double sum = 0;
  s.scan(*s.area("IMPT"), [&] { return sum += num(s, "IMPT", "wart_z"), true; });
  lab_net = "Razem (netto): " + text::alltrim(text::str(trade::r2(sum), 14, 2)) + " zł";
  s.go_top("IMPT");
}

void ReadPlk::command2() {
  // The file is read again after the switch, since the mode is taken into account during reading.
  pole_zam = pole_zam == "Z" ? "C" : "Z";
  lab_zam = pole_zam == "C" ? "Potwierdzenia - ceny listowe" : "Zamówienia oczekujące";
  if (!pole_plk.empty()) bt_read();
}

void ReadPlk::bt_rez() {
  store::Session& s = *cx_.session;
  bt_read_on = true;
  bt_rez_on = bt_akc_on = false;
  if (trade::is_open(s, "IMPT")) s.zap("IMPT");
  pole_fr.clear();
  pole_dt = Date();
  // Relisting selects the first file again, which is read at once when ch_aut is on.
  pole_ref();
}

// Finds the catalogue card for a dealer's code and leaves CN on it, with `ind` its number or 0.
// bt_akc uses that CN position straight afterwards.
std::string ReadPlk::item_lookup(std::string code, double& ind) {
  store::Session& s = *cx_.session;
  auto seek = [&](const std::string& c) {
    return trade::seek_in(s, "CN", 2, Value(text::pad_right(text::upper(c), 20)));
  };
  ind = 0;
  const std::string c = text::pad_right(code, 20);
  // An empty first prefix switches prefixes off, whatever the other four hold.
  if (text::alltrim(pole_p[0]).empty()) {
    if (seek(c)) ind = num(s, "CN", "indeks");
    return c;
  }
  // Round -1 tries the bare code, the next five put a prefix before it: with "MB" the code "A123"
  // is sought as "MBA123". The first hit wins and its catalogue code is returned.
  for (int i = -1; i < 5; ++i) {
    const std::string key =
        text::pad_right(text::left((i < 0 ? "" : text::alltrim(pole_p[i])) + c, 20), 20);
    if (seek(key)) {
      ind = num(s, "CN", "indeks");
      return txt(s, "CN", "kod_prod");
    }
  }
  return c;
}

// The item's currency retail price from the current IMPT row.
void ReadPlk::take_currency_price(double ind, const std::string& taryfa) {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "DEW")) return;
  const double cenat = num(s, "IMPT", "cenat");
  const std::string wal = txt(s, "IMPT", "waluta_t");
  const std::string kraj = txt(s, "IMPT", "kraj");
  const bool blocked = trade::seek_index(s, "CN", ind) && txt(s, "CN", "status_2") == "T";
  if (trade::seek_index(s, "DEW", ind)) {
    // With ch_dew on a price already kept in DEW is left alone and just new items are added.
    if (ch_dew) return;
  } else {
    s.append_blank("DEW");
    s.replace("DEW", {{"indeks", Value(ind, 0)}});
  }
  trade::Fields f = {{"kraj", Value(kraj)}, {"taryfa", Value(taryfa)}};
  // An item with status_2 "T" keeps a price it already has; a zero price is filled in even there.
  // Country and tariff code are written in both cases.
  if (num(s, "DEW", "cenar") == 0 || !blocked) {
    f.push_back({"cenar", Value(cenat, 3)});
    f.push_back({"waluta_r", Value(wal)});
    f.push_back({"waluta", Value(wal)});
  }
  s.replace("DEW", f);
}

// Copies the chosen invoice into the document `zak` and its lines into DOK. A first pass over the
// lines finds or creates the catalogue cards and stores their numbers in IMPT, a second one writes
// DOK. The answer is true when the copying was carried out, and the window is then closed.
bool ReadPlk::bt_akc(Desk* zak) {
  store::Session& s = *cx_.session;
  if (!read || !has_rows(s, "IMPF")) return false;
  if (!zak) {
    if (cx_.dialogs) cx_.dialogs->tell("Brak bieżącego dokumentu PZ...", "Nic z tego...", 4);
    return false;
  }
  Date z_dnia, termin, received;
  s.scan(*s.area("IMPF"), [&] {
    if (trimmed(s, "IMPF", "faktura") != faktura) return true;
    z_dnia = date_of(s, "IMPF", "z_dnia");
    termin = date_of(s, "IMPF", "termin");
    received = date_of(s, "IMPF", "dat_czyt");
    return false;
  });
  // A reading date on the invoice means it has been received before, and a second copy is refused
  // before anything is changed.
  if (!received.empty()) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Wskazana faktura została już wczytana w dniu: " + dotted(received),
                        "Nic z tego...", 4);
    return false;
  }
  ui::Notice wait;
  if (cx_.dialogs) wait = cx_.dialogs->notice(kWait);
  // The number must be in place before check_source_document looks at it.
  zak->set("pole_dok", Value(faktura));
  zak->check_source_document(false);
  zak->set("pole_datas", Value(z_dnia));
  zak->set("pole_termin", Value(termin));
  zak->c("lab_forma").caption = "PRZELEW";
  // A supplier already entered in the document is kept.
  if (zak->num("pole_ktr") == 0) zak->set("pole_ktr", Value(pole_dst, 0));

  std::vector<uint32_t> rows;
  // Record numbers are collected first, because the passes below rewrite the rows and move the
  // pointer; each round goes back to its row by number.
  s.scan(*s.area("IMPT"), [&] { return rows.push_back(s.recno("IMPT")), true; });
  const std::string user = trade::var_text(cx_, "has_user");
  for (const uint32_t rec : rows) {
    s.go(rec, "IMPT");
    const std::string read_code = trimmed(s, "IMPT", "kod_prod");
    const std::string name = txt(s, "IMPT", "nazwa");
    double ind = 0;
    std::string c = item_lookup(read_code, ind);
    if (ind != 0) {
      // A card without a name takes the one from the file; an existing name is not overwritten.
      if (text::alltrim(txt(s, "CN", "nazwa")).empty()) s.replace("CN", {{"nazwa", Value(name)}});
    } else {
      trade::Fields f = {
          {"data_rej", Value(cx_.clock().today())},
          {"time_rej", Value(cx_.clock().now())},
          {"user_rej", Value(user)},
          {"nazwa", Value(name)},
          {"kod_prod", Value(c)},
          {"vat", Value(num(s, "IMPT", "vat"), 0)},
          {"uzup", Value(" " + txt(s, "IMPT", "fl_prod").substr(0, 1) + txt(s, "IMPT", "grupa"))},
          {"kod_dostaw", Value(read_code)},
          {"dostawca", Value(trade::var_num(cx_, "cen_dost"), 0)},
          {"producent", Value("DCAP")},
          {"jedn_miary", Value(txt(s, "IMPT", "jedn_miary"))}};
      if (const double w = num(s, "IMPT", "waga"); w != 0) f.push_back({"waga", Value(w, 4)});
      bool made = false;
      // The callback repeats the search by the code as read. When it finds a card, `c` takes the
      // code found, so the IMPT row and the document line agree with it.
      ind = card_for_row(
          cx_,
          [&] {
            double again = 0;
            const std::string code = item_lookup(read_code, again);
            if (again != 0) c = code;
            return again;
          },
          f, made);
      s.go(rec, "IMPT");
      // No card came about, so the line gets no item number here; the second pass leaves out lines
      // whose indeks is 0.
      if (ind == 0) continue;
    }
    // An item not kept in this warehouse is marked "-?-" in place of a location.
    const std::string lokal =
        trade::seek_index(s, "MG", ind) ? text::left(txt(s, "MG", "lokal"), 10) : "-?-";
    s.go(rec, "IMPT");
    s.replace("IMPT", {{"indeks", Value(ind, 0)}, {"lokal", Value(lokal)}, {"kod_prod", Value(c)}});
  }
  if (has_rows(s, "DOK")) {
    // The notice is taken down while the question is shown. Any answer but yes, or no dialogs at
    // all, leaves the old lines and adds the new ones after them.
    wait.close();
    if (cx_.dialogs &&
        cx_.dialogs->ask_yes_no("Bieżący dokument zawiera już jakieś wpisy, czy mam go skasować "
                                "przed dodaniem wczytanej listy? (zalecane)",
                                "Odpowiedz proszę..."))
      s.scan(*s.area(kDokArea), [&] { return s.delete_record("DOK"), true; });
    if (cx_.dialogs) wait = cx_.dialogs->notice(kWait);
  }
  for (const uint32_t rec : rows) {
    s.go(rec, "IMPT");
    const double ind = num(s, "IMPT", "indeks");
    if (ind == 0) continue;
    const double cenaz = num(s, "IMPT", "cenaz"), cenat = num(s, "IMPT", "cenat");
    const std::string taryfa = tariff_text(txt(s, "IMPT", "taryfa"));
    const std::string wal = txt(s, "IMPT", "waluta_t");
    trade::Fields f = {{"indeks", Value(ind, 0)},
                       {"kod_prod", Value(txt(s, "IMPT", "kod_prod"))},
                       {"cenaz", Value(cenaz, 4)},
                       {"cenar", Value(cenaz, 4)},
                       {"cenas", Value(num(s, "IMPT", "cenas"), 4)},
                       {"jedn_miary", Value(text::left(txt(s, "IMPT", "jedn_miary"), 3))},
                       {"nazwa", Value(txt(s, "IMPT", "nazwa"))},
                       {"vat", Value(num(s, "IMPT", "vat"), 0)},
                       {"taryfa", Value(taryfa)},
                       {"kraj", Value(txt(s, "IMPT", "kraj"))},
                       {"kod", Value(txt(s, "IMPT", "fl_prod"))},
                       {"grupa", Value(txt(s, "IMPT", "grupa"))},
                       {"ilosc", Value(num(s, "IMPT", "ilosc"), 3)},
                       {"lokal", Value(txt(s, "IMPT", "lokal"))},
                       {"wg_zam", Value(txt(s, "IMPT", "wg_zam"))},
                       {"wg_zam_p", Value(num(s, "IMPT", "poz_zam"), 0)}};
    // Lines without a currency price carry no currency fields, so no zero price or stray currency
    // is written.
    if (cenat > 0) {
      f.push_back({"cena_dew_d", Value(cenat, 4)});
      f.push_back({"wal_dew_d", Value(wal)});
      f.push_back({"waluta", Value(wal)});
    }
    s.append_blank("DOK");
    s.replace("DOK", f);
    if (cenat > 0) {
      // It reads the current IMPT row, so it runs before the pointer is moved on; the row is then
      // set again.
      take_currency_price(ind, taryfa);
      s.go(rec, "IMPT");
    }
  }
  s.flush();
  wait.close();
  if (cx_.dialogs) cx_.dialogs->tell("Plik został wczytany...", "Gotowe...", 2);
  // The file's last invoice not yet received: the source may go.
  bool others = false;
  // The chosen invoice must be left out by number and date: this method does not set its dat_czyt,
  // so it still looks unread. The scan stops at the first other unread one.
  s.scan(*s.area("IMPF"), [&] {
    const bool same =
        trimmed(s, "IMPF", "faktura") == faktura && date_of(s, "IMPF", "z_dnia") == z_dnia;
    others = !same && date_of(s, "IMPF", "dat_czyt").empty();
    return !others;
  });
  if (!others) rename_question();
  close();
  return true;
}

void ReadPlk::rename_question() {
  if (!cx_.dialogs ||
      !cx_.dialogs->ask_yes_no("Po zarejestrowaniu bieżącej faktury w pliku źródłowym nie "
                               "pozostaną już żadne inne do wczytania, usunąć go?",
                               "Jestem za skasowaniem pliku źródłowego..."))
    return;
  // Resolved once, before the disk changes. A yes keeps the data under another extension: F12.z
  // becomes F12.old, after an earlier F12.old has been removed.
  const std::filesystem::path src = file_path();
  std::filesystem::path dest = src;
  dest.replace_extension("old");
  std::error_code ec;
  std::filesystem::remove(dest, ec);
  std::filesystem::rename(src, dest, ec);
}

void ReadPlk::bt_del() {
  if (!cx_.dialogs || !cx_.dialogs->ask_yes_no("Czy na pewno chcesz już usunąć plik z danymi?",
                                               "W zasadzie słusznie ale..."))
    return;
  std::error_code ec;
  // Here the file is really deleted, unlike in rename_question, where it is renamed.
  std::filesystem::remove(file_path(), ec);
  pole_plk.clear();
  pole_ref();
}

void ReadPlk::bt_kor() {
  if (!settings_edit_pressed(cx_, editing, bt_kor_caption, ch_lok_visible)) return;
  const int mag = static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
  // The stored settings are loaded before the fields are written over them; in the other order the
  // clerk's changes would be lost. Settings without a field in this window keep their stored
  // values.
  load_imp(cx_, mag);
  store_fields();
  save_imp(cx_, mag, ch_lok);
  // This window serves type D. Another letter closes it, and file_import picks the window for that
  // letter next time.
  if (pole_typ != "D") return close();
  pole_ref();
}

}  // namespace qel::stock
