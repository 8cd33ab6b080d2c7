/*
 * Shows what happened to one product: its lines are copied from OBR into a work list, totalled for
 * a year, valued by document, and filtered into print rows with a summary by kind. load_history
 * must come first, since document_value_text and build_print_rows read the list it makes;
 * copy_print_rows in turn needs the rows of build_print_rows. Walks over OBR go through
 * walk_lines, which relies on the order by index and date. The last two functions are apart from
 * this: one asks whether a stock value may be changed, the other changes it on the card.
 */
#include "catalogue/picker/turnover_history.h"

#include <map>
#include <vector>

#include "catalogue/picker/picker_work_cursor.h"
#include "platform/core/context.h"
#include "platform/store/table.h"
#include "platform/store/transfer/xl5_export.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "shell/settings/folder_settings.h"
#include "shell/settings/std_param.h"
#include "shell/users/tak_nie_window.h"
#include "trade/trade_env.h"

namespace qel::catalogue {
namespace {

using trade::num;
using trade::txt;
using trade::val;

const store::Structure& print_structure() {
  // Built on the first call and then shared, so callers get a reference that stays good.
  static const store::Structure st = structure_of(
      {"DATA,D,8", "RODZAJ,C,2", "DOKUMENT,C,20", "DOKUMENT_K,C,20", "ILOSC,N,12,3", "CENAZ,N,12,3",
       "CENAR,N,12,2", "CENAS,N,12,2", "STAN_PO,N,12,3", "KONTRAHENT,N,6"});
  return st;
}

// Walks the product's lines of OBR in tag 1 (index, then date); `fn` false stops.
void walk_lines(store::Session& s, double ind, const std::function<bool()>& fn) {
  // Moves OBR without putting it back, so each caller holds its record first. The index is
  // compared on each row, because the seek only finds where the product begins.
  if (!trade::is_open(s, "OBR") || !trade::seek_in(s, "OBR", 1, Value(text::str(ind, 8)))) return;
  for (; !s.eof("OBR"); s.skip(1, "OBR")) {
    if (num(s, "OBR", "indeks") != ind) break;
    if (!fn()) break;
  }
}

// Names one document. The entry number alone is not enough, as rows with the same number can
// differ in date or registration time, so all three are compared.
struct DocKey {
  double num_ewid = 0;
  Date data;
  DateTime time_rej;
};

DocKey key_of(store::Session& s, const char* alias) {
  return {num(s, alias, "num_ewid"), val(s, alias, "data").date(),
          val(s, alias, "time_rej").datetime()};
}

bool same_doc(store::Session& s, const char* alias, const DocKey& k) {
  return num(s, alias, "num_ewid") == k.num_ewid && val(s, alias, "data").date() == k.data &&
         val(s, alias, "time_rej").datetime() == k.time_rej;
}

// The register entry of a document (REJ, tag 2 by its entry number); false when none.
bool find_entry(store::Session& s, const DocKey& k) {
  // On success REJ is left standing on the entry, and the callers read its fields from there; they
  // hold REJ's record around the call so that it returns afterwards.
  if (!trade::is_open(s, "REJ") || !trade::seek_in(s, "REJ", 2, Value(text::str(k.num_ewid, 6))))
    return false;
  for (; !s.eof("REJ") && num(s, "REJ", "num_ewid") == k.num_ewid; s.skip(1, "REJ"))
    if (same_doc(s, "REJ", k)) return true;
  return false;
}

std::string date_text(Date d) {
  return text::dtoc(d);
}

}  // namespace

std::string substitute_notice(Context& cx) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, "CN") || s.eof("CN")) return {};
  // A product that has a substitute of its own gets this notice alone; the count below is made
  // only for the others.
  if (!text::alltrim(txt(s, "CN", "zamiennik")).empty()) return "Uwaga, obowiązuje zamiennik";
  const std::string code = text::upper(text::rtrim(txt(s, "CN", "kod_prod")));
  if (code.empty()) return {};
  int n = 0;
  {
    // The count walks CN itself, the table whose current row is the product in question, so both
    // its record and its order are held and come back at the end of the block.
    shell::lib::RecordGuard keep(s, "CN");
    store::WorkArea* cn = s.area("CN");
    shell::lib::OrderGuard order(s, *cn, 5);
    if (order.ok() && s.seek(*cn, Value(text::pad_right(code, 20))))
      for (; !s.eof("CN"); s.skip(1, "CN")) {
        // Tag 5 keeps products with the same substitute code together, so the first different code
        // ends the count: three rows naming AB-1 and then one naming AB-2 give 3.
        if (text::upper(text::rtrim(txt(s, "CN", "zamiennik"))) != code) break;
        ++n;
      }
  }
  return n > 0 ? "Towarów, dla których ten jest zamiennikiem: " + std::to_string(n) : "";
}

int load_history(Context& cx, double ind, bool with_deleted, Date* first) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  store::WorkArea* obr = s.area("OBR");
  if (!obr) return 0;
  // The work list has the layout of OBR, so a row can be copied field by field under the same
  // names.
  const store::Structure fields = obr->table->fields();
  if (!make_cursor(cx, kLoadedList, fields)) return 0;
  const bool skip_empty = shell::settings::param_at(trade::var_text(cx, "std_param"), 17) == "1";
  // The session-wide setting for deleted rows is changed just for this walk. It is saved after the
  // early returns, and a return added between here and the line that restores it would leave the
  // setting changed for everything else.
  const bool hidden = s.deleted_hidden;
  s.deleted_hidden = !with_deleted;
  int n = 0;
  shell::lib::RecordGuard keep(s, "OBR");
  walk_lines(s, ind, [&] {
    if (skip_empty && num(s, "OBR", "ilosc") <= 0) return true;
    trade::Fields row;
    for (const store::FieldDef& f : fields)
      if (auto v = s.field("OBR", f.name)) row.emplace_back(f.name, *v);
    // The copy in the work list is a live row, so the deletion is carried in kontr_kat. The mark
    // is added after the copied fields, behind the row's own value of that column.
    if (s.deleted("OBR")) row.emplace_back("kontr_kat", Value(kDeletedMark));
    // Lines come in date order, so the first one kept has the earliest date. When no line is kept
    // `first` is not written, and the caller's value stands.
    if (n == 0 && first) *first = val(s, "OBR", "data").date();
    if (s.append_blank(kLoadedList)) s.replace(kLoadedList, row);
    ++n;
    return true;
  });
  s.deleted_hidden = hidden;
  s.go_top(kLoadedList);
  return n;
}

std::string YearTotals::operations() const {
  return "+" + std::to_string(receipts) + " / -" + std::to_string(issues);
}

YearTotals year_totals(Context& cx, double ind, int y) {
  YearTotals t;
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  shell::lib::RecordGuard keep(s, "OBR");
  // Both results are used without a test, so `y` must be a year that from_ymd accepts.
  const Date from = *Date::from_ymd(y, 1, 1), to = *Date::from_ymd(y, 12, 31);
  walk_lines(s, ind, [&] {
    const Date d = val(s, "OBR", "data").date();
    // Lines without a date or from earlier years are passed over, while a later date ends the
    // walk, since the date order leaves nothing of this year behind it.
    if (d.empty() || d < from) return true;
    if (d > to) return false;
    const std::string kind = text::rtrim(txt(s, "OBR", "rodzaj"));
    const double q = num(s, "OBR", "ilosc"), z = q * num(s, "OBR", "cenaz");
    // A PZ line of 10 at cenaz 2.50 adds 1 to receipts, 10 to prr and 25 to prr_wz. Kinds that fit
    // none of the three branches are left out of the totals.
    if (kind == "PZ" || kind == "PW" || kind == "MM") {
      ++t.receipts, t.prr += q, t.prr_wz += z;
    } else if (kind == "RW" || kind == "WZ" || kind == "KM" || kind == "DW" || kind == "WD") {
      ++t.issues, t.ror += q, t.ror_wz += z;
    } else if (!kind.empty() && kind[0] == 'F') {
      // Any kind beginning with F counts as a sale: it raises the same counter as the other issues
      // but has its own sums, and is the one group also valued at cenar.
      ++t.issues, t.spr += q, t.spr_wz += z, t.spr_wr += q * num(s, "OBR", "cenar");
    }
    return true;
  });
  return t;
}

std::string document_value_text(Context& cx) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, kLoadedList) || s.eof(kLoadedList)) return {};
  const DocKey k = key_of(s, kLoadedList);
  double sum = 0;
  {
    shell::lib::RecordGuard keep(s, "OBR");
    // The sum runs over the whole document, not just the current product: tag 4 brings together
    // lines by entry number, and same_doc drops those of another document with that number.
    if (trade::seek_in(s, "OBR", 4, Value(text::str(k.num_ewid, 6))))
      for (; !s.eof("OBR") && num(s, "OBR", "num_ewid") == k.num_ewid; s.skip(1, "OBR"))
        if (same_doc(s, "OBR", k)) sum += num(s, "OBR", "ilosc") * num(s, "OBR", "cenaz");
  }
  // A document without a register entry is shown by its kind; nothing is
  // written into REJESTR for it.
  std::string doc = text::rtrim(txt(s, kLoadedList, "rodzaj"));
  Date day = k.data;
  {
    shell::lib::RecordGuard keep(s, "REJ");
    if (find_entry(s, k)) {
      doc = text::alltrim(txt(s, "REJ", "dokument"));
      day = val(s, "REJ", "data").date();
    }
  }
  // The value is rounded after the lines are added up, not line by line.
  return "Dokument: " + doc + "  z dnia: " + date_text(day) +
         " Łączna wartość w cenach zakupu: " + text::alltrim(text::str(trade::r2(sum), 16, 2)) +
         " zł";
}

PrintTexts build_print_rows(Context& cx, const PrintFilter& f) {
  PrintTexts t;
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  auto dots = [](Date d) { return d.empty() ? std::string() : text::dtoc(d); };
  t.period = "Magazyn nr: " + trade::int_text(trade::var_num(cx, "mag_akt")) +
             "  Okres od: " + dots(f.from) + " do: " + dots(f.to);
  // The product is the row CN stands on; without one the product and code lines stay empty and the
  // unit is blank in the summary.
  const bool cn = trade::is_open(s, "CN") && !s.eof("CN");
  const std::string unit = cn ? text::rtrim(txt(s, "CN", "jedn_miary")) : std::string();
  if (cn) {
    t.product = "[" + trade::int_text(num(s, "CN", "indeks")) + "]  -  " +
                text::rtrim(txt(s, "CN", "nazwa"));
    std::string location;
    if (trade::is_open(s, "MG")) {
      shell::lib::RecordGuard keep(s, "MG");
      if (trade::seek_index(s, "MG", num(s, "CN", "indeks")))
        location = text::rtrim(txt(s, "MG", "lokal"));
    }
    t.code_line = "Oznaczenie: " + text::alltrim(txt(s, "CN", "kod_prod")) +
                  " - Jedn.miary: " + unit + " -  Lokalizacja: " + location;
  }
  t.summary = "Podsumowanie wg typów dokumentów: \n";
  // Both lists are made before the test for loaded rows, so a print without history finds them
  // empty rather than left from an earlier run.
  make_cursor(cx, kPrintRows, print_structure());
  make_cursor(cx, kSummary,
              structure_of({"RODZAJ,C,2", "ILOSC,N,12,3", "WART_Z,N,12,2", "WART_R,N,12,2"}),
              {{"tpdo1", "rodzaj"}});
  if (!trade::is_open(s, kLoadedList)) return t;
  struct Sum {
    double q = 0, z = 0, r = 0;
  };
  // The map keeps the kinds sorted, so the summary text and the summary rows come out in the same
  // order.
  std::map<std::string, Sum> sums;
  const std::string want = text::upper(text::alltrim(f.kind));
  std::vector<uint32_t> rows;
  // Record numbers are listed first and each row is then fetched by number, so the searches and
  // appends in between cannot upset the walk.
  s.scan(*s.area(kLoadedList), [&] { return rows.push_back(s.recno(kLoadedList)), true; });
  for (uint32_t rec : rows) {
    s.go(rec, kLoadedList);
    const Date d = val(s, kLoadedList, "data").date();
    const std::string kind = txt(s, kLoadedList, "rodzaj");
    // Both ends of the period are included.
    if (d < f.from || d > f.to) continue;
    if (!(want.empty() || want == "??" || text::rtrim(kind) == want)) continue;
    // 9999 switches the contractor filter off; any other number must match exactly.
    if (f.contractor != 9999 && num(s, kLoadedList, "kontrahent") != f.contractor) continue;
    const double q = num(s, kLoadedList, "ilosc");
    Sum& sum = sums[kind];
    sum.q += q, sum.z += q * num(s, kLoadedList, "cenaz"),
        sum.r += q * num(s, kLoadedList, "cenar");
    std::string dok, dok_k;
    {
      shell::lib::RecordGuard keep(s, "REJ");
      // Lines whose document has no register entry are still printed, with both document texts
      // empty.
      if (find_entry(s, key_of(s, kLoadedList)))
        dok = txt(s, "REJ", "dokument"), dok_k = txt(s, "REJ", "dokument_k");
    }
    if (!s.append_blank(kPrintRows)) continue;
    s.replace(kPrintRows, {{"data", Value(d)},
                           {"rodzaj", Value(kind)},
                           {"dokument", Value(dok)},
                           {"dokument_k", Value(dok_k)},
                           {"ilosc", Value(q)},
                           {"cenaz", Value(num(s, kLoadedList, "cenaz"))},
                           {"cenar", Value(num(s, kLoadedList, "cenar"))},
                           {"cenas", Value(num(s, kLoadedList, "cenas"))},
                           {"stan_po", Value(num(s, kLoadedList, "stan"))},
                           {"kontrahent", Value(num(s, kLoadedList, "kontrahent"), 0)}});
  }
  for (const auto& [kind, sum] : sums) {
    if (s.append_blank(kSummary))
      s.replace(kSummary, {{"rodzaj", Value(kind)},
                           {"ilosc", Value(sum.q)},
                           {"wart_z", Value(trade::r2(sum.z))},
                           {"wart_r", Value(trade::r2(sum.r))}});
    t.summary += "   " + kind + "  -  " + text::alltrim(text::str(sum.q, 16, 3)) + " " + unit +
                 "   " + text::alltrim(text::str(trade::r2(sum.z), 16, 2)) + " zł (ceny zakupu)  " +
                 text::alltrim(text::str(trade::r2(sum.r), 16, 2)) + " zł (ceny realizacji)\n";
  }
  s.go_top(kPrintRows);
  return t;
}

std::string copy_caption(Context& cx, double ind) {
  std::string folder = trade::var_text(cx, "has_folder");
  if (text::alltrim(folder).empty()) folder = "c:\\";
  if (folder.back() != '\\') folder += '\\';
  // With has_folder "d:\dane" and index 1234 the text ends in "d:\dane\raporty\obr_1234".
  return "kopia do pliku: " + folder + "raporty\\obr_" + trade::int_text(ind);
}

std::optional<std::filesystem::path> copy_print_rows(Context& cx, double ind) {
  store::Session& s = *cx.session;
  std::string user = text::alltrim(trade::var_text(cx, "has_folder"));
  if (user.empty()) user = "c:\\";
  if (user.back() != '\\') user += '\\';
  const std::filesystem::path folder = shell::settings::native_folder(cx, user + "raporty");
  std::error_code ec;
  // The folder is expected to exist and is not made here, unlike in export_parts; nullopt covers a
  // missing folder, a missing print list and a failed copy alike.
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return std::nullopt;
  store::WorkArea* wa = s.area(kPrintRows);
  if (!wa) return std::nullopt;
  const std::filesystem::path file = folder / ("obr_" + trade::int_text(ind) + ".xls");
  const store::Structure& st = wa->table->fields();
  std::vector<uint32_t> rows;
  s.scan(*wa, [&] { return rows.push_back(s.recno(kPrintRows)), true; });
  size_t at = 0;
  // Called once for each row: it moves the print list to the next noted record and returns false
  // when they are used up. The list therefore ends on its last row and is sent back to the top
  // after the copy.
  transfer::RowSource src = [&](transfer::Row& row) {
    if (at >= rows.size()) return false;
    s.go(rows[at++], kPrintRows);
    row.clear();
    for (const store::FieldDef& f : st)
      row.push_back(s.field(kPrintRows, f.name).value_or(Value()));
    return true;
  };
  const bool ok = transfer::copy_to_xl5(file, st, src, cx.errors());
  s.go_top(kPrintRows);
  if (!ok) return std::nullopt;
  return file;
}

bool correction_allowed(Context& cx) {
  const std::string rights = trade::var_text(cx, "has_status");
  // All three letters are needed, so "AD" is refused before any question is asked. After that come
  // the yes or no question and the confirmation code, each of which can still stop the change.
  for (char c : {'A', 'D', 'O'})
    if (rights.find(c) == std::string::npos) return false;
  if (!cx.dialogs || !cx.dialogs->ask_yes_no("Czy na pewno chcesz zmienić wartość tego pola?!",
                                             "ROBISZ COŚ GŁUPIEGO!!!"))
    return false;
  return shell::users::tak_nie(
      cx, "Zmiana wartości zapasu",
      shell::users::confirmation_code(cx, shell::users::Guard::Corrections));
}

double correct_stock_value(Context& cx, uint32_t card_rec, double value) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, "MG") || card_rec == 0) return 0;
  shell::lib::RecordGuard keep(s, "MG");
  s.go(card_rec, "MG");
  if (s.eof("MG")) return 0;
  trade::RecordLock lock(s, "MG");
  // When the card is held elsewhere nothing is written and the price it already has is returned.
  if (!lock.held()) return num(s, "MG", "cenaz");
  // Read again once the lock is held, so the quantity used for the new price is the one now in the
  // file and not one another station has since changed.
  s.refresh_record("MG");
  const double stan = num(s, "MG", "stan");
  trade::Fields f = {{"stan_wz", Value(value)}};
  // A value of 100 with a stock of 8 gives the price 12.5. With a stock of zero or less there is
  // nothing to divide by, so only stan_wz changes and the price stays.
  if (stan > 0) f.emplace_back("cenaz", Value(trade::r4(value / stan)));
  s.replace("MG", f);
  s.flush();
  // Read while MG still stands on the card; the guard moves it back only after the result is
  // taken.
  return num(s, "MG", "cenaz");
}

}  // namespace qel::catalogue
