/*
 * Answers the main window's periodic questions about files left by other programs, and turns
 * counts into button captions, colours and heights. take_hand_off reads and removes one scan file
 * and passes its bytes to hand_off_code for checking. count_requests produces the RequestCount
 * that request_face displays. Nothing is kept between calls, so each one looks at the disk afresh.
 */
#include "catalogue/main/watchers.h"

#include <algorithm>

#include <QApplication>

#include "data/files.h"
#include "platform/core/context.h"
#include "platform/device/handoff_file.h"
#include "shell/settings/folder_settings.h"

namespace qel::catalogue {

namespace {

// The same height as the default in ButtonFace, so a button grows from its usual size.
constexpr int kNormalHeight = 27;
constexpr int kMostGrowth = 15;

// "ZS123456.012" matches state '0' and "zs123456.112" state '1'. The other characters are not
// checked.
bool request_name(const std::string& n, char state) {
  if (n.size() != 12 || (n[0] != 'Z' && n[0] != 'z') || (n[1] != 'S' && n[1] != 's')) return false;
  return n[8] == '.' && n[9] == state;
}

}  // namespace

bool sounds_present(const Context& cx) {
  for (int n = 1; n <= 4; ++n)
    if (!data::data_file_exists(cx, std::to_string(n) + ".MEM")) return false;
  return true;
}

void play_sound(const Context& cx, int n) {
  if (data::data_file_exists(cx, std::to_string(n) + ".MEM") && QApplication::instance())
    QApplication::beep();
}

std::filesystem::path hand_off_folder(const Context& cx) {
  return shell::settings::native_folder(cx, "c:\\tarmel\\bar_code");
}

std::optional<std::string> hand_off_code(std::string_view content) {
  std::string kept;
  // Drops control characters such as a line end: "ABC123" followed by CR and LF gives "ABC123".
  // Without the cast, bytes from 128 up would be negative where char is signed and would be lost
  // too.
  for (char c : content)
    if (static_cast<unsigned char>(c) >= 32) kept += c;
  if (kept.empty() || kept.size() >= 20) return std::nullopt;
  return kept;
}

std::optional<std::string> take_hand_off(Context& cx, bool& folder_missing) {
  folder_missing = false;
  const std::filesystem::path folder = hand_off_folder(cx);
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
    folder_missing = true;
    return std::nullopt;
  }
  const std::filesystem::path file = shell::settings::file_in(folder, "bc_last.txt");
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  const std::optional<std::string> bytes = device::read_whole(file, cx.errors());
  // Removed before the content is judged, so a file that could not be read or holds no usable code
  // is cleared as well.
  std::filesystem::remove(file, ec);
  if (!bytes) return std::nullopt;
  return hand_off_code(*bytes);
}

RequestCount count_requests(const std::filesystem::path& zam_ser) {
  RequestCount c;
  std::error_code ec;
  if (zam_ser.empty() || !std::filesystem::is_directory(zam_ser, ec)) return c;
  for (const auto& e : std::filesystem::directory_iterator(zam_ser, ec)) {
    const std::string n = e.path().filename().string();
    if (request_name(n, '0')) ++c.waiting;
    if (request_name(n, '1')) ++c.in_work;
  }
  return c;
}

ButtonFace request_face(const RequestCount& c, bool german) {
  ButtonFace f;
  const bool any = c.waiting + c.in_work > 0;
  // The caption counts only the waiting requests: none waiting and two in work give "Zam.serw.0"
  // in green.
  f.caption = any ? (german ? "Serv.anfr." : "Zam.serw.") + std::to_string(c.waiting)
                  : (german ? "Serviceanfragen" : "Zam.serwis.");
  if (c.waiting > 3) {
    f.face = Face::Red;
    // One unit for each request above three: 4 waiting give 28, 18 give 42, and more than that
    // stay at 42.
    f.height = kNormalHeight + std::min(kMostGrowth, c.waiting - 3);
  } else {
    f.face = any ? Face::Green : Face::Neutral;
  }
  return f;
}

// Five requests with two new ones give "zam.salon - 5 / 2" in red; with none new the button is
// green.
ButtonFace release_face(int total, int fresh, bool german) {
  ButtonFace f;
  if (total > 0) {
    f.caption = (german ? "Sal.anfr.- " : "zam.salon - ") + std::to_string(total) + " / " +
                std::to_string(fresh);
    f.face = fresh > 0 ? Face::Red : Face::Green;
  } else {
    f.caption = german ? "Salonanfrage" : "zamówienia-salon";
  }
  return f;
}

}  // namespace qel::catalogue
