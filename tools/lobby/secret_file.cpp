/*
 * Reads the whole file as bytes and strips trailing CR and LF. It refuses the file when it cannot
 * be opened or nothing is left; only then does it look at the mode bits.
 */
#include "secret_file.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace zandorel {

SecretFile ReadSecretFile(const std::string& path) {
  SecretFile out;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out.error = "cannot read " + path;
    return out;
  }
  out.content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  while (!out.content.empty() && (out.content.back() == '\n' || out.content.back() == '\r')) out.content.pop_back();
  if (out.content.empty()) {
    out.error = path + " is empty";
    return out;
  }
  struct stat info {};
  // A failed stat leaves readableByOthers false, and the secret is still returned.
  if (::stat(path.c_str(), &info) == 0) out.readableByOthers = (info.st_mode & (S_IRGRP | S_IROTH)) != 0;
  out.ok = true;
  return out;
}

}  // namespace zandorel
