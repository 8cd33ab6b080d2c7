/*
 * Writes the tasks that pass the user's filter to an Excel file, repairing invalid option codes in
 * CRM on the way. export_form prepares the filter with its category list, and export_crm sets up
 * the folder, the table's filter and order, and the pass itself. The sheet writer pulls rows one
 * at a time from ExportRun, whose test decides on a record and whose fill turns it into cells. The
 * column tables drive both the sheet's structure and the rows, so the two agree in number and
 * order. Since a pass also writes to CRM, it is run to the end of the table even when the sheet
 * takes no more.
 */
#include "crm/export/crm_export.h"

#include <iterator>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "crm/records/order_keep.h"
#include "crm/records/task_ops.h"
#include "crm/records/task_text.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/store/transfer/xl5_export.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "shell/settings/folder_settings.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

// One column of the sheet. For type 'C', len is also the length at which fill cuts the text.
struct Column {
  const char* name;
  char type;
  int len;
  int dec;
};

// The order here is the order in the sheet, and ExportRun keeps field positions under the same
// index. czas has one decimal because it is exported in hours.
constexpr Column kColumns[] = {
    {"status", 'C', 3, 0},     {"termin", 'D', 8, 0},      {"termin_g", 'C', 5, 0},
    {"czas", 'N', 10, 1},      {"kontrahent", 'N', 6, 0},  {"ktr_opis", 'C', 60, 0},
    {"tresc", 'C', 250, 0},    {"przeznacz", 'C', 3, 0},   {"pracownik", 'N', 6, 0},
    {"prac_opis", 'C', 30, 0}, {"kategoria", 'N', 2, 0},   {"sub_kat", 'N', 2, 0},
    {"kat_opis", 'C', 50, 0},  {"priorytet", 'C', 1, 0},   {"jak_in", 'C', 1, 0},
    {"jak_out", 'C', 1, 0},    {"dotyczy", 'C', 1, 0},     {"osoba", 'C', 50, 0},
    {"tel_osoba", 'C', 25, 0}, {"tresc_akt", 'C', 250, 0}, {"tresc_kon", 'C', 250, 0},
    {"zgoda", 'C', 1, 0},      {"zgoda_2", 'C', 1, 0},     {"not_flup", 'C', 1, 0},
    {"sposob", 'C', 1, 0},     {"poziom", 'C', 1, 0},      {"klasa_1", 'C', 3, 0},
    {"klasa_2", 'C', 3, 0},    {"klasa_3", 'C', 3, 0},     {"klasa_4", 'C', 3, 0},
    {"klasa_5", 'C', 3, 0},    {"time_rej", 'T', 8, 0},    {"prac_rej", 'N', 6, 0},
    {"time_upd", 'T', 8, 0},   {"prac_upd", 'N', 6, 0},    {"time_kon", 'T', 8, 0},
    {"prac_kon", 'N', 6, 0}};

constexpr Column kExtra[] = {
    {"nazwisko", 'C', 50, 0},    {"imie", 'C', 50, 0},   {"kod_poczt", 'C', 6, 0},
    {"miasto", 'C', 50, 0},      {"adres", 'C', 50, 0},  {"data_rej", 'T', 8, 0},
    {"data_upd", 'T', 8, 0},     {"podmiot", 'C', 3, 0}, {"flota", 'C', 3, 0},
    {"branza", 'C', 50, 0},      {"zrodlo", 'C', 50, 0}, {"pojazdy_YOP", 'C', 250, 0},
    {"pojazdy_VUD", 'C', 250, 0}};

// Code "3" looks at boxes[2]. An empty code, a longer one or one beyond n counts as not ticked.
bool ticked_code(const std::string& code, const bool* boxes, int n) {
  const int c = code.size() == 1 ? code[0] - '0' : 0;
  return c >= 1 && c <= n && boxes[c - 1];
}

// Asks just whether the code is one digit from 1 to n, whatever is ticked: with n = 4, "4" is
// valid and "5" is not.
bool valid(const std::string& code, int n) {
  return code.size() == 1 && code[0] >= '1' && code[0] < '1' + n;
}

// An empty date counts as earlier than every other.
bool within(Date d, Date from, Date to) {
  // Both ends are included. An empty `from` sets no lower limit, but an empty `to` lets through
  // nothing except empty dates, so the upper end has to be filled in. A record without a date
  // fails as soon as `from` is set.
  auto before = [](Date a, Date b) {  // a < b
    if (a.empty()) return !b.empty();
    return !b.empty() && a < b;
  };
  return !before(d, from) && !before(to, d);
}

// One pass over CRM: each call moves to the next record that passes, with
// its repairs written, and gives its row.
class ExportRun {
 public:
  // CRM must be open already, with its filter and order as the run needs them, because go_top
  // picks the first record by them.
  ExportRun(Context& cx, const ExportForm& f, bool extra,
            const std::function<void(uint32_t, uint32_t)>& progress)
      : s_(*cx.session), wa_(*s_.area(kCrm)), f_(f), extra_(extra), progress_(progress) {
    for (const Column& c : kColumns) columns_.push_back(wa_.table->field_index(c.name));
    total_ = s_.reccount(kCrm);
    s_.go_top(kCrm);
  }

  // test comes before fill, so a code repaired in this record is already in the row. The skip
  // comes after fill, which reads the current record, and leaves the next call on a record not yet
  // seen.
  bool next(transfer::Row& row) {
    while (!s_.eof(kCrm)) {
      const bool pass = test();
      ++visited_;
      if (pass) fill(row);
      s_.skip(1, kCrm);
      if (progress_) progress_(visited_, total_);
      if (pass) {
        ++exported_;
        return true;
      }
    }
    return false;
  }
  uint32_t visited() const { return visited_; }
  uint32_t exported() const { return exported_; }
  uint32_t repaired() const { return repaired_; }

 private:
  // Fields are read by their place, looked up once per name: the export
  // visits every record of a large table.
  Value get(const char* field) {
    // The map's key is the address of the name, not its text, which suits the string literals
    // passed here. A missing field is remembered as -1 and reads as an empty value.
    auto [it, fresh] = places_.try_emplace(field, -1);
    if (fresh) it->second = wa_.table->field_index(field);
    return it->second < 0 ? Value() : wa_.table->get(it->second);
  }
  std::string code(const char* field) { return text::alltrim(get(field).text()); }

  // The code, written as `fix` first when it is not valid.
  std::string repaired(const char* field, int n, const char* fix) {
    std::string c = code(field);
    if (valid(c, n)) return c;
    // The record is locked just for the repair. If the lock or the write fails, the filter still
    // judges the record by `fix`, but the repair is not counted.
    trade::RecordLock lock(s_, kCrm);
    if (lock.held() && s_.replace(kCrm, {{field, Value(fix)}})) ++repaired_;
    return fix;
  }

  // Checks run in a fixed order and stop at the first refusal, and some of them repair. So the
  // order decides which records are written to: one with an unticked status is refused before any
  // repair.
  bool test() {
    static const char* kStatus[] = {"NEW", "AKT", "OLD", "DEL"};
    const std::string st = code("status");
    int si = -1;
    for (int i = 0; i < 4; ++i)
      if (st == kStatus[i]) si = i;
    // A status outside the four is refused whatever is ticked.
    if (si < 0 || !f_.status[static_cast<size_t>(si)]) return false;
    const int kat = static_cast<int>(get("kategoria").number());
    int box = -1;
    for (int i = 0; i < 11 && box < 0; ++i)
      if (f_.kat_code[static_cast<size_t>(i)] == kat) box = i;
    // A category matching none of the form's codes is governed by the single mark inne.
    if (box >= 0 ? !f_.kat[static_cast<size_t>(box)] : !f_.inne) return false;
    if (!ticked_code(repaired("dotyczy", 4, "4"), f_.dotyczy.data(), 4)) return false;
    if (kat == 5 && !ticked_code(repaired("jak_in", 5, "4"), f_.zrodlo.data(), 5)) return false;
    if (!ticked_code(repaired("priorytet", 5, "1"), f_.priorytet.data(), 5)) return false;
    // A chosen employee replaces the test of przeznacz altogether.
    if (f_.wybrany) {
      if (get("pracownik").number() != f_.pracownik) return false;
    } else if (!f_.dla[0]) {
      static const char* kDla[] = {"QEL", "VUD", "YOP", "HIB"};
      const std::string p = code("przeznacz");
      bool ok = false;
      // dla[0] stands for everything, so the four codes sit one place further on: "VUD" is kDla[1]
      // and is ticked in dla[2]. Another code, such as "ALL", passes through dla[0] alone.
      for (int i = 0; i < 4; ++i) ok = ok || (p == kDla[i] && f_.dla[static_cast<size_t>(i + 1)]);
      if (!ok) return false;
    }
    const DateTime rej = get("time_rej").datetime();
    if (!within(rej.empty() ? Date() : rej.date(), f_.rej_od, f_.rej_do)) return false;
    if (!within(get("termin").date(), f_.ter_od, f_.ter_do)) return false;
    // jak_out and poziom are examined, and so repaired, just for finished tasks; in the others
    // they stay as stored.
    if (st == "OLD") {
      if (!ticked_code(repaired("jak_out", 5, "4"), f_.sposob.data(), 5)) return false;
      if (!ticked_code(repaired("poziom", 5, "3"), f_.ocena.data(), 5)) return false;
    }
    return true;
  }

  void fill(transfer::Row& row) {
    row.clear();
    for (size_t i = 0; i < std::size(kColumns); ++i) {
      const Column& c = kColumns[i];
      const std::string_view name = c.name;
      // columns_ runs parallel to kColumns. A field CRM lacks still gives an empty cell, so the
      // cells after it stay under their headings.
      const Value v = columns_[i] < 0 ? Value() : wa_.table->get(columns_[i]);
      if (name == "czas") {
        // From minutes to hours with one decimal: 90 becomes 1.5.
        row.push_back(Value(text::round_half(v.number() / 60.0, 1), 1));
      } else if (name == "tresc" || name == "tresc_akt" || name == "tresc_kon") {
        // memo_line is applied before the cut, so the 250 characters are counted on its result.
        row.push_back(Value(text::left(memo_line(v.text()), 250)));
      } else {
        row.push_back(c.type == 'C'
                          ? Value(text::left(text::rtrim(v.text()), static_cast<size_t>(c.len)))
                          : v);
      }
    }
    // Adds one empty value per extra column under the same flag export_columns is given, which
    // keeps the row as wide as the structure.
    if (extra_)
      for (const Column& c : kExtra)
        row.push_back(c.type == 'T' ? Value(DateTime()) : Value(std::string()));
  }

  store::Session& s_;
  store::WorkArea& wa_;
  std::vector<int> columns_;  // each column's place in CRM, -1 when it lacks it
  std::unordered_map<const char*, int> places_;
  // The form and the callback are held by reference and must outlive the run.
  const ExportForm& f_;
  bool extra_;
  const std::function<void(uint32_t, uint32_t)>& progress_;
  uint32_t total_ = 0, visited_ = 0, exported_ = 0, repaired_ = 0;
};

// The filter of CRM lifted for the run and put back after it.
class FilterKeep {
 public:
  // The three parts of the filter are copied in the initializers, before the body clears it.
  // Without `lift` the current filter stays on and limits the run.
  FilterKeep(store::Session& s, store::WorkArea& wa, bool lift)
      : s_(s), wa_(wa), filter_(wa.filter), text_(wa.filter_text), bytes_(wa.byte_filter) {
    if (lift) s_.set_filter(wa_, {}, {});
  }
  ~FilterKeep() { s_.set_filter(wa_, filter_, text_, bytes_); }
  // A copy would put the filter back a second time, at a moment of its own.
  FilterKeep(const FilterKeep&) = delete;
  FilterKeep& operator=(const FilterKeep&) = delete;

 private:
  store::Session& s_;
  store::WorkArea& wa_;
  std::function<bool()> filter_;
  std::string text_;
  std::shared_ptr<const store::RecordTest> bytes_;
};

}  // namespace

ExportForm export_form(Context& cx) {
  ExportForm f;
  f.kat.fill(true);
  f.dotyczy.fill(true);
  f.zrodlo.fill(true);
  f.sposob.fill(true);
  f.priorytet.fill(true);
  f.dla.fill(true);
  f.status.fill(true);
  f.ocena.fill(true);
  // An empty upper date would refuse every dated record, so both ranges start with a real end:
  // today for registration and a far date for the due date.
  f.rej_do = cx.clock().today();
  f.ter_do = *Date::from_ymd(2099, 12, 31);
  size_t n = 0;
  // With std_crm_vud at 1 the categories are the numbers 1 to 11, with captions from variables.
  // Otherwise they come from CRK, as many as there are up to eleven.
  if (trade::var_num(cx, "std_crm_vud", 1) == 1) {
    for (; n < 11; ++n) {
      f.kat_code[n] = static_cast<int>(n + 1);
      f.kat_caption[n] = trade::var_text(cx, "op_kat" + std::to_string(n + 1));
    }
  } else if (shell::lib::open_area(*cx.session, "CRK")) {
    store::Session& s = *cx.session;
    OrderKeep order(s, "CRK", 2);
    if (order.ok())
      for (s.go_top("CRK"); !s.eof("CRK") && n < 11; s.skip(1, "CRK")) {
        // Passes over sub-category rows and inactive ones. n grows just for accepted rows, so the
        // slots fill without gaps.
        if (trade::num(s, "CRK", "sub_kat") != 0 ||
            text::alltrim(trade::txt(s, "CRK", "akt")) != "T")
          continue;
        f.kat_code[n] = static_cast<int>(trade::num(s, "CRK", "kategoria"));
        f.kat_caption[n] = text::rtrim(trade::txt(s, "CRK", "opis"));
        ++n;
      }
  }
  // Slots without a category are disabled and given a placeholder: with four categories, slots 4
  // to 10 get code 0 and ".....".
  for (size_t i = 0; i < 11; ++i) {
    f.kat_enabled[i] = i < n;
    if (i >= n) {
      f.kat_code[i] = 0;
      f.kat_caption[i] = ".....";
    }
  }
  return f;
}

void clear_marks(ExportForm& f) {
  // These five arrays are of one type, so a single loop can take them; the arrays below differ in
  // size. Dates and the mark inne are left as they are.
  for (auto* a : {&f.dla, &f.priorytet, &f.zrodlo, &f.sposob, &f.ocena}) a->fill(false);
  f.kat.fill(false);
  f.dotyczy.fill(false);
  f.status.fill(false);
  f.wybrany = false;
}

// Columns are added in the same order in which fill pushes the values, with the names in capitals.
store::Structure export_columns(bool extra) {
  store::Structure st;
  auto add = [&](const Column& c) {
    store::FieldDef d;
    d.name = text::upper(c.name);
    d.type = c.type;
    d.len = c.len;
    d.dec = c.dec;
    st.push_back(d);
  };
  for (const Column& c : kColumns) add(c);
  if (extra)
    for (const Column& c : kExtra) add(c);
  return st;
}

ExportResult export_crm(Context& cx, const ExportForm& f,
                        const std::function<void(uint32_t, uint32_t)>& progress) {
  ExportResult r;
  const std::string folder = text::alltrim(f.folder);
  r.target = folder + (!folder.empty() && folder.back() == '\\' ? "" : "\\") + "dane_crm";
  const std::filesystem::path dir = shell::settings::native_folder(cx, folder);
  std::error_code ec;
  // The error_code forms keep a failure from throwing; the test that follows decides by whether
  // the folder exists afterwards.
  if (!dir.empty() && !std::filesystem::is_directory(dir, ec))
    std::filesystem::create_directories(dir, ec);
  if (folder.empty() || dir.empty() || !std::filesystem::is_directory(dir, ec)) {
    r.kind = ExportResult::Kind::NoFolder;
    return r;
  }
  store::Session& s = *cx.session;
  store::WorkArea* crm = shell::lib::open_area(s, kCrm);
  if (!crm) return r;
  r.file = shell::settings::file_in(dir, "dane_crm.xls");
  if (r.file.empty()) r.file = dir / "dane_crm.xls";
  // These guards are undone in reverse order, so the record pointer is put back last, once CRM has
  // its own order and filter again. They must all stand before the run is built, since its
  // constructor moves to the first record.
  shell::lib::RecordGuard back(s, kCrm);
  FilterKeep filter(s, *crm, f.bez_filtra);
  std::unique_ptr<OrderKeep> order;
  // Order 0 walks the table in record order, without an index.
  if (f.nie_sortuj) order = std::make_unique<OrderKeep>(s, kCrm, 0);
  store::AreaGuard keep(s);
  ExportRun run(cx, f, f.dodatkowe, progress);
  const bool ok = transfer::copy_to_xl5(
      r.file, export_columns(f.dodatkowe), [&](transfer::Row& row) { return run.next(row); },
      cx.errors());
  transfer::Row rest;
  // The rows are thrown away; next is called for its repairs. The counts are read after this loop
  // and so cover the whole pass, not just the rows in the sheet.
  while (run.next(rest)) {  // past a full sheet the repairs still go on
  }
  r.visited = run.visited();
  r.exported = run.exported();
  r.repaired = run.repaired();
  r.kind = ok ? ExportResult::Kind::Done : ExportResult::Kind::Failed;
  return r;
}

std::string export_message(const ExportResult& r) {
  switch (r.kind) {
    case ExportResult::Kind::Done:
      return "Plik " + r.target + " został utworzony...";
    case ExportResult::Kind::NoFolder:
      return "Nie mogę utworzyć pliku w podanej lokalizacji...";
    // Leaves the switch for the message at the end, which also serves as the answer for any other
    // value.
    case ExportResult::Kind::Failed:
      break;
  }
  return "Nie udało się zapisać pliku " + r.target + " - czy nie jest otwarty w innym programie?";
}

}  // namespace qel::crm
