/*
 * Guards and repairs the contractor file of the kind asked for, through its open area in the
 * session. The tax-number and code checks seek by tag (1 for the code, 6 for the normalised tax
 * number) inside a RecordGuard, so the picker's current record stays where it was. Deletion and
 * change of code act on that current record, so it must be the contractor meant when they are
 * called. Document headers go another way: judge_header gives a verdict, and remove_header asks
 * the user and deletes only on Removable.
 */
#include "contractors/pickers/upkeep.h"

#include <set>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "shell/lib/text.h"
#include "trade/posting/new_record.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

// The key of tag 1 is the code as text six wide, padded on the left: 42 is sought as four blanks
// and "42".
std::string code_key(double code) {
  return text::str(code, 6);
}

// Deleted records are hidden from the seek while deleted_hidden is on, so deleted_too switches it
// off for the seek and the caller's setting is put back after it. The guard returns the file to
// its current record, which change_code relies on to write to the right contractor.
bool holds_code(store::Session& s, const char* alias, double code, bool deleted_too) {
  store::WorkArea* wa = s.area(s.area_of(alias));
  if (!wa) return false;
  const bool keep = s.deleted_hidden;
  if (deleted_too) s.deleted_hidden = false;
  shell::lib::RecordGuard back(s, alias);
  const bool found = shell::lib::seek_in(s, *wa, Value(code_key(code)), 1);
  s.deleted_hidden = keep;
  return found;
}

// Each letter must occur in has_status, in any place and in the same case: for "ADO" a user with
// "OXDA" passes and one with "AD" does not.
bool has_rights(Context& cx, const char* letters) {
  const std::string has = trade::var_text(cx, "has_status");
  for (const char* c = letters; *c; ++c)
    if (has.find(*c) == std::string::npos) return false;
  return true;
}

// A date or date-time is judged by its own empty(), whatever its text looks like; any other value
// is blank when trimming leaves nothing.
bool blank(const Value& v) {
  if (v.is_date()) return v.date().empty();
  if (v.is_datetime()) return v.datetime().empty();
  return text::alltrim(v.text()).empty();
}

}  // namespace

// The length is that of the trimmed text as typed, separators included, and is tested before any
// seek: "526-10" is Short. An empty field and a file that is not open both give Fine.
NipVerdict check_nip(Context& cx, Kind k, std::string_view typed) {
  const std::string t = text::alltrim(typed);
  if (t.empty()) return {};
  if (text::length(t) < 10) return {NipCheck::Short};
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(s.area_of(alias_of(k)));
  if (!wa) return {};
  shell::lib::RecordGuard back(s, alias_of(k));
  if (!shell::lib::seek_in(s, *wa, Value(shell::lib::cnv_nip(t)), 6)) return {};
  // The code is read before the guard's destructor moves the file off the contractor found.
  return {NipCheck::Taken, trade::num(s, alias_of(k), "kod")};
}

// Only Taken asks for the field to be emptied; after Short the text stays to be corrected. With no
// dialogs the answer is false whatever the verdict.
bool tell_nip(Context& cx, const NipVerdict& v) {
  if (!cx.dialogs || v.check == NipCheck::Fine) return false;
  if (v.check == NipCheck::Short) {
    cx.dialogs->tell("Jakiś marny ten NIP, popraw...", "Minimum 10 znaków");
    return false;
  }
  cx.dialogs->tell("Wpisz inny NIP albo w ogóle się wycofaj...",
                   "Taki NIP ma już kontrahent: " + text::alltrim(text::str(v.code, 10)));
  return true;
}

std::optional<CentralRecord> central_lookup(Context& cx, std::string_view typed) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = shell::lib::open_area(s, "ODC");
  if (!wa) return std::nullopt;
  shell::lib::RecordGuard back(s, "ODC");
  if (!shell::lib::seek_in(s, *wa, Value(text::alltrim(shell::lib::cnv_nip(typed))), 1))
    return std::nullopt;
  auto t = [&](const char* f) { return trade::txt(s, "ODC", f); };
  auto tt = [&](const char* f) { return text::alltrim(t(f)); };
  // The name fields go out as stored; trimming them is left to the summary.
  CentralRecord r{t("nip"), t("nazwa"), t("nazwa_1"), t("nazwa_2"), t("nazwa_3"), t("nazwa_4"), {}};
  r.summary = "NIP: " + r.nip + "\r\n" + tt("nazwa_1") + " " + tt("nazwa_2") + "\r\n" +
              tt("nazwa_3") + " " + tt("nazwa_4") + "\r\n";
  // Gives a line for each number from 0 to 4 whose code is not 0. With kod_1 = 250 and zalega_1 =
  // 99.5 it reads " - oddz.1 kod: 250  zalega: 99.50 zł"; a debt of 0 drops the zalega part, a
  // negative one is shown.
  for (int n = 0; n <= 4; ++n) {
    const std::string i = std::to_string(n);
    const double kod = trade::num(s, "ODC", "kod_" + i);
    if (kod == 0) continue;
    r.summary += " - oddz." + i + " kod: " + text::alltrim(text::str(kod, 8));
    const double owed = trade::num(s, "ODC", "zalega_" + i);
    if (owed != 0) r.summary += "  zalega: " + text::alltrim(text::str(owed, 16, 2)) + " zł";
    r.summary += "\r\n";
  }
  return r;
}

// Same tag and key as in check_nip, but with no length test; a file that is not open answers
// false.
bool nip_in_file(Context& cx, Kind k, std::string_view nip) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(s.area_of(alias_of(k)));
  if (!wa) return false;
  shell::lib::RecordGuard back(s, alias_of(k));
  return shell::lib::seek_in(s, *wa, Value(shell::lib::cnv_nip(nip)), 6);
}

// True only when this call appended the record, so a DST that is not open gives false too. The
// guard puts DST back on its former record.
bool make_supplier(Context& cx, const SupplierFromCustomer& c) {
  store::Session& s = *cx.session;
  if (!s.area_of("DST")) return false;
  shell::lib::RecordGuard back(s, "DST");
  // Looked for again under the file's lock, so two stations never make one code twice.
  return trade::find_or_append(s, "DST", 1, Value(code_key(c.kod)),
                               {{"kod", Value(c.kod, 0)},
                                {"nazwa", Value(c.nazwa)},
                                {"nazwa_1", Value(c.nazwa_1)},
                                {"nazwa_2", Value(c.nazwa_2)},
                                {"nazwa_3", Value(c.nazwa_3)},
                                {"nazwa_4", Value(c.nazwa_4)},
                                {"nip", Value(c.nip)},
                                {"tel_2", Value(c.tel_2)},
                                {"e_mail", Value(c.e_mail)},
                                {"info", Value(text::left(c.notes, 250))},
                                {"status", Value(std::string(1, c.status))}}) ==
         trade::Keyed::Appended;
}

bool may_delete(Context& cx, Kind k) {
  store::Session& s = *cx.session;
  const char* a = alias_of(k);
  return s.area_of(a) && !s.eof(a) && blank(trade::val(s, a, "data_opr"));
}

// Asks may_delete again, so a call made without that check does not mark a contractor with
// operations. When the skip runs past the end, the file goes to its bottom record so that the
// picker still has one to show.
void delete_current(Context& cx, Kind k) {
  store::Session& s = *cx.session;
  const char* a = alias_of(k);
  if (!may_delete(cx, k)) return;
  s.delete_record(a);
  s.unlock(a);
  s.skip(1, a);
  if (s.eof(a)) s.go_bottom(a);
}

bool may_change_code(Context& cx, Kind k) {
  store::Session& s = *cx.session;
  const char* a = alias_of(k);
  return s.area_of(a) && !s.eof(a) && blank(trade::val(s, a, "data_opr")) &&
         blank(trade::val(s, a, "system_opr")) && has_rights(cx, "ADO");
}

bool change_code(Context& cx, Kind k, double code) {
  store::Session& s = *cx.session;
  const char* a = alias_of(k);
  if (code <= 0 || !s.area_of(a) || s.eof(a)) return false;
  bool ok = false;
  {
    // Looked for and written under the file's lock: another station giving
    // the same code meanwhile would make two contractors of one code.
    trade::FileLock lock(s, a);
    // The lock comes first, then the search, then the write; a failed step stops the rest. The
    // search also finds the current record itself, so giving a contractor the code it already has
    // is refused.
    ok = lock.held() && !holds_code(s, a, code, true) && s.replace(a, {{"kod", Value(code, 0)}});
  }
  s.unlock(a);
  if (store::WorkArea* wa = s.area(s.area_of(a))) s.set_order(*wa, 1);
  return ok;
}

int check_file(Context& cx, Kind k, double shown) {
  store::Session& s = *cx.session;
  const char* a = alias_of(k);
  store::WorkArea* wa = s.area(s.area_of(a));
  if (!wa) return 0;
  int dropped = 0;
  std::set<double> seen;
  // In record order the lowest record number of equal codes is met first and stays: codes 7, 9, 7
  // lose the third record and give 1. A record marked here keeps its old nip_0.
  s.set_order(*wa, 0);
  s.scan(*wa, [&] {
    const double code = trade::num(s, a, "kod");
    if (!seen.insert(code).second) {
      s.delete_record(a);
      ++dropped;
    } else {
      s.replace(a, {{"nip_0", Value(shell::lib::cnv_nip(trade::txt(s, a, "nip")))}});
    }
    s.unlock(a);
    return true;
  });
  s.set_order(*wa, 1);
  // The scan has moved the file, so the code shown is sought again; when it is not found the file
  // goes to its top.
  if (!s.seek(*wa, Value(code_key(shown)))) s.go_top(a);
  return dropped;
}

HeaderVerdict judge_header(Context& cx, Kind k, double rekord) {
  store::Session& s = *cx.session;
  const char* h = k == Kind::Customers ? "FAKT" : "DOST";
  if (!s.area_of(h) || rekord < 1 || rekord > s.reccount(h)) return HeaderVerdict::Missing;
  store::AreaGuard keep(s);
  s.go(static_cast<uint32_t>(rekord), h);
  const double mag = trade::num(s, h, "magazyn");
  if (mag != trade::var_num(cx, "mag_akt", 1)) return HeaderVerdict::OtherWarehouse;
  const double ne = trade::num(s, h, "num_ewid");
  const Value data = trade::val(s, h, "data");
  const Value time_rej = trade::val(s, h, "time_rej");
  // Number, date and registration time together identify a document, in REJ as in the header file.
  auto same = [&](const char* alias) {
    return trade::num(s, alias, "num_ewid") == ne && trade::val(s, alias, "data") == data &&
           trade::val(s, alias, "time_rej") == time_rej;
  };
  bool registered = false;
  if (store::WorkArea* rej = shell::lib::open_area(s, "REJ")) {
    shell::lib::RecordGuard back(s, "REJ");
    shell::lib::OrderGuard order(s, *rej, 2);
    // The seek needs number and date together, but the walk goes on while the number alone is the
    // same, and same() then settles date and time.
    if (order.ok() && s.seek(*rej, Value(text::str(ne, 6) + text::dtoc(data.date()))))
      for (; !s.eof("REJ") && !registered && trade::num(s, "REJ", "num_ewid") == ne;
           s.skip(1, "REJ"))
        registered = same("REJ");
  }
  if (!registered) return HeaderVerdict::Removable;
  // The header counts itself, so 1 means it stands alone and 2 that it has a double in the same
  // warehouse, which makes it removable although registered. The scan stops at the second, as
  // further ones change nothing.
  int twins = 0;
  store::WorkArea* wa = s.area(s.area_of(h));
  shell::lib::RecordGuard back(s, h);
  s.scan(*wa, [&] {
    if (trade::num(s, h, "magazyn") == mag && same(h)) ++twins;
    return twins < 2;
  });
  return twins > 1 ? HeaderVerdict::Removable : HeaderVerdict::Registered;
}

bool remove_header(Context& cx, Kind k, double rekord) {
  const char* refused = "Brak zgody na operację...";
  switch (judge_header(cx, k, rekord)) {
    case HeaderVerdict::Missing:
      return false;
    case HeaderVerdict::OtherWarehouse:
      if (cx.dialogs)
        cx.dialogs->tell("Nic z tego, to jest dokument z innego magazynu...", refused, 4);
      return false;
    case HeaderVerdict::Registered:
      if (cx.dialogs)
        cx.dialogs->tell("Nic z tego, skorzystaj z opcji w archiwum dokumentów...", refused, 4);
      return false;
    case HeaderVerdict::Removable:
      break;
  }
  // With no dialogs the question cannot be asked, and nothing is deleted.
  if (!cx.dialogs ||
      !cx.dialogs->ask_yes_no("Czy rzeczywiście chcesz usunąć ten zapis z rejestru faktur?",
                              "Przemyśl dokładnie to co robisz..."))
    return false;
  store::Session& s = *cx.session;
  const char* h = k == Kind::Customers ? "FAKT" : "DOST";
  shell::lib::RecordGuard back(s, h);
  // delete_record acts on the current record, so the header is gone to by number again after the
  // question.
  s.go(static_cast<uint32_t>(rekord), h);
  const bool ok = s.delete_record(h);
  s.unlock(h);
  return ok;
}

}  // namespace qel::contractors
