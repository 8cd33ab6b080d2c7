/*
 * log_line_search is a chain of early returns over the current FAK row, and a line that passes
 * them all gets its SG row and then the sound from play_wav, which checks the file itself but
 * leaves the sounding to Qt.
 */
#include "sales/station/search_log.h"

#include <QApplication>
#include <filesystem>
#include <fstream>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "shell/settings/folder_settings.h"
#include "trade/trade_env.h"

namespace qel::sales {

void log_line_search(Context& cx, double available) {
  store::Session& s = *cx.session;
  if (!trade::var_flag(cx, "test_grad") || !trade::is_open(s, "SG") ||
      !trade::is_open(s, "CEN_ZEW") || !trade::is_open(s, "FAK") || s.eof("FAK"))
    return;
  if (text::left(trade::txt(s, "FAK", "uzup"), 1) == "U") return;  // a service
  const std::string kod = text::alltrim(trade::txt(s, "FAK", "kod_prod"));
  const double qty = trade::num(s, "FAK", "ilosc");
  if (kod.empty()) return;
  trade::AreaGuard guard(cx);
  if (!trade::seek_in(s, "CEN_ZEW", 1, Value(kod))) return;
  // A failed append ends the call before the sound, so the sound follows a row that was made.
  if (!s.append_blank("SG")) return;
  s.replace("SG", {{"kod_prod", Value(kod)},
                   {"ilosc", Value(qty, 3)},
                   {"magazyn", Value(trade::var_num(cx, "mag_akt", 1), 0)},
                   {"typ_zap", Value("F")},
                   {"user", Value(trade::var_text(cx, "has_user"))},
                   {"time_rej", Value(cx.clock().now())},
                   {"status", Value("OK")},
                   {"stan", Value(available, 3)}});
  play_wav(cx, "3.MEM");
}

bool play_wav(Context& cx, const std::string& file) {
  const std::filesystem::path path = shell::settings::file_in(cx.data_dir(), file);
  if (path.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  // A WAV file opens with "RIFF", four bytes of size and then "WAVE", hence the second test at
  // offset 8. A file shorter than 12 bytes fails the read.
  char head[12] = {};
  if (!in.read(head, sizeof head)) return false;
  if (std::string(head, 4) != "RIFF" || std::string(head + 8, 4) != "WAVE") return false;
  // The cast gives null under a plain QCoreApplication or with no application object, and the beep
  // is then left out.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
  return true;
}

}  // namespace qel::sales
