/*
 * Proposes an index for a new product, prepares the form's starting values, looks up codes and
 * names while the user types, and finally checks and writes the record. The work goes through the
 * session's shared areas: CN for the catalogue, MG and DEW for prices, ODZ and DST for the
 * lookups. A proposed index is not reserved, so save_product() tests it at the start and again
 * while appending. The counter ind_fir is kept both as a variable and in a file of its own, and
 * carries the search on from one proposal to the next.
 */
#include "catalogue/picker/new_product.h"

#include <algorithm>

#include "catalogue/picker/picker_work_cursor.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/lib/lookups.h"
#include "shell/settings/folder_settings.h"
#include "trade/posting/new_record.h"
#include "trade/trade_env.h"

namespace qel::catalogue {
namespace {

using trade::num;
using trade::txt;

constexpr const char* kIndFirFile = "IND_FIR.MEM";

std::filesystem::path ind_fir_file(Context& cx) {
  const auto found = shell::settings::file_in(cx.data_dir(), kIndFirFile);
  // When no such file is found the plain name in the data folder is used, which is where the first
  // write creates it.
  return found.empty() ? cx.data_dir() / kIndFirFile : found;
}

// The file wins over the variable, and 1 is used when neither has a number, so the very first
// search starts at 2. Restoring into a store of its own keeps other names in the file out of the
// session's variables.
double read_ind_fir(Context& cx) {
  vars::VarStore one;
  std::error_code ec;
  const auto file = ind_fir_file(cx);
  if (std::filesystem::exists(file, ec) && one.restore(file)) {
    if (const Value* v = one.find("ind_fir"); v && v->is_number()) return v->number();
  }
  return trade::var_num(cx, "ind_fir", 1);
}

// Variable and file are written together, so the fallback in read_ind_fir() agrees with the file.
void write_ind_fir(Context& cx, double v) {
  trade::set_var(cx, "ind_fir", Value(v, 0));
  vars::VarStore one;
  one.declare("ind_fir", Value(v, 0));
  one.save(ind_fir_file(cx));
}

// The first index from `start` up to the last candidate without a record,
// walking tag 1 over the run of taken ones; nullopt when all are taken.
std::optional<double> first_free(store::Session& s, double start) {
  // Needs tag 1 active, which allocate_index() sets. When the seek succeeds, CN stands on `start`
  // and the walk goes on from the next record. With 101, 102, 102 and 104 taken and a start of
  // 101, the second 102 is passed over, 104 is beyond the expected 103, and 103 is returned.
  if (!trade::seek_index(s, "CN", start)) return start;
  double expected = start + 1;
  for (s.skip(1, "CN"); !s.eof("CN") && expected <= kLastCandidate; s.skip(1, "CN")) {
    const double ind = num(s, "CN", "indeks");
    if (ind < expected) continue;  // the same index twice
    if (ind > expected) break;
    ++expected;
  }
  // Reached with the whole range up to kLastCandidate taken; running into end of file earlier
  // still gives a free index, the one after the last record.
  if (expected > kLastCandidate) return std::nullopt;
  return expected;
}

std::string uzup_part(const std::string& uzup, size_t from, size_t n) {
  // Padding to ten characters first makes a short or blank uzup yield blanks.
  return text::substr(text::pad_right(uzup, 10), from, n);
}

}  // namespace

// nullopt covers both a closed catalogue and one at end of file; callers rely on it before reading
// fields of CN.
std::optional<double> current_product(Context& cx) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "CN") || s.eof("CN")) return std::nullopt;
  return num(s, "CN", "indeks");
}

// Returns `shown` unchanged when CN is not open or the chosen option has no candidate left. The
// result is a proposal only and may be taken by the time of saving.
double allocate_index(Context& cx, Allocation option, std::optional<double> current, double shown) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  double out = shown;
  if (trade::is_open(s, "CN")) {
    store::WorkArea* cn = s.area("CN");
    shell::lib::RecordGuard keep(s, "CN");
    shell::lib::OrderGuard order(s, *cn, 1);
    if (option == Allocation::LastPlusOne) {
      s.go_bottom("CN");
      // An empty catalogue counts as last index 0, so the first product gets 1.
      const double last = s.eof("CN") ? 0 : num(s, "CN", "indeks");
      // An index has eight digits: past the last one the field keeps its value.
      if (last < 99999999) out = last + 1;
    } else if (option == Allocation::AboveCurrent) {
      // Current product 120 starts the search at 121, and no current product starts it at 1. The
      // cap keeps the start from passing kLastCandidate.
      const double start = (current ? std::min(*current, kLastCandidate - 1) : 0) + 1;
      if (start <= kLastCandidate) out = first_free(s, start).value_or(kLastCandidate);
    } else {
      // Held from reading the counter to writing it, so that the read, the search and the write
      // form one step.
      trade::FileLock lock(s, "CN");
      const double start = read_ind_fir(cx) + 1;
      double stop = start;
      if (start <= kLastCandidate) {
        const std::optional<double> free = first_free(s, start);
        out = free.value_or(kLastCandidate);
        // With no free index left the counter is put past the end, so later calls skip the search
        // and keep the shown value.
        stop = free.value_or(kLastCandidate + 1);
      }
      write_ind_fir(cx, stop);
    }
  }
  trade::set_var(cx, "z_ord", Value(1));
  return out;
}

NewProduct initial_form(Context& cx) {
  NewProduct f;
  store::Session& s = *cx.session;
  f.vat = trade::var_num(cx, "glob_vat_a", 23);
  // Without a current product only the main VAT rate is set and the rest keeps the defaults of
  // NewProduct.
  if (!current_product(cx)) return f;
  const std::string jm = text::alltrim(txt(s, "CN", "jedn_miary"));
  // A blank unit in the record does not replace the default one.
  if (!jm.empty()) f.jedn_miary = jm;
  f.vat = num(s, "CN", "vat");
  f.dostawca = num(s, "CN", "dostawca");
  f.grupa = uzup_part(txt(s, "CN", "uzup"), 2, 2);
  f.kategoria = text::alltrim(txt(s, "CN", "kat_tow"));
  return f;
}

void apply_template(Context& cx, NewProduct& f, bool ticked) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  // Clearing the tick and having no product to copy from are treated alike: the copied fields go
  // back to fixed defaults. The index, the info lines and the tick boxes are not touched in either
  // case.
  if (!ticked || !current_product(cx)) {
    f.nazwa.clear(), f.nazwa_brd.clear(), f.kod_prod.clear(), f.kod_dostaw.clear();
    f.pkwiu.clear();
    f.dostawca = 0;
    f.jedn_miary = "szt";
    f.vat = trade::var_num(cx, "glob_vat_a", 23);
    f.netto = f.brutto = 0;
    f.grupa = "00";
    f.kategoria = "01";
    f.gwar = 12;
    return;
  }
  auto t = [&](const char* n) { return text::rtrim(txt(s, "CN", n)); };
  f.nazwa = t("nazwa");
  f.nazwa_brd = t("nazwa_brd");
  f.kod_prod = t("kod_prod");
  f.kod_dostaw = t("kod_dostaw");
  f.dostawca = num(s, "CN", "dostawca");
  f.jedn_miary = t("jedn_miary");
  f.vat = num(s, "CN", "vat");
  f.pkwiu = t("pkwiu");
  f.grupa = uzup_part(txt(s, "CN", "uzup"), 2, 2);
  f.kategoria = text::alltrim(txt(s, "CN", "kat_tow"));
  f.gwar = num(s, "CN", "gwar");
  // Zeroed before the lookup, so a product without a record in MG shows no price instead of the
  // one typed earlier.
  f.netto = f.brutto = 0;
  if (trade::is_open(s, "MG")) {
    shell::lib::RecordGuard keep(s, "MG");
    if (trade::seek_index(s, "MG", num(s, "CN", "indeks"))) {
      f.netto = num(s, "MG", "cenas");
      f.brutto = num(s, "MG", "cenab");
    }
  }
}

// Net 100 at rate 23 gives 123. Negative rates, which can stand for special entries in the VAT
// list, count as 0 and leave the amount as it is.
double gross_of(double net, double rate) {
  return trade::r2(net * (100 + std::max(rate, 0.0)) / 100);
}

double net_of(double gross, double rate) {
  // The inverse of gross_of(): 123 at rate 23 gives 100. The divisor is at least 100, so it cannot
  // be zero.
  return trade::r2(gross * 100 / (100 + std::max(rate, 0.0)));
}

// The cursor is created on first use and then reused, because the grid stays attached to it
// between keystrokes.
void build_code_list(Context& cx, const std::string& typed) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, kCodeList)) {
    make_cursor(cx, kCodeList,
                structure_of({"KOD_PROD,C,20", "NAZWA,C,50", "KOD_DOSTAW,C,20", "INDEKS,N,8"}));
  }
  // Emptied before the early return below, so clearing the code box clears the list as well.
  s.zap(kCodeList);
  const std::string t = text::upper(text::alltrim(typed));
  if (t.empty() || !trade::is_open(s, "CN")) return;
  {
    shell::lib::RecordGuard keep(s, "CN");
    store::WorkArea* cn = s.area("CN");
    shell::lib::OrderGuard order(s, *cn, 2);
    int rows = 0;
    if (s.seek(*cn, Value(t))) {
      for (; !s.eof("CN") && rows < kCodeListRows; s.skip(1, "CN")) {
        // The seek only finds the start of the run. Tag 2 keeps codes in order, so the first one
        // that does not begin with the typed text ends it: for "AB1", AB10 and AB12 are listed and
        // AB2 stops the loop.
        if (text::upper(txt(s, "CN", "kod_prod")).rfind(t, 0) != 0) break;
        if (!s.append_blank(kCodeList)) break;
        s.replace(kCodeList, {{"kod_prod", Value(txt(s, "CN", "kod_prod"))},
                              {"nazwa", Value(txt(s, "CN", "nazwa"))},
                              {"kod_dostaw", Value(txt(s, "CN", "kod_dostaw"))},
                              {"indeks", Value(num(s, "CN", "indeks"), 0)}});
        ++rows;
      }
    }
  }
  s.go_top(kCodeList);
}

std::string branch_text(Context& cx, const std::string& typed) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  const std::string t = text::upper(text::alltrim(typed));
  if (t.empty() || !trade::is_open(s, "ODZ")) return {};
  shell::lib::RecordGuard keep(s, "ODZ");
  if (!trade::seek_in(s, "ODZ", 1, Value(t))) return {};
  // Uses the code of the record found, not the typed text, so the user sees which product the
  // stock belongs to.
  const std::string code = text::alltrim(txt(s, "ODZ", "kod_prod"));
  return code + "  " + shell::lib::info_odz(cx, code, "TAK");
}

// Empty for code 0, for a closed DST and for an unknown supplier alike, so the caption is simply
// cleared.
std::string supplier_text(Context& cx, double code) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (code == 0 || !trade::is_open(s, "DST")) return {};
  shell::lib::RecordGuard keep(s, "DST");
  // The key is the number as text six wide, so 12 is sought with four blanks before it.
  if (!trade::seek_in(s, "DST", 1, Value(text::str(code, 6)))) return {};
  std::string out;
  for (int i = 1; i <= 4; ++i) {
    const std::string line = text::alltrim(txt(s, "DST", "nazwa_" + std::to_string(i)));
    if (i > 1) out += " ";
    out += line;
  }
  return out;
}

// Gives the spelling used in glob_vat_lista: 8 becomes 08, 23 stays 23, and a negative rate such
// as -1 is not padded.
std::string rate_entry(double rate) {
  if (rate < 0) return text::alltrim(text::str(rate, 2));
  return text::pad_left(text::alltrim(text::str(rate, 2)), 2, '0');
}

// Checks first, then questions, then the append, then the price. Refused means the data or the
// files did not allow it, Stopped that a question was not answered with yes. Up to the append
// nothing is written, so these exits leave no trace.
SaveOutcome save_product(Context& cx, const NewProduct& f) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  ui::DialogService* d = cx.dialogs.get();
  // With no dialog service the message is dropped but the refusal stands; the questions further
  // down then count as answered "no".
  auto refuse = [&](const char* msg, const char* title, std::string focus) {
    if (d) d->tell(msg, title);
    return SaveOutcome{SaveStep::Refused, std::move(focus)};
  };
  if (!trade::is_open(s, "CN")) return {SaveStep::Refused, ""};
  // Used three times: before the other checks, inside the append, and afterwards to find out why
  // the append gave nothing.
  auto taken = [&] {
    shell::lib::RecordGuard keep(s, "CN");
    store::WorkArea* cn = s.area("CN");
    shell::lib::OrderGuard order(s, *cn, 1);
    return s.seek(*cn, Value(text::str(f.indeks, 8)));
  };
  constexpr const char* kTaken = "Ten indeks jest już zajęty, podaj jakiś inny...";
  if (f.indeks <= 0 || taken()) return refuse(kTaken, "Nic z tego...", "");
  if (text::alltrim(f.nazwa).empty())
    return refuse("Podaj nazwę nowego towaru...", "Zbyt mało danych", "nazwa");
  const std::string code = text::alltrim(f.kod_prod);
  if (code.empty())
    return refuse("Podaj oznaczenie nowego towaru...", "Zbyt mało danych", "kod_prod");
  if (text::alltrim(f.jedn_miary).empty())
    return refuse("Podaj jednostkę miary...", "Zbyt mało danych", "jedn_miary");
  const std::string rate = rate_entry(f.vat);
  // Commas around both the list and the rate make only whole entries match, so 3 sought as ",03,"
  // is not found inside 23.
  const std::string list = "," + trade::var_text(cx, "glob_vat_lista") + ",";
  if (list.find("," + rate + ",") == std::string::npos)
    return refuse("Podaj rozsądną stawkę VAT-u...", "Zbyt mało danych", "vat");
  if ((f.cena_zl && (f.netto < 0 || f.brutto < 0)) || (f.cena_dew && f.cena_dew_kwota < 0))
    return refuse("Cena detaliczna nie może być ujemna...", "Nic z tego...",
                  f.cena_dew && f.cena_dew_kwota < 0 ? "cena_dew" : "netto");
  // A text longer than its field would be cut without a word.
  const std::pair<const char*, const std::string*> texts[] = {{"nazwa", &f.nazwa},
                                                              {"nazwa_brd", &f.nazwa_brd},
                                                              {"kod_prod", &f.kod_prod},
                                                              {"kod_dostaw", &f.kod_dostaw}};
  for (const auto& [field, value] : texts) {
    const store::WorkArea* cn = s.area("CN");
    // The limit comes from the open table's own definition, so it follows a change of the
    // structure. The trimmed text is measured because that is what gets stored.
    for (const store::FieldDef& fd : cn->table->fields())
      if (fd.type == 'C' && text::lower(fd.name) == field &&
          text::length(text::alltrim(*value)) > static_cast<size_t>(fd.len)) {
        if (d)
          d->tell("Ten tekst jest za długi, pole mieści najwyżej " + std::to_string(fd.len) +
                      " znaków...",
                  "Nic z tego...");
        return {SaveStep::Refused, field};
      }
  }
  // A rate that is in the list but differs from the main one still needs an explicit yes.
  const double main_rate = trade::var_num(cx, "glob_vat_a", 23);
  if (f.vat != main_rate &&
      (!d || !d->ask_yes_no("Czy rzeczywiście chcesz założyć towar o stawce VAT innej niż " +
                                rate_entry(main_rate) + "%",
                            "Czy jesteś pewien, że wiesz co robisz?!")))
    return {SaveStep::Stopped, "vat"};
  // The code question comes before the lock: no station waits on an answer.
  {
    shell::lib::RecordGuard keep(s, "CN");
    store::WorkArea* cn = s.area("CN");
    shell::lib::OrderGuard order(s, *cn, 2);
    // Padded to 20 characters the key stands for the whole code, so AB1 does not hit AB12, unlike
    // the prefix search in build_code_list(). The title shows the index of the product found, read
    // while CN stands on it.
    if (s.seek(*cn, Value(text::upper(text::pad_right(code, 20)))) &&
        (!d || !d->ask_yes_no("Oznaczenie: (" + code +
                                  ") ma już jakiś towar, na pewno założyć nowy indeks z tym "
                                  "oznaczeniem?",
                              "Indeks: " + trade::int_text(num(s, "CN", "indeks")))))
      return {SaveStep::Stopped, "kod_prod"};
  }
  // Taken once, so the product and its foreign price record carry the same time.
  const DateTime now = cx.clock().now();
  const std::string flag = text::upper(text::left(text::alltrim(f.flaga), 1));
  // Ten characters by position: service mark, flag, two for the group, six blanks. A service with
  // flag x and group 05 gives UX05 and six blanks. Missing parts are padded, otherwise the group
  // would shift to the left.
  const std::string uzup = std::string(f.usluga ? "U" : " ") + text::pad_right(flag, 1) +
                           text::pad_right(text::upper(f.grupa), 2) + "      ";
  const std::string stored_code = text::pad_right(code, 20);
  trade::Fields fields = {{"indeks", Value(f.indeks, 0)},
                          {"nazwa", Value(text::alltrim(f.nazwa))},
                          {"nazwa_brd", Value(text::alltrim(f.nazwa_brd))},
                          {"kod_prod", Value(stored_code)},
                          {"kod_dostaw", Value(text::alltrim(f.kod_dostaw))},
                          {"vat", Value(f.vat, 0)},
                          {"jedn_miary", Value(text::alltrim(f.jedn_miary))},
                          {"pkwiu", Value(text::alltrim(f.pkwiu))},
                          {"znacznik", Value(f.znacznik ? 1 : 0)},
                          {"zestaw", Value(f.zestaw ? "Z" : " ")},
                          {"dostawca", Value(f.dostawca, 0)},
                          {"gwar", Value(f.gwar, 0)},
                          {"kat_tow", Value(text::upper(text::alltrim(f.kategoria)))},
                          {"producent", Value(text::left(f.producent, 10))},
                          {"uzup", Value(uzup)},
                          {"status_3", Value(shell::lib::typ_ozn(stored_code))},
                          {"data_rej", Value(cx.clock().today())},
                          {"time_rej", Value(now)},
                          {"user_rej", Value(trade::var_text(cx, "has_user"))}};
  for (int i = 0; i < 6; ++i)
    fields.emplace_back("info_" + std::to_string(i + 1), Value(f.info[i]));
  // Looked for again under the catalogue's lock: another station may have taken it meanwhile.
  const double made = trade::append_fresh(
      s, "CN", [&] { return taken() ? 0 : f.indeks; }, [&](double) { return fields; });
  // Zero means nothing was appended. A second look tells a taken index, which the user is told
  // about, from another failure, which is returned without a message.
  if (made == 0) {
    if (taken()) return refuse(kTaken, "Nic z tego...", "");
    return {SaveStep::Refused, ""};
  }
  const uint32_t added = s.recno("CN");
  // Zero prices create no record in MG. An existing record for this index is reused and its prices
  // are overwritten.
  if (f.cena_zl && (f.netto != 0 || f.brutto != 0) && trade::is_open(s, "MG")) {
    if (!trade::seek_index(s, "MG", f.indeks) && s.append_blank("MG"))
      s.replace("MG", {{"indeks", Value(f.indeks, 0)}});
    // After a failed seek and a failed append MG is at end of file; the test keeps the prices from
    // being written there.
    if (!s.eof("MG")) s.replace("MG", {{"cenas", Value(f.netto)}, {"cenab", Value(f.brutto)}});
  } else if (f.cena_dew && f.cena_dew_kwota != 0 && trade::is_open(s, "DEW")) {
    const std::string cur = text::upper(text::pad_right(f.waluta, 3));
    // Padding turns a code shorter than three characters into one with a blank, and then no
    // foreign price is written; the product itself is already saved.
    if (cur.find(' ') == std::string::npos) {
      const std::string user = trade::var_text(cx, "has_user");
      if (!trade::seek_index(s, "DEW", f.indeks)) {
        if (s.append_blank("DEW"))
          s.replace("DEW", {{"indeks", Value(f.indeks, 0)},
                            {"waluta", Value(cur)},
                            {"time_rej", Value(now)},
                            {"user_rej", Value(user)}});
      } else {
        s.replace("DEW", {{"time_upd", Value(now)}, {"user_upd", Value(user)}});
      }
      if (!s.eof("DEW"))
        s.replace("DEW", {{"cenar", Value(f.cena_dew_kwota)}, {"waluta_r", Value(cur)}});
    }
  }
  // The window reads recno of CN right after a successful save, so CN must stand on the new record
  // here.
  s.go(added, "CN");
  s.flush();
  return {SaveStep::Saved, ""};
}

}  // namespace qel::catalogue
