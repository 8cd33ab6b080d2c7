// Database containers (.DBC with its .DCT memo and .DCX index): a VFP table
// of objects (Database rows 1-4, then Table, Field, Index rows). The store
// keeps every table's backlink pointing at its container.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/store/field.h"

namespace qel::store {

class Database {
 public:
  virtual ~Database() = default;
  // Creates an empty container (Database rows 1-4) at `dbc` (".dbc" path).
  // `clock` dates the container and the tables made or changed through it
  // (null: no date written).
  static std::unique_ptr<Database> create(const std::filesystem::path& dbc, ErrorSink& errors,
                                          const Clock* clock = nullptr);
  static std::unique_ptr<Database> open(const std::filesystem::path& dbc, ErrorSink& errors,
                                        const Clock* clock = nullptr);

  virtual const std::filesystem::path& path() const = 0;
  virtual std::string name() const = 0;  // file name without extension, upper case
  // Table names (upper case, as catalogued) in catalogue order.
  virtual std::vector<std::string> tables() = 0;
  virtual bool has_table(const std::string& name) = 0;
  // Path of a catalogued table's .dbf (from its Path property), resolved beside the container.
  virtual std::filesystem::path table_path(const std::string& name) = 0;
  // Catalogues an existing free table file (writes Table and Field rows, sets its backlink).
  virtual bool add_table(const std::filesystem::path& dbf) = 0;
  // Creates a new table in the container (file beside the container unless `dbf` says otherwise).
  virtual bool create_table(const std::filesystem::path& dbf, const Structure& fields) = 0;
  // Removes a table from the catalogue (rows marked deleted) and clears its backlink;
  // `delete_files` also removes its files.
  virtual bool remove_table(const std::string& name, bool delete_files = false) = 0;
  // Index rows of a table's tags (name, expression) as the catalogue keeps them.
  virtual bool add_index_row(const std::string& table, const std::string& tag) = 0;
};

}  // namespace qel::store
