#include "shell/services/contractor_import.h"

#include <algorithm>

#include "platform/core/context.h"
#include "platform/device/handoff_file.h"
#include "platform/device/import_file.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/lib/keyed_append.h"
#include "shell/services/contractor_files.h"
#include "shell/settings/folder_settings.h"

namespace qel::shell::services {
namespace {

constexpr const char* kCursor = "KOV";
constexpr const char* kCustomers = "ODB";
constexpr size_t kXmlStem = 5;

// A fresh work cursor KOV in a free area, left selected.
bool fresh_cursor(store::Session& s, const store::Structure& st) {
  if (const int a = s.area_of(kCursor); a != 0) s.close(a);
  s.select(0);
  return s.create_cursor(kCursor, st);
}

void fill_cursor(store::Session& s, const std::vector<std::pair<std::string, Value>>& row) {
  if (s.append_blank(kCursor)) s.replace(kCursor, row);
}

void report_damage(Context& cx, const std::filesystem::path& plk, const std::string& why) {
  cx.errors().raise(err::kReadError,
                    "Nie można odczytać pliku kontrahenta " + plk.filename().string() + ": " + why,
                    "APPEND FROM " + plk.filename().string(), "imp_kov");
}

// Characters a line of a contractor file may hold: far more than its fields.
constexpr size_t kMaxLine = 4096;

// The file's bytes once checked whole (inside its folder, lines whole and in
// Windows-1250); nullopt, the damage reported, when it is refused. An XML
// document is checked for its end by its own closing tag, not a line end.
std::optional<std::string> checked_bytes(Context& cx, const std::filesystem::path& plk, bool kov) {
  device::ImportFile f = device::read_import_file(
      plk.parent_path(), plk, {text::CodePage::Win1250, false, kMaxLine, /*last_line_ended=*/kov});
  if (f.ok()) return std::move(f.bytes);
  const text::Damage& d = *f.damage;
  report_damage(cx, plk, (d.line ? "wiersz " + std::to_string(d.line) + ": " : "") + d.what);
  return std::nullopt;
}

// The values cut to the card's fields; fields the card lacks are left out.
std::vector<std::pair<std::string, Value>> fitted(const store::Table& t,
                                                  const ContractorCard& card) {
  std::vector<std::pair<std::string, Value>> out;
  for (const auto& [name, v] : card.fields) {
    const int i = t.field_index(name);
    if (i < 0) continue;
    const store::FieldDef& f = t.fields()[static_cast<size_t>(i)];
    if (f.type == 'C' && v.is_text())
      out.emplace_back(name, Value(text::left(v.text(), static_cast<size_t>(f.len))));
    else
      out.emplace_back(name, v);
  }
  return out;
}

bool write_card(Context& cx, const ContractorCard& card) {
  store::Session& s = *cx.session;
  store::WorkArea* odb = s.area(kCustomers);
  if (!odb) {
    cx.errors().raise(err::kAliasNotFound, error_text(err::kAliasNotFound) + " " + kCustomers,
                      "SELECT ODB", "imp_kov");
    return false;
  }
  // A new card is written whole under the table's lock (another station may
  // be adding the same contractor); a card there already is brought up to date.
  lib::KeyedFields fields = {{"kod", Value(card.kod, 0)}};
  for (auto& f : fitted(*odb->table, card)) fields.push_back(std::move(f));
  const lib::Keyed made =
      lib::find_or_append(s, kCustomers, 1, Value(text::str(card.kod, 6)), fields);
  const bool ok = made == lib::Keyed::Appended ||
                  (made == lib::Keyed::Found && s.replace(kCustomers, fitted(*odb->table, card)));
  s.flush();
  return ok;
}

ImportOutcome apply(Context& cx, const std::filesystem::path& plk, const ContractorRead& r) {
  if (r.verdict == FileVerdict::Damaged) {
    report_damage(cx, plk, r.why);
    return ImportOutcome::Kept;
  }
  if (r.verdict == FileVerdict::NoCard) return ImportOutcome::Nothing;
  return write_card(cx, r.card) ? ImportOutcome::Written : ImportOutcome::Kept;
}

bool mark_read(Context& cx, const std::filesystem::path& file) {
  const std::filesystem::path to = read_name(file);
  std::error_code ec;
  if (std::filesystem::exists(to, ec)) device::remove_file(to, cx.errors());
  std::filesystem::rename(file, to, ec);
  if (ec) {
    cx.errors().raise(err::kAccessDenied, "Nie można zmienić nazwy pliku " + file.string(),
                      "RENAME", "imp_kov");
    return false;
  }
  return true;
}

std::vector<std::filesystem::path> files_of(const std::filesystem::path& dir, bool kov) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (!e.is_regular_file(ec)) continue;
    const std::filesystem::path& p = e.path();
    const std::string ext = text::upper(p.extension().string());
    if (kov ? ext == ".KOV"
            : ext == ".XML" && text::length(p.stem().string()) <= kXmlStem &&
                  !p.stem().string().empty())
      out.push_back(p);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

std::filesystem::path read_name(const std::filesystem::path& file) {
  std::string name = file.filename().string();
  if (!name.empty()) name.back() = '$';
  return file.parent_path() / name;
}

ImportOutcome czyt_kov(Context& cx, const std::filesystem::path& plk) {
  if (!cx.session) return ImportOutcome::Kept;
  const auto bytes = checked_bytes(cx, plk, true);
  if (!bytes) return ImportOutcome::Kept;
  std::string why;
  const auto row = kov_row(*bytes, &why);
  store::Session& s = *cx.session;
  if (fresh_cursor(s, kov_structure()) && row) {
    std::vector<std::pair<std::string, Value>> values;
    for (size_t i = 0; i < row->size(); ++i)
      values.emplace_back(kov_structure()[i].name, (*row)[i]);
    fill_cursor(s, values);
  }
  const ImportOutcome out = apply(cx, plk, read_kov(*bytes));
  s.select(kCursor);
  return out;
}

ImportOutcome czyt_kox(Context& cx, const std::filesystem::path& plk) {
  if (!cx.session) return ImportOutcome::Kept;
  const auto bytes = checked_bytes(cx, plk, false);
  if (!bytes) return ImportOutcome::Kept;
  store::Session& s = *cx.session;
  store::FieldDef line;
  store::parse_field_line("LINIA,C,250", line);
  if (fresh_cursor(s, {line}))
    for (const std::string& l : kox_lines(*bytes)) fill_cursor(s, {{"linia", Value(l)}});
  const ImportOutcome out = apply(cx, plk, read_kox(*bytes));
  s.select(kCursor);
  return out;
}

void imp_kov(Context& cx) {
  const std::string folder = cx.vars ? text::alltrim(cx.vars->get("frst_pthi").text()) : "";
  if (folder.empty()) return;
  const std::filesystem::path dir = settings::native_folder(cx, folder);
  std::error_code ec;
  if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return;
  ui::Notice message;
  auto announce = [&](const std::filesystem::path& f) {
    message.close();
    if (cx.dialogs) message = cx.dialogs->notice(kImportMessage + f.filename().string());
  };
  for (const auto& f : files_of(dir, true)) {
    announce(f);
    if (czyt_kov(cx, f) != ImportOutcome::Kept) mark_read(cx, f);
  }
  for (const auto& f : files_of(dir, false)) {
    announce(f);
    if (text::length(f.stem().string()) != kXmlStem) continue;
    if (czyt_kox(cx, f) != ImportOutcome::Kept) mark_read(cx, f);
  }
  message.close();
}

}  // namespace qel::shell::services
