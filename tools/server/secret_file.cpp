/*
 * Reads the lobby ticket secret from an operator-named file, checking on the open descriptor that
 * it is a regular file that neither group nor others may write, then keeps only the first line.
 */
#include "server/secret_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zandorel::server {

std::optional<std::string> LoadSecret(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open the secret file " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat info {};
  // The check runs on the descriptor already opened, so it concerns the very file that is read;
  // 022 covers the group and other write bits.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 022) != 0) {
    ::close(fd);
    error = "the secret file " + path + " must be a regular file that only its owner may write";
    return std::nullopt;
  }
  std::string text;
  char buffer[512];
  // n holds each read's byte count; reading stops at end of file, on an error, or once 4096 bytes
  // or more are held, so a large file is cut rather than loaded whole.
  ssize_t n;
  while (text.size() < 4096 && (n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  // The line ends at the first CR or LF, and the 16-character minimum applies after this cut.
  const auto end = text.find_first_of("\r\n");
  if (end != std::string::npos) text.resize(end);
  if (text.size() < 16) {
    error = "the secret file " + path + " holds no secret of at least 16 characters";
    return std::nullopt;
  }
  return text;
}

}  // namespace zandorel::server
