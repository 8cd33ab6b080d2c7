/*
 * Takes the document at the held station from the form to a registered one. bt_rej_dok runs the
 * checks, hands the values over in shared variables, and starts either the "zaliczki" dialog (FV,
 * FR) or pole_rej_wz (FZ). Both report through ff_rejestr and the glob_ variables, which are then
 * copied to the form and to MFK. Only after a success does realise_orders count the sold
 * quantities against the customers' orders. The checks scan FAK and leave its record pointer
 * moved, so code that needs a given line has to position it again.
 */
#include "sales/registration/handover.h"

#include <fstream>

#include "platform/core/context.h"
#include "platform/device/desktop.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "sales/registration/goods_issue.h"
#include "sales/registration/sale_currency.h"
#include "sales/registration/scoped_vars.h"
#include "sales/station/fields.h"
#include "sales/station/header.h"
#include "sales/station/lines.h"
#include "shell/lib/dates.h"
#include "shell/lib/not_built.h"
#include "shell/lib/text.h"
#include "shell/services/state.h"
#include "shell/settings/folder_settings.h"
#include "trade/posting/order_realisation.h"
#include "trade/posting/sales_line.h"
#include "trade/trade_env.h"

namespace qel::sales {

using trade::num;
using trade::set_var;
using trade::txt;
using trade::var_num;
using trade::var_text;

namespace {

// Returns false in every case, so a check can show its message and fail in one statement.
bool stop(Context& cx, const std::string& text, int seconds = 0) {
  cx.dialogs->tell(text, "Nic z tego...", seconds);
  return false;
}

// Looks up both the payer field pole_nbc and pole_ktr and keeps the higher first character of
// test_2. A blank sorts below "1", so " " and "1" give "1", while "1" and "2" give "2". A customer
// not found adds nothing.
std::string restriction_level(Context& cx) {
  std::string level = " ";
  for (double code : {fnum(cx, "pole_nbc"), fnum(cx, "pole_ktr")})
    if (trade::is_open(*cx.session, "ODB") &&
        trade::seek_in(*cx.session, "ODB", 1, Value(text::str(code, 6)))) {
      std::string t = txt(*cx.session, "ODB", "test_2");
      if (t.empty()) t = " ";
      level = std::max(level, t.substr(0, 1));
    }
  return level;
}

// Only the customer in pole_ktr is looked up here, unlike in restriction_level. His number goes
// through cnv_nip, whereas the list entries are merely trimmed, so they must already be in the
// form cnv_nip gives.
bool customer_nip_blocked(Context& cx) {
  const int count = static_cast<int>(var_num(cx, "bl_nip"));
  const vars::Array* list = cx.vars->array("blok_nip");
  if (count <= 0 || !list) return false;
  if (!trade::is_open(*cx.session, "ODB") ||
      !trade::seek_in(*cx.session, "ODB", 1, Value(text::str(fnum(cx, "pole_ktr"), 6))))
    return false;
  const std::string mine = text::alltrim(shell::lib::cnv_nip(txt(*cx.session, "ODB", "nip")));
  // Without this an empty list entry would match, and block, each customer who has no number.
  if (mine.empty()) return false;
  // The list is counted from 1, and only its first bl_nip items are in force.
  for (int i = 1; i <= count; ++i) {
    const Value* v = list->item(static_cast<size_t>(i));
    if (v && v->is_text() && text::alltrim(v->text()) == mine) return true;
  }
  return false;
}

// Steps 2 to 14; false when one stopped the registration.
bool header_checks(Context& cx, const std::string& kind) {
  const Date dat = fdate(cx, "pole_data"), day = today(cx);
  const bool today_only = std_flag(cx, 44);
  if (!shell::lib::is_dat_ok(cx, DateTime(dat, 0), true)) return false;
  if (today_only && dat != day) {
    focus_to(cx, "pole_data");
    return stop(cx, "Niestety, dziś jest " + text::dtoc(day) + ", popraw datę dokumentu...", 4);
  }
  // The date equals today by now, so this really asks whether the active month is the current one.
  if (today_only &&
      (dat.month() != var_num(cx, "mmm_miesiac") || dat.year() != var_num(cx, "mmm_rok"))) {
    focus_to(cx, "pole_data");
    return stop(
        cx,
        "Aktywny miesiąc to: " + shell::lib::mies(static_cast<int>(var_num(cx, "mmm_miesiac"))) +
            "-" + trade::int_text(var_num(cx, "mmm_rok")) + "...",
        4);
  }
  if (fnum(cx, "pole_ktr") == 0) {
    focus_to(cx, "pole_ktr");
    return stop(cx, "Zdefiniuj kontrahenta...");
  }
  if ((kind == "FV" || kind == "FZ") && ((text::alltrim(ftxt(cx, "pole_odb1")).empty() &&
                                          text::alltrim(ftxt(cx, "pole_odb2")).empty()) ||
                                         text::alltrim(ftxt(cx, "pole_odb3")).empty() ||
                                         text::alltrim(ftxt(cx, "pole_odb4")).empty()))
    return stop(cx, "Zbyt skromne dane adresowe - raczej wystaw paragon...");
  const std::string level = restriction_level(cx);
  // Levels are compared as text: anything above "1" blocks the sale outright, while "1" itself
  // only limits the payment form to G or T further down.
  if (level > "1") return stop(cx, "Kontrahent został zablokowany przez księgowość...", 4);
  if (customer_nip_blocked(cx))
    return stop(cx, "NIP kontrahenta znajduje się na liście NIP-ów zablokowanych...", 4);
  const std::string form = text::left(ftxt(cx, "pole_forma"), 1);
  if (level == "1" && form != "G" && form != "T")
    return stop(cx, "Kontrahent z ograniczeniami sprzedaży może kupować tylko za gotówkę...", 4);
  // Reached with a foreign date only when flag 44 is off, as that flag has already refused it
  // above. The default button is No, so a hasty Enter does not register.
  if (dat != day) {
    ui::MessageRequest q{
        .text = "Czy masz świadomość, że data operacji jest  'dziwna'? Na pewno zarejestrować?!",
        .title = "Dzisiaj jest: " + text::dtoc(day),
        .icon = ui::Icon::Stop,
        .buttons = ui::Buttons::YesNo,
        .default_button = 2};
    if (cx.dialogs->message(q) != ui::Answer::Yes) {
      fset(cx, "pole_data", Value(day));
      focus_to(cx, "pole_data");
      return false;
    }
    // With flag 13 even a Yes does not register: both dates go back to today and the user has to
    // start again.
    if (std_flag(cx, 13)) {
      fset(cx, "pole_data", Value(day));
      fset(cx, "pole_datasp", Value(day));
      focus_to(cx, "pole_data");
      return false;
    }
    // Without flag 13 the odd date is kept, but only a user with right 'A' gets past it.
    if (!has_right(cx, 'A')) {
      focus_to(cx, "pole_data");
      return false;
    }
  }
  if (fdate(cx, "pole_datasp") > dat &&
      !cx.dialogs->ask_yes_no("Czy rzeczywiście chcesz wystawić fakturę z datą sprzedaży "
                              "(wydania) większą niż data faktury?",
                              "Jesteś pewien?!")) {
    focus_to(cx, "pole_datasp");
    return false;
  }
  if (!trade::is_open(*cx.session, "FAK") || cx.session->reccount("FAK") == 0) {
    focus_to(cx, "bt_ind");
    return stop(cx, "Na tym dokumencie brak choćby jednej pozycji!");
  }
  if (kind != "FV" &&
      !cx.dialogs->ask_yes_no("Czy rzeczywiście chcesz wystawić dokument inny niż faktura VAT?",
                              "Rejestrujesz dokument: " + std::string(kind == "FR"   ? "PARAGON"
                                                                      : kind == "FZ" ? "WZ"
                                                                                     : "nieznany")))
    return false;
  const bool nip = !text::alltrim(ftxt(cx, "pole_nip")).empty();
  // An invoice wants a tax number and a receipt wants none. A mismatch is refused under flag 51
  // and otherwise only questioned; FZ is never affected.
  if ((kind == "FV" && !nip) || (kind == "FR" && nip)) {
    if (std_flag(cx, 51))
      return stop(cx, "Nie wolno ci wystawiać faktur VAT bez NIP-u ani paragonów z NIP-em");
    if (!cx.dialogs->ask_yes_no("Czy rzeczywiście chcesz wystawić fakturę VAT kontrahentowi "
                                "nieposiadającemu NIP-u lub paragon z NIP-em?",
                                "Nie ma w tym nic niestosownego ale na wszelki wypadek pytam..."))
      return false;
  }
  return true;
}

// Steps 20 and 21: the lines' currency prices and the currency totals.
bool currency_lines(Context& cx) {
  // For a document in PLN the loop is skipped and zeros are stored, which wipes totals left from
  // an earlier currency choice.
  store::Session& s = *cx.session;
  bool missing_contract = false;
  double net = 0, vat = 0;
  if (currency_invoice(cx)) {
    line_currency_prices(cx);
    const bool zero = fbox(cx, "ch_unia") || fbox(cx, "ch_eksp");
    for (bool more = s.go_top("FAK"); more && !s.eof("FAK"); more = s.skip(1, "FAK")) {
      const double ct = num(s, "FAK", "cenat"), il = num(s, "FAK", "ilosc");
      // Negative rates are codes, not percentages, so they count as 0; the EU and export boxes
      // zero the tax of every line.
      const double v = zero ? 0 : std::max(num(s, "FAK", "vat"), 0.0);
      // Each line is rounded before it is added, so the totals equal the sum of the printed
      // amounts: 3 pieces at 10.25 with 23% add 30.75 net and 7.07 tax (7.0725 rounded).
      net += text::round_half(il * ct, 2);
      vat += text::round_half(il * ct * v / 100, 2);
      if (std_flag(cx, 41) && text::alltrim(txt(s, "FAK", "kontr_kat")).empty())
        missing_contract = true;
    }
  }
  fset(cx, "wart_tn", Value(net, 2));
  fset(cx, "wart_tv", Value(vat, 2));
  fset(cx, "wart_t", Value(net + vat, 2));
  if (missing_contract)
    return stop(cx,
                "Kod kontraktu powinien być zdefiniowany do każdej pozycji faktury... a nie "
                "jest...",
                4);
  return true;
}

// One pass gathers both findings, so the user is asked once and not for each line. A rate outside
// glob_vat_lista can be confirmed; a rate other than -2 on a ch_oo document cannot.
bool rate_checks(Context& cx) {
  store::Session& s = *cx.session;
  const std::string list = var_text(cx, "glob_vat_lista");
  bool odd = false, not_np = false;
  for (bool more = s.go_top("FAK"); more && !s.eof("FAK"); more = s.skip(1, "FAK")) {
    const double v = num(s, "FAK", "vat");
    if (list.find(rate_code(v)) == std::string::npos) odd = true;
    if (v != -2) not_np = true;
  }
  if (odd && !cx.dialogs->ask_yes_no("Na tej fakturze znalazły się pozycje o niewłaściwej stawce "
                                     "VAT, czy rzeczywiście chcesz wystawić taką fakturę?!",
                                     "Błędne stawki VAT !!!"))
    return false;
  if (fbox(cx, "ch_oo") && not_np)
    return stop(cx,
                "Na fakturze typu 'odwrotne obciążenie' znalazły się pozycje o stawce vat innej "
                "niż 'np'...",
                4);
  return true;
}

// Adds qty to the realised quantity of one position, addressed by the record number its line was
// taken from. A number outside the table ends the call without a change.
void realise_position(Context& cx, const char* table, double rec, double ind, double qty) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, table) || rec < 1 || rec > s.reccount(table)) return;
  store::WorkArea* wa = s.area(table);
  s.set_filter(*wa, nullptr, "");
  if (!s.go(static_cast<uint32_t>(rec), table)) return;
  // A record number alone proves little, so goods and customer must match too, or the quantity
  // would be booked on somebody else's position.
  if (num(s, table, "indeks") != ind || num(s, table, "kontrahent") != fnum(cx, "pole_ktr")) return;
  trade::RecordLock lock(s, table);
  if (!lock.held()) return;
  // Re-read under the lock: otherwise a quantity another workstation has just added would be
  // overwritten by this sum.
  s.refresh_record(table);
  s.replace(table, {{"realizacja", Value(num(s, table, "realizacja") + qty, 3)}});
}

}  // namespace

// Gives the text form used in glob_vat_lista: 8 becomes "08", 23 stays "23", -2 stays "-2". The
// fraction is cut off. Without the padding a rate of 8 would be looked up as "8" and could match
// inside another code such as "18".
std::string rate_code(double v) {
  const int r = static_cast<int>(v);
  if (r < 0) return std::to_string(r);
  return text::pad_left(std::to_string(r), 2, '0');
}

// Returns an empty path when the folder or the file cannot be made; the caller has already shown
// the text, so that is no obstacle. The name comes from the clock to the second, and a second
// report within it replaces the first.
std::filesystem::path write_error_report(Context& cx, const std::string& text) {
  namespace fs = std::filesystem;
  const fs::path folder = shell::settings::native_folder(cx, "c:\\tarmel\\info");
  if (folder.empty()) return {};
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) return {};
  const fs::path file = folder / (text::ttoc14(cx.clock().now()) + ".txt");
  {
    // The inner block closes the stream, so the text is on disk before another program is asked to
    // open the file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return {};
    out << text::from_utf8(text, text::CodePage::Win1250);
  }
  auto& st = shell::services::state(cx);
  if (st.programs) device::open_document(*st.programs, file.string(), cx.errors());
  return file;
}

// Lines taken from a position realise it first, so that a line entered by
// hand for the same goods finds it realised and never takes it past its
// ordered quantity.
void realise_orders(Context& cx) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "FAK")) return;
  trade::AreaGuard guard(cx);
  const double ktr = fnum(cx, "pole_ktr"), nbc = fnum(cx, "pole_nbc");
  // Two passes over all lines: first those with a record number in rek_part, then the rest.
  for (const bool taken : {true, false}) {
    for (bool more = s.go_top("FAK"); more && !s.eof("FAK"); more = s.skip(1, "FAK")) {
      const uint32_t at = s.recno("FAK");
      const double ind = num(s, "FAK", "indeks"), qty = num(s, "FAK", "ilosc");
      const double rek = num(s, "FAK", "rek_part");
      const std::string kat = text::rtrim(txt(s, "FAK", "kontr_kat"));
      if ((rek != 0) != taken) continue;
      if (taken) {
        // src_zam tells which table rek_part counts in: "WZ" means WYP, anything else ZMP_O. The
        // numbers of the two tables are unrelated, so a mix-up would hit a foreign record.
        realise_position(cx, text::alltrim(txt(s, "FAK", "src_zam")) == "WZ" ? "WYP" : "ZMP_O", rek,
                         ind, qty);
        s.go(at, "FAK");
        continue;
      }
      // zdejm_zam gives back what it could not place, and that remainder moves on: if 4 of 10 come
      // back, only 4 are tried under pole_nbc. The second try is skipped when both customers are
      // the same.
      double left = trade::zdejm_zam(cx, "O", ktr, ind, qty, kat);
      if (left > 0 && nbc != ktr) left = trade::zdejm_zam(cx, "O", nbc, ind, left, kat);
      if (left > 0 && trade::seek_index(s, "CN", ind)) {
        const std::string sub = text::alltrim(txt(s, "CN", "zamiennik"));
        // A blank group must not count, or all goods without substitutes would be taken as
        // substitutes for one another.
        if (!sub.empty()) {
          // The substitutes are collected first and used after the scan, so that the order calls
          // cannot disturb the position in CN while it is being walked.
          std::vector<double> others;
          s.scan(*s.area("CN"), [&] {
            if (text::alltrim(txt(s, "CN", "zamiennik")) == sub && num(s, "CN", "indeks") != ind)
              others.push_back(num(s, "CN", "indeks"));
            return true;
          });
          for (double o : others) {
            if (left <= 0) break;
            // Each substitute takes only what is still left, first under pole_ktr and then under
            // pole_nbc, and the loop ends once nothing remains.
            left = trade::zdejm_zam(cx, "O", ktr, o, left, kat);
            if (left > 0 && nbc != ktr) left = trade::zdejm_zam(cx, "O", nbc, o, left, kat);
          }
        }
      }
      // Puts FAK back on the line being handled, so the skip goes on from there even if the calls
      // above moved it.
      s.go(at, "FAK");
    }
  }
}

// Runs in a fixed order: checks, handover variables, registration, copying back, order
// realisation. Up to the registration each return leaves the document unregistered, and the user
// can correct the form and press again.
void bt_rej_dok(Context& cx) {
  store::Session& s = *cx.session;
  const std::string kind = text::left(ftxt(cx, "pole_typ"), 2);
  if (!header_checks(cx, kind)) return;
  fun_zap_mag(cx, 1);
  if (kind != "FV" && kind != "FR" && kind != "FZ")
    return (void)stop(cx, "Nieznany typ dokumentu, rejestracja niemożliwa...");
  if (fnum(cx, "pole_nbc") == 0)
    return (void)stop(cx, "Niezdefiniowany kontrahent, rejestracja niemożliwa...");
  const std::string form = ftxt(cx, "pole_forma");
  // The length test is needed because find returns 0 for an empty text, which would let a missing
  // payment form through. An FZ needs no payment form.
  if (kind != "FZ" && (form.size() != 1 || std::string("PGCKTRA").find(form) == std::string::npos))
    return (void)stop(cx, "Niezdefiniowana forma płatności...");
  const bool cur = currency_invoice(cx);
  // The object lives until the function ends, which matters because z_bank, z_split, lok_odbi,
  // lok_uw and error_ktrk are read back after the checks and the dialog have had their chance to
  // change them.
  ScopedVars hand(
      cx, {{"z_frm", Value(form)},
           {"lok_uw",
            Value(std::string(fbox(cx, "ch_unia") ? "Podatek od wartości dodanej odprowadza nabywca"
                                                  : "") +
                  "\r" + text::alltrim(ftxt(cx, "pole_uwagi")))},
           {"lok_odbi", Value(ftxt(cx, "pole_odbiera"))},
           {"lok_unia", Value("")},
           {"z_unia", Value(fbox(cx, "ch_unia") ? "T" : "N")},
           {"z_eksp", Value(fbox(cx, "ch_eksp") ? "T" : "N")},
           {"z_bank", Value(fnum(cx, "pole_bank"), 0)},
           {"z_kontrakt", Value(ftxt(cx, "pole_kontr"))},
           {"z_oo", Value(fbox(cx, "ch_oo") ? "T" : "N")},
           {"z_split", Value("")},
           {"z_wal", Value(cur ? ftxt(cx, "pole_wal") : std::string("PLN"))},
           {"z_wart_t", Value(cur ? fnum(cx, "wart_t") : fnum(cx, "pole_brutto"), 2)},
           {"z_wart_tv", Value(cur ? fnum(cx, "wart_tv") : fnum(cx, "wart_v"), 2)},
           {"z_tabela", Value(cur ? ftxt(cx, "pole_tab") : std::string())},
           {"z_tab_data", Value(cur ? fdate(cx, "pole_tabd") : Date())},
           {"error_ktrk", Value("")}});
  // Cleared so that an abandoned registration hands back number 0 and not that of the previous
  // document.
  set_var(cx, "glob_num", Value(0));
  set_var(cx, "glob_rok", Value(0));
  set_var(cx, "glob_opis", Value(""));
  set_var(cx, "ff_kursu", Value(cur ? fnum(cx, "pole_kursu") : 1.0, 6));
  set_var(cx, "ff_tabela", Value(cur ? ftxt(cx, "pole_tab") : std::string()));
  set_var(cx, "ff_tab_data", Value(cur ? fdate(cx, "pole_tabd") : Date()));
  set_var(cx, "ff_wal", Value(cur ? ftxt(cx, "pole_wal") : std::string()));
  set_var(cx, "ff_wart_t", Value(var_num(cx, "z_wart_t"), 2));
  set_var(cx, "ff_wart_tv", Value(var_num(cx, "z_wart_tv"), 2));
  // Net is derived from the other two and not read from the form, so the three always agree:
  // 123.00 less 23.00 gives 100.00.
  set_var(cx, "ff_wart_tn", Value(var_num(cx, "z_wart_t") - var_num(cx, "z_wart_tv"), 2));
  {
    trade::AreaGuard guard(cx);
    if (!currency_lines(cx) || !rate_checks(cx)) return;
  }
  set_var(cx, "ff_data", Value(fdate(cx, "pole_data")));
  set_var(cx, "ff_datas", Value(fdate(cx, "pole_datasp")));
  // Has to come before the dialog or pole_rej_wz: either may end without registering, and a true
  // left from the last document would then pass for success.
  set_var(cx, "ff_rejestr", Value(false));
  if (kind == "FV" || kind == "FR") {
    // check_ktrk leaves its reason in error_ktrk, which is shown and also written to a report,
    // since the message closes by itself.
    if (!trade::check_ktrk(cx, "FAK", "FV")) {
      const std::string why = var_text(cx, "error_ktrk");
      cx.dialogs->tell("Brak możliwości zarejestrowania faktury:\r\r" + why, "Nic z tego...", 6);
      write_error_report(cx, why);
      return;
    }
    // The arguments go by position, and their number and order are those the window expects.
    shell::lib::run_or_tell(
        cx, "zaliczki",
        {Value(kind), Value(fnum(cx, "pole_nbc"), 0), Value(var_num(cx, "z_wart_t"), 2),
         Value(var_text(cx, "z_wal")), Value(var_text(cx, "lok_uw")), Value("QEL"),
         Value(ftxt(cx, "pole_plik")), Value(ftxt(cx, "pole_odbiera")),
         Value(fnum(cx, "pole_rab"), 3), Value(0), Value(0)});
    // The bank may have been changed in the dialog, so the form takes it back before MFK is
    // written from it below.
    fset(cx, "pole_bank", Value(var_num(cx, "z_bank"), 0));
  } else {
    pole_rej_wz(cx);
  }
  // From here on both outcomes run the same code: a failure writes "N" and zeros where a success
  // writes the document's number.
  const bool done = trade::var_flag(cx, "ff_rejestr");
  fset(cx, "pole_split", Value(var_text(cx, "z_split")));
  fset(cx, "p_num", Value(var_num(cx, "glob_num"), 0));
  fset(cx, "p_rok", Value(var_num(cx, "glob_rok"), 0));
  fset(cx, "p_opis", Value(var_text(cx, "glob_opis")));
  fset(cx, "pole_odbiera", Value(var_text(cx, "lok_odbi")));
  fset(cx, "pole_rej", Value(done ? "T" : "N"));
  if (trade::is_open(s, "MFK")) {
    trade::Fields f = {{"rejestr", Value(done ? "T" : "N")},
                       {"numer", Value(done ? var_num(cx, "glob_num") : 0.0, 0)},
                       {"rok", Value(done ? var_num(cx, "glob_rok") : 0.0, 0)},
                       {"litera", Value(done ? var_text(cx, "glob_opis") : std::string())},
                       {"dop_dod", Value(var_text(cx, "pex_cent_dop"))},
                       {"rabat_k", Value(var_num(cx, "ff_rabat_k"), 2)},
                       {"bank", Value(fnum(cx, "pole_bank"), 0)}};
    // Only a new registration resets the print mark; a failed attempt leaves the stored one alone.
    if (done) f.emplace_back("wydruk", Value("N"));
    s.replace("MFK", f);
    s.flush();
  }
  fset(cx, "p_dop", Value(var_text(cx, "pex_cent_dop")));
  if (trade::is_open(s, "FAK")) s.go_top("FAK");
  pole_ref(cx);
  // Orders are touched only after a success, so a cancelled dialog followed by a second try does
  // not count the same quantity twice.
  if (done) {
    fset(cx, "pole_uwagi", Value(var_text(cx, "lok_uw")));
    focus_to(cx, "bt_dr_dok");
    fun_zap_mag(cx, var_num(cx, "akt_stan_f"));
    realise_orders(cx);
  }
}

}  // namespace qel::sales
