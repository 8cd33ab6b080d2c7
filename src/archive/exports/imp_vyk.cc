/*
 * Copies PW documents from another installation in two separate steps. The test reads the source
 * register and turnover tables into memory, joins lines to their documents and drops the documents
 * already held here. The reading then works from that list alone, with the source closed again: a
 * document becomes a REJ entry, and its lines become OBR rows that raise the MG cards. A document
 * is identified throughout by its entry number and date, and the same text key serves both the
 * joining and the search in REJ.
 */
#include "archive/exports/imp_vyk.h"

#include <filesystem>
#include <map>

#include "archive/no_filter.h"
#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/settings/folder_settings.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/posting/numbering.h"
#include "trade/posting/posting_journal.h"
#include "trade/trade_env.h"

namespace qel::archive::exports {

using store::KeepPlace;

namespace {

// These names are used both to read the source and to write REJ, so a field must be called the
// same on both sides to be carried over.
constexpr const char* kEntryFields[] = {
    "user",  "kontrahent", "dokument",   "dokument_k", "z_dnia",     "wart_r",     "wart_z",
    "ilosc", "data_prod",  "order_line", "invoice_nr", "invoice_dt", "invoice_ne", "stat_pot"};
constexpr const char* kLineFields[] = {"batch_nr", "bar_code", "data_prod", "klient", "licz_porz"};

std::string two(int v) {
  return (v < 10 ? "0" : "") + std::to_string(v);
}

// The subfolder follows the current warehouse: with mag_akt at 3 it is "MAG_03". A folder that
// can't be resolved gives an empty path, which the caller has to test for.
std::filesystem::path source_folder(Context& cx, const std::string& folder) {
  const std::filesystem::path root = shell::settings::native_folder(cx, data::fun_pth(folder));
  if (root.empty()) return {};
  return shell::settings::file_in(root,
                                  "MAG_" + two(static_cast<int>(trade::var_num(cx, "mag_akt"))));
}

// A source table open under an alias of its own for as long as this lives.
class SourceTable {
 public:
  // When the table can't be opened area_ stays 0, so area() returns null and the destructor closes
  // nothing. Copying is ruled out because two owners would close the same area twice.
  SourceTable(store::Session& s, const std::filesystem::path& file, const char* alias) : s_(s) {
    store::UseOptions o;
    o.alias = alias;
    o.area = -1;
    o.again = true;
    if (s.use(file, o)) area_ = s.area_of(alias);
  }
  ~SourceTable() {
    if (area_) s_.close(area_);
  }
  SourceTable(const SourceTable&) = delete;
  SourceTable& operator=(const SourceTable&) = delete;
  store::WorkArea* area() const { return area_ ? s_.area(area_) : nullptr; }

 private:
  store::Session& s_;
  int area_ = 0;
};

// Copies from the record the alias stands on, and the alias must be open. A field the table lacks
// is left out, so a source with fewer fields can still be read.
void take(store::Session& s, const char* alias, const char* const* names, size_t n,
          std::vector<std::pair<std::string, Value>>& into) {
  store::WorkArea* wa = s.area(alias);
  for (size_t i = 0; i < n; ++i) {
    const int f = wa->table->field_index(names[i]);
    if (f >= 0) into.emplace_back(names[i], wa->table->get(f));
  }
}

std::string key(double ne, Date d) {
  return text::str(ne, 6) + text::dtoc(d);
}

// The card of the index, made when missing, raised by the line; the average
// cost follows the new stock value.
bool raise_card(store::Session& s, const SourceLine& l, double& stan_after) {
  if (!trade::seek_index(s, "MG", l.indeks)) {
    if (!s.append_blank("MG") || !s.replace("MG", {{"indeks", Value(l.indeks, 0)}})) return false;
  }
  const double value = text::r4(l.ilosc * l.cenaz);
  const double stan = trade::num(s, "MG", "stan") + l.ilosc;
  const double wz = trade::num(s, "MG", "stan_wz") + value;
  stan_after = stan;
  trade::Fields f = {{"stan", Value(stan, 3)},
                     {"stan_dp", Value(trade::num(s, "MG", "stan_dp") + l.ilosc, 3)},
                     {"stan_wz", Value(wz, 4)},
                     {"prm", Value(trade::num(s, "MG", "prm") + l.ilosc, 3)},
                     {"prr", Value(trade::num(s, "MG", "prr") + l.ilosc, 3)},
                     {"prm_wz", Value(trade::num(s, "MG", "prm_wz") + value, 3)},
                     {"prr_wz", Value(trade::num(s, "MG", "prr_wz") + value, 3)}};
  // With a zero or negative stock no average can be formed, so the card keeps the price it had.
  if (stan > 0) f.emplace_back("cenaz", Value(text::r4(wz / stan), 4));
  return s.replace("MG", f);
}

// False covers a lock not obtained, a document already present and a failed write alike; the
// caller just doesn't count it.
bool append_doc(Context& cx, const SourceDoc& d, DateTime tm) {
  store::Session& s = *cx.session;
  trade::PostingLock lock(cx);
  if (!lock.held()) return false;
  // Another station may have taken it since the list was made.
  if (pw_present(cx, d.num_ewid, d.data)) return false;
  // The registration date and time are those of this reading, not the source's.
  trade::Fields e = {{"num_ewid", Value(d.num_ewid, 0)},
                     {"data", Value(d.data)},
                     {"time_rej", Value(tm)},
                     {"rodzaj", Value("PW")},
                     {"data_rej", Value(tm.date())},
                     {"godzina", Value(trade::time_of_day(tm))}};
  e.insert(e.end(), d.kept.begin(), d.kept.end());
  if (!s.append_blank("REJ") || !s.replace("REJ", e)) return false;
  KeepPlace keep(s, "MG");
  for (const SourceLine& l : d.lines) {
    double stan = 0;
    // The card goes first because the turnover row records the stock after its own line. Two lines
    // of 5 and 3 for goods at 10 are stored with 15 and 18.
    if (!raise_card(s, l, stan)) return false;
    trade::Fields o = {{"num_ewid", Value(d.num_ewid, 0)},
                       {"data", Value(d.data)},
                       {"time_rej", Value(tm)},
                       {"ilosc", Value(l.ilosc, 3)},
                       {"rodzaj", Value("PW")},
                       {"indeks", Value(l.indeks, 0)},
                       {"cenaz", Value(l.cenaz, 4)},
                       {"cenar", Value(l.cenar, 4)},
                       {"stan", Value(stan, 3)}};
    o.insert(o.end(), l.kept.begin(), l.kept.end());
    if (!s.append_blank("OBR") || !s.replace("OBR", o)) return false;
  }
  return true;
}

}  // namespace

Value SourceDoc::field(const std::string& name) const {
  for (const auto& [n, v] : kept)
    if (n == name) return v;
  return Value();
}

bool folder_holds_data(Context& cx, const std::string& folder) {
  const std::filesystem::path root = shell::settings::native_folder(cx, data::fun_pth(folder));
  return !root.empty() && std::filesystem::exists(shell::settings::file_in(root, "CENNIK.DBF"));
}

// Entries of other kinds may share the number and date, so the search walks on from the first
// match until the key changes. Order 2 must therefore keep equal keys together. The filter is
// lifted so that a hidden entry still counts as present.
bool pw_present(Context& cx, double num_ewid, Date data) {
  store::Session& s = *cx.session;
  KeepPlace keep(s, "REJ");
  NoFilter all(s, "REJ");
  if (!trade::seek_in(s, "REJ", 2, Value(key(num_ewid, data)))) return false;
  for (; !s.eof("REJ") && trade::num(s, "REJ", "num_ewid") == num_ewid &&
         trade::val(s, "REJ", "data").date() == data;
       s.skip(1, "REJ"))
    if (text::alltrim(trade::txt(s, "REJ", "rodzaj")) == "PW") return true;
  return false;
}

TestResult test_source(Context& cx, const std::string& folder) {
  TestResult r;
  // The folder is stored before it is checked, so it is remembered even when the test fails.
  cx.vars->set("vyk_imp_pth", Value(folder));
  shell::settings::write_group(cx, shell::settings::groups::kVyken);
  const std::filesystem::path src = source_folder(cx, folder);
  std::filesystem::path files[3];
  const char* names[3] = {"REJESTR.DBF", "MAGAZYN.DBF", "OBROTY.DBF"};
  for (int i = 0; i < 3; ++i) {
    files[i] = src.empty() ? std::filesystem::path() : shell::settings::file_in(src, names[i]);
    if (files[i].empty() || !std::filesystem::exists(files[i])) {
      if (cx.dialogs)
        cx.dialogs->tell("Wskaż lepszy folder źródłowy - ten jest bez sensu...", "Nic z tego...",
                         4);
      return r;
    }
  }
  store::Session& s = *cx.session;
  store::AreaGuard guard(cx);
  SourceTable rej(s, files[0], "VYK_REJ"), obr(s, files[2], "VYK_OBR");
  if (!rej.area() || !obr.area()) return r;
  r.ok = true;
  // The lines are grouped in one pass beforehand, so a document finds its own by key without going
  // through the turnover table again.
  std::map<std::string, std::vector<SourceLine>> lines;
  s.set_order(*obr.area(), 0);
  s.scan(*obr.area(), [&] {
    if (text::alltrim(trade::txt(s, "VYK_OBR", "rodzaj")) != "PW") return true;
    SourceLine l;
    l.indeks = trade::num(s, "VYK_OBR", "indeks");
    l.ilosc = trade::num(s, "VYK_OBR", "ilosc");
    l.cenaz = trade::num(s, "VYK_OBR", "cenaz");
    l.cenar = trade::num(s, "VYK_OBR", "cenar");
    take(s, "VYK_OBR", kLineFields, std::size(kLineFields), l.kept);
    lines[key(trade::num(s, "VYK_OBR", "num_ewid"), trade::val(s, "VYK_OBR", "data").date())]
        .push_back(std::move(l));
    return true;
  });
  s.set_order(*rej.area(), 0);
  s.scan(*rej.area(), [&] {
    if (text::alltrim(trade::txt(s, "VYK_REJ", "rodzaj")) != "PW") return true;
    SourceDoc d;
    d.num_ewid = trade::num(s, "VYK_REJ", "num_ewid");
    d.data = trade::val(s, "VYK_REJ", "data").date();
    if (pw_present(cx, d.num_ewid, d.data)) return true;
    take(s, "VYK_REJ", kEntryFields, std::size(kEntryFields), d.kept);
    // The source's own registration date and time are kept for display under a src_ prefix, apart
    // from the data_rej and godzina that append_doc sets itself.
    for (const char* extra : {"data_rej", "godzina"})
      d.kept.emplace_back(std::string("src_") + extra, trade::val(s, "VYK_REJ", extra));
    // A PW without turnover lines is still listed, with an empty set of lines.
    auto it = lines.find(key(d.num_ewid, d.data));
    if (it != lines.end()) d.lines = it->second;
    r.docs.push_back(std::move(d));
    return true;
  });
  return r;
}

// A document that can't be appended doesn't stop the rest, and only those that went in are
// counted.
int read_documents(Context& cx, const std::vector<SourceDoc>& docs) {
  const DateTime stamp = cx.clock().now();
  int n = 0, taken = 0;
  for (const SourceDoc& d : docs) {
    ++n;
    SourceDoc copy = d;
    std::erase_if(copy.kept, [](const auto& f) { return f.first.rfind("src_", 0) == 0; });
    // The stamps step back one second per document: started at 12:00:00, the first gets 11:59:59
    // and the second 11:59:58. Refused documents use up a second too, so no two in a run share a
    // time.
    const DateTime tm = stamp.plus_msecs(-1000LL * n);
    if (append_doc(cx, copy, tm)) ++taken;
  }
  cx.session->flush();
  if (cx.dialogs)
    cx.dialogs->tell("Ilość wczytanych dokumentów: " + std::to_string(taken), "Gotowe...", 4);
  return taken;
}

}  // namespace qel::archive::exports
