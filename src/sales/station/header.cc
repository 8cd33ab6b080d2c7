/*
 * Runs the document header of the sales window, moving data between the MFK record, the screen
 * fields and the ff_ variables. Loading goes through pole_pok, edit_refresh, fill_screen and
 * load_screen; saving goes through fun_zap_mag, fill_ff and trade::fill_mfak. Choosing a customer
 * runs pole_pok_odb and choosing a kind runs pole_typ, which fill in the dependent fields, while
 * bt_new_dok drops the started document or begins the next. The shared EditState carries the
 * locked flag from edit_refresh to the customer routines, so a refresh has to come before them.
 */
#include "sales/station/header.h"

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/array.h"
#include "platform/vars/var_store.h"
#include "sales/registration/sale_currency.h"
#include "sales/station/fields.h"
#include "sales/station/lines.h"
#include "sales/station/stations.h"
#include "shell/lib/text.h"
#include "trade/documents/header_sets.h"
#include "trade/documents/invoice_cursor.h"
#include "trade/posting/sales_line.h"
#include "trade/trade_env.h"

namespace qel::sales {

using trade::num;
using trade::set_var;
using trade::txt;

namespace {

// These two numbers stand for a customer without a card to look up; fill_ff then takes the names
// from the screen.
bool one_off(double k) {
  return k == 9999 || k == 999999;
}

// When true, ODB stands on the customer's record and callers read its fields right after. The key
// is the number as six-character text. A closed ODB gives the same false as an unknown number.
bool find_customer(Context& cx, double k) {
  return trade::is_open(*cx.session, "ODB") &&
         trade::seek_in(*cx.session, "ODB", 1, Value(text::str(k, 6)));
}

// The right trim lets callers compare a padded field directly, such as rejestr with "N"; a blank
// field gives an empty string.
std::string mfk(Context& cx, const char* field) {
  return text::rtrim(txt(*cx.session, "MFK", field));
}

int held(Context& cx) {
  return static_cast<int>(trade::var_num(cx, "akt_stan_f"));
}

// Only the argument goes through cnv_nip; list entries are just trimmed, so they match only when
// already kept in that form. An empty number is never blocked.
bool blocked_nip(Context& cx, const std::string& nip) {
  const std::string mine = text::alltrim(shell::lib::cnv_nip(nip));
  const int count = static_cast<int>(trade::var_num(cx, "bl_nip"));
  const vars::Array* list = cx.vars->array("blok_nip");
  if (mine.empty() || count <= 0 || !list) return false;
  for (int i = 0; i < count; ++i) {
    // Items count from 1 while i runs from 0. A missing or non-text item is passed over.
    const Value* v = list->item(static_cast<size_t>(i) + 1);
    if (v && v->is_text() && text::alltrim(v->text()) == mine) return true;
  }
  return false;
}

void clear_screen(Context& cx) {
  const Date t = today(cx);
  fset(cx, "pole_typ", Value(""));
  pole_typ(cx);  // the label and the sale-kind boxes follow the empty kind
  fset(cx, "pole_ktr", Value(0));
  for (const char* d : {"pole_data", "pole_datasp", "pole_datas", "pole_termin"})
    fset(cx, d, Value(t));
  // Runs after the dates, because it copies pole_data to pole_termin, and before the blanks and
  // zeros below, which replace its "niezdefiniowany" and its payer 999999.
  pole_pok_odb(cx, 0);
  for (const char* n : {"pole_odb1", "pole_odb2", "pole_odb3", "pole_odb4", "pole_nip",
                        "pole_uwagi", "pole_kontr", "p_opis", "p_dop", "lab_nr_fak"})
    fset(cx, n, Value(""));
  for (const char* n : {"pole_nbc", "pole_rab", "p_num", "p_rok", "pole_bank", "pole_rab1"})
    fset(cx, n, Value(0));
  clear_entry(cx);
}

// Order matters throughout: pole_pok_odb first resets names, term, discount, price type and boxes
// from the customer's card, and the stored header values written after it replace them. Moving a
// stored value above that call would lose it.
void load_screen(Context& cx) {
  store::Session& s = *cx.session;
  set_var(cx, "ff_rabat_k", Value(num(s, "MFK", "rabat_k"), 2));
  // Any value but "N", a blank included, counts as registered. pole_pok_odb tests this flag to
  // leave the payment form and term alone, so it is set before that call.
  set_var(cx, "ff_rejestr", Value(mfk(cx, "rejestr") != "N"));
  set_var(cx, "ff_numer", Value(num(s, "MFK", "numer"), 0));
  set_var(cx, "ff_rok", Value(num(s, "MFK", "rok"), 0));
  set_var(cx, "ff_litera", Value(mfk(cx, "litera")));
  set_var(cx, "ff_dop", Value(mfk(cx, "dop_dod")));
  set_var(cx, "ff_kontrakt", Value(mfk(cx, "kontr_kat")));
  for (auto [v, f] : {std::pair{"ff_zal_kwt", "zal_kwt"},
                      {"ff_zal_vat", "zal_vat"},
                      {"ff_zal_kwd", "zal_kwd"},
                      {"ff_zal_vad", "zal_vad"},
                      {"ff_zal_pr", "zal_proc"}})
    set_var(cx, v, Value(num(s, "MFK", f), 2));
  set_var(cx, "ff_zal_op", Value(mfk(cx, "zal_opis")));
  // The kind precedes the customer because pole_pok_odb ticks ch_unia or ch_eksp only for "FV".
  fset(cx, "pole_typ", Value(mfk(cx, "rodzaj")));
  fset(cx, "pole_data", trade::val(s, "MFK", "data"));
  fset(cx, "pole_datasp", trade::val(s, "MFK", "datas"));
  fset(cx, "pole_ktr", Value(num(s, "MFK", "odbiorca"), 0));
  pole_pok_odb(cx, num(s, "MFK", "odbiorca"));
  for (int i = 1; i <= 4; ++i)
    fset(cx, "pole_odb" + std::to_string(i),
         Value(mfk(cx, ("nazwa_" + std::to_string(i)).c_str())));
  fset(cx, "pole_nbc", Value(num(s, "MFK", "nabywca"), 0));
  pole_pok_nbc(cx, num(s, "MFK", "nabywca"));
  fset(cx, "pole_nip", Value(mfk(cx, "nip")));
  fset(cx, "pole_termin", trade::val(s, "MFK", "termin"));
  fset(cx, "pole_uwagi", Value(mfk(cx, "uwagi")));
  fset(cx, "p_num", Value(num(s, "MFK", "numer"), 0));
  fset(cx, "p_rok", Value(num(s, "MFK", "rok"), 0));
  fset(cx, "p_opis", Value(mfk(cx, "litera")));
  fset(cx, "p_dop", Value(mfk(cx, "dop_dod")));
  fset(cx, "pole_dok", Value(mfk(cx, "dokument")));
  fset(cx, "pole_datas", trade::val(s, "MFK", "dok_data"));
  fset(cx, "pole_waluta", Value(mfk(cx, "waluta")));
  fset(cx, "pole_kurs", Value(num(s, "MFK", "kurs"), 6));
  fset(cx, "pole_rab", Value(num(s, "MFK", "rabat"), 3));
  fset(cx, "pole_kontr", Value(mfk(cx, "kontr_kat")));
  fset(cx, "ch_oo", Value(mfk(cx, "format") == "O" ? 1 : 0));
  pole_bank(cx, static_cast<int>(num(s, "MFK", "bank")));
  fset(cx, "pole_rej", Value(mfk(cx, "rejestr") != "N" ? "T" : "N"));
  fset(cx, "lab_nr_fak", Value(number_label(cx)));
  const std::string kraj = mfk(cx, "kraj");
  fset(cx, "ch_dew", Value(kraj == "D" ? 1 : 0));
  fset(cx, "ch_eksp", Value(kraj == "E" ? 1 : 0));
  fset(cx, "ch_unia", Value(kraj == "U" ? 1 : 0));
  const std::string tpc = mfk(cx, "typ_cen");
  // The length test is needed because find alone would also accept an empty string or a run such
  // as "12".
  fset(cx, "pole_typc",
       Value(tpc.size() == 1 && std::string("DH123456789").find(tpc) != std::string::npos
                 ? tpc
                 : std::string("D")));
  pole_forma(cx, mfk(cx, "forma"));
  const bool dew = mfk(cx, "dewizy") == "T";
  fset(cx, "ch_wal", Value(dew ? 1 : 0));
  fset(cx, "pole_wal", Value(dew ? mfk(cx, "dew_wal") : std::string("PLN")));
  // The table number and date are not kept: the lookup gives them, the rate stays the stored one.
  if (dew && !text::alltrim(ftxt(cx, "pole_wal")).empty() && ftxt(cx, "pole_wal") != "PLN")
    document_rate(cx);
  fset(cx, "pole_kursu", Value(num(s, "MFK", "dew_kurs"), 6));
  // Comes last so that the loaded boxes pass the rules of the kind: any kind but "FV" clears
  // ch_unia, ch_eksp, ch_dew and ch_oo, and "FR" turns the form into "G".
  pole_typ(cx);
}

// Works out what the window may offer from MFK and FAK, then redraws the lines. fill_screen calls
// back here with load false after loading, which keeps the two from calling each other without
// end.
void edit_refresh(Context& cx, bool load) {
  EditState& e = edit_state(cx);
  store::Session& s = *cx.session;
  const bool mfk_open = trade::is_open(s, "MFK");
  // Set before fill_screen, because pole_pok_odb and pole_pok_nbc test it while the fields are
  // being filled.
  e.locked = !in_preparation(cx);
  e.kind_fixed = !mfk_open || mfk(cx, "fix") != "N";
  e.new_caption = e.locked ? "Przygotowanie" : "Skasowanie";
  const std::string kind = text::left(ftxt(cx, "pole_typ"), 2);
  const bool lines = trade::is_open(s, "FAK") && s.reccount("FAK") > 0;
  // Both flags need at least one line in FAK; "FZ" gives print but not extra.
  e.print = lines && (kind == "FV" || kind == "FR" || kind == "FZ");
  e.extra = lines && (kind == "FV" || kind == "FR");
  if (load) fill_screen(cx, held(cx));
  refresh_lines(cx);
  if (ftxt(cx, "pole_notref").empty()) clear_entry(cx);
  fset(cx, "pole_notref", Value(""));
  // A mark for one refresh: bt_new_dok sets it to get an empty screen, and clearing it lets the
  // next refresh load MFK again.
  fset(cx, "pole_new", Value(""));
  e.line_buttons = false;
}

}  // namespace

EditState& edit_state(Context& cx) {
  return cx.slot<EditState>();
}

// Needs a held station, an open MFK and an explicit "N". A blank rejestr does not count as being
// in preparation.
bool in_preparation(Context& cx) {
  return held(cx) > 0 && trade::is_open(*cx.session, "MFK") && mfk(cx, "rejestr") == "N";
}

// Carries the screen over to the ff_ variables and leaves MFK alone. When ODB is closed it ends
// after the dates, the two numbers and ff_unia, and the other ff_ variables keep their former
// values.
void fill_ff(Context& cx) {
  set_var(cx, "ff_data", Value(fdate(cx, "pole_data")));
  set_var(cx, "ff_datas", Value(fdate(cx, "pole_datasp")));
  const double k = fnum(cx, "pole_ktr");
  set_var(cx, "ff_ktr", Value(k, 0));
  set_var(cx, "ff_nbc", Value(fnum(cx, "pole_nbc"), 0));
  set_var(cx, "ff_unia", Value(false));
  if (!trade::is_open(*cx.session, "ODB")) return;
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    std::string line;
    // Names of a one-off customer come from the screen, all others from the card. A number not
    // found gives four empty lines.
    if (one_off(k))
      line = ftxt(cx, "pole_odb" + n);
    else if (find_customer(cx, k))
      line = text::rtrim(txt(*cx.session, "ODB", "nazwa_" + n));
    set_var(cx, "ff_ktr_" + n, Value(line));
  }
  if (!one_off(k) && find_customer(cx, k))
    set_var(cx, "ff_unia", Value(text::alltrim(txt(*cx.session, "ODB", "status")) == "U"));
  set_var(cx, "ff_nip", Value(ftxt(cx, "pole_nip")));
  set_var(cx, "ff_termin", Value(fdate(cx, "pole_termin")));
  set_var(cx, "ff_uw1", Value(ftxt(cx, "pole_uwagi")));
  set_var(cx, "ff_rodzaj", Value(ftxt(cx, "pole_typ")));
  set_var(cx, "ff_data_dok", Value(fdate(cx, "pole_datas")));
  set_var(cx, "ff_dok", Value(ftxt(cx, "pole_dok")));
  set_var(cx, "ff_forma", Value(ftxt(cx, "pole_forma")));
  set_var(cx, "ff_numer", Value(fnum(cx, "p_num"), 0));
  set_var(cx, "ff_rok", Value(fnum(cx, "p_rok"), 0));
  set_var(cx, "ff_litera", Value(ftxt(cx, "p_opis")));
  set_var(cx, "ff_dop", Value(ftxt(cx, "p_dop")));
  set_var(cx, "ff_rabat", Value(fnum(cx, "pole_rab"), 3));
  set_var(cx, "ff_waluta", Value(ftxt(cx, "pole_waluta")));
  set_var(cx, "ff_kurs", Value(fnum(cx, "pole_kurs"), 6));
  set_var(cx, "ff_dew_wal", Value(ftxt(cx, "pole_wal")));
  set_var(cx, "ff_kursu", Value(fnum(cx, "pole_kursu"), 6));
  set_var(cx, "ff_tabela", Value(ftxt(cx, "pole_tab")));
  set_var(cx, "ff_tab_data", Value(fdate(cx, "pole_tabd")));
  // The first ticked box wins: with ch_dew and ch_unia both on the result is "D". No box gives an
  // empty text.
  const char* kraj = fbox(cx, "ch_dew")    ? "D"
                     : fbox(cx, "ch_eksp") ? "E"
                     : fbox(cx, "ch_unia") ? "U"
                                           : "";
  set_var(cx, "ff_kraj", Value(kraj));
  set_var(cx, "ff_tpc", Value(ftxt(cx, "pole_typc")));
  set_var(cx, "ff_dew", Value(fbox(cx, "ch_wal") ? "T" : "N"));
  set_var(cx, "ff_kontrakt", Value(ftxt(cx, "pole_kontr")));
  set_var(cx, "ff_fix", Value(false));
  set_var(cx, "ff_oo", Value(fbox(cx, "ch_oo") ? "T" : "N"));
}

// Does nothing without a held station or while pole_plik is empty. With n = 0 only the ff_
// variables are refreshed; above 0 fill_mfak runs as well, after fill_ff has given it current
// values.
void fun_zap_mag(Context& cx, double n) {
  if (held(cx) <= 0 || ftxt(cx, "pole_plik").empty()) return;
  // An empty date is replaced in the field itself, so the screen and the ff_ variables agree.
  for (const char* d : {"pole_data", "pole_datasp"})
    if (fdate(cx, d).empty()) fset(cx, d, Value(today(cx)));
  fill_ff(cx);
  if (n > 0) trade::fill_mfak(cx);
}

// The pole_new test comes before MFK is looked at, so a new document starts empty even while the
// header record is open.
void fill_screen(Context& cx, int s) {
  if (s == 0 || ftxt(cx, "pole_new") == "T") {
    clear_screen(cx);
    return;
  }
  if (!trade::is_open(*cx.session, "MFK")) return;
  load_screen(cx);
  edit_refresh(cx, false);
}

void pole_pok(Context& cx) {
  edit_refresh(cx, true);
}

void pole_init(Context& cx) {
  pole_pok(cx);
}

// lab_mies is emptied here because neither clear_screen nor load_screen touches it.
void pole_ref(Context& cx) {
  fset(cx, "lab_mies", Value(""));
  pole_init(cx);
}

std::string number_label(Context& cx) {
  // With mag_akt 3 a document not yet registered shows "00000/00/_03".
  if (!trade::is_open(*cx.session, "MFK") || mfk(cx, "rejestr") == "N")
    return "00000/00/_" +
           text::pad_left(std::to_string(static_cast<int>(trade::var_num(cx, "mag_akt", 1))), 2,
                          '0');
  return text::str(num(*cx.session, "MFK", "numer"), 5) + "/" +
         text::pad_left(std::to_string(static_cast<int>(num(*cx.session, "MFK", "rok"))), 2, '0') +
         "/" + mfk(cx, "litera") + shell::lib::fk_dop(mfk(cx, "dop_dod"));
}

void give_back(Context& cx, const std::string& status, double ind, double qty) {
  // Lines with these statuses, without an index or without a quantity give nothing back, nor do
  // articles whose uzup in CN begins with "U".
  if (status == "K" || status == "D" || status == "U" || ind == 0 || qty == 0) return;
  store::Session& s = *cx.session;
  if (trade::seek_index(s, "CN", ind) && text::left(txt(s, "CN", "uzup"), 1) == "U") return;
  // The minus reverses the call: a line of 5 passes -5.
  trade::zdejm_stan_dp(cx, ind, -qty);
}

// One button with two roles, chosen by in_preparation: it drops the started document, or begins a
// new one after a registered one. Refusing either question returns before any line is removed or
// the header saved.
void bt_new_dok(Context& cx) {
  store::Session& s = *cx.session;
  const bool mfk_open = trade::is_open(s, "MFK");
  set_var(cx, "ff_rejestr", Value(!mfk_open || mfk(cx, "rejestr") != "N"));
  // Only a registered document is ever unprinted ("N"); a new workstation's
  // header has the field blank.
  set_var(cx, "ff_wydruk", Value(!mfk_open || mfk(cx, "wydruk") != "N"));
  const bool dropping = in_preparation(cx);
  if (dropping) {
    if (!cx.dialogs->ask_yes_no("Czy na pewno chcesz skasować rozpoczęty dokument?!",
                                "DOKUMENT ZOSTANIE SKASOWANY"))
      return;
    // Has to run before FAK is zapped, because the quantities to give back are read from its
    // lines.
    if (trade::is_open(s, "FAK")) {
      trade::AreaGuard guard(cx);
      for (bool more = s.go_top("FAK"); more && !s.eof("FAK"); more = s.skip(1, "FAK"))
        give_back(cx, text::alltrim(txt(s, "FAK", "status")), num(s, "FAK", "indeks"),
                  num(s, "FAK", "ilosc"));
    }
  } else if (!trade::var_flag(cx, "ff_wydruk")) {
    // Asked only when wydruk in MFK is "N". A refusal moves the focus to bt_dr_dok, so that the
    // user can print first.
    if (!cx.dialogs->ask_yes_no(
            "Czy na pewno chcesz robić nowy dokument nie drukując poprzedniego?!",
            "DOKUMENT NIE ZOSTAŁ WYDRUKOWANY ")) {
      focus_to(cx, "bt_dr_dok");
      return;
    }
  }
  trade::init_spr(cx);
  // From here on FAK is emptied and held() names the station to save and mark, so both must be
  // present.
  if (!trade::is_open(s, "FAK") || held(cx) <= 0) {
    cx.dialogs->tell("Musisz ponownie zalogować się na wybranym stanowisku...", "Drobny problem...",
                     3);
    return;
  }
  s.zap("FAK");
  // fill_ff does not write ff_rejestr, so the value chosen here is still in force when fun_zap_mag
  // reaches fill_mfak.
  if (dropping) {
    set_var(cx, "ff_rejestr", Value(true));
  } else {
    set_var(cx, "ff_rejestr", Value(false));
    set_var(cx, "ff_fix", Value(false));
    set_var(cx, "ff_data", Value(today(cx)));
    set_var(cx, "ff_datas", Value(today(cx)));
    set_var(cx, "glob_rab_kw", Value(0));
  }
  // The screen is cleared before it is saved, so the header never keeps
  // the customer or number of the document it replaces.
  fset(cx, "pole_new", Value("T"));
  clear_screen(cx);
  // Two digits, 2025 giving 25. It follows clear_screen, which zeroes the field, and precedes
  // fun_zap_mag, which passes it on as ff_rok.
  fset(cx, "p_rok", Value(today(cx).year() - 2000));
  fset(cx, "pole_off", Value(""));
  fset(cx, "pole_typc", Value("D"));
  fset(cx, "pole_rej", Value(dropping ? "T" : "N"));
  fun_zap_mag(cx, held(cx));
  mark_station(cx, held(cx), "po_rej", dropping ? "T" : "N");
  mark_station(cx, held(cx), "po_dr", "T");
  if (!dropping) edit_state(cx).kind_fixed = false;
  fset(cx, "pole_new", Value("T"));
  // With pole_new at "T" this goes through clear_screen, so the header just saved is not read back
  // into the fields.
  edit_refresh(cx, true);
  focus_to(cx, "pole_data");
}

// ---- the header's routines

void pole_pok_odb(Context& cx, double k) {
  // Fills in everything that depends on the customer number. It starts by resetting to an
  // undefined customer with payer 999999, so 0 or an unknown number shows nothing of the previous
  // one; a found card or a one-off number then overwrites the reset.
  EditState& e = edit_state(cx);
  store::Session& s = *cx.session;
  fset(cx, "pole_odb1", Value("niezdefiniowany"));
  for (const char* n : {"pole_odb2", "pole_odb3", "pole_odb4", "pole_nip", "lab_vip", "pole_unia",
                        "pole_zagr", "lab_info"})
    fset(cx, n, Value(""));
  fset(cx, "pole_termin", Value(fdate(cx, "pole_data")));
  for (const char* n : {"ch_unia", "ch_eksp", "ch_dew", "rab_kl", "pole_rab"})
    fset(cx, n, Value(0));
  set_var(cx, "glob_rabat", Value(0));
  e.order_buttons = false;
  const bool editable = !e.locked;
  auto payer = [&](double p, const char* opis) {
    fset(cx, "pole_nbc", Value(p, 0));
    pole_pok_nbc(cx, p);
    // Written after pole_pok_nbc so that it replaces the description built there; a null opis
    // keeps that description.
    if (opis) fset(cx, "pole_nbc_opis", Value(opis));
  };
  payer(999999, "niezdefiniowany");
  if (!trade::is_open(s, "ODB")) return;
  if (!one_off(k) && k != 0 && find_customer(cx, k)) {
    for (int i = 1; i <= 4; ++i)
      fset(cx, "pole_odb" + std::to_string(i),
           Value(text::rtrim(txt(s, "ODB", "nazwa_" + std::to_string(i)))));
    fset(cx, "pole_nip", Value(text::rtrim(txt(s, "ODB", "nip"))));
    const double rabat = num(s, "ODB", "rabat");
    fset(cx, "pole_rab", Value(rabat, 3));
    const std::string kc = text::alltrim(txt(s, "ODB", "kod_ceny"));
    fset(cx, "pole_typc",
         Value(kc.size() == 1 && std::string("123456789DH").find(kc) != std::string::npos
                   ? kc
                   : std::string("D")));
    // The card's fields are copied to locals before payer() is called below, because it may move
    // ODB to the payer's record.
    const double vip = num(s, "ODB", "vip"), points = num(s, "ODB", "suma_punkt");
    std::string mark = vip == 1 ? "VIP" : vip == -1 ? "!" : "";
    // Later marks replace earlier ones: points above 0 hide "VIP" or "!", a filled test_2 hides
    // the points, and a blocked NIP hides them all.
    if (points > 0) mark = trade::int_text(points);
    const std::string test2 = text::alltrim(txt(s, "ODB", "test_2"));
    const std::string forma = text::alltrim(txt(s, "ODB", "forma"));
    const double days = num(s, "ODB", "termin");
    const std::string status = text::alltrim(txt(s, "ODB", "status"));
    const double platnik = num(s, "ODB", "platnik");
    const std::string nip = txt(s, "ODB", "nip");
    pole_bank(cx, static_cast<int>(num(s, "ODB", "bank")));
    // Only a document not registered takes its form and term from the card. A form other than G,
    // T, P or R becomes "G".
    if (!trade::var_flag(cx, "ff_rejestr")) {
      const std::string f =
          forma.size() == 1 && std::string("GTPR").find(forma) != std::string::npos ? forma : "G";
      pole_forma(cx, f);
      // Form "P" gets at least one day: 14 on the card means pole_data plus 14, and 0 means plus
      // 1. The other forms fall due on pole_data itself.
      fset(cx, "pole_termin",
           Value(f == "P"
                     ? fdate(cx, "pole_data").plus_days(static_cast<int32_t>(std::max(days, 1.0)))
                     : fdate(cx, "pole_data")));
    }
    // True when the card itself has form "P", or when the user holds the letter D and test_2 is
    // empty. A filled test_2 cancels the user's right but not the card's form.
    e.pay_p = forma == "P" || (has_right(cx, 'D') && test2.empty());
    fset(cx, "rab_kl", Value(std::max(rabat, 0.0), 3));
    fset(cx, "pole_unia", Value(status == "U" ? "T" : ""));
    fset(cx, "pole_zagr", Value(status == "Z" ? "T" : ""));
    if (ftxt(cx, "pole_typ") == "FV") {
      if (status == "U")
        fset(cx, "ch_unia", Value(1));
      else if (status == "Z")
        fset(cx, "ch_eksp", Value(1));
    }
    if (test2 == "1") mark = "uwaga!";
    // This compares text, so "2" and "A" are above "1", and so is "10".
    if (!test2.empty() && test2 > "1") mark = "blokada";
    if (blocked_nip(cx, nip)) mark = "blok.NIP";
    fset(cx, "lab_vip", Value(mark));
    // Lasts only until payer() below: pole_pok_nbc puts the payer's number here instead, unless
    // std_censp is "O" or the document is locked.
    set_var(cx, "glob_odb", Value(k, 0));
    set_var(cx, "glob_rabat", Value(rabat, 3));
    // A payer named on the card keeps the description built from that payer's record. Otherwise
    // the customer pays, and the text just refers to the name above.
    if (platnik != 0) {
      payer(platnik, nullptr);
    } else {
      payer(k, nullptr);
      fset(cx, "pole_nbc_opis", Value(" - jak wyżej -"));
    }
  } else if (one_off(k)) {
    fset(cx, "pole_odb1", Value("klient indywidualny"));
    set_var(cx, "glob_odb", Value(k, 0));
    payer(999999, "klient indywidualny");
  } else {
    set_var(cx, "glob_odb", Value(0));
  }
  if (k != 0 && editable) {
    e.order_buttons = true;
    // RAB_GR and vips_list are searched with zeros in front, 123 giving "000123", whereas CS takes
    // the number through text::str.
    const std::string code6 = text::pad_left(trade::int_text(k), 6, '0');
    bool discounts = false, specials = false;
    if (trade::is_open(s, "RAB_GR")) {
      trade::AreaGuard g(cx);
      discounts = trade::seek_in(s, "RAB_GR", 1, Value(code6));
    }
    if (trade::is_open(s, "CS")) {
      trade::AreaGuard g(cx);
      specials = trade::seek_in(s, "CS", 1, Value(text::str(k, 6)));
    }
    if (discounts || specials)
      fset(cx, "lab_info",
           Value(std::string("klient ma: ") + (specials ? "ceny spec., " : "") +
                 (discounts ? "indyw.tab.rabatową" : "")));
    const std::string mg2 =
        text::pad_left(std::to_string(static_cast<int>(trade::var_num(cx, "mag_akt", 1))), 2, '0');
    if (trade::var_text(cx, "vips_list").find(code6) != std::string::npos ||
        trade::var_text(cx, "std_mags_m").find(mg2) != std::string::npos)
      fset(cx, "pole_off", Value("X"));
  }
  e.special_prices = k != 0 && !one_off(k);
}

void pole_pok_nbc(Context& cx, double p) {
  // A payer of 0 changes nothing, and a locked document keeps the discount and description it has.
  if (p == 0 || edit_state(cx).locked) return;
  store::Session& s = *cx.session;
  if (!one_off(p)) {
    std::string opis;
    if (find_customer(cx, p)) {
      for (const char* f : {"nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4", "nip"}) {
        const std::string part = text::alltrim(txt(s, "ODB", f));
        if (part.empty()) continue;
        // Empty parts are skipped, so no double blanks arise: "A", an empty second name and "B"
        // give "A B".
        opis += (opis.empty() ? "" : " ") + part;
      }
    }
    fset(cx, "pole_nbc_opis", Value(opis));
    // The discount is raised to glob_rabat but not lowered: 3 against 5 becomes 5, while 7 stays
    // 7.
    if (trade::var_num(cx, "glob_rabat") > fnum(cx, "pole_rab"))
      fset(cx, "pole_rab", Value(trade::var_num(cx, "glob_rabat"), 3));
  } else {
    // A one-off payer has no discount, so the field, the customer's own rate and the global one
    // are zeroed together.
    fset(cx, "pole_nbc_opis", Value(""));
    fset(cx, "pole_rab", Value(0));
    set_var(cx, "glob_rabat", Value(0));
    fset(cx, "rab_kl", Value(0));
  }
  if (trade::var_text(cx, "std_censp") != "O") set_var(cx, "glob_odb", Value(p, 0));
}

void choose_kind(Context& cx, const std::string& kind) {
  // Read before any field changes, because sale_kinds_changed is handed the state from before the
  // choice.
  const SaleKinds before = sale_kinds(cx);
  std::string k = kind;
  if (k == "FR" && std_flag(cx, 10)) {
    cx.dialogs->tell("Możliwość wystawiania paragonów została zablokowana przez Administratora...",
                     "Nic z tego...", 4);
    // The refused kind is replaced and not abandoned: the rest runs as if "FV" had been chosen.
    k = "FV";
  }
  set_var(cx, "ff_rodzaj", Value(k));
  fset(cx, "pole_typ", Value(k));
  if (k == "FR") {
    // The number is written directly, without pole_pok_odb. As it is no longer 0, pole_typ below
    // does not call that routine either.
    fset(cx, "pole_ktr", Value(999999));
    fset(cx, "pole_odb1", Value("klient indywidualny"));
    for (const char* n : {"pole_odb2", "pole_odb3", "pole_odb4", "pole_nbc_opis"})
      fset(cx, n, Value(""));
    fset(cx, "pole_nbc", Value(999999));
    set_var(cx, "ff_ktr", Value(999999));
    set_var(cx, "ff_nbc", Value(999999));
  }
  pole_typ(cx);
  sale_kinds_changed(cx, before);
}

void choose_customer(Context& cx, double k) {
  // As in choose_kind, the earlier state has to be taken before pole_pok_odb changes the boxes.
  const SaleKinds before = sale_kinds(cx);
  fset(cx, "pole_ktr", Value(k, 0));
  pole_pok_odb(cx, k);
  sale_kinds_changed(cx, before);
}

// Brings the label, the boxes and the payment form in line with the kind. It only unticks boxes:
// for "FV" ch_unia stays on only with "T" in pole_unia, and ch_eksp only with "T" in pole_zagr.
void pole_typ(Context& cx) {
  const std::string k = ftxt(cx, "pole_typ");
  if (k != "FV")
    for (const char* b : {"ch_unia", "ch_eksp", "ch_dew", "ch_oo"}) fset(cx, b, Value(0));
  if (k == "FV") {
    fset(cx, "lab_typ", Value("FAKTURA VAT"));
    if (ftxt(cx, "pole_unia") != "T") fset(cx, "ch_unia", Value(0));
    if (ftxt(cx, "pole_zagr") != "T") fset(cx, "ch_eksp", Value(0));
  } else if (k == "FR") {
    fset(cx, "lab_typ", Value("PARAGON IMIENNY"));
    if (fnum(cx, "pole_ktr") == 0) {
      fset(cx, "pole_ktr", Value(999999));
      pole_pok_odb(cx, 999999);
    }
    // Follows the customer lookup, which may set a form of its own, so "G" stands for this kind in
    // the end.
    pole_forma(cx, "G");
  } else if (k == "FZ") {
    fset(cx, "lab_typ", Value("WYDANIE WZ"));
  } else {
    fset(cx, "lab_typ", Value("???"));
  }
}

void pole_forma(Context& cx, const std::string& letter) {
  fset(cx, "pole_forma", Value(letter));
  set_var(cx, "ff_forma", Value(letter));
  const char* label = letter == "P"   ? "PRZELEW"
                      : letter == "G" ? "GOTÓWKA"
                      : letter == "T" ? "KARTA PŁATNICZA"
                      : letter == "K" ? "KOMPENSTATA"
                      : letter == "R" ? "POBRANIE"
                      : letter == "A" ? "AKREDYTYWA"
                                      : "???";
  fset(cx, "lab_forma", Value(label));
}

// Numbers 1 to 9 pick std_kb_1 to std_kb_9. An account that is blank or equal to kEmpty turns n
// into 0 and falls through to the MGS lookup. A number outside that range, such as 10, also stores
// 0 but skips the lookup and keeps std_konto.
void pole_bank(Context& cx, int n) {
  static const std::string kEmpty = "00 0000 0000 0000 0000 0000 0000 0000 0000";
  fset(cx, "lab_konto", Value(trade::var_text(cx, "std_konto")));
  if (n >= 1 && n <= 9) {
    const std::string acc = trade::var_text(cx, "std_kb_" + std::to_string(n));
    if (text::alltrim(acc) != kEmpty && !text::alltrim(acc).empty()) {
      fset(cx, "pole_bank", Value(n));
      fset(cx, "lab_konto", Value(acc));
      return;
    }
    n = 0;
  }
  fset(cx, "pole_bank", Value(0));
  if (n == 0 && trade::var_text(cx, "glob_konta") == "TAK" && trade::is_open(*cx.session, "MGS")) {
    trade::AreaGuard g(cx);
    // A failed seek leaves std_konto in the label.
    if (trade::seek_in(*cx.session, "MGS", 1,
                       Value(text::str(trade::var_num(cx, "mag_akt", 1), 2))))
      fset(cx, "lab_konto", Value(text::rtrim(txt(*cx.session, "MGS", "bank"))));
  }
}

// Shows the blocked numbers, the count first and then one per line, and nothing when the count is
// 0. The result is the PEX right alone and does not depend on the list.
bool end_right_click(Context& cx) {
  const int count = static_cast<int>(trade::var_num(cx, "bl_nip"));
  if (count > 0) {
    std::string t = text::str(count, 10);
    if (const vars::Array* list = cx.vars->array("blok_nip"))
      for (int i = 1; i <= count; ++i)
        if (const Value* v = list->item(static_cast<size_t>(i)); v && v->is_text())
          t += "\r" + text::alltrim(v->text());
    cx.dialogs->tell(t);
  }
  return has_pex(cx);
}

// Keeps the number and date in ver_nr and ver_dat and returns both joined by three blanks. The
// number is lower-cased and trimmed, so "AB-1" is kept as "ab-1".
std::string take_version(Context& cx) {
  const std::string nr = text::lower(ftxt(cx, "pole_dok"));
  const std::string dat = text::dtoc(fdate(cx, "pole_datas"));
  set_var(cx, "ver_nr", Value(text::alltrim(nr)));
  set_var(cx, "ver_dat", Value(dat));
  return text::alltrim(nr) + "   " + dat;
}

}  // namespace qel::sales
