/*
 * Exchanges whole contractor and employee tables with other installations through shared folders.
 * synchro chooses the passes by the stp_syn setting; syn_exp copies the own tables out and syn_imp
 * merges the tables found. An incoming table is claimed by renaming, opened under the alias ROBS
 * and given to syn_imp2, which reads and checks all its records into memory before the first
 * write. The result decides the file's fate: it is marked as read after a merge and otherwise gets
 * its name back. The own table's file lock is held from the claim to that last rename.
 */
#include "trade/exchange/contractor_sync.h"

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "data/catalogue/catalogue.h"
#include "data/files.h"
#include "data/library/text_functions.h"
#include "platform/core/registry.h"
#include "platform/device/import_file.h"
#include "platform/store/copy.h"
#include "platform/store/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

// Ties an own table, by its alias, to the exchange file's name and to the two settings that name
// the export and the import folder.
struct Kind {
  const char* alias;
  const char* file;
  const char* export_var;
  const char* import_var;
};

// The file names must stay in capitals, because put_back_claimed compares them with an upper-cased
// name.
constexpr Kind kKinds[] = {{"ODB", "ODBIORCY.DBF", "stp_se_odb", "stp_si_odb"},
                           {"DST", "DOSTAWCY.DBF", "stp_se_dst", "stp_si_dst"},
                           {"PRAC", "PRAC.DBF", "stp_se_prac", "stp_si_prac"}};

// One fixed work area serves every incoming table, so import_table has to close it before the next
// one is opened.
constexpr int kArea = 99;
// The two prefixes must differ: put_back_claimed restores whatever bears the first, and an
// unfinished export must not be taken for a claimed file.
constexpr std::string_view kClaimed = ".qel_claim_";
constexpr std::string_view kAside = ".qel_new_";

std::string pid() {
  return std::to_string(::getpid());
}

// A folder setting that names an existing folder; empty otherwise.
fs::path folder_of(Context& cx, const char* var) {
  const std::string f = text::alltrim(var_text(cx, var));
  if (f.empty()) return {};
  fs::path p = data::data_file(cx, f);
  std::error_code ec;
  return fs::is_directory(p, ec) ? p : fs::path();
}

fs::path memo_of(const fs::path& dbf) {
  return store::find_case_insensitive(fs::path(dbf).replace_extension(".FPT"));
}

// Renames a table and its memo file, the memo first so that the table never
// stands under its new name without it; a read table's memo becomes "._PT".
bool rename_table(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  const fs::path memo = memo_of(from);
  if (fs::exists(memo, ec)) {
    const std::string ext = to.extension().string();
    // The new extension tells which kind of rename this is: a table going to "._BF" takes its memo
    // to "._PT", any other keeps ".FPT".
    fs::rename(memo, fs::path(to).replace_extension(ext.starts_with("._") ? "._PT" : ".FPT"), ec);
    // When the memo cannot be moved the table keeps its old name, and the caller learns that
    // nothing was claimed.
    if (ec) return false;
  }
  fs::rename(from, to, ec);
  return !ec;
}

// Files of `name` claimed by an import that did not end go back under their
// names; called under the own table's file lock, which every import of that
// table holds while it claims and reads.
void put_back_claimed(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string n = e.path().filename().string();
    if (!n.starts_with(kClaimed)) continue;
    // In .qel_claim_417_ODBIORCY.DBF the prefix is 11 characters long, the next underscore stands
    // at 14 and the original name starts at 15.
    const size_t cut = n.find('_', kClaimed.size());
    // A claimed memo file does not match the table's name and is passed over here; rename_table
    // brings it back together with its table.
    if (cut == std::string::npos || text::upper(n.substr(cut + 1)) != name) continue;
    const fs::path original = dir / n.substr(cut + 1);
    if (!fs::exists(store::find_case_insensitive(original), ec)) rename_table(e.path(), original);
  }
}

// The failures of opening a peer's file are this procedure's to name, not
// the error handler's (which would offer to repair it).
class QuietErrors {
 public:
  // Every error event is answered with Continue while the object lives, and the former handler
  // returns when it goes out of scope. Copying is barred, as a copy would restore the handler too
  // early.
  explicit QuietErrors(ErrorSink& e) : e_(e), saved_(e.handler()) {
    e_.set_handler([](const ErrorEvent&) { return ErrorAction::Continue; });
  }
  ~QuietErrors() { e_.set_handler(saved_); }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  ErrorSink& e_;
  ErrorHandler saved_;
};

// --- checking the incoming records

enum class Sort { Text, Number, Date, Time, Logical, Other };

Sort sort_of(char type) {
  switch (type) {
    case 'C':
    case 'V':
      return Sort::Text;
    case 'N':
    case 'F':
    case 'I':
    case 'Y':
    case 'B':
      return Sort::Number;
    case 'D':
      return Sort::Date;
    case 'T':
      return Sort::Time;
    case 'L':
      return Sort::Logical;
    default:
      return Sort::Other;
  }
}

bool blank(std::string_view raw) {
  return raw.find_first_not_of(' ') == std::string_view::npos;
}

// Fixed-point text as N and F fields hold it: blanks, or a number with an
// optional sign and one point, right-aligned.
bool number_text_ok(std::string_view raw) {
  // "  -12.50" passes. "1 2" fails for the blank inside, "+5" for its sign, "****" for its
  // asterisks, and a lone "-" or "." because no digit was met.
  const size_t b = raw.find_first_not_of(' ');
  if (b == std::string_view::npos) return true;
  const size_t e = raw.find_last_not_of(' ');
  std::string_view t = raw.substr(b, e - b + 1);
  if (t.front() == '-') t.remove_prefix(1);
  bool digit = false, point = false;
  for (char c : t) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c == '.' && !point)
      point = true;
    else
      return false;
  }
  return digit;
}

// Puts the value together from the highest byte down, so the result does not depend on the
// machine's byte order.
uint32_t le32(const char* p) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}

// `raw` must hold the field's full length: the T and B cases read eight bytes without testing.
// read_incoming sees to the length through its `slice`. Types without a case of their own pass
// with any content.
bool raw_ok(const store::FieldDef& f, std::string_view raw) {
  switch (f.type) {
    case 'N':
    case 'F':
      return number_text_ok(raw);
    case 'D':
      return blank(raw) || (raw.find_first_not_of("0123456789") == std::string_view::npos &&
                            Date::from_dtos(std::string(raw)));
    case 'T': {
      if (blank(raw)) return true;
      const auto jdn = static_cast<int32_t>(le32(raw.data()));
      const auto ms = static_cast<int32_t>(le32(raw.data() + 4));
      // Two zeros are the stored form of an empty date-time. Otherwise the day must lie in the
      // years 1 to 9999 and the time below 86400000 ms, the length of a day.
      if (jdn == 0 && ms == 0) return true;
      const Date lo = *Date::from_ymd(1, 1, 1), hi = *Date::from_ymd(9999, 12, 31);
      return jdn >= lo.jdn() && jdn <= hi.jdn() && ms >= 0 && ms < 86400000;
    }
    case 'L':
      return std::string_view("TtFfYyNn ?").find(raw[0]) != std::string_view::npos;
    case 'B': {
      double d;
      std::memcpy(&d, raw.data(), sizeof d);
      // Infinity and NaN are turned away, since the rounding and comparing that follow make no
      // sense with them.
      return std::isfinite(d);
    }
    default:
      return true;
  }
}

// The incoming value as the own field holds it; nullopt when it does not fit.
std::optional<Value> fitted(const Value& v, const store::FieldDef& own) {
  switch (sort_of(own.type)) {
    case Sort::Text: {
      const std::string t = text::rtrim(v.text());
      // Text too long for the own field is refused rather than cut, so no shortened value gets
      // into the table.
      if (text::length(t) > static_cast<size_t>(own.len)) return std::nullopt;
      return Value(t);
    }
    case Sort::Number: {
      const double n = v.number();
      // text::fixed marks a number wider than the field with asterisks: 12345 does not fit an N
      // field of width 4. The other number types are only rounded to the own decimals.
      if ((own.type == 'N' || own.type == 'F') &&
          text::fixed(n, own.len, own.dec).find('*') != std::string::npos)
        return std::nullopt;
      return Value(text::round_half(n, own.dec), own.dec);
    }
    default:
      return v;
  }
}

// `in` has already been trimmed or rounded by `fitted`, so only the own value needs the same
// treatment. Without it, padding blanks alone would count as a change.
bool same(const Value& own, const Value& in, const store::FieldDef& f) {
  switch (sort_of(f.type)) {
    case Sort::Text:
      return text::rtrim(own.text()) == in.text();
    case Sort::Number:
      return text::round_half(own.number(), f.dec) == in.number();
    default:
      return own == in;
  }
}

// One field present in both tables. The two indexes can differ, as fields are matched by name and
// not by position.
struct Column {
  std::string name;
  int in = -1, own = -1;
  size_t offset = 0;  // in the incoming record
  store::FieldDef in_def, own_def;
};

// `values` runs parallel to the columns, so values[0] is the code.
struct Row {
  double kod = 0;
  DateTime time;              // the incoming TIME_REJ
  std::vector<Value> values;  // per column, as the own fields hold them
};

// A checked field of the incoming record: blanks and .NULL. read as the
// empty value of their kind (other writers leave a blank date-time as spaces).
std::optional<Value> incoming(const store::Table& t, int field, const store::FieldDef& def,
                              std::string_view raw) {
  // The raw bytes are judged before the table decodes them, because a broken field might otherwise
  // come out as some plausible value.
  if (!raw_ok(def, raw)) return std::nullopt;
  // Spaces in a date-time are no zeros: read as a number, four of them would give day 538976288.
  // They are therefore caught before the table decodes the field.
  if (def.type == 'T' && blank(raw)) return Value(DateTime());
  Value v = t.get(field);
  if (!v.is_null()) return v;
  switch (sort_of(def.type)) {
    case Sort::Number:
      return Value(0.0, def.dec);
    case Sort::Date:
      return Value(Date());
    case Sort::Time:
      return Value(DateTime());
    case Sort::Logical:
      return Value(false);
    default:
      return Value("");
  }
}

// The incoming table's TIME_REJ, which decides whose record is newer; `field` stays -1 when the
// table has none.
struct Time {
  int field = -1;
  size_t offset = 0;
  store::FieldDef def;
};

// Every incoming record read and checked; nullopt when one does not pass.
std::optional<std::vector<Row>> read_incoming(store::Session& s, store::WorkArea& in,
                                              const std::vector<Column>& cols, const Time& tm) {
  // Everything is gathered before anything is written, so one bad record at the end of the file
  // still leaves the own table unchanged.
  std::vector<Row> rows;
  for (s.go_top("ROBS"); !s.eof("ROBS"); s.skip(1, "ROBS")) {
    const std::string_view raw = in.table->raw();
    auto slice = [&](size_t offset, const store::FieldDef& d) -> std::optional<std::string_view> {
      // The offsets come from the incoming file's own field list, so a field reaching past the end
      // of the record refuses the file instead of being read.
      if (offset + static_cast<size_t>(d.len) > raw.size()) return std::nullopt;
      return raw.substr(offset, static_cast<size_t>(d.len));
    };
    Row r;
    for (const Column& c : cols) {
      const auto bytes = slice(c.offset, c.in_def);
      if (!bytes) return std::nullopt;
      const auto v = incoming(*in.table, c.in, c.in_def, *bytes);
      if (!v) return std::nullopt;
      const auto f = fitted(*v, c.own_def);
      if (!f) return std::nullopt;
      // No values yet means the first column, which syn_imp2 has made sure is the code. It is
      // tested as it came, before rounding, so 12.5 refuses the file and is not taken for a
      // neighbouring code.
      if (r.values.empty()) {  // the code: whole and not negative, as it came
        r.kod = v->number();
        if (r.kod < 0 || r.kod != std::floor(r.kod)) return std::nullopt;
      }
      r.values.push_back(*f);
    }
    if (tm.field >= 0) {
      const auto bytes = slice(tm.offset, tm.def);
      const auto v = bytes ? incoming(*in.table, tm.field, tm.def, *bytes) : std::nullopt;
      if (!v) return std::nullopt;
      r.time = v->datetime();
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

// Own record: overwritten by the incoming one?
bool takes_over(store::Session& s, const std::string& own, bool dated, DateTime incoming) {
  // Without incoming times only a nameless own record is filled. With them the later time wins,
  // and on equal times the own record is kept unless its name is blank.
  const bool no_name = text::alltrim(txt(s, own, "nazwa")).empty();
  if (!dated) return no_name;
  const DateTime mine = val(s, own, "time_rej").datetime();
  return mine < incoming || (mine == incoming && no_name);
}

void merge_row(store::Session& s, const std::string& own, const std::vector<Column>& cols,
               const Row& r, bool dated) {
  // Must run under the own table's file lock, which syn_imp2 holds; otherwise two stations could
  // both miss a code and both append it.
  Fields f;
  if (!seek_in(s, own, 1, Value(text::str(r.kod, 6)))) {
    if (!s.append_blank(own)) return;
    f.emplace_back("kod", r.values[0]);
  } else if (!takes_over(s, own, dated, r.time)) {
    return;
  }
  // Starts behind the code, which was either matched by the search or set for the new record. Only
  // values that differ are collected, so an identical card causes no write at all.
  for (size_t i = 1; i < cols.size(); ++i)
    if (!same(val(s, own, cols[i].name), r.values[i], cols[i].own_def))
      f.emplace_back(cols[i].name, r.values[i]);
  if (!f.empty()) s.replace(own, f);
}

// --- the passes

void export_table(Context& cx, const Kind& k) {
  store::Session& s = *cx.session;
  const fs::path dir = folder_of(cx, k.export_var);
  if (dir.empty() || !is_open(s, k.alias)) return;
  // The copy is made in the target folder under a name no import looks for, so another station
  // does not meet a half-written table.
  const fs::path aside = dir / (std::string(kAside) + pid() + "_" + k.file);
  std::error_code ec;
  if (!store::copy_to(s, k.alias, aside, {})) {
    // A failed copy may have left a table, a memo or both, so both are removed; the previous
    // export stays in place.
    fs::remove(aside, ec);
    fs::remove(fs::path(aside).replace_extension(".FPT"), ec);
    return;
  }
  // Looks for an earlier export whatever the case of its name, so that the new one replaces it and
  // does not stand beside it.
  rename_table(aside, store::find_case_insensitive(dir / k.file));
}

void import_table(Context& cx, const Kind& k, std::vector<std::string>& refused) {
  store::Session& s = *cx.session;
  const fs::path dir = folder_of(cx, k.import_var);
  if (dir.empty() || !is_open(s, k.alias)) return;
  FileLock lock(s, k.alias);
  if (!lock.held()) return;
  // Safe to restore only because the lock is held: a claimed file of this table cannot belong to
  // an import still running on it.
  put_back_claimed(dir, k.file);
  const fs::path file = store::find_case_insensitive(dir / k.file);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return;
  // A link leading out of the folder is neither followed nor renamed.
  if (const auto d = device::outside_folder(dir, file)) {
    refused.push_back(data::fun_pth(text::alltrim(var_text(cx, k.import_var))) +
                      file.filename().string() + " (" + text::damage_text(*d) + ")");
    return;
  }
  const fs::path claimed = dir / (std::string(kClaimed) + pid() + "_" + file.filename().string());
  if (!rename_table(file, claimed)) return;  // another station took it

  if (const int a = s.area_of("ROBS"); a != 0 && a != kArea) s.close(a);  // its alias is ours
  bool opened;
  {
    // The quiet handler covers the opening alone; errors during the merge go to the usual handler
    // again.
    QuietErrors quiet(cx.errors());
    store::UseOptions o;
    o.alias = "ROBS";
    o.area = kArea;
    opened = s.use(claimed, o);
  }
  // A table that cannot be opened counts as refused and is named in the closing message.
  const MergeResult r = opened ? syn_imp2(cx, k.alias) : MergeResult::Refused;
  // The area is closed before the renames below, so that the file is no longer in use, and it is
  // free for the next table.
  if (s.area(kArea)) s.close(kArea);
  if (r == MergeResult::Merged) {
    std::string ext = file.extension().string();
    // ".DBF" becomes "._BF", which rename_table recognises by its first two characters and extends
    // to the memo.
    if (ext.size() > 1) ext[1] = '_';
    rename_table(claimed, fs::path(file).replace_extension(ext));
    return;
  }
  // Refused and NotDone both give the file its name back, so the next import tries it again. Only
  // Refused is reported, as NotDone says nothing against the content.
  rename_table(claimed, file);
  if (r == MergeResult::Refused)
    refused.push_back(data::fun_pth(text::alltrim(var_text(cx, k.import_var))) +
                      file.filename().string());
}

// Calls get_qel and get_vud, where registered, for each of the four slots. For slot 2 and qel the
// arguments are the values of stp_2_qel, stp_2_qel_os and stp_2_kod, with empty text for a
// variable not found.
void further_exchanges(Context& cx) {
  auto arg = [&](const std::string& name) {
    const Value* v = cx.vars->find(name);
    return v ? *v : Value("");  // the slot settings are declared nowhere
  };
  for (int n = 1; n <= 4; ++n) {
    const std::string slot = "stp_" + std::to_string(n) + "_";
    for (const char* sys : {"qel", "vud"}) {
      const Procedure* p = cx.registry().find(std::string("get_") + sys);
      if (!p) continue;
      std::vector<Value> args = {arg(slot + sys), arg(slot + sys + "_os"), arg(slot + "kod")};
      (*p)(cx, args);
    }
  }
}

}  // namespace

// Expects the incoming table to be open as ROBS and the own one under its alias; NotDone is
// returned when either is missing.
MergeResult syn_imp2(Context& cx, const std::string& src) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  const std::string own = text::upper(src);
  store::WorkArea* in = s.area(s.area_of("ROBS"));
  store::WorkArea* mine = s.area(s.area_of(own));
  if (!in || !mine) return MergeResult::NotDone;

  const store::Structure& in_fields = in->table->fields();
  std::vector<size_t> offsets;
  size_t at = 1;  // after the deletion flag
  // Field lengths add up to offsets: fields of 6, 25 and 50 bytes start at 1, 7 and 32.
  for (const store::FieldDef& f : in_fields) {
    offsets.push_back(at);
    at += static_cast<size_t>(f.len);
  }
  std::vector<Column> cols;
  // The customer table's structure supplies the column list for suppliers and employees too. A
  // column missing on either side is left out, so tables of different layouts can still be merged.
  for (const store::FieldDef& f : data::structure_of("ODBIORCY")) {
    Column c;
    c.name = text::lower(f.name);
    c.in = in->table->field_index(f.name);
    c.own = mine->table->field_index(f.name);
    if (c.in < 0 || c.own < 0) continue;
    c.in_def = in_fields[static_cast<size_t>(c.in)];
    c.own_def = mine->table->fields()[static_cast<size_t>(c.own)];
    c.offset = offsets[static_cast<size_t>(c.in)];
    const Sort sort = sort_of(c.own_def.type);
    if (sort == Sort::Other || sort != sort_of(c.in_def.type)) return MergeResult::Refused;
    cols.push_back(std::move(c));
  }
  // read_incoming and merge_row take values[0] for the code, so any other first column has to be
  // refused here.
  if (cols.empty() || cols[0].name != "kod" || sort_of(cols[0].own_def.type) != Sort::Number)
    return MergeResult::Refused;
  Time tm;
  tm.field = in->table->field_index("TIME_REJ");
  if (tm.field >= 0) {
    tm.def = in_fields[static_cast<size_t>(tm.field)];
    tm.offset = offsets[static_cast<size_t>(tm.field)];
    if (tm.def.type != 'T') return MergeResult::Refused;
  }
  const auto rows = read_incoming(s, *in, cols, tm);
  if (!rows) return MergeResult::Refused;

  // Taken only after the whole file has passed; from here on records are written one by one.
  FileLock lock(s, own);
  if (!lock.held()) return MergeResult::NotDone;
  for (const Row& r : *rows) merge_row(s, own, cols, r, tm.field >= 0);
  return MergeResult::Merged;
}

void syn_exp(Context& cx) {
  AreaGuard guard(cx);
  for (const Kind& k : kKinds) export_table(cx, k);
}

void syn_imp(Context& cx) {
  AreaGuard guard(cx);
  std::vector<std::string> refused;
  for (const Kind& k : kKinds) import_table(cx, k, refused);
  // The refusals of all tables are gathered into one message; without a dialog service they go
  // unreported, though the files still have their names back.
  if (refused.empty() || !cx.dialogs) return;
  std::string names;
  for (const std::string& n : refused) names += (names.empty() ? "" : ", ") + n;
  cx.dialogs->tell("Nie wczytano plików synchronizacji kontrahentów o błędnej treści: " + names,
                   "Przykro mi...");
}

void synchro(Context& cx) {
  // 0 does nothing, 1 runs both passes, 2 only exports and 3 only imports. The further exchanges
  // follow in mode 1, and in mode 3 only when has_status contains an A.
  const int mode = static_cast<int>(var_num(cx, "stp_syn"));
  if (mode == 0) return;
  ui::Notice wait;
  if (cx.dialogs) wait = cx.dialogs->notice("C Z E K A J . . . trwa synchronizacja danych");
  // With both passes the export goes first, so it carries the own tables as they were before this
  // run's import.
  if (mode == 1 || mode == 2) syn_exp(cx);
  if (mode == 1 || mode == 3) syn_imp(cx);
  if (mode == 1 || (mode == 3 && var_text(cx, "has_status").find('A') != std::string::npos))
    further_exchanges(cx);
  // Set before the save, so that the new time is among the stp_ variables written to STP.MEM. It
  // records that a run took place, even when files were refused.
  set_var(cx, "stp_last_syn", Value(cx.clock().now()));
  cx.vars->save(cx.data_dir() / "STP.MEM", vars::Selection::like("stp_*"));
  wait.close();
}

}  // namespace qel::trade
