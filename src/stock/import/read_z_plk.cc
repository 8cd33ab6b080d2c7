/*
 * Lists the files of a folder that fit a template, reads the chosen one into the staging table
 * IMPT and turns its rows into lines of the document table DOK. open loads the settings and calls
 * pole_ref for the list; pole_pok sets the file, bt_read checks and reads it, then bt_akc accepts
 * the rows or bt_rez drops them. The letter in pole_typ and the document kind in pole_rodzaj
 * decide which reader runs and how goods are matched. pole_status keeps the order: PLIKI while
 * choosing, ONE_PLIK once a file is read.
 */
#include "stock/import/read_z_plk.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>

#include "data/files.h"
#include "data/library/text_functions.h"
#include "data/open/cen_zew.h"
#include "data/tables/open_table.h"
#include "platform/device/import_file.h"
#include "platform/store/bound_fields.h"
#include "platform/store/session.h"
#include "platform/store/slice_hold.h"
#include "platform/text/ascii_case.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/name_pattern.h"
#include "platform/vars/var_store.h"
#include "stock/import/delimited_formats.h"
#include "stock/import/empty_file.h"
#include "stock/import/fixed_formats.h"
#include "stock/import/imp_settings.h"
#include "stock/import/read_lines.h"
#include "stock/import/row_card.h"
#include "stock/import/table_formats.h"
#include "stock/stocktaking/bound_field.h"
#include "stock/window/desk.h"
#include "trade/posting/new_record.h"
#include "trade/trade_env.h"

namespace qel::stock {

using text::upper_ascii;
using trade::num;
using trade::txt;

namespace {

const char* const kWait = "C Z E K A J . . . trwa wczytywanie pliku...";
constexpr int kCenZewArea = 103;
// Lines accepted under one hold of the cards' locks: another station's
// write waits at most this long.
constexpr uint32_t kSlice = 256;

// The size test makes an empty or longer format text match nothing, so callers need no check of
// their own before comparing letters.
bool one_of(const std::string& typ, const char* letters) {
  return typ.size() == 1 && std::string_view(letters).find(typ[0]) != std::string_view::npos;
}

// A template ending in "." takes only names without an extension.
bool fits_template(const std::string& tpl, const std::string& name) {
  // Both sides are put in capitals, so a template such as "*.kt0" also takes A.KT0.
  const std::string t = upper_ascii(text::alltrim(tpl));
  if (!t.empty() && t.back() == '.')
    return name.find('.') == std::string::npos &&
           vars::like(t.substr(0, t.size() - 1), upper_ascii(name));
  return vars::like(t, upper_ascii(name));
}

// Null means the format names no maker; bt_akc then leaves the card's producent field as it is.
const char* producer_of(char letter) {
  switch (letter) {
    case 'M':
      return "DCAP";
    case 'N':
      return "NISSAN";
    case 'P':
      return "PEUGEOT";
    case 'C':
      return "CITROEN";
    case 'G':
      return "GM";
    case 'F':
      return "FIAT";
    default:
      return nullptr;
  }
}

}  // namespace

std::string renamed_source(const std::string& name) {
  const std::filesystem::path p(name);
  const std::string file = p.filename().string();
  const size_t dot = file.find('.');
  // With no dot, or with nothing after it, there is no extension character to count up, so
  // "RIC240." becomes RIC240.old.
  if (dot == std::string::npos || dot + 1 == file.size()) {
    std::filesystem::path out = p.parent_path() / (file.substr(0, dot) + ".old");
    return out.string();
  }
  std::string stem = file.substr(0, dot);
  std::string ext = file.substr(dot + 1);
  // What follows a second dot is dropped: "list.txt.bak" is cut to the extension "txt" and ends as
  // list.tx1.
  if (const size_t more = ext.find('.'); more != std::string::npos) ext.resize(more);
  char& last = ext.back();
  // A last digit from 0 to 8 goes up by one; anything else, 9 included, becomes 1, so a.kt8 gives
  // a.kt9 and a.kt9 gives a.kt1.
  last = last >= '0' && last <= '8' ? static_cast<char>(last + 1) : '1';
  return (p.parent_path() / (stem + "." + ext)).string();
}

ReadZPlk::ReadZPlk(Context& cx) : cx_(cx) {}

std::filesystem::path ReadZPlk::folder() const {
  return data::data_file(cx_, pole_pth);
}

// PZ kinds have their own path, template, letter and address, while the other kinds share the
// variables ending in "m". The remaining settings are common to all kinds. store_fields writes the
// same names back, so the two must be changed together.
void ReadZPlk::load_fields() {
  auto t = [&](const char* n, const char* def = "") { return trade::var_text(cx_, n, def); };
  if (pz()) {
    pole_pth = t("imp_pth");
    pole_tpl = t("imp_tpl");
    pole_typ = t("imp_typ");
    pole_adr = t("imp_adr");
  } else {
    pole_pth = t("imp_pthm");
    pole_tpl = t("imp_tplm");
    pole_typ = t("imp_typm");
    pole_adr = "00";
    // RW has one fixed format, which replaces whatever the shared variables hold; store_fields
    // leaves those two variables alone for RW.
    if (kind2() == "RW") {
      pole_typ = "-";
      pole_tpl = "*.RW";
    }
  }
  pole_dst = trade::var_num(cx_, "imp_dst");
  pole_narzut = trade::var_num(cx_, "imp_nrz");
  pole_wal = t("imp_wal");
  pole_wal2 = t("imp_wal2");
  for (int i = 0; i < 5; ++i) {
    pole_p[i] = t(("imp_p" + std::to_string(i + 1)).c_str());
    pole_g[i] = t(("imp_g" + std::to_string(i + 1)).c_str());
  }
}

namespace {

// Characters a line of a goods-list file may hold: far more than any
// format's columns, so that only a damaged file goes beyond.
constexpr size_t kListMaxLine = 4096;

// The local table of a supplier price list by its format letter, named as
// the data layer and the price-list window name it; the letters this import
// opens a list for.
std::string price_list_of(const std::string& letter) {
  // An empty result means no list for this letter; pole_num then returns without touching the open
  // CEN_ZEW.
  const std::string l = upper_ascii(text::alltrim(letter));
  if (l.size() != 1 || std::string_view("NPCMDSZVUF").find(l[0]) == std::string_view::npos)
    return {};
  return data::price_list_table(l);
}

std::string slot_var(Context& cx, const char* name, int n) {
  return text::alltrim(trade::var_text(cx, name + std::to_string(n)));
}

bool slot_set(Context& cx, int n) {
  return !slot_var(cx, "cen_frm", n).empty() && !slot_var(cx, "cen_trg", n).empty();
}

}  // namespace

int ReadZPlk::price_slot() const {
  const Value* v = cx_.vars ? cx_.vars->find("cen_main") : nullptr;
  // cen_main may be held as a number or as text. A missing one counts as 0, which fails the range
  // test below and leads to the search through the slots.
  const int main = !v               ? 0
                   : v->is_number() ? static_cast<int>(v->number())
                                    : static_cast<int>(text::val(v->text()));
  if (main >= 1 && main <= 4 && slot_set(cx_, main)) return main;
  for (int n = 1; n <= 4; ++n)
    if (slot_set(cx_, n)) return n;
  return 0;
}

void ReadZPlk::pole_num(int n) {
  if (n < 1 || n > 4) return;
  const std::string table = price_list_of(slot_var(cx_, "cen_frm", n));
  if (table.empty()) return;
  const std::string file = data::fun_pth(slot_var(cx_, "cen_trg", n)) + table;
  if (!data::data_file_exists(cx_, file + ".DBF")) return;
  store::Session& s = *cx_.session;
  trade::AreaGuard guard(cx_);
  // A list already open is closed and its area number selected again, so the new one takes the
  // same place; otherwise the fixed area is used.
  if (const int was = s.area_of("CEN_ZEW")) {
    s.close(was);
    s.select(was);
  } else {
    s.select(kCenZewArea);
  }
  data::open_dbf(cx_, file, "S", "CEN_ZEW", {file});
}

// The kind has to be set first, because load_fields and pole_ref both choose by it. load_fields
// also has to come before the test of pole_typ and before the listing, which uses the path and
// template it fills.
void ReadZPlk::open(const std::string& kind) {
  pole_rodzaj = kind;
  pole_num(price_slot());
  ch_lok = load_imp(cx_, static_cast<int>(trade::var_num(cx_, "mag_akt", 1)));
  load_fields();
  // ch_vat starts as true and reaches the readers as force_vat through env; lists of formats K and
  // R open with it off.
  if (pole_typ == "K" || pole_typ == "R") ch_vat = false;
  pole_status = "PLIKI";
  pole_ref();
}

// Takes the first character typed, in capitals. A letter in the table below brings its own
// template and locks it; any other letter unlocks the template, and all of these but F keep the
// one already there.
void ReadZPlk::set_typ(const std::string& letter) {
  pole_typ = upper_ascii(letter.substr(0, 1));
  static const std::pair<const char*, const char*> fixed[] = {
      {"B", "FV*.DBF"}, {"Z", "*.CSV"}, {"M", "*.CSV"}, {"A", "*.XLS"},
      {"-", "*.PW"},    {"K", "*.kt0"}, {"T", "*.TXT"}};
  tpl_read_only = false;
  for (const auto& [l, tpl] : fixed)
    if (pole_typ == l) {
      pole_tpl = tpl;
      tpl_read_only = true;
    }
  // F files are looked for among names without an extension; this template stays open to editing.
  if (pole_typ == "F") pole_tpl = "*.";
  if (pole_typ == "R") ch_vat = false;
}

// Rebuilds the list in IMPN and puts the outcome in lab_err. The kind and letter are checked
// first, then the path, so a wrong setting ends with its own message and an emptied list.
void ReadZPlk::pole_ref() {
  store::Session& s = *cx_.session;
  pole_status = "PLIKI";
  if (trade::is_open(s, "IMPN")) s.zap("IMPN");
  const std::string k = kind2();
  // Each kind takes its own set of letters; RW is not tested by letter, as load_fields has already
  // fixed its format.
  const bool fits = (k == "PZ" && one_of(pole_typ, "MPCNGBAFZKT")) ||
                    ((k == "PW" || k == "MM") && one_of(pole_typ, "MSR-T")) || k == "RW";
  if (!fits) {
    lab_err = "błędne parametry!";
    return;
  }
  if (text::alltrim(pole_pth).empty()) {
    lab_err = "brak ścieżki!";
    return;
  }
  std::vector<std::filesystem::directory_entry> found;
  // Given an error code, the iterator turns a folder that cannot be opened into an empty range, so
  // the user gets the "not found" message instead of an exception.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder(), ec))
    if (e.is_regular_file(ec) && fits_template(pole_tpl, listed_name(e.path().filename())))
      found.push_back(e);
  // Directory order is not defined by the standard; sorting gives a steady list and decides which
  // file is offered first.
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  for (const auto& e : found) {
    if (!trade::is_open(s, "IMPN")) break;
    list_file(s, e, upper_ascii(listed_name(e.path().filename())));
  }
  lab_err = found.empty() ? "Nie znaleziono odpowiednich plików..."
                          : "Ilość znalezionych plików - " + std::to_string(found.size());
  if (trade::is_open(s, "IMPN")) s.go_top("IMPN");
  // A file chosen earlier stays chosen when the list is refreshed; the first one found is taken
  // when there is no choice yet.
  if (!found.empty() && pole_plk.empty())
    pole_pok(upper_ascii(listed_name(found[0].path().filename())));
}

// The choice is frozen once a file has been read, because bt_akc renames the file named in
// pole_plk and that must be the one whose rows are in IMPT.
void ReadZPlk::pole_pok(const std::string& file) {
  if (pole_status != "PLIKI") return;
  pole_plk = file;
  bt_read_on = !pole_plk.empty();
}

void ReadZPlk::store_fields() {
  auto set = [&](const std::string& n, Value v) { trade::set_var(cx_, n, std::move(v)); };
  if (pz()) {
    set("imp_pth", Value(pole_pth));
    set("imp_tpl", Value(pole_tpl));
    set("imp_typ", Value(pole_typ));
    set("imp_adr", Value(pole_adr));
  } else {
    set("imp_pthm", Value(pole_pth));
    // For RW the letter and template were forced by load_fields; storing them would overwrite the
    // settings the other kinds keep under these names.
    if (kind2() != "RW") {
      set("imp_tplm", Value(pole_tpl));
      set("imp_typm", Value(pole_typ));
    }
  }
  if (kind2() == "RW") return;
  set("imp_dst", Value(pole_dst, 0));
  set("imp_nrz", Value(pole_narzut, 1));
  set("imp_wal", Value(pole_wal));
  set("imp_wal2", Value(pole_wal2));
  for (int i = 0; i < 5; ++i) {
    set("imp_p" + std::to_string(i + 1), Value(pole_p[i]));
    set("imp_g" + std::to_string(i + 1), Value(pole_g[i]));
  }
}

void ReadZPlk::bt_kor() {
  // A false result ends the press here; the saving below runs when the call returns true.
  if (!settings_edit_pressed(cx_, editing, bt_kor_caption, ch_lok_visible)) return;
  const int mag = static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
  load_imp(cx_, mag);
  // The fields go into the variables after load_imp and before save_imp, so the values on screen
  // are the last ones set before the save.
  store_fields();
  save_imp(cx_, mag, ch_lok);
  if (pole_typ == "D") return close();
  pole_ref();
}

// Gathers the settings a reader needs, with a blank standing for an empty format letter. The
// damage pointer is left for bt_read, which aims it at its own local variable.
ListEnv ReadZPlk::env() const {
  ListEnv e;
  e.letter = pole_typ.empty() ? ' ' : pole_typ[0];
  e.warehouse = static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
  e.narzut = pole_narzut;
  e.wal = pole_wal;
  e.wal2 = pole_wal2;
  e.groups = pole_g;
  e.dst = pole_dst;
  e.force_vat = ch_vat;
  return e;
}

// Returns nothing, so that a handler can stop and report in one statement; without a dialog
// service it stays silent.
void ReadZPlk::refuse(const std::string& text) {
  if (cx_.dialogs) cx_.dialogs->tell(text, "Nic z tego...", 3);
}

// Tells whether the chosen format may feed this kind of document. bt_read asks before emptying
// IMPT, so a refusal here leaves the previous staging rows in place.
bool ReadZPlk::suits_kind(std::string_view bytes) const {
  const std::string k = kind2();
  // The item line is sought only for the formats that need one: finding
  // none goes through the whole file.
  const bool pz_ok = one_of(pole_typ, "GBAFZMKT") ||
                     (one_of(pole_typ, "PCN") && first_item_line(bytes).has_value());
  if (k == "PZ") return pz_ok;
  if (k == "PW") return pz_ok || one_of(pole_typ, "-R");
  if (k == "MM") return one_of(pole_typ, "MS");
  return k == "RW";
}

// Runs its checks from the cheapest to the reading of the whole file, then hands over to the
// reader of the letter. A reader's failure or reported damage empties IMPT again, so bt_akc cannot
// take half a list. The buttons and pole_status change at the very end, so after any earlier
// return another file can still be chosen.
void ReadZPlk::bt_read() {
  if (pole_plk.empty()) return;  // no file chosen
  const std::string path =
      pole_pth +
      (pole_pth.empty() || pole_pth.back() == '\\' || pole_pth.back() == '/' ? "" : "\\") +
      pole_plk;
  // The folder is part of the tested text, so a space in the path is refused as well as one in the
  // file name.
  if (path.find(' ') != std::string::npos) return refuse("Nazwa pliku nie może zawierać spacji...");
  const char* no_list =
      "Brak dostępu do cennika zewnętrznego - nazwy towarów pozostaną niezdefiniowane...";
  const bool f = pole_typ == "F";
  if (f && upper_ascii(path).find("RIC240") == std::string::npos)
    return refuse("Nazwa pliku dostawy w formacie F musi zawierać tekst 'RIC240'...");
  // For F a missing CEN_ZEW is a warning and not a refusal: the rows are still read, and the user
  // is told before and after that names stay undefined.
  const bool list = trade::is_open(*cx_.session, "CEN_ZEW");
  if (f && !list && cx_.dialogs) cx_.dialogs->tell(no_list, "Hm... jest problem...", 4);
  const std::filesystem::path source = listed_file(data::data_file(cx_, path));
  std::error_code ec;
  if (!std::filesystem::is_regular_file(source, ec))
    return refuse("Nie mogę otworzyć pliku: " + source.string());
  // The whole file checked before any of it is taken; a refused file stays as it is.
  const bool binary = pole_typ == "A" || pole_typ == "B";
  // Formats A and B are opened by their own readers from the path, so here they get the folder
  // check alone and their bytes stay empty; the other formats are loaded and checked as text.
  device::ImportFile checked =
      binary ? device::ImportFile{{}, device::outside_folder(folder(), source)}
             : device::read_import_file(folder(), source,
                                        {text::CodePage::Win1250, false, kListMaxLine, true});
  if (!checked.ok()) return refuse(text::refusal_text(listed_name(source.filename()), *checked.damage));
  // With no bytes loaded for A and B, emptiness is judged from the file itself; for text it is
  // judged from the content.
  if (const auto empty = binary ? empty_file(source) : empty_list(checked.bytes))
    return refuse(text::refusal_text(listed_name(source.filename()), *empty));
  if (pole_typ == "B" && !is_table(source))
    return refuse("Nie mogę otworzyć pliku: " + source.string());
  // Declared outside the condition so that each path below can close it before showing a message
  // of its own.
  ui::Notice wait;
  if (cx_.dialogs) wait = cx_.dialogs->notice(kWait);
  // The file is gone through line by line: what the read keeps is the
  // file's bytes and the line at hand (the lines at once only for the
  // formats read that way, K and F).
  const std::string& bytes = checked.bytes;
  // Readers report damage they meet through this variable, apart from their return values, so it
  // is tested separately once they are done.
  std::optional<text::Damage> damage;
  ListEnv e = env();
  e.damage = &damage;
  if (one_of(pole_typ, "SPCNGKT-")) load_raw(cx_, bytes);
  if (!suits_kind(bytes)) {
    wait.close();
    return refuse("Ten plik mi się nie podoba...");
  }
  store::Session& s = *cx_.session;
  // Rows of an earlier read must go before the new ones come, or the two files would be accepted
  // as one list.
  if (trade::is_open(s, "IMPT")) s.zap("IMPT");
  std::filesystem::path failed;
  bool ok = true, marked = false;
  if (one_of(pole_typ, "SPCNG")) {
    ok = read_staging(cx_, e, bytes, failed);
  } else if (one_of(pole_typ, "TMZ-")) {
    marked = read_delimited_list(cx_, e, bytes, kind2() == "RW");
  } else if (pole_typ == "A") {
    std::string numf;
    Date datsp;
    // Format A hands back the document number and date directly instead of through the mb_
    // variables, which is why it finishes in this branch and does not reach the common end.
    const bool read = read_a(cx_, e, source, numf, datsp);
    wait.close();
    if (!read) {  // no workbook: the error handler has said so
      if (trade::is_open(s, "IMPT")) s.zap("IMPT");
      return;
    }
    if (damage) {
      if (trade::is_open(s, "IMPT")) s.zap("IMPT");
      return refuse(text::refusal_text(listed_name(source.filename()), *damage));
    }
    pole_fr = numf;
    pole_dt = datsp;
    pole_status = "ONE_PLIK";
    if (trade::is_open(s, "IMPT")) s.go_top("IMPT");
    bt_akc_on = bt_rez_on = true;
    bt_read_on = false;
    return;
  } else if (pole_typ == "B") {
    if (!read_b(cx_, e, source)) {
      ok = false;
      failed = source;
    }
  } else if (pole_typ == "R") {
    read_r(cx_, e, bytes);
  } else if (pole_typ == "K") {
    read_k(cx_, e, raw_lines(bytes));
  } else if (f) {
    const std::vector<std::string> lines = raw_lines(bytes);
    std::string found;
    // The file is examined before any row is read: several invoices lead to an offer to split it,
    // and a different location code in found stops the import.
    const FCheck check = check_f(lines, pole_adr, found);
    if (check == FCheck::SeveralInvoices) {
      wait.close();
      if (cx_.dialogs &&
          cx_.dialogs->ask_yes_no("Plik w formacie 'F' zawiera dane z więcej niż jednej faktury, "
                                  "czy mam go podzielić na pojedyńcze pliki?",
                                  "Tego pliku nie zdołam wczytać..."))
        dziel_F();
      return;
    }
    if (check == FCheck::OtherAddress) {
      wait.close();
      if (cx_.dialogs)
        cx_.dialogs->tell("Plik ma kod lokalizacji niezgodny z tym, który podałeś (" + found +
                              " zamiast: " + pole_adr + ")",
                          "Nic z tego, to nie Twój plik...", 4);
      return;
    }
    read_f(cx_, e, lines);
    if (!list && cx_.dialogs) cx_.dialogs->tell(no_list, "Hm... jest problem...", 4);
  } else {
    wait.close();
    return refuse("Ten format nie jest jeszcze obsługiwany...");
  }
  wait.close();
  if (!ok) {
    if (trade::is_open(s, "IMPT")) s.zap("IMPT");
    return refuse("Nie mogę otworzyć pliku: " + failed.string());
  }
  if (damage) {
    if (trade::is_open(s, "IMPT")) s.zap("IMPT");
    return refuse(text::refusal_text(listed_name(source.filename()), *damage));
  }
  // For the formats that reach this point the number and date come from shared variables; a value
  // that is not a date gives an empty one.
  pole_fr = trade::var_text(cx_, "mb_dok");
  const Value dt = cx_.vars->get("mb_dok_dat");
  pole_dt = dt.is_date() ? dt.date() : Date();
  lu_visible = marked;
  pole_status = "ONE_PLIK";
  if (trade::is_open(s, "IMPT")) s.go_top("IMPT");
  bt_akc_on = bt_rez_on = true;
  bt_read_on = false;
}

// Undoes a read: the rows, the number and the dates are cleared so that the next file does not
// inherit them. pole_plk is kept, so the same file can be read again at once.
void ReadZPlk::bt_rez() {
  store::Session& s = *cx_.session;
  if (trade::is_open(s, "IMPT")) s.zap("IMPT");
  pole_fr.clear();
  pole_dt = Date();
  trade::set_var(cx_, "mb_dok", Value(std::string()));
  trade::set_var(cx_, "mb_dok_dat", Value(Date()));
  trade::set_var(cx_, "mb_termin", Value(Date()));
  bt_read_on = true;
  bt_akc_on = bt_rez_on = false;
  pole_ref();
}

// The catalogue goods of the current IMPT row by its producer code (with
// the prefixes when they are set); 0 when none. `update` tells whether the
// goods found is updated from the row.
double ReadZPlk::match(double& ind, std::string& code) {
  // The result is 0 for no goods, 1 for a hit on the plain code and 2 for a hit with a prefix.
  // bt_akc updates a card from the row for 1, so goods found by prefix keep their data.
  store::Session& s = *cx_.session;
  auto seek = [&](const std::string& c) {
    return trade::seek_in(s, "CN", 2, Value(text::pad_right(text::upper(c), 20)));
  };
  ind = 0;
  // The first prefix alone decides the mode: when it is blank the code is sought as it is and the
  // other four are not looked at.
  if (text::alltrim(pole_p[0]).empty()) {
    if (seek(code)) ind = num(s, "CN", "indeks");
    return ind != 0 ? 1 : 0;
  }
  // Prefixes are tried in order and the first hit wins; the plain code is not tried. The joined
  // text is cut to the 20 characters of the key, so "AB-" before a 19-character code loses its
  // last two. On a hit the caller's code becomes the prefixed one.
  for (const std::string& p : pole_p) {
    const std::string pre = text::alltrim(p);
    if (pre.empty()) continue;
    const std::string c = text::left(pre + code, 20);
    if (seek(c)) {
      ind = num(s, "CN", "indeks");
      code = c;
      return 2;
    }
  }
  return 0;
}

// Works in two passes. The first finds or makes a goods card for each row, writes the index and
// location back into IMPT and notes the rows to take. The second copies those rows into DOK, after
// the user has decided about lines already there. The source file is renamed last.
void ReadZPlk::bt_akc() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "IMPT") || !s.area(kDokArea)) return;
  ui::Notice wait;
  if (cx_.dialogs) wait = cx_.dialogs->notice(kWait);
  const std::string kind = pole_rodzaj;
  const bool reserving = reserving_kind(cx_, kind);
  const char letter = pole_typ.empty() ? ' ' : pole_typ[0];
  const std::string param = trade::var_text(cx_, "std_param");
  // A "1" in the 19th place of std_param protects the name on an existing card; a new card or one
  // with a blank name still gets the row's name.
  const bool keep_name = param.size() >= 19 && param[18] == '1';
  const std::string user = trade::var_text(cx_, "has_user");
  auto new_card = [&](const std::string& barcode) {
    return trade::Fields{{"data_rej", Value(cx_.clock().today())},
                         {"time_rej", Value(cx_.clock().now())},
                         {"user_rej", Value(user)},
                         {"info_1", Value(barcode)}};
  };
  // The staging lines to take, by record: each is read again when its line
  // is written, so the read holds one line's fields, not the whole file's.
  std::vector<uint32_t> take;
  // The list line's fields, looked up once for the whole list.
  const BoundField f_certyfikat(s, "IMPT", "certyfikat"), f_dokument(s, "IMPT", "dokument"),
      f_dostawca(s, "IMPT", "dostawca"), f_grupa(s, "IMPT", "grupa"), f_ilosc(s, "IMPT", "ilosc"),
      f_indeks(s, "IMPT", "indeks"), f_kod(s, "IMPT", "kod"), f_kod_prod(s, "IMPT", "kod_prod"),
      f_nazwa(s, "IMPT", "nazwa"), f_stan(s, "IMPT", "stan"), f_stan_dp(s, "IMPT", "stan_dp"),
      f_vat(s, "IMPT", "vat");
  // The goods card's and the stock card's fields, found once as well.
  enum { kNazwa, kKodProd, kVat, kUzup, kKodDostaw, kDostawca, kInfo1, kProducent, kKodNc };
  // The names stand in the order of the enum above, which is used as their position; a field added
  // to one must take the same place in the other.
  const store::BoundFields card(s, "CN",
                                {"nazwa", "kod_prod", "vat", "uzup", "kod_dostaw", "dostawca",
                                 "info_1", "producent", "kod_nc"});
  const store::BoundFields stock(s, "MG", {"lokal"});
  enum { kIndeks, kLokal, kKod };
  const store::BoundFields mark(s, "IMPT", {"indeks", "lokal", "kod_prod"});
  std::vector<std::pair<size_t, Value>> f;
  // The goods and stock cards are changed under their tables' locks held a
  // slice of lines at a time (each index checked once a slice, no record
  // lock per card); a step changes those two and this station's own list.
  // A new goods card is made with the slice let go, under CN's lock of its own.
  std::optional<store::SliceHold> slices(std::in_place, s, kSlice,
                                         std::vector<std::string>{"CN", "MG"});
  for (bool more = s.go_top("IMPT"); more && !s.eof("IMPT"); more = s.skip(1, "IMPT")) {
    slices->step();
    // Remembered because card lookups and card making may move the current record; the row is
    // selected again by it before its fields are used.
    const uint32_t rec = s.recno("IMPT");
    const std::string raw = f_kod_prod.txt();
    // Brought to exactly 20 characters, the width of the key, while raw keeps the supplier's text
    // for kod_dostaw.
    std::string code = text::left(text::pad_right(text::rtrim(raw), 20), 20);
    const std::string barcode = text::alltrim(f_dokument.txt());
    double ind = 0;
    bool update = false, fresh = false;
    if (letter == 'R' || letter == '-') {
      ind = f_indeks.num();
      if (kind2() == "RW") {
        // An RW document cannot issue more than the smaller of the two stock figures: 10 asked
        // with 7 and 4 becomes 4. With 7 and -2 it becomes 0, and the row is passed over just
        // below.
        const double most = std::min(f_stan.num(), f_stan_dp.num());
        if (f_ilosc.num() > most) s.replace("IMPT", {{"ilosc", Value(std::max(0.0, most), 3)}});
      }
      if (ind == 0 || f_ilosc.num() == 0) continue;
      if (trade::seek_index(s, "CN", ind)) {
        // A code beginning with "towar" or a blank name marks a card as a mere placeholder to be
        // filled from the row; format "-" leaves existing cards alone.
        update = letter != '-' && (text::lower(txt(s, "CN", "kod_prod")).rfind("towar", 0) == 0 ||
                                   text::alltrim(txt(s, "CN", "nazwa")).empty());
      } else {
        slices->pause();
        const trade::Keyed got = trade::goods_card_at(cx_, ind, new_card(barcode));
        s.go(rec, "IMPT");
        if (got == trade::Keyed::Failed) continue;
        const bool made = got == trade::Keyed::Appended;
        // A card that turns out to exist after all gets the same placeholder test as above; one
        // just appended is filled whatever it holds, except for "-".
        update = letter != '-' &&
                 (made || text::lower(txt(s, "CN", "kod_prod")).rfind("towar", 0) == 0 ||
                  text::alltrim(txt(s, "CN", "nazwa")).empty());
        fresh = made;
      }
    } else if (letter == 'K') {
      // Format K goes by barcode through order 3. A blank barcode is not sought, since it could
      // match a card that has none.
      if (!barcode.empty() &&
          trade::seek_in(s, "CN", 3, Value(text::pad_right(text::upper(barcode), 20))))
        ind = num(s, "CN", "indeks");
    } else {
      update = match(ind, code) == 1;
    }
    if (ind == 0) {
      bool made = false;
      slices->pause();
      ind = card_for_row(
          cx_,
          [&] {
            // The search is made again as part of making the card, so a card that has appeared
            // since the first search is used instead of a second one being added. The update flag
            // then follows the kind of hit, as it did before.
            double again = 0;
            if (letter == 'K') {
              if (!barcode.empty() &&
                  trade::seek_in(s, "CN", 3, Value(text::pad_right(text::upper(barcode), 20))))
                again = num(s, "CN", "indeks");
            } else {
              std::string c = code;
              const double m = match(again, c);
              if (again != 0) {
                code = c;
                update = m == 1;
              }
            }
            return again;
          },
          new_card(barcode), made);
      s.go(rec, "IMPT");
      // Without a card there is no index to write, so the row is left out of the document.
      if (ind == 0) continue;
      if (made) update = fresh = true;
    }
    s.go(rec, "IMPT");
    if (update) {
      f.clear();
      if (fresh || !keep_name || text::alltrim(card.txt(kNazwa)).empty())
        f.emplace_back(kNazwa, Value(f_nazwa.txt()));
      const std::string kod = f_kod.txt();
      f.emplace_back(kKodProd, Value(code));
      f.emplace_back(kVat, Value(f_vat.num(), 0));
      f.emplace_back(kUzup, Value(" " + kod.substr(0, 1) + f_grupa.txt()));
      f.emplace_back(kKodDostaw, Value(raw));
      const double dst = f_dostawca.num();
      // A row without a supplier of its own takes the one set in cen_dost.
      f.emplace_back(kDostawca, Value(dst != 0 ? dst : trade::var_num(cx_, "cen_dost"), 0));
      f.emplace_back(kInfo1, Value(f_dokument.txt()));
      if (const char* p = producer_of(letter)) f.emplace_back(kProducent, Value(p));
      if (letter == 'P' || letter == 'C') f.emplace_back(kKodNc, Value(f_certyfikat.txt()));
      card.replace(std::move(f));
    }
    const double il = f_ilosc.num();
    // This mark stays in the row when the goods has no card in MG.
    std::string lokal = "-?-";
    if (trade::seek_index(s, "MG", ind)) {
      lokal = stock.txt(0);
      if (reserving && il != 0) move_available(s, -il);
    }
    s.go(rec, "IMPT");
    // The second pass copies IMPT rows as they stand, so the index, location and final code have
    // to be in the row before that. Rows with zero quantity are marked too but not taken.
    mark.replace({{kIndeks, Value(ind, 0)}, {kLokal, Value(lokal)}, {kKod, Value(code)}});
    if (il == 0) continue;
    take.push_back(rec);
  }
  // The locks are given up before the question below, so other stations do not wait for the user's
  // answer.
  slices.reset();
  wait.close();
  const bool had_lines = [&] {
    bool any = false;
    // Returning false ends the scan at the first record, which is enough to know the document is
    // not empty.
    s.scan(*s.area(kDokArea), [&] { return any = true, false; });
    return any;
  }();
  if (had_lines && cx_.dialogs &&
      cx_.dialogs->ask_yes_no("Bieżący dokument zawiera już jakieś wpisy, czy mam go skasować "
                              "przed dodaniem wczytanej listy?",
                              "Odpowiedz proszę...")) {
    // The sign depends on the kind: removing a line of 5 moves -5 for PZK and PWK and +5 for the
    // others.
    const bool back = kind == "PZK" || kind == "PWK";
    std::vector<std::pair<double, double>> given;
    s.scan(*s.area(kDokArea), [&] {
      // The quantity is noted before the record is deleted and moved after the scan; lines with
      // status U are removed without any move.
      if (txt(s, "DOK", "status") != "U")
        given.push_back({num(s, "DOK", "indeks"), num(s, "DOK", "ilosc")});
      s.delete_record("DOK");
      return true;
    });
    if (reserving)
      for (const auto& [i, q] : given)
        if (trade::seek_index(s, "MG", i)) move_available(s, back ? -q : q);
  }
  store::WorkArea* impt = s.area("IMPT");
  store::WorkArea* dok = s.area("DOK");
  const store::Structure& from = impt->table->fields();
  // Where each of the line's fields goes in the document, found once. A
  // field the document lacks leaves the lines to REPLACE by name, which
  // reports it.
  std::vector<int> to(from.size());
  bool by_position = dok != nullptr;
  int cenar = -1, cenaz = -1;
  for (size_t i = 0; i < from.size(); ++i) {
    to[i] = dok ? dok->table->field_index(from[i].name) : -1;
    by_position = by_position && to[i] >= 0;
    if (from[i].name == "CENAR") cenar = static_cast<int>(i);
    if (from[i].name == "CENAZ") cenaz = static_cast<int>(i);
  }
  std::vector<std::string> names;
  for (const store::FieldDef& fd : from) names.push_back(fd.name);
  trade::Fields row;
  std::vector<std::pair<int, Value>> extra;
  // The line goes over as its record's bytes where the two layouts agree.
  std::optional<store::RecordCopy> copy;
  if (by_position) copy.emplace(*impt->table, *dok);
  for (uint32_t rec : take) {
    // Off the records there are no row bytes to copy, so such a row goes through the branch by
    // name.
    s.go(rec, "IMPT");
    // The line's fields by position; off the records, as blanks by name.
    const bool at_line = !impt->eof && impt->table->recno() != 0;
    if (at_line && by_position) {
      extra.clear();
      // CENAR in the document takes the row's CENAZ when IMPT has that field: 12.5 and 10 give 10
      // in both. Without it CENAR keeps its own number, and a value that is not a number becomes
      // 0.
      if (cenar >= 0) {
        const Value v = impt->table->get(cenaz >= 0 ? cenaz : cenar);
        extra.emplace_back(to[static_cast<size_t>(cenar)],
                           cenaz >= 0 ? v : Value(v.is_number() ? v.number() : 0, 4));
      }
      copy->append(s, impt->table->raw(), extra);
      continue;
    }
    row.clear();
    for (size_t i = 0; i < names.size(); ++i)
      if (at_line)
        row.push_back({names[i], impt->table->get(static_cast<int>(i))});
      else if (auto v = s.field("IMPT", names[i]))
        row.push_back({names[i], *v});
    // The same price rule as in the copy by position: CENAR is first made a number and then
    // replaced by CENAZ if there is one. The two branches must stay in step.
    for (auto& [name, v] : row)
      if (name == "CENAR") v = Value(v.is_number() ? v.number() : 0, 4);
    const auto cz =
        std::find_if(row.begin(), row.end(), [](auto& p) { return p.first == "CENAZ"; });
    if (cz != row.end())
      for (auto& [name, v] : row)
        if (name == "CENAR") v = cz->second;
    s.append_blank("DOK");
    s.replace("DOK", row);
  }
  if (cx_.dialogs) cx_.dialogs->tell("Plik został wczytany...", "Gotowe...", 2);
  const std::filesystem::path src = listed_file(data::data_file(
      cx_, pole_pth + (pole_pth.empty() || pole_pth.back() == '\\' ? "" : "\\") + pole_plk));
  const std::filesystem::path dest = renamed_source(src.string());
  std::error_code ec;
  // A file left under the new name by an earlier import, such as an old FAKT.TX1, is removed
  // first. Errors are ignored: if the rename fails the document keeps its lines and the source
  // keeps its name.
  std::filesystem::remove(dest, ec);
  std::filesystem::rename(src, dest, ec);
  close();
}

void ReadZPlk::dziel_F() {
  const std::string path =
      pole_pth + (pole_pth.empty() || pole_pth.back() == '\\' ? "" : "\\") + pole_plk;
  dziel_f(listed_file(data::data_file(cx_, path)));
  // The name is cleared because the folder's content may have changed; pole_ref then picks the
  // first file of the fresh list and turns reading on again.
  pole_plk.clear();
  bt_read_on = false;
  pole_ref();
}

}  // namespace qel::stock
