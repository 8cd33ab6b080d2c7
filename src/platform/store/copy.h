// Copying an open table's records out (COPY TO, COPY STRUCTURE TO) and
// appending records in (APPEND FROM), to and from tables and the foreign
// formats of transfer/.
//
// Contract:
// - The records copied are those a RecordWalk visits (the interpreter's
//   scope with FOR and WHILE); without one, every visible record from the
//   top. With SET DELETED OFF deleted records are copied and stay marked.
// - A new table is a free table; an existing file of that name is replaced,
//   but a table open in the session is never overwritten (error 3).
// - Chosen fields keep the order they are named in; a name that is no field
//   fails with 47 before anything is written.
// - TYPE FOX2X writes the older format (0x03, or 0xF5 with an FPT memo) with
//   the code-page mark of 852 or 1250 and its texts in that page; fields the
//   older format lacks become the nearest it has (T→D, I/Y/B→N, V→C) and
//   Q, W, G fields are left out.
// - APPEND FROM a table takes fields by name, converting types; FOR is
//   evaluated with the source's record current (its fields by bare name).
// - Failures are reported to the session's ErrorSink and return false.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/store/field.h"
#include "platform/store/session.h"
#include "platform/store/transfer/delimited.h"
#include "platform/store/transfer/row.h"
#include "platform/text/codepage.h"

namespace qel::store {

// The records a command visits, one at a time: next() loads the next one in
// its area and returns false when there is none left or a condition failed
// (failed() then tells, the error already reported).
class RecordWalk {
 public:
  virtual ~RecordWalk() = default;
  virtual bool next() = 0;
  virtual bool failed() const { return false; }
};

// Every visible record of an area from the top, in its order.
class WholeTable : public RecordWalk {
 public:
  WholeTable(Session& s, WorkArea& wa) : s_(s), alias_(wa.alias) {}
  bool next() override;
  bool failed() const override { return failed_; }

 private:
  Session& s_;
  std::string alias_;
  bool started_ = false;
  bool failed_ = false;
};

enum class CopyType { Table, Fox2x, Sdf, Delimited, Xl5 };

struct CopySpec {
  CopyType type = CopyType::Table;
  std::vector<std::string> fields;  // empty: every field
  RecordWalk* walk = nullptr;       // null: the whole table
  transfer::Delimiters delimiters;  // Delimited
  // Text of SDF and delimited files; mark and texts of a Fox2x table.
  text::CodePage code_page = text::CodePage::Win1250;
  bool structure_only = false;  // COPY STRUCTURE TO (tables only)
  // A new table is forced to disk before the copy returns. Off, its writes
  // are handed to the system as any other (a crash of the machine, not of
  // the program, may lose them), as the platform's COPY TO does.
  bool force_to_disk = false;
};

// The destination's file name: `name` from the data folder with the type's
// default extension (.dbf, .txt, .xls) added when it has none.
std::filesystem::path copy_destination(Session& s, const std::string& name, CopyType type);

// COPY TO / COPY STRUCTURE TO from the area `alias` ("" = current).
bool copy_to(Session& s, std::string_view alias, const std::filesystem::path& dest,
             const CopySpec& spec);

enum class AppendType { Table, Sdf, Delimited, Xls };

struct AppendSpec {
  AppendType type = AppendType::Table;
  std::vector<std::string> fields;  // the fields filled; empty: every field
  // Table only: evaluated with the source record current; false skips it.
  // Returns nullopt after reporting a failure, which stops the append.
  std::function<std::optional<bool>()> condition;
  transfer::Delimiters delimiters;
  transfer::ReadOptions read;
};

// APPEND FROM into the area `alias` ("" = current); `source` is found in
// the data folder, with .dbf (tables) or .txt (text files) added when it has
// no extension. The source table is opened shared in a free work area for
// the time of the append.
bool append_from(Session& s, std::string_view alias, const std::string& source,
                 const AppendSpec& spec);

// A value converted to what a field of type `to` holds (APPEND FROM by name).
Value convert_for_field(const Value& v, const FieldDef& from, const FieldDef& to);

}  // namespace qel::store
