// The tables this process has open, by file identity (device, inode). It
// tells a conflict with another handle of this program (error 3, "in use")
// from one with another process (error 1705, "access refused"), and keeps
// exclusive opening right within one process where the byte-range locks
// cannot (classic per-process locks).
#pragma once
#include <cstdint>

namespace qel::store {

enum class OpenConflict { None, SameProcess };

// Registers one handle; SameProcess when an exclusive handle meets any other.
OpenConflict register_open(uint64_t dev, uint64_t ino, bool exclusive);
void unregister_open(uint64_t dev, uint64_t ino, bool exclusive);

}  // namespace qel::store
