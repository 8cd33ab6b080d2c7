#include "platform/store/copy.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/store/dbf_header.h"
#include "platform/store/field_codec.h"
#include "platform/store/paths.h"
#include "platform/store/table.h"
#include "platform/store/transfer/sdf.h"
#include "platform/store/transfer/transfer_field_text.h"
#include "platform/store/transfer/xl5_export.h"
#include "platform/store/transfer/xls_import.h"
#include "platform/text/format.h"

namespace qel::store {

namespace {

// A chosen field: its descriptor in the new structure and its number in the table.
struct Chosen {
  Structure fields;
  std::vector<int> index;
};

bool choose_fields(Session& s, const Table& t, const std::vector<std::string>& names, Chosen& out,
                   const char* statement) {
  if (names.empty()) {
    out.fields = t.fields();
    for (size_t i = 0; i < out.fields.size(); ++i) out.index.push_back(static_cast<int>(i));
    return true;
  }
  for (const std::string& n : names) {
    int i = t.field_index(n);
    if (i < 0) {
      s.errors().raise(err::kFieldNotFound, "Nie znaleziono pola " + text::upper(n) + ".",
                       statement);
      return false;
    }
    out.fields.push_back(t.fields()[static_cast<size_t>(i)]);
    out.index.push_back(i);
  }
  return true;
}

WorkArea* need_area(Session& s, std::string_view alias, const char* statement) {
  WorkArea* wa = s.area(alias);
  if (wa) return wa;
  if (alias.empty())
    s.errors().raise(err::kNoTable, {}, statement);
  else
    s.errors().raise(err::kAliasNotFound, "Nie znaleziono aliasu " + text::upper(alias) + ".",
                     statement);
  return nullptr;
}

// The destination of a COPY, looked at once: its normal form, and its
// device and inode when it is there. Another file is the same when it is
// that inode or has that normal form, as std::filesystem::equivalent or a
// lexical comparison would find.
class Destination {
 public:
  explicit Destination(const std::filesystem::path& p) : normal_(p.lexically_normal()) {
    struct stat st;
    there_ = ::stat(p.c_str(), &st) == 0;
    dev_ = st.st_dev, ino_ = st.st_ino;
    last_ = std::string(last_part(normal_.native()));
  }
  bool same(const std::filesystem::path& other) const {
    struct stat st;
    if (there_ && ::stat(other.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_)
      return true;
    // Normalising keeps a last part that is a name: another name is
    // another path, without the normal form made (most of a session's areas).
    const std::string_view tail = last_part(other.native());
    if (!tail.empty() && tail != "." && tail != ".." && !last_.empty() && tail != last_)
      return false;
    return other.lexically_normal() == normal_;
  }

 private:
  static std::string_view last_part(std::string_view p) {
    const size_t slash = p.rfind('/');
    return slash == std::string_view::npos ? p : p.substr(slash + 1);
  }
  std::filesystem::path normal_;
  std::string last_;
  bool there_ = false;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
};

bool open_in_session(Session& s, const Destination& d) {
  for (int n : s.used_areas())
    if (d.same(s.area(n)->table->path())) return true;
  return false;
}

// The older format's nearest field for one the current format has.
bool older_field(FieldDef& f) {
  f.flags = 0;
  switch (f.type) {
    case 'T':
      f.type = 'D', f.len = 8;
      return true;
    case 'I':
      f.type = 'N', f.len = 11, f.dec = 0;
      return true;
    case 'Y':
      f.type = 'N', f.len = 20, f.dec = 4;
      return true;
    case 'B':
      f.type = 'N', f.len = 20;
      return true;
    case 'V':
      f.type = 'C';
      return true;
    case 'C':
    case 'N':
    case 'F':
    case 'D':
    case 'L':
    case 'M':
      return true;
    default:
      return false;
  }
}

void narrow_to_older(Chosen& c) {
  Chosen out;
  for (size_t k = 0; k < c.fields.size(); ++k) {
    FieldDef f = c.fields[k];
    if (!older_field(f)) continue;
    out.fields.push_back(f);
    out.index.push_back(c.index[k]);
  }
  c = std::move(out);
}

transfer::Row row_of(const Table& t, const Chosen& c) {
  transfer::Row row;
  row.reserve(c.index.size());
  for (int i : c.index) row.push_back(t.get(i));
  return row;
}

// Every field as it stands, into a table laid out as the source: records
// go over byte for byte, gathered into runs written at once.
bool copy_whole_records(Session& s, WorkArea& wa, Table& dest, RecordWalk& walk) {
  constexpr size_t kRunBytes = size_t{256} << 10;
  const Table& src = *wa.table;
  const size_t len = src.record_length();
  // An error handler may close the source during the walk.
  const int number = wa.number;
  const uint64_t opening = wa.opening;
  std::string run;
  run.reserve(kRunBytes + len);
  const int before = s.errors().count();
  while (walk.next()) {
    if (!s.still_open(number, opening)) return false;
    const std::string_view raw = src.raw();
    if (raw.size() != len || s.errors().count() != before) return false;
    run.append(raw);
    if (run.size() >= kRunBytes) {
      if (!dest.append_records(run, src)) return false;
      run.clear();
    }
  }
  if (walk.failed() || !s.still_open(number, opening)) return false;
  return run.empty() || dest.append_records(run, src);
}

// One record by REPLACE of each field, as a table of another layout takes
// it; false after a field failed (reported).
bool copy_by_field(Session& s, WorkArea& wa, Table& dest, const Chosen& c, bool convert,
                   int before) {
  const Structure& from = wa.table->fields();
  std::vector<std::pair<int, Value>> assign;
  assign.reserve(c.index.size());
  for (size_t k = 0; k < c.index.size(); ++k) {
    Value v = wa.table->get(c.index[k]);
    if (convert) v = convert_for_field(v, from[static_cast<size_t>(c.index[k])], c.fields[k]);
    assign.emplace_back(static_cast<int>(k), std::move(v));
  }
  // A field that failed to read (a damaged memo) is not copied as blank.
  if (s.errors().count() != before) return false;
  if (!dest.append_blank() || !dest.replace(assign)) return false;
  return !wa.table->deleted() || dest.set_deleted(true);
}

// [-]digits[.digits] right aligned in blanks, as a number of `dec` decimals
// is written: no leading zero, no sign on zero, at most 15 digits (exact in
// a double). Such bytes read and written again are the same bytes.
bool written_form(const char* p, size_t len, int dec) {
  size_t i = 0;
  while (i < len && p[i] == ' ') ++i;
  const bool neg = i < len && p[i] == '-';
  i += neg;
  const size_t first = i;
  bool nonzero = false;
  while (i < len && p[i] >= '0' && p[i] <= '9') nonzero |= p[i++] != '0';
  const size_t whole = i - first;
  if (whole == 0 || (whole > 1 && p[first] == '0')) return false;
  if (dec > 0) {
    if (i >= len || p[i] != '.') return false;
    ++i;
    for (int d = 0; d < dec; ++d, ++i) {
      if (i >= len || p[i] < '0' || p[i] > '9') return false;
      nonzero |= p[i] != '0';
    }
  }
  return i == len && whole + static_cast<size_t>(dec) <= 15 && (!neg || nonzero);
}

// Eight blanks, or the digits of a date there is: read and written again,
// the same bytes.
bool written_date(const char* p) {
  if (std::memcmp(p, "        ", 8) == 0) return true;
  int v[8];
  for (int i = 0; i < 8; ++i) {
    if (p[i] < '0' || p[i] > '9') return false;
    v[i] = p[i] - '0';
  }
  const int y = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], m = v[4] * 10 + v[5],
            d = v[6] * 10 + v[7];
  const std::optional<Date> date = Date::from_ymd(y, m, d);
  if (!date) return false;
  int y2 = 0, m2 = 0, d2 = 0;
  date->ymd(y2, m2, d2);
  return y2 == y && m2 == m && d2 == d;
}

// Each byte as a text of one page reads and a table of another writes it:
// one byte each way in every page (codepage.h), so a text goes byte by byte.
struct PageMap {
  std::array<char, 256> byte{};
  bool whole = true;  // every byte became one byte
  bool same = true;   // none changed
};

const PageMap& page_map(text::CodePage from, text::CodePage to) {
  constexpr size_t kPages = static_cast<size_t>(text::CodePage::Plain) + 1;
  static const std::array<PageMap, kPages* kPages> maps = [] {
    std::array<PageMap, kPages * kPages> out;
    for (size_t i = 0; i < out.size(); ++i) {
      const auto a = static_cast<text::CodePage>(i / kPages),
                 b = static_cast<text::CodePage>(i % kPages);
      for (int c = 0; c < 256; ++c) {
        const std::string there =
            text::from_utf8(text::to_utf8(std::string(1, static_cast<char>(c)), a), b);
        out[i].whole = out[i].whole && there.size() == 1;
        out[i].byte[static_cast<size_t>(c)] = there.empty() ? '\0' : there[0];
        out[i].same = out[i].same && there == std::string(1, static_cast<char>(c));
      }
    }
    return out;
  }();
  static const PageMap none{{}, false, false};
  const auto i = static_cast<size_t>(from), j = static_cast<size_t>(to);
  return i < kPages && j < kPages ? maps[i * kPages + j] : none;
}

// The records of a new table whose layout is derived from the source's
// (fields chosen, reordered or made older), put together from the source's
// bytes: a field whose bytes would come out of a REPLACE of its value as
// they went in is copied (a text through the map of the two code pages),
// any other decoded and encoded as that REPLACE does. So the records hold
// the bytes the field-by-field copy writes, without a value per field.
class DerivedRecords {
 public:
  // Null where the records must go one by one: a memo field in the new
  // table, an auto-increment field, or a layout not as the tables tell it.
  static std::unique_ptr<DerivedRecords> plan(const Table& src, const Table& dest, const Chosen& c,
                                              bool convert);
  // The new record of the source's record `raw` into `out`: 0, or the
  // error a REPLACE of the fields reports (`out` unspecified then).
  int build(const Table& src, std::string_view raw, char* out) const;

 private:
  enum class Op { Text, Number, Date, Logical, Value };
  struct Field {
    Op op;
    uint32_t from, to, len;
    int dec;
    int src_field;  // the source's field number
    size_t slot;    // the new table's
    // The last bytes a number or date went through the values with, and
    // what they became: a field left blank or a day repeated costs a compare.
    static constexpr uint32_t kKept = 32;
    mutable bool kept = false;
    mutable char seen[kKept], wrote[kKept];
    bool again(const char* p, char* q) const {
      if (!kept || std::memcmp(seen, p, len) != 0) return false;
      std::memcpy(q, wrote, len);
      return true;
    }
    void keep(const char* p, const char* q) const {
      if (len > kKept) return;
      std::memcpy(seen, p, len);
      std::memcpy(wrote, q, len);
      kept = true;
    }
  };
  // Text fields next to each other on both sides, mapped as one span.
  struct Span {
    uint32_t from, to, len;
  };
  void map_text(const char* p, char* q, uint32_t len) const;
  const Structure* src_defs_ = nullptr;
  const Chosen* chosen_ = nullptr;
  DbfHeader dh_;
  text::CodePage dcp_ = text::CodePage::Win1250;
  std::array<char, 256> map_{};
  bool same_bytes_ = true;  // the map changes no byte
  // Every byte of the new record is at its place in the source's: the
  // record goes over at once, each field then checked where it lies.
  bool aligned_ = false;
  bool convert_ = false;
  std::string blank_;
  std::vector<Field> fields_;  // every field but the texts of spans_
  std::vector<Span> spans_;
};

// The places of a table's fields as its file's header gives them; false
// when they are not what the open table tells.
bool header_of(const Table& t, DbfHeader& h) {
  std::string head(t.header_length(), '\0');
  std::ifstream in(t.path(), std::ios::binary);
  if (!in.read(head.data(), static_cast<std::streamsize>(head.size())) ||
      parse_header(head, false, h) != HeaderFault::None)
    return false;
  const Structure& defs = t.fields();
  if (h.record_len != t.record_length() || h.header_len != t.header_length() ||
      h.fields.size() != defs.size())
    return false;
  for (size_t i = 0; i < defs.size(); ++i) {
    const FieldDef &a = h.fields[i].def, &b = defs[i];
    if (a.name != b.name || a.type != b.type || a.len != b.len || a.dec != b.dec ||
        a.flags != b.flags)
      return false;
  }
  return true;
}

std::unique_ptr<DerivedRecords> DerivedRecords::plan(const Table& src, const Table& dest,
                                                     const Chosen& c, bool convert) {
  auto out = std::make_unique<DerivedRecords>();
  DbfHeader sh;
  if (!dest.same_layout(dest) || !header_of(dest, out->dh_) ||
      out->dh_.fields.size() != c.index.size() || !header_of(src, sh))
    return nullptr;
  const Structure& defs = src.fields();
  out->src_defs_ = &defs;
  out->chosen_ = &c;
  out->dcp_ = dest.code_page();
  out->convert_ = convert;
  const PageMap& map = page_map(src.code_page(), out->dcp_);
  if (!map.whole) return nullptr;
  out->map_ = map.byte;
  out->same_bytes_ = map.same;
  out->blank_.resize(out->dh_.record_len);
  blank_record(out->dh_, out->blank_.data());
  for (size_t k = 0; k < c.index.size(); ++k) {
    const FieldSlot& d = out->dh_.fields[k];
    const FieldSlot& f = sh.fields[static_cast<size_t>(c.index[k])];
    if (d.memo) return nullptr;
    Op op = Op::Value;
    const bool plain = f.null_bit < 0 && d.null_bit < 0 && f.length_bit < 0 && d.length_bit < 0 &&
                       !f.memo && f.def.type == d.def.type && f.def.len == d.def.len &&
                       f.def.dec == d.def.dec;
    if (plain) switch (f.def.type) {
        case 'C':
          if (!f.def.binary() && !d.def.binary()) op = Op::Text;
          break;
        case 'N':
        case 'F':
          if (f.def.dec >= 0 && f.def.dec <= 15) op = Op::Number;
          break;
        case 'D':
          if (f.def.len == 8) op = Op::Date;
          break;
        case 'L':
          if (f.def.len == 1) op = Op::Logical;
          break;
        default:
          break;
      }
    out->fields_.push_back({op,
                            f.offset,
                            d.offset,
                            static_cast<uint32_t>(d.def.len),
                            d.def.dec,
                            c.index[k],
                            k,
                            false,
                            {},
                            {}});
  }
  size_t covered = 1;
  bool in_place = out->dh_.record_len == src.record_length();
  for (const Field& f : out->fields_) {
    in_place = in_place && f.from == f.to;
    covered += f.len;
  }
  out->aligned_ = in_place && covered == out->dh_.record_len;
  // The texts go as spans; a span's bytes are copied (and mapped) at once.
  std::vector<Field> rest;
  for (const Field& f : out->fields_) {
    if (f.op != Op::Text) {
      rest.push_back(f);
      continue;
    }
    Span* last = out->spans_.empty() ? nullptr : &out->spans_.back();
    if (last && last->from + last->len == f.from && last->to + last->len == f.to)
      last->len += f.len;
    else
      out->spans_.push_back({f.from, f.to, f.len});
  }
  out->fields_ = std::move(rest);
  return out;
}

void DerivedRecords::map_text(const char* p, char* q, uint32_t len) const {
  // Plain ASCII, most of any text, is the same in every page: eight bytes at
  // a time, only those with a high byte mapped.
  for (uint32_t j = 0; j < len;) {
    uint64_t w = 0;
    if (j + 8 <= len && (std::memcpy(&w, p + j, 8), (w & 0x8080808080808080ULL) == 0)) {
      j += 8;
      continue;
    }
    for (const uint32_t e = std::min(j + 8, len); j < e; ++j)
      q[j] = map_[static_cast<unsigned char>(p[j])];
  }
}

int DerivedRecords::build(const Table& src, std::string_view raw, char* out) const {
  std::memcpy(out, aligned_ ? raw.data() : blank_.data(), blank_.size());
  out[0] = raw[0] == '*' ? '*' : ' ';
  if (!aligned_ || !same_bytes_)
    for (const Span& t : spans_) {
      if (!aligned_) std::memcpy(out + t.to, raw.data() + t.from, t.len);
      if (!same_bytes_) map_text(raw.data() + t.from, out + t.to, t.len);
    }
  for (const Field& f : fields_) {
    const char* p = raw.data() + f.from;
    char* q = out + f.to;
    switch (f.op) {
      case Op::Text:
        continue;  // in spans_
      case Op::Logical: {
        const char l = p[0];
        q[0] = l == 'T' || l == 't' || l == 'Y' || l == 'y' ? 'T' : 'F';
        continue;
      }
      case Op::Number:
        // A field left blank, the most common form not written as a value.
        if (f.again(p, q)) continue;
        if (written_form(p, f.len, f.dec)) {
          if (!aligned_) std::memcpy(q, p, f.len);
          continue;
        }
        break;
      case Op::Date:
        if (f.again(p, q)) continue;
        if (written_date(p)) {
          if (!aligned_) std::memcpy(q, p, 8);
          f.keep(p, p);
          continue;
        }
        break;
      case Op::Value:
        break;
    }
    // Encoded into the blank field, as into a blank record.
    if (aligned_) std::memcpy(q, blank_.data() + f.to, f.len);
    Value v = src.decode(raw, f.src_field);
    if (convert_)
      v = convert_for_field(v, (*src_defs_)[static_cast<size_t>(f.src_field)],
                            chosen_->fields[f.slot]);
    if (const int e = encode_field(RecordLayout{dh_, dcp_}, dh_.fields[f.slot], v, out)) return e;
    // Both slots alone hold the value (no null flags): the same bytes give the same.
    if (f.op != Op::Value) f.keep(p, q);
  }
  return 0;
}

// The records the walk visits into a table of a derived layout, gathered
// into runs written at once. A record whose field fails goes by REPLACE,
// so that it fails as the field-by-field copy does.
bool copy_derived_records(Session& s, WorkArea& wa, Table& dest, const Chosen& c, RecordWalk& walk,
                          bool convert, const DerivedRecords& plan) {
  constexpr size_t kRunBytes = size_t{256} << 10;
  const Table& src = *wa.table;
  const size_t from_len = src.record_length(), len = dest.record_length();
  const int number = wa.number;
  const uint64_t opening = wa.opening;
  std::string run;
  run.reserve(kRunBytes + len);
  const auto put_run = [&] {
    const bool ok = run.empty() || dest.append_records(run, dest);
    run.clear();
    return ok;
  };
  const int before = s.errors().count();
  while (walk.next()) {
    // An error handler may close the source during the walk.
    if (!s.still_open(number, opening)) return put_run(), false;
    const std::string_view raw = src.raw();
    if (raw.size() != from_len) return put_run(), false;
    const size_t at = run.size();
    run.resize(at + len);
    const int e = plan.build(src, raw, run.data() + at);
    if (e != 0 || s.errors().count() != before) {
      run.resize(at);
      if (!put_run() || s.errors().count() != before) return false;
      copy_by_field(s, wa, dest, c, convert, before);
      return false;
    }
    if (run.size() >= kRunBytes && !put_run()) return false;
  }
  return put_run() && !walk.failed();
}

bool copy_records(Session& s, WorkArea& wa, Table& dest, const Chosen& c, RecordWalk& walk,
                  bool convert) {
  const Structure& from = wa.table->fields();
  if (!convert && c.index.size() == from.size() && dest.same_layout(*wa.table) &&
      std::is_sorted(c.index.begin(), c.index.end()) &&
      std::adjacent_find(c.index.begin(), c.index.end()) == c.index.end())
    return copy_whole_records(s, wa, dest, walk);
  if (const auto plan = DerivedRecords::plan(*wa.table, dest, c, convert))
    return copy_derived_records(s, wa, dest, c, walk, convert, *plan);
  const int before = s.errors().count();
  while (walk.next())
    if (!copy_by_field(s, wa, dest, c, convert, before)) return false;
  return !walk.failed();
}

// Every record of a table held alone (opened exclusive), in physical order
// and without a filter, read by its number: what the session's moves visit
// there, without a move's steps per record. At the end the area stands at
// the end of the table, as after the moves.
class RecordsByNumber : public RecordWalk {
 public:
  static bool fits(const WorkArea& wa) {
    return !wa.order && !wa.filter && !wa.byte_filter &&
           wa.table->mode() == OpenMode::Exclusive;
  }
  RecordsByNumber(Session& s, WorkArea& wa)
      : s_(s), alias_(wa.alias), number_(wa.number), opening_(wa.opening),
        count_(wa.table->record_count()) {}
  bool next() override {
    WorkArea* wa = s_.still_open(number_, opening_);
    if (!wa) return failed_ = true, false;
    while (++at_ <= count_) {
      bool read = false;
      {
        // An error's handler acts once the read is over, as after a move.
        ErrorSink::Hold hold(s_.errors());
        read = wa->table->read(at_);
      }
      if (!read || !s_.still_open(number_, opening_)) return failed_ = true, false;
      if (!(s_.deleted_hidden && wa->table->deleted())) return true;
    }
    // Past the last record, as a move past it leaves the area.
    if (s_.go_bottom(alias_) && !s_.eof(alias_)) s_.skip(1, alias_);
    return false;
  }
  bool failed() const override { return failed_; }

 private:
  Session& s_;
  std::string alias_;
  int number_;
  uint64_t opening_;
  uint32_t count_;
  uint32_t at_ = 0;
  bool failed_ = false;
};

bool copy_to_table(Session& s, WorkArea& wa, const std::filesystem::path& dest,
                   const CopySpec& spec, Chosen& c, RecordWalk& walk) {
  const Destination to(dest);
  if (to.same(wa.table->path()) || open_in_session(s, to)) {
    s.errors().raise(err::kFileInUse, "Plik '" + dest.filename().string() + "' jest używany.",
                     "COPY TO " + dest.string());
    return false;
  }
  CreateOptions co;
  co.clock = &s.context().clock();
  co.code_page = wa.table->code_page();
  bool older = spec.type == CopyType::Fox2x;
  if (older) {
    co.format = TableFormat::FoxPro2;
    co.code_page = spec.code_page;
    narrow_to_older(c);
  }
  co.sync_at_close = spec.force_to_disk;
  remove_table_files(dest);
  std::unique_ptr<Table> t = Table::create(dest, c.fields, s.errors(), co);
  if (!t) return false;
  const auto done = [&] { return spec.force_to_disk ? t->flush() : t->write_out(); };
  if (spec.structure_only) return done();
  bool ok = copy_records(s, wa, *t, c, walk, older);
  return done() && ok;
}

}  // namespace

bool WholeTable::next() {
  if (!started_) {
    started_ = true;
    if (!s_.go_top(alias_)) return failed_ = true, false;
  } else if (s_.eof(alias_)) {
    return false;
  } else if (!s_.skip(1, alias_)) {
    return failed_ = true, false;
  }
  return !s_.eof(alias_);
}

std::filesystem::path copy_destination(Session& s, const std::string& name, CopyType type) {
  const char* ext = type == CopyType::Xl5                                  ? ".xls"
                    : type == CopyType::Sdf || type == CopyType::Delimited ? ".txt"
                                                                           : ".dbf";
  return find_case_insensitive(with_default_ext(native_path(s.context().data_dir(), name), ext));
}

bool copy_to(Session& s, std::string_view alias, const std::filesystem::path& dest,
             const CopySpec& spec) {
  WorkArea* wa = need_area(s, alias, "COPY TO");
  if (!wa) return false;
  Chosen c;
  if (!choose_fields(s, *wa->table, spec.fields, c, "COPY TO")) return false;
  WholeTable whole(s, *wa);
  RecordWalk& walk = spec.walk ? *spec.walk : whole;
  if (spec.type == CopyType::Table || spec.type == CopyType::Fox2x) {
    if (!spec.walk && RecordsByNumber::fits(*wa)) {
      RecordsByNumber by_number(s, *wa);
      return copy_to_table(s, *wa, dest, spec, c, by_number);
    }
    return copy_to_table(s, *wa, dest, spec, c, walk);
  }
  Table& t = *wa->table;
  transfer::RowSource rows = [&](transfer::Row& row) {
    if (!walk.next()) return false;
    row = row_of(t, c);
    return true;
  };
  transfer::WriteOptions wo;
  wo.code_page = spec.code_page;
  bool ok = false;
  if (spec.type == CopyType::Sdf)
    ok = transfer::copy_to_sdf(dest, c.fields, rows, s.errors(), wo);
  else if (spec.type == CopyType::Delimited)
    ok = transfer::copy_to_delimited(dest, c.fields, rows, spec.delimiters, s.errors(), wo);
  else
    ok = transfer::copy_to_xl5(dest, c.fields, rows, s.errors());
  return ok && !walk.failed();
}

// --- APPEND FROM

Value convert_for_field(const Value& v, const FieldDef& from, const FieldDef& to) {
  if (v.is_null()) return to.nullable() ? Value() : transfer::empty_value(to);
  switch (to.type) {
    case 'C':
    case 'V':
    case 'M':
      if (v.is_text()) return v;
      return Value(transfer::delimited_text(v, from));
    case 'N':
    case 'F':
    case 'B':
    case 'Y':
    case 'I':
      if (v.is_number()) return v;
      if (v.is_text()) return Value(text::val(v.text()), to.dec);
      return Value(0.0, to.dec);
    case 'D':
      if (v.is_date()) return v;
      if (v.is_datetime()) return Value(v.datetime().date());
      break;
    case 'T':
      if (v.is_datetime()) return v;
      if (v.is_date()) return Value(DateTime(v.date(), 0));
      break;
    case 'L':
      if (v.is_logical()) return v;
      if (v.is_number()) return Value(v.number() != 0);
      break;
    default:
      return v.kind() == transfer::empty_value(to).kind() ? v : transfer::empty_value(to);
  }
  if (v.is_text()) return transfer::value_from_text(v.text(), to, transfer::DateOrder::Ymd);
  return transfer::empty_value(to);
}

namespace {

// The fields of the destination that are filled, with their numbers.
bool dest_fields(Session& s, const Table& t, const AppendSpec& spec, Chosen& c) {
  return choose_fields(s, t, spec.fields, c, "APPEND FROM");
}

// Opens the source shared in a free area; closes it and reselects on leaving.
class SourceArea {
 public:
  SourceArea(Session& s) : s_(s), keep_(s.current()) {}
  ~SourceArea() {
    if (area_) s_.close(area_);
    s_.select(keep_);
  }
  WorkArea* open(const std::filesystem::path& p) {
    UseOptions uo;
    uo.alias = "_APPEND_FROM";
    uo.again = true;
    uo.area = -1;
    if (!s_.use(p, uo)) return nullptr;
    area_ = s_.current();
    return s_.cur();
  }

 private:
  Session& s_;
  int keep_;
  int area_ = 0;
};

bool append_table(Session& s, WorkArea& dest, const std::string& source, const AppendSpec& spec,
                  const Chosen& c) {
  std::filesystem::path p = s.resolve_table_path(source);
  std::string dest_alias = dest.alias;
  Table& out = *dest.table;
  SourceArea src_area(s);
  WorkArea* src = src_area.open(p);
  if (!src) return false;
  std::vector<int> from;  // source field per chosen field, -1 when it has none
  for (const FieldDef& f : c.fields) from.push_back(src->table->field_index(f.name));
  uint32_t count = src->table->refresh();  // appending to itself stops at the old end
  for (uint32_t r = 1; r <= count; ++r) {
    if (!s.go(r, src->alias)) return false;
    if (s.deleted_hidden && src->table->deleted()) continue;
    if (spec.condition) {
      std::optional<bool> take = spec.condition();
      if (!take) return false;
      if (!*take) continue;
    }
    std::vector<std::pair<int, Value>> assign;
    for (size_t k = 0; k < c.fields.size(); ++k) {
      if (from[k] < 0) continue;
      const FieldDef& sf = src->table->fields()[static_cast<size_t>(from[k])];
      assign.emplace_back(c.index[k], convert_for_field(src->table->get(from[k]), sf, c.fields[k]));
    }
    if (!s.append_blank(dest_alias) || !out.replace(assign)) return false;
    if (src->table->deleted() && !out.set_deleted(true)) return false;
  }
  return true;
}

bool append_text(Session& s, WorkArea& dest, const std::string& source, const AppendSpec& spec,
                 const Chosen& c) {
  const char* ext = spec.type == AppendType::Xls ? ".xls" : ".txt";
  std::filesystem::path p =
      find_case_insensitive(with_default_ext(native_path(s.context().data_dir(), source), ext));
  std::string alias = dest.alias;
  Table& out = *dest.table;
  bool ok = true;
  transfer::RowSink sink = [&](transfer::Row& row) {
    std::vector<std::pair<int, Value>> assign;
    for (size_t k = 0; k < c.fields.size() && k < row.size(); ++k)
      if (transfer::transferred(c.fields[k])) assign.emplace_back(c.index[k], std::move(row[k]));
    ok = s.append_blank(alias) && out.replace(assign);
    return ok;
  };
  bool read = false;
  if (spec.type == AppendType::Sdf)
    read = transfer::append_from_sdf(p, c.fields, sink, s.errors(), spec.read);
  else if (spec.type == AppendType::Delimited)
    read =
        transfer::append_from_delimited(p, c.fields, sink, spec.delimiters, s.errors(), spec.read);
  else
    read = transfer::append_from_xls(p, c.fields, sink, s.errors(), spec.read);
  return read && ok;
}

}  // namespace

bool append_from(Session& s, std::string_view alias, const std::string& source,
                 const AppendSpec& spec) {
  WorkArea* wa = need_area(s, alias, "APPEND FROM");
  if (!wa) return false;
  Chosen c;
  if (!dest_fields(s, *wa->table, spec, c)) return false;
  if (spec.type == AppendType::Table) return append_table(s, *wa, source, spec, c);
  return append_text(s, *wa, source, spec, c);
}

}  // namespace qel::store
