/*
 * Keeps part requests as files whose names carry the order, the state and a sequence, so moving a
 * request on means writing it under a new name. load_requests rebuilds both list cursors from the
 * folder, looking up vehicles in the tables that open_requests connects. The steps change only
 * files, never the cursors, so the lists stay as they were until the next load. Taking and
 * finishing share one path: pick the target name, claim the old file, write the new one, then
 * delete the claimed file or put it back if the write failed.
 */
#include "orders/part_requests.h"

#include <algorithm>
#include <vector>

#include "data/files.h"
#include "data/open/siblings.h"
#include "orders/cursor_fields.h"
#include "orders/order_tables.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/file_helpers.h"
#include "trade/exchange/order_files.h"
#include "trade/posting/numbering.h"
#include "trade/trade_env.h"

namespace qel::orders {

namespace fs = std::filesystem;

using trade::num;
using trade::txt;

namespace {

constexpr const char* kNic = "Nic z tego...";
constexpr const char* kLate = "Spóźniłeś się, naciśnij guzik 'odśwież'...";

store::Structure list_structure() {
  return cursor_fields({"ZLECENIE,N,6", "DATA,D,8", "NR_NADWOZ,C,20", "POJAZD,C,30", "PLIK,C,12"});
}

// A folder that cannot be opened yields an empty list instead of an exception, because the
// iterator takes an error code. The names are sorted since directory order is unspecified; with
// zero-padded numbers that means by order, then by state and sequence.
std::vector<std::string> files_matching(const fs::path& dir, const std::string& mask) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string n = e.path().filename().string();
    if (e.is_regular_file(ec) && shell::lib::mask_matches(n, mask)) out.push_back(n);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string mask_of(int state) {
  return "ZS??????." + std::to_string(state) + "??";
}

// Pads to the six places of the file name, so order 123 becomes "000123".
std::string order_digits(double z) {
  return text::pad_left(trade::int_text(z), 6, '0');
}

// Refills one list from the files of one state. The cursor is created only when its alias is not
// open; otherwise it is emptied and reused, so repeated loads keep the same alias.
void load_one(Context& cx, const char* alias, int state) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, alias)) {
    trade::AreaGuard guard(cx);
    s.select(0);
    s.create_cursor(alias, list_structure());
  }
  s.zap(alias);
  for (const std::string& name : files_matching(request_folder(cx), mask_of(state))) {
    const double z = request_order(name);
    Date d;
    std::string vin, pojazd;
    {
      trade::AreaGuard guard(cx);
      // Both lookups are optional. Without the order the row has an empty date and vehicle; with
      // the order but no MAIN record only the date is filled. The file is listed either way, so a
      // request with no matching order can still be seen.
      if (trade::is_open(s, "ZLC") && trade::seek_in(s, "ZLC", 2, Value(text::str(z, 6)))) {
        d = trade::val(s, "ZLC", "data").date();
        const double poz = num(s, "ZLC", "pozycja");
        if (trade::is_open(s, "MAIN") && trade::seek_in(s, "MAIN", 7, Value(text::str(poz, 6)))) {
          vin = text::rtrim(txt(s, "MAIN", "nr_nadwoz"));
          // Make, model and version are joined and cut to 30 characters, the width of the POJAZD
          // field.
          pojazd = text::left(text::alltrim(txt(s, "MAIN", "marka")) + " " +
                                  text::alltrim(txt(s, "MAIN", "model")) + " " +
                                  text::alltrim(txt(s, "MAIN", "wersja")),
                              30);
        }
      }
    }
    s.append_blank(alias);
    s.replace(alias, {{"zlecenie", Value(z, 0)},
                      {"data", Value(d)},
                      {"nr_nadwoz", Value(vin)},
                      {"pojazd", Value(pojazd)},
                      {"plik", Value(name)}});
  }
  s.go_top(alias);
}

bool write_request(const fs::path& file, const std::string& text) {
  return trade::write_whole(file, text::from_utf8(text, text::CodePage::Win1250));
}

// The request's next name in `state`; empty, with the message, past 99.
std::string next_name(Context& cx, double z, int state) {
  // Only a negative result is a refusal; 0 is the valid first sequence, giving for order 123 in
  // state 1 the name "ZS000123.100".
  const int seq = next_sequence(request_folder(cx), z, state);
  if (seq < 0) {
    tell(cx, "Zlecenie ma już 100 zapotrzebowań w tym stanie - nie mogę zapisać kolejnego...", kNic,
         4);
    return "";
  }
  return "ZS" + order_digits(z) + "." + std::to_string(state) +
         text::pad_left(std::to_string(seq), 2, '0');
}

// The request's file renamed aside to this station; none, with the message,
// when it is gone (another station acted on it first).
std::optional<fs::path> claim(Context& cx, const std::string& name, bool with_name) {
  // A file that is already gone and a claim that fails both end in the same "too late" message. On
  // success the caller owns the renamed file and must either delete it or put it back under its
  // name.
  const fs::path file = request_folder(cx) / name;
  std::error_code ec;
  std::optional<fs::path> claimed;
  if (fs::is_regular_file(file, ec)) claimed = trade::claim_file(file);
  if (!claimed)
    tell(cx, with_name ? std::string(kLate) + " (brak pliku: zam_ser\\" + name + ")" : kLate, kNic,
         4);
  return claimed;
}

}  // namespace

std::string section_line(int digit) {
  return "#" + std::to_string(digit) + " " + std::string(90, '-');
}

std::string request_user(Context& cx) {
  return text::alltrim(trade::var_text(cx, "has_imie")) + " " + trade::var_text(cx, "has_nazwisko");
}

fs::path request_folder(Context& cx) {
  return data::data_file(cx, "zam_ser");
}

int next_sequence(const fs::path& dir, double zlecenie, int state) {
  int next = 0;
  for (const std::string& n :
       files_matching(dir, "ZS" + order_digits(zlecenie) + "." + std::to_string(state) + "??"))
    next = std::max(next, static_cast<int>(text::val(n.substr(n.size() - 2))) + 1);
  return next > 99 ? -1 : next;
}

double request_order(const std::string& name) {
  // A longer string is cut to its last 12 characters, the length of "ZS000123.004", so a leading
  // path does no harm; that name gives 123.
  const std::string last = name.size() > 12 ? name.substr(name.size() - 12) : name;
  return text::val(text::substr(last, 2, 6));
}

// The reverse of write_request: Windows-1250 bytes become UTF-8 for the window.
std::string request_text(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return "";
  return text::to_utf8(trade::read_bytes(file), text::CodePage::Win1250);
}

// The checks run from the cheapest to the connection itself, and the first failure shows its
// message and ends the opening. The request folder is created only after the connection succeeds.
bool open_requests(Context& cx) {
  const std::string pth = text::alltrim(trade::var_text(cx, "ser_pth"));
  auto refuse = [&](const char* m) {
    tell(cx, m, kNic, 0);
    return false;
  };
  if (pth.empty())
    return refuse(
        "Najpierw zdefiniuj położenie systemu WIN_VUD (prawy klawisz na guziku 'rezewacje')...");
  // The path may be stored with or without its closing backslash; the file checks need exactly
  // one. An empty path was refused above, so back() has a character to read.
  const std::string dir = pth.back() == '\\' ? pth : pth + "\\";
  if (!data::data_file_exists(cx, dir + "VUD.DBC"))
    return refuse(
        "Błędne określenie położenia systemu WIN_VUD - popraw (prawy klawisz na guziku "
        "'rezewacje')...");
  if (!data::data_file_exists(cx, dir + "VUD.MEM") || !data::data_file_exists(cx, dir + "LOJ.MEM"))
    return refuse("System WIN_VUD nie został jeszcze uruchomiony...");
  if (!data::open_vud(cx, pth)) return refuse("Nie mogą dokonać połączenia z systemem WIN_VUD...");
  std::error_code ec;
  fs::create_directories(request_folder(cx), ec);
  return true;
}

int load_requests(Context& cx, bool done) {
  load_one(cx, kWaiting, 0);
  // The lower list holds either state 1 or state 2, never both, in the same cursor.
  load_one(cx, kLower, done ? 2 : 1);
  store::Session& s = *cx.session;
  return static_cast<int>(s.reccount(kWaiting) + s.reccount(kLower));
}

std::string list_title(Context& cx, bool lower, bool done) {
  const char* title = !lower ? "OCZEKUJĄCE" : done ? "ZREALIZOWANE" : "W TRAKCIE REALIZACJI";
  const char* alias = lower ? kLower : kWaiting;
  store::Session& s = *cx.session;
  // The count comes from the loaded cursor, not the folder. An unopened or empty list shows the
  // bare title without " - 0".
  const uint32_t n = trade::is_open(s, alias) ? s.reccount(alias) : 0;
  return n ? std::string(title) + " - " + std::to_string(n) : std::string(title);
}

// Counts files directly, so it sees changes by other stations that the loaded cursors do not show
// yet. Done requests are left out.
int waiting_and_taken(Context& cx) {
  const fs::path dir = request_folder(cx);
  return static_cast<int>(files_matching(dir, mask_of(0)).size() +
                          files_matching(dir, mask_of(1)).size());
}

std::string signed_section(Context& cx, int digit, const std::string& caption,
                           const std::string& body) {
  // The clock is read once, so date and time belong to the same moment even around midnight.
  const DateTime now = cx.clock().now();
  // The leading CR parts the section from the text before it, so the result can be appended to
  // `shown` as it stands. With an empty body the signature follows the "#3 ---" line directly.
  std::string out = "\r" + section_line(digit) + "\r";
  if (!body.empty()) out += text::alltrim(body) + "\r";
  return out + caption + request_user(cx) + "       " + text::dtoc(now.date()) + " " +
         trade::time_of_day(now);
}

bool take_request(Context& cx, const std::string& name, const std::string& shown) {
  const double z = request_order(name);
  // The target name is settled before the claim, so a refusal for a full state leaves the waiting
  // file untouched.
  const std::string target = next_name(cx, z, 1);
  if (target.empty()) return false;
  auto claimed = claim(cx, name, true);
  if (!claimed) return false;
  const std::string text = shown + signed_section(cx, 3, "Przyjął do realizacji: ");
  if (!write_request(request_folder(cx) / target, text)) {
    // The claimed file returns to its old name, so the request is still waiting and can be taken
    // again.
    trade::put_back(*claimed, request_folder(cx) / name);
    return false;
  }
  std::error_code ec;
  // The old file goes only after the new one is written; removed earlier, a failed write would
  // lose the request.
  fs::remove(*claimed, ec);
  return true;
}

bool finish_request(Context& cx, const std::string& name, const std::string& shown) {
  const std::string target = next_name(cx, request_order(name), 2);
  if (target.empty()) return false;
  auto claimed = claim(cx, name, false);
  if (!claimed) return false;
  // Unlike the other steps this one adds no section: `shown` must arrive with the closing section
  // in it.
  if (!write_request(request_folder(cx) / target, shown)) {
    trade::put_back(*claimed, request_folder(cx) / name);
    return false;
  }
  std::error_code ec;
  fs::remove(*claimed, ec);
  return true;
}

bool comment_request(Context& cx, const std::string& name, const std::string& shown,
                     const std::string& comment) {
  // A blank comment is refused before the claim, so the file is never renamed for nothing.
  if (text::alltrim(comment).empty()) {
    tell(cx, "Nie widzę żadnego komentarza do dopisania...", kNic, 4);
    return false;
  }
  auto claimed = claim(cx, name, false);
  if (!claimed) return false;
  const std::string text = shown + signed_section(cx, 5, "KOMENTARZ: ", comment);
  // The request keeps its name, and with it its state and sequence; the claim has just freed that
  // name for the new text.
  if (!write_request(request_folder(cx) / name, text)) {
    trade::put_back(*claimed, request_folder(cx) / name);
    return false;
  }
  std::error_code ec;
  fs::remove(*claimed, ec);
  return true;
}

}  // namespace qel::orders
