#include "archive/admin_edits.h"

#include <vector>

#include "archive/arch_dok.h"
#include "archive/archive_entry.h"
#include "archive/no_filter.h"
#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/not_built.h"
#include "shell/users/tak_nie_window.h"
#include "trade/trade_env.h"

namespace qel::archive {

using store::KeepPlace;

using trade::num;
using trade::txt;
using trade::val;

namespace {

const char* const kSilly = "ROBISZ COŚ GŁUPIEGO!!!";

bool right(Context& cx, char letter) {
  return trade::var_text(cx, "has_status").find(letter) != std::string::npos;
}

bool position44(Context& cx) {
  return text::substr(trade::var_text(cx, "std_param"), 43, 1) == "1";
}

// The confirmation-code dialog with the installation's code for corrections.
bool code_given(Context& cx, const std::string& caption) {
  trade::set_var(cx, "glob_tak", Value(false));
  shell::lib::run_or_tell(cx, "tak_nie",
                          {Value(caption), Value(shell::users::confirmation_code(
                                               cx, shell::users::Guard::Corrections))});
  return trade::var_flag(cx, "glob_tak");
}

bool write(store::Session& s, const char* alias, const trade::Fields& f) {
  trade::RecordLock lock(s, alias);
  return lock.held() && s.replace(alias, f);
}

struct Identity {
  double ne = 0;
  Date dt;
  DateTime tm;
  std::string kind;
};

Identity current(store::Session& s) {
  return {num(s, "REJ", "num_ewid"), val(s, "REJ", "data").date(),
          val(s, "REJ", "time_rej").datetime(), txt(s, "REJ", "rodzaj")};
}

std::string header_key(Context& cx, const Identity& id) {
  return text::str(trade::var_num(cx, "mag_akt", 1), 2) + text::str(id.ne, 6) + text::dtoc(id.dt) +
         text::ttoc(id.tm);
}

// Every record of the identity in a header table (tag 4) or the lines (tag 4).
std::vector<uint32_t> records_of(Context& cx, const char* alias, const Identity& id) {
  store::Session& s = *cx.session;
  std::vector<uint32_t> out;
  if (!trade::is_open(s, alias)) return out;
  const bool lines = std::string(alias) == "OBR";
  const std::string key =
      lines ? text::str(id.ne, 6) + text::dtoc(id.dt) + text::ttoc(id.tm) : header_key(cx, id);
  KeepPlace keep(s, alias);
  if (!trade::seek_in(s, alias, 4, Value(key))) return out;
  for (; !s.eof(alias); s.skip(1, alias)) {
    if (num(s, alias, "num_ewid") != id.ne || val(s, alias, "data").date() != id.dt ||
        val(s, alias, "time_rej").datetime() != id.tm)
      break;
    out.push_back(s.recno(alias));
  }
  return out;
}

void write_all(Context& cx, const char* alias, const std::vector<uint32_t>& recs,
               const trade::Fields& f) {
  store::Session& s = *cx.session;
  KeepPlace keep(s, alias);
  for (uint32_t r : recs) {
    s.go(r, alias);
    write(s, alias, f);
  }
}

bool sales(const std::string& kind) {
  return text::left(kind, 1) == "F";
}
bool sales_or_n(const std::string& kind) {
  return sales(kind) || text::left(kind, 1) == "N";
}

struct Rule {
  EntryField field;
  bool not44;
  const char* rights;  // every letter needed
  const char* question;
  const char* title;
  const char* code;  // nullptr: no code dialog
};

const Rule kRules[] = {
    {EntryField::Data, true, "A", "Czy na pewno chcesz zmienić datę?!", kSilly,
     "Zmiana daty dokumentu"},
    {EntryField::Faktura, true, "A", "Czy na pewno chcesz zmienić ten numer?!", kSilly,
     "Zmiana numeru numeru dokumentu"},
    {EntryField::Ktr, true, "A", "Czy na pewno chcesz zmienić nabywcę?!", kSilly, "Zmiana nabywcy"},
    {EntryField::Termin, true, "A", "Czy na pewno chcesz zmienić termin?!", kSilly,
     "Zmiana terminu płatności"},
    {EntryField::Dok, false, "D", "Czy na pewno chcesz zmienić dokument źródłowy?!", kSilly,
     "Zmiana dokumentu źródłowego"},
    {EntryField::ZDnia, false, "A", "Czy na pewno chcesz zmienić datę?!", kSilly,
     "Zmiana daty dokumentu źródłowego"},
    {EntryField::DataS, false, "A", "Czy na pewno chcesz zmienić datę?!", kSilly,
     "Zmiana daty sprzedaży"},
    {EntryField::Uwagi, false, "D", "Czy na pewno chcesz zmienić uwagi?!", kSilly, nullptr},
    {EntryField::Pds, false, "D", "Czy na pewno chcesz zmienić przyczynę korekty?!", kSilly,
     nullptr},
    {EntryField::Kontr, false, "A", "Czy na pewno chcesz zmienić kontrakt?!",
     "Pewnie wiesz co robisz...", nullptr},
    {EntryField::Rodzaj, false, "AO", "Czy na pewno chcesz zmienić rodzaj dokumentu?!",
     "ROBISZ COŚ BARDZO GŁUPIEGO!!!", "Zmiana numeru rodzaju dokumentu"},
};

}  // namespace

bool unlock_field(Context& cx, const Archive& a, EntryField f) {
  store::Session& s = *cx.session;
  if (s.eof("REJ")) return false;
  const std::string kind = txt(s, "REJ", "rodzaj");
  for (const Rule& r : kRules) {
    if (r.field != f) continue;
    if (r.not44 && position44(cx)) return false;
    for (const char* l = r.rights; *l; ++l)
      if (!right(cx, *l)) return false;
    if (f == EntryField::Uwagi && !(kind == "FV" || kind == "FR" || kind == "NV" || kind == "NR"))
      return false;
    (void)a;
    if (!cx.dialogs->ask_yes_no(r.question, r.title)) return false;
    const bool needs_code = r.code && !(f == EntryField::Ktr && kind == "RW");
    return !needs_code || code_given(cx, r.code);
  }
  return false;
}

bool write_field(Context& cx, Archive& a, EntryField f, const Value& v) {
  DeletedSeen seen(cx, a.deleted_seen());
  store::Session& s = *cx.session;
  if (s.eof("REJ")) return false;
  const Identity id = current(s);
  const std::vector<uint32_t> fakt = records_of(cx, "FAKT", id), dost = records_of(cx, "DOST", id);
  auto first = [](const std::vector<uint32_t>& v) {
    return v.empty() ? std::vector<uint32_t>{} : std::vector<uint32_t>{v.front()};
  };
  switch (f) {
    case EntryField::Data: {
      const Value d(v.date());
      const std::vector<uint32_t> lines = records_of(cx, "OBR", id);
      write(s, "REJ", {{"data", d}});
      if (sales_or_n(id.kind)) write_all(cx, "FAKT", first(fakt), {{"data", d}, {"data_s", d}});
      if (is_purchase_kind(id.kind)) write_all(cx, "DOST", first(dost), {{"data", d}});
      write_all(cx, "OBR", lines, {{"data", d}});
      // The corrections naming the document follow it to its new date.
      KeepPlace keep(s, "REJ");
      NoFilter all(s, "REJ");
      const std::string key = text::str(id.ne, 6) + text::dtoc(id.dt) + text::ttoc14(id.tm);
      std::vector<uint32_t> kor;
      if (trade::seek_in(s, "REJ", 3, Value(key)))
        for (; !s.eof("REJ"); s.skip(1, "REJ")) {
          if (num(s, "REJ", "invoice_ne") != id.ne || val(s, "REJ", "invoice_dt").date() != id.dt ||
              text::alltrim(txt(s, "REJ", "invoice_nr")) != text::ttoc14(id.tm))
            break;
          kor.push_back(s.recno("REJ"));
        }
      write_all(cx, "REJ", kor, {{"invoice_dt", d}});
      return true;
    }
    case EntryField::Faktura:
      return write(s, "REJ", {{"dokument", Value(v.text())}});
    case EntryField::Ktr: {
      const Value k(v.number(), 0);
      write(s, "REJ", {{"kontrahent", k}});
      if (sales(id.kind))
        write_all(cx, "FAKT", first(fakt), {{"platnik", k}, {"odbiorca", k}, {"nabywca", k}});
      if (id.kind == "PZ") write_all(cx, "DOST", first(dost), {{"dostawca", k}});
      write_all(cx, "OBR", records_of(cx, "OBR", id), {{"kontrahent", k}});
      return true;
    }
    case EntryField::Termin: {
      const Value d(v.date());
      // The sales header of NV and NR takes it too, as of FV and FR.
      if (sales_or_n(id.kind)) {
        write_all(cx, "FAKT", first(fakt), {{"termin", d}});
        return true;
      }
      if (id.kind == "PZ") {
        write_all(cx, "DOST", first(dost), {{"termin", d}});
        return true;
      }
      return false;
    }
    case EntryField::Dok:
      write(s, "REJ", {{"dokument_k", Value(v.text())}});
      if (id.kind == "PZ") write_all(cx, "DOST", first(dost), {{"dokument", Value(v.text())}});
      return true;
    case EntryField::ZDnia:
      write(s, "REJ", {{"z_dnia", Value(v.date())}});
      if (id.kind == "PZ") write_all(cx, "DOST", first(dost), {{"z_dnia", Value(v.date())}});
      return true;
    case EntryField::DataS:
      if (!sales_or_n(id.kind)) return false;
      write_all(cx, "FAKT", first(fakt), {{"data_s", Value(v.date())}});
      return true;
    case EntryField::Uwagi:
      write_all(cx, "FAKT", first(fakt), {{"uwagi", Value(v.text())}});
      return true;
    case EntryField::Pds:
      if (!sales_or_n(id.kind)) return false;
      write_all(cx, "FAKT", first(fakt), {{"podstawa", Value(text::left(v.text(), 100))}});
      return true;
    case EntryField::Kontr:
      write(s, "REJ", {{"kontr_kat", Value(v.text())}});
      if (id.kind == "FV" || id.kind == "FR")
        write_all(cx, "FAKT", first(fakt), {{"kontr_kat", Value(v.text())}});
      return true;
    case EntryField::Rodzaj: {
      const std::string k = text::upper(text::alltrim(v.text()));
      bool known = false;
      for (const char* x : {"PZ", "PW", "RW", "MM", "KM", "FR", "FV"}) known = known || k == x;
      if (!known) return false;
      write(s, "REJ", {{"rodzaj", Value(k)}});
      write_all(cx, "OBR", records_of(cx, "OBR", id), {{"rodzaj", Value(k)}});
      if (sales(k)) write_all(cx, "FAKT", first(fakt), {{"rodzaj", Value(text::substr(k, 1, 1))}});
      return true;
    }
  }
  return false;
}

std::string next_payment(const std::string& letter) {
  static const std::pair<const char*, const char*> kCycle[] = {
      {"G", "P"}, {"P", "T"}, {"T", "R"}, {"R", "K"}, {"K", "A"}};
  for (auto [from, to] : kCycle)
    if (text::left(letter, 1) == from) return to;
  return "G";
}

bool change_payment(Context& cx, Archive& a) {
  DeletedSeen seen(cx, a.deleted_seen());
  store::Session& s = *cx.session;
  if (s.eof("REJ") || position44(cx)) return false;
  const Identity id = current(s);
  if (id.kind != "PZ" && id.kind != "FV" && id.kind != "FR") return false;
  const char* alias = id.kind == "PZ" ? "DOST" : "FAKT";
  const std::vector<uint32_t> h = records_of(cx, alias, id);
  if (h.empty() || !right(cx, 'A')) return false;
  KeepPlace keep(s, alias);
  s.go(h.front(), alias);
  const std::string next = next_payment(txt(s, alias, "platnosc"));
  static const std::pair<const char*, const char*> kNames[] = {
      {"G", "gotówka"},  {"P", "przelew"},    {"T", "karta"},
      {"R", "pobranie"}, {"K", "kompensata"}, {"A", "akredytywa"}};
  std::string name;
  for (auto [l, n] : kNames)
    if (next == l) name = n;
  if (!cx.dialogs->ask_yes_no("Zmienić na '" + name + "' >", "Zmiana formy płatności"))
    return false;
  const bool ok = write(s, alias, {{"platnosc", Value(next)}});
  s.flush();
  return ok;
}

bool set_fiscal(Context& cx, Archive& a, bool on) {
  store::Session& s = *cx.session;
  if (!right(cx, 'A') || !right(cx, 'D') || a.header_recno() == 0) return false;
  KeepPlace keep(s, "FAKT");
  s.go(a.header_recno(), "FAKT");
  return write(s, "FAKT", {{"stat_fisk", Value(on ? "F" : "")}});
}

bool set_left_out(Context& cx, Archive& a, bool on) {
  DeletedSeen seen(cx, a.deleted_seen());
  store::Session& s = *cx.session;
  if (!right(cx, 'D') || !right(cx, 'K') || s.eof("REJ")) return false;
  const Identity id = current(s);
  const char* alias = sales_or_n(id.kind) ? "FAKT" : is_purchase_kind(id.kind) ? "DOST" : nullptr;
  if (!alias) return false;
  const std::vector<uint32_t> h = records_of(cx, alias, id);
  if (h.empty()) return false;
  write_all(cx, alias, {h.front()}, {{"rejestr", Value(on ? "N" : "")}});
  return true;
}

bool resync_cost(Context& cx, Archive& a) {
  store::Session& s = *cx.session;
  if (s.eof("REJ") || !right(cx, 'O')) return false;
  if (trade::r3(num(s, "REJ", "wart_z")) == trade::r3(a.line_cost_sum())) return false;
  if (!cx.dialogs->ask_yes_no("Czy na pewno wiesz co robisz?", "Operacja podejrzana..."))
    return false;
  return write(s, "REJ", {{"wart_z", Value(a.line_cost_sum(), 3)}});
}

bool set_cost(Context& cx, Archive& a, double value) {
  (void)a;
  store::Session& s = *cx.session;
  if (s.eof("REJ") || trade::var_text(cx, "has_status").find("DELVO") == std::string::npos)
    return false;
  const bool ok = write(s, "REJ", {{"wart_z", Value(value, 3)}});
  s.flush();
  return ok;
}

bool delete_or_recall(Context& cx, Archive& a) {
  DeletedSeen seen(cx, a.deleted_seen());
  store::Session& s = *cx.session;
  if (s.eof("REJ") || position44(cx) || !right(cx, 'A')) return false;
  const bool deleted = s.deleted("REJ");
  if (deleted) {
    if (!cx.dialogs->ask_yes_no("Czy chcesz przywrócić ten dokument?", kSilly)) return false;
  } else if (!cx.dialogs->ask_yes_no("Czy na pewno chcesz usunąć tę fakturę?!", kSilly) ||
             !code_given(cx, "Kasowanie dokumentu")) {
    return false;
  }
  const Identity id = current(s);
  auto mark = [&](const char* alias, const std::vector<uint32_t>& recs) {
    KeepPlace keep(s, alias);
    for (uint32_t r : recs) {
      s.go(r, alias);
      // Only what the deletion marked is recalled: all of the identity, as it marked.
      if (deleted ? !s.deleted(alias) : s.deleted(alias)) continue;
      trade::RecordLock lock(s, alias);
      if (lock.held()) deleted ? s.recall(alias) : s.delete_record(alias);
    }
  };
  {
    trade::RecordLock lock(s, "REJ");
    if (!lock.held()) return false;
    deleted ? s.recall("REJ") : s.delete_record("REJ");
  }
  mark("OBR", records_of(cx, "OBR", id));
  bool has_sales = false;
  for (const char* k : {"FV", "FR", "NV", "NR", "FE", "FO"}) has_sales = has_sales || id.kind == k;
  if (has_sales) mark("FAKT", records_of(cx, "FAKT", id));
  if (id.kind == "PZ") mark("DOST", records_of(cx, "DOST", id));
  if (!deleted)
    cx.dialogs->tell(
        "Skasowana, teraz pamiętaj o ewentualnej 'dziurze' w numeracji, pozbądź się jej...",
        "STAŁO SIĘ...");
  return true;
}

bool removal_shown(Context& cx) {
  store::Session& s = *cx.session;
  if (s.eof("REJ") || !right(cx, 'A')) return false;
  const std::string kind = txt(s, "REJ", "rodzaj");
  return (kind == "FV" || kind == "FR" || kind == "PZ" || kind == "ZW") &&
         text::left(txt(s, "REJ", "dokument"), 12) == "dop.automat.";
}

bool remove_automatic(Context& cx, Archive& a) {
  DeletedSeen seen(cx, a.deleted_seen());
  store::Session& s = *cx.session;
  if (!removal_shown(cx)) return false;
  const Identity id = current(s);
  if (!records_of(cx, "OBR", id).empty()) {
    cx.dialogs->tell("Ten dokument ma obroty...", "Nic z tego...", 4);
    return false;
  }
  const char* alias = id.kind == "PZ" ? "DOST" : id.kind == "ZW" ? nullptr : "FAKT";
  {
    trade::RecordLock lock(s, "REJ");
    if (!lock.held()) return false;
    s.delete_record("REJ");
  }
  if (alias) {
    KeepPlace keep(s, alias);
    for (uint32_t r : records_of(cx, alias, id)) {
      s.go(r, alias);
      trade::RecordLock lock(s, alias);
      if (lock.held()) s.delete_record(alias);
    }
  }
  return true;
}

}  // namespace qel::archive
