/*
 * Reads a settled delivery once, in the constructor, and then answers from its own members. The ZW
 * entry in REJ gives the correction and the key of the PZ entry, which gives the delivery block;
 * their rounded sum is the final block. The head in DOST and the lines in OBR are found by the
 * identity ne, dt, tm, and the lines are paired into ROB. REJ ends on the ZW's record, which the
 * ZW print relies on. Changing the EU flag takes a successful unlock_eu before set_eu.
 */
#include "deliveries/settled_view.h"

#include <cstdio>

#include "deliveries/identity.h"
#include "platform/store/keep_place.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "trade/documents/settlement_rows.h"
#include "trade/trade_env.h"

namespace qel::deliveries {

using trade::num;
using trade::r2;
using trade::txt;
using trade::val;

// Reads whatever record REJ stands on, so the caller must position it first. At the end of the
// file the block comes back as constructed.
RateBlock stored_block(Context& cx) {
  store::Session& s = *cx.session;
  RateBlock b;
  if (s.eof("REJ")) return b;
  for (int i = 0; i < kSlots; ++i)
    b.net[static_cast<size_t>(i)] = num(s, "REJ", "wart_r_" + slot_suffix(i));
  for (int i = 0; i < kPositive; ++i)
    b.vat[static_cast<size_t>(i)] = num(s, "REJ", "vat_" + slot_suffix(i));
  return b;
}

namespace {

// The last family with a net on the PZ decides: 24/9, then 23/8, then 22/7.
int main_rate_of(const RateBlock& pz, int basic) {
  auto has = [&pz](int a, int b) {
    return pz.net[static_cast<size_t>(slot_of(a))] != 0 ||
           pz.net[static_cast<size_t>(slot_of(b))] != 0;
  };
  // The tests run in rising priority and each may overwrite the one before: nets at 23 and 7 give
  // 22. With no net at any of the six rates the basic rate stays.
  int rate = basic;
  if (has(24, 9)) rate = 24;
  if (has(23, 8)) rate = 23;
  if (has(22, 7)) rate = 22;
  return rate;
}

}  // namespace

SettledView::SettledView(Context& cx, uint32_t rek, double ne, Date dt, DateTime tm)
    : cx_(cx), rek_(rek), ne_(ne), dt_(dt), tm_(tm) {
  store::Session& s = *cx_.session;
  main_rate_ = static_cast<int>(trade::var_num(cx_, "glob_vat_a", 23));
  // When the record cannot be reached, title, currency and all blocks keep their defaults, but the
  // head and the lines are still read by the identity.
  if (rek_ != 0 && s.go(rek_, "REJ") && !s.eof("REJ")) {
    // The link to the PZ is taken only if the record really carries the number ne; otherwise it is
    // 0.
    pz_ne_ = num(s, "REJ", "num_ewid") == ne ? num(s, "REJ", "dost_nf_ne") : 0;
    pz_dt_ = val(s, "REJ", "dost_nf_dt").date();
    pz_tm_ = val(s, "REJ", "dost_nf_tm").datetime();
    title_ =
        "Rozliczenie dostawy niefakturowanej - ZW: " + text::alltrim(txt(s, "REJ", "dokument")) +
        " z dnia: " + text::dtoc(val(s, "REJ", "data").date());
    correction_ = stored_block(cx_);
    waluta_ = txt(s, "REJ", "waluta");
    kurs_ = num(s, "REJ", "kurs_sr");
    tabela_ = text::rtrim(txt(s, "REJ", "tabela"));
    tab_data_ = val(s, "REJ", "tab_data").date();
    {
      // The seek moves REJ to the PZ, and stored_block reads from there. KeepPlace then brings REJ
      // back to the ZW.
      store::KeepPlace keep(s, "REJ");
      if (seek_entry(s, pz_ne_, pz_dt_, pz_tm_)) delivery_ = stored_block(cx_);
    }
  }
  // REJ is left in order 1 and on the ZW's record for later readers.
  if (is_open(s, "REJ")) s.set_order(*s.area("REJ"), 1);
  if (rek_ != 0) s.go(rek_, "REJ");
  // Needs delivery_ filled; until here main_rate_ holds just the basic rate from glob_vat_a.
  main_rate_ = main_rate_of(delivery_, main_rate_);
  // A delivery net of 100.00 with a correction of -20.00 gives a final net of 80.00.
  for (size_t i = 0; i < kSlots; ++i) final_.net[i] = r2(correction_.net[i] + delivery_.net[i]);
  for (size_t i = 0; i < kPositive; ++i) final_.vat[i] = r2(correction_.vat[i] + delivery_.vat[i]);
  read_head();
  read_lines();
}

// The error text is set first, so each early return leaves it in place of the invoice number, with
// found still false.
void SettledView::read_head() {
  store::Session& s = *cx_.session;
  head_.dokument = "błąd wyszukiwania";
  if (!trade::is_open(s, "DOST")) return;
  // A filter left on DOST could hide the head from the seek.
  s.set_filter(*s.area("DOST"), {}, "");
  const int mg = static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
  if (!seek_head(s, mg, ne_, dt_, tm_)) return;
  head_.found = true;
  head_.dokument = text::rtrim(txt(s, "DOST", "dokument"));
  head_.z_dnia = val(s, "DOST", "z_dnia").date();
  head_.dostawca = num(s, "DOST", "dostawca");
  head_.p_num = num(s, "DOST", "faktura");
  head_.p_rok = num(s, "DOST", "rok");
  head_.p_opis = txt(s, "DOST", "opis");
  head_.p_dop = txt(s, "DOST", "opis_dod");
  head_.eu = txt(s, "DOST", "stat_ue") == "U";
  if (head_.eu) {
    head_.num_wewn = num(s, "DOST", "num_wewn");
    head_.rok_wewn = num(s, "DOST", "rok_wewn");
  }
  std::string names[4];
  if (trade::is_open(s, "DST")) {
    store::KeepPlace keep(s, "DST");
    if (trade::seek_in(s, "DST", 1, Value(text::str(head_.dostawca, 6))))
      for (int i = 0; i < 4; ++i)
        names[i] = text::alltrim(txt(s, "DST", "nazwa_" + std::to_string(i + 1)));
  }
  // With no supplier found the names are empty, yet the spaces and the line break remain, so the
  // text is not empty.
  head_.supplier = names[0] + " " + names[1] + "\n" + names[2] + " " + names[3];
}

void SettledView::read_lines() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "ROB")) trade::make_rob_settlement(cx_);
  if (!trade::is_open(s, "ROB")) return;
  trade::AreaGuard area(cx_);
  double last = -1;
  uint32_t last_row = 0;
  // The loop relies on order 4 keeping records of the same identity together; it stops at the
  // first one that differs.
  if (trade::seek_in(s, "OBR", 4, Value(identity_key(ne_, dt_, tm_))))
    for (; has_identity(s, "OBR", ne_, dt_, tm_); s.skip(1, "OBR")) {
      const double ind = num(s, "OBR", "indeks");
      if (txt(s, "OBR", "typ_rek").starts_with("2")) {
        // A "2" record counts only when the last row added has the same index; without such a row
        // it is passed over. The continue still runs the skip in the loop head.
        if (last_row == 0 || ind != last) continue;
        s.go(last_row, "ROB");
        s.replace("ROB", {{"cenaz", Value(r2(num(s, "OBR", "cenaz")), 2)},
                          {"cenat", Value(r2(num(s, "OBR", "cenat")), 2)},
                          {"n_cenar", Value(r2(num(s, "OBR", "cenaz")), 2)},
                          {"n_ilosc", Value(r2(num(s, "OBR", "ilosc")), 2)},
                          {"n_vat", Value(num(s, "OBR", "vat"), 0)}});
        continue;
      }
      std::string nazwa, kod, jm, taryfa, typ = "T";
      if (trade::is_open(s, "CN")) {
        store::KeepPlace keep(s, "CN");
        if (trade::seek_index(s, "CN", ind)) {
          nazwa = txt(s, "CN", "nazwa");
          kod = txt(s, "CN", "kod_prod");
          jm = txt(s, "CN", "jedn_miary");
          if (txt(s, "CN", "uzup").starts_with("U")) typ = "U";
        }
      }
      if (trade::is_open(s, "DEW")) {
        store::KeepPlace keep(s, "DEW");
        if (trade::seek_index(s, "DEW", ind)) taryfa = txt(s, "DEW", "taryfa");
      }
      // The delivery price goes to both cenaz_old and cenar; the new price fields stay blank until
      // a "2" record fills them.
      const double old_z = r2(num(s, "OBR", "cenaz"));
      s.append_blank("ROB");
      s.replace("ROB", {{"indeks", Value(ind, 0)},
                        {"ilosc", Value(r2(num(s, "OBR", "ilosc")), 2)},
                        {"nazwa", Value(nazwa)},
                        {"kod_prod", Value(kod)},
                        {"jedn_miary", Value(jm)},
                        {"vat", Value(num(s, "OBR", "vat"), 0)},
                        {"taryfa", Value(taryfa)},
                        {"cenaz_old", Value(old_z, 2)},
                        {"cenat_old", Value(r2(num(s, "OBR", "cenat")), 2)},
                        {"cenar", Value(old_z, 2)},
                        {"typ", Value(typ)}});
      // Remembered for the "2" record that may follow, which finds its row by this record number.
      last = ind;
      last_row = s.recno("ROB");
      ++rows_;
    }
  s.go_top("ROB");
}

// The number is padded to six places and the year cut to two digits: 12 and 2024 give "12/24"
// behind four spaces.
std::string SettledView::internal_number() const {
  if (!head_.eu) return {};
  char buf[24];
  std::snprintf(buf, sizeof buf, "%6lld/%02d", static_cast<long long>(head_.num_wewn),
                static_cast<int>(head_.rok_wewn) % 100);
  return buf;
}

bool SettledView::unlock_eu() {
  if (trade::var_text(cx_, "has_status").find('D') == std::string::npos) return false;
  unlocked_ = true;
  return true;
}

// Finds the head anew and writes it under a record lock; false means locked box, missing head,
// lock not held or failed write. head_.eu is not updated, so internal_print_enabled keeps the
// answer from the opening.
bool SettledView::set_eu(bool on) {
  if (!unlocked_) return false;
  store::Session& s = *cx_.session;
  store::KeepPlace keep(s, "DOST");
  const int mg = static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
  if (!seek_head(s, mg, ne_, dt_, tm_)) return false;
  trade::RecordLock lock(s, "DOST");
  if (!lock.held()) return false;
  return s.replace("DOST", {{"stat_ue", Value(on ? "U" : " ")}});
}

}  // namespace qel::deliveries
