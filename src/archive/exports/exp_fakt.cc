/*
 * Exports the shown document to one file in a chosen format. export_doc reads the document,
 * start_form proposes folder and name, choose_format adapts the extension, and generate runs the
 * writer, reports the result and stores the folder for next time. The rule in offered() serves
 * twice: the window disables buttons by it, and generate checks it again before writing.
 */
#include "archive/exports/exp_fakt.h"

#include <filesystem>

#include "archive/exports/accounting_xml.h"
#include "archive/exports/dealer_files.h"
#include "archive/exports/e_invoice.h"
#include "archive/exports/e_invoice_file.h"
#include "archive/exports/keb_file.h"
#include "archive/exports/xml_lines.h"
#include "archive/no_filter.h"
#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/store/session.h"
#include "platform/store/table.h"
#include "platform/store/transfer/xl5_export.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/settings/folder_settings.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/trade_env.h"

namespace qel::archive::exports {

using store::KeepPlace;

// A format's number is its place here plus one. offered(), the switch in generate() and the
// window's buttons all count on that, so rows cannot be moved or inserted alone.
const std::array<ExportFormat, 7> kExportFormats = {{
    {"XLS",
     "indeks, nazwa, oznaczenie, ilosc, jedn.miary, cena zakupu, cena sprzedaży, cena detaliczna",
     "xls", false},
    {"M", "Mercedes (stary format)", "mi", true},
    {"D", "Daimler (aktualny format)", "z", false},
    {"XML (ENG)", "", "xml", false},
    {"KEB", "", "csf", false},
    {"RW / PW", "indeks|oznacznie|ilosc|jedn.miary|0|0|cena zakupu", "rw", false},
    {"XML (WYX)", "", nullptr, false},
}};

namespace {

// Entry 123 becomes "000123"; a number longer than six digits keeps them all.
std::string six(double ne) {
  char b[32];
  std::snprintf(b, sizeof b, "%06lld", static_cast<long long>(ne));
  return b;
}

// The sales header of the document by warehouse, entry, date and time.
Date due_date(Context& cx, const ExportDoc& d) {
  store::Session& s = *cx.session;
  if ((d.kind != "FV" && d.kind != "FR") || !trade::is_open(s, "FAKT")) return {};
  KeepPlace keep(s, "FAKT");
  NoFilter all(s, "FAKT");
  const double mag = trade::var_num(cx, "mag_akt");
  Date found;
  s.scan(*s.area("FAKT"), [&] {
    // Entry number, warehouse, date and registration time must all agree; the first such row ends
    // the scan. Without one the returned date stays empty.
    if (trade::num(s, "FAKT", "num_ewid") != d.ne || trade::num(s, "FAKT", "magazyn") != mag ||
        trade::val(s, "FAKT", "data").date() != d.data ||
        !(trade::val(s, "FAKT", "time_rej").datetime() == d.tm))
      return true;
    found = trade::val(s, "FAKT", "termin").date();
    return false;
  });
  return found;
}

std::filesystem::path target(Context& cx, const ExportForm& f) {
  const std::filesystem::path dir =
      f.folder.empty() ? cx.data_dir()
                       : shell::settings::native_folder(cx, data::fun_pth(f.folder));
  // An empty path tells generate() that the folder could not be resolved. Joining it with the name
  // would give a path relative to the working directory.
  if (dir.empty()) return {};
  return dir / (f.stem + "." + f.ext);
}

bool write_rw(Context& cx, const std::filesystem::path& file, std::string& preview) {
  std::string body;
  for (const std::string& l : rw_lines(cx)) body += l + "\r\n";
  // Filled before the write, so the list can be shown even if saving fails. The preview stays
  // UTF-8, while the file gets Windows-1250 bytes.
  preview = body;
  return write_whole(file, text::from_utf8(body, text::CodePage::Win1250));
}

// Copies eight columns of ROB to a spreadsheet. A missing column ends the export before any file
// is made. The rows go to a ".tmp" file first, so an existing export is replaced just by a
// completed one.
bool write_xls(Context& cx, const std::filesystem::path& file) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area("ROB");
  if (!wa) return false;
  static constexpr const char* kColumns[] = {"indeks",     "nazwa", "kod_prod", "ilosc",
                                             "jedn_miary", "cenaz", "cenar",    "cenas"};
  store::Structure st;
  std::vector<int> at;
  for (const char* c : kColumns) {
    const int i = wa->table->field_index(c);
    if (i < 0) return false;
    st.push_back(wa->table->fields()[static_cast<size_t>(i)]);
    // `at` and `st` grow together: each entry of `at` is the table's field number for the column
    // at the same place in `st`.
    at.push_back(i);
  }
  KeepPlace keep(s, "ROB");
  s.go_top("ROB");
  // Called for one row at a time. The values must be read before the skip, which already moves to
  // the row of the next call; false ends the copy.
  transfer::RowSource rows = [&](transfer::Row& row) {
    if (s.eof("ROB")) return false;
    row.clear();
    for (int i : at) row.push_back(wa->table->get(i));
    s.skip(1, "ROB");
    return true;
  };
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  if (!transfer::copy_to_xl5(tmp, st, rows, cx.errors())) {
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  return !ec;
}

}  // namespace

ExportDoc export_doc(Context& cx, bool correction_in_view) {
  store::Session& s = *cx.session;
  ExportDoc d;
  d.kind = text::alltrim(trade::txt(s, "REJ", "rodzaj"));
  d.ne = trade::num(s, "REJ", "num_ewid");
  d.data = trade::val(s, "REJ", "data").date();
  d.tm = trade::val(s, "REJ", "time_rej").datetime();
  d.wart_r = trade::num(s, "REJ", "wart_r");
  d.preparing = correction_in_view && trade::num(s, "REJ", "invoice_ne") == 0;
  // Comes last because due_date compares the kind, number, date and time set above.
  d.termin = due_date(cx, d);
  return d;
}

// Besides the range check, the kind decides: formats 4, 5 and 7 need "F" as its first letter, so
// "FV" passes and "RW" does not.
bool offered(const ExportDoc& d, int n) {
  if (n < 1 || n > 7) return false;
  // A correction being prepared is not a registered document yet: only its lines go out.
  if (d.preparing) return n == 1 || n == 6;
  // The invoice formats describe a sales header.
  if (n == 4 || n == 5 || n == 7) return d.kind.rfind('F', 0) == 0;
  return true;
}

ExportForm start_form(Context& cx, const ExportDoc& d) {
  ExportForm f;
  f.folder = trade::var_text(cx, "xml_pth");
  // Kind "FV" with entry 123 proposes "FV000123". The writers of formats 4, 5 and 7 replace this
  // name with their own.
  f.stem = d.kind + six(d.ne);
  return f;
}

// A number outside 1 to 7 leaves the form as it was.
void choose_format(ExportForm& f, int n) {
  if (n < 1 || n > 7) return;
  f.format = n;
  if (const char* e = kExportFormats[static_cast<size_t>(n - 1)].ext) f.ext = e;
}

std::string full_name(const ExportForm& f) {
  return data::fun_pth(f.folder) + f.stem + "." + f.ext;
}

std::vector<std::string> rw_lines(Context& cx) {
  store::Session& s = *cx.session;
  std::vector<std::string> out;
  if (!s.area("ROB")) return out;
  KeepPlace keep(s, "ROB");
  KeepPlace keep_cn(s, "CN");
  s.scan(*s.area("ROB"), [&] {
    const double ind = trade::num(s, "ROB", "indeks");
    std::string kod, unit;
    if (trade::is_open(s, "CN") && trade::seek_index(s, "CN", ind)) {
      kod = text::alltrim(trade::txt(s, "CN", "kod_prod"));
      unit = trade::txt(s, "CN", "jedn_miary");
    }
    // Code and unit are padded to 20 and 4 characters, so they keep their width even without a
    // goods card. Goods 5, quantity 2, unit "szt" and price 1.5 end in "|2.000|szt |0|0|1.500".
    out.push_back(trade::int_text(ind) + "|" + text::pad_right(kod, 20) + "|" +
                  amount_text(trade::num(s, "ROB", "ilosc"), 3) + "|" + text::pad_right(unit, 4) +
                  "|0|0|" + amount_text(trade::num(s, "ROB", "cenaz"), 3));
    return true;
  });
  return out;
}

ExportResult generate(Context& cx, ExportForm& f, const ExportDoc& d) {
  ExportResult r;
  if (offered(d, f.format)) {
    const std::filesystem::path file = target(cx, f);
    switch (f.format) {
      case 1:
        r.written = !file.empty() && write_xls(cx, file);
        r.file = file.string();
        break;
      case 6:
        r.written = !file.empty() && write_rw(cx, file, r.preview);
        r.file = file.string();
        break;
      case 2:
      case 3: {
        // One snapshot serves both formats. Format 2 shows UTF-8 text but saves the converted
        // bytes; format 3 saves exactly what it shows.
        const DealerDoc dd = read_dealer_doc(cx, d, f.stem);
        r.preview = f.format == 2 ? dealer_m(dd) : dealer_d(dd);
        r.written =
            !file.empty() && write_whole(file, f.format == 2 ? dealer_m_bytes(dd) : r.preview);
        r.file = file.string();
        break;
      }
      case 4:
      case 5:
      case 7: {
        // An empty folder means the data folder here as well, but f.folder itself stays empty, so
        // the stored default stays empty too.
        const std::string dir = f.folder.empty() ? cx.data_dir().string() : f.folder;
        const WrittenFile w = f.format == 4   ? write_e_invoice(cx, dir)
                              : f.format == 5 ? write_keb(cx, dir)
                                              : write_accounting_xml(cx, dir);
        f.stem = w.stem;
        r.written = w.ok;
        r.file = w.path.string();
        r.preview = w.preview;
        break;
      }
      default:
        break;
    }
    // Format 4 is left out because write_e_invoice reports a failed write itself.
    if (!r.written && f.format <= 6 && f.format != 4 && f.format != 5 && cx.dialogs)
      cx.dialogs->tell("Zapis nieudany - powtórz go...", "Nic z tego...", 4);
  }
  if (r.written && cx.dialogs) cx.dialogs->tell("Wygenerowano plik: " + r.file, "Gotowe...", 6);
  // The order matters: the reload brings the group's stored values back, the folder is then set
  // over them, and the whole group is saved. Reloading later would lose the new folder. This runs
  // even when nothing was written.
  shell::settings::read_group(cx, shell::settings::groups::kXml);
  cx.vars->set("xml_pth", Value(f.folder));
  shell::settings::write_group(cx, shell::settings::groups::kXml);
  return r;
}

}  // namespace qel::archive::exports
