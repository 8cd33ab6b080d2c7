// Pages of a mapping made by OsFile::map, kept apart from os_file.h, which
// much of the program includes.
#pragma once
#include <cstdint>

namespace qel::store {

// Lets go of the pages of [p, p + len) touched so far: they stay in the file
// and the system's cache and fault in again when touched, so what the
// process keeps of a big file stays bounded. Changes made through a
// writable shared mapping are kept.
void drop_mapped_pages(char* p, uint64_t len);

// Enters the pages of [p, p + len) into the page tables in one call, so a
// pass over them does not fault at each (a hint: a page past the file's
// end is left out, and nothing is reported).
void enter_mapped_pages(const char* p, uint64_t len);

}  // namespace qel::store
