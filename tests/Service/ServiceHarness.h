// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorbit::service::test {

// The real quorbit-service program on a free port, with a password made up for this run and handed
// over in the environment (never on a command line).
class ServiceProcess {
 public:
  // `password` empty: one made up for this run.
  explicit ServiceProcess(std::vector<std::string> arguments = {}, std::string password = {});
  ~ServiceProcess();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  bool running() const { return port_ > 0; }
  int port() const { return port_; }
  std::string url(const std::string& path) const;
  const std::string& password() const { return password_; }
  // Sends SIGTERM and waits; the exit status, or -1 when it had to be killed.
  int stop();
  // What the process wrote to stderr (read after stop()).
  std::string errors() const;

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string password_;
  std::string errorFile_;
};

struct HttpReply {
  int curlCode = 0;  // CURLE_OK when the exchange completed
  long status = 0;
  std::string body;
  std::map<std::string, std::string> headers;  // names in lower case
  double seconds = 0;
};

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::optional<std::pair<std::string, std::string>> credentials;
  std::string body;
  std::vector<std::string> headers;
};

// A libcurl easy handle; consecutive requests reuse its connection as a client's would.
class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpReply send(const HttpRequest& request);
  HttpReply get(const std::string& url);
  // GET with the demo user's credentials of the process.
  HttpReply getAs(const ServiceProcess& service, const std::string& path,
                  const std::string& user = "demo");
  HttpReply postAs(const ServiceProcess& service, const std::string& path,
                   const std::string& user = "demo", const std::string& method = "POST");

 private:
  void* handle_;
};

// A parsed XML element, small enough for checks.
struct XmlNode {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;
  std::vector<std::unique_ptr<XmlNode>> children;

  const XmlNode* child(const std::string& childName) const;
  std::string childText(const std::string& childName) const;
  std::vector<const XmlNode*> all(const std::string& childName) const;
  std::vector<std::string> childNames() const;
};

// Parses with expat; nothing when the document is not well-formed.
std::unique_ptr<XmlNode> parseXml(const std::string& text);

}  // namespace quorbit::service::test
