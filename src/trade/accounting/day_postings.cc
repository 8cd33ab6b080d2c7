#include "trade/accounting/day_postings.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "data/catalogue/catalogue.h"
#include "data/files.h"
#include "data/tables/open_table.h"
#include "platform/core/registry.h"
#include "platform/store/bound_fields.h"
#include "platform/store/copy.h"
#include "platform/store/field_codec.h"
#include "platform/store/slice_hold.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/text/utf8.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/accounts.h"
#include "trade/documents/header_sets.h"

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNone = "000-0000-000000";
constexpr uint32_t kSlice = kExportSlice;

std::string zero(double n, int width) {
  return zero_filled(n, width);
}

// YY.MM.DD
std::string short_date(Date d) {
  return zero(d.year() % 100, 2) + "." + zero(d.month(), 2) + "." + zero(d.day(), 2);
}

std::string stamp(DateTime t) {
  return t.date().dtos() + zero(t.msecs() / 1000, 5);
}

Date date_of(store::Session& s, const char* alias, const char* field) {
  return val(s, alias, field).date();
}

std::string setting(Context& cx, const char* name, const char* def) {
  return text::alltrim(var_text(cx, name, def));
}

// The settings of the contractor accounts, read once for a run.
class Accounts {
 public:
  explicit Accounts(Context& cx)
      : kinds_{{{"O", setting(cx, "hib_odb", "201"), setting(cx, "hib_odb_an", "0000")},
                {"D", setting(cx, "hib_dst", "202"), setting(cx, "hib_dst_an", "0000")},
                {"P", setting(cx, "hib_prac", "234"), setting(cx, "hib_prac_an", "0000")}}} {}
  // The account of a contractor: kind "O" customer, "D" supplier, "P" worker.
  // Made once a contractor: a month's documents name the same few again.
  const std::string& of(const std::string& kind, double code) const {
    static const std::string none = kNone;
    for (const Kind& k : kinds_) {
      if (kind != k.kind) continue;
      if (std::isnan(code)) return odd_ = make(k, code);
      auto it = k.made.find(code);
      if (it == k.made.end()) it = k.made.emplace(code, make(k, code)).first;
      return it->second;
    }
    return none;
  }

 private:
  struct Kind {
    const char* kind;
    std::string syn, an;
    mutable std::unordered_map<double, std::string> made;
  };
  static std::string make(const Kind& k, double code) {
    // A code of five or six digits does not fit the 4-digit form.
    if (k.an == "0000" && code <= 9999)
      return shell::lib::fill_knt(k.syn + "-" + zero(code, 4) + "-000000");
    return shell::lib::fill_knt(k.syn + "-" + k.an + "-" + zero(code, 6));
  }
  std::array<Kind, 3> kinds_;
  mutable std::string odd_;
};

// Fields of an alias looked up by name once, then read by position in a
// loop over its records: the values num/txt/val give.
class Bound {
 public:
  Bound(store::Session& s, const char* alias)
      : s_(s), alias_(alias), wa_(s.area(alias)), layout_(s.layout()) {
    if (wa_) lay_out();
  }
  // GO and SKIP in the area found once while no table has been opened or
  // closed since, else by the alias: a loop moves on every record.
  bool go(uint32_t rec) { return here() ? s_.go(*wa_, rec) : s_.go(rec, alias_); }
  bool skip() { return here() ? s_.skip(*wa_, 1) : s_.skip(1, alias_); }
  int add(const char* name) {
    names_.push_back(name);
    const int i = wa_ ? wa_->table->field_index(name) : -1;
    index_.push_back(i);
    // A number or date that cannot be null is read from its bytes where the
    // record lays its fields end to end: every header and line reads several.
    Slot slot;
    if (i >= 0 && laid_out_) {
      const store::FieldDef& f = wa_->table->fields()[static_cast<size_t>(i)];
      if ((f.type == 'N' || f.type == 'F' || (f.type == 'D' && f.len == 8)) && !f.nullable())
        slot = {offsets_[static_cast<size_t>(i)], static_cast<size_t>(f.len), f.dec, f.type == 'D'};
      // A text likewise, as long as its bytes are ASCII (the same in every page).
      if (f.type == 'C' && !f.nullable())
        slot = {offsets_[static_cast<size_t>(i)], static_cast<size_t>(f.len), 0, false, true};
    }
    slots_.push_back(slot);
    return static_cast<int>(index_.size()) - 1;
  }
  Value get(int k) const {
    const int i = index_[static_cast<size_t>(k)];
    if (i < 0) return Value();
    if (wa_->eof || wa_->table->recno() == 0)
      return val(s_, alias_, names_[static_cast<size_t>(k)]);
    return wa_->table->get(i);
  }
  // EOF() and RECNO() of the alias, its area asked directly (a loop over
  // its records asks them of every record).
  bool at_end() const { return wa_ ? wa_->eof : s_.eof(alias_); }
  uint32_t recno() const {
    if (!wa_) return s_.recno(alias_);
    return wa_->eof ? wa_->table->record_count() + 1 : wa_->table->recno();
  }
  double num(int k) const {
    const Slot& f = slots_[static_cast<size_t>(k)];
    if (f.len != 0 && !f.date && !f.text && !wa_->eof && wa_->table->recno() != 0) {
      const std::string_view raw = wa_->table->raw();
      if (raw.size() == record_len_)
        return store::number_of_field(raw.substr(f.offset, f.len), f.dec);
    }
    return get(k).number();
  }
  std::string txt(int k) const {
    const Slot& f = slots_[static_cast<size_t>(k)];
    if (f.text && !wa_->eof && wa_->table->recno() != 0) {
      const std::string_view raw = wa_->table->raw();
      if (raw.size() == record_len_ && text::utf8::ascii(raw.data() + f.offset, f.len))
        return std::string(raw.substr(f.offset, f.len));
    }
    return get(k).text();
  }
  Date date(int k) const {
    const Slot& f = slots_[static_cast<size_t>(k)];
    if (f.date && !wa_->eof && wa_->table->recno() != 0) {
      const std::string_view raw = wa_->table->raw();
      if (raw.size() == record_len_) return date_of_bytes(raw.data() + f.offset);
    }
    return get(k).date();
  }
  DateTime stamp(int k) const { return get(k).datetime(); }

 private:
  struct Slot {
    size_t offset = 0, len = 0;  // len 0: read by its value
    int dec = 0;
    bool date = false;  // a date field, else a number
    bool text = false;  // a text field
  };
  // YYYYMMDD as a date field reads it: anything else is no date.
  static Date date_of_bytes(const char* p) {
    int v[4];
    for (int i = 0; i < 4; ++i) {
      const char a = p[2 * i], b = p[2 * i + 1];
      if (a < '0' || a > '9' || b < '0' || b > '9') return Date();
      v[i] = (a - '0') * 10 + (b - '0');
    }
    return Date::from_ymd(v[0] * 100 + v[1], v[2], v[3]).value_or(Date());
  }
  // Each field's place when they lie end to end after the delete flag, as
  // every text field's place the table tells shows; else none is trusted.
  void lay_out() {
    const store::Table& t = *wa_->table;
    const store::Structure& defs = t.fields();
    size_t at = 1;
    bool told = false;
    for (size_t i = 0; i < defs.size(); ++i) {
      offsets_.push_back(at);
      size_t off = 0, len = 0;
      if (defs[i].type == 'C' && !defs[i].nullable()) {
        if (!t.text_slot(static_cast<int>(i), off, len) || off != at ||
            len != static_cast<size_t>(defs[i].len))
          return;
        told = true;
      }
      at += static_cast<size_t>(defs[i].len);
    }
    record_len_ = t.record_length();
    laid_out_ = told && at <= record_len_;
  }
  bool here() const { return wa_ && s_.layout() == layout_; }
  store::Session& s_;
  const char* alias_;
  store::WorkArea* wa_;
  uint64_t layout_;
  std::vector<const char*> names_;
  std::vector<int> index_;
  std::vector<Slot> slots_;
  std::vector<size_t> offsets_;
  size_t record_len_ = 0;
  bool laid_out_ = false;
};

// The 3-character code put into the account at a 1-based position.
std::string put_at(std::string account, int pos, const std::string& code) {
  account = shell::lib::fill_knt(account);
  if (pos < 1) return account;
  for (size_t i = 0; i < code.size() && pos - 1 + i < account.size(); ++i)
    account[pos - 1 + i] = code[i];
  return account;
}

bool no_account(const std::string& a) {
  return shell::lib::fill_knt(a) == kNone;
}

// Records of an alias, physical order, that `take` accepts; stably sorted
// by the date field, as the tables' date orders give them.
std::vector<uint32_t> records_by_date(store::Session& s, const char* alias, const char* field,
                                      Date from, Date to) {
  std::vector<std::pair<Date, uint32_t>> found;
  store::SliceHold slices(s, kSlice);
  Bound f(s, alias);
  const int date = f.add(field);
  for (s.go_top(alias); !f.at_end(); f.skip(), slices.step()) {
    const Date d = f.date(date);
    if (d >= from && d <= to) found.emplace_back(d, f.recno());
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<uint32_t> out;
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

// The marks of HIB_ZNAK of one source ("S" sales, "K" cash), by key.
struct Marks {
  store::Session& s;
  std::string source;
  std::unordered_map<std::string, uint32_t> rows;
  // HIB_ZNAK's area and the fields a mark reads and writes, found once.
  store::WorkArea* wa;
  int f_zrodlo, f_klucz, f_data_dek, f_system;

  Marks(store::Session& ss, std::string src)
      : s(ss), source(std::move(src)), wa(s.area("HIB_ZNAK")) {
    auto field = [&](const char* name) { return wa ? wa->table->field_index(name) : -1; };
    f_zrodlo = field("zrodlo");
    f_klucz = field("klucz");
    f_data_dek = field("data_dek");
    f_system = field("system");
    store::SliceHold slices(s, kSlice);
    // The fields by number where the table has them: every mark made ever
    // is read at each export.
    const bool by_number = wa && f_zrodlo >= 0 && f_klucz >= 0;
    for (s.go_top("HIB_ZNAK"); !s.eof("HIB_ZNAK"); s.skip(1, "HIB_ZNAK"), slices.step()) {
      if (by_number) {
        if (wa->table->get(f_zrodlo).text() == source)
          rows[text::rtrim(wa->table->get(f_klucz).text())] = wa->table->recno();
      } else if (txt(s, "HIB_ZNAK", "zrodlo") == source) {
        rows[text::rtrim(txt(s, "HIB_ZNAK", "klucz"))] = s.recno("HIB_ZNAK");
      }
    }
  }
  bool at(const std::string& key) {
    auto it = rows.find(key);
    return it != rows.end() && s.go(it->second, "HIB_ZNAK");
  }
  Date posted(const std::string& key) {
    return at(key) ? date_of(s, "HIB_ZNAK", "data_dek") : Date();
  }
  // The export date and the system of a document's mark, read at one go.
  struct Seen {
    Date posted;
    std::string system;
  };
  Seen seen(const std::string& key) {
    if (!at(key)) return {};
    if (f_data_dek >= 0 && f_system >= 0)
      return {wa->table->get(f_data_dek).date(), text::alltrim(wa->table->get(f_system).text())};
    return {date_of(s, "HIB_ZNAK", "data_dek"), text::alltrim(txt(s, "HIB_ZNAK", "system"))};
  }
  // A record write killed midway leaves its first bytes new and the rest as
  // they were (a record across a page boundary). So a new mark's source,
  // the first field, goes in last and alone, into a record whole without
  // it: a kill leaves a mark whole or none (no source: no reader takes it
  // for a mark). A mark there is only ever dated when it has no date: a
  // date cut short reads as none, the mark as it was.
  // A new mark lets go of its append's lock at once: a month's marks would
  // otherwise pile up in the kernel's lock list, walked on every lock.
  void mark(const std::string& key, Date d) {
    if (at(key)) {
      s.replace("HIB_ZNAK", {{"data_dek", Value(d)}});
      return;
    }
    if (!wa || f_zrodlo < 0 || f_klucz < 0 || f_data_dek < 0) {
      // A field the table lacks is reported as REPLACE reports it.
      if (!s.append_blank("HIB_ZNAK")) return;
      const uint32_t recno = s.recno("HIB_ZNAK");
      if (s.replace("HIB_ZNAK", {{"klucz", Value(key)}, {"data_dek", Value(d)}}) &&
          s.replace("HIB_ZNAK", {{"zrodlo", Value(source)}}))
        rows[key] = recno;
      s.area("HIB_ZNAK")->table->unlock_record(recno);
      return;
    }
    // The key and date go out with the appended record, the source after.
    const uint32_t known = wa->table->record_count();
    if (values.empty()) {
      values = {{f_klucz, Value()}, {f_data_dek, Value()}};
      source_value = {{f_zrodlo, Value(source)}};
    }
    values[0].second = Value(key);
    values[1].second = Value(d);
    const bool in = store::append_values(s, *wa, values);
    const uint32_t recno = wa->table->recno();
    if (recno <= known) return;  // nothing appended
    if (in && s.replace_at(*wa, source_value)) rows.insert_or_assign(key, recno);
    wa->table->unlock_record(recno);
  }

 private:
  // A new mark's values, the room kept from mark to mark.
  std::vector<std::pair<int, Value>> values, source_value;
};

std::string cash_key(store::Session& s) {
  return text::str(num(s, "OPK", "kasa"), 2) + date_of(s, "OPK", "data").dtos() +
         text::str(num(s, "OPK", "numer"), 8) + text::str(num(s, "OPK", "num_ewid"), 6) +
         stamp(val(s, "OPK", "time_rej").datetime());
}

// The card of a contractor marked as posted in this run. The run's own
// table (held alone) is read once; later cards are known from memory.
void mark_card(store::Session& s, ExportRun& run, const std::string& kind, double code) {
  // A card in the run's list is done: nothing is written for it either way.
  if (run.cards_read && run.cards.count({kind, code})) return;
  if (!s.area_of("HIB_KTR")) return;
  if (!run.cards_read) {
    run.cards_read = true;
    for (s.go_top("HIB_KTR"); !s.eof("HIB_KTR"); s.skip(1, "HIB_KTR"))
      run.cards.emplace(txt(s, "HIB_KTR", "rodzaj"), num(s, "HIB_KTR", "kod"));
  }
  // Known mostly: looked for before a new entry is made for it.
  std::pair<std::string, double> card(kind, code);
  if (run.cards.count(card)) return;
  run.cards.insert(std::move(card));
  if (s.append_blank("HIB_KTR"))
    s.replace("HIB_KTR",
              {{"rodzaj", Value(kind)}, {"kod", Value(code, 0)}, {"do_hib", Value("X")}});
}

// The fields of HIB a posting line fills, found once for an export.
struct HibFields {
  explicit HibFields(store::Session& s)
      : f(s, "HIB",
          {"symbol", "dokument", "z_dnia", "kwota", "konto", "strona", "opis", "opis_2",
           "data_plat", "symbol_k", "dokument_k", "z_dnia_k"}) {
    for (size_t k = 0; k <= z_dnia_k; ++k) complete = complete && f.at(k) >= 0;
    if (complete) {
      const store::FieldDef& d = f.area()->table->fields()[static_cast<size_t>(f.at(opis_2))];
      opis_2_blank = d.type == 'C' && !d.nullable();
    }
  }
  enum : size_t {
    symbol,
    dokument,
    z_dnia,
    kwota,
    konto,
    strona,
    opis,
    opis_2,
    data_plat,
    symbol_k,
    dokument_k,
    z_dnia_k
  };
  store::BoundFields f;
  // Every field is in the table: a line goes out with its values at once.
  bool complete = f.open();
  // OPIS_2 a plain text field: an empty one is the blank record's spaces
  // and needs no value.
  bool opis_2_blank = false;
  // A line's values, the room kept from line to line: first the document's
  // parts every line of `posting` repeats (with or without its source), then
  // the line's own.
  mutable std::vector<std::pair<int, Value>> values;
  mutable uint64_t posting = 0, postings = 0;
  mutable bool with_source = false;
  mutable size_t repeated = 0;
  // The accounts a run names, filled out once: the same few come on most lines.
  const std::string& filled(const std::string& account) const {
    auto it = accounts_.find(account);
    if (it == accounts_.end()) it = accounts_.emplace(account, shell::lib::fill_knt(account)).first;
    return it->second;
  }

 private:
  mutable std::unordered_map<std::string, std::string> accounts_;
};

// A description cut to its 50 characters: no more bytes, nothing to cut.
std::string cut50(const std::string& t) {
  return t.size() <= 50 ? t : text::left(t, 50);
}

// One document's posting lines in HIB.
struct Posting {
  store::Session& s;
  const HibFields& hib;
  std::string symbol, number;
  Date day;
  std::string src_symbol, src_number;
  Date src_day;
  // The document's parts every line repeats, cut to their fields once.
  std::string number_12 = text::left(number, 12), src_number_12 = text::left(src_number, 12);
  // Tells this document's lines from the last one's in the kept values.
  uint64_t id = ++hib.postings;

  void line(const char* side, const std::string& account, double amount, const std::string& opis,
            const std::string& opis_2, Date due = {}, bool source = true) {
    using F = HibFields;
    if (hib.complete) {
      std::vector<std::pair<int, Value>>& v = hib.values;
      const store::BoundFields& b = hib.f;
      // The repeated parts as the document stands at its first line.
      if (hib.posting != id || hib.with_source != source) {
        v.clear();
        v.emplace_back(b.at(F::symbol), Value(symbol));
        v.emplace_back(b.at(F::dokument), Value(number_12));
        v.emplace_back(b.at(F::z_dnia), Value(day));
        if (source) {
          v.emplace_back(b.at(F::symbol_k), Value(src_symbol));
          v.emplace_back(b.at(F::dokument_k), Value(src_number_12));
          v.emplace_back(b.at(F::z_dnia_k), Value(src_day));
        }
        hib.posting = id;
        hib.with_source = source;
        hib.repeated = v.size();
        for (size_t k : {F::kwota, F::konto, F::strona, F::opis}) v.emplace_back(b.at(k), Value());
      }
      // The line's own values into their places; the second description
      // and the due date after them when given.
      v.resize(hib.repeated + 4);
      const auto own = v.begin() + static_cast<std::ptrdiff_t>(hib.repeated);
      own[0].second = Value(r2(amount), 2);
      own[1].second = Value(hib.filled(account));
      own[2].second = Value(side);
      own[3].second = Value(cut50(opis));
      if (!opis_2.empty() || !hib.opis_2_blank)
        v.emplace_back(b.at(F::opis_2), Value(cut50(opis_2)));
      if (!due.empty()) v.emplace_back(b.at(F::data_plat), Value(due));
      store::append_values(s, *b.area(), v);
      return;
    }
    std::vector<std::pair<size_t, Value>> f;
    f.reserve(11);
    f.emplace_back(F::symbol, Value(symbol));
    f.emplace_back(F::dokument, Value(number_12));
    f.emplace_back(F::z_dnia, Value(day));
    f.emplace_back(F::kwota, Value(r2(amount), 2));
    f.emplace_back(F::konto, Value(shell::lib::fill_knt(account)));
    f.emplace_back(F::strona, Value(side));
    f.emplace_back(F::opis, Value(text::left(opis, 50)));
    f.emplace_back(F::opis_2, Value(text::left(opis_2, 50)));
    if (!due.empty()) f.emplace_back(F::data_plat, Value(due));
    if (source) {
      f.emplace_back(F::symbol_k, Value(src_symbol));
      f.emplace_back(F::dokument_k, Value(src_number_12));
      f.emplace_back(F::z_dnia_k, Value(src_day));
    }
    // With its values in one append; a field the table lacks is reported
    // as REPLACE reports it, after a blank append.
    store::WorkArea* const wa = hib.f.area();
    std::vector<std::pair<int, Value>> assign;
    assign.reserve(f.size());
    for (auto& [k, v] : f) {
      if (!wa || hib.f.at(k) < 0) {
        if (s.append_blank("HIB")) hib.f.replace(std::move(f));
        return;
      }
      assign.emplace_back(hib.f.at(k), std::move(v));
    }
    store::append_values(s, *wa, assign);
  }
};

// A work table of the export held alone (opened exclusive): nobody reads it
// meanwhile but through us, so its records wait in memory and go out
// together, written out when the export is over. A kill leaves a work
// table to the repair as before; the files and marks do not depend on it.
// One the export closes (`closes`: it opened it) is not forced to disk at
// the close either: the next export makes it anew, and the day files it
// was copied to are not forced either.
class HeldAlone {
 public:
  HeldAlone(store::Session& s, const char* alias, bool closes) : s_(s), closes_(closes) {
    store::WorkArea* wa = s.area(alias);
    if (!wa || wa->table->mode() != store::OpenMode::Exclusive) return;
    number_ = wa->number;
    opening_ = wa->opening;
    wa->table->set_private(true);
  }
  ~HeldAlone() {
    if (number_ == 0) return;
    // The count too, as each append without an index saved it before.
    if (store::WorkArea* wa = s_.still_open(number_, opening_)) {
      if (!closes_) wa->table->set_private(false);
      wa->table->write_out();
    }
  }
  HeldAlone(const HeldAlone&) = delete;
  HeldAlone& operator=(const HeldAlone&) = delete;

 private:
  store::Session& s_;
  bool closes_;
  int number_ = 0;
  uint64_t opening_ = 0;
};

// HIB copied to the day's file: written aside, then linked in under its
// name, so a file already there is never replaced (false, `kept` set).
bool write_day(Context& cx, const fs::path& folder, const std::string& name, bool& kept) {
  kept = false;
  store::Session& s = *cx.session;
  const fs::path file = folder / name;
  std::error_code ec;
  if (fs::exists(file, ec)) {
    kept = true;
    return false;
  }
  const fs::path aside = folder / ("~" + std::to_string(::getpid()) + "_" + name);
  fs::remove(aside, ec);
  store::CopySpec spec;
  spec.type = store::CopyType::Fox2x;
  spec.code_page = text::CodePage::Cp852;
  if (!store::copy_to(s, "HIB", aside, spec)) {
    fs::remove(aside, ec);
    return false;
  }
  const bool linked = ::link(aside.c_str(), file.c_str()) == 0;
  kept = !linked && errno == EEXIST;
  fs::remove(aside, ec);
  return linked;
}

// A day's marks under one hold of their table's lock (and of the reads):
// another station sees them all at once, after the day's file, and they go
// out together instead of each append or change with a lock and a write of
// its own.
class DayMarks {
 public:
  DayMarks(store::Session& s, const char* alias) : hold_(s, 1, {alias}) {}

 private:
  store::SliceHold hold_;
};

// The end of a day: the file written, then its documents marked.
template <class Mark>
void finish_day(Context& cx, ExportRun& run, const fs::path& folder, const std::string& prefix,
                Date day, Mark mark) {
  store::Session& s = *cx.session;
  if (s.reccount("HIB") == 0) return;
  bool kept = false;
  if (write_day(cx, folder, posting_file_name(cx, prefix, day), kept)) {
    ++run.files;
    mark();
  } else if (kept &&
             std::find(run.kept_days.begin(), run.kept_days.end(), day) == run.kept_days.end()) {
    run.kept_days.push_back(day);
  }
}

struct Types {
  struct Row {
    std::string konto_4, konto_5, konto_vat;
  };
  std::map<std::string, Row> revenue, cost;
};

Types read_types(store::Session& s) {
  Types t;
  if (!s.area_of("TPK")) return t;
  for (s.go_top("TPK"); !s.eof("TPK"); s.skip(1, "TPK")) {
    Types::Row r{txt(s, "TPK", "konto_4"), txt(s, "TPK", "konto_5"), txt(s, "TPK", "konto_vat")};
    const std::string kod = text::alltrim(txt(s, "TPK", "kod"));
    (txt(s, "TPK", "kategoria") == "Z" ? t.cost : t.revenue)[kod] = r;
  }
  return t;
}

// A folder setting as a path of this system (drive letters and "\\" mapped).
fs::path folder_path(Context& cx, const std::string& folder) {
  return data::data_file(cx, folder);
}

// Creates the folder when missing; false when it is not there then.
bool ready_folder(Context& cx, const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  fs::create_directories(folder_path(cx, folder), ec);
  return fs::is_directory(folder_path(cx, folder), ec);
}

}  // namespace

MainTable::MainTable(Context& cx, std::string alias, const char* file, bool exclusive)
    : s_(*cx.session), alias_(std::move(alias)) {
  if (s_.area_of(alias_)) {
    ok_ = true;
    return;
  }
  s_.select(0);
  data::DbcRequest r;
  r.baza = "QEL";
  r.a_plik = file;
  r.stato = exclusive ? "E" : "S";
  r.ali = alias_;
  ok_ = own_ = data::open_dbc(cx, r);
}

MainTable::~MainTable() {
  if (own_)
    if (const int a = s_.area_of(alias_)) s_.close(a);
}

namespace {

// `v` (0 or more) with leading zeros to `width` at the end of `out`.
void put_zeros(std::string& out, long long v, int width) {
  char b[24];
  const auto end = std::to_chars(b, b + sizeof b, v).ptr;
  const int n = static_cast<int>(end - b);
  if (n < width) out.append(static_cast<size_t>(width - n), '0');
  out.append(b, end);
}

// DTOS of `d` at the end of `out`.
void put_dtos(std::string& out, Date d) {
  if (d.empty()) {
    out.append(8, ' ');
    return;
  }
  int y = 0, m = 0, dd = 0;
  d.ymd(y, m, dd);
  put_zeros(out, y, 4);
  put_zeros(out, m, 2);
  put_zeros(out, dd, 2);
}

}  // namespace

std::string zero_filled(double n, int width) {
  const auto v = static_cast<long long>(n);
  if (v < 0) {
    char b[32];
    std::snprintf(b, sizeof b, "%0*lld", width, v);
    return b;
  }
  std::string out;
  put_zeros(out, v, width);
  return out;
}

namespace {

// `v` in `n` digits with leading zeros, backwards from `end`.
void digits_back(char* end, long long v, int n) {
  for (int i = 0; i < n; ++i, v /= 10) *--end = static_cast<char>('0' + v % 10);
}

// DTOS of `d` into p[0..8): false for a year of more than four digits.
// The last day written is kept: a key's two dates are mostly one day, and
// the keys of a period come day after day.
bool put_dtos8(char* p, Date d) {
  if (d.empty()) {
    std::memset(p, ' ', 8);
    return true;
  }
  thread_local Date last;
  thread_local char last_text[8];
  if (d == last) {
    std::memcpy(p, last_text, 8);
    return true;
  }
  int y = 0, m = 0, dd = 0;
  d.ymd(y, m, dd);
  if (y < 0 || y > 9999) return false;
  digits_back(p + 4, y, 4);
  digits_back(p + 6, m, 2);
  digits_back(p + 8, dd, 2);
  last = d;
  std::memcpy(last_text, p, 8);
  return true;
}

}  // namespace

// Called for every line and header of the period: put together in a buffer
// where every part has its usual width, else part by part.
std::string sales_line_key(double num_ewid, Date d, DateTime registered) {
  const auto whole = static_cast<long long>(num_ewid);
  const long long secs = registered.msecs() / 1000;
  char b[6 + 8 + 8 + 5];
  if (whole >= 0 && whole <= 999999 && static_cast<double>(whole) == num_ewid &&
      !std::signbit(num_ewid) && secs >= 0 && secs <= 99999 && put_dtos8(b + 6, d) &&
      put_dtos8(b + 14, registered.date())) {
    char* p = b + 6;
    long long v = whole;
    do {
      *--p = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v);
    std::memset(b, ' ', static_cast<size_t>(p - b));
    digits_back(b + sizeof b, secs, 5);
    return std::string(b, sizeof b);
  }
  std::string out;
  if (whole >= 0 && whole <= 999999 && static_cast<double>(whole) == num_ewid &&
      !std::signbit(num_ewid)) {
    const std::string n = std::to_string(whole);
    out.assign(6 - n.size(), ' ').append(n);
  } else {
    out = text::str(num_ewid, 6);
  }
  put_dtos(out, d);
  put_dtos(out, registered.date());
  put_zeros(out, secs, 5);
  return out;
}

std::string def_knt(Context& cx, const std::string& kind, double code) {
  return Accounts(cx).of(kind, code);
}

std::string posting_file_name(Context& cx, const std::string& prefix, Date day) {
  const std::string kod = setting(cx, "hib_kod", "000");
  return prefix + (kod.empty() ? std::string("0") : kod.substr(kod.size() - 1)) +
         std::to_string(day.year() % 10) + zero(day.month(), 2) + zero(day.day(), 2) + ".HIB";
}

void dekrs(Context& cx, ExportRun& run, Date from, Date to, const std::string& folder) {
  if (!ready_folder(cx, folder)) return;
  store::Session& s = *cx.session;
  MainTable rob(cx, "HIB_ROB", "HIB_ROB", true);
  if (!rob.ok()) {
    run.refused = true;
    if (cx.dialogs)
      cx.dialogs->tell("Nie mogę wygenerować dekretów sprzedaży, spróbuj ponownie...",
                       "Brak dostępu");
    return;
  }
  const HeldAlone classes_out(s, "HIB_ROB", rob.opened());
  MainTable marks_table(cx, "HIB_ZNAK", "HIB_ZNAK", false);
  MainTable classes(cx, "HIB_KLS", "HIB_KLS", false);
  MainTable types_table(cx, "TPK", "TPK", false);
  if (!marks_table.ok() || !is_open(s, "FAKT")) return;
  Marks marks(s, "S");
  const Types types = read_types(s);
  const bool split = var_num(cx, "hib_is") == 1;
  const int kod_pos = static_cast<int>(var_num(cx, "hib_kod_spr"));
  const std::string kod = setting(cx, "hib_kod", "000");
  const std::string vats = setting(cx, "hib_vats", "222-0000-000000");
  const Date posted_elsewhere = *Date::from_ymd(1410, 7, 15);

  // The lines of the period by their document, and their classes. A line
  // is read again as its day is posted: a change made meanwhile goes out.
  std::unordered_map<std::string, std::vector<uint32_t>> lines;
  std::optional<store::SliceHold> slices(std::in_place, s, kSlice);
  Bound line(s, "OBR");
  const int l_data = line.add("data"), l_ewid = line.add("num_ewid"), l_time = line.add("time_rej"),
            l_ilosc = line.add("ilosc"), l_cenar = line.add("cenar"), l_indeks = line.add("indeks"),
            l_vat = line.add("vat");
  if (is_open(s, "OBR"))
    for (s.go_top("OBR"); !line.at_end(); line.skip(), slices->step()) {
      const Date d = line.date(l_data);
      if (d < from || d > to) continue;
      lines[sales_line_key(line.num(l_ewid), d, line.stamp(l_time))].push_back(line.recno());
    }
  std::unordered_map<std::string, std::pair<std::string, std::string>> line_class;
  if (classes.ok()) {
    Bound c(s, "HIB_KLS");
    const int ewid = c.add("num_ewid"), data = c.add("data"), time = c.add("time_rej"),
              indeks = c.add("indeks"), klasa = c.add("klasa"), numer = c.add("kod_numer");
    for (s.go_top("HIB_KLS"); !s.eof("HIB_KLS"); s.skip(1, "HIB_KLS"), slices->step())
      line_class[sales_line_key(c.num(ewid), c.date(data), c.stamp(time)) +
                 text::str(c.num(indeks), 8)] = {text::alltrim(c.txt(klasa)),
                                                 text::alltrim(c.txt(numer))};
  }

  slices.reset();
  const std::string symbol_v = setting(cx, "hib_fv", "FV"), symbol_r = setting(cx, "hib_fr", "FR");
  const Accounts accounts(cx);
  const HibFields hib(s);
  Bound head(s, "FAKT");
  const int h_data = head.add("data"), h_mag = head.add("magazyn"), h_ewid = head.add("num_ewid"),
            h_time = head.add("time_rej"), h_rodzaj = head.add("rodzaj"),
            h_faktura = head.add("faktura"), h_rok = head.add("rok"), h_opis = head.add("opis"),
            h_wartosc = head.add("wartosc"), h_platnik = head.add("platnik"),
            h_termin = head.add("termin");
  // The classes of the last document posted: what HIB_ROB holds once the
  // export is over (it is written then, not once a document).
  std::optional<std::map<std::pair<std::string, std::string>, double>> last_classes;
  const std::vector<uint32_t> headers = records_by_date(s, "FAKT", "data", from, to);
  size_t next = 0;
  for (Date day = from; day <= to; day = day.plus_days(1)) {
    std::vector<std::string> taken;
    bool any = false;
    const std::string day_text = short_date(day);
    // The day's documents read in slices; its file and marks go out after.
    store::SliceHold reads(s, kSlice);
    for (; next < headers.size(); ++next, reads.step()) {
      head.go(headers[next]);
      if (head.date(h_data) != day) break;
      if (!any) {
        s.zap("HIB");
        any = true;
      }
      const DateTime registered = head.stamp(h_time);
      const std::string doc = sales_line_key(head.num(h_ewid), day, registered);
      std::string key = text::str(head.num(h_mag), 3) + doc;
      const Marks::Seen seen = marks.seen(key);
      if (!seen.system.empty()) {
        if (seen.posted.empty()) marks.mark(key, posted_elsewhere);
        continue;
      }
      if (!seen.posted.empty()) {
        run.skipped = true;
        continue;
      }
      taken.push_back(std::move(key));
      const std::string symbol = head.txt(h_rodzaj) == "V" ? symbol_v : symbol_r;
      const std::string number = text::rtrim(text::str(head.num(h_faktura), 5) + "/" +
                                             zero(head.num(h_rok), 2) + "/" + head.txt(h_opis));
      const double gross = head.num(h_wartosc);
      const double payer = head.num(h_platnik);
      const Date due = head.date(h_termin);

      // Revenue by class, and the VAT of each rate on the rate's net total.
      std::map<std::pair<std::string, std::string>, double> by_class;
      // A document names one rate or two: looked for in a short list.
      std::vector<std::pair<int, double>> net_of_rate;
      auto net_at = [&](int r) -> double* {
        for (auto& [rate, net] : net_of_rate)
          if (rate == r) return &net;
        return nullptr;
      };
      static const std::vector<uint32_t> kNoLines;
      const auto of_doc = lines.find(doc);
      for (uint32_t rec : of_doc == lines.end() ? kNoLines : of_doc->second) {
        line.go(rec);
        const double value = line.num(l_ilosc) * line.num(l_cenar);
        const auto found = line_class.empty()
                               ? line_class.end()
                               : line_class.find(doc + text::str(line.num(l_indeks), 8));
        static const std::pair<std::string, std::string> kNoClass;
        const auto& c = found == line_class.end() ? kNoClass : found->second;
        std::pair<std::string, std::string> of_class(
            c.first, !split ? std::string() : c.second.empty() ? std::string("000") : c.second);
        by_class.try_emplace(std::move(of_class)).first->second += value;
        const int rate = static_cast<int>(line.num(l_vat));
        if (double* net = net_at(rate))
          *net += r2(value);
        else
          net_of_rate.emplace_back(rate, r2(value));
      }
      double vat = 0;
      for (int r : kTaxedRates)
        if (const double* net = net_at(r)) vat += r2(*net * r / 100);

      mark_card(s, run, "O", payer);
      Posting p{s, hib, symbol, number, day, symbol, number, day};
      const std::string symbol_number = symbol + number;
      p.line("WN", accounts.of("O", payer), gross, symbol_number + " " + day_text, "", due);
      double classes_total = 0;
      for (const auto& [c, w] : by_class) {
        auto t = types.revenue.find(c.first);
        std::string account = t == types.revenue.end() ? kNone : t->second.konto_4;
        if (kod_pos != 0) account = put_at(account, kod_pos, kod);
        if (split) account = put_at(account, 13, c.second);
        p.line("MA", account, r2(w),
               split ? c.first + "-" + c.second + "  " + number : symbol_number, "");
        classes_total += r2(w);
      }
      if (r2(vat) != 0) p.line("MA", vats, r2(vat), symbol_number, "");
      const double rest = r2(gross - classes_total - vat);
      if (rest != 0) p.line("MA", kNone, rest, symbol_number, "");
      last_classes = std::move(by_class);
    }
    reads.pause();
    if (!any) continue;
    finish_day(cx, run, folder_path(cx, folder), "FS", day, [&] {
      const DayMarks written(s, "HIB_ZNAK");
      for (const std::string& k : taken) marks.mark(k, run.today);
    });
  }
  if (!last_classes) return;
  s.zap("HIB_ROB");
  for (const auto& [c, w] : *last_classes)
    if (s.append_blank("HIB_ROB"))
      s.replace("HIB_ROB",
                {{"klasa", Value(c.first)}, {"numer", Value(c.second)}, {"wart", Value(r2(w), 2)}});
}

void dekrz(Context& cx, ExportRun& run, Date from, Date to, double no_from, double no_to,
           const std::string& folder) {
  if (!ready_folder(cx, folder)) return;
  store::Session& s = *cx.session;
  MainTable kst(cx, "KST", "KST", false);
  MainTable types_table(cx, "TPK", "TPK", false);
  if (!kst.ok()) return;
  const Types types = read_types(s);
  const int kod_pos = static_cast<int>(var_num(cx, "hib_kod_zak"));
  const std::string karty = shell::lib::fill_knt(setting(cx, "hib_karty", kNone));
  const Accounts accounts(cx);
  const HibFields hib(s);
  const std::vector<uint32_t> entries = records_by_date(s, "KST", "data", from, to);
  std::deque<std::string> rate_fields;  // the names `e` keeps pointers to
  Bound e(s, "KST");
  const int k_data = e.add("data"), k_typ = e.add("typ_zak"), k_ewid = e.add("num_ewid"),
            k_dek = e.add("data_dek"), k_dokument = e.add("dokument"),
            k_wartosc = e.add("wartosc_zl"), k_tresc = e.add("tresc"), k_pz = e.add("dok_pz"),
            k_kontrahent = e.add("kontrahent"), k_z_dnia = e.add("z_dnia"),
            k_termin = e.add("termin"), k_platnosc = e.add("platnosc"),
            k_koszt = e.add("typ_koszt"), k_lok = e.add("typ_lok");
  std::vector<std::pair<int, int>> k_rates;  // vat_NN, netto_NN of each taxed rate
  for (int r : kTaxedRates) {
    const int vat = e.add(rate_fields.emplace_back("vat_" + zero(r, 2)).c_str());
    k_rates.emplace_back(vat, e.add(rate_fields.emplace_back("netto_" + zero(r, 2)).c_str()));
  }
  const int k_net_00 = e.add("netto_00"), k_net_zw = e.add("netto_zw"),
            k_net_np = e.add("netto_np");
  size_t next = 0;
  for (Date day = from; day <= to; day = day.plus_days(1)) {
    std::vector<uint32_t> taken;
    bool any = false;
    // The day's entries read in slices; its file and marks go out after.
    store::SliceHold reads(s, kSlice);
    for (; next < entries.size(); ++next, reads.step()) {
      const uint32_t rec = entries[next];
      e.go(rec);
      if (e.date(k_data) != day) break;
      if (!any) {
        s.zap("HIB");
        any = true;
      }
      const int type = static_cast<int>(e.num(k_typ));
      const double ne = e.num(k_ewid);
      if (type == 4 || ne < no_from || ne > no_to) continue;
      if (type < 1 || type > 5) continue;
      if (!e.date(k_dek).empty()) {
        run.skipped = true;
        continue;
      }
      taken.push_back(rec);
      static const char* const kSymbols[] = {"hib_z1", "hib_z2", "hib_z3"};
      const std::string symbol = type == 5 ? "UZ" : setting(cx, kSymbols[type - 1], "FZ");
      const std::string number = text::alltrim(e.txt(k_dokument));
      const double gross = e.num(k_wartosc);
      double vat = 0, net = 0;
      for (const auto& [v, n] : k_rates) {
        vat += e.num(v);
        net += e.num(n);
      }
      for (int f : {k_net_00, k_net_zw, k_net_np}) net += e.num(f);
      if (type == 5) {
        net = gross;
        vat = 0;
      }
      const std::string opis =
          text::alltrim(text::str(ne, 6)) + "< " + text::alltrim(e.txt(k_tresc));
      const std::string opis_2 = type == 2 ? "PZ: " + text::alltrim(e.txt(k_pz)) : std::string();
      const std::string kind = type == 5 ? "P" : "D";
      const double code = e.num(k_kontrahent);
      mark_card(s, run, kind, code);
      const std::string account = accounts.of(kind, code);
      Posting p{s, hib, symbol, number, day, symbol, number, e.date(k_z_dnia)};
      if (p.src_day.empty()) p.src_day = day;
      p.line("MA", account, gross, opis, symbol + "-" + number, e.date(k_termin));
      if (e.txt(k_platnosc) == "RKT" && karty != kNone && karty != account) {
        p.line("WN", account, gross, "Przeks.platnosci", "");
        p.line("MA", karty, gross, "Przeks.platnosci", "");
      }
      auto t = types.cost.find(text::alltrim(e.txt(k_koszt)));
      std::string k4 = t == types.cost.end() ? kNone : shell::lib::fill_knt(t->second.konto_4);
      std::string k5 = t == types.cost.end() ? kNone : shell::lib::fill_knt(t->second.konto_5);
      const std::string kvat = t == types.cost.end() || no_account(t->second.konto_vat)
                                   ? setting(cx, "hib_vatz", "221-0000-000000")
                                   : t->second.konto_vat;
      const bool with5 = k5 != kNone;
      if (kod_pos != 0) {
        const std::string lok = e.txt(k_lok);
        const std::string code3 = text::alltrim(lok).empty() ? setting(cx, "hib_kod", "000")
                                  : lok == "000"             ? setting(cx, "hib_kod_bis", "009")
                                                             : lok;
        (with5 ? k5 : k4) = put_at(with5 ? k5 : k4, kod_pos, code3);
      }
      p.line("WN", k4, net, opis, opis_2);
      if (with5) {
        p.line("MA", "490-0000-000000", net, opis, opis_2);
        p.line("WN", k5, net, opis, opis_2);
      }
      if (r2(vat) != 0) p.line("WN", kvat, vat, opis, symbol + number);
      const double rest = r2(gross - net - vat);
      if (rest != 0) p.line("WN", kNone, rest, opis, symbol + number);
    }
    reads.pause();
    if (!any) continue;
    finish_day(cx, run, folder_path(cx, folder), "FZ", day, [&] {
      const DayMarks written(s, "KST");
      for (uint32_t rec : taken)
        if (s.go(rec, "KST")) s.replace("KST", {{"data_dek", Value(run.today)}});
    });
  }
}

void dekrk(Context& cx, ExportRun& run, Date from, Date to, const std::string& folder) {
  if (!ready_folder(cx, folder)) return;
  store::Session& s = *cx.session;
  MainTable opk(cx, "OPK", "OPER_KAS", false);
  MainTable marks_table(cx, "HIB_ZNAK", "HIB_ZNAK", false);
  if (!opk.ok() || !marks_table.ok()) return;
  Marks marks(s, "K");
  const std::string karty = setting(cx, "hib_karty", kNone);
  const int kas_pos = static_cast<int>(var_num(cx, "hib_kod_kas"));
  const std::string cash =
      setting(cx, "hib_kasa", "100") + "-" + setting(cx, "hib_kasa_an", "0000") + "-000000";
  const Accounts accounts(cx);
  const HibFields hib(s);
  const std::vector<uint32_t> ops = records_by_date(s, "OPK", "data", from, to);
  Bound op(s, "OPK");
  const int o_data = op.add("data"), o_kasa = op.add("kasa"), o_typ_ktr = op.add("typ_ktr"),
            o_kontrahent = op.add("kontrahent"), o_konto = op.add("konto"),
            o_strona = op.add("strona"), o_kwota = op.add("kwota"), o_opis = op.add("opis"),
            o_symbol = op.add("symbol"), o_dokument = op.add("dokument"),
            o_z_dnia = op.add("z_dnia"), o_karta = op.add("karta");
  size_t next = 0;
  for (Date day = from; day <= to; day = day.plus_days(1)) {
    // The day's operations by desk, read in slices; its file and marks go
    // out after.
    store::SliceHold reads(s, kSlice);
    std::array<std::vector<uint32_t>, 10> of_desk;
    bool any = false;
    for (; next < ops.size(); ++next, reads.step()) {
      op.go(ops[next]);
      if (op.date(o_data) != day) break;
      const double desk = op.num(o_kasa);
      if (desk >= 1 && desk <= 9) {
        of_desk[static_cast<size_t>(desk)].push_back(ops[next]);
        any = true;
      }
    }
    if (!any) continue;
    s.zap("HIB");
    std::vector<std::string> taken;
    const std::string symbol = setting(cx, "hib_rapkas", "RK");
    for (int desk = 1; desk <= 9; ++desk) {
      const std::string number = zero(desk, 2) + "-" + short_date(day);
      for (uint32_t rec : of_desk[static_cast<size_t>(desk)]) {
        reads.step();
        op.go(rec);
        if (op.num(o_kasa) != desk) continue;
        std::string key = cash_key(s);
        if (!marks.posted(key).empty()) {
          run.skipped = true;
          continue;
        }
        taken.push_back(std::move(key));
        const std::string kind = op.txt(o_typ_ktr);
        const double code = op.num(o_kontrahent);
        std::string account;
        if (kind == "O" || kind == "D" || kind == "P") {
          mark_card(s, run, kind, code);
          account = accounts.of(kind, code);
        } else {
          account = op.txt(o_konto);
        }
        const std::string side = op.txt(o_strona) == "WN" ? "WN" : "MA";
        const std::string other = side == "WN" ? "MA" : "WN";
        const double amount = op.num(o_kwota);
        const std::string opis = op.txt(o_opis);
        Posting p{s,
                  hib,
                  symbol,
                  number,
                  day,
                  op.txt(o_symbol),
                  text::alltrim(op.txt(o_dokument)),
                  op.date(o_z_dnia)};
        p.line(other.c_str(), account, amount, opis, "");
        if (op.txt(o_karta) == "T")
          p.line(side.c_str(), karty, amount, opis, "");
        else
          p.line(side.c_str(), kas_pos != 0 ? put_at(cash, kas_pos, zero(desk, 3)) : cash, amount,
                 opis, "", {}, false);
      }
    }
    reads.pause();
    finish_day(cx, run, folder_path(cx, folder), "FK", day, [&] {
      const DayMarks written(s, "HIB_ZNAK");
      for (const std::string& k : taken) marks.mark(k, run.today);
    });
  }
}

namespace {

// DEF_KNT and DEF_ADR of the cards asked, copied whole into the folder.
bool write_charts(Context& cx, const fs::path& folder, bool marked_customers, bool customers,
                  bool suppliers, bool workers) {
  store::Session& s = *cx.session;
  AreaGuard guard(cx);
  const auto knt = data::structure_of("DEF_KNT");
  const auto adr = data::structure_of("DEF_ADR");
  if (knt.empty() || adr.empty()) return false;
  s.select(0);
  if (!s.create_cursor("DEF_KNT", knt)) return false;
  s.select(0);
  if (!s.create_cursor("DEF_ADR", adr)) {
    s.close(s.area_of("DEF_KNT"));
    return false;
  }
  const Accounts accounts(cx);
  std::set<std::string> written;
  std::set<std::pair<std::string, double>> marked;
  if (marked_customers && s.area_of("HIB_KTR"))
    for (s.go_top("HIB_KTR"); !s.eof("HIB_KTR"); s.skip(1, "HIB_KTR"))
      marked.insert({txt(s, "HIB_KTR", "rodzaj"), num(s, "HIB_KTR", "kod")});
  auto cards = [&](const char* alias, const std::string& kind, bool only_marked) {
    if (!is_open(s, alias)) return;
    for (s.go_top(alias); !s.eof(alias); s.skip(1, alias)) {
      const double code = num(s, alias, "kod");
      if (only_marked && !marked.count({kind, code})) continue;
      const std::string account = accounts.of(kind, code);
      if (!written.insert(account).second) continue;
      std::string name = txt(s, alias, "nazwa");
      if (text::alltrim(name).empty()) name = txt(s, alias, "nazwisko");
      if (s.append_blank("DEF_KNT"))
        s.replace("DEF_KNT", {{"konto", Value(account)},
                              {"rodzaj", Value("R")},
                              {"opis", Value(text::left(text::alltrim(name), 30))}});
      if (s.append_blank("DEF_ADR")) {
        Fields f = {{"konto", Value(account)}, {"nip", Value(txt(s, alias, "nip"))}};
        for (const char* n : {"nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4"})
          f.emplace_back(n, Value(text::left(txt(s, alias, n), 40)));
        s.replace("DEF_ADR", f);
      }
    }
  };
  if (customers) cards("ODB", "O", marked_customers);
  if (suppliers) cards("DST", "D", false);
  if (workers) cards("PRAC", "P", false);
  bool ok = true;
  for (const char* t : {"DEF_KNT", "DEF_ADR"}) {
    const fs::path file = folder / (std::string(t) + ".DBF");
    const fs::path aside = folder / ("~" + std::to_string(::getpid()) + "_" + t + ".DBF");
    store::CopySpec spec;
    spec.type = store::CopyType::Fox2x;
    spec.code_page = text::CodePage::Cp852;
    std::error_code ec;
    if (store::copy_to(s, t, aside, spec))
      fs::rename(aside, file, ec);
    else
      ok = false;
    if (ec) ok = false;
    fs::remove(aside, ec);
    s.close(s.area_of(t));
  }
  return ok;
}

}  // namespace

void deks_hib(Context& cx, Date from, Date to, double no_from, double no_to, bool sales,
              bool purchases, bool cash) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  ExportRun run;
  run.today = cx.clock().today();
  MainTable hib(cx, "HIB", "HIB", true);
  if (!hib.ok()) {
    if (cx.dialogs)
      cx.dialogs->tell("Nie mogę wygenerować dekretów, możliwe że robi to właśnie ktoś inny",
                       "Brak dostępu do plików");
    return;
  }
  s.zap("HIB");
  MainTable cards(cx, "HIB_KTR", "HIB_KTR", true);
  if (cards.ok()) s.zap("HIB_KTR");
  const HeldAlone lines(s, "HIB", hib.opened()), posted_cards(s, "HIB_KTR", cards.opened());
  const std::string deks = setting(cx, "hib_deks", "");
  const std::string dekz = setting(cx, "hib_dekz", "");
  const std::string dekk = setting(cx, "hib_dekk", "");
  const std::string plkont = setting(cx, "hib_plkont", "");
  if (sales && ready_folder(cx, deks)) dekrs(cx, run, from, to, deks);
  if (purchases && ready_folder(cx, dekz)) dekrz(cx, run, from, to, no_from, no_to, dekz);
  if (cash && ready_folder(cx, dekk)) dekrk(cx, run, from, to, dekk);
  if (!plkont.empty() && ready_folder(cx, plkont))
    write_charts(cx, folder_path(cx, plkont), true, true, true, true);
  if (!cx.dialogs) return;
  std::string kept;
  for (Date d : run.kept_days) kept += (kept.empty() ? "" : ", ") + text::dtoc(d);
  if (!kept.empty())
    kept = " Pliki dekretów z dni: " + kept +
           " już leżą w katalogu, nie nadpisałem ich; dokumenty tych dni "
           "pozostały nieoznaczone.";
  // A part that could not run has said so: its silence is no "nothing new".
  if (run.files == 0 && kept.empty() && run.refused) return;
  if (run.files == 0 && kept.empty())
    cx.dialogs->tell("Nie było nic nowego do generowania..", "Gotowe...");
  else if (run.files == 0)
    cx.dialogs->tell(text::alltrim(kept), "Gotowe...");
  else if (run.skipped)
    cx.dialogs->tell(
        "Dekrety zostały wygenerowane... Niektóre pominięto, bo było to już raz "
        "zrobione." +
            kept,
        "Plików: " + std::to_string(run.files) + ")");
  else
    cx.dialogs->tell("Dekrety zostały wygenerowane..." + kept,
                     "Plików: " + std::to_string(run.files));
}

namespace {

int unmark(Context& cx, const std::string& source, Date day) {
  store::Session& s = *cx.session;
  MainTable t(cx, "HIB_ZNAK", "HIB_ZNAK", false);
  if (!t.ok()) return 0;
  int n = 0;
  for (s.go_top("HIB_ZNAK"); !s.eof("HIB_ZNAK"); s.skip(1, "HIB_ZNAK"))
    if (txt(s, "HIB_ZNAK", "zrodlo") == source && date_of(s, "HIB_ZNAK", "data_dek") == day) {
      s.replace("HIB_ZNAK", {{"data_dek", Value(Date())}, {"data_zdj", Value(cx.clock().today())}});
      ++n;
    }
  return n;
}

}  // namespace

int dekrs2(Context& cx, Date day) {
  AreaGuard guard(cx);
  return unmark(cx, "S", day);
}

int dekrk2(Context& cx, Date day) {
  AreaGuard guard(cx);
  return unmark(cx, "K", day);
}

int dekrz2(Context& cx, Date day) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  MainTable t(cx, "KST", "KST", false);
  if (!t.ok()) return 0;
  int n = 0;
  for (s.go_top("KST"); !s.eof("KST"); s.skip(1, "KST"))
    if (date_of(s, "KST", "data_dek") == day) {
      s.replace("KST", {{"data_dek", Value(Date())}, {"data_zdj", Value(cx.clock().today())}});
      ++n;
    }
  return n;
}

void deks_hib2(Context& cx, Date day, bool sales, bool purchases, bool cash) {
  int n = 0;
  if (sales) n += dekrs2(cx, day);
  if (purchases) n += dekrz2(cx, day);
  if (cash) n += dekrk2(cx, day);
  if (!cx.dialogs) return;
  if (n == 0)
    cx.dialogs->tell("Niczego nie zdjąłem, tego dnia nie generowano dekretów..",
                     "To chyba jakieś nieporozumienie");
  else
    cx.dialogs->tell("Zdjęto markery wysłania dekretów...",
                     "Ilość przywróconych zdarzeń: " + std::to_string(n));
}

void def_hib(Context& cx, bool customers, bool suppliers, bool workers) {
  const std::string plkont = setting(cx, "hib_plkont", "");
  if (plkont.empty() || !ready_folder(cx, plkont)) return;
  if (!write_charts(cx, folder_path(cx, plkont), false, customers, suppliers, workers)) return;
  if (cx.dialogs) cx.dialogs->tell("Zrobiłem... :)", "Udało się!!!");
}

void register_accounting_export(Registry& r) {
  using A = const Args&;
  r.add("deks_hib", [](Context& cx, A a) {
    deks_hib(cx, a.date(0), a.date(1), a.number(2), a.number(3), a.logical(4), a.logical(5),
             a.logical(6));
    return Value(true);
  });
  // Alone, a day loop opens the work table itself and tells nothing.
  auto loop = [](Context& cx, auto body) {
    AreaGuard guard(cx);
    ExportRun run;
    run.today = cx.clock().today();
    MainTable hib(cx, "HIB", "HIB", true);
    const HeldAlone lines(*cx.session, "HIB", hib.opened());
    if (hib.ok()) body(run);
    return Value(run.files);
  };
  r.add("dekrs", [loop](Context& cx, A a) {
    return loop(cx, [&](ExportRun& run) { dekrs(cx, run, a.date(0), a.date(1), a.text(2)); });
  });
  r.add("dekrz", [loop](Context& cx, A a) {
    return loop(cx, [&](ExportRun& run) {
      dekrz(cx, run, a.date(0), a.date(1), a.number(2), a.number(3), a.text(4));
    });
  });
  r.add("dekrk", [loop](Context& cx, A a) {
    return loop(cx, [&](ExportRun& run) { dekrk(cx, run, a.date(0), a.date(1), a.text(2)); });
  });
  r.add("def_knt", [](Context& cx, A a) { return Value(def_knt(cx, a.text(0), a.number(1))); });
  r.add("deks_hib2", [](Context& cx, A a) {
    deks_hib2(cx, a.date(0), a.logical(1), a.logical(2), a.logical(3));
    return Value(true);
  });
  r.add("dekrs2", [](Context& cx, A a) { return Value(dekrs2(cx, a.date(0))); });
  r.add("dekrz2", [](Context& cx, A a) { return Value(dekrz2(cx, a.date(0))); });
  r.add("dekrk2", [](Context& cx, A a) { return Value(dekrk2(cx, a.date(0))); });
  r.add("def_hib", [](Context& cx, A a) {
    def_hib(cx, a.logical(0), a.logical(1), a.logical(2));
    return Value(true);
  });
}

}  // namespace qel::trade
