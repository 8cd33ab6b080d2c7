// Several workstations as real processes on one data folder. A worker says
// it is ready (the file ready.<station> in the folder) once its tables are
// open and waits for the file go, so that all of them start their work at
// the same moment.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace qel::testkit {

struct StationsRun {
  bool ready = false;         // every station said it was ready
  bool ended = false;         // and every one ended in time
  std::vector<int> statuses;  // exit status per station; -1 killed or not ended
};

// Starts `program` once per entry of `args` (station k = index + 1 must say
// ready.<k>), lets them go together and waits up to `timeout_s` seconds;
// stations still running then are killed.
StationsRun run_stations(const std::string& program, const std::filesystem::path& folder,
                         const std::vector<std::vector<std::string>>& args, int timeout_s = 60);

// The worker's side: ready.<station>, then the wait for go.
void ready_and_wait(const std::filesystem::path& folder, const std::string& station);

}  // namespace qel::testkit
