/*
 * Turns waiting .csz files into kit components in ZS and kit marks on goods cards in CN.
 * check_zest_KEB first takes the rows of every acceptable file into memory and renames those files
 * as read; only then does it sort the rows and change the tables. Each run of rows with one group
 * and kit passes through mark_kit_card and define_kit. The parser reports a bad row through its
 * damage argument, so one bad row refuses its whole file while the others go on.
 */
#include "trade/exchange/partner_kits.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/win_text.h"
#include "trade/posting/new_record.h"
#include "trade/exchange/order_files.h"
#include "trade/exchange/partner_orders.h"

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

// Characters a kit row may hold: five short values, quoted, far exceeded
// only by a damaged file.
constexpr size_t kKitMaxLine = 256;

// Takes off one pair of quotes only; a lone quote is shorter than a pair and stays.
std::string unquoted(std::string v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
  return v;
}

// A card made here carries the placeholder code, by which goods_card later knows to fill in code,
// unit and VAT from an order record. If the card is locked now, kit_component can still mark it
// when an order names the kit.
void mark_kit_card(Context& cx, double kit) {
  store::Session& s = *cx.session;
  if (goods_card_at(cx, kit, {{"kod_prod", Value(kKitPlaceholder)}}) == Keyed::Failed) return;
  RecordLock lock(s, "CN");
  if (lock.held()) s.replace("CN", {{"zestaw", Value("Z")}, {"typ_zest", Value("K")}});
}

// Adds the run's components unless the kit has some; whether it did.
bool define_kit(store::Session& s, const std::vector<PartnerKitRow>& run) {
  const double kit = run.front().kit;
  // Tag 1 holds kit then component, eight characters each, so the kit's eight alone find any of
  // its components.
  const Value key(text::str(kit, 8));
  if (seek_in(s, "ZS", 1, key)) return false;
  FileLock lock(s, "ZS");
  if (!lock.held() || seek_in(s, "ZS", 1, key)) return false;
  for (const PartnerKitRow& r : run) {
    if (!s.append_blank("ZS")) return true;
    s.replace(
        "ZS",
        {{"indeks", Value(kit, 0)}, {"indeks_bis", Value(r.part, 0)}, {"ilosc", Value(r.qty, 5)}});
  }
  return true;
}

}  // namespace

std::optional<std::vector<PartnerKitRow>> parse_kit_file(const std::string& bytes) {
  std::optional<text::Damage> damage;
  auto rows = partner_kit_rows(bytes, damage);
  if (damage) return std::nullopt;
  return rows;
}

// An empty result may also mean a file without rows, so callers must test damage, which is set
// only on failure and has to come in empty.
std::vector<PartnerKitRow> partner_kit_rows(const std::string& bytes, std::optional<text::Damage>& damage) {
  std::vector<PartnerKitRow> out;
  for (const auto& [n, l] : numbered_lines(shell::lib::from_win_bytes(bytes))) {
    std::vector<std::string> v;
    size_t from = 0;
    for (size_t bar; (bar = l.find('|', from)) != std::string::npos; from = bar + 1)
      v.push_back(unquoted(l.substr(from, bar - from)));
    // The piece after the last bar counts even when empty: five values with a closing bar make six
    // and are refused.
    v.push_back(unquoted(l.substr(from)));
    if (v.size() > 5) {
      damage = text::Damage{n, "liczba pól wiersza: " + std::to_string(v.size()) + " zamiast 5"};
      return {};
    }
    // Missing values become blank, which parse_number reads as 0: "7|12|2.5" gives kit 7, part 12,
    // quantity 2.5, group 0.
    v.resize(5);
    const auto kit = parse_number(v[0], 8, 0), part = parse_number(v[1], 8, 0),
               qty = parse_number(v[2], 12, 5), place = parse_number(v[3], 10, 0),
               group = parse_number(v[4], 6, 0);
    if (!kit || !part || !qty || !place || !group) {
      damage = text::Damage{n, "liczba błędna albo poza zakresem pola"};
      return {};
    }
    // A cut row lacks its component; no index is 0 or below.
    if (*kit <= 0 || *part <= 0) {
      damage = text::Damage{n, "brak indeksu zestawu lub składnika"};
      return {};
    }
    // The fourth value is only checked; place is numbered later, across all files.
    out.push_back({*kit, *part, *qty, *group, 0});
  }
  return out;
}

void check_zest_KEB(Context& cx, const std::string& folder) {
  const fs::path dir = data_path(cx, text::alltrim(folder));
  set_aside_interrupted(cx, dir, ".csz");
  const std::vector<fs::path> files = files_with_ext(dir, ".csz");
  if (files.empty()) return;
  store::Session& s = *cx.session;
  // Leaving before any claim keeps the files waiting for a run with both tables open.
  if (!is_open(s, "CN") || !is_open(s, "ZS")) return;
  AreaGuard guard(cx);
  std::vector<PartnerKitRow> rows;
  std::vector<std::string> refused;
  size_t ordinal = 0, read = 0;
  for (const fs::path& f : files) {
    ++ordinal;
    // Checked whole where it lies: a damaged file is left as it is, unclaimed.
    device::ImportFile checked = check_waiting(f, kKitMaxLine);
    std::optional<text::Damage> damage = checked.damage;
    std::vector<PartnerKitRow> got;
    if (!damage) got = partner_kit_rows(checked.bytes, damage);
    if (damage) {
      refused.push_back(f.filename().string() + " (" + text::damage_text(*damage) + ")");
      continue;
    }
    const auto claimed = claim_checked(f, checked.bytes);
    if (!claimed) continue;
    for (PartnerKitRow& r : got) {
      // Rows without a group take their file's position in the list, refused files counted: the
      // third file gives 3.
      if (r.group == 0) r.group = static_cast<double>(ordinal);
      r.place = rows.size() + 1;
      rows.push_back(r);
    }
    settle_file(*claimed, read_name(f));
    ++read;
  }
  std::stable_sort(rows.begin(), rows.end(), [](const PartnerKitRow& a, const PartnerKitRow& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.kit != b.kit) return a.kit < b.kit;
    return a.place < b.place;
  });
  size_t defined = 0;
  // A kit met in groups 1 and 2 makes two runs; once the first has added components, the second
  // adds none.
  for (size_t i = 0; i < rows.size();) {
    size_t end = i + 1;
    while (end < rows.size() && rows[end].group == rows[i].group && rows[end].kit == rows[i].kit)
      ++end;
    const std::vector<PartnerKitRow> run(rows.begin() + static_cast<long>(i),
                                  rows.begin() + static_cast<long>(end));
    mark_kit_card(cx, run.front().kit);
    if (define_kit(s, run)) ++defined;
    i = end;
  }
  if (!cx.dialogs) return;
  cx.dialogs->tell(
      "Wczytano plik definiujący zestawy typu 'K-kompletacja'...",
      "Plików: " + std::to_string(read) + ",   Nowych definicji: " + std::to_string(defined), 4);
  if (!refused.empty()) {
    std::string names;
    for (const std::string& n : refused) names += (names.empty() ? "" : ", ") + n;
    cx.dialogs->tell("Nie wczytano plików zestawów o błędnej treści: " + names, "Przykro mi...");
  }
}

}  // namespace qel::trade
