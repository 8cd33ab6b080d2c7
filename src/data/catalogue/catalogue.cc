#include "data/catalogue/catalogue.h"

#include <cctype>

#include "data/catalogue/field_text.h"

namespace qel::data {

namespace {

std::vector<StructureEntry> gather() {
  using Group = std::span<const StructureEntry> (*)();
  constexpr Group kGroups[] = {
      users_warehouses_structures,      goods_prices_structures,
      product_groups_structures,        contractors_structures,
      warehouse_stock_structures,       register_movements_structures,
      document_headers_structures,      station_lines_structures,
      order_positions_structures,       cash_desk_structures,
      accounting_export_structures,     sales_reports_structures,
      order_headers_structures,         payments_bank_structures,
      counters_workstations_structures, price_list_structures,
      contracts_contacts_structures,    customer_relations_structures,
      work_orders_structures,           import_staging_structures,
      branch_stock_reports_structures,  report_work_tables_structures,
      further_tables_structures,
  };
  std::vector<StructureEntry> all;
  for (Group g : kGroups) {
    auto part = g();
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

bool entry_serves(const StructureEntry& e, std::string_view name) {
  std::string_view rest = e.names;
  while (!rest.empty()) {
    size_t sp = rest.find(' ');
    std::string_view one = rest.substr(0, sp);
    if (!one.empty() && name_matches(one, name)) return true;
    if (sp == std::string_view::npos) break;
    rest.remove_prefix(sp + 1);
  }
  return false;
}

}  // namespace

bool name_matches(std::string_view pattern, std::string_view name) {
  size_t i = 0;
  for (; i < pattern.size(); ++i) {
    if (pattern[i] == '*') return true;
    if (i >= name.size()) return false;
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  }
  return i == name.size();
}

const std::vector<StructureEntry>& catalogue() {
  static const std::vector<StructureEntry> all = gather();
  return all;
}

const StructureEntry* find_structure(std::string_view name) {
  for (const StructureEntry& e : catalogue())
    if (entry_serves(e, name)) return &e;
  return nullptr;
}

std::vector<std::string> field_lines(const StructureEntry& e) {
  std::vector<std::string> out;
  std::string_view rest = e.fields;
  while (!rest.empty()) {
    size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    if (!line.empty()) out.emplace_back(line);
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
  return out;
}

int def_baza(std::string_view zbior, std::vector<std::string>& strct) {
  const StructureEntry* e = find_structure(zbior);
  if (!e) return 0;
  if (strct.size() < static_cast<size_t>(kStructureSlots)) strct.resize(kStructureSlots, " ");
  std::vector<std::string> lines = field_lines(*e);
  for (size_t i = 0; i < lines.size() && i < strct.size(); ++i) strct[i] = lines[i];
  for (int i = 0; i < kStructureSlots; ++i)
    if (strct[i].empty() || strct[i][0] == ' ') return i;
  return kStructureSlots;
}

store::Structure structure_of(std::string_view name) {
  store::Structure out;
  const StructureEntry* e = find_structure(name);
  if (!e) return out;
  for (const std::string& line : field_lines(*e)) {
    if (auto f = parse_field_text(line)) out.push_back(*f);
  }
  return out;
}

}  // namespace qel::data
