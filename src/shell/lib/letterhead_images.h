// The letterhead pictures logo0.jpg … logo2.jpg that printouts hand to their
// layouts as src_l0 … src_l2. Their folder is mb_logo_pth; while warehouse
// 1 to 8 is current and its own folder mb_logo_p<n> holds the pictures that
// mark it, that folder serves instead. Folders are written as in the
// settings ("\", drive letters, relative to the data folder); file names
// match without regard to letter case.
#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/value.h"

namespace qel {
class Context;
}

namespace qel::shell::lib {

// The native letterhead folder of the current warehouse: its own one when
// one of `marks` is there, else that of mb_logo_pth (empty when unset).
std::filesystem::path letterhead_folder(Context& cx, std::initializer_list<const char*> marks = {
                                                         "logo0.jpg", "logo1.jpg"});

// The native folder of a folder setting's text; empty when blank.
std::filesystem::path setting_folder(Context& cx, const std::string& setting);

// src_l<i> for each of `which`: the path of logo<i>.jpg in `folder`, empty
// when the folder is or the file does not exist (or is no file).
std::vector<std::pair<std::string, Value>> letterhead_images(const std::filesystem::path& folder,
                                                             std::initializer_list<int> which = {
                                                                 0, 1, 2});

// The three pictures of letterhead_folder(), set as public variables.
void set_letterhead_images(Context& cx);

}  // namespace qel::shell::lib
