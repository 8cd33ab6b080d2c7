// The vehicle reception tablet file z_<order>.zlc: fetched over FTP or
// copied from a folder into doks, then read into the named values the
// reception-protocol layouts print (p_stan, p_p100 ... p_uw, st<i>, zt<i>)
// and the mark table tb_wyn (14 items by condition and consent).
#pragma once
#include <filesystem>
#include <string>

namespace qel {
class Context;
}

namespace qel::service {

inline constexpr int kTabletItems = 14;

// "z_001234.zlc".
std::string tablet_file_name(double zlecenie);
// Every named value empty and tb_wyn all 0, as a print run starts.
void clear_tablet_values(Context& cx);
// Reads a local tablet file; false (values left empty) when it is missing or
// its first key is not TIME_REJ. Items outside 1..14 are skipped.
bool read_tablet_file(Context& cx, const std::filesystem::path& file);
// con_on 1: FTP (con_name, con_uid, con_pwd, con_fol + name); else con_lok 1:
// a copy from con_pth. The local copy doks\<name> is read when it arrived.
bool fetch_tablet_file(Context& cx, double zlecenie);

}  // namespace qel::service
