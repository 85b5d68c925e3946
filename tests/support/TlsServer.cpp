// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TlsServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {
namespace {

// The first line of a command's output; empty when it fails.
std::string firstLine(const std::string& command) {
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  char line[512] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  if (pclose(pipe) != 0 || !read) return {};
  std::string out(line);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

}  // namespace

TlsServer::TlsServer(std::string_view commonName) {
  char pattern[] = "/tmp/quorbit-tls-XXXXXX";
  if (!mkdtemp(pattern)) return;
  folder_ = pattern;
  certificateFile_ = folder_ + "/cert.pem";
  certificateFolder_ = folder_ + "/authorities";
  const std::string key = folder_ + "/key.pem";
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -keyout '" + key +
                           "' -out '" + certificateFile_ + "' -subj '/CN=" +
                           std::string(commonName) +
                           "' -addext 'subjectAltName=IP:127.0.0.1,DNS:localhost' 2>/dev/null";
  if (std::system(make.c_str()) != 0) return;
  const std::string hash =
      firstLine("openssl x509 -noout -hash -in '" + certificateFile_ + "'");
  const std::string printed =
      firstLine("openssl x509 -noout -fingerprint -sha256 -in '" + certificateFile_ + "'");
  const std::size_t equals = printed.find('=');
  if (hash.empty() || equals == std::string::npos) return;
  fingerprint_ = printed.substr(equals + 1);
  std::filesystem::create_directory(certificateFolder_);
  std::filesystem::copy_file(certificateFile_, certificateFolder_ + "/" + hash + ".0");

  int out[2];
  if (pipe(out) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    // Refused handshakes are what the tests make; their complaints are not the tests' output.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    execlp("openssl", "openssl", "s_server", "-accept", "127.0.0.1:0", "-cert",
           certificateFile_.c_str(), "-key", key.c_str(), "-www", nullptr);
    _exit(127);
  }
  close(out[1]);
  // The server names its port on its first line: "ACCEPT 127.0.0.1:PORT".
  // The pipe stays open while the server runs: a write to a closed one would end it.
  output_ = fdopen(out[0], "r");
  char line[256] = {};
  while (output_ && std::fgets(line, sizeof line, output_)) {
    const std::string text(line);
    const std::size_t colon = text.rfind(':');
    if (text.rfind("ACCEPT", 0) == 0 && colon != std::string::npos) {
      port_ = std::atoi(text.c_str() + colon + 1);
      break;
    }
  }
}

TlsServer::~TlsServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (output_) std::fclose(output_);
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

std::u16string TlsServer::url16(std::string_view path) const {
  const std::string url = "https://127.0.0.1:" + std::to_string(port_) + std::string(path);
  return std::u16string(url.begin(), url.end());
}

}  // namespace testing_support
