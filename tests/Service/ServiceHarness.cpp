// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/Service/ServiceHarness.h"

#include <curl/curl.h>
#include <expat.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace quorbit::service::test {
namespace {

// Draws 20 characters from 57 letters and digits; the `- 1` keeps the array's terminating NUL out
// of the draw.
std::string randomPassword() {
  static const char alphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::random_device device;
  std::string out;
  for (int i = 0; i < 20; ++i) out += alphabet[device() % (sizeof alphabet - 1)];
  return out;
}

// Reads the first stdout line of the child, waiting at most `timeoutMs`.
std::string readFirstLine(int fd, int timeoutMs) {
  std::string line;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (line.find('\n') == std::string::npos) {
    // Worked out again in each round, so output that trickles in cannot stretch the total wait
    // beyond `timeoutMs`.
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now())
                                    .count());
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    // If the child exits early, poll wakes for the hang-up and read returns 0, so a failed start
    // does not use up the whole time-out.
    if (poll(&p, 1, left) <= 0) break;
    char buffer[256];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
  }
  // Without a newline, find gives npos and substr returns whatever arrived, possibly nothing.
  return line.substr(0, line.find('\n'));
}

// libcurl may deliver a body in several pieces, hence the append; returning anything but the full
// byte count would make it abort the transfer.
size_t collectBody(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// Called once per header line: "Content-Type: text/xml\r\n" is stored as "content-type" ->
// "text/xml". The status line "HTTP/1.1 200 OK" and the closing blank line have no colon and are
// passed over. A repeated header keeps its last value.
size_t collectHeader(char* data, size_t size, size_t count, void* target) {
  std::string line(data, size * count);
  size_t colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ')) value.erase(0, 1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
    (*static_cast<std::map<std::string, std::string>*>(target))[name] = value;
  }
  return size * count;
}

// `root` owns the whole tree, while `stack` holds the currently open elements, innermost last. The
// raw pointers stay valid when a `children` vector grows, because the nodes themselves live on the
// heap.
struct XmlBuilder {
  std::unique_ptr<XmlNode> root;
  std::vector<XmlNode*> stack;
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* builder = static_cast<XmlBuilder*>(data);
  auto node = std::make_unique<XmlNode>();
  node->name = name;
  // Expat passes names and values alternately in one array that ends with a null pointer.
  for (int i = 0; attributes[i]; i += 2) node->attributes[attributes[i]] = attributes[i + 1];
  // Taken before the move below, which leaves `node` empty.
  XmlNode* raw = node.get();
  if (builder->stack.empty()) {
    builder->root = std::move(node);
  } else {
    builder->stack.back()->children.push_back(std::move(node));
  }
  builder->stack.push_back(raw);
}

void XMLCALL onEnd(void* data, const XML_Char*) {
  static_cast<XmlBuilder*>(data)->stack.pop_back();
}

// Expat can split one run of text over several calls, for example around an entity, so the pieces
// are appended to the innermost open element.
void XMLCALL onText(void* data, const XML_Char* text, int length) {
  auto* builder = static_cast<XmlBuilder*>(data);
  if (!builder->stack.empty())
    builder->stack.back()->text.append(text, static_cast<size_t>(length));
}

}  // namespace

ServiceProcess::ServiceProcess(std::vector<std::string> arguments, std::string password)
    : password_(password.empty() ? randomPassword() : std::move(password)) {
  char errorTemplate[] = "/tmp/quorbit-service-test-XXXXXX";
  int errorFd = mkstemp(errorTemplate);
  errorFile_ = errorTemplate;
  int out[2];
  // Leaves `port_` at 0, so running() reports false.
  if (errorFd < 0 || pipe(out) != 0) return;

  std::string program = std::string(QUORBIT_BIN_DIR) + "/quorbit-service";
  std::vector<std::string> args = {program, "--port", "0"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::string passwordEntry = "QUORBIT_DEMO_PASSWORD=" + password_;
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) {
    // An inherited entry is dropped so that the child sees just the one added below; 22 is the
    // length of the name with its equals sign.
    if (std::strncmp(*e, "QUORBIT_DEMO_PASSWORD=", 22) != 0) envp.push_back(*e);
  }
  envp.push_back(passwordEntry.data());
  envp.push_back(nullptr);
  // The argument and environment arrays are built before the fork and point into strings that must
  // stay unchanged until execve. The child then has nothing to allocate, which matters if another
  // thread held the heap lock.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t parent = getpid();
  // Linux ties the parent-death signal to the thread that forks, so create the object on a thread
  // that outlives it.
  pid_ = fork();
  if (pid_ == 0) {
    // The service ends with the test program, also when that one aborts or is killed (a sanitizer
    // report, a time-out), instead of staying behind for good.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no signal would come; the changed parent id
    // reveals that.
    if (getppid() != parent) _exit(127);
    dup2(out[1], STDOUT_FILENO);
    dup2(errorFd, STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  // While the parent kept this write end open, the read below would see no end of file when the
  // child exits.
  close(out[1]);
  close(errorFd);
  std::string line = readFirstLine(out[0], 10000);
  close(out[0]);
  static const std::string prefix = "listening 127.0.0.1:";
  if (line.rfind(prefix, 0) == 0) port_ = std::atoi(line.c_str() + prefix.size());
}

ServiceProcess::~ServiceProcess() {
  // Comes first so that the error file is complete when read; after an explicit stop() this call
  // returns at once.
  stop();
  // The service writes nothing while it runs; sanitizer reports of an instrumented build land here.
  std::string written = errors();
  if (written.find("runtime error:") != std::string::npos ||
      written.find("Sanitizer") != std::string::npos) {
    ADD_FAILURE() << "quorbit-service reported:\n" << written;
  }
  if (!errorFile_.empty()) unlink(errorFile_.c_str());
}

std::string ServiceProcess::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

// Polls up to 500 times with 10 ms between, about five seconds, before SIGKILL. The result is also
// -1 when no process is left or a signal ended it, so 0 means that the service handled SIGTERM and
// exited by itself. Clearing `pid_` keeps a later call from signalling a reused process id.
int ServiceProcess::stop() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      port_ = 0;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
  pid_ = -1;
  port_ = 0;
  return -1;
}

std::string ServiceProcess::errors() const {
  std::ifstream in(errorFile_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

HttpClient::HttpClient() : handle_(curl_easy_init()) {}

HttpClient::~HttpClient() { curl_easy_cleanup(static_cast<CURL*>(handle_)); }

HttpReply HttpClient::send(const HttpRequest& request) {
  CURL* curl = static_cast<CURL*>(handle_);
  // Drops the options of the previous request, credentials and pointers to its reply included, but
  // keeps the open connection.
  curl_easy_reset(curl);
  HttpReply reply;
  curl_slist* headers = nullptr;
  for (const auto& h : request.headers) headers = curl_slist_append(headers, h.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  // The custom method only changes the verb; a body is sent for POST alone. libcurl does not copy
  // it, so `request` must live until the transfer ends.
  if (request.method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
  }
  if (request.credentials) {
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(curl, CURLOPT_USERNAME, request.credentials->first.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, request.credentials->second.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collectHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.headers);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  // Keeps libcurl from using signals for time-outs, which is needed when clients run on several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  reply.curlCode = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  curl_easy_getinfo(curl, CURLINFO_TOTAL_TIME, &reply.seconds);
  // libcurl keeps just a pointer to this list, so it may be freed only after the transfer.
  curl_slist_free_all(headers);
  return reply;
}

HttpReply HttpClient::get(const std::string& url) {
  HttpRequest request;
  request.url = url;
  return send(request);
}

HttpReply HttpClient::getAs(const ServiceProcess& service, const std::string& path,
                            const std::string& user) {
  HttpRequest request;
  request.url = service.url(path);
  request.credentials = std::make_pair(user, service.password());
  return send(request);
}

// The parameters travel in the query of `path` and the body stays empty; `method` lets the same
// helper send a DELETE.
HttpReply HttpClient::postAs(const ServiceProcess& service, const std::string& path,
                             const std::string& user, const std::string& method) {
  HttpRequest request;
  request.method = method;
  request.url = service.url(path);
  request.credentials = std::make_pair(user, service.password());
  request.headers = {"Content-Type: application/x-www-form-urlencoded;charset=utf-8"};
  return send(request);
}

// Looks at direct children and returns the first match; the pointer belongs to the tree and dies
// with it.
const XmlNode* XmlNode::child(const std::string& childName) const {
  for (const auto& c : children) {
    if (c->name == childName) return c.get();
  }
  return nullptr;
}

// A missing child and an empty one both give ""; use child() to tell them apart.
std::string XmlNode::childText(const std::string& childName) const {
  const XmlNode* c = child(childName);
  return c ? c->text : std::string();
}

std::vector<const XmlNode*> XmlNode::all(const std::string& childName) const {
  std::vector<const XmlNode*> out;
  for (const auto& c : children) {
    if (c->name == childName) out.push_back(c.get());
  }
  return out;
}

std::vector<std::string> XmlNode::childNames() const {
  std::vector<std::string> out;
  for (const auto& c : children) out.push_back(c->name);
  return out;
}

std::unique_ptr<XmlNode> parseXml(const std::string& text) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  XmlBuilder builder;
  XML_SetUserData(parser, &builder);
  XML_SetElementHandler(parser, onStart, onEnd);
  XML_SetCharacterDataHandler(parser, onText);
  // The final 1 marks the text as complete, so empty or truncated input fails, and the half-built
  // tree goes away with `builder`.
  bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  if (!ok) return nullptr;
  return std::move(builder.root);
}

}  // namespace quorbit::service::test
