// The picture viewer pok_pic: which file it may show (only a regular JPG or
// BMP file, found where the Windows-style path leads) and its caption from
// the current service order ZLC and its client in KLI.
#pragma once
#include <filesystem>
#include <string>

namespace qel {
class Context;
}

namespace qel::crm {

// The native file of `path` when it is a regular file named *.JPG or *.BMP
// (any letter case); empty otherwise.
std::filesystem::path picture_file(const Context& cx, const std::string& path);

// "Zlecenie: " order " z dnia: " date "    " first name " " surname "   ("
// client ")"; "Zdjęcie" without a service order.
std::string picture_caption(Context& cx);

}  // namespace qel::crm
