/*
 * Runs one operation entry from opening to printout. load copies the work order's lines into the
 * ROB_WP cursor, set_quantity keeps cursor and memory in step, and register_entry checks rights,
 * target, quantities and limits before it asks and calls rej_qorv. Printing is refused until that
 * has succeeded. lines_, records_ and the cursor run in parallel: line i goes with records_[i] and
 * cursor record i + 1, so none of them may be sorted or thinned alone.
 */
#include "production/entry/operation_entry.h"

#include "catalogue/picker/picker_work_cursor.h"
#include "data/catalogue/catalogue.h"
#include "data/errors/messages.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "production/register/work_register.h"
#include "shell/lib/areas.h"
#include "shell/lib/not_built.h"
#include "trade/documents/duplicates.h"
#include "trade/trade_env.h"

namespace qel::production {
namespace {

using trade::num;
using trade::txt;

constexpr OperationKind kKinds[] = {
    {"PT", "POTWIERDZENIE ZAMÓWIENIA", "il_pot"},
    {"PZ", "PRZYJĘCIE DO MAGAZYNU BAZOWEGO", "il_pz"},
    {"WD", "WYDANIE DO MAGAZYNU WIRTUALNEGO", "il_wyd"},
    {"ZW", "ZWROT Z MAGAZYNU WIRTUALNEGO", "il_zwr"},
    {"M1", "PRZESUNIĘCIE TYP 1", "il_mm1"},
    {"M2", "PRZESUNIĘCIE TYP 2", "il_mm2"},
    {"RW", "ZUŻYCIE MATERIAŁU", "il_zab"},
};
constexpr const char* kTitle = "Nic z tego";
constexpr const char* kPrintTable = "ROB";

void tell(Context& cx, const std::string& text, const std::string& title) {
  if (cx.dialogs) cx.dialogs->tell(text, title);
}

bool has_letter(Context& cx, char c) {
  return trade::var_text(cx, "has_status").find(c) != std::string::npos;
}

// The kind's limit on a quantity against the line as stored now.
bool within_limit(const std::string& tp, double q, store::Session& s) {
  // A positive quantity may use up what is left, a negative one may take back what was booked:
  // with il_zam 10 and il_pot 4, PT accepts from -4 to 6. The difference is rounded because 0.3 -
  // 0.1 falls just under 0.2 in binary and would refuse a valid 0.2. Kinds other than PT and ZW
  // have no limit here.
  auto f = [&](const char* n) { return num(s, "ZLP", n); };
  if (tp == "PT") return q > 0 ? q <= text::r3(f("il_zam") - f("il_pot")) : -q <= f("il_pot");
  if (tp == "ZW") return q > 0 ? q <= text::r3(f("il_wyd") - f("il_zwr")) : -q <= f("il_zwr");
  return true;
}

}  // namespace

const OperationKind* operation_kind(const std::string& tp) {
  // The result points into the constant table, so it stays valid for the whole run; null means an
  // unknown kind.
  for (const OperationKind& k : kKinds)
    if (tp == k.tp) return &k;
  return nullptr;
}

bool entry_allowed(Context& cx, const std::string& tp) {
  // The letters are looked for anywhere in has_status. A user holding both "S" and "R" may enter
  // RW and nothing else.
  if (tp == "RW" && !has_letter(cx, 'S')) {
    tell(cx, "Wymagany poziom uprawnień 'S'...", "Brak dostępu...");
    return false;
  }
  if (tp != "RW" && has_letter(cx, 'R')) {
    tell(cx, "Uprawnienia 'R' pozwalają tylko na zużycie materiału...", "Brak dostępu...");
    return false;
  }
  return true;
}

// kind_ is looked up from the member tp_, which is declared and filled before it; the parameter
// has been moved from by then. An unknown kind skips load, so the entry has no lines.
OperationEntry::OperationEntry(Context& cx, std::string tp)
    : cx_(cx), tp_(std::move(tp)), kind_(operation_kind(tp_)) {
  if (!kind_) {
    data::blokada(cx_);
    return;
  }
  load();
}

std::string OperationEntry::title() const {
  if (!kind_) return {};
  return std::string(kind_->title) + "   Zlecenie nr." + text::str(nrw_, 6) +
         " z dnia: " + text::dtoc(dtw_);
}

void OperationEntry::load() {
  store::Session& s = *cx_.session;
  store::AreaGuard guard(s);
  store::WorkArea* zlp = s.area("ZLP");
  if (!zlp) return;
  if (!s.eof("ZLP")) {
    nrw_ = num(s, "ZLP", "num_qorv");
    const Value d = trade::val(s, "ZLP", "dat_qorv");
    dtw_ = d.is_date() ? d.date() : Date();
  }
  const store::Structure fields = zlp->table->fields();
  if (!catalogue::make_cursor(cx_, kOperationCursor, fields)) return;
  // The scan below walks the whole table, and this guard keeps the caller's row in ZLC_PART.
  shell::lib::RecordGuard keep(s, "ZLP");
  for (s.go_top("ZLP"); !s.eof("ZLP"); s.skip(1, "ZLP")) {
    if (num(s, "ZLP", "num_qorv") != nrw_ || trade::val(s, "ZLP", "dat_qorv").date() != dtw_)
      continue;
    const uint32_t rec = s.recno("ZLP");
    // Written before the copy is taken, so the cursor row also carries its source record number
    // and a quantity of 0.
    s.replace("ZLP", {{"rekord", Value(static_cast<double>(rec), 0)}, {"ilosc", Value(0, 3)}});
    store::Fields copy;
    for (const store::FieldDef& f : fields) copy.emplace_back(f.name, trade::val(s, "ZLP", f.name));
    s.select(kOperationCursor);
    if (!s.append_blank(kOperationCursor) || !s.replace(kOperationCursor, copy)) continue;
    EntryLine l;
    l.indeks = num(s, "ZLP", "indeks");
    for (size_t i = 0; i < kLineQuantities.size(); ++i) l.il[i] = num(s, "ZLP", kLineQuantities[i]);
    // Both lists grow together, and only after the cursor row was written.
    lines_.push_back(l);
    records_.push_back(rec);
  }
  // The names are filled in afterwards from CN; a line whose index is not found there keeps them
  // blank.
  for (EntryLine& l : lines_) {
    if (!trade::seek_index(s, "CN", l.indeks)) continue;
    l.kod_prod = txt(s, "CN", "kod_prod");
    l.nazwa = txt(s, "CN", "nazwa");
    l.jedn_miary = txt(s, "CN", "jedn_miary");
  }
  s.go_top(kOperationCursor);
}

void OperationEntry::set_quantity(size_t i, double q) {
  if (i >= lines_.size()) return;
  store::Session& s = *cx_.session;
  // Memory and cursor get the same rounded value, 1.23456 becoming 1.235. Limits are not tested
  // here but at registration.
  lines_[i].ilosc = text::r3(q);
  if (s.go(static_cast<uint32_t>(i + 1), kOperationCursor))
    s.replace(kOperationCursor, {{"ilosc", Value(lines_[i].ilosc, 3)}});
}

bool OperationEntry::pick_target(double& nrw, Date& dtw) {
  // Cleared first, so that a 0 afterwards means nothing was chosen and not an older choice. In
  // that case nrw and dtw keep the caller's values.
  trade::set_var(cx_, "glob_odb", Value(0));
  trade::set_var(cx_, "glob_data", Value(Date()));
  shell::lib::run_or_tell(cx_, "znajdz_zlec", {Value("W")});
  const double chosen = trade::var_num(cx_, "glob_odb");
  if (chosen == 0) return false;
  nrw = chosen;
  const Value d = cx_.vars->get("glob_data");
  dtw = d.is_date() ? d.date() : Date();
  return true;
}

// Marks the rows whose quantity breaks the kind's limit; true when none does.
bool OperationEntry::check() {
  store::Session& s = *cx_.session;
  shell::lib::RecordGuard keep(s, "ZLP");
  bool ok = true;
  // The loop goes on after a bad line, so one attempt marks them all.
  for (size_t i = 0; i < lines_.size(); ++i) {
    EntryLine& l = lines_[i];
    l.bad = false;
    if (l.ilosc != 0 && s.go(records_[i], "ZLP")) {
      // The stored quantities may have changed since load, so the record is read again before the
      // limit is tested.
      s.refresh_record("ZLP");
      l.bad = !within_limit(tp_, l.ilosc, s);
    }
    if (s.go(static_cast<uint32_t>(i + 1), kOperationCursor))
      s.replace(kOperationCursor, {{"pole_ok", Value(l.bad ? "X" : "")}});
    ok = ok && !l.bad;
  }
  return ok;
}

EntryOutcome OperationEntry::register_entry(const EntryHeader& h) {
  // The destructor flushes the session on every way out of this function, refusals included.
  struct Flush {
    store::Session& s;
    ~Flush() { s.flush(); }
  } flush{*cx_.session};
  // A document already registered is not registered a second time from the same entry.
  if (!kind_ || registered_) return EntryOutcome::NotRegistered;
  if (!entry_allowed(cx_, tp_)) return EntryOutcome::NoRight;
  const bool m1 = tp_ == "M1";
  if (m1 && h.zlec1 == 0) {
    tell(cx_, "Musisz wskazać zlecenie, na które następuje przesunięcie", kTitle);
    return EntryOutcome::NoTarget;
  }
  bool any = false;
  // Negative quantities count as entered.
  for (const EntryLine& l : lines_) any = any || l.ilosc != 0;
  if (!any) {
    tell(cx_, "Nie wprowadziłeś żadnych ilości", kTitle);
    return EntryOutcome::NoQuantities;
  }
  if (!check()) {
    tell(cx_, "Wprowadziłeś nieprawidłowe ilości, zaznaczyłem gdzie, popraw",
         "Dokument zawiera błędy merytoryczne...");
    return EntryOutcome::Refused;
  }
  if (!cx_.dialogs || !cx_.dialogs->ask_yes_no("Rejestrować dokument?", "Dane formalnie poprawne"))
    return EntryOutcome::Declined;
  RegisterCall c;
  c.tp = tp_;
  c.dat = h.data;
  c.dok = h.dok;
  c.zdat = h.z_dnia;
  c.ops = h.opis;
  c.nrw = nrw_;
  c.dtw = dtw_;
  // The target order is passed on for M1 alone; for other kinds zlec1 and dat1 in the header are
  // ignored.
  if (m1) {
    c.nrw2 = h.zlec1;
    c.dtw2 = h.dat1;
  }
  // On failure registered_ stays false and the quantities are kept, so the same entry can be tried
  // again.
  if (!rej_qorv(cx_, c)) {
    tell(cx_, "Dokument nie został zarejestrowany, spróbuj ponownie za chwilę...", kTitle);
    return EntryOutcome::NotRegistered;
  }
  registered_ = true;
  return EntryOutcome::Registered;
}

bool OperationEntry::print() {
  if (!registered_) return false;
  if (tp_ != "PZ" && tp_ != "RW") return druk_qorv(cx_);
  store::Session& s = *cx_.session;
  store::AreaGuard guard(s);
  // Number, date and time in these variables identify the document in REJ. They are read at print
  // time, and a value of the wrong type becomes an empty date or time.
  const double ne = trade::var_num(cx_, "glob_ne");
  const Value dv = cx_.vars->get("glob_data"), tv = cx_.vars->get("glob_tm");
  const Date dt = dv.is_date() ? dv.date() : Date();
  const DateTime tm = tv.is_datetime() ? tv.datetime() : DateTime();
  // The parts are joined in this order to form the key for tag 2, with the number padded to six
  // places: 57 becomes "    57".
  if (!trade::seek_in(s, "REJ", 2, Value(text::str(ne, 6) + text::dtoc(dt) + text::ttoc(tm))))
    return false;
  // The lines go to a cursor of this process, never to a file another
  // station or a second window of the same login could share.
  const store::Structure layout = data::structure_of("DOKUMENT");
  // The cursor takes the structure of DOKUMENT; an empty structure means there is nothing to build
  // it from.
  if (layout.empty() || !catalogue::make_cursor(cx_, kPrintTable, layout)) {
    tell(cx_, "Nie udało się...", "");
    return false;
  }
  trade::get_buf(cx_);
  trade::set_var(cx_, "org", Value(false));
  trade::dr_dupl(cx_, text::alltrim(txt(s, "REJ", "rodzaj")));
  // ROB is needed only while the duplicate is printed, so the alias is freed for the next
  // printout.
  catalogue::close_alias(cx_, kPrintTable);
  return true;
}

}  // namespace qel::production
