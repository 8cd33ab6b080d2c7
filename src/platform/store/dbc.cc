// Database containers over the table store: the .dbc is a VFP table with
// table flags 0x07 (structural index, memo, container) whose rows catalogue
// the tables, their fields and index tags; OBJECTID is the row's record
// number, as the platform keeps it. The .dcx follows every row change.
#include "platform/store/dbc.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/store/cdx/cdx_file.h"
#include "platform/store/dbc_property.h"
#include "platform/store/dbf_header.h"
#include "platform/store/paths.h"
#include "platform/store/store_errors.h"
#include "platform/store/table.h"
#include "platform/text/ascii_case.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"

namespace qel::store {

namespace {

enum Column { kObjectId, kParentId, kObjectType, kObjectName, kProperty, kCode, kRiInfo, kUser };

const Structure& container_structure() {
  static const Structure s = {
      {"OBJECTID", 'I', 4, 0},     {"PARENTID", 'I', 4, 0},       {"OBJECTTYPE", 'C', 10, 0},
      {"OBJECTNAME", 'C', 128, 0}, {"PROPERTY", 'M', 4, 0, 0x04}, {"CODE", 'M', 4, 0, 0x04},
      {"RIINFO", 'C', 6, 0},       {"USER", 'M', 4, 0, 0x04},
  };
  return s;
}

std::string trimmed(const Value& v) {
  std::string s = v.text();
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// A path as the platform writes it: relative where it can be, "\" between parts.
std::string platform_relative(const std::filesystem::path& target,
                              const std::filesystem::path& from_dir) {
  std::error_code ec;
  std::filesystem::path rel = std::filesystem::relative(target, from_dir, ec);
  std::string s = (ec || rel.empty() ? target : rel).string();
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

struct Row {
  uint32_t recno = 0;
  int32_t id = 0, parent = 0;
  std::string type, name;
};

// The container's index (.dcx): two tags over the live rows, as the platform
// keeps them; keys are Windows-1250 bytes like every index key.
constexpr int kTypeLen = 10, kNameLen = 128, kStrLen = 10;
const cdx::TagSpec kNameTag = {"OBJECTNAME", "STR(parentid)+objecttype+LOWER(objectname)",
                               ".NOT.DELETED()", cdx::KeyKind::Character,
                               kStrLen + kTypeLen + kNameLen};
const cdx::TagSpec kTypeTag = {"OBJECTTYPE", "STR(parentid)+objecttype", ".NOT.DELETED()",
                               cdx::KeyKind::Character, kStrLen + kTypeLen};

std::string type_key(const Row& r) {
  return text::from_utf8(text::str(r.parent, kStrLen) + text::pad_right(r.type, kTypeLen),
                         text::CodePage::Win1250);
}
std::string name_key(const Row& r) {
  return type_key(r) +
         text::from_utf8(text::pad_right(text::lower(r.name), kNameLen), text::CodePage::Win1250);
}

std::filesystem::path index_path(const std::filesystem::path& dbc) {
  std::filesystem::path p = dbc;
  p.replace_extension(dbc.extension() == ".DBC" ? ".DCX" : ".dcx");
  return find_case_insensitive(p);
}

class Container final : public Database {
 public:
  Container(std::filesystem::path p, std::unique_ptr<Table> t, ErrorSink& errors,
            const Clock* clock)
      : path_(std::move(p)), table_(std::move(t)), errors_(errors), clock_(clock) {}

  OpenOptions opened() const {
    OpenOptions o;
    o.clock = clock_;
    return o;
  }

  // Opens the .dcx; a missing one is built from the rows.
  bool open_index() {
    std::error_code ec;
    if (!std::filesystem::exists(index_path(path_), ec)) return build_index();
    index_ = cdx::CdxFile::open(index_path(path_), errors_);
    return index_ != nullptr;
  }

  bool build_index() {
    index_ = cdx::CdxFile::create(index_path(path_), errors_);
    if (!index_) return false;
    cdx::KeyList names(kNameTag.key_len, ' '), types(kTypeTag.key_len, ' ');
    for (const Row& r : rows()) {
      names.add(name_key(r), r.recno);
      types.add(type_key(r), r.recno);
    }
    return index_->add_tag(kNameTag, names) && index_->add_tag(kTypeTag, types);
  }

  const std::filesystem::path& path() const override { return path_; }
  std::string name() const override { return text::upper_ascii(path_.stem().string()); }

  std::vector<std::string> tables() override {
    std::vector<std::string> out;
    for (const Row& r : rows())
      if (r.type == "Table") out.push_back(text::upper_ascii(r.name));
    return out;
  }

  bool has_table(const std::string& name) override { return find_table(name).recno != 0; }

  std::filesystem::path table_path(const std::string& name) override {
    Row r = find_table(name);
    if (r.recno == 0 || !table_->read(r.recno)) return {};
    auto props = dbc::parse_properties(table_->get(kProperty).text());
    std::string rel = props ? dbc::property_text(*props, dbc::kPath) : std::string();
    if (rel.empty()) rel = r.name + ".dbf";
    return find_case_insensitive(native_path(path_.parent_path(), rel));
  }

  bool add_table(const std::filesystem::path& dbf) override {
    auto t = Table::open(dbf, OpenMode::Exclusive, errors_, opened());
    if (!t) return false;
    if (!dbf::is_vfp(t->type_byte())) return report(errors_, err::kNotATable, dbf, "ADD TABLE");
    if (!t->backlink().empty()) return refuse(dbf, "należy już do bazy danych");
    return catalogue(dbf, *t);
  }

  bool create_table(const std::filesystem::path& dbf, const Structure& fields) override {
    std::filesystem::path p = dbf.is_relative() ? path_.parent_path() / dbf : dbf;
    if (!p.has_extension()) p += ".dbf";
    if (has_table(p.stem().string())) return refuse(p, "jest już w bazie danych");
    CreateOptions co;
    co.backlink = platform_relative(path_, p.parent_path());
    co.clock = clock_;
    auto t = Table::create(p, fields, errors_, co);
    return t && catalogue(p, *t);
  }

  bool remove_table(const std::string& name, bool delete_files) override {
    Row table = find_table(name);
    if (table.recno == 0) return refuse(path_, "nie zawiera tabeli " + name);
    std::filesystem::path p = table_path(name);
    for (const Row& r : rows())
      if (r.recno == table.recno || r.parent == table.id)
        if (!table_->read(r.recno) || !table_->set_deleted(true) || !index_row(r, false))
          return false;
    table_->unlock_all();
    if (auto t = Table::open(p, OpenMode::Exclusive, errors_, opened())) {
      t->set_backlink("");
      t.reset();
    }
    if (delete_files) remove_table_files(p);
    return true;
  }

  bool add_index_row(const std::string& table, const std::string& tag) override {
    Row t = find_table(table);
    if (t.recno == 0) return refuse(path_, "nie zawiera tabeli " + table);
    return append_row(t.id, "Index", text::lower_ascii(tag), "");
  }

  // New container: the Database rows the platform always has first, and its index.
  bool seed() {
    if (!build_index()) return false;
    return append_row(1, "Database", "Database", dbc::int_property(dbc::kVersion, 11)) &&
           append_row(1, "Database", "TransactionLog", "") &&
           append_row(1, "Database", "StoredProceduresSource", "") &&
           append_row(1, "Database", "StoredProceduresObject", "") &&
           append_row(1, "Database", "StoredProceduresDependencies", "");
  }

 private:
  bool refuse(const std::filesystem::path& p, const std::string& why) {
    errors_.raise(err::kBadArgument, "Tabela '" + p.string() + "' " + why + ".", "DBC",
                  "qel::store");
    return false;
  }

  std::vector<Row> rows() {
    std::vector<Row> out;
    uint32_t n = table_->refresh();
    for (uint32_t r = 1; r <= n; ++r) {
      if (!table_->read(r) || table_->deleted()) continue;
      out.push_back({r, static_cast<int32_t>(table_->get(kObjectId).number()),
                     static_cast<int32_t>(table_->get(kParentId).number()),
                     trimmed(table_->get(kObjectType)), trimmed(table_->get(kObjectName))});
    }
    return out;
  }

  Row find_table(const std::string& name) {
    std::string want = text::lower_ascii(name);
    for (const Row& r : rows())
      if (r.type == "Table" && text::lower_ascii(r.name) == want) return r;
    return {};
  }

  bool append_row(int32_t parent, const std::string& type, const std::string& name,
                  const std::string& property) {
    if (!table_->append_blank()) return false;
    int32_t id = static_cast<int32_t>(table_->recno());
    bool ok = table_->replace({{kObjectId, Value(id)},
                               {kParentId, Value(parent)},
                               {kObjectType, Value(type)},
                               {kObjectName, Value(name)},
                               {kProperty, Value(property)}});
    ok = ok && index_row(Row{table_->recno(), id, parent, type, name}, true);
    table_->unlock_all();
    return ok;
  }

  // A row's keys into (or out of) both tags, under one index lock.
  bool index_row(const Row& r, bool insert) {
    if (!index_) return true;
    cdx::CdxFile::Batch batch(*index_, true);
    if (!batch.ok()) return false;
    cdx::Tag* names = index_->tag(kNameTag.name);
    cdx::Tag* types = index_->tag(kTypeTag.name);
    if (!names || !types) return false;
    if (insert) return names->insert(name_key(r), r.recno) && types->insert(type_key(r), r.recno);
    return names->remove(name_key(r), r.recno) && types->remove(type_key(r), r.recno);
  }

  // Table row with its Path, one Field row per field, and the backlink.
  bool catalogue(const std::filesystem::path& dbf, Table& t) {
    std::string rel = platform_relative(dbf, path_.parent_path());
    std::string name = text::lower_ascii(dbf.stem().string());
    if (!append_row(1, "Table", name, dbc::text_property(dbc::kPath, text::lower_ascii(rel))))
      return false;
    int32_t id = static_cast<int32_t>(table_->recno());
    for (const FieldDef& f : t.fields())
      if (!append_row(id, "Field", text::lower_ascii(f.name), "")) return false;
    t.set_backlink(platform_relative(path_, dbf.parent_path()));
    return true;
  }

  std::filesystem::path path_;
  std::unique_ptr<Table> table_;
  ErrorSink& errors_;
  const Clock* clock_;
  std::unique_ptr<cdx::CdxFile> index_;
};

}  // namespace

std::unique_ptr<Database> Database::create(const std::filesystem::path& dbc, ErrorSink& errors,
                                           const Clock* clock) {
  CreateOptions co;
  co.container = true;
  co.has_cdx_flag = true;
  co.clock = clock;
  auto t = Table::create(dbc, container_structure(), errors, co);
  if (!t) return nullptr;
  t.reset();
  OpenOptions oo;
  oo.clock = clock;
  auto table = Table::open(dbc, OpenMode::Shared, errors, oo);
  if (!table) return nullptr;
  auto db = std::make_unique<Container>(dbc, std::move(table), errors, clock);
  if (!db->seed()) return nullptr;
  return db;
}

std::unique_ptr<Database> Database::open(const std::filesystem::path& dbc, ErrorSink& errors,
                                         const Clock* clock) {
  OpenOptions oo;
  oo.clock = clock;
  auto t = Table::open(dbc, OpenMode::Shared, errors, oo);
  if (!t) return nullptr;
  bool shaped = (t->table_flags() & dbf::kFlagDbc) != 0;
  for (const char* f : {"OBJECTID", "PARENTID", "OBJECTTYPE", "OBJECTNAME", "PROPERTY"})
    shaped = shaped && t->field_index(f) >= 0;
  if (!shaped || t->field_index("OBJECTID") != kObjectId || t->field_index("PROPERTY") != kProperty)
    return report(errors, err::kNotATable, dbc, "OPEN DATABASE"), nullptr;
  auto db = std::make_unique<Container>(dbc, std::move(t), errors, clock);
  if (!db->open_index()) return nullptr;
  return db;
}

}  // namespace qel::store
