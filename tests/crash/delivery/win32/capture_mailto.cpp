// Stands in for the mail program in tests: writes its whole command line to the file
// named by its first argument and ends.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    return 2;
  }
  FILE* log = std::fopen(argv[1], "wb");
  if (log == nullptr) {
    return 1;
  }
  std::fputs(GetCommandLineA(), log);
  std::fclose(log);
  return 0;
}
