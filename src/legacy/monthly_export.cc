/*
 * Writes the monthly figures of TPK to a DBF or Excel file through a temporary table.
 * write_monthly_export() borrows the column layout of rap_is, creates the work table as ROB, fills
 * it from TPK and only then checks the folder and copies the table out. The work table is closed
 * and deleted on every way out once it has been created.
 */
#include "legacy/monthly_export.h"

#include <cstdio>
#include <system_error>

#include "data/files.h"
#include "platform/core/context.h"
#include "platform/store/area_guard.h"
#include "platform/store/copy.h"
#include "platform/store/field_access.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/context_vars.h"

namespace qel::legacy {

namespace {

namespace fs = std::filesystem;

constexpr int kArea = 33;  // the windows' own tables

// The work table's name keeps the login's letters and digits only.
std::string work_table(Context& cx) {
  // A login "jan.k-2" gives "tmp_jank2", so no dot or path separator gets into the file name.
  std::string name = "tmp_";
  for (char c : text::alltrim(vars::var_text(cx, "has_user")))
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  return name;
}

std::string two(int n) {
  return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

}  // namespace

std::string export_name(char kind, const DateTime& at) {
  const int ms = at.msecs();
  char hms[16];
  std::snprintf(hms, sizeof hms, "%02d:%02d:%02d", ms / 3600000 % 100, ms / 60000 % 60,
                ms / 1000 % 60);
  // Takes the last digit of the minutes and both digits of the seconds, so names come round every
  // ten minutes: 14:37:05 and 14:47:05 both end in 705. That is why the export asks before
  // replacing a file.
  return std::string("YEM_") + kind + hms[4] + hms[6] + hms[7];
}

fs::path write_monthly_export(Context& cx, char kind, const std::string& folder,
                              ExportFormat format) {
  store::Session& s = *cx.session;
  store::AreaGuard keep(s);
  store::UseOptions use;
  use.alias = "RAP_IS";
  use.area = kArea;
  if (!s.use(data::data_file(cx, "rap_is"), use)) {
    cx.dialogs->tell("Spróbuj ponownie za chwilę...", "Brak dostępu do danych...");
    return {};
  }
  // The structure is copied before rap_is is closed, as the table it comes from is gone
  // afterwards.
  const store::Structure fields = s.area("RAP_IS")->table->fields();
  s.close(s.area_of("RAP_IS"));
  const fs::path work = data::data_file(cx, work_table(cx) + ".dbf");
  s.select(kArea);
  if (!s.create(work, fields, "ROB")) return {};
  // Closes ROB before removing its file, since Windows won't delete a file still open. The error
  // code keeps a failed removal from throwing out of the destructor.
  struct Drop {
    store::Session& s;
    fs::path file;
    ~Drop() {
      s.close(s.area_of("ROB"));
      std::error_code ec;
      fs::remove(file, ec);
    }
  } drop{s, work};
  // With TPK not open the work table stays empty and the export still goes on.
  if (store::WorkArea* tpk = s.area("TPK")) {
    s.scan(*tpk, [&] {
      store::Fields row = {{"kod", store::val(s, "TPK", "kod")},
                           {"nazwa", store::val(s, "TPK", "nazwa")}};
      for (int m = 1; m <= 12; ++m) {
        row.emplace_back("mies_" + two(m), store::val(s, "TPK", "strefa_" + two(m)));
        row.emplace_back("plan_" + two(m), store::val(s, "TPK", "plan_" + two(m)));
      }
      s.append_blank("ROB");
      s.replace("ROB", row);
      return true;
    });
  }
  const fs::path target =
      text::alltrim(folder).empty() ? fs::path() : fs::path(text::alltrim(folder));
  std::error_code ec;
  if (!target.empty()) fs::create_directories(target, ec);
  // The folder itself is tested, because create_directories() also returns false when it already
  // exists.
  if (target.empty() || !fs::is_directory(target, ec)) {
    cx.dialogs->tell("Nie mogę utworzyć wskazanego katalogu...", "Coś nie tak");
    return {};
  }
  const bool dbf = format == ExportFormat::Dbf;
  const fs::path file = target / (export_name(kind, cx.clock().now()) + (dbf ? ".DBF" : ".XLS"));
  if (fs::exists(file, ec) &&
      !cx.dialogs->ask_yes_no(
          "Plik " + file.filename().string() + " już istnieje - zastąpić go nowym raportem?",
          "Pytanko..."))
    return {};
  store::CopySpec spec;
  spec.type = dbf ? store::CopyType::Fox2x : store::CopyType::Xl5;
  s.go_top("ROB");
  if (!store::copy_to(s, "ROB", file, spec)) return {};
  cx.dialogs->tell("Raport został wygenerowany...", "Gotowe !");
  return file;
}

}  // namespace qel::legacy
