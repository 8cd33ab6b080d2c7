/*
 * Keeps the registration dialog's state as variables and settles the payer's advance invoices from
 * WPL. run_zaliczki puts the dialog's names aside, open_zaliczki fills them and loads the advance
 * rows, and after that each tick recomputes the totals. A row's ch field is -1 while undecided, 1
 * to settle and 0 not to, and its r field holds the WPL record number, or 0 when the row cannot be
 * ticked. register_sale runs the checks and calls p_rej_qel, whose posting calls settle_advances
 * back, so the rows have to stay loaded until then.
 */
#include "sales/registration/sale_advances.h"

#include <system_error>

#include "data/files.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "sales/registration/sale_posting.h"
#include "sales/registration/scoped_vars.h"
#include "sales/station/fields.h"
#include "shell/lib/text.h"
#include "trade/documents/rates.h"
#include "trade/posting/posting_journal.h"
#include "trade/trade_env.h"

namespace qel::sales {

using trade::num;
using trade::set_var;
using trade::txt;
using trade::var_num;
using trade::var_text;

namespace {

// Row fields carry the suffixes 1 to 9; advances of the payer beyond the ninth shown one are not
// offered.
constexpr int kRows = 9;
// Compared as a whole with the trimmed account text in dialog_bank, so the spacing matters; an
// account equal to it counts as not set.
constexpr const char* kEmptyAccount = "00 0000 0000 0000 0000 0000 0000 0000 0000";

std::string row(const char* name, int n) {
  return name + std::to_string(n);
}

// An empty code, PLN and ZLP all count as złoty; the comparison is case-sensitive.
bool home(const std::string& wl) {
  const std::string w = text::alltrim(wl);
  return w.empty() || w == "PLN" || w == "ZLP";
}

// The day before today, not before the document date; the invoice rate and the advances' rates are
// both asked for this day, so a conversion compares like with like.
Date yesterday(Context& cx) {
  return today(cx).plus_days(-1);
}

// Each field is reset with its own kind of value: text, date or number. The zeros in r and ch
// matter most, as they keep an unused row from being ticked, totalled or settled.
void clear_row(Context& cx, int n) {
  for (const char* t : {"pole_zf", "lb", "p_op", "pk"}) fset(cx, row(t, n), Value(""));
  fset(cx, row("pole_zd", n), Value(Date()));
  for (const char* t : {"pole_zk", "pv", "z", "v", "vd", "r", "rk", "ch"})
    fset(cx, row(t, n), Value(0));
}

// Reads the current WPL record, so the cursor has to stand on the advance. f_zal_rk is padded to
// two digits: 7 becomes 07.
std::string row_number_text(Context& cx) {
  store::Session& s = *cx.session;
  return text::str(num(s, "WPL", "f_zal_nr"), 6) + "/" +
         text::pad_left(std::to_string(static_cast<int>(num(s, "WPL", "f_zal_rk"))), 2, '0') + "/" +
         text::rtrim(txt(s, "WPL", "f_zal_op")) +
         shell::lib::fk_dop(text::alltrim(txt(s, "WPL", "f_zal_opd")));
}

}  // namespace

// Built once, on the first call. run_zaliczki keeps aside exactly these names, so a new dialog
// field has to be added here too, or its value stays changed after the dialog closes. Each of the
// nine rows contributes thirteen names.
const std::vector<std::string>& dialog_field_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {
        "pole_typ",  "pole_ktr",     "pole_brutto",  "pole_wal",   "pole_uwagi",    "pole_system",
        "pole_plik", "pole_odbiera", "pole_rab1",    "pole_rab2",  "pole_rab3",     "pole_kurs",
        "pole_bank", "pole_vat",     "pole_vad",     "pole_kontr", "pole_zaliczki", "pole_zalzl",
        "pole_proc", "pole_op",      "pole_do_zapl", "pole_rabkw", "pole_vip",      "pole_stop",
        "r_magazyn", "r_num_ewid",   "r_faktura",    "r_rok",      "r_data_dok",    "r_godz_dok",
        "lab_vat",   "lab_fisk",     "lab_unia",     "lab_konto"};
    for (int i = 1; i <= kRows; ++i)
      for (const char* t : {"pole_zf", "pole_zd", "pole_zk", "lb", "p_op", "pv", "ch", "z", "v",
                            "vd", "r", "rk", "pk"})
        n.push_back(row(t, i));
    return n;
  }();
  return names;
}

// Clears all nine rows first, so a shorter list leaves no remains of the previous one, then walks
// WPL from the payer's first record until the payer changes or the rows are full. Needs pole_ktr,
// pole_wal and pole_kurs set beforehand.
void load_advances(Context& cx) {
  store::Session& s = *cx.session;
  for (int i = 1; i <= kRows; ++i) clear_row(cx, i);
  if (!trade::is_open(s, "WPL")) return;
  trade::AreaGuard guard(cx);
  const double payer = fnum(cx, "pole_ktr");
  // Empty and ZLP are folded into PLN, as the advance's own currency is below, so that equal
  // currencies compare equal and need no conversion.
  const std::string invoice = home(ftxt(cx, "pole_wal")) ? "PLN" : ftxt(cx, "pole_wal");
  const double rate = fnum(cx, "pole_kurs");
  int n = 0;
  // The key is the letter O and the payer as a number six wide; the loop's first test repeats both
  // parts to find the end of the payer's records.
  if (!trade::seek_in(s, "WPL", 2, Value("O" + text::str(payer, 6)))) return;
  for (; !s.eof("WPL") && n < kRows; s.skip(1, "WPL")) {
    if (txt(s, "WPL", "typ_kontr") != "O" || num(s, "WPL", "kontrahent") != payer) break;
    const std::string status = text::alltrim(txt(s, "WPL", "status"));
    // NEW advances can be settled; BLK ones are displayed but get no tick box.
    const bool open = status.rfind("NEW", 0) == 0, booked = status.rfind("BLK", 0) == 0;
    if (!open && !booked) continue;
    // Counted after the status filter, so already settled advances do not use up the nine rows.
    ++n;
    const std::string wl = text::alltrim(txt(s, "WPL", "waluta"));
    const bool zl = home(wl);
    const double amount = zl ? num(s, "WPL", "kwota") : num(s, "WPL", "kwota_dew");
    const std::string own = zl ? "PLN" : wl;
    fset(cx, row("pole_zf", n), Value(row_number_text(cx)));
    fset(cx, row("pole_zd", n), trade::val(s, "WPL", "f_zal_dt"));
    fset(cx, row("pole_zk", n), Value(amount, 2));
    fset(cx, row("lb", n), Value(zl ? "zł" : wl));
    fset(cx, row("p_op", n),
         Value("[" + trade::int_text(payer) + "] " + text::rtrim(txt(s, "WPL", "opis"))));
    fset(cx, row("v", n), Value(num(s, "WPL", "f_zal_vat"), 2));
    fset(cx, row("vd", n), Value(num(s, "WPL", "f_zal_vad"), 2));
    const double proc = num(s, "WPL", "f_zal_proc");
    const bool zero = text::alltrim(txt(s, "WPL", "vat_spec")) == "Z";
    // The stored percentage is taken when it is not 0, or when vat_spec Z marks the zero as meant.
    // Otherwise a VAT amount stands for 22: percentage 0 with VAT 180 gives 22, and without VAT
    // gives 0.
    fset(cx, row("pv", n),
         Value(proc != 0 || zero                 ? proc
               : num(s, "WPL", "f_zal_vat") != 0 ? 22.0
                                                 : 0.0,
               0));
    // Kept for every displayed row, unlike r, which is filled below only for rows that can be
    // ticked.
    fset(cx, row("rk", n), Value(static_cast<double>(s.recno("WPL")), 0));
    double converted = amount;
    bool no_rate = false;
    if (amount != 0 && own != invoice) {
      // The record number is remembered and returned to after the rate lookup, so that the
      // remaining reads and the loop's skip go on from this advance.
      const uint32_t at = s.recno("WPL");
      const double own_rate = trade::ask_krs(cx, own, yesterday(cx));
      s.go(at, "WPL");
      no_rate = own_rate == 0 || rate == 0;
      // Converted through złoty into the invoice currency: 100 EUR at 4.30 on a PLN invoice with
      // rate 1 gives 430.00. A missing rate on either side gives 0 instead of a division by zero.
      converted = no_rate ? 0 : text::round_half(amount * own_rate / rate, 2);
    }
    fset(cx, row("z", n), Value(converted, 2));
    // Undecided at first, which makes register_sale refuse until the user answers. A BLK row or
    // one without a rate keeps r and ch at 0 from clear_row, so tick_advance rejects it.
    if (open && !no_rate) {
      fset(cx, row("ch", n), Value(-1));
      fset(cx, row("r", n), Value(static_cast<double>(s.recno("WPL")), 0));
    }
    if (no_rate) fset(cx, row("pk", n), Value("brak kursu"));
  }
}

// Only rows with ch equal to 1 count; undecided rows are left out just like refused ones. It
// recomputes everything from the rows, so it can be called again after any change.
void advance_totals(Context& cx) {
  double sum = 0, vat = 0, vad = 0;
  int proc = -9;
  std::string op;
  for (int i = 1; i <= kRows; ++i) {
    if (fnum(cx, row("ch", i)) != 1) continue;
    sum += fnum(cx, row("z", i));
    vat += fnum(cx, row("v", i));
    vad += fnum(cx, row("vd", i));
    op += text::rtrim(ftxt(cx, row("pole_zf", i))) + " " +
          text::dtoc(fdate(cx, row("pole_zd", i))) + "; ";
    const int rate = static_cast<int>(fnum(cx, row("pv", i)));
    // -9 means nothing ticked yet, and 999 mixed percentages: 23 and 23 stay 23, while 23 and 8
    // become 999, which further rows do not undo. acceptable compares the result with the lines'
    // VAT.
    proc = proc == -9 ? rate : proc != rate ? 999 : proc;
  }
  fset(cx, "pole_zaliczki", Value(sum, 2));
  // The sum is in the document currency; pole_kurs, which is 1 for a złoty document, turns it into
  // złoty.
  fset(cx, "pole_zalzl", Value(text::round_half(sum * fnum(cx, "pole_kurs"), 2), 2));
  fset(cx, "pole_vat", Value(vat, 2));
  fset(cx, "pole_vad", Value(vad, 2));
  fset(cx, "pole_proc", Value(proc));
  fset(cx, "pole_op", Value(op));
  // Goes below zero when the ticked advances exceed the gross; register_sale then declines without
  // a message.
  fset(cx, "pole_do_zapl", Value(fnum(cx, "pole_brutto") - sum, 2));
  fset(cx, "lab_vat",
       Value("VAT na f-rach zaliczkowych: " + text::alltrim(text::str(vat, 14, 2)) + " zł"));
}

// False for a row outside 1 to 9 or with no record to settle. Any value other than 0 becomes 1, so
// a decided row returns to undecided only through load_advances.
bool tick_advance(Context& cx, int n, int value) {
  if (n < 1 || n > kRows || fnum(cx, row("r", n)) == 0) return false;
  fset(cx, row("ch", n), Value(value ? 1 : 0));
  advance_totals(cx);
  return true;
}

// A digit whose account is blank or all zeros falls through to the default account, recorded as
// bank 0.
void dialog_bank(Context& cx, int n, bool typed) {
  if (n >= 1 && n <= 9) {
    const std::string acc = var_text(cx, "std_kb_" + std::to_string(n));
    if (text::alltrim(acc) != kEmptyAccount && !text::alltrim(acc).empty()) {
      fset(cx, "pole_bank", Value(n));
      fset(cx, "lab_konto", Value(acc));
      return;
    }
  }
  fset(cx, "pole_bank", Value(0));
  // The foreign-currency default applies only when the dialog opens; a typed digit without an
  // account falls back to std_konto whatever the currency.
  const bool foreign = !typed && ftxt(cx, "pole_wal") != "PLN";
  fset(cx, "lab_konto", Value(var_text(cx, foreign ? "std_konto2" : "std_konto")));
}

// Arguments are taken by position; a missing one reads as an empty value, and a text argument of
// another type as an empty string. Currency, rate and payer have to be set before load_advances,
// and the gross before advance_totals.
void open_zaliczki(Context& cx, const std::vector<Value>& a) {
  auto arg = [&](size_t i) { return i < a.size() ? a[i] : Value(); };
  auto text_arg = [&](size_t i) { return arg(i).is_text() ? arg(i).text() : std::string(); };
  fset(cx, "pole_typ", Value(text_arg(0)));
  fset(cx, "pole_ktr", Value(arg(1).number(), 0));
  fset(cx, "pole_brutto", Value(arg(2).number(), 2));
  std::string wl = text::alltrim(text_arg(3));
  // The German setting forces EUR whatever currency was passed in.
  if (var_text(cx, "glob_lang") == "DE") wl = "EUR";
  fset(cx, "pole_wal", Value(wl.empty() ? std::string("PLN") : wl));
  // If no rate is found for a foreign currency, advances in other currencies are displayed as
  // having no rate and cannot be ticked.
  fset(cx, "pole_kurs", Value(home(wl) ? 1.0 : trade::ask_krs(cx, wl, yesterday(cx)), 6));
  fset(cx, "pole_uwagi", Value(text_arg(4)));
  fset(cx, "pole_system", Value(text_arg(5)));
  fset(cx, "pole_plik", Value(text_arg(6)));
  fset(cx, "pole_odbiera", Value(text::left(text_arg(7), 50)));
  fset(cx, "pole_rab1", Value(arg(8).number(), 1));
  fset(cx, "pole_rab2", Value(arg(9).number(), 1));
  fset(cx, "pole_rab3", Value(arg(10).number(), 1));
  fset(cx, "pole_rabkw", Value(0));
  fset(cx, "pole_stop", Value(0));
  fset(cx, "lab_unia", Value(var_text(cx, "lok_unia")));
  // Comes after pole_wal is set, because the default account depends on the currency.
  dialog_bank(cx, static_cast<int>(var_num(cx, "z_bank")), false);
  fset(cx, "pole_kontr", Value(var_text(cx, "z_kontrakt")));
  load_advances(cx);
  // Read later by fiscal_decision: with this mark, a buyer without a NIP can be kept off the
  // fiscal printer.
  fset(cx, "pole_vip", Value(data::data_file_exists(cx, "VIP.TXT") ? 1 : 0));
  // Only the label is composed here; whether a receipt is printed is decided by goes_to_fiscal.
  // The port may be stored as a number or as text, and z_oo replaces the whole label.
  std::string fisk = "drukarka fiskalna - brak";
  const std::string opc = text::alltrim(var_text(cx, "fisk_opc"));
  if (opc == "T" && !text::alltrim(var_text(cx, "fisk_d_name")).empty())
    fisk = "dr.fisk: " + text::alltrim(var_text(cx, "fisk_d_name")) + "   ";
  else if (opc == "HD")
    fisk = "dr.fisk: " + std::string(var_text(cx, "fisk_tpd") == "N" ? "NOVITUS HD" : "POSNET HD") +
           " " +
           (var_num(cx, "fisk_com") != 0
                ? "COM-" + trade::int_text(var_num(cx, "fisk_com"))
                : text::alltrim(var_text(cx, "fisk_ip")) + " (" +
                      text::alltrim(Value(cx.vars->get("fisk_port")).is_number()
                                        ? trade::int_text(var_num(cx, "fisk_port"))
                                        : var_text(cx, "fisk_port")) +
                      ")");
  if (var_text(cx, "z_oo") == "T") fisk = "odwrotne obciążenie";
  fset(cx, "lab_fisk", Value(fisk));
  if (data::data_file_exists(cx, "F_UWG.MEM"))
    cx.vars->restore(data::data_file(cx, "F_UWG.MEM"), vars::Restore::Additive);
  // With no row ticked yet this gives advances of 0 and the full gross to pay.
  advance_totals(cx);
}

// Called by post_sale after header, which fills the r_* fields copied into each advance here. The
// changes go through post_replace and so share the fate of the invoice's posting.
void settle_advances(Context& cx) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "WPL")) return;
  trade::AreaGuard guard(cx);
  for (int i = 1; i <= kRows; ++i) {
    const double rec = fnum(cx, row("r", i));
    if (rec == 0 || fnum(cx, row("ch", i)) != 1 || !s.go(static_cast<uint32_t>(rec), "WPL"))
      continue;
    // Lock first, then re-read, then test the status: a test on the copy loaded with the dialog
    // could settle an advance that another station has used since.
    trade::RecordLock lock(s, "WPL");
    if (!lock.held()) continue;
    s.refresh_record("WPL");
    if (text::alltrim(txt(s, "WPL", "status")) != "NEW") continue;
    trade::post_replace(cx, "WPL",
                        {{"status", Value("OLD")},
                         {"magazyn", Value(fnum(cx, "r_magazyn"), 0)},
                         {"num_ewid", Value(fnum(cx, "r_num_ewid"), 0)},
                         {"faktura", Value(fnum(cx, "r_faktura"), 0)},
                         {"rok", Value(fnum(cx, "r_rok"), 0)},
                         {"data_dok", Value(fdate(cx, "r_data_dok"))},
                         {"godz_dok", Value(ftxt(cx, "r_godz_dok"))}});
  }
  s.flush();
}

namespace {

// An advance ticked here but settled meanwhile at another station.
bool advances_still_open(Context& cx) {
  store::Session& s = *cx.session;
  // Without WPL there are no rows to tick, so nothing can have been settled elsewhere.
  if (!trade::is_open(s, "WPL")) return true;
  trade::AreaGuard guard(cx);
  for (int i = 1; i <= kRows; ++i) {
    const double rec = fnum(cx, row("r", i));
    if (rec == 0 || fnum(cx, row("ch", i)) != 1 || !s.go(static_cast<uint32_t>(rec), "WPL"))
      continue;
    // Read without a lock, as an early warning before anything is posted; settle_advances repeats
    // the test under the lock.
    s.refresh_record("WPL");
    if (text::alltrim(txt(s, "WPL", "status")) == "NEW") continue;
    cx.dialogs->tell("Zaliczka " + text::alltrim(ftxt(cx, row("pole_zf", i))) +
                         " została już rozliczona na innym stanowisku...",
                     "Nic z tego...", 4);
    return false;
  }
  return true;
}

}  // namespace

// Runs from the cheap checks to the posting: undecided rows, negative amount, confirmation,
// discount, then the advances read again. False keeps the dialog open for a correction.
bool register_sale(Context& cx) {
  // Lowered before any check, so an early return never leaves the flag of a previous sale;
  // entry_values raises it again.
  set_var(cx, "ff_rejestr", Value(false));
  for (int i = 1; i <= kRows; ++i)
    if (fnum(cx, row("ch", i)) == -1) {
      cx.dialogs->tell("Musisz zdecydować, które zaliczki mają być rozliczone a które nie...",
                       "Nic z tego...", 4);
      return false;
    }
  if (fnum(cx, "pole_do_zapl") < 0) return false;
  const bool de = var_text(cx, "glob_lang") == "DE";
  if (!cx.dialogs->ask_yes_no(de ? "Willst du wirklich diesen dokument speichern?"
                                 : "Czy na pewno chcesz już zarejestrować ten dokument?",
                              "PYTANIE..."))
    return false;
  fset(cx, "pole_stop", Value(0));
  // Limited by what remains to pay: with a gross of 500 and advances of 200, a discount of 350 is
  // refused because only 300 is left.
  const double rabkw = fnum(cx, "pole_rabkw");
  // A discount of the whole gross would leave the prices as they were.
  if (rabkw > fnum(cx, "pole_do_zapl") || (rabkw != 0 && rabkw >= fnum(cx, "pole_brutto"))) {
    cx.dialogs->tell("Rabat kwotowy nie może przekraczać wartości 'do zapłaty'...", "Nic z tego...",
                     4);
    return false;
  }
  if (!advances_still_open(cx)) {
    // Reloading makes the open advances undecided again, so the user has to decide on the fresh
    // list before the next attempt.
    load_advances(cx);
    advance_totals(cx);
    return false;
  }
  // The ticked advances are settled inside the invoice's posting.
  if (ftxt(cx, "pole_system") == "QEL" || ftxt(cx, "pole_system").empty()) p_rej_qel(cx);
  // Also reached after a refused posting, which pole_stop set to 1 tells apart, and for another
  // pole_system, where nothing is posted here.
  return true;
}

// The fields get their previous values back when this returns, so drive has to finish all work
// with the dialog before it ends. Results needed afterwards travel in variables outside the list,
// such as ff_rejestr.
void run_zaliczki(Context& cx, const std::vector<Value>& args, const std::function<void()>& drive) {
  std::vector<std::pair<std::string, Value>> kept;
  for (const std::string& n : dialog_field_names()) kept.emplace_back(n, Value());
  ScopedVars dialog(cx, std::move(kept));
  set_var(cx, "ff_rejestr", Value(false));
  open_zaliczki(cx, args);
  drive();
}

// Ticks live only in the dialog's variables until register_sale, so there is nothing in the tables
// to take back.
void cancel_zaliczki(Context& cx) {
  set_var(cx, "ff_rejestr", Value(false));
}

}  // namespace qel::sales
