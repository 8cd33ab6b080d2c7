#include "shell/settings/catalogue_settings.h"

#include <set>

#include "platform/vars/name_pattern.h"
#include "settings_fixture.h"
#include "shell/settings/loader.h"

namespace qel::shell::settings {

namespace {

std::vector<std::string> declared_names(const Group& g) {
  std::vector<std::string> out;
  for (const VarSpec& s : g.vars) {
    if (s.to == 0) out.emplace_back(s.name);
    for (int i = s.from; s.to != 0 && i <= s.to; ++i) out.push_back(spec_name(s, i));
  }
  return out;
}

}  // namespace

TEST(Catalogue, LoadOrderFilesAndPatterns) {
  std::set<std::string> files, names;
  int step = 0;
  for (const Group* g : catalogue()) {
    EXPECT_GE(g->step, step) << g->file << " is out of load order";
    step = g->step;
    if (!g->file.empty()) {
      EXPECT_TRUE(files.insert(vars::fold_name(g->file)).second) << g->file;
    }
    for (const std::string& n : declared_names(*g)) {
      EXPECT_TRUE(names.insert(n).second) << n << " declared by two groups";
      if (!g->pattern.empty()) {
        EXPECT_TRUE(vars::like(g->pattern, n)) << n << " ~ " << g->pattern;
      }
    }
  }
  EXPECT_EQ(files.size(), 46u);
  EXPECT_EQ(find_group("std.mem"), find_group("STD.MEM"));
  EXPECT_EQ(find_group("STD.MEM")->pattern, "std_*");
  EXPECT_EQ(find_group("NONE.MEM"), nullptr);
}

class GroupRoundTrip : public SettingsTest {};

// Every group written by its window comes back from its file value for value.
TEST_F(GroupRoundTrip, EveryGroupSurvivesItsFile) {
  for (const Group* g : catalogue()) {
    if (g->file.empty() || g->vars.empty()) continue;
    declare_group(cx, *g);
    ASSERT_TRUE(write_group(cx, *g)) << g->file;
    Context other(clock);
    other.set_data_dir(data);
    vars::attach_vars(other);
    ASSERT_TRUE(read_group(other, *g)) << g->file;
    for (const std::string& n : declared_names(*g)) {
      const vars::Variable* want = v().variable(n);
      const vars::Variable* got = other.vars->variable(n);
      ASSERT_NE(got, nullptr) << g->file << " lost " << n;
      EXPECT_TRUE(*got == *want) << g->file << ": " << n;
    }
  }
}

}  // namespace qel::shell::settings
