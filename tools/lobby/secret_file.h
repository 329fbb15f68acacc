// Reading a credential (the proxy password) from a file, so that it never
// appears on a command line, where every user of the machine could read it.
#pragma once
#include <string>

namespace zandorel {

struct SecretFile {
  bool ok = false;
  std::string content;  // without the trailing line end
  std::string error;    // why it could not be used, when not ok
  bool readableByOthers = false;
};

// The file's content with trailing line ends ("\n", "\r\n") removed. An empty secret is refused.
SecretFile ReadSecretFile(const std::string& path);

}  // namespace zandorel
