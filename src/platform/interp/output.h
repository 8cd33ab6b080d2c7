// Where LIST, DISPLAY and `?` write: UTF-8 text in lines ending '\n'. The
// line `?` starts stays open for `??` until the next output or end_line().
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace qel::interp {

class Output {
 public:
  using Sink = std::function<void(std::string_view)>;
  explicit Output(Sink sink) : sink_(std::move(sink)) {}

  // A whole line (the open one is closed first).
  void line(std::string_view text);
  // `?`: a new line holding `text`, left open.
  void start_line(std::string_view text);
  // `??`: `text` added to the open line (opening one when none is).
  void add(std::string_view text);
  void end_line();

 private:
  void write(std::string_view text) {
    if (sink_) sink_(text);
  }
  Sink sink_;
  bool open_ = false;
};

}  // namespace qel::interp
