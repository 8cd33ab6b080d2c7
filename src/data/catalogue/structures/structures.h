// The structure catalogue as data: every table's fields in the catalogue's
// one-line form "NAME,TYPE,LEN[,DEC]", one line per field in record order.
//
// `names` lists, separated by blanks, the table names an entry serves. A
// name may be a pattern for a family of names: "*" stands for any rest,
// "?" for exactly one character ("BUF*", "DOK_P??"). The entries are
// grouped by subject, one source file per group.
#pragma once
#include <span>
#include <string_view>

namespace qel::data {

struct StructureEntry {
  std::string_view names;
  std::string_view fields;
};

std::span<const StructureEntry> users_warehouses_structures();
std::span<const StructureEntry> goods_prices_structures();
std::span<const StructureEntry> product_groups_structures();
std::span<const StructureEntry> contractors_structures();
std::span<const StructureEntry> warehouse_stock_structures();
std::span<const StructureEntry> register_movements_structures();
std::span<const StructureEntry> document_headers_structures();
std::span<const StructureEntry> station_lines_structures();
std::span<const StructureEntry> order_positions_structures();
std::span<const StructureEntry> cash_desk_structures();
std::span<const StructureEntry> accounting_export_structures();
std::span<const StructureEntry> sales_reports_structures();
std::span<const StructureEntry> order_headers_structures();
std::span<const StructureEntry> payments_bank_structures();
std::span<const StructureEntry> counters_workstations_structures();
std::span<const StructureEntry> price_list_structures();
std::span<const StructureEntry> contracts_contacts_structures();
std::span<const StructureEntry> customer_relations_structures();
std::span<const StructureEntry> work_orders_structures();
std::span<const StructureEntry> import_staging_structures();
std::span<const StructureEntry> branch_stock_reports_structures();
std::span<const StructureEntry> report_work_tables_structures();
std::span<const StructureEntry> further_tables_structures();

}  // namespace qel::data
