// The one place where the procedures and window classes of every layer of
// the program are given to the interpreter: each layer that registers adds
// its call to register.cc, and registers its windows' classes itself.
#pragma once
#include <filesystem>
#include <stdexcept>

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::program {

// A name registered by two owners: the program cannot start so wired.
class DuplicateName : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// `program_dir` is the folder of the running binary (the installation's
// qel.ini lies there). Makes the windows reachable as objects too. Throws
// DuplicateName, naming every name two layers registered; what the
// context had before (a test's stand-ins) is replaced as add() does.
void register_all(Context& cx, const std::filesystem::path& program_dir);

// Throws DuplicateName when `r` was given a name twice.
void check_unique(const Registry& r);

}  // namespace qel::program
