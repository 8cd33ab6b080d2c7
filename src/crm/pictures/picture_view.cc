/*
 * Decides which file the picture viewer may open and composes the viewer's caption. The two
 * functions are independent: picture_file works from a path and the disk, picture_caption from the
 * current records of the session.
 */
#include "crm/pictures/picture_view.h"

#include <system_error>

#include "data/files.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "shell/settings/folder_settings.h"
#include "trade/trade_env.h"

namespace qel::crm {

std::filesystem::path picture_file(const Context& cx, const std::string& path) {
  const std::string p = text::alltrim(path);
  // Only the last four characters count: "a.Jpg" passes as ".JPG", while "a.jpeg" gives "JPEG" and
  // is refused.
  const std::string ext = text::upper(text::right(p, 4));
  if (ext != ".JPG" && ext != ".BMP") return {};
  // The separator stays with the folder: "C:\foto\a.jpg" splits at 7 into "C:\foto\" and "a.jpg".
  // A bare name is looked for in the data folder.
  const size_t cut = p.find_last_of("\\/");
  std::filesystem::path file;
  if (cut == std::string::npos) {
    file = data::data_file(cx, p);
  } else {
    const std::filesystem::path dir = shell::settings::native_folder(cx, p.substr(0, cut + 1));
    file = shell::settings::file_in(dir, p.substr(cut + 1));
  }
  // With an error code the checks do not throw; a file that cannot be examined counts as not
  // regular and gives the empty path.
  std::error_code ec;
  // A device, a folder or a link to one is not a picture to open.
  if (file.empty() || std::filesystem::is_symlink(file, ec) ||
      !std::filesystem::is_regular_file(file, ec))
    return {};
  return file;
}

std::string picture_caption(Context& cx) {
  store::Session& s = *cx.session;
  if (!shell::lib::open_area(s, "ZLC") || s.eof("ZLC")) return "Zdjęcie";
  const double klient = trade::num(s, "ZLC", "klient");
  std::string imie, nazwisko;
  if (store::WorkArea* kli = shell::lib::open_area(s, "KLI")) {
    // The client is sought on a shared area, so its record is guarded; a client not found leaves
    // the names empty, and the caption still shows the number.
    shell::lib::RecordGuard back(s, "KLI");
    if (shell::lib::seek_in(s, *kli, Value(text::str(klient, 6)), 1)) {
      imie = text::alltrim(trade::txt(s, "KLI", "imie"));
      nazwisko = text::alltrim(trade::txt(s, "KLI", "nazwisko"));
    }
  }
  const Date d = trade::val(s, "ZLC", "data").date();
  return "Zlecenie: " + text::alltrim(text::str(trade::num(s, "ZLC", "zlecenie"), 10)) +
         " z dnia: " + (d.empty() ? std::string("    .  .  ") : text::dtoc(d)) + "    " + imie +
         " " + nazwisko + "   (" + text::alltrim(text::str(klient, 10)) + ")";
}

}  // namespace qel::crm
