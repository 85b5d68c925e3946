// SPDX-License-Identifier: GPL-3.0-or-later
// Started by a timed start in the tests: appends its first argument to the file named by
// QUORBIT_WAKE_MARK; with QUORBIT_WAKE_LINGER=n it then stays n seconds and appends "done".
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

void note(const char* path, const char* line) {
  if (std::FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s\n", line);
    std::fclose(file);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* mark = std::getenv("QUORBIT_WAKE_MARK");
  if (!mark) return 2;
  note(mark, argc > 1 ? argv[1] : "");
  if (const char* linger = std::getenv("QUORBIT_WAKE_LINGER")) {
    sleep(static_cast<unsigned>(std::atoi(linger)));
    note(mark, "done");
  }
  return 0;
}
