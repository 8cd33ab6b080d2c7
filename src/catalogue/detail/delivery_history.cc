/*
 * Copies one product's delivery batches from DSP into the cursor T_DST, joins each to its
 * receiving document in REJ, and compares their sum with the book stock in MG. T_DST is a
 * snapshot: corrections and deletions write DSP first and then rebuild the list. Every listed row
 * carries its DSP record number in rekord, and later calls use that number to find the batch
 * again. The sum and the export read T_DST as it stands, so a build has to come before them.
 */
#include "catalogue/detail/delivery_history.h"

#include <vector>

#include "catalogue/picker/picker_work_cursor.h"
#include "data/library/text_functions.h"
#include "data/run_state.h"
#include "data/tables/append.h"
#include "platform/core/context.h"
#include "platform/core/error.h"
#include "platform/store/transfer/xl5_export.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "shell/settings/folder_settings.h"
#include "trade/posting/stock_card.h"
#include "trade/trade_env.h"

namespace qel::catalogue {
namespace {

using trade::num;
using trade::txt;

// The export still hands every row to the writer; this limit only decides whether the closing
// message reports rows left out. With 65540 rows it reports 5.
constexpr size_t kSheetLimit = 65535;

// One structure, built on first use, serves both the creation of T_DST and the export, so the
// sheet's columns follow the cursor's fields in the same order.
const store::Structure& list_fields() {
  static const store::Structure st =
      structure_of({"data,D,8", "dostawca,N,6,0", "cenaz,N,14,4", "weszlo,N,12,3", "zeszlo,N,12,3",
                    "stan,N,12,3", "dokument,C,20", "dokument_k,C,20", "z_dnia,D,8",
                    "kontr_kat,C,7", "kontr_dt,D,8", "kontr_nr,N,6,0", "rekord,N,8,0",
                    "time_rej,T,8", "num_ewid,N,6,0", "lokal,C,20", "seria,C,20"});
  return st;
}

// The key of a receiving document in REJ tag 2 and OBR tag 4; the time part
// is left out when the batch has none.
std::string document_key(double num_ewid, Date data, DateTime time_rej) {
  // The number takes a fixed width of six so that the date starts at the same place in every key.
  // A change here has to match the index expressions of both REJ and OBR.
  return text::str(num_ewid, 6) + text::dtoc(data) + (time_rej.empty() ? "" : text::ttoc(time_rej));
}

struct Register {
  bool found = false;
  std::string dokument, dokument_k;
};

// A closed REJ, an order that cannot be set and a key without a match all give found = false, so a
// missing register never stops the listing.
Register register_entry(store::Session& s, double num_ewid, Date data, DateTime time_rej) {
  Register r;
  if (!trade::is_open(s, "REJ")) return r;
  shell::lib::RecordGuard keep(s, "REJ");
  shell::lib::OrderGuard order(s, *s.area("REJ"), 2);
  if (!order.ok() || !s.seek(*s.area("REJ"), Value(document_key(num_ewid, data, time_rej))))
    return r;
  r.found = true;
  r.dokument = txt(s, "REJ", "dokument");
  r.dokument_k = txt(s, "REJ", "dokument_k");
  return r;
}

// MG.stan and MG.cenaz of the product; 0 and 0 without a stock card.
std::pair<double, double> book_stock(store::Session& s, double ind) {
  // The pair is stock first, price second. A product without a card therefore counts as having
  // stock 0, and a non-negative batch sum then gets no balancing batch.
  if (!trade::is_open(s, "MG")) return {0, 0};
  shell::lib::RecordGuard keep(s, "MG");
  if (!trade::seek_index(s, "MG", ind)) return {0, 0};
  return {num(s, "MG", "stan"), num(s, "MG", "cenaz")};
}

// The batches of the product in tag 1 order: record numbers.
std::vector<uint32_t> batches_of(store::Session& s, double ind) {
  // Record numbers are gathered before anything is listed, so the walk along the order is finished
  // when list_batch starts moving DSP by record number.
  std::vector<uint32_t> out;
  shell::lib::RecordGuard keep(s, "DSP");
  shell::lib::OrderGuard order(s, *s.area("DSP"), 1);
  if (!order.ok() || !s.seek(*s.area("DSP"), Value(text::str(ind, 8)))) return out;
  // The order keeps a product's batches together, so the first record with another index ends the
  // run. Deleted records are stepped over without ending it.
  for (; !s.eof("DSP") && num(s, "DSP", "indeks") == ind; s.skip(1, "DSP"))
    if (!s.deleted("DSP")) out.push_back(s.recno("DSP"));
  return out;
}

// Leaves DSP on `rec` and the new row current in T_DST. The caller guards the DSP position and
// reads stan back from that new row.
void list_batch(store::Session& s, uint32_t rec) {
  s.go(rec, "DSP");
  const Date data = trade::val(s, "DSP", "data").date();
  const DateTime time_rej = trade::val(s, "DSP", "time_rej").datetime();
  const Register reg = register_entry(s, num(s, "DSP", "num_ewid"), data, time_rej);
  s.append_blank(kDeliveryList);
  s.replace(kDeliveryList, {{"data", Value(data)},
                            {"dostawca", Value(num(s, "DSP", "dostawca"), 0)},
                            {"cenaz", Value(num(s, "DSP", "cenaz"), 4)},
                            {"weszlo", Value(num(s, "DSP", "weszlo"), 3)},
                            {"zeszlo", Value(num(s, "DSP", "zeszlo"), 3)},
                            {"stan", Value(num(s, "DSP", "stan"), 3)},
                            {"dokument", Value(reg.dokument)},
                            {"dokument_k", Value(reg.found ? reg.dokument_k : "???")},
                            {"z_dnia", trade::val(s, "DSP", "z_dnia")},
                            {"kontr_kat", Value(txt(s, "DSP", "kontr_kat"))},
                            {"kontr_dt", trade::val(s, "DSP", "kontr_dt")},
                            {"kontr_nr", Value(num(s, "DSP", "kontr_nr"), 0)},
                            {"rekord", Value(static_cast<double>(rec), 0)},
                            {"time_rej", Value(time_rej)},
                            {"num_ewid", Value(num(s, "DSP", "num_ewid"), 0)},
                            {"lokal", Value(txt(s, "DSP", "lokal"))},
                            {"seria", Value(txt(s, "DSP", "seria"))}});
}

// The balancing batch: book stock minus the sum at the average price, dated today.
void add_balancing_batch(Context& cx, double ind, double quantity, double cenaz) {
  store::Session& s = *cx.session;
  s.select("DSP");
  // app_bl's outcome is read from this flag, so it is cleared first; a value left from earlier
  // work would look like a failed append.
  data::set_flag(cx, "was_err", false);
  data::app_bl(cx);
  if (data::flag(cx, "was_err") || s.eof("DSP")) return;
  // Received and remaining are set to the same quantity, since nothing of this batch has been
  // consumed yet.
  s.replace("DSP", {{"indeks", Value(ind, 0)},
                    {"weszlo", Value(quantity, 3)},
                    {"stan", Value(quantity, 3)},
                    {"cenaz", Value(cenaz, 4)},
                    {"data", Value(cx.clock().today())}});
}

// DSP must stand on the corrected batch, because the document key and the received quantity are
// read from it. A closed OBR or a missing document simply leaves nothing stamped.
void stamp_document_lines(store::Session& s, double ind, const std::string& kontr_kat) {
  if (!trade::is_open(s, "OBR")) return;
  const double num_ewid = num(s, "DSP", "num_ewid");
  const Date data = trade::val(s, "DSP", "data").date();
  const DateTime time_rej = trade::val(s, "DSP", "time_rej").datetime();
  const double weszlo = num(s, "DSP", "weszlo");
  shell::lib::RecordGuard keep(s, "OBR");
  shell::lib::OrderGuard order(s, *s.area("OBR"), 4);
  if (!order.ok() || !s.seek(*s.area("OBR"), Value(document_key(num_ewid, data, time_rej)))) return;
  // The three fields are compared again on each line, so a line with the same number and date but
  // another time_rej ends the run. Every matching line without a contract is stamped, not just the
  // first; a line that already has one keeps it.
  for (; !s.eof("OBR") && num(s, "OBR", "num_ewid") == num_ewid &&
         trade::val(s, "OBR", "data").date() == data &&
         trade::val(s, "OBR", "time_rej").datetime() == time_rej;
       s.skip(1, "OBR"))
    if (num(s, "OBR", "indeks") == ind && num(s, "OBR", "ilosc") == weszlo &&
        text::alltrim(txt(s, "OBR", "kontr_kat")).empty())
      s.replace("OBR", {{"kontr_kat", Value(kontr_kat)}});
}

// The batch of `rekord` made current in DSP; false when it is not one of the product's.
bool go_batch(store::Session& s, double ind, double rekord) {
  // The sign is tested before the cast, as a negative double has no defined uint32_t value. The
  // index test rejects a record number that belongs to another product.
  return rekord > 0 && s.go(static_cast<uint32_t>(rekord), "DSP") && !s.eof("DSP") &&
         num(s, "DSP", "indeks") == ind;
}

}  // namespace

bool make_delivery_list(Context& cx) {
  return make_cursor(cx, kDeliveryList, list_fields());
}

std::optional<double> build_delivery_history(Context& cx, double ind) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  // T_DST is made empty before the lock is tried, so a refused lock leaves an empty list and not
  // the previous one.
  if (!make_delivery_list(cx) || !trade::is_open(s, "DSP")) return std::nullopt;
  trade::PostingLock lock(cx);
  if (!lock.held()) return std::nullopt;
  double sum = 0;
  {
    shell::lib::RecordGuard keep(s, "DSP");
    for (uint32_t rec : batches_of(s, ind)) {
      list_batch(s, rec);
      sum += num(s, kDeliveryList, "stan");
    }
  }
  // Rounding comes before the comparison: ten batches of 0.1 add up to slightly less than 1 in
  // binary, and a book stock of 1 would then seem greater and append a batch of 0.
  sum = trade::r3(sum);
  const auto [stan, cenaz] = book_stock(s, ind);
  // With a book stock of 10 and a sum of 7.5, a batch of 2.5 is appended and 7.5 is still
  // returned. A sum above the book stock changes nothing.
  if (stan > sum) add_balancing_batch(cx, ind, trade::r3(stan - sum), cenaz);
  s.go_top(kDeliveryList);
  return sum;
}

double delivery_sum(Context& cx) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(kDeliveryList);
  if (!wa) return 0;
  shell::lib::RecordGuard keep(s, kDeliveryList);
  double sum = 0;
  // The comma expression adds the row and then yields true, which keeps the scan going.
  s.scan(*wa, [&] { return sum += num(s, kDeliveryList, "stan"), true; });
  return trade::r3(sum);
}

std::string delivery_sum_text(double sum) {
  return "Stan wg dostaw: " + text::alltrim(text::str(sum, 14, 3));
}

// The values come from DSP itself and not from the T_DST row, so they can be newer than the list.
// Any failed step returns the view with present still false.
BatchView batch_view(Context& cx, double ind, double rekord) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  BatchView v;
  if (!trade::is_open(s, "DSP")) return v;
  shell::lib::RecordGuard keep(s, "DSP");
  if (!go_batch(s, ind, rekord)) return v;
  v.present = true;
  v.data = trade::val(s, "DSP", "data").date();
  const Register reg = register_entry(s, num(s, "DSP", "num_ewid"), v.data,
                                      trade::val(s, "DSP", "time_rej").datetime());
  v.dokument = text::rtrim(reg.dokument);
  v.dokument_k = text::rtrim(reg.dokument_k);
  v.cenaz = num(s, "DSP", "cenaz");
  v.weszlo = num(s, "DSP", "weszlo");
  v.zeszlo = num(s, "DSP", "zeszlo");
  v.stan = num(s, "DSP", "stan");
  v.kontr_kat = text::rtrim(txt(s, "DSP", "kontr_kat"));
  v.seria = text::rtrim(txt(s, "DSP", "seria"));
  v.kontr_nr = num(s, "DSP", "kontr_nr");
  v.kontr_dt = trade::val(s, "DSP", "kontr_dt").date();
  v.book_stock = book_stock(s, ind).first;
  return v;
}

bool correct_batch(Context& cx, double ind, double rekord, const BatchCorrection& c) {
  // Refused before the lock is taken or any record is touched.
  if (c.stan < 0) {
    if (cx.dialogs) cx.dialogs->tell("Ilość pozostała nie może być ujemna...", "Błędne dane", 4);
    return false;
  }
  store::Session& s = *cx.session;
  {
    store::AreaGuard guard(s);
    if (!trade::is_open(s, "DSP")) return false;
    // The lock is held until the rebuild is done. build_delivery_history takes it again inside, so
    // PostingLock has to allow nesting.
    trade::PostingLock lock(cx);
    if (!lock.held()) return false;
    shell::lib::RecordGuard keep(s, "DSP");
    if (!go_batch(s, ind, rekord)) return false;
    const double weszlo = num(s, "DSP", "weszlo");
    // Received quantity is the ceiling and consumed is what is left of it: with 10 received,
    // typing 12 stores 10 and 0, typing 3.5 stores 3.5 and 6.5.
    const double stan = std::min(weszlo, trade::r3(c.stan));
    const std::string kontr = text::upper(text::left(c.kontr_kat, 7));
    if (!s.replace("DSP", {{"stan", Value(stan, 3)},
                           {"zeszlo", Value(trade::r3(weszlo - stan), 3)},
                           {"kontr_kat", Value(kontr)},
                           {"seria", Value(text::left(c.seria, 20))}}))
      return false;
    s.flush();
    // Runs while DSP is still on the batch. From here on the correction is already stored, so
    // neither this step nor the rebuild alters the result.
    stamp_document_lines(s, ind, kontr);
    // A lower remaining quantity lowers the sum, so this rebuild may itself append a balancing
    // batch.
    build_delivery_history(cx, ind);
  }
  // The corrected row current again.
  if (store::WorkArea* wa = s.area(kDeliveryList)) {
    // The rebuild left the list on its first row. Record numbers start at 1, so 0 can mean that
    // the batch was not found.
    uint32_t hit = 0;
    s.scan(*wa, [&] {
      if (num(s, kDeliveryList, "rekord") != rekord) return true;
      hit = s.recno(kDeliveryList);
      return false;
    });
    if (hit) s.go(hit, kDeliveryList);
  }
  return true;
}

// Without a dialog service the question cannot be asked, and nothing is deleted.
bool delete_batch(Context& cx, double ind, double rekord) {
  if (!cx.dialogs || !cx.dialogs->ask_yes_no("Usunąć wpis w historii dostaw?", "Jesteś pewien?"))
    return false;
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, "DSP")) return false;
  trade::PostingLock lock(cx);
  if (!lock.held()) return false;
  bool deleted = false;
  {
    shell::lib::RecordGuard keep(s, "DSP");
    deleted = go_batch(s, ind, rekord) && s.delete_record("DSP");
  }
  // Runs even when nothing was deleted. The book stock is unchanged by a deletion: with stock 10
  // and batches of 6 and 4, deleting the 4 gives a sum of 6, and a balancing batch of 4 dated
  // today is appended.
  build_delivery_history(cx, ind);
  return deleted;
}

std::optional<std::filesystem::path> export_delivery_history(Context& cx, double ind, Date from,
                                                             Date to, const std::string& folder) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  store::WorkArea* wa = s.area(kDeliveryList);
  if (!wa) return std::nullopt;
  // The path as the user knows it, for messages only; the file itself is written under the native
  // folder.
  const std::string shown = data::fun_pth(folder) + "hst_dost_" + data::strzero(ind, 8);
  const std::filesystem::path dir = shell::settings::native_folder(cx, data::fun_pth(folder));
  if (dir.empty()) {
    cx.errors().raise(err::kCannotCreate, shown + ".xls", "hst_dost");
    return std::nullopt;
  }
  const std::filesystem::path file = dir / ("hst_dost_" + data::strzero(ind, 8) + ".xls");
  shell::lib::RecordGuard keep(s, kDeliveryList);
  std::vector<uint32_t> rows;
  s.scan(*wa, [&] {
    const Date d = trade::val(s, kDeliveryList, "data").date();
    // Both bounds are inclusive, and an empty `from` sets no lower limit.
    if ((from.empty() || d >= from) && d <= to) rows.push_back(s.recno(kDeliveryList));
    return true;
  });
  const store::Structure& st = list_fields();
  size_t at = 0;
  // The writer pulls one row per call; `at` keeps the place between calls, and false ends the
  // sheet.
  transfer::RowSource src = [&](transfer::Row& row) {
    if (at >= rows.size()) return false;
    s.go(rows[at++], kDeliveryList);
    row.clear();
    // A field that cannot be read still gives an empty value, which keeps the later columns in
    // place.
    for (const store::FieldDef& fd : st)
      row.push_back(s.field(kDeliveryList, fd.name).value_or(Value()));
    return true;
  };
  if (!transfer::copy_to_xl5(file, st, src, cx.errors())) return std::nullopt;
  if (cx.dialogs && rows.size() > kSheetLimit)
    cx.dialogs->tell("Arkusz mieści " + std::to_string(kSheetLimit) +
                         " wierszy: do pliku nie weszło " +
                         std::to_string(rows.size() - kSheetLimit) + " ostatnich pozycji.",
                     "Uwaga", 4);
  if (cx.dialogs) cx.dialogs->tell("Plik: " + shown + " został utworzony...", "Gotowe...", 4);
  return file;
}

}  // namespace qel::catalogue
