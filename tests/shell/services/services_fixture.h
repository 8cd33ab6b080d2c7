// A fresh context per test of the shell services: a temporary data folder
// <tmp>/dane with drive c:\ mapped to <tmp>/c, the variable store, a table
// session and scripted dialogs on a test clock at 2024-01-15 09:00, a fixed
// printer list, and stand-in programs written on the spot as small shell
// scripts that record their arguments.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/context.h"
#include "platform/store/field.h"
#include "platform/store/session.h"
#include "platform/ui/attach.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vars/var_store.h"
#include "shell/services/state.h"
#include "shell/settings/folder_settings.h"
#include "shell/shell_fixture.h"
#include "testkit/temp_dir.h"

namespace qel::shell::services {

using Row = std::vector<std::pair<std::string, Value>>;

class ServicesTest : public fixtures::ShellFixture {
 protected:
  ServicesTest() : ShellFixture(*DateTime::from_parts(2024, 1, 15, 9, 0, 0)) {
    attach();
    map_drive_c();
    st().printers = std::make_shared<device::FixedPrinterList>(std::vector<device::PrinterInfo>{
        {"Magazyn-1", "Magazyn 1", "", false}, {"biuro", "HP Biuro", "", true}});
    st().show_text_file = [this](const std::filesystem::path& f) { shown_files.push_back(f); };
  }

  State& st() { return state(cx); }

  // An executable shell script in the temporary folder; returns its path.
  std::filesystem::path script(const std::string& name, const std::string& body) {
    const auto p = tmp.path() / name;
    testkit::write_file(p, "#!/bin/sh\n" + body);
    ::chmod(p.c_str(), 0755);
    return p;
  }

  // A stand-in that writes each argument, ended by a NUL byte, to <tmp>/<name>.args,
  // copies the file named by its argument number `copy` (0: the last one)
  // to <tmp>/<name>.last and ends with `exit_code`.
  std::filesystem::path recorder(const std::string& name, int exit_code = 0, int copy = 0) {
    const std::string base = (tmp.path() / name).string();
    const std::string file = copy == 0 ? "$last" : "$" + std::to_string(copy);
    return script(name, "for a; do printf '%s\\0' \"$a\"; last=$a; done > '" + base +
                            ".args'\n[ -f \"" + file + "\" ] && cp \"" + file + "\" '" + base +
                            ".last'\nexit " + std::to_string(exit_code) + "\n");
  }
  std::vector<std::string> recorded_args(const std::string& name) {
    std::vector<std::string> out;
    std::string all = testkit::read_file(tmp.path() / (name + ".args"));
    size_t start = 0;
    for (size_t nl; (nl = all.find('\0', start)) != std::string::npos; start = nl + 1)
      out.push_back(all.substr(start, nl - start));
    return out;
  }

  // Creates <name>.dbf in the data folder from "NAME,TYPE,LEN[,DEC]" lines,
  // fills it, builds the tags in order and leaves it open under `alias`.
  void table(const std::string& name, const std::string& alias, const store::Structure& st,
             const std::vector<Row>& rows,
             std::initializer_list<std::pair<const char*, const char*>> tags = {}) {
    s().select(0);
    ASSERT_TRUE(s().create(data / name, st, alias)) << name;
    for (const Row& r : rows) {
      ASSERT_TRUE(s().append_blank(alias));
      ASSERT_TRUE(s().replace(alias, r));
      s().unlock(alias);
    }
    store::WorkArea* wa = s().area(alias);
    for (const auto& [tag, key] : tags) ASSERT_TRUE(s().index_on(*wa, tag, key)) << key;
    if (tags.size() > 0) s().set_order(*wa, 1);
    s().go_top(alias);
  }
  static store::Structure fields(std::initializer_list<const char*> lines) {
    store::Structure st;
    for (const char* f : lines) {
      store::FieldDef d;
      EXPECT_TRUE(store::parse_field_line(f, d)) << f;
      st.push_back(d);
    }
    return st;
  }

  std::vector<std::filesystem::path> shown_files;
};

}  // namespace qel::shell::services
