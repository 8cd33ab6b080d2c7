// Raw text printouts: bytes that go to the printer unchanged (control
// codes, the printer's own code page), bypassing any driver. Three places
// take them: a printer queue (one job, sent through `lp -o raw` when the
// printout ends), a port device (written as they come), or a text file
// such as RAPORT.TXT (created anew when the printout ends).
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/error.h"
#include "platform/device/programs.h"

namespace qel::device {

class RawOutput {
 public:
  virtual ~RawOutput() = default;
  virtual bool write(std::string_view bytes) = 0;
  // Ends the printout. An output dropped without finish() sends nothing
  // more: a queue job or a file that was not finished is not made.
  virtual bool finish() = 0;
};

struct RawJobOptions {
  std::string title = "QEL";
  std::string lp_program = "lp";
  int copies = 1;
  int timeout_ms = 60000;  // for lp to hand the job to the spooler
};

// One raw job to `queue`: the bytes go into a temporary file that lp
// sends; the file is removed afterwards. False (error reported) when lp
// cannot be run or refuses the job.
bool send_raw_job(ProgramRunner& programs, const std::string& queue, std::string_view bytes,
                  const RawJobOptions& options, ErrorSink& errors);

std::unique_ptr<RawOutput> raw_to_queue(ProgramRunner& programs, std::string queue,
                                        RawJobOptions options, ErrorSink& errors);
// Opens the device at once; nullptr (error reported) when it cannot.
std::unique_ptr<RawOutput> raw_to_device(const std::filesystem::path& device, ErrorSink& errors,
                                         int timeout_ms = 10000);
std::unique_ptr<RawOutput> raw_to_file(std::filesystem::path file, ErrorSink& errors);

}  // namespace qel::device
