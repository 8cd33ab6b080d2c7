/*
 * Builds two kinds of printout by filling a work cursor, setting session variables for the texts
 * that apply to the whole sheet, and rendering a layout over the cursor. The RW path takes its
 * rows from the result of a registration, so it has nothing to print until register_issue has
 * posted something. The material card reads the order's reservation lines afresh and visits the
 * warehouses they name to look up shelf locations. Both paths end in service_document, and the
 * print and PDF functions differ only in where they send the result.
 */
#include "service/issue/issue_print.h"

#include <algorithm>

#include "data/library/text_functions.h"
#include "data/open/open_tables.h"
#include "platform/core/context.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "service/issue/service_numbers.h"
#include "service/tables/car_service_tables.h"
#include "service/tables/work_cursor.h"
#include "shell/lib/letterhead_images.h"
#include "shell/lib/resources.h"
#include "shell/settings/folder_settings.h"
#include "shell/settings/std_param.h"
#include "trade/documents/print_choice.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace fs = std::filesystem;

namespace {

using trade::num;
using trade::txt;

std::string trim(const std::string& s) {
  return text::alltrim(s);
}

// Carries what is the same for the whole printout; what differs from row to row travels in the
// cursor.
void set(Context& cx, const char* n, const std::string& v) {
  trade::set_var(cx, n, Value(v));
}

// The decimals agree with those rw_document gives when it fills the rows: three for quantity and
// cost, two for the other prices.
const store::Structure kPrintList{
    {"MAGAZYN", 'N', 3},    {"DOKUMENT", 'C', 20}, {"KATEGORIA", 'N', 6}, {"DATA", 'D', 8},
    {"NUM_EWID", 'N', 6},   {"INDEKS", 'N', 8},    {"KOD_PROD", 'C', 20}, {"NAZWA", 'C', 50},
    {"JEDN_MIARY", 'C', 6}, {"ILOSC", 'N', 12, 3}, {"CENAZ", 'N', 12, 3}, {"CENAS", 'N', 12, 2},
    {"CENAR", 'N', 12, 2},  {"LOKAL", 'C', 10},    {"ODBIERA", 'C', 50}};

// Order 345 with serwis 2 and typ_zlec "A" gives "345 / 2-A"; a production order gives only "345".
// An RWK adds the correction note to either.
std::string order_text(const IssueHeader& h) {
  std::string t = trade::int_text(h.zlecenie);
  if (h.service) t += " / " + trade::int_text(h.serwis) + "-" + h.typ_zlec;
  if (h.kind == "RWK") t += "    (korekta)";
  return t;
}

}  // namespace

fs::path service_layouts(const Context& cx) {
  // A folder qualifies only if it holds rw_drk.xml, so that layout has to stay in the folder along
  // with the others.
  return shell::lib::resource_folder(
      cx, {"qel_reports_dir", "reports", "service", [](const fs::path& t) {
             // With the error code a failed file query counts as "not there" instead of throwing.
             std::error_code ec;
             return fs::exists(t / "rw_drk.xml", ec);
           }});
}

// The cursor must already be open and filled, and the variables set, before this is called. A
// layout that cannot be read gives nullopt, with the reason left to cx.errors().
std::optional<report::Document> service_document(Context& cx, const std::string& layout,
                                                 const std::string& alias) {
  store::Session& s = *cx.session;
  auto l = report::read_layout(service_layouts(cx) / (layout + ".xml"), cx.errors());
  if (!l) return std::nullopt;
  trade::AreaGuard guard(cx);
  // Filling the cursor leaves its pointer on some later row, so it is rewound before rendering.
  s.go_top(alias);
  report::AliasReportData rows(cx, {}, alias);
  return report::render(*l, rows);
}

// Rows come from the registration's result, but the order, vehicle and category texts come from
// the issue's header. The header must therefore still be the one the registration ran with.
std::optional<report::Document> rw_document(Context& cx, const ServiceIssue& issue,
                                            const IssueResult& last) {
  store::Session& s = *cx.session;
  if (last.print.empty()) return std::nullopt;
  const IssueHeader& h = issue.header;
  shell::lib::set_letterhead_images(cx);
  if (!work_cursor(s, "RW_DRK", kPrintList, kRwDrkArea)) return std::nullopt;
  // One registration may have made several documents, one per warehouse; their rows share this
  // cursor in the order they were posted. RWK rows carry their quantity with a minus sign.
  for (const IssuePrintRow& r : last.print) {
    s.append_blank("RW_DRK");
    s.replace("RW_DRK", {{"magazyn", Value(r.magazyn)},
                         {"dokument", Value(r.dokument)},
                         {"kategoria", Value(r.kategoria, 0)},
                         {"data", Value(r.data)},
                         {"num_ewid", Value(r.num_ewid, 0)},
                         {"indeks", Value(r.indeks, 0)},
                         {"kod_prod", Value(r.kod_prod)},
                         {"nazwa", Value(r.nazwa)},
                         {"jedn_miary", Value(r.jedn_miary)},
                         {"ilosc", Value(r.ilosc, 3)},
                         {"cenaz", Value(r.cenaz, 3)},
                         {"cenas", Value(r.cenas, 2)},
                         {"cenar", Value(r.cenar, 2)},
                         {"lokal", Value(r.lokal)},
                         {"odbiera", Value(r.odbiera)}});
  }
  set(cx, "rw_typ", h.kind);
  set(cx, "zlec_opis", order_text(h));
  set(cx, "rw_pds",
      issue_link(h.pozycja, h.service ? "VUD" : "JUX", h.zlecenie, h.typ_zlec, h.serwis));
  set(cx, "rw_vin", h.vin);
  // Parameter 6 switches the receiver's name off. The variable is then set to empty rather than
  // skipped, so a name from an earlier printout cannot show up here.
  const bool no_name = shell::settings::param_on(trade::var_text(cx, "std_param"), 6);
  set(cx, "mech_opis", h.service && !no_name ? issue.mechanic_name(h.mechanic) : "");
  std::string poj = trim(h.vin) + " ";
  // A komis that is blank or "0" has the value 0 and is left out; "17" is printed between the VIN
  // and the registration number.
  if (text::val(h.komis) != 0) poj += trim(h.komis);
  set(cx, "poj_opis", poj + " " + trim(h.nr_rej));
  std::string kat = "[" + trade::int_text(h.kategoria) + "]  -  ";
  // Without the dictionary, or without a match in it, the text stays at the bare number: category
  // 12 prints as "[12]  -  ".
  if (trade::is_open(s, "HIB_DEK")) {
    store::WorkArea* wa = s.area("HIB_DEK");
    s.scan(*wa, [&] {
      if (trim(txt(s, "HIB_DEK", "symbol")) == "RW" && num(s, "HIB_DEK", "kod") == h.kategoria) {
        kat += trim(txt(s, "HIB_DEK", "nazwa"));
        // Returning false ends the scan, so the first matching entry gives the name.
        return false;
      }
      return true;
    });
  }
  set(cx, "kat_opis", kat);
  const std::string layout = trade::var_text(cx, "mb_logo_fak") == "T" ? "rw_drkl" : "rw_drk";
  return service_document(cx, layout, "RW_DRK");
}

// The document is passed as a callback and is built only when print_on_chosen asks for it.
bool print_rw(Context& cx, const ServiceIssue& issue, const IssueResult& last) {
  return trade::print_on_chosen(cx, [&] { return rw_document(cx, issue, last); });
}

// False covers both cases, no document and a failed write; without a document no write is
// attempted.
bool rw_pdf(Context& cx, const ServiceIssue& issue, const IssueResult& last, const fs::path& file) {
  auto doc = rw_document(cx, issue, last);
  return doc && report::write_pdf(*doc, file, cx.errors());
}

// Besides building the card this changes data: empty reservation lines of the order are deleted on
// the way. It also switches warehouses while it works, so callers should not count on MG keeping
// its record.
std::optional<report::Document> km_document(Context& cx, const ServiceIssue& issue) {
  store::Session& s = *cx.session;
  const IssueHeader& h = issue.header;
  if (!trade::is_open(s, "REZ")) return std::nullopt;
  // The cursor takes the reservation table's own structure, which lets the rows below be copied
  // field by field by name.
  const store::Structure fields = structure_of(*car_service_table("REZERW"));
  if (!work_cursor(s, "KM_TMP", fields, kKmTmpArea)) return std::nullopt;
  store::WorkArea* rez = s.area("REZ");
  s.set_order(*rez, 1);
  // Record numbers are collected first, so that deleting lines later cannot disturb the walk along
  // the index.
  std::vector<uint32_t> recs;
  // The key is both numbers padded to six places: pozycja 12 and zlecenie 345 give "    12   345".
  // Lines of one order are adjacent in this order, so the walk stops at the first that differs.
  if (s.seek(*rez, Value(text::str(h.pozycja, 6) + text::str(h.zlecenie, 6))))
    for (; !s.eof("REZ") && num(s, "REZ", "pozycja") == h.pozycja &&
           num(s, "REZ", "zlecenie") == h.zlecenie;
         s.skip(1, "REZ"))
      recs.push_back(s.recno("REZ"));
  std::vector<std::pair<int, uint32_t>> rows;  // warehouse, KM_TMP record
  for (uint32_t rec : recs) {
    s.go(rec, "REZ");
    // A line with all four quantities at zero is left off the card, and also removed from the
    // reservations if its record can be locked.
    if (num(s, "REZ", "ilosc") == 0 && num(s, "REZ", "rezerwacja") == 0 &&
        num(s, "REZ", "gotowe") == 0 && num(s, "REZ", "realizacja") == 0) {
      trade::RecordLock lock(s, "REZ");
      if (lock.held()) s.delete_record("REZ");
      continue;
    }
    trade::Fields row;
    for (const store::FieldDef& f : fields)
      if (auto v = s.field("REZ", f.name)) row.push_back({f.name, *v});
    // The location stays blank until the warehouse pass below, and for good if the item has no
    // card there.
    row.push_back({"lokal", Value("")});
    s.append_blank("KM_TMP");
    s.replace("KM_TMP", row);
    rows.push_back({static_cast<int>(num(s, "REZ", "magazyn")), s.recno("KM_TMP")});
  }
  // Sorting by warehouse keeps the openings few: lines from warehouses 2, 1, 2 are visited as 1,
  // 2, 2. Only the visiting order changes; the rows in KM_TMP stay as they were read.
  std::stable_sort(rows.begin(), rows.end());
  const int back = static_cast<int>(trade::var_num(cx, "mag_akt", 1));
  int open = back;
  for (const auto& [mg, rec] : rows) {
    if (mg != open) {
      if (!data::open_mag(cx, mg, true)) {
        if (cx.dialogs)
          cx.dialogs->tell("Uruchom program ponownie...", "Błąd otwarcia danych... " +
                                                              trade::var_text(cx, "glob_file") +
                                                              " magazyn: " + text::str(mg, 2));
        // The lookups end here but the card does not: rows not yet visited print without a
        // location.
        break;
      }
      open = mg;
    }
    s.go(rec, "KM_TMP");
    if (trade::seek_index(s, "MG", num(s, "KM_TMP", "indeks")))
      s.replace("KM_TMP", {{"lokal", Value(trim(txt(s, "MG", "lokal")))}});
  }
  // The user's own warehouse must be the active one again before control returns to the window.
  if (open != back) data::open_mag(cx, back, true);
  std::string zlec = trade::int_text(h.zlecenie), kln, dor, poj;
  if (h.service) {
    zlec += " / " + trade::int_text(h.serwis) + "-" + h.typ_zlec + " z dn." +
            (h.data.empty() ? std::string() : text::dtoc(h.data));
    // The carriage returns split the customer into three lines: the first two name fields
    // together, then the third and the fourth. This and the lookups below leave their text empty
    // when nothing is found.
    if (trade::is_open(s, "ODB") && trade::seek_in(s, "ODB", 1, Value(text::str(h.nabywca, 6))))
      kln = "[" + trade::int_text(h.nabywca) + "] " + trim(txt(s, "ODB", "nazwa_1")) + " " +
            trim(txt(s, "ODB", "nazwa_2")) + "\r" + trim(txt(s, "ODB", "nazwa_3")) + "\r" +
            trim(txt(s, "ODB", "nazwa_4"));
    if (trade::seek_in(s, "ZLC", 1, Value(text::str(h.pozycja, 6) + text::str(h.zlecenie, 6)))) {
      // This is the mechanic recorded on the order, not the one in the header who collects the
      // parts.
      const Value m = trade::val(s, "ZLC", "mechanik");
      if (m.is_number() && trade::seek_in(s, "SPRAC", 1, Value(text::str(m.number(), 6))))
        dor = "[" + trade::int_text(m.number()) + "] " + trim(txt(s, "SPRAC", "imie")) + " " +
              trim(txt(s, "SPRAC", "nazwisko"));
    }
    if (trade::seek_in(s, "MAIN", 7, Value(text::str(h.pozycja, 6))))
      poj = "[" + trade::int_text(h.pozycja) + "]  " + trim(txt(s, "MAIN", "marka")) + " " +
            trim(txt(s, "MAIN", "model")) + " " + trim(txt(s, "MAIN", "wersja")) + "  [" +
            trim(txt(s, "MAIN", "nr_rej_pl")) + "][" + trim(txt(s, "MAIN", "nr_nadwoz")) + "]";
  } else {
    // A production order has no vehicle, so its description takes that place on the card.
    poj = h.opis;
  }
  set(cx, "zlec_opis", zlec);
  set(cx, "kln_opis", kln);
  set(cx, "dor_opis", dor);
  set(cx, "poj_opis", poj);
  auto doc = service_document(cx, "km_drk", "KM_TMP");
  // The close has to follow the rendering, which reads its rows from this cursor.
  if (int a = s.area_of("KM_TMP")) s.close(a);
  return doc;
}

// Each call builds the card anew from the current reservations, including the removal of empty
// lines.
bool print_km(Context& cx, const ServiceIssue& issue) {
  return trade::print_on_chosen(cx, [&] { return km_document(cx, issue); });
}

bool km_pdf(Context& cx, const ServiceIssue& issue, const fs::path& file) {
  auto doc = km_document(cx, issue);
  return doc && report::write_pdf(*doc, file, cx.errors());
}

}  // namespace qel::service
