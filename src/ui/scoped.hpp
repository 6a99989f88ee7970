// A counter raised for a stretch of code and lowered however it ends.
#pragma once

namespace gh::ui {

class Raise {
 public:
  explicit Raise(int& counter) : counter_(counter) { ++counter_; }
  ~Raise() { --counter_; }
  Raise(const Raise&) = delete;
  Raise& operator=(const Raise&) = delete;

 private:
  int& counter_;
};

}  // namespace gh::ui
