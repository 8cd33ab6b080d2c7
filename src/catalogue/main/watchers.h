// What the main window's watchers read and show: the scanner's hand-off
// file bc_last.txt, the car-service part requests in zam_ser (counted by
// name only) and the car-release requests of the vehicle-sales system.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::catalogue {

// The scanner's folder c:\tarmel\bar_code through the path map; empty when
// it leads nowhere.
std::filesystem::path hand_off_folder(const Context& cx);

// The code of one scan: the characters from 32 up, when 1 to 19 remain.
std::optional<std::string> hand_off_code(std::string_view content);

// Reads and erases the hand-off file. `folder_missing` when neither the file
// nor its folder exists (the scanner timer then stops).
std::optional<std::string> take_hand_off(Context& cx, bool& folder_missing);

// Whether the sound files 1.MEM to 4.MEM are all in the data folder,
// whatever their letter case.
bool sounds_present(const Context& cx);
// Plays sound file n: the platform's bell, when the file is there.
void play_sound(const Context& cx, int n);

enum class Face { Neutral, Green, Red };

struct RequestCount {
  int waiting = 0;  // ZS??????.0??
  int in_work = 0;  // ZS??????.1??
};
RequestCount count_requests(const std::filesystem::path& zam_ser);

struct ButtonFace {
  std::string caption;
  Face face = Face::Neutral;
  int height = 27;
};
// The service requests' button bt_zs.
ButtonFace request_face(const RequestCount& c, bool german);
// The car-release requests' button bt_za: total (new and in work), new.
ButtonFace release_face(int total, int fresh, bool german);

}  // namespace qel::catalogue
