// The sound files' download in its safe form: the list snd.xml fetched from
// /sounds/snd.xml of the host in the settings over HTTPS (plain HTTP only to
// the machine itself), its size capped; only the records named 1 to 4 are
// taken, each written to a temporary file and renamed over <n>.mem in the
// data folder, so a broken download never leaves half a file.
#pragma once
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::catalogue {

inline constexpr size_t kSoundListLimit = 4 * 1024 * 1024;

// The address of the list for a host setting ("" when the host is empty or
// names a scheme other than https, or plain http to another machine).
std::string sound_list_url(std::string_view host);

// Writes the records of a sound list document; how many were written.
int write_sounds(Context& cx, const std::string& xml);

// Fetches and writes; false when the list could not be had.
bool download_sounds(Context& cx, const std::string& host);

}  // namespace qel::catalogue
