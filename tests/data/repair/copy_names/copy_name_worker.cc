// One workstation of the repair-copy test: its clock stands still at one
// second, as two stations repairing together; after the start signal it
// names COUNT repair copies of KODY.DBF and writes the names, one a line,
// to names.<STATION> in the folder.
//   data_copy_name_worker FOLDER STATION COUNT
// Exit status 0 when every copy got a name.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "data/errors/napraw.h"
#include "platform/core/context.h"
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
  std::ofstream names(folder / ("names." + station));
  for (int i = 1; i <= count; ++i) {
    const std::string name = data::repair_copy_name(cx, "KODY.DBF");
    if (name.empty()) return 1;
    names << name << "\n";
  }
  return 0;
}
