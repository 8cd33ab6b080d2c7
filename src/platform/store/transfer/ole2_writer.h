// A compound document (the OLE2 structured storage that .xls workbooks live
// in) holding one stream under the root: version 3, 512-byte sectors, the
// stream in ordinary sectors (padded to the 4096-byte mini-stream cut-off, so
// no mini stream is needed), FAT and, for large streams, DIFAT sectors.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qel::transfer {

// The whole file. `name` is the stream's name (ASCII, at most 31 characters);
// `root_clsid` the class of the root storage (which program the file is for).
std::string ole2_file(std::string_view name, std::string_view stream,
                      const std::array<uint8_t, 16>& root_clsid);

}  // namespace qel::transfer
