/*
 * Presents a register entry, its sales or purchase header and its lines as one document. The
 * cursor of REJ is the shared state: the searches, the filter and the list move it, and
 * refresh_detail reads whatever record it stands on. From there the data goes to a header in FAKT
 * or DOST, which is retimed, completed or rebuilt when it does not match the entry, then to the
 * lines of OBR copied into T_OBR, and ends in the Detail that the window shows. open has to run
 * first, because it sets the date order and creates T_OBR; close takes the filter off the register
 * again.
 */
#include "archive/arch_dok.h"

#include <functional>
#include <memory>

#include "archive/archive_entry.h"
#include "archive/no_filter.h"
#include "archive/work_sets.h"
#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/dates.h"
#include "shell/lib/not_built.h"
#include "trade/documents/stock_lookups.h"
#include "trade/trade_env.h"

namespace qel::archive {

using store::KeepPlace;
using store::past_end;

using trade::num;
using trade::txt;
using trade::val;

namespace {

std::string picture(double v, const char* pic) {
  return text::transform(Value(v), pic);
}

// An empty date gives an empty text, so the panel field stays blank.
std::string date_text(const Value& v) {
  return v.date().empty() ? std::string() : text::dtoc(v.date());
}

// Replaces the fields only while the record lock is held; a false result means nothing was
// written. The repairs below ignore the result: a header that was locked elsewhere still fails to
// match and is tried again at the next refresh.
bool write(store::Session& s, const char* alias, const trade::Fields& f) {
  trade::RecordLock lock(s, alias);
  return lock.held() && s.replace(alias, f);
}

}  // namespace

// The flag belongs to the whole session, so its old value is kept here. With `seen` false the flag
// is left alone, which means a guard nested in another one does not hide deleted records that the
// outer one shows.
DeletedSeen::DeletedSeen(Context& cx, bool seen) : cx_(cx), keep_(cx.session->deleted_hidden) {
  if (seen) cx.session->deleted_hidden = false;
}

// The old value goes back even when the constructor changed nothing, so nested guards must end in
// the reverse order of their creation.
DeletedSeen::~DeletedSeen() {
  cx_.session->deleted_hidden = keep_;
}

Archive::Archive(Context& cx, int type) : cx_(cx), type_(type) {}

// has_status is a string in which a letter stands for a right; the search is case-sensitive, and a
// missing letter means no right.
bool Archive::right(char letter) const {
  return trade::var_text(cx_, "has_status").find(letter) != std::string::npos;
}

void Archive::open() {
  store::Session& s = *cx_.session;
  const Date today = cx_.clock().today();
  // Decided once per opening. With working month 3, on 15 April the button is enabled for
  // everybody; on 15 March only for a user with 'A'; from 28 March for everybody again.
  month_enabled_ =
      trade::var_num(cx_, "mmm_miesiac") != today.month() || right('A') || today.day() >= 28;
  // Made before the REJ check, so the line list has its table even when the register is not open.
  make_t_obr(cx_);
  store::WorkArea* wa = s.area("REJ");
  if (!wa) return;
  s.set_order(*wa, 1);
  if (s.go_bottom("REJ") && !s.eof("REJ")) {
    // In a register of 100 entries the cursor ends on the 80th; with 8 entries the skip runs off
    // the beginning and the first entry is taken.
    s.skip(-20, "REJ");
    if (s.bof("REJ")) s.go_top("REJ");
  }
}

std::string Archive::caption() const {
  return "Archiwum dokumentów - magazyn: " + data::strzero(trade::var_num(cx_, "mag_akt", 1), 2);
}

// The filter sits on the work area and not in this object, so it must be removed here or REJ would
// stay narrowed for whoever uses it next in the session.
void Archive::close() {
  filter_.clear();
  apply_filter();
  mode_ = "N";
  close_set(cx_, "T_OBR");
}

// In mode "S" the kind no longer counts: the colour only tells deleted entries from the others. In
// mode "N" the deleted mark is not looked at.
unsigned Archive::row_colour(const std::string& kind, bool deleted) const {
  if (mode_ == "S") return deleted ? 0xFFFF00 : 0xF0F0F0;
  if (kind == "PZ" || kind == "PW" || kind == "MM") return 0x00FFFF;
  if (kind == "RW") return 0x7F7FFF;
  return 0xFFFF7F;
}

// --- the detail panel

void Archive::refresh_detail() {
  // Covers the lookups of the whole refresh, so in mode "S" deleted headers and lines are found
  // along with the deleted entry.
  DeletedSeen seen(cx_, deleted_seen());
  store::Session& s = *cx_.session;
  // Starts from the defaults each time, so a checkbox or label shown for one kind does not linger
  // when the next entry is of another kind.
  Detail d;
  const std::string kind = txt(s, "REJ", "rodzaj");
  d.data = date_text(val(s, "REJ", "data"));
  d.dokument = txt(s, "REJ", "dokument");
  d.kontrahent = trade::int_text(num(s, "REJ", "kontrahent"));
  d.dokument_k = txt(s, "REJ", "dokument_k");
  d.z_dnia = date_text(val(s, "REJ", "z_dnia"));
  d.wart_z = picture(num(s, "REJ", "wart_z"), "9999999.99");
  d.wart_r = picture(num(s, "REJ", "wart_r"), "9999999.99");
  d.wart_s = picture(num(s, "REJ", "wart_s"), "9999999.99");
  d.rodzaj = kind;
  // A first value for every kind; a sales or purchase header found in full replaces it with its
  // own amount, in bold.
  d.kwota = picture(num(s, "REJ", "wart_z"), "999999999.99");
  d.caption = kind_caption(kind, txt(s, "REJ", "stat_pot") == "T");
  // "DELVO" must stand in has_status as one unbroken run of letters, unlike the single letters
  // that right() looks for.
  d.vat_enabled =
      vat_button_for(kind) || trade::var_text(cx_, "has_status").find("DELVO") != std::string::npos;
  for (const char* k : {"FV", "FR", "PZ", "NV", "NR", "ZW"})
    if (kind == k) d.rej_shown = true;
  // Cleared before the branches, so an entry that is not a sale passes 0 to pokaz instead of the
  // header of the entry shown before.
  fakt_rec_ = 0;
  if (is_sales_kind(kind)) {
    refresh_sales(d);
  } else if (is_purchase_kind(kind)) {
    refresh_purchase(d);
  } else if (kind == "DW") {
    names_of(d, "ODB", num(s, "REJ", "kontrahent"));
  } else if (is_internal_kind(kind)) {
    // For internal kinds the contractor field holds a category code. Its name is looked up under
    // the kind followed by the code in four places, and the address and NIP labels are blanked.
    d.lab_ktr = "Kategoria";
    d.lab_adr.clear();
    d.lab_nip.clear();
    const std::string key = kind + text::str(num(s, "REJ", "kontrahent"), 4);
    KeepPlace keep(s, "HIB_DEK");
    if (trade::is_open(s, "HIB_DEK") && trade::seek_in(s, "HIB_DEK", 1, Value(key)))
      d.nazwa[0] = txt(s, "HIB_DEK", "nazwa");
  }
  registration(d);
  // The identity of what the panel shows, kept apart from the cursor, which may move on before the
  // next refresh.
  ne_ = num(s, "REJ", "num_ewid");
  date_ = val(s, "REJ", "data").date();
  d.weryf_shown = kind == "PZ";
  // The order matters: rebuild_lines computes line_cost_, and the red mark compares it afterwards
  // with the value at cost. Both sides are taken to three places, so lines of 100.00 against
  // 100.004 in the entry count as a difference.
  d_ = d;
  rebuild_lines();
  d_.vat_red = trade::r3(line_cost_) != trade::r3(num(s, "REJ", "wart_z"));
}

// A header found under the entry's number and date but another time takes
// the entry's time only when no other entry holds that time: else it is
// that entry's header.
bool Archive::retime_allowed(const std::string& header_alias, double ne, Date dt) {
  store::Session& s = *cx_.session;
  const DateTime ht = val(s, header_alias, "time_rej").datetime();
  // The entry's own record number is taken before the seek moves the cursor; it tells the entry
  // from others with the same number, date and time.
  const uint32_t own = s.recno("REJ");
  // The kind filter could hide the very entry that holds the time, so the check runs without it.
  // Being declared second, NoFilter ends first, and the place is restored after it.
  KeepPlace keep(s, "REJ");
  NoFilter all(s, "REJ");
  const std::string key = text::str(ne, 6) + text::dtoc(dt) + text::ttoc(ht);
  // Nobody in the register holds the header's time, so the header is free to be taken over.
  if (!trade::seek_in(s, "REJ", 2, Value(key))) return true;
  for (; !s.eof("REJ"); s.skip(1, "REJ")) {
    if (num(s, "REJ", "num_ewid") != ne || val(s, "REJ", "data").date() != dt ||
        val(s, "REJ", "time_rej").datetime() != ht)
      return true;
    // Finding the entry itself proves nothing, so the loop goes on; a different record under the
    // same key means the header belongs to that one.
    if (s.recno("REJ") != own) return false;
  }
  return true;
}

void Archive::refresh_sales(Detail& d) {
  store::Session& s = *cx_.session;
  d.fisk_shown = true;
  d.kontr_shown = true;
  const double ne = num(s, "REJ", "num_ewid");
  const Date dt = val(s, "REJ", "data").date();
  const DateTime tm = val(s, "REJ", "time_rej").datetime();
  const std::string key = document_key(cx_, ne, dt);
  KeepPlace keep(s, "FAKT");
  bool full = false;
  // Only a match on number, date and time counts as full. A header retimed or added further down
  // leaves `full` false, so its amounts and payment appear from the next refresh, which finds it
  // by the whole key.
  if (trade::seek_in(s, "FAKT", 4, Value(key + text::ttoc(tm)))) {
    full = true;
  } else {
    bool retimed = false;
    // The key without the time finds the first header of this number and date; the loop walks its
    // neighbours until number, date or warehouse changes.
    if (trade::seek_in(s, "FAKT", 4, Value(key))) {
      for (; !s.eof("FAKT"); s.skip(1, "FAKT")) {
        if (num(s, "FAKT", "num_ewid") != ne || val(s, "FAKT", "data").date() != dt ||
            num(s, "FAKT", "magazyn") != trade::var_num(cx_, "mag_akt", 1))
          break;
        // time_rej is part of the order being walked, so writing it moves the record within the
        // index. The loop therefore stops at once instead of skipping on from there.
        if (retime_allowed("FAKT", ne, dt)) {
          write(s, "FAKT", {{"time_rej", Value(tm)}});
          retimed = true;
          break;
        }
      }
    }
    if (!retimed) add_sales_header();
  }
  // Whichever way the header was reached, its record number is kept for pokaz, with 0 standing for
  // none.
  fakt_rec_ = s.eof("FAKT") ? 0 : s.recno("FAKT");
  if (full) {
    d.data_s_shown = true;
    d.data_s = date_text(val(s, "FAKT", "data_s"));
    d.fisk_checked = txt(s, "FAKT", "stat_fisk") == "F";
    if (txt(s, "FAKT", "format") == "O") d.caption += "  (o.o.)";
    const DateTime tr = val(s, "FAKT", "transfer").datetime();
    if (!tr.empty()) d.transfer = "Transfer dnia: " + text::ttoc(tr);
    d.kontr_kat = txt(s, "FAKT", "kontr_kat");
    // The header's amount less zal_kwt: 1230.00 with 230.00 there shows 1000.00.
    d.kwota = picture(num(s, "FAKT", "wartosc") - num(s, "FAKT", "zal_kwt"), "999999999.99");
    d.kwota_bold = true;
    d.uwagi = txt(s, "FAKT", "uwagi");
    // A header without a registration date takes its VAT, values and registration stamp from the
    // entry. Once data_rej is filled this step is passed over, so later changes to those header
    // fields are not overwritten.
    if (val(s, "FAKT", "data_rej").date().empty())
      write(s, "FAKT",
            {{"vat", Value(vat_total(s, "REJ"), 3)},
             {"wartosc_z", Value(num(s, "REJ", "wart_z"), 3)},
             {"wartosc_s", Value(num(s, "REJ", "wart_s"), 3)},
             {"data_rej", val(s, "REJ", "data_rej")},
             {"godzina", val(s, "REJ", "godzina")}});
    d.rej_checked = txt(s, "FAKT", "rejestr") == "N";
    // What is left to pay: 1230 less 230 in zal_kwt, less 600 paid and 100 in doplata, leaves 300.
    payment(d, "FAKT",
            num(s, "FAKT", "wartosc") - num(s, "FAKT", "zal_kwt") -
                (num(s, "FAKT", "zaplacono") + num(s, "FAKT", "doplata")));
  }
  // Outside the full match on purpose of reach: a header retimed or added in this same pass shows
  // its podstawa too.
  const std::string st = txt(s, "FAKT", "status");
  if (st == "K" || st == "S") {
    d.pds_shown = true;
    d.podstawa = txt(s, "FAKT", "podstawa");
  }
  // The name comes from platnik of the header, not from the contractor of the entry; in a header
  // written by add_sales_header the two are equal.
  names_of(d, "ODB", num(s, "FAKT", "platnik"));
}

void Archive::refresh_purchase(Detail& d) {
  store::Session& s = *cx_.session;
  // A purchase entry without a value at cost takes over wart_r. The comparison with the line costs
  // at the end of refresh_detail reads the field again and so works with the new value.
  if (num(s, "REJ", "wart_z") == 0)
    write(s, "REJ", {{"wart_z", Value(num(s, "REJ", "wart_r"), 3)}});
  const double ne = num(s, "REJ", "num_ewid");
  const Date dt = val(s, "REJ", "data").date();
  const DateTime tm = val(s, "REJ", "time_rej").datetime();
  const std::string key = document_key(cx_, ne, dt);
  KeepPlace keep(s, "DOST");
  if (trade::seek_in(s, "DOST", 4, Value(key + text::ttoc(tm)))) {
    if (txt(s, "DOST", "dost_nf") == "T") {
      d.dnf_shown = true;
      d.dnf_red = txt(s, "DOST", "rejestr") == "N";
    }
    const double wz = num(s, "DOST", "wartosc_z");
    const double vat = vat_total(s, "REJ");
    // A negative header that still equals the net value gets the VAT added: -100 with VAT of -23
    // becomes -123. After that it no longer equals wart_r, so the next refresh does not add the
    // VAT twice.
    if (wz < 0 && wz == num(s, "REJ", "wart_r") && vat != 0)
      write(s, "DOST", {{"wartosc_z", Value(trade::r3(wz + vat), 3)}});
    d.kwota = picture(num(s, "DOST", "wartosc_z"), "999999999.99");
    d.kwota_bold = true;
    d.rej_checked = txt(s, "DOST", "rejestr") == "N";
    payment(
        d, "DOST",
        num(s, "DOST", "wartosc_z") - (num(s, "DOST", "zaplacono") + num(s, "DOST", "doplata")));
  } else {
    // The same search as for sales, over DOST: take a header of this number and date whose time no
    // other entry holds, or else build one. Amount and payment again wait for the next refresh.
    bool retimed = false;
    if (trade::seek_in(s, "DOST", 4, Value(key))) {
      for (; !s.eof("DOST"); s.skip(1, "DOST")) {
        if (num(s, "DOST", "num_ewid") != ne || val(s, "DOST", "data").date() != dt ||
            num(s, "DOST", "magazyn") != trade::var_num(cx_, "mag_akt", 1))
          break;
        if (retime_allowed("DOST", ne, dt)) {
          write(s, "DOST", {{"time_rej", Value(tm)}});
          retimed = true;
          break;
        }
      }
    }
    if (!retimed) add_purchase_header();
  }
  names_of(d, "DST", num(s, "DOST", "dostawca"));
}

void Archive::add_sales_header() {
  store::Session& s = *cx_.session;
  // Number, year and series are read back from the printed document text, since the entry holds
  // them in no other field used here.
  const NumberParts p = read_number_text(txt(s, "REJ", "dokument"));
  const double vat = vat_total(s, "REJ");
  const Value ktr(num(s, "REJ", "kontrahent"), 0);
  // When no record can be appended the method leaves before writing, so the replacement cannot
  // fall on whatever header the cursor stood on.
  if (!s.append_blank("FAKT")) return;
  // What the entry does not know gets a default: its contractor fills all three party fields, the
  // term is the document date and the payment form is "G". The kind is cut to its first letter, FV
  // to F, and the value is net plus VAT, 100 + 23 = 123. data_rej is filled as well, so
  // refresh_sales has nothing to complete later.
  write(s, "FAKT",
        {{"magazyn", Value(trade::var_num(cx_, "mag_akt", 1), 0)},
         {"data", val(s, "REJ", "data")},
         {"num_ewid", val(s, "REJ", "num_ewid")},
         {"time_rej", val(s, "REJ", "time_rej")},
         {"odbiorca", ktr},
         {"nabywca", ktr},
         {"platnik", ktr},
         {"termin", val(s, "REJ", "data")},
         {"platnosc", Value("G")},
         {"rodzaj", Value(text::substr(txt(s, "REJ", "rodzaj"), 1, 1))},
         {"faktura", Value(p.number, 0)},
         {"rok", Value(p.year, 0)},
         {"opis", Value(p.series)},
         {"wartosc", Value(trade::r3(num(s, "REJ", "wart_r") + vat), 3)},
         {"vat", Value(vat, 3)},
         {"wartosc_z", val(s, "REJ", "wart_z")},
         {"wartosc_s", val(s, "REJ", "wart_s")},
         {"data_rej", val(s, "REJ", "data_rej")},
         {"godzina", val(s, "REJ", "godzina")}});
}

// The counterpart for DOST. The default payment form is "P", the document's own date fills every
// date field, and dokument takes dokument_k of the entry, while number, year and series come from
// the entry's own document text.
void Archive::add_purchase_header() {
  store::Session& s = *cx_.session;
  const NumberParts p = read_number_text(txt(s, "REJ", "dokument"));
  const double vat = vat_total(s, "REJ");
  if (!s.append_blank("DOST")) return;
  write(s, "DOST",
        {{"magazyn", Value(trade::var_num(cx_, "mag_akt", 1), 0)},
         {"data", val(s, "REJ", "data")},
         {"num_ewid", val(s, "REJ", "num_ewid")},
         {"time_rej", val(s, "REJ", "time_rej")},
         {"dostawca", Value(num(s, "REJ", "kontrahent"), 0)},
         {"termin", val(s, "REJ", "data")},
         {"data_wp", val(s, "REJ", "data")},
         {"z_dnia", val(s, "REJ", "data")},
         {"platnosc", Value("P")},
         {"dokument", val(s, "REJ", "dokument_k")},
         {"faktura", Value(p.number, 0)},
         {"rok", Value(p.year, 0)},
         {"opis", Value(p.series)},
         {"wartosc_z", Value(trade::r3(num(s, "REJ", "wart_r") + vat), 3)}});
}

// Expects the cursor of `alias` on the header. The rest is worked out by the caller, because FAKT
// and DOST hold the amount due in different fields.
void Archive::payment(Detail& d, const char* alias, double rest) {
  store::Session& s = *cx_.session;
  d.platnosc = payment_form_text(txt(s, alias, "platnosc"));
  d.termin = date_text(val(s, alias, "termin"));
  d.zaplata = payment_line(rest, val(s, alias, "dnia").date());
}

// Serves both ODB and DST, which share the field names. A closed table or an unknown code leaves
// the names and NIP blank.
void Archive::names_of(Detail& d, const char* alias, double code) {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, alias)) return;
  KeepPlace keep(s, alias);
  if (!trade::seek_in(s, alias, 1, Value(text::str(code, 6)))) return;
  for (int i = 0; i < 4; ++i) d.nazwa[i] = txt(s, alias, "nazwa_" + std::to_string(i + 1));
  d.nip = txt(s, alias, "nip");
}

void Archive::registration(Detail& d) {
  store::Session& s = *cx_.session;
  const std::string login = txt(s, "REJ", "user");
  bool known = false;
  std::string imie, nazwisko;
  if (trade::is_open(s, "KODY") && !text::alltrim(login).empty()) {
    KeepPlace keep(s, "KODY");
    // The login is padded to the four places of the key, so "jk" is sought with two trailing
    // spaces. A login not found still yields a text, from the entry number.
    if (trade::seek_in(s, "KODY", 1, Value(text::pad_right(login, 4)))) {
      known = true;
      imie = txt(s, "KODY", "imie");
      nazwisko = txt(s, "KODY", "nazwisko");
    }
  }
  d.rejestrowal = registered_by(known, imie, nazwisko, num(s, "REJ", "num_ewid"));
  d.dnia = "dnia: " + date_text(val(s, "REJ", "data_rej")) + " godz." +
           text::left(txt(s, "REJ", "godzina"), 5);
}

// The table is emptied before anything can return early, so an entry without lines, or no entry,
// gives an empty list and a cost of 0 rather than the lines shown before.
void Archive::rebuild_lines() {
  store::Session& s = *cx_.session;
  line_cost_ = 0;
  if (!trade::is_open(s, "T_OBR")) make_t_obr(cx_);
  if (!trade::is_open(s, "T_OBR")) return;
  s.zap("T_OBR");
  if (s.eof("REJ") || !trade::is_open(s, "OBR")) return;
  const double ne = num(s, "REJ", "num_ewid");
  const Date dt = val(s, "REJ", "data").date();
  const DateTime tm = val(s, "REJ", "time_rej").datetime();
  KeepPlace keep(s, "OBR");
  if (!trade::seek_in(s, "OBR", 4, Value(text::str(ne, 6) + text::dtoc(dt) + text::ttoc(tm))))
    return;
  // Lines of one document lie together in this order, so the first with another number, date or
  // time ends the walk.
  for (; !s.eof("OBR"); s.skip(1, "OBR")) {
    if (num(s, "OBR", "num_ewid") != ne || val(s, "OBR", "data").date() != dt ||
        val(s, "OBR", "time_rej").datetime() != tm)
      break;
    const double ind = num(s, "OBR", "indeks");
    // A line without an index is neither listed nor counted in the cost.
    if (ind == 0) continue;
    const double q = num(s, "OBR", "ilosc"), z = num(s, "OBR", "cenaz");
    line_cost_ += line_cost(q, z);
    s.append_blank("T_OBR");
    s.replace("T_OBR", {{"indeks", Value(ind, 0)},
                        {"kod_prod", Value(trade::rej_tow(cx_, ind, "KP"))},
                        {"nazwa", Value(trade::rej_tow(cx_, ind, "N"))},
                        {"ilosc", Value(q, 3)},
                        {"cenaz", Value(z, 2)},
                        {"cenar", Value(num(s, "OBR", "cenar"), 2)},
                        {"kontr_kat", val(s, "OBR", "kontr_kat")}});
  }
  // Rounding removes the residue of adding doubles, 0.1 + 0.2 giving 0.30, which matters because
  // the sum is later tested for equality.
  line_cost_ = trade::r2(line_cost_);
  s.go_top("T_OBR");
}

// --- searches

bool Archive::matches() const {
  store::Session& s = *cx_.session;
  switch (last_) {
    case Search::Number:
      return needles_ && needles_->in(txt(s, "REJ", "dokument"));
    case Search::Amount: {
      // The amount may be the value at cost, the net or the gross one: with wart_r 100 and VAT 23
      // both 100 and 123 find the entry. All sides are rounded to two places so that doubles can
      // be compared, and the VAT is summed only when the first two fail.
      const double a = trade::r2(s_amount_);
      const double wr = num(s, "REJ", "wart_r");
      return trade::r2(num(s, "REJ", "wart_z")) == a || trade::r2(wr) == a ||
             trade::r2(wr + vat_total(s, "REJ")) == a;
    }
    case Search::Contractor:
      return num(s, "REJ", "kontrahent") == s_code_;
    default:
      return false;
  }
}

// Leaves the cursor past the end, by which the window knows to keep the old panel, and clears the
// green mark, so find_next refuses until a new search succeeds.
bool Archive::not_found() {
  store::Session& s = *cx_.session;
  past_end(s, "REJ");
  green_ = Search::None;
  return false;
}

bool Archive::walk(bool from_top) {
  DeletedSeen seen(cx_, deleted_seen());
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "REJ")) return false;
  // One look at the index for the whole walk, not one per entry.
  store::ReadHold hold(s);
  // Going on starts one entry further, or the current hit would be found again. Both moves respect
  // the filter, so a search stays within the filtered kind.
  if (from_top)
    s.go_top("REJ");
  else if (!s.eof("REJ"))
    s.skip(1, "REJ");
  for (; !s.eof("REJ"); s.skip(1, "REJ"))
    if (matches()) {
      green_ = last_;
      return true;
    }
  return not_found();
}

bool Archive::find_date(Date d) {
  DeletedSeen seen(cx_, deleted_seen());
  store::Session& s = *cx_.session;
  store::WorkArea* wa = s.area("REJ");
  if (!wa) return false;
  const bool near = s.near;
  // With near set, a date without entries stops at the next later one; false comes back when no
  // later one exists. The setting is the session's own and is put back. green_ and last_ stay
  // untouched, so an earlier search can be continued from the new place.
  s.near = true;
  const bool found = s.seek(*wa, Value(text::dtoc(d)));
  s.near = near;
  return found || !s.eof("REJ");
}

bool Archive::find_number(double number, double year) {
  last_ = Search::Number;
  needles_.emplace(number, year);
  return walk(true);
}

bool Archive::find_amount(double amount) {
  last_ = Search::Amount;
  s_amount_ = amount;
  return walk(true);
}

bool Archive::find_contractor(double code) {
  last_ = Search::Contractor;
  s_code_ = code;
  return walk(true);
}

// Uses the value remembered by the latest search, not the window's fields, and leaves the cursor
// alone when no button is green.
bool Archive::find_next() {
  if (green_ == Search::None) return false;
  return walk(false);
}

// --- kind filter, contractor picker, deleted mode

void Archive::apply_filter() {
  store::Session& s = *cx_.session;
  store::WorkArea* wa = s.area("REJ");
  if (!wa) return;
  if (filter_.empty()) {
    s.set_filter(*wa, nullptr, "");
    return;
  }
  // The filter lives on after this call, so it holds its own copy of the kind; toggling filter_
  // later does not change a filter already set. The session is held by reference.
  const std::string k = filter_;
  s.set_filter(
      *wa, [&s, k] { return txt(s, "REJ", "rodzaj") == k; }, "rodzaj = '" + k + "'");
}

void Archive::toggle_filter() {
  store::Session& s = *cx_.session;
  if (filter_.empty()) {
    // Past the end there is no kind to filter by.
    if (s.eof("REJ")) return;
    filter_ = txt(s, "REJ", "rodzaj");
  } else {
    filter_.clear();
  }
  apply_filter();
  // The hit was found in another set of rows, so the next press has to search from the top.
  green_ = Search::None;
}

bool Archive::picker_enabled() const {
  return filter_ == "PZ" || text::left(filter_, 1) == "F";
}

double Archive::pick_contractor() {
  store::Session& s = *cx_.session;
  std::string kind;
  if (!s.eof("REJ")) {
    kind = txt(s, "REJ", "rodzaj");
  } else {
    // With no current entry the kind of the last one decides which contractors are offered; the
    // cursor then returns to where it was.
    KeepPlace keep(s, "REJ");
    s.go_bottom("REJ");
    kind = txt(s, "REJ", "rodzaj");
  }
  // The choice comes back through this variable, so it is zeroed first: when nothing is chosen the
  // result is 0 and not an earlier code.
  trade::set_var(cx_, "glob_odb", Value(0));
  trade::set_var(cx_, "glob_pth", Value(""));
  shell::lib::run_or_tell(cx_, "get_ktr", {Value(1), Value(kind == "PZ" ? "D" : "O")});
  return trade::var_num(cx_, "glob_odb");
}

bool Archive::toggle_deleted() {
  if (!right('A')) return false;
  mode_ = mode_ == "N" ? "S" : "N";
  return true;
}

// --- the windows the archive opens

void Archive::pokaz() {
  store::Session& s = *cx_.session;
  close_set(cx_, "ROB");
  // The variable is set to zero while the view runs and put back afterwards. If it did not exist
  // before, it is released again rather than left behind with a value.
  const Value koszt = cx_.vars->get("mm_koszt");
  trade::set_var(cx_, "mm_koszt", Value(0.0, 2));
  const uint32_t rec = s.eof("REJ") ? 0 : s.recno("REJ");
  const std::string keep_filter = filter_;
  // The view runs without the kind filter. The record is selected again after the filter changes,
  // and the identity passed on is read only then.
  filter_.clear();
  apply_filter();
  if (rec) s.go(rec, "REJ");
  const Value ne = val(s, "REJ", "num_ewid"), dt = val(s, "REJ", "data"),
              tm = val(s, "REJ", "time_rej");
  if (txt(s, "REJ", "rodzaj") == "ZW" && txt(s, "REJ", "dost_nf") == "T") {
    make_rob_settlement(cx_);
    shell::lib::run_or_tell(cx_, "dnf_pok", {Value(static_cast<double>(rec), 0), ne, dt, tm});
  } else {
    make_rob_view(cx_);
    // fakt_rec_ comes from the latest refresh_detail, so the panel must have been refreshed for
    // this same entry.
    shell::lib::run_or_tell(
        cx_, "pok_dok",
        {Value(static_cast<double>(rec), 0), ne, dt, tm, Value(static_cast<double>(fakt_rec_), 0)});
  }
  if (koszt.is_null())
    cx_.vars->release("mm_koszt");
  else
    trade::set_var(cx_, "mm_koszt", koszt);
  close_set(cx_, "ROB");
  // Filter first, place second: the saved record, or past the end if there was none at the start.
  filter_ = keep_filter;
  apply_filter();
  if (rec) {
    s.go(rec, "REJ");
  } else {
    past_end(s, "REJ");
  }
}

// Goes by the kind shown in the panel. Where the kind has a breakdown it is opened and the answer
// is false; otherwise true tells the window to unlock the cost field, given "DELVO".
bool Archive::vat_structure() {
  const std::string kind = d_.rodzaj;
  if (vat_button_for(kind)) {
    shell::lib::run_or_tell(cx_, "vat_stru");
    return false;
  }
  return trade::var_text(cx_, "has_status").find("DELVO") != std::string::npos;
}

void Archive::settle_delivery() {
  store::Session& s = *cx_.session;
  const Value ne = val(s, "REJ", "num_ewid"), dt = val(s, "REJ", "data"),
              tm = val(s, "REJ", "time_rej");
  {
    // The inner block ends before the settlement window opens, so DOST is back in its place by
    // then. A header with a number in dost_nf_ne is already settled and stops here.
    KeepPlace keep(s, "DOST");
    if (trade::seek_in(
            s, "DOST", 4,
            Value(document_key(cx_, ne.number(), dt.date()) + text::ttoc(tm.datetime()))) &&
        num(s, "DOST", "dost_nf_ne") != 0) {
      cx_.dialogs->tell("Dostawa została już rozliczona...", "Nie ma po co tu wchodzić...", 4);
      return;
    }
  }
  shell::lib::run_or_tell(cx_, "dnf_rozl",
                          {Value(trade::var_num(cx_, "mag_akt", 1), 0), ne, dt, tm});
}

void Archive::month_close() {
  if (!month_enabled_) return;
  if (!right('A')) {
    cx_.dialogs->tell("Wymagany poziom uprawnień 'A'...", "Brak dostępu...", 4);
    return;
  }
  const int m = static_cast<int>(trade::var_num(cx_, "mmm_miesiac"));
  const int y = static_cast<int>(trade::var_num(cx_, "mmm_rok"));
  // An extra question when the month being closed is the one still running on the calendar; an
  // earlier month goes straight to the confirmation.
  if (m == cx_.clock().today().month() &&
      !cx_.dialogs->ask_yes_no("Coś mi nie pasują daty, jesteś pewien tego co robisz?!",
                               "Aktualny miesiąc to: " + shell::lib::mies(m)))
    return;
  // December rolls over into the next year: 12 of 2024 is followed by 1 of 2025.
  const int nm = m == 12 ? 1 : m + 1;
  const int ny = m == 12 ? y + 1 : y;
  const std::string title = "Bieżący miesiąc: " + shell::lib::mies(m) + " " + text::str(y, 4) +
                            "  Nowy miesiąc: " + shell::lib::mies(nm) + " " + text::str(ny, 4);
  if (cx_.dialogs->ask_yes_no("Czy rzeczywiście chcesz zakończyć miesiąc, co zablokuje możliwość "
                              "wystawiania w nim dokumentów?",
                              title))
    shell::lib::run_or_tell(cx_, "kon_mies");
}

// Bound by the same two conditions as month_close: the state decided at opening and the right 'A'.
void Archive::month_import() {
  if (!month_enabled_) return;
  if (!right('A')) {
    cx_.dialogs->tell("Wymagany poziom uprawnień 'A'...", "Brak dostępu...", 4);
    return;
  }
  shell::lib::run_or_tell(cx_, "imp_vyk");
}

}  // namespace qel::archive
