/*
 * Copies contractors from a DBF file in a given folder into the customers' or suppliers' table.
 * The file is checked, opened under its own alias in a fixed work area and read in record order;
 * each usable code goes through find_or_append, which adds a record only where the code is new.
 * Failures before the loop are told to the user and returned as NoFile or NotOpened.
 */
#include "contractors/records/contractor_files_import.h"

#include "data/files.h"
#include "data/library/text_functions.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/device/import_file.h"
#include "platform/store/session.h"
#include "platform/store/table.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "shell/lib/letters.h"
#include "shell/lib/text.h"
#include "trade/posting/new_record.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {
// An alias of its own keeps the source apart from the program's open tables, which may bear the
// same file name.
constexpr const char* kSource = "KTR_TMP";
constexpr int kSourceArea = 30;

void tell(Context& cx, const char* text, const char* title) {
  if (cx.dialogs) cx.dialogs->tell(text, title, 4);
}
}  // namespace

const char* import_file_name(Kind k) {
  return k == Kind::Customers ? "ODBIORCY" : "DOSTAWCY";
}

// `added` is written only when the import reaches its end; on NoFile or NotOpened the caller's
// variable keeps its value.
Imported import_contractors(Context& cx, Kind k, const std::string& folder, int* added) {
  const std::string path = data::fun_pth(folder) + import_file_name(k);
  if (!data::data_file_exists(cx, path + ".DBF")) {
    tell(cx, "Nie znalazłem właściwego pliku w podanej lokalizacji...", "Nic z tego...");
    return Imported::NoFile;
  }
  // A link leading out of the folder is not followed.
  const std::filesystem::path file = data::data_file(cx, path + ".DBF");
  if (const auto d = device::outside_folder(file.parent_path(), file)) {
    tell(cx, text::refusal_text(file.filename().string(), *d).c_str(), "Nic z tego...");
    return Imported::NotOpened;
  }
  store::Session& s = *cx.session;
  store::AreaGuard keep(s);
  // A source left open under this alias is closed first, so that the alias surely means the file
  // opened now.
  if (const int a = s.area_of(kSource)) s.close(a);
  s.select(kSourceArea);
  if (!data::open_dbf(cx, path, "E", kSource) || !s.area_of(kSource)) {
    tell(cx, "Nie mogę otworzyć wskazanego pliku...", "Nic z tego...");
    return Imported::NotOpened;
  }
  const char* target = alias_of(k);
  store::WorkArea* src = s.area(kSource);
  store::WorkArea* dst = shell::lib::open_area(s, target);
  // A table marked as code page 852 is read as such; one without the mark
  // holds the 852 letters as Windows-1250 characters still to be mapped.
  const bool decoded = src->table->code_page() == text::CodePage::Cp852;
  // Used for the names alone; the code and tax number are taken as they stand.
  auto name = [&](const char* f) {
    const std::string t = trade::txt(s, kSource, f);
    return decoded ? t : shell::lib::cnv_pl(cx, t, "L", "W");
  };
  int n = 0;
  if (dst) {
    // Without an index order every record is visited in file order, whatever index the source may
    // have.
    s.set_order(*src, 0);
    for (s.go_top(kSource); !s.eof(kSource); s.skip(1, kSource)) {
      const double code = trade::num(s, kSource, "kod");
      // The code must be a whole number that fits the six-place key: 0, 12.5 and 1000000 are
      // skipped, 999999 is taken. The range is tested before the cast, so a huge value does not
      // reach it.
      if (code < 1 || code > 999999 || code != static_cast<double>(static_cast<long>(code)))
        continue;
      // A code already present is neither changed nor counted, so a second run over the same file
      // adds nothing.
      const std::string nip = trade::txt(s, kSource, "nip");
      // Looked for again under the table's lock: another station may be adding it.
      if (trade::find_or_append(s, target, 1, Value(text::str(code, 6)),
                                {{"kod", Value(code, 0)},
                                 {"nazwa", Value(name("nazwa"))},
                                 {"nazwa_1", Value(name("nazwa_1"))},
                                 {"nazwa_2", Value(name("nazwa_2"))},
                                 {"nazwa_3", Value(name("nazwa_3"))},
                                 {"nazwa_4", Value(name("nazwa_4"))},
                                 {"nip", Value(nip)},
                                 {"nip_0", Value(shell::lib::cnv_nip(nip))}}) ==
          trade::Keyed::Appended)
        ++n;
    }
    s.flush();
  }
  s.close(s.area_of(kSource));
  if (added) *added = n;
  tell(cx, "Dane zostały pobrane...", "Gotowe...");
  return Imported::Done;
}

}  // namespace qel::contractors
