/*
 * Works the register of substitute pairs through a PairEntry, which holds both sides of one pair.
 * The entry is filled from a register row, from the catalogue or from typed text, and add_pair
 * completes it, tests it against the register and appends it. Names and codes are looked up in CN
 * or CNZ, while the register's own position is what the window shows, so the functions that search
 * it either leave it on the row found or put it back. Searches use codes in capitals.
 */
#include "catalogue/picker/substitute_register.h"

#include "catalogue/picker/picker_work_cursor.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::catalogue {
namespace {

using trade::num;
using trade::txt;

constexpr const char* kRegister = "ZAMIEN";

std::string code20(const std::string& code) {
  return text::pad_right(code, 20);
}

// One code as a part of the register's key: "ab-1" becomes "AB-1" and 16 blanks. The fixed width
// lets two of them be joined into the key of a pair.
std::string key_of(const std::string& code) {
  return code20(text::upper(text::rtrim(code)));
}

// The name of a card by index (when not 0) else by code, through CNZ.
std::string card_name(store::Session& s, double ind, const std::string& code) {
  if (!trade::is_open(s, "CNZ")) return {};
  // An index that finds no card falls through to the search by code.
  if (ind != 0 && trade::seek_index(s, "CNZ", ind)) return txt(s, "CNZ", "nazwa");
  if (trade::seek_in(s, "CNZ", 2, Value(key_of(code)))) return txt(s, "CNZ", "nazwa");
  return {};
}

}  // namespace

PairEntry entry_from_row(Context& cx) {
  PairEntry e;
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, kRegister) || s.eof(kRegister)) return e;
  // card_name moves CNZ twice below, so its record is held for the whole function.
  shell::lib::RecordGuard keep(s, "CNZ");
  e.indeks = num(s, kRegister, "indeks");
  e.kod_prod = code20(txt(s, kRegister, "kod_prod"));
  e.indeks_z = num(s, kRegister, "indeks_z");
  e.kod_prod_z = code20(txt(s, kRegister, "kod_prod_z"));
  e.dostawca = num(s, kRegister, "dostawca");
  e.kod_zam1 = txt(s, kRegister, "kod_zam1");
  e.kind = txt(s, kRegister, "kod_zam2");
  e.cenaz = num(s, kRegister, "cenaz");
  e.nazwa = card_name(s, e.indeks, e.kod_prod);
  e.nazwa_z = card_name(s, e.indeks_z, e.kod_prod_z);
  return e;
}

void fill_item(Context& cx, double ind, const std::string& kdp, PairEntry& e) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, "CN")) return;
  // The side that was given is kept even when no card is found: an unknown index stays with code
  // and name emptied, an unknown code stays with index 0 and no name. CN is not guarded here and
  // remains on the product found.
  if (ind != 0) {
    e.indeks = ind;
    const bool found = trade::seek_index(s, "CN", ind);
    e.kod_prod = found ? txt(s, "CN", "kod_prod") : std::string();
    e.nazwa = found ? txt(s, "CN", "nazwa") : std::string();
    return;
  }
  e.kod_prod = code20(kdp);
  const bool found = trade::seek_in(s, "CN", 2, Value(key_of(kdp)));
  e.indeks = found ? num(s, "CN", "indeks") : 0;
  e.nazwa = found ? txt(s, "CN", "nazwa") : std::string();
}

void typed_index(Context& cx, PairEntry& e, bool substitute) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  const double ind = substitute ? e.indeks_z : e.indeks;
  if (!trade::is_open(s, "CNZ") || !trade::seek_index(s, "CNZ", ind)) return;
  (substitute ? e.kod_prod_z : e.kod_prod) = txt(s, "CNZ", "kod_prod");
  (substitute ? e.nazwa_z : e.nazwa) = txt(s, "CNZ", "nazwa");
  // The supplier of a pair is that of the substitute, so typing the first product leaves it alone.
  if (substitute) e.dostawca = num(s, "CNZ", "dostawca");
}

void typed_code(Context& cx, PairEntry& e, bool substitute) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  const std::string typed = text::left(text::alltrim(substitute ? e.kod_prod_z : e.kod_prod), 18);
  // The key is not filled up to 20 places, so, as in search_register, the beginning of a code is
  // enough to find a card.
  if (!trade::is_open(s, "CNZ") || !trade::seek_in(s, "CNZ", 2, Value(text::upper(typed)))) return;
  (substitute ? e.nazwa_z : e.nazwa) = txt(s, "CNZ", "nazwa");
  if (substitute) e.dostawca = num(s, "CNZ", "dostawca");
}

AddResult add_pair(Context& cx, PairEntry e) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, kRegister)) return AddResult::Failed;
  e.kod_prod = code20(e.kod_prod);
  e.kod_prod_z = code20(e.kod_prod_z);
  {
    // The catalogue lookups are done before the register is locked, which keeps the lock down to
    // the test and the appends.
    shell::lib::RecordGuard keep(s, "CN");
    auto fill = [&](double& ind, const std::string& code, std::string& name) {
      // Only a missing index is looked up; one already known keeps the name that came with it. A
      // code without a card goes in with index 0 and an empty name.
      if (ind != 0 || !trade::is_open(s, "CN")) return;
      const bool found = trade::seek_in(s, "CN", 2, Value(key_of(code)));
      ind = found ? num(s, "CN", "indeks") : 0;
      name = found ? txt(s, "CN", "nazwa") : std::string();
    };
    fill(e.indeks, e.kod_prod, e.nazwa);
    fill(e.indeks_z, e.kod_prod_z, e.nazwa_z);
  }
  // Past the last row there is no record to go back to by number, so that state is noted apart and
  // made again by going to the bottom and one row on.
  const bool at_end = s.eof(kRegister);
  const uint32_t back = s.recno(kRegister);
  trade::FileLock lock(s, kRegister);
  if (!lock.held()) return AddResult::Failed;
  auto go_back = [&] {
    if (at_end)
      s.go_bottom(kRegister), s.skip(1, kRegister);
    else
      s.go(back, kRegister);
  };
  // Tag 1 is sought by both codes joined, 40 places in all, so the same first code with another
  // substitute is not a duplicate.
  if (trade::seek_in(s, kRegister, 1, Value(key_of(e.kod_prod) + key_of(e.kod_prod_z)))) {
    go_back();
    return AddResult::Duplicate;
  }
  auto add = [&](double ind, const std::string& kod, double ind_z, const std::string& kod_z,
                 const std::string& name_z) {
    return s.append_blank(kRegister) && s.replace(kRegister, {{"indeks", Value(ind, 0)},
                                                              {"kod_prod", Value(kod)},
                                                              {"indeks_z", Value(ind_z, 0)},
                                                              {"kod_prod_z", Value(kod_z)},
                                                              {"dostawca", Value(e.dostawca, 0)},
                                                              {"cenaz", Value(e.cenaz)},
                                                              {"kod_zam1", Value(e.kod_zam1)},
                                                              {"kod_zam2", Value(e.kind)},
                                                              {"nazwa_z", Value(name_z)}});
  };
  if (!add(e.indeks, e.kod_prod, e.indeks_z, e.kod_prod_z, e.nazwa_z)) {
    go_back();
    return AddResult::Failed;
  }
  const uint32_t first = s.recno(kRegister);
  // For a pair A to B of kind "2" this writes B to A: indexes and codes change places, and the
  // name stored is that of A, now the substitute. Supplier, price and kind are the same in both
  // rows.
  if (text::alltrim(e.kind) == "2") add(e.indeks_z, e.kod_prod_z, e.indeks, e.kod_prod, e.nazwa);
  // The second append moved the register, so it is set back on the row of the pair as it was
  // entered.
  s.go(first, kRegister);
  return AddResult::Added;
}

bool search_register(Context& cx, const std::string& typed, int tag) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, kRegister)) return false;
  const bool at_end = s.eof(kRegister);
  const uint32_t back = s.recno(kRegister);
  // A find leaves the register on the row; the return to the old place below is for a failed
  // search only.
  if (trade::seek_in(s, kRegister, tag, Value(text::upper(text::alltrim(typed))))) return true;
  if (at_end)
    s.go_bottom(kRegister), s.skip(1, kRegister);
  else
    s.go(back, kRegister);
  return false;
}

void stand_on_code(Context& cx, const std::string& code) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, kRegister)) return;
  if (!trade::seek_in(s, kRegister, 1, Value(key_of(code)))) s.go_top(kRegister);
}

std::string delete_question(Context& cx) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, kRegister) || s.eof(kRegister)) return {};
  // For the pair AB-1 and CD-2 the text reads "Usunąć zapis: AB-1  >  CD-2".
  return "Usunąć zapis: " + text::alltrim(txt(s, kRegister, "kod_prod")) + "  >  " +
         text::alltrim(txt(s, kRegister, "kod_prod_z"));
}

}  // namespace qel::catalogue
