// Appending and locking in the current work area. app_bl is the one way the
// system adds records: a blank record becomes current and the caller fills
// it by replacing fields; a lock held by another station reaches the error
// handler, which raises was_err.
#pragma once

namespace qel {
class Context;
}

namespace qel::data {

void app_bl(Context& cx);

// Tries to lock the current record (rec_lock) or the whole table (file_lock)
// of the current work area, with glob_err false during the attempt.
bool rec_lock(Context& cx);
bool file_lock(Context& cx);

}  // namespace qel::data
