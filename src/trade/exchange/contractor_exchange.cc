/*
 * Writes one contractor card as a text file of fixed-width lines, and reads such files back into
 * cards that the tables lack. The export goes from contractor_card_text through the Windows-1250
 * conversion to write_new, which gives the finished file a free name. The import holds a work
 * table exclusively, puts back files claimed by a broken run, then checks, claims, appends and
 * removes one file after another. card_values is the gate between the two halves: append_card
 * relies on its having tested the date, the time and the code.
 */
#include "trade/exchange/contractor_exchange.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "data/files.h"
#include "data/tables/open_table.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/win_text.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/exchange/order_files.h"

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

constexpr size_t kKeyWidth = 10;
// A key of 10 and a value of 250 characters; the CR LF is not counted.
constexpr size_t kLineWidth = 260;

// Width is the longest value accepted, in characters after trimming; a longer one refuses the
// whole file instead of being cut. Keys without an entry, such as CODE_PAGE, TELEFON and E_MAIL,
// are written by the export and ignored by the import.
struct Kept {
  const char* key;
  const char* field;  // "" for the values that are no field of the card
  size_t width;
};

// The keys the import keeps, with the card field each fills and its width.
constexpr Kept kKept[] = {
    {"DATA_REJ", "", 10},       {"GODZ_REJ", "", 8},        {"SYSTEM", "system", 3},
    {"TYP_KTR", "", 1},         {"KART_CENT", "kod", 6},    {"NAZWA", "nazwa", 25},
    {"NAZWA_1", "nazwa_1", 50}, {"NAZWA_2", "nazwa_2", 50}, {"NAZWA_3", "nazwa_3", 50},
    {"NAZWA_4", "nazwa_4", 50}, {"NIP", "nip", 14},         {"KLUCZ_1", "klucz_1", 15},
    {"KLUCZ_2", "klucz_2", 15}, {"KLUCZ_3", "klucz_3", 15}, {"KLUCZ_4", "klucz_4", 15},
    {"KLUCZ_5", "klucz_5", 15}, {"USER", "user", 4}};

// The value is cut at 250 characters, so a long field cannot make a line that the import refuses
// for its length. A key must stay within 10 characters, since the reader splits the line at that
// column.
std::string line(std::string_view key, std::string_view value) {
  return text::pad_right(key, kKeyWidth) + text::pad_right(text::left(value, 250), 250) + "\r\n";
}

std::string hms(DateTime t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
  return buf;
}

// Gives milliseconds since midnight: 01:02:03 is ((1*60+2)*60+3)*1000 = 3723000. The digit test
// comes first because std::stoi would accept a sign or a blank.
std::optional<int> parse_hms(const std::string& s) {
  if (s.size() != 8 || s[2] != ':' || s[5] != ':') return std::nullopt;
  for (size_t i : {0, 1, 3, 4, 6, 7})
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
  const int h = std::stoi(s.substr(0, 2)), m = std::stoi(s.substr(3, 2)),
            sec = std::stoi(s.substr(6, 2));
  if (h > 23 || m > 59 || sec > 59) return std::nullopt;
  return ((h * 60 + m) * 60 + sec) * 1000;
}

// Six digits is the limit because the tables are searched by the code as six characters.
bool is_code(const std::string& s) {
  return !s.empty() && s.size() <= 6 &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An empty path means that the setting is blank, and both callers then stop. Whether the folder
// exists is not tested here.
fs::path folder_of(Context& cx, const char* var) {
  const std::string f = text::alltrim(var_text(cx, var));
  if (f.empty()) return {};
  return data::data_file(cx, f);
}

std::string upper_ext(const fs::path& p) {
  return text::upper(p.extension().string());
}

// Writes `bytes` under the first free name from `seconds` on; the name used.
std::optional<fs::path> write_new(const fs::path& dir, long seconds, const std::string& ext,
                                  const std::string& bytes) {
  // The name carries the process number, so two stations' processes with different numbers do not
  // share it. It does not begin with S, so waiting passes it over, and put_back_claimed skips it
  // for its .tmp ending.
  const fs::path aside = dir / (".qel_ktr_" + std::to_string(::getpid()) + ".tmp");
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    out << bytes;
    // The flush forces the buffered bytes out, so that a failed write is noticed before the file
    // gets a name under which an import would take it.
    if (!out.flush()) return std::nullopt;
  }
  std::error_code ec;
  // The bound keeps the number at seven digits. Second 3723 gives S0003723 plus the extension;
  // when that name is taken, S0003724 is tried next.
  for (long n = seconds; n <= 9999999; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "S%07ld", n);
    const fs::path target = dir / (name + ext);
    if (fs::exists(target, ec)) continue;
    fs::create_hard_link(aside, target, ec);  // fails when the name was taken meanwhile
    if (!ec) {
      fs::remove(aside, ec);
      return target;
    }
  }
  fs::remove(aside, ec);
  return std::nullopt;
}

// An unreadable file gives an empty string; fimp_ktr then sees that it differs from the checked
// bytes and returns the file to its name.
std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The waiting files of one kind, in name order.
std::vector<fs::path> waiting(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> out;
  std::error_code ec;
  // The list is complete before the caller renames anything, so the changes do not disturb the
  // directory walk. The extension is compared without regard to case, the leading S exactly;
  // claimed files begin with a dot and stay out.
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file(ec) && upper_ext(e.path()) == ext &&
        e.path().filename().string().starts_with("S"))
      out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

constexpr std::string_view kClaimed = ".qel_";

// Files claimed by an import that did not end (its process was killed) go
// back under their names; only called while the work table is held, so no
// other import is under way.
void put_back_claimed(const fs::path& dir) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string n = e.path().filename().string();
    if (!n.starts_with(kClaimed) || n.ends_with(".tmp")) continue;
    // The search starts behind the prefix, so it finds the underscore after the process number: in
    // .qel_417_S0003723.ODB that is position 8, and the original name starts at 9.
    const size_t cut = n.find('_', kClaimed.size());
    if (cut == std::string::npos) continue;
    const fs::path original = dir / n.substr(cut + 1);
    // When a file of the original name has arrived meanwhile, the claimed one is left aside rather
    // than replacing it.
    if (!fs::exists(original, ec)) fs::rename(e.path(), original, ec);
  }
}

// Appends the card unless one of its code exists; under the table's file lock.
void append_card(Context& cx, const std::map<std::string, std::string>& v) {
  store::Session& s = *cx.session;
  auto get = [&](const char* k) {
    auto it = v.find(k);
    return it == v.end() ? std::string() : it->second;
  };
  // The type inside the file chooses the table, not the file's extension; any type other than O
  // goes to the suppliers.
  const char* alias = get("TYP_KTR") == "O" ? "ODB" : "DST";
  if (!is_open(s, alias)) return;
  const double kod = text::val(get("KART_CENT"));
  FileLock lock(s, alias);
  if (!lock.held()) return;
  // Searched under the file lock, so no other station can add the same code between this search
  // and the append. An existing card is left untouched.
  if (seek_in(s, alias, 1, Value(text::str(kod, 6)))) return;
  // The date may be dereferenced because fimp_ktr calls only with a filled DATA_REJ, which
  // card_values has already parsed. A missing time counts as midnight.
  const Date d = *text::ctod(get("DATA_REJ"));
  const DateTime t(d, parse_hms(get("GODZ_REJ")).value_or(0));
  Fields f = {{"data_rej", Value(d)},
              {"user_upd", Value(get("USER"))},
              {"time_rej", Value(t)},
              {"time_upd", Value(t)}};
  for (const Kept& k : kKept) {
    // DATA_REJ, GODZ_REJ and TYP_KTR have no field of their own name; they have been used above
    // for the dates and the table.
    if (*k.field == '\0') continue;
    if (std::string_view(k.field) == "kod")
      f.emplace_back("kod", Value(kod, 0));
    else
      f.emplace_back(k.field, Value(get(k.key)));
  }
  if (s.append_blank(alias)) s.replace(alias, f);
}

}  // namespace

// The record is the current one of `alias`, so the caller must have it positioned. The text is
// still UTF-8, although its first line names code page 1250; fexp_ktr converts it before writing.
std::string contractor_card_text(Context& cx, const std::string& alias, const std::string& kto,
                                 DateTime when) {
  store::Session& s = *cx.session;
  auto field = [&](const char* f) { return txt(s, alias, f); };
  std::string out = line("CODE_PAGE", "1250") + line("DATA_REJ", text::dtoc(when.date())) +
                    line("GODZ_REJ", hms(when)) + line("SYSTEM", "QEL") +
                    line("TYP_KTR", kto == "O" ? "O" : "D") +
                    line("KART_CENT", text::str(num(s, alias, "kod"), 6)) +
                    line("NAZWA", field("nazwa"));
  for (const char* n : {"nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4"})
    out += line(text::upper(n), field(n));
  out += line("NIP", field("nip"));
  for (const char* k : {"klucz_1", "klucz_2", "klucz_3", "klucz_4", "klucz_5"})
    out += line(text::upper(k), field(k));
  out += line("TELEFON", field("tel_2")) + line("E_MAIL", field("e_mail")) +
         line("USER", var_text(cx, "has_user"));
  return out;
}

std::optional<std::map<std::string, std::string>> parse_contractor_card(std::string_view bytes) {
  std::optional<text::Damage> damage;
  auto out = card_values(bytes, damage);
  if (damage) return std::nullopt;
  return out;
}

// Widths are measured after the conversion from Windows-1250, in characters. A key that occurs
// twice keeps its last value, and an unknown key is passed over. Any damage gives an empty map, so
// no caller can work with half a card.
std::map<std::string, std::string> card_values(std::string_view bytes,
                                               std::optional<text::Damage>& damage) {
  std::map<std::string, std::string> out;
  std::map<std::string, size_t> line_of;
  for (const auto& [n, l] : numbered_lines(shell::lib::from_win_bytes(bytes))) {
    if (text::length(l) > kLineWidth) {
      damage = text::Damage{n, "wiersz dłuższy niż " + std::to_string(kLineWidth) + " znaków"};
      return {};
    }
    const std::string key = text::alltrim(text::left(l, kKeyWidth));
    const std::string value = text::alltrim(text::substr(l, kKeyWidth));
    for (const Kept& k : kKept)
      if (key == k.key) {
        // A NIP of 15 characters, for example, is one over its width of 14 and refuses the file
        // with the number of this line.
        if (text::length(value) > k.width) {
          damage = text::Damage{n, "wartość " + key + " za długa dla swojego pola"};
          return {};
        }
        out[key] = value;
        line_of[key] = n;
      }
  }
  // Called only for a value that is not empty, so its key was met in some line and line_of knows
  // the number.
  auto bad = [&](const char* key, const char* what) {
    damage = text::Damage{line_of[key], what};
    return std::map<std::string, std::string>{};
  };
  // An empty or missing value is no damage here. The lookups also create these three keys with
  // empty values, so a caller has to test for emptiness and not just for presence.
  if (const auto& d = out["DATA_REJ"]; !d.empty() && !text::ctod(d))
    return bad("DATA_REJ", "błędna data DATA_REJ");
  if (const auto& t = out["GODZ_REJ"]; !t.empty() && !parse_hms(t))
    return bad("GODZ_REJ", "błędna godzina GODZ_REJ");
  if (const auto& c = out["KART_CENT"]; !c.empty() && !is_code(c))
    return bad("KART_CENT", "błędny kod KART_CENT");
  return out;
}

void fexp_ktr(Context& cx, const std::string& kto, const std::string&) {
  if (kto != "O" && kto != "D") return;  // the format knows no employee cards
  shell::settings::read_group(cx, shell::settings::groups::kFrst);
  const fs::path dir = folder_of(cx, "frst_pthe");
  if (dir.empty()) return;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir, ec)) return;
  const std::string alias = kto == "O" ? "ODB" : "DST";
  if (!is_open(*cx.session, alias)) return;
  const DateTime now = cx.clock().now();
  // Rounded to the nearest second: 01:02:03.600 is 3723600 ms, and (3723600+500)/1000 = 3724. The
  // last half second of a day gives 86400, which still fits the seven digits.
  const long seconds = (now.msecs() + 500) / 1000;
  write_new(dir, seconds, kto == "O" ? ".ODB" : ".DST",
            shell::lib::win_bytes(contractor_card_text(cx, alias, kto, now)));
}

void fimp_ktr(Context& cx) {
  const fs::path dir = folder_of(cx, "frst_pthi");
  if (dir.empty()) return;
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  s.select(0);
  // The work table opened exclusively: one station imports at a time.
  data::DbcRequest work;
  work.baza = "QEL";
  work.a_plik = "CRM_TMP";
  work.stato = "E";
  work.ali = "CRM_TMP";
  // When the work table cannot be opened exclusively, the import ends without a message and the
  // files keep waiting.
  if (!data::open_dbc(cx, work)) return;
  // Done before the folder is listed, so that files put back are read in this same pass.
  put_back_claimed(dir);
  std::vector<std::string> refused;
  for (const std::string ext : {".ODB", ".DST"}) {
    for (const fs::path& file : waiting(dir, ext)) {
      // Checked whole where it lies: a refused file is left as it is, unclaimed.
      device::ImportFile checked = check_waiting(file, 2 * kLineWidth);
      std::optional<text::Damage> damage = checked.damage;
      std::map<std::string, std::string> values;
      if (!damage) values = card_values(checked.bytes, damage);
      if (damage) {
        refused.push_back(file.filename().string() + " (" + text::damage_text(*damage) + ")");
        continue;
      }
      // The claimed name keeps the original one behind the process number, from which
      // put_back_claimed can restore it.
      const fs::path claimed = dir / (std::string(kClaimed) + std::to_string(::getpid()) + "_" +
                                      file.filename().string());
      std::error_code ec;
      fs::rename(file, claimed, ec);
      if (ec) continue;                          // another station took it
      if (read_all(claimed) != checked.bytes) {  // rewritten meanwhile: the next import
        fs::rename(claimed, file, ec);
        continue;
      }
      const std::optional<std::map<std::string, std::string>> card = std::move(values);
      auto has = [&](const char* k) {
        auto it = card->find(k);
        return it != card->end() && !it->second.empty();
      };
      // is_code lets "000" pass, so a code of zero is sorted out here. A file lacking one of these
      // values adds no card but is removed like one that was read.
      if (has("DATA_REJ") && has("SYSTEM") && has("KART_CENT") &&
          text::val(card->at("KART_CENT")) != 0)
        append_card(cx, *card);
      fs::remove(claimed, ec);
    }
  }
  // Closed only after the last file is dealt with: until then the exclusive hold keeps another
  // import from putting this one's claimed files back.
  if (const int a = s.area_of("CRM_TMP")) s.close(a);
  if (!refused.empty() && cx.dialogs) {
    std::string names;
    for (const std::string& n : refused) names += (names.empty() ? "" : ", ") + n;
    cx.dialogs->tell("Nie wczytano plików kartotek kontrahentów o błędnej treści: " + names,
                     "Przykro mi...");
  }
}

}  // namespace qel::trade
