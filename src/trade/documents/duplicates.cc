/*
 * Prepares duplicates by moving a registered document back into work tables and header variables.
 * For stock kinds the header comes from the current REJ row and the lines from ROB, so get_buf
 * must have filled ROB before dr_dupl or dr_dupl_pdf is called. The sales path, dr_dupl_f, reads
 * the current FAKT row, calls get_buf itself and folds the line pairs of a correction in BUF. The
 * steps share the record positions and the mm_* and ff_* variables rather than arguments, so their
 * order matters.
 */
#include "trade/documents/duplicates.h"

#include <cstdio>
#include <vector>

#include "platform/core/registry.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/report/printer_output.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/resources.h"
#include "shell/services/state.h"
#include "trade/documents/header_sets.h"
#include "trade/documents/print_choice.h"

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

bool stock_kind(const std::string& kind) {
  for (const char* k : {"PZ", "PW", "RW", "MM", "DW"})
    if (kind == k) return true;
  return false;
}

const char* layout_of(Context& cx) {
  // Tested by prefix because set_duplicate_header adds a mark to the kind: both "PZ." and "PZK"
  // take the receipt layout. The header must therefore be set before the layout is chosen.
  return var_text(cx, "mm_rodzaj").starts_with("PZ") ? "dok_drpz.xml" : "dok_dr.xml";
}

// The current folder comes back to the data folder, whatever the printout did.
struct BackToData {
  Context& cx;
  ~BackToData() {
    // The error_code form reports a failure without throwing, which matters in a destructor that
    // may run while an exception unwinds.
    std::error_code ec;
    if (!cx.data_dir().empty()) fs::current_path(cx.data_dir(), ec);
  }
};

// Runs a registered procedure with no arguments; a name the registry does not hold does nothing.
void call(Context& cx, const char* name) {
  if (const Procedure* p = cx.registry().find(name)) {
    std::vector<Value> none;
    (*p)(cx, none);
  }
}

}  // namespace

fs::path trade_layouts(const Context& cx) {
  return shell::lib::resource_folder(cx,
                                     {"qel_reports_dir", "reports", "trade", [](const fs::path& t) {
                                        // A folder is accepted by the presence of dok_dr.xml; an
                                        // error during the check counts as absent.
                                        std::error_code ec;
                                        return fs::exists(t / "dok_dr.xml", ec);
                                      }});
}

void get_buf(Context& cx) {
  store::Session& s = *cx.session;
  const double ne = num(s, "REJ", "num_ewid");
  const Date d = val(s, "REJ", "data").date();
  // Emptied before the seek, so a document without lines leaves ROB empty instead of holding the
  // previous document's lines.
  if (is_open(s, "ROB")) s.zap("ROB");
  // The number is padded to six places to match the index key: 123 becomes three blanks and "123",
  // followed by the date.
  if (seek_in(s, "OBR", 4, Value(text::str(ne, 6) + text::dtoc(d)))) {
    for (; !s.eof("OBR"); s.skip(1, "OBR")) {
      // Lines of one document stand together in key order, so the first line with another number
      // or date ends the walk.
      if (num(s, "OBR", "num_ewid") != ne || val(s, "OBR", "data").date() != d) break;
      const double ind = num(s, "OBR", "indeks");
      const bool card = seek_index(s, "CN", ind);
      // Without a goods card the name, product code and unit stay empty, but the line is still
      // copied with its own quantities and prices.
      auto cn = [&](const char* f) { return Value(card ? txt(s, "CN", f) : std::string()); };
      if (!s.append_blank("ROB")) break;
      s.replace("ROB", {{"indeks", Value(ind, 0)},
                        {"nazwa", cn("nazwa")},
                        {"kod_prod", cn("kod_prod")},
                        {"jedn_miary", cn("jedn_miary")},
                        {"ilosc", Value(num(s, "OBR", "ilosc"))},
                        {"ilosc_2", Value(num(s, "OBR", "stan"))},
                        {"vat", Value(num(s, "OBR", "vat"), 0)},
                        {"cenas", Value(num(s, "OBR", "cenas"))},
                        {"cenar", Value(num(s, "OBR", "cenar"))},
                        {"cenaz", Value(num(s, "OBR", "cenaz"))}});
    }
  }
  // Leaves REJ selected for the caller, whatever the seeks and appends above selected.
  s.select("REJ");
}

bool set_duplicate_header(Context& cx, const std::string& kind) {
  // Refused before any variable is set, so an unknown kind leaves the previous header untouched.
  if (!stock_kind(kind)) return false;
  store::Session& s = *cx.session;
  const std::string dok = txt(s, "REJ", "dokument");
  set_var(cx, "mm_numer", Value(text::val(text::left(dok, 5)), 0));
  set_var(cx, "mm_data", Value(val(s, "REJ", "data").date()));
  set_var(cx, "mm_litera", Value(text::substr(dok, 9, 3)));
  // A negative value marks a correction: "PZ" gives "PZK" below zero and "PZ." at zero or above.
  set_var(cx, "mm_rodzaj", Value(kind + (num(s, "REJ", "wart_r") >= 0 ? "." : "K")));
  set_var(cx, "mm_dok", Value(txt(s, "REJ", "dokument_k")));
  set_var(cx, "mm_data_dok", Value(val(s, "REJ", "z_dnia").date()));
  set_var(cx, "mm_ktr", Value(num(s, "REJ", "kontrahent"), 0));
  return true;
}

std::optional<report::Document> duplicate_document(Context& cx) {
  // Declared before the area guard and so destroyed after it: the work area is restored first, the
  // folder last, on the early returns as well.
  BackToData back{cx};
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  if (!is_open(s, "ROB")) return std::nullopt;
  auto layout = report::read_layout(trade_layouts(cx) / layout_of(cx), cx.errors());
  if (!layout) return std::nullopt;
  // The report starts at the first line, wherever filling or an earlier printout left the record.
  s.go_top("ROB");
  report::AliasReportData rows(cx, {}, "ROB");
  return report::render(*layout, rows);
}

bool dr_dupl_pdf(Context& cx, const std::string& kind, const fs::path& file) {
  if (!set_duplicate_header(cx, kind)) return false;
  auto doc = duplicate_document(cx);
  return doc && report::write_pdf(*doc, file, cx.errors());
}

void dr_dupl(Context& cx, const std::string& kind) {
  if (kind == "FV") return call(cx, "blokada");
  if (!set_duplicate_header(cx, kind)) return;
  print_on_chosen(cx, [&] { return duplicate_document(cx); });
}

namespace {

// The name lines of a customer card joined, as the payer text shows them.
std::string joined_names(store::Session& s) {
  std::string out;
  for (const char* n : {"nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4"}) {
    const std::string t = text::alltrim(txt(s, "ODB", n));
    // Blank lines add no separator: "A", "", "B" gives "A B".
    if (!t.empty()) out += (out.empty() ? "" : " ") + t;
  }
  return out;
}

// Moves ODB to the customer's card on success; callers then read the card from the current record.
bool customer(store::Session& s, double kod) {
  return seek_in(s, "ODB", 1, Value(text::str(kod, 6)));
}

}  // namespace

void dr_dupl_f(Context& cx) {
  store::Session& s = *cx.session;
  auto f = [&](const char* name) {
    const Value v = val(s, "FAKT", name);
    // A null field becomes empty text, so no header variable filled through f holds null.
    return v.is_null() ? Value("") : v;
  };
  const std::string status = txt(s, "FAKT", "status");
  const Date d = val(s, "FAKT", "data").date();
  const Date ds = val(s, "FAKT", "datas").date();
  // Status "S" sets both ff_kor and ff_storno, "K" only ff_kor. An empty sales date takes the
  // document date.
  const Fields header = {{"ff_rejestr", Value(true)},
                         {"ff_rodzaj", f("rodzaj")},
                         {"ff_ktr", f("odbiorca")},
                         {"ff_plt", f("platnik")},
                         {"ff_data", Value(d)},
                         {"ff_datas", Value(ds.empty() ? d : ds)},
                         {"ff_numer", f("faktura")},
                         {"ff_rok", f("rok")},
                         {"ff_litera", f("opis")},
                         {"ff_wart_t", f("wartosc")},
                         {"ff_zapl", f("zaplacono")},
                         {"ff_termin", f("termin")},
                         {"ff_rabat_k", f("rabat_k")},
                         {"ff_platn", f("platnosc")},
                         {"ff_kor", Value(status == "K" || status == "S")},
                         {"ff_storno", Value(status == "S")},
                         {"ff_zwrot", Value(txt(s, "FAKT", "zwrot") == "T")},
                         {"ff_kor_pod", f("kor_pod")},
                         {"ff_kor_dok", f("kor_dok")}};
  for (const auto& [name, v] : header) set_var(cx, name, v);
  for (int i = 1; i <= 5; ++i)
    set_var(cx, "ff_uwag" + std::to_string(i), f(("uwaga_" + std::to_string(i)).c_str()));
  // The payer's fields must be taken before the recipient is looked up, because both lookups move
  // the same ODB record.
  const bool payer = customer(s, num(s, "FAKT", "platnik"));
  set_var(cx, "ff_plt_opis", Value(payer ? joined_names(s) : ""));
  set_var(cx, "ff_nip", Value(payer ? txt(s, "ODB", "nip") : ""));
  const bool recipient = customer(s, num(s, "FAKT", "odbiorca"));
  for (int i = 1; i <= 4; ++i)
    set_var(cx, "ff_ktr_" + std::to_string(i),
            Value(recipient ? txt(s, "ODB", ("nazwa_" + std::to_string(i)).c_str()) : ""));
  // Cleared so that no totals of an earlier document remain in the set.
  for (const char* t : {"ff_brutto", "ff_netto", "ff_vat"}) set_var(cx, t, Value(0));
  for (std::string_view r : kRateSuffixes) set_var(cx, "ff_r" + std::string(r), Value(0));
  for (int r : kTaxedRates) set_var(cx, "ff_v" + std::to_string(r), Value(0));
  // Loads the lines of the REJ row, not of FAKT, so REJ must already stand on the matching entry.
  get_buf(cx);
  const bool correction = status == "K" && !var_flag(cx, "ff_zwrot");
  if (correction && is_open(s, "BUF")) {
    // Record numbers are gathered first, so that the deletions and jumps below cannot disturb the
    // walk through BUF.
    std::vector<uint32_t> recs;
    for (s.go_top("BUF"); !s.eof("BUF"); s.skip(1, "BUF")) recs.push_back(s.recno("BUF"));
    // Each line of a correction is a pair of records, before and after. An odd count cannot be
    // paired, so BUF is left as it is.
    if (recs.size() % 2 != 0) {
      if (cx.dialogs)
        cx.dialogs->tell("Błąd danych, nie mogę wydrukować duplikatu...", "Przykro mi...");
    } else {
      // The after values move into the n_* fields of the before record, and the after record goes.
      // With records 4, 5, 6, 7, record 4 takes the values of 5 and 6 those of 7; 5 and 7 are
      // deleted. The values are copied out before the deletion.
      for (size_t i = 0; i < recs.size(); i += 2) {
        s.go(recs[i + 1], "BUF");
        const Fields after = {{"n_ilosc", val(s, "BUF", "ilosc")},
                              {"n_cenar", val(s, "BUF", "cenar")},
                              {"n_vat", val(s, "BUF", "vat")},
                              {"n_kwota_va", val(s, "BUF", "kwota_vat")}};
        s.delete_record("BUF");
        s.go(recs[i], "BUF");
        s.replace("BUF", after);
      }
      s.go_top("BUF");
    }
  }
  char mem[32];
  // An akt_stan of 7 gives FAKT_07.MEM; the remainder keeps the number to two digits.
  std::snprintf(mem, sizeof mem, "FAKT_%02d.MEM", static_cast<int>(var_num(cx, "akt_stan")) % 100);
  const fs::path file = cx.data_dir() / mem;
  std::error_code ec;
  // Restored last, so the saved values win over those set above; Additive keeps the variables the
  // file does not name.
  if (cx.vars && fs::exists(file, ec)) cx.vars->restore(file, vars::Restore::Additive);
}

}  // namespace qel::trade
