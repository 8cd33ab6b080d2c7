// The kinds of a stock document and its header: the kind buttons, the
// contractor of each kind, the due date and payment form, and the check of
// a vehicle identification number on an issue to a vehicle.
#include "stock/document/kinds.h"

#include "data/files.h"
#include "data/open/siblings.h"
#include "data/runtime.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "stock/window/desk.h"
#include "trade/documents/header_sets.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

// Ties the header of a stock document to its kind. set_kind stores the kind in mm_rodzaj and
// pole_typ, and the other methods read pole_typ back, so it has to be set before a contractor is
// picked. bts_o runs the picker that fits the kind and takes the chosen code from glob_odb;
// pole_def_ktr turns that code into names, dates and the mm_ variables. For RW. and RWK to a
// vehicle, check_source_document shapes pole_dok and looks the number up. The window's controls
// are the state the methods share.
constexpr const char* kTown = "Kod poczt./Miasto:";
constexpr const char* kAddress = "Adres:";

// The values stand in the order of KindView's fields, so a new field needs a value in the same
// place in each row. An empty caption means the kind lacks that part: PW. has no town, address,
// tax number or due date.
const KindView kViews[] = {
    {"PZ.", "bt_pz", "PRZYCHÓD-ZAKUP", "Kontrahent", kTown, kAddress, "NIP",
     "Termin płatności:", true, "Czytaj z pliku", true},
    {"PZK", "bt_pzk", "KOREKTA ZAKUPU", "Kontrahent", kTown, kAddress, "NIP",
     "Termin płatności:", true, "", true},
    {"PW.", "bt_pw", "PRZYCHÓD WEWNĘTRZNY", "Kategoria", "", "", "", "", false, "Czytaj z pliku",
     false},
    {"PWK", "bt_pwk", "PRZYCH.WEWN.-KOREKTA", "Kategoria", "", "", "", "", false, "", false},
    {"RW.", "bt_rw", "ROZCHÓD WEWNĘTRZNY", "Kategoria", "", "", "", "", false, "Czytaj z pliku",
     false},
    {"RWK", "bt_rwk", "ROZCH.WEWN.-KOREKTA", "Kategoria", "", "", "", "", false, "", false},
    {"DW.", "bt_dw", "WYDANIE DO KLIENTA", "Kontrahent", kTown, kAddress, "NIP", "", false, "",
     false},
    {"DWK", "bt_dwk", "KOREKTA WYDANIA", "Kontrahent", kTown, kAddress, "NIP", "", false, "",
     false},
    {"MM+", "bt_mmp", "PRZESUNIĘCIE-PRZYJĘCIE", "Kategoria", "", "", "", "", false,
     "Czytaj z pliku", false},
    {"MM-", "bt_mmm", "PRZESUNIĘCIE-WYDANIE", "Kategoria", "", "", "", "", false, "Cały magazyn",
     false},
    {"MM.", "bt_mmk", "PRZESUNIĘCIE W SYSTEMIE", "Kategoria", "", "", "", "", false, "Cały magazyn",
     false},
    {"ZL.", "bt_zl", "ZLECENIE-ZAMÓWIENIE", "Zlecenie", "", "Zlecenie główne", "", "", false, "",
     false},
};

// Strips blanks alone, not tabs or line ends. A text of nothing but blanks gives an empty one; the
// early return is needed because npos is no valid start for substr.
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Writes year, month and day with dots, as 2024.03.07. A value that is no date, or an empty date,
// gives an empty text instead of zeros.
std::string date_text(const Value& v) {
  if (!v.is_date() || v.date().empty()) return "";
  const Date d = v.date();
  return text::str(d.year(), 4) + "." + two(d.month()) + "." + two(d.day());
}

}  // namespace

// The match is exact, dot included: "PZ." is found, "PZ" is not. The pointer leads into the
// constant table, so callers may keep it and must not free it.
const KindView* kind_view(const std::string& kind) {
  for (const KindView& v : kViews)
    if (kind == v.kind) return &v;
  return nullptr;
}

bool category_kind(const std::string& kind) {
  return kind == "PW." || kind == "PWK" || kind == "RW." || kind == "RWK" || kind == "MM+" ||
         kind == "MM-" || kind == "MM.";
}

// An unknown kind changes nothing. The variable and pole_typ are both set before fun_zap_mag and
// pole_ref run, so that these already meet the new kind.
void Desk::set_kind(const std::string& kind) {
  if (!kind_view(kind)) return;
  trade::set_var(cx_, "mm_rodzaj", Value(kind));
  set("pole_typ", Value(kind));
  fun_zap_mag();
  pole_ref();
}

// Fills the header for contractor code k. The fields are first reset to "undefined", then the
// table of the kind overwrites them if it knows the code, and last the mm_ variables are copied
// from the fields. A code that is not found therefore leaves the placeholder and blanks, not the
// names of the previous contractor.
void Desk::pole_def_ktr(double k) {
  store::Session& s = *cx_.session;
  set("pole_ktr", Value(k, 0));
  set("pole_odb1", Value("niezdefiniowany"));
  for (const char* n : {"pole_odb2", "pole_odb3", "pole_odb4", "pole_nip"})
    set(n, Value(std::string()));
  set("pole_termin", Value(date("pole_data")));
  c("lab_dst").caption = "";
  // Cleared up front because names_from sets it for statuses U and Z alone; otherwise a domestic
  // contractor would keep the mark of the foreign one before it.
  trade::set_var(cx_, "mm_unia", Value(std::string()));
  const std::string kind = text("pole_typ");
  const std::string sk = kind.substr(0, std::min<size_t>(2, kind.size()));
  // Shared by suppliers and customers, whose tables have the same field names. It returns before
  // touching a field when the code is not found.
  auto names_from = [&](const char* alias, const char* who) {
    if (!seek_code(s, alias, k)) return;
    for (int i = 1; i <= 4; ++i)
      set("pole_odb" + std::to_string(i),
          Value(trade::txt(s, alias, "nazwa_" + std::to_string(i))));
    set("pole_nip", Value(trade::txt(s, alias, "nip")));
    // A supplier's payment days count from the document date: pole_data 2024.03.01 with termin 14
    // gives 2024.03.15. For DW the due date stays at the document date set above.
    if (sk == "PZ")
      set("pole_termin",
          Value(date("pole_data").plus_days(static_cast<int>(trade::num(s, alias, "termin")))));
    const std::string st = trade::txt(s, alias, "status");
    c("lab_dst").caption = std::string(who) + (st == "Z"   ? "zagraniczny"
                                               : st == "U" ? "unijny"
                                                           : "krajowy");
    if (st == "U" || st == "Z") trade::set_var(cx_, "mm_unia", Value(st));
  };
  if (sk == "PZ") {
    names_from("DST", "dostawca ");
  } else if (sk == "DW") {
    // Has to stand before the general PW branch below, which would otherwise take production
    // receipts and look their order number up as a category.
    names_from("ODB", "odbiorca ");
  } else if (sk == "PW" && flag("ch_prod") && trade::var_text(cx_, "jux_typ") == "S") {
    // The key is the number padded with blanks to six places, so order 123 is sought as three
    // blanks and "123". The same text is trimmed before it goes into pole_dok.
    if (trade::is_open(s, "ZLC") && trade::seek_in(s, "ZLC", 1, Value(text::str(k, 6)))) {
      set("pole_odb1", Value(trade::txt(s, "ZLC", "opis")));
      set("pole_odb2", Value(trade::txt(s, "ZLC", "num_zam")));
      set("pole_dok", Value("Zlecenie nr: " + trim(text::str(k, 6)) + " " +
                            trim(trade::txt(s, "ZLC", "num_zam"))));
      set("pole_datas", trade::val(s, "ZLC", "data"));
    }
  } else if (sk == "PW" || sk == "RW" || sk == "MM") {
    // Category codes have four digits: a longer code names no category
    // (cutting it to its last four would name another one).
    if (k >= 0 && k <= 9999 && trade::seek_in(s, "HIB_DEK", 1, Value(sk + text::str(k, 4)))) {
      set("pole_odb1", Value(trade::txt(s, "HIB_DEK", "nazwa")));
      set("pole_odb2", Value(trade::txt(s, "HIB_DEK", "konto")));
      set("pole_rktr",
          Value(kind == "MM-" || kind == "MM." ? trade::num(s, "HIB_DEK", "kontrahent") : 0.0, 0));
    } else {
      set("pole_rktr", Value(0.0));
    }
  } else if (sk == "ZL") {
    if (trade::is_open(s, "ZLW") && trade::seek_in(s, "ZLW", 1, Value(text::str(k, 6)))) {
      set("pole_odb1", Value("Zlecenie: " + trade::txt(s, "ZLW", "zlec_qorv") +
                             "  z dnia: " + date_text(trade::val(s, "ZLW", "z_dnia"))));
      set("pole_odb2", Value(trade::txt(s, "ZLW", "opis")));
      set("pole_odb3", Value("wg: " + text::str(trade::num(s, "ZLW", "num_zemb"), 6) + " " +
                             date_text(trade::val(s, "ZLW", "dat_zemb"))));
      set("pole_odb4", Value(std::string()));
      set("pole_datas", trade::val(s, "ZLW", "data"));
    }
  }
  // Copied after the branches, from the fields themselves, so the variables match what the window
  // shows whichever branch ran, or none.
  trade::set_var(cx_, "mm_ktr", Value(k, 0));
  for (int i = 1; i <= 4; ++i)
    trade::set_var(cx_, "mm_ktr_" + std::to_string(i), Value(text("pole_odb" + std::to_string(i))));
  trade::set_var(cx_, "mm_nip", Value(text("pole_nip")));
  // Code 0 stands for no contractor: the window is reset but the header file is not written.
  if (k != 0) save_plk(header_path());
  pole_zag();
  changed();
}

// Picks a contractor with the window the kind calls for. The picker returns its choice in
// glob_odb, which is zeroed first so that an earlier choice cannot pass for a new one. The button
// is off while this runs, so each early return has to switch it on again.
void Desk::bts_o() {
  c("bts_o").enabled = false;
  notref = true;
  trade::set_var(cx_, "glob_odb", Value(0));
  const std::string kind = text("pole_typ");
  const std::string sk = kind.substr(0, std::min<size_t>(2, kind.size()));
  if (!c("pole_ktr").read_only && !trade::var_flag(cx_, "mm_rejestr")) {
    if (sk == "PZ" || sk == "DW") {
      // The picker starts from the present contractor. If glob_odb still holds that code
      // afterwards, pole_def_ktr simply fills the header from it again.
      trade::set_var(cx_, "glob_odb", Value(num("pole_ktr"), 0));
      run_named("get_ktr", {Value(1), Value(sk == "PZ" ? "D" : "O")});
    } else if (sk == "ZL") {
      run_named("znajdz_zlec", {Value("W")});
    } else if (sk == "PW" && flag("ch_prod") && trade::var_text(cx_, "jux_typ") == "S") {
      const std::string jux = trim(trade::var_text(cx_, "jux_pth"));
      if (jux.empty()) {
        tell(
            "Najpierw zdefiniuj położenie systemu WIN_JUX (prawy klawisz na guziku "
            "'produkcja')...",
            "Nic z tego...");
        c("bts_o").enabled = true;
        return;
      }
      // The path may be typed with or without its closing slash; one is added when missing, so
      // that the file name does not run into the folder name.
      const std::string folder = jux.back() == '\\' || jux.back() == '/' ? jux : jux + "\\";
      if (!data::data_file_exists(cx_, folder + "JUX.DBC")) {
        tell(
            "Błędne określenie położenia systemu WIN_JUX - popraw (prawy klawisz na guziku "
            "'produkcja')...",
            "Nic z tego...");
        c("bts_o").enabled = true;
        return;
      }
      const bool opened = data::open_jux(cx_, jux);
      // The sibling's tables stay open; the own database is current again.
      data::Runtime& rt = data::runtime(cx_);
      if (store::Database* db = rt.find_database(data::data_file(cx_, "QEL.DBC")))
        rt.set_current(db);
      if (!opened) {
        tell("Nie mogą dokonać połączenia z systemem WIN_JUX...", "Nic z tego...");
        c("bts_o").enabled = true;
        return;
      }
      run_named("get_zlec");
    } else if (!sk.empty()) {
      // ch_salon wins when both flags are set; with neither, the range is empty.
      const std::string range = flag("ch_salon") ? "S" : flag("ch_wlasne") ? "W" : "";
      run_named("znajdz_kat", {Value(sk), Value(range)});
    }
  }
  c("lab_dst").caption = "";
  const double g = trade::var_num(cx_, "glob_odb");
  // Zero means nothing was chosen, and the header keeps its contractor. The other two conditions
  // repeat the test above, so a locked or registered document is not rewritten.
  if (g != 0 && !c("pole_ktr").read_only && !trade::var_flag(cx_, "mm_rejestr")) pole_def_ktr(g);
  c("bts_o").enabled = true;
  changed();
}

// Brings pole_dok to the form '#', 17 characters, '#', then looks those 17 up among the vehicles.
// Position and system are reset first, so every early return leaves position 0 and system QEL.
// `typed` tells an entry by the user from a mere recheck.
void Desk::check_source_document(bool typed) {
  set("pole_pozycja", Value(0.0));
  set("pole_system", Value("QEL"));
  const std::string kind = text("pole_typ");
  const bool salon = flag("ch_salon");
  const bool own = flag("ch_wlasne");
  if (!(kind == "RW." || kind == "RWK") || !(salon || own)) {
    c("lab_vin").caption = "";
    return;
  }
  std::string d = text("pole_dok");
  // The first character is replaced, not pushed to the right: the number itself belongs from the
  // second position on.
  if (d.empty() || d[0] != '#') {
    if (d.empty())
      d = "#";
    else
      d[0] = '#';
  }
  // A blank anywhere, or a second '#' before position 18, marks an unfinished number. Such a text
  // gets no closing '#', so it fails the format test below instead of being looked up.
  const bool blank = d.find(' ') != std::string::npos;
  const bool inner = d.size() > 1 && d.find('#', 1) != std::string::npos &&
                     d.find('#', 1) < std::min<size_t>(18, d.size());
  if (!blank && !inner && d.size() >= 19 && d[18] != '#') d[18] = '#';
  // '#' and 17 characters make 18, and the closing mark is appended as the nineteenth. A longer
  // text has its nineteenth character overwritten by the line above.
  if (!blank && !inner && d.size() == 18) d += '#';
  set("pole_dok", Value(d));
  // A newly typed number drops the details of the former vehicle at once; on a recheck they stay
  // until a vehicle is found.
  if (typed)
    for (const char* n : {"pole_vin", "pole_kom", "pole_nrj"}) set(n, Value(std::string()));
  if (d.size() < 19 || d[0] != '#' || d[18] != '#') {
    c("lab_vin").caption = "błędny format zapisu VIN";
    return;
  }
  const std::string vin = d.substr(1, 17);
  store::Session& s = *cx_.session;
  const char* alias = salon ? "PJ" : "MAIN";
  const int order = salon ? 9 : 3;
  if (!trade::is_open(s, alias)) {
    c("lab_vin").caption = salon ? "brak dostępu do YOP" : "brak dostępu do VUD";
    return;
  }
  // The three blanks widen the 17 characters to a key of 20.
  if (!trade::seek_in(s, alias, order, Value(vin + "   "))) {
    c("lab_vin").caption = "błędny numer VIN";
    return;
  }
  set("pole_pozycja", Value(trade::num(s, alias, "pozycja"), 0));
  set("pole_system", Value(salon ? "YOP" : "VUD"));
  const double kom = trade::num(s, alias, "nr_komis");
  // Ten places with leading zeros: 12345 becomes 0000012345. The caption shows this number, or the
  // model when it is zero.
  std::string kom_text = text::str(kom, 10);
  for (char& ch : kom_text)
    if (ch == ' ') ch = '0';
  c("lab_vin").caption = trim(trade::txt(s, alias, "marka")) + " " +
                         (kom != 0 ? kom_text : trim(trade::txt(s, alias, "model")));
  // Tested on typing alone, so a recheck of a document already written does not show its vehicle
  // as blocked.
  if (typed && salon && trade::txt(s, alias, "stat_tran") == "R")
    c("lab_vin").caption = "Zablokowany przez salon!";
  set("pole_vin", Value(trade::txt(s, alias, salon ? "nr_podw" : "nr_nadwoz")));
  set("pole_kom", Value(kom_text));
  set("pole_nrj", Value(trade::txt(s, alias, "nr_rej_pl")));
}

void Desk::due_button(int days) {
  if (date("pole_datas").empty()) set("pole_datas", Value(date("pole_data")));
  set("pole_termin", Value(date("pole_datas").plus_days(days)));
  changed();
}

// Letters other than G and P mean compensation. Cash is due at once, so G pulls the due date back
// to pole_datas; the other forms leave it alone.
void Desk::payment_button(char letter) {
  c("lab_forma").caption = letter == 'G' ? "GOTÓWKA" : letter == 'P' ? "PRZELEW" : "KOMPENSATA";
  if (letter == 'G') set("pole_termin", Value(date("pole_datas")));
  changed();
}

// The due date follows a newly typed document date and replaces whatever a due button or a
// supplier's terms had put there.
void Desk::date_typed() {
  set("pole_termin", Value(date("pole_data")));
}

}  // namespace qel::stock
