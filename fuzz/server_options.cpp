// The server's command line: the arguments are the input cut at NUL bytes. A line that parses
// names a data folder and a secret file.
#include <string>
#include <vector>

#include "server/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zandorel::server;
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back().push_back(char(data[i]));
  }
  if (size == 0) args.clear();
  std::string error;
  const auto options = ParseOptions(args, error);
  if (options && (options->dataDir.empty() || options->secretFile.empty())) __builtin_trap();
  if (!options && error.empty()) __builtin_trap();
  return 0;
}
