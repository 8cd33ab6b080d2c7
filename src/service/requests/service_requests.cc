/*
 * Finds, names, writes and reads request files, with the file name as the only record of vehicle,
 * state and sequence. Counting, listing and numbering all go through each_request(), which passes
 * on just the names that parse_request_name() accepts. send_request() joins the parts: it checks
 * folder and text, composes the content, encodes it and tries sequence numbers until a file is
 * created. Text is UTF-8 in memory and Windows-1250 in the files.
 */
#include "service/requests/service_requests.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/context.h"
#include "platform/store/os/case_path.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/context_vars.h"
#include "shell/settings/folder_settings.h"

namespace qel::service {

namespace {

constexpr int kLastSequence = 99;
constexpr const char* kNoWay = "Nic z tego...";

// An empty text is not a number, hence the last test.
bool digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

std::string zero6(double v) {
  return text::pad_left(std::to_string(static_cast<long long>(v)), 6, '0');
}

// Writes a new file only when no file of that name exists; false when taken.
bool create_new(const std::filesystem::path& p, const std::string& bytes, bool& taken) {
  taken = false;
  // The "x" makes the opening fail if the file exists, so test and creation are one step and two
  // stations cannot both get the name.
  FILE* f = std::fopen(p.c_str(), "wbx");
  if (!f) {
    std::error_code ec;
    // Tells a name in use, where the next number may work, from a failure such as a missing right,
    // where it would not.
    taken = std::filesystem::exists(p, ec);
    return false;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose() comes first so that the file is closed even after a short write; its result counts
  // because buffered bytes may be written only then.
  return std::fclose(f) == 0 && ok;
}

// An empty path or a missing folder means no calls, so counts become 0 and lists empty without an
// error.
template <class Fn>
void each_request(const std::filesystem::path& folder, Fn fn) {
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (auto n = parse_request_name(e.path().filename().string())) fn(*n, e.path());
}

}  // namespace

std::optional<RequestName> parse_request_name(std::string_view f) {
  // The length is tested first, which makes the fixed positions below valid. "ZS000123.104" gives
  // code 123, state 1 and sequence 4; the prefix may be in either case.
  if (f.size() != 12 || text::upper(f.substr(0, 2)) != "ZS" || f[8] != '.') return std::nullopt;
  if (!digits(f.substr(2, 6)) || !digits(f.substr(9, 3))) return std::nullopt;
  RequestName n;
  n.code = std::stod(std::string(f.substr(2, 6)));
  n.state = f[9] - '0';
  n.sequence = std::stoi(std::string(f.substr(10, 2)));
  return n;
}

std::string request_name(double code, int state, int sequence) {
  return "ZS" + zero6(code) + "." + std::to_string(state) +
         text::pad_left(std::to_string(sequence), 2, '0');
}

// The last part is looked up without regard to case, as the folder's spelling on disk may differ.
// Callers still test that the result is a directory.
std::filesystem::path request_folder(Context& cx) {
  const std::string base = vars::var_trimmed(cx, "imp_p_VUD");
  if (base.empty()) return {};
  const std::filesystem::path root = shell::settings::native_folder(cx, base);
  if (root.empty()) return {};
  return store::find_case_insensitive(root / "zam_yop");
}

int count_requests(const std::filesystem::path& folder, int state, double code) {
  int n = 0;
  each_request(folder, [&](const RequestName& r, const std::filesystem::path&) {
    if (r.state == state && (code == 0 || r.code == code)) ++n;
  });
  return n;
}

std::vector<std::string> request_files(const std::filesystem::path& folder, int state) {
  std::vector<std::string> out;
  each_request(folder, [&](const RequestName& r, const std::filesystem::path& p) {
    if (r.state == state) out.push_back(p.filename().string());
  });
  return out;
}

// Goes one past the highest number and does not fill gaps: files 00, 01 and 05 give 6, no file
// gives 0, and 99 gives nullopt.
std::optional<int> next_sequence(const std::filesystem::path& folder, double code) {
  int highest = -1;
  each_request(folder, [&](const RequestName& r, const std::filesystem::path&) {
    if (r.code == code) highest = std::max(highest, r.sequence);
  });
  if (highest >= kLastSequence) return std::nullopt;
  return highest + 1;
}

std::string urgency_text(Urgency u) {
  switch (u) {
    case Urgency::Pilne:
      return "Pilne";
    case Urgency::Ekspres:
      return "Ekspres";
    case Urgency::Standard:
      break;
  }
  return "Standard";
}

std::string heading_number(double yop, double vud) {
  return "YOP-" + zero6(yop) + "  VUD-" + zero6(vud);
}

std::string request_content(const RequestForm& f, const std::string& sent_at) {
  const std::string rule(90, '-');
  std::string vehicle;
  for (const std::string& part : {f.marka, f.model, f.wersja}) {
    const std::string t = text::alltrim(part);
    if (t.empty()) continue;
    if (!vehicle.empty()) vehicle += " ";
    vehicle += t;
  }
  const std::vector<std::string> lines = {
      "ZAPOTRZEBOWANIE NA OBSŁUGĘ SERWISOWĄ ",
      "",
      "Kod pojazdu: " + heading_number(f.yop, f.vud),
      "Pojazd: [" + std::to_string(static_cast<long long>(f.vud)) + "]   " + vehicle,
      "Numer VIN: " + text::alltrim(f.vin),
      "Numer silnika: " + text::alltrim(f.silnik),
      "Typ zamówienia: " + urgency_text(f.urgency),
      "#1 " + rule,
      f.tekst,
      "#2 " + rule,
      "Zamawiający: " + text::alltrim(f.imie) + " " + text::alltrim(f.nazwisko) +
          std::string(7, ' ') + sent_at};
  std::string out;
  // CR goes before each line but the first, so none ends the text. The typed text goes in
  // unchanged between the "#1" and "#2" rules.
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\r" : "") + lines[i];
  return out;
}

// Each outcome has its own result. The content is filled in once folder and text have passed, so
// Exhausted and Failed carry it too, while file is set only for Sent.
Sent send_request(Context& cx, const RequestForm& f) {
  Sent out;
  const std::filesystem::path folder = request_folder(cx);
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
    const std::string shown =
        folder.empty() ? vars::var_trimmed(cx, "imp_p_VUD") + "\\zam_yop" : folder.string();
    if (cx.dialogs)
      cx.dialogs->tell(
          "Serwis nie jest gotowy do przyjmowania zapotrzebowań - nie ma sensu "
          "czegokolwiek wysyłać...\n(brak foldera: " +
              shown + ") - minimalna wersja WIN_VUD to v.1.72",
          kNoWay, 8);
    out.result = SendResult::NoFolder;
    return out;
  }
  if (text::alltrim(f.tekst).empty()) {
    if (cx.dialogs) cx.dialogs->tell("Nie zauważyłem, żebyś cokolwiek napisał...", kNoWay, 4);
    out.result = SendResult::Empty;
    return out;
  }
  out.content = request_content(f, text::ttoc(cx.clock().now()));
  // The file gets the encoded bytes, while out.content stays in UTF-8 for display.
  const std::string bytes = text::from_utf8(out.content, text::CodePage::Win1250);
  std::optional<int> seq = next_sequence(folder, f.yop);
  // If two stations both work out 5, the slower one finds the name taken and tries 6. A nullopt
  // from next_sequence() skips the loop and ends as Exhausted.
  for (; seq && *seq <= kLastSequence; ++*seq) {
    const std::string name = request_name(f.yop, 0, *seq);
    bool taken = false;
    if (create_new(folder / name, bytes, taken)) {
      out.result = SendResult::Sent;
      out.file = name;
      if (cx.dialogs)
        cx.dialogs->tell("Zapotrzebowanie zostało wysłane...", "GOTOWE...  - " + name, 8);
      return out;
    }
    // Any other failure ends the attempt, since a higher number would not help.
    if (!taken) {
      if (cx.dialogs)
        cx.dialogs->tell("Nie udało się zapisać pliku: " + (folder / name).string(), kNoWay, 8);
      out.result = SendResult::Failed;
      return out;
    }
  }
  if (cx.dialogs) cx.dialogs->tell("Wyczerpano numery zapotrzebowań tego pojazdu...", kNoWay, 8);
  out.result = SendResult::Exhausted;
  return out;
}

// An existing but empty file gives the same empty text as a missing one.
std::string request_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::ostringstream all;
  all << in.rdbuf();
  return text::to_utf8(all.str(), text::CodePage::Win1250);
}

}  // namespace qel::service
