/*
 * Turns waiting central order files into warehouse orders with stock reserved, and writes an
 * answer file for an order that got lines. check_zam_XOT drives the pass: it lists the folder,
 * asks the user, has central_file_damage check a file, claims it, lets read_xot write the order,
 * then archives the file or puts it back. Checking and reading share parse_stem and parse_row, so
 * both follow the same rules. read_xot opens the order header first, because the lines carry its
 * number, and appends a line before it reserves stock for it.
 */
#include "trade/exchange/central_orders.h"

#include <algorithm>
#include <optional>

#include "platform/store/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/checksums.h"
#include "shell/lib/win_text.h"
#include "trade/exchange/order_files.h"
#include "trade/posting/new_record.h"
#include "trade/posting/numbering.h"
#include "trade/posting/reservation.h"

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWaiting = "C Z E K A J . . . trwa wczytywanie zamówień";
// The columns with their separators: 6+1+20+1+50+1+10+1+12+1+1+1+8 = 113 bytes.
constexpr size_t kRowWidth = 113;

struct Stem {
  std::string stamp;  // 14 digits
  double order = 0, customer = 0;
  DateTime when;
};

bool digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The stem is 14+1+6+1+6 = 28 characters, so the underscores stand at 14 and 21. The digit tests
// must come before `part`, because std::stoi throws on text that is no number; from_parts then
// turns away digits that form no date or time.
std::optional<Stem> parse_stem(const std::string& stem) {
  if (stem.size() != 28 || stem[14] != '_' || stem[21] != '_') return std::nullopt;
  const std::string st = stem.substr(0, 14), nr = stem.substr(15, 6), kod = stem.substr(22, 6);
  if (!digits(st) || !digits(nr) || !digits(kod)) return std::nullopt;
  auto part = [&](size_t at, size_t n) { return std::stoi(st.substr(at, n)); };
  const auto when = DateTime::from_parts(part(0, 4), part(4, 2), part(6, 2), part(8, 2),
                                         part(10, 2), part(12, 2));
  if (!when) return std::nullopt;
  return Stem{st, text::val(nr), text::val(kod), *when};
}

using Row = CentralRow;

// substr throws when it starts past the end of the string, so a column that a short row lacks is
// read as empty text.
std::string cols(const std::string& l, size_t from, size_t n) {
  return from >= l.size() ? std::string() : l.substr(from, n);
}

// One row by its columns (bytes of Windows-1250); nullopt when it does not pass.
std::optional<Row> parse_row(const std::string& l) {
  Row r;
  // The check row has none of the order columns, so it is recognised before the width and the
  // separators are tested, and it leaves with only `check` set.
  if (cols(l, 7, 6) == "C_SUM=") {
    r.check = true;
    return r;
  }
  if (l.size() > kRowWidth) return std::nullopt;
  // Only separators inside the row are tested: a row of 102 bytes, ending with the price, has its
  // first four looked at, and the columns it lacks go on as empty text.
  for (size_t at : {6, 27, 78, 89, 102, 104})
    if (at < l.size() && l[at] != '|') return std::nullopt;
  const auto lp = parse_number(cols(l, 0, 6), 6, 0), qty = parse_number(cols(l, 79, 10), 10, 3),
             price = parse_number(cols(l, 90, 12), 12, 2),
             ind = parse_number(cols(l, 105, 8), 8, 0);
  // A row numbered 0 would stand outside the check sum.
  if (!lp || !qty || !price || !ind || *lp <= 0 || *ind < 0) return std::nullopt;
  r.lp = *lp;
  // Columns are cut before conversion, since they are counted in Windows-1250 bytes and a Polish
  // letter takes two bytes in UTF-8. The code keeps its leading blanks, the name loses blanks on
  // both sides.
  r.code = text::rtrim(shell::lib::from_win_bytes(cols(l, 7, 20)));
  r.name = text::alltrim(shell::lib::from_win_bytes(cols(l, 28, 50)));
  r.qty = *qty;
  r.price = *price;
  r.indeks = *ind;
  r.prior = shell::lib::from_win_bytes(cols(l, 103, 1));
  return r;
}

// Looks the customer up by the code as six characters and adds a card when there is none, named
// from the code: 42 gives "ODBIORCA 000042". A file read a second time finds the card of the first
// attempt.
void add_customer(store::Session& s, double kod) {
  find_or_append(s, "ODB", 1, Value(text::str(kod, 6)),
                 {{"kod", Value(kod, 0)},
                  {"nazwa", Value("ODBIORCA " + text::pad_left(int_text(kod), 6, '0'))}});
}

std::string six(double v) {
  return text::pad_left(int_text(v), 6, '0');
}

}  // namespace

// One bad row discards the whole result, so a caller never gets part of an order. The check row
// stays in the list with `check` set, and callers have to pass over it.
std::optional<std::vector<CentralRow>> parse_central_rows(const std::string& bytes) {
  std::vector<CentralRow> out;
  for (const std::string& l : text_lines(bytes)) {
    auto r = parse_row(l);
    if (!r) return std::nullopt;
    out.push_back(std::move(*r));
  }
  return out;
}

std::optional<text::Damage> central_file_damage(const fs::path& file, std::string& bytes) {
  constexpr size_t kMaxLine = 4 * kRowWidth;
  device::ImportFile f = check_waiting(file, kMaxLine);
  if (!f.ok()) return f.damage;
  if (!parse_stem(file.stem().string()))
    return text::Damage{0, "nazwa pliku nie ma postaci znacznik_zamówienie_odbiorca"};
  for (const auto& [n, l] : numbered_lines(f.bytes))
    if (!parse_row(l)) return text::Damage{n, "kolumny lub liczby wiersza nie mają swojej postaci"};
  if (!shell::lib::check_c_sum(file)) return text::Damage{0, "suma kontrolna pliku się nie zgadza"};
  bytes = std::move(f.bytes);
  return std::nullopt;
}

std::string answer_text(const std::vector<AnswerRow>& rows) {
  std::string out;
  uint64_t sum = 0;
  for (const AnswerRow& r : rows) {
    const std::string row =
        shell::lib::win_bytes(six(r.lp) + "|" + text::pad_right(r.code, 20) + "|" +
                              text::str(r.reserved, 10, 3) + "|" + text::str(r.indeks, 8));
    sum += shell::lib::row_sum(row);
    out += row + "\r\n";
  }
  return out + shell::lib::check_row(rows.size(), sum) + "\r\n";
}

// Returns 0 also when the catalogue CN is not open or its file lock is not obtained; read_xot then
// leaves the order line out.
double get_ind(Context& cx, const std::string& code, const std::string& name) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  const std::string key = text::pad_right(text::upper(text::alltrim(code)), 20);
  if (text::alltrim(code).empty() || !is_open(s, "CN")) return 0;
  if (seek_in(s, "CN", 2, Value(key))) return num(s, "CN", "indeks");
  FileLock lock(s, "CN");
  if (!lock.held()) return 0;
  // Looked up again under the lock: another station may have added the same code between the first
  // search and the lock, and a second card would split the goods over two indexes.
  if (seek_in(s, "CN", 2, Value(key))) return num(s, "CN", "indeks");
  // The card is made while the file lock is still held, as `lock` lives until the return; this is
  // what makes the second search reliable.
  return new_goods_card(cx, {{"kod_prod", Value(text::alltrim(code))},
                             {"nazwa", Value(text::alltrim(name))},
                             {"data_rej", Value(cx.clock().today())},
                             {"time_rej", Value(cx.clock().now())},
                             {"user_rej", Value(var_text(cx, "has_user"))}});
}

// A quantity of zero or less is handed back unchanged without touching the stock, so the order
// line and the answer show it as the reserve. Otherwise the result is the amount take_available
// moved.
double get_rez(Context& cx, double ind, double qty) {
  if (qty <= 0) return qty;
  return take_available(cx, ind, qty, kOrderLine).moved;  // a line of an order
}

namespace {

// Reads `path`, a file of zam_xot named `file` (claimed files lie aside
// under another name), and writes the answer beside it.
FileRead read_xot(Context& cx, const fs::path& path, const fs::path& file) {
  // The order's identity comes from `file`, the content from `path`: a claimed file no longer
  // bears the name that holds stamp, order and customer. The sum and the rows are tested here too,
  // because one_XOT arrives without the checks of check_zam_XOT.
  const auto stem = parse_stem(file.stem().string());
  if (!stem || !shell::lib::check_c_sum(path)) return FileRead::Refused;
  const auto rows = parse_central_rows(read_bytes(path));
  if (!rows) return FileRead::Refused;
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  add_customer(s, stem->customer);
  // A file without rows leaves no order and no answer, though its customer has been added, and it
  // still counts as read.
  if (rows->empty()) return FileRead::Read;
  ui::Notice note = waiting_note(cx, std::string(kWaiting) + " - zam.nr." + int_text(stem->order),
                                 note_pause_ms(cx, 1500));
  const double mg = var_num(cx, "mag_akt", 1);
  const Date today = cx.clock().today();
  const DateTime now = cx.clock().now();
  const std::string godzina = time_of_day(now).substr(0, 5), user = var_text(cx, "has_user");
  // Stamp and order number joined, 14 + 6 = 20 digits. It goes into the header and into the
  // comment of each line, which ties the lines back to their file.
  const std::string key = stem->stamp + six(stem->order);
  // The header takes its priority from the first row. A file that holds only the check row has
  // none, so the header's priority stays empty.
  const std::string prior = rows->front().check ? std::string() : rows->front().prior;
  // Dates and times of the entry are those of the reading; the time in the file's name goes only
  // into time_stamp and the key. The year is kept counted from 2000, so 2031 is stored as 31.
  const Fields head = {{"magazyn", Value(mg, 0)},
                       {"zamowienie", Value(stem->order, 0)},
                       {"rok", Value(today.year() - 2000)},
                       {"opis", Value("_" + text::pad_left(int_text(mg), 2, '0'))},
                       {"kontrahent", Value(stem->customer, 0)},
                       {"platnik", Value(stem->customer, 0)},
                       {"data", Value(today)},
                       {"termin", Value(today)},
                       {"data_rej", Value(today)},
                       {"godzina", Value(godzina)},
                       {"rodzaj", Value("O")},
                       {"user", Value(user)},
                       {"user_rej", Value(user)},
                       {"time_rej", Value(now)},
                       {"time_stamp", Value(stem->when)},
                       {"zam_ktr", Value(key)},
                       {"info", Value(key)},
                       {"info_1", Value("")},
                       {"data_rez", Value(Date())},
                       {"priorytet", Value(prior)},
                       {"wartosc_nz", Value(0.0, 2)},
                       {"blok", Value(" ")}};
  const double num_ewid = open_entry(cx, "ZMA_O", head);
  // Without a header number no line may be written. Stopped makes check_zam_XOT put the file back,
  // so that a later pass can read it.
  if (num_ewid <= 0) {
    note.close();
    return FileRead::Stopped;
  }
  std::vector<AnswerRow> answer;
  for (const Row& r : *rows) {
    // A line passed over in this loop gets neither a record nor an answer row, and the remaining
    // lines are still read.
    if (r.check || text::alltrim(r.code).empty()) continue;
    double ind = r.indeks;
    if (ind == 0) ind = get_ind(cx, r.code, r.name);
    if (ind == 0) continue;
    // The line's record first: an append refused (the table locked by
    // another station, reported) reserves no stock for a line not there.
    if (!s.append_blank("ZMP_O")) continue;
    // The record number is kept so that the replace below lands on this line, whatever record is
    // current after the reservation.
    const uint32_t line = s.recno("ZMP_O");
    const double rez = get_rez(cx, ind, r.qty);
    answer.push_back({r.lp, r.code, rez, ind});
    s.go(line, "ZMP_O");
    s.replace("ZMP_O", {{"indeks", Value(ind, 0)},
                        {"licz_porz", Value(r.lp, 0)},
                        {"cenar", Value(r.price, 2)},
                        {"cenas", Value(r.price, 2)},
                        {"waluta_s", Value("PLN")},
                        {"waluta_r", Value("PLN")},
                        {"ilosc", Value(r.qty, 3)},
                        {"rezerwacja", Value(rez, 3)},
                        {"data", Value(today)},
                        {"termin", Value(today)},
                        {"godzina", Value(godzina)},
                        {"num_ewid", Value(num_ewid, 0)},
                        {"kontrahent", Value(stem->customer, 0)},
                        {"rodzaj", Value("ZO")},
                        {"vat", Value(var_num(cx, "glob_vat_a"), 0)},
                        {"priorytet", Value("1")},
                        {"komentarz", Value(key)},
                        {"typ_zam", Value("")},
                        {"time_rej", Value(now)},
                        {"user_rej", Value(user)}});
    // The line's lock goes with it: kept to the next file, it would be held
    // while that file's header waits for the headers' table, which a
    // station reading its lines under both locks holds meanwhile.
    s.area("ZMP_O")->table->unlock_record(line);
  }
  // An order without any line written gets no answer file. The answer is placed by `file`, not
  // `path`, so it bears the original stem even when the order was read from a claimed file.
  if (!answer.empty()) {
    fs::path out = file.parent_path() / (file.stem().string() + ".ZMP");
    write_whole(out, answer_text(answer));
  }
  note.close();
  return FileRead::Read;
}

}  // namespace

// Reads the file under its own name, without claiming it or moving it to the old folder; the type
// argument is ignored.
FileRead one_XOT(Context& cx, const std::string&, const fs::path& file) {
  return read_xot(cx, file, file);
}

void check_zam_XOT(Context& cx) {
  const double mg = var_num(cx, "mag_akt", 1);
  // Characters 22 and 23 of the setting may bind the import to one warehouse: "03" there lets only
  // warehouse 3 go on, while 0 lets any warehouse do so.
  const std::string param = var_text(cx, "std_param");
  const double only = text::val(param.size() > 21 ? param.substr(21, 2) : std::string());
  if (only != 0 && only != mg) return;
  const fs::path dir = store::find_case_insensitive(cx.data_dir() / "zam_xot");
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  // The archive folder has to exist before anything is read; a file that could not be moved there
  // would wait in zam_xot and be ordered again.
  fs::path old = store::find_case_insensitive(dir / "old");
  fs::create_directories(old, ec);
  if (!fs::is_directory(old, ec)) return;
  set_aside_interrupted(cx, dir, ".zmc");
  std::vector<fs::path> files;
  // Only the outline of the name is tested here. A name with a letter among its digits is still
  // listed, so that central_file_damage can report it instead of its being passed over in silence.
  for (const fs::path& f : files_with_ext(dir, ".zmc"))
    if (f.stem().string().size() == 28 && f.stem().string()[14] == '_' &&
        f.stem().string()[21] == '_')
      files.push_back(f);
  if (files.empty()) return;
  if (!is_open(*cx.session, "ZMP_O")) {
    if (cx.dialogs)
      cx.dialogs->tell("Brak dostępu do magazynu nr: " + int_text(mg), "Nic z tego...", 4);
    return;
  }
  // Without a dialog service nothing is read, as the import needs the user's consent.
  if (!cx.dialogs ||
      !cx.dialogs->ask_yes_no(
          "Znalazłem pliki z zamówieniami od odbiorców, czy mam je wczytać do magazynu nr: " +
              int_text(mg) + "?",
          "Ilość znalezionych plików: " + std::to_string(files.size())))
    return;
  ui::Notice note = cx.dialogs->notice(kWaiting);
  std::string refused, stopped;
  for (const fs::path& f : files) {
    std::string bytes;
    // Checked where it lies: a damaged file is left as it is, unclaimed.
    if (const auto d = central_file_damage(f, bytes)) {
      refused += (refused.empty() ? "" : ", ") + f.filename().string() + " (" +
                 text::damage_text(*d) + ")";
      continue;
    }
    const auto claimed = claim_checked(f, bytes);
    if (!claimed) continue;  // another station took it
    const FileRead got = read_xot(cx, *claimed, f);
    // Both results return the file to its own name but are reported apart: Refused concerns the
    // content, Stopped an order header that could not be opened.
    if (got == FileRead::Refused || got == FileRead::Stopped) {
      put_back(*claimed, f);
      std::string& list = got == FileRead::Refused ? refused : stopped;
      list += (list.empty() ? "" : ", ") + f.filename().string();
      continue;
    }
    // The file is archived only after read_xot has returned, when the order and its answer are
    // already written.
    settle_file(*claimed, old / (f.stem().string() + "._MC"));
  }
  note.close();
  if (!refused.empty())
    cx.dialogs->tell(
        "Nie wczytano zamówień centrali, których suma kontrolna lub treść się nie "
        "zgadza (pliki zostały w folderze zam_xot): " +
            refused,
        "Przykro mi...");
  if (!stopped.empty())
    cx.dialogs->tell(
        "Tabela zamówień zajęta, nie wczytano (pliki zostały w folderze zam_xot): " + stopped,
        "Przykro mi...");
}

}  // namespace qel::trade
