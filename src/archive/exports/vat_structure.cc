/*
 * Holds the working copy of one document's per-rate amounts, decree accounts, contract and header
 * data between the register tables and an editing window. The constructor reads the current REJ
 * record, looks for the matching header in FAKT or DOST and remembers both record numbers. Edits
 * to the amounts and texts stay in memory until save_vat() or save_decrees() goes back to those
 * records, while the two date changes write at once. Each writing method ends with a flush once
 * its replaces have succeeded.
 */
#include "archive/exports/vat_structure.h"

#include "archive/no_filter.h"
#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "trade/trade_env.h"

namespace qel::archive::exports {

using store::KeepPlace;

namespace {

// The header of the document identity (warehouse, entry, date, time); 0 when none.
uint32_t find_header(Context& cx, const char* alias, double ne, Date d, DateTime tm) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, alias)) return 0;
  // The filter guard is destroyed before the place guard, so the list's filter is back before its
  // record is restored.
  KeepPlace keep(s, alias);
  NoFilter all(s, alias);
  const double mag = trade::var_num(cx, "mag_akt");
  uint32_t found = 0;
  // The scan runs on while the callback returns true; false ends it at the first record where
  // number, date, time and warehouse all agree.
  s.scan(*s.area(alias), [&] {
    if (trade::num(s, alias, "num_ewid") != ne || trade::val(s, alias, "data").date() != d ||
        !(trade::val(s, alias, "time_rej").datetime() == tm) ||
        trade::num(s, alias, "magazyn") != mag)
      return true;
    found = s.recno(alias);
    return false;
  });
  return found;
}

}  // namespace

// Hiding affects the display only: gross() and save_vat() still count the amounts of hidden rates.
bool rate_shown(size_t i) {
  const std::string r = kVatRates[i];
  return r != "24" && r != "19" && r != "12" && r != "9" && r != "6";
}

VatStructure::VatStructure(Context& cx) : cx_(cx) {
  store::Session& s = *cx.session;
  rec_ = s.recno("REJ");
  kind_ = text::alltrim(trade::txt(s, "REJ", "rodzaj"));
  dokument_ = text::alltrim(trade::txt(s, "REJ", "dokument"));
  ne_ = trade::num(s, "REJ", "num_ewid");
  data = trade::val(s, "REJ", "data").date();
  tm_ = trade::val(s, "REJ", "time_rej").datetime();
  for (size_t i = 0; i < net.size(); ++i)
    net[i] = trade::num(s, "REJ", std::string("wart_r_") + kVatRates[i]);
  // Only the first thirteen rates have a vat_ field; "0", "zw" and "np" have a net amount alone.
  for (size_t i = 0; i < vat.size(); ++i)
    vat[i] = trade::num(s, "REJ", std::string("vat_") + kVatRates[i]);
  const std::string k1 = text::alltrim(trade::txt(s, "REJ", "konto_1"));
  const std::string k2 = text::alltrim(trade::txt(s, "REJ", "konto_2"));
  // A blank account leaves the zero pattern from the class in place, and save_decrees() then
  // writes that pattern to the register.
  if (!k1.empty()) konto_1 = k1;
  if (!k2.empty()) konto_2 = k2;
  kontr_kat = text::alltrim(trade::txt(s, "REJ", "kontr_kat"));
  kontr_nr = trade::num(s, "REJ", "kontr_nr");
  kontr_dt = trade::val(s, "REJ", "kontr_dt").date();
  // FV and FR have their header in FAKT, PZ and ZW in DOST. Other kinds stop here with both header
  // records at 0, so later saves touch REJ alone.
  const char* header = sales() ? "FAKT" : (kind_ == "PZ" || kind_ == "ZW") ? "DOST" : nullptr;
  if (!header) return;
  const uint32_t h = find_header(cx, header, ne_, data, tm_);
  if (!h) return;
  (sales() ? fakt_rec_ : dost_rec_) = h;
  KeepPlace keep(s, header);
  s.go(h, header);
  faktura = trade::num(s, header, "faktura");
  rok = trade::num(s, header, "rok");
  opis = text::alltrim(trade::txt(s, header, "opis"));
  if (sales()) data_s = trade::val(s, header, "data_s").date();
}

std::string VatStructure::caption() const {
  return kind_ + "   " + dokument_ + "   -   " + text::dtoc(data);
}

// Typing a net overwrites any VAT corrected by hand for that rate, so a manual VAT correction has
// to come after the net. Example: 10.55 at "23" gives 2.4265, kept as 2.43.
void VatStructure::set_net(size_t i, double v) {
  net[i] = v;
  if (i < kTaxedRates) vat[i] = text::round_half(v * text::val(kVatRates[i]) / 100.0, 2);
}

double VatStructure::gross() const {
  double g = 0;
  for (double n : net) g += n;
  for (double v : vat) g += v;
  return text::round_half(g, 2);
}

// The register entry is written before the header. REJ gets the net total in wart_r, while the
// header gets the gross, so the two totals differ by the VAT.
bool VatStructure::save_vat() {
  if (!vat_save_allowed()) return false;
  store::Session& s = *cx_.session;
  KeepPlace keep(s, "REJ");
  s.go(rec_, "REJ");
  trade::Fields f;
  double total = 0, vats = 0;
  for (size_t i = 0; i < net.size(); ++i) {
    f.emplace_back(std::string("wart_r_") + kVatRates[i], Value(net[i], 3));
    total += net[i];
  }
  for (size_t i = 0; i < vat.size(); ++i) {
    f.emplace_back(std::string("vat_") + kVatRates[i], Value(vat[i], 3));
    vats += vat[i];
  }
  f.emplace_back("wart_r", Value(text::r3(total), 3));
  if (!s.replace("REJ", f)) return false;
  const trade::Fields number = {
      {"faktura", Value(faktura, 0)}, {"rok", Value(rok, 0)}, {"opis", Value(text::upper(opis))}};
  // The constructor sets at most one of the two header records, so the order of these branches
  // doesn't matter.
  if (dost_rec_) {
    KeepPlace k(s, "DOST");
    s.go(dost_rec_, "DOST");
    trade::Fields h = number;
    h.emplace_back("wartosc_z", Value(gross(), 3));
    if (!s.replace("DOST", h)) return false;
  } else if (fakt_rec_) {
    KeepPlace k(s, "FAKT");
    s.go(fakt_rec_, "FAKT");
    trade::Fields h = number;
    h.emplace_back("wartosc", Value(gross(), 3));
    h.emplace_back("vat", Value(text::r3(vats), 3));
    if (!s.replace("FAKT", h)) return false;
  }
  s.flush();
  return true;
}

// Of these values only the contract category is repeated in the FAKT header; accounts, contract
// number and contract date are written to REJ alone.
bool VatStructure::save_decrees() {
  store::Session& s = *cx_.session;
  KeepPlace keep(s, "REJ");
  s.go(rec_, "REJ");
  if (!s.replace("REJ", {{"konto_1", Value(text::upper(konto_1))},
                         {"konto_2", Value(text::upper(konto_2))},
                         {"kontr_kat", Value(kontr_kat)},
                         {"kontr_nr", Value(kontr_nr, 0)},
                         {"kontr_dt", Value(kontr_dt)}}))
    return false;
  if (fakt_rec_) {
    KeepPlace k(s, "FAKT");
    s.go(fakt_rec_, "FAKT");
    if (!s.replace("FAKT", {{"kontr_kat", Value(kontr_kat)}})) return false;
  }
  s.flush();
  return true;
}

bool VatStructure::change_date(Date d) {
  if (!sales() || d.empty() || d == data) return false;
  store::Session& s = *cx_.session;
  // The scans below find lines and corrections by the date they still carry, so the old date must
  // be held until both are done.
  const Date old = data;
  {
    KeepPlace keep(s, "REJ");
    s.go(rec_, "REJ");
    if (!s.replace("REJ", {{"data", Value(d)}})) return false;
  }
  if (fakt_rec_) {
    KeepPlace k(s, "FAKT");
    s.go(fakt_rec_, "FAKT");
    if (!s.replace("FAKT", {{"data", Value(d)}})) return false;
  }
  if (trade::is_open(s, "OBR")) {
    KeepPlace k(s, "OBR");
    NoFilter all(s, "OBR");
    s.scan(*s.area("OBR"), [&] {
      if (trade::num(s, "OBR", "num_ewid") == ne_ && trade::val(s, "OBR", "data").date() == old &&
          trade::val(s, "OBR", "time_rej").datetime() == tm_)
        s.replace("OBR", {{"data", Value(d)}});
      return true;
    });
  }
  // The corrections of the document name it by its date too.
  {
    KeepPlace k(s, "REJ");
    NoFilter all(s, "REJ");
    s.scan(*s.area("REJ"), [&] {
      if (trade::num(s, "REJ", "invoice_ne") == ne_ &&
          trade::val(s, "REJ", "invoice_dt").date() == old)
        s.replace("REJ", {{"invoice_dt", Value(d)}});
      return true;
    });
  }
  s.flush();
  // The member follows only after the tables, so a replace that fails in REJ or FAKT leaves the
  // old date showing.
  data = d;
  return true;
}

// The sale date is stored only in the FAKT header, so without one there is nothing to change.
bool VatStructure::change_sale_date(Date d) {
  if (!sales() || !fakt_rec_) return false;
  store::Session& s = *cx_.session;
  KeepPlace k(s, "FAKT");
  s.go(fakt_rec_, "FAKT");
  if (!s.replace("FAKT", {{"data_s", Value(d)}})) return false;
  s.flush();
  data_s = d;
  return true;
}

}  // namespace qel::archive::exports
