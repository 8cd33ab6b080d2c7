// What a long piece of writing (a posting) asks of the session beside
// session.h, kept apart because most of the program includes that header.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/session.h"

namespace qel::store {

// Starts what the tables of `aliases` hold unwritten (records, count, the
// file's size) on its way to the disk, and returns at once: the FLUSH at
// the end of the work then finds it written. The same writes that FLUSH
// makes, only sooner; nothing is forced here, and a write that fails is
// reported as FLUSH reports it.
void write_behind(Session& s, const std::vector<std::string>& aliases);

// The record Session::append_with is about to write whole to `t`, while
// its on_append watcher is told of it (a posting names the record by its
// bytes); empty otherwise, and for an append of a blank then filled.
std::string_view record_being_appended(const Table& t);

}  // namespace qel::store
