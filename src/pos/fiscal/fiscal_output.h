// Where the frames of a fiscal printer go as one raw job: a name beginning
// with "/" is a path of this machine (a device under /dev written directly,
// any other path written as a file); any other name is a printer queue
// (matched to the queues as device/printers.h says) sent through lp -o raw.
#pragma once
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::pos {

// False (the failure reported to the error handler) when the queue, the
// device or the file did not take the whole job.
bool send_fiscal_job(Context& cx, const std::string& target, std::string_view bytes);

}  // namespace qel::pos
