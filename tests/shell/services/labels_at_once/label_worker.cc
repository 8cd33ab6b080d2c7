// One workstation of the label-files test: its clock stands still at one
// second, as two stations printing together; after the start signal it
// writes COUNT label files of one item each (index STATION * 1000 + i) and
// leaves them, as the label program still reading them would.
//   shell_label_worker FOLDER STATION COUNT
// Exit status 0 when every file was written.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/context.h"
#include "shell/services/labels.h"
#include "testkit/stations.h"

using namespace qel;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FOLDER STATION COUNT\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const std::string station = argv[2];
  const int count = std::atoi(argv[3]);
  Context cx(std::make_shared<TestClock>(*DateTime::from_parts(2024, 3, 5, 8, 0, 0)));
  cx.set_data_dir(folder);
  testkit::ready_and_wait(folder, station);
  for (int i = 1; i <= count; ++i) {
    const double indeks = std::atoi(station.c_str()) * 1000.0 + i;
    if (!shell::services::write_label_file(cx, {{Date(), indeks, "K", "N", "L", 1}})) {
      std::fprintf(stderr, "station %s: file %d not written\n", station.c_str(), i);
      return 1;
    }
  }
  return 0;
}
