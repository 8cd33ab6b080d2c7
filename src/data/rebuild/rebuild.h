// The table and index rebuild from the catalogue, one folder at a time (the
// folder as in folders.h). Every table touched is opened exclusively; the
// caller holds the folder's container open and current.
//
// test_dbf verifies every table of the folder's list (or, for a work-file
// folder, every work file against its template FA FAKTURA, MA DOKUMENT,
// BF BUFOR, BM BUFOR_M). test_dbf2 verifies one: a missing table is created
// from the catalogue; one whose record size differs is converted through the
// work table AKUKU, every record kept by field name, and replaced only once
// AKUKU holds all its records; one of the right size is left as it is. In a
// container folder the table ends up catalogued in the open container.
// A table the catalogue does not know ends the program.
//
// dod_bazy attaches every existing table file of the folder's list to the
// open container, releasing it from any container it claims first.
//
// inde_dbf erases (mode "E") or creates (mode "C") the tags of every table of
// the open container in the sequence of the tag list; kontrola does one tag.
// A tag counts as built only when it then holds one key for every record it
// covers; one already in an index file that an exclusive writer left with
// unwritten changes, or with a damaged tree, is built again.
// ERROR_I.MEM names the tag being built while it is built.
#pragma once
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::data {

void test_dbf(Context& cx, std::string_view folder);
std::string test_dbf2(Context& cx, std::string_view name, std::string_view folder,
                      std::string_view template_name = {});
void dod_bazy(Context& cx, std::string_view folder);

void inde_dbf(Context& cx, std::string_view mode, std::string_view folder);
void inde_dbf_bis(Context& cx, std::string_view mode, std::string_view folder);
bool kontrola(Context& cx, std::string_view table, std::string_view tag, std::string_view key,
              std::string_view filter = {});

// Packs every existing table of the folder's list (kind "P"; other kinds do nothing).
void pack_dat(Context& cx, std::string_view kind, std::string_view folder);

}  // namespace qel::data
