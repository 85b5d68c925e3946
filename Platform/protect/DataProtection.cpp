// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/protect/DataProtection.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "Platform/protect/SecretService.h"
#include "Platform/registry/UserStore.h"

namespace protect {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'Q', 'P', 'B', '1'};
constexpr std::size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr std::size_t kHeaderBytes = kMagic.size() + kNonceBytes;

constexpr HRESULT kKeyMissing = static_cast<HRESULT>(0x80070002u);

std::mutex overrideMutex;
std::string overridePath;

// The key is read for each call and wiped afterwards, so it never outlives the operation.
class KeyBytes {
 public:
  KeyBytes() = default;
  ~KeyBytes() { sodium_memzero(bytes_.data(), bytes_.size()); }
  KeyBytes(const KeyBytes&) = delete;
  KeyBytes& operator=(const KeyBytes&) = delete;
  unsigned char* data() { return bytes_.data(); }

 private:
  std::array<unsigned char, kKeyBytes> bytes_{};
};

bool readAll(int fd, unsigned char* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, out + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool writeAll(int fd, const unsigned char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Only a private regular file of this user, of the exact key size, is a key.
HRESULT readKey(const std::string& path, KeyBytes& key) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return kKeyMissing;
    return errno == ELOOP || errno == EACCES ? E_ACCESSDENIED : E_FAIL;
  }
  struct stat st {};
  HRESULT hr = S_OK;
  if (::fstat(fd, &st) != 0) {
    hr = E_FAIL;
  } else if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
    hr = E_ACCESSDENIED;
  } else if (st.st_size != static_cast<off_t>(kKeyBytes) || !readAll(fd, key.data(), kKeyBytes)) {
    hr = E_FAIL;
  }
  ::close(fd);
  return hr;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Writes a new key under a temporary name and links it into place, so that of two processes making
// the first key at once, both end up using the one that won.
HRESULT createKey(const std::string& path, KeyBytes& key) {
  ::mkdir(folderOf(path).c_str(), 0700);
  unsigned char suffix[8];
  randombytes_buf(suffix, sizeof suffix);
  char hex[sizeof suffix * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, suffix, sizeof suffix);
  const std::string temp = path + ".new-" + hex;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EACCES ? E_ACCESSDENIED : E_FAIL;
  crypto_aead_xchacha20poly1305_ietf_keygen(key.data());
  const bool written =
      ::fchmod(fd, 0600) == 0 && writeAll(fd, key.data(), kKeyBytes) && ::fsync(fd) == 0;
  ::close(fd);
  const bool linked = written && ::link(temp.c_str(), path.c_str()) == 0;
  const int linkError = errno;
  ::unlink(temp.c_str());
  if (linked) return S_OK;
  if (written && linkError == EEXIST) return readKey(path, key);
  return E_FAIL;
}

// A key file that the secret storage now holds goes, once the storage gives the same key back; a
// key that cannot be moved stays in its file.
void moveToSecrets(const std::string& path, KeyBytes& fileKey) {
  if (FAILED(secrets::storeKey(path, std::span<const unsigned char>(fileKey.data(), kKeyBytes)))) {
    return;
  }
  KeyBytes stored;
  if (secrets::readKey(path, std::span<unsigned char>(stored.data(), kKeyBytes)) ==
          secrets::Lookup::Found &&
      sodium_memcmp(stored.data(), fileKey.data(), kKeyBytes) == 0) {
    ::unlink(path.c_str());
  }
}

// The key that seals: the secret storage's where it answers (a key file found beside the registry
// moves there, a first key is made there), otherwise the key file, made when missing.
HRESULT sealingKey(KeyBytes& key) {
  const std::string path = keyFilePath();
  const secrets::Lookup found =
      secrets::readKey(path, std::span<unsigned char>(key.data(), kKeyBytes));
  if (found == secrets::Lookup::Found) return S_OK;
  const HRESULT fileRead = readKey(path, key);
  if (found == secrets::Lookup::Missing) {
    if (SUCCEEDED(fileRead)) {
      moveToSecrets(path, key);
      return S_OK;
    }
    if (fileRead == kKeyMissing) {
      crypto_aead_xchacha20poly1305_ietf_keygen(key.data());
      KeyBytes stored;
      if (SUCCEEDED(
              secrets::storeKey(path, std::span<const unsigned char>(key.data(), kKeyBytes))) &&
          secrets::readKey(path, std::span<unsigned char>(stored.data(), kKeyBytes)) ==
              secrets::Lookup::Found &&
          sodium_memcmp(stored.data(), key.data(), kKeyBytes) == 0) {
        return S_OK;
      }
    }
  }
  return fileRead == kKeyMissing ? createKey(path, key) : fileRead;
}

bool openWith(KeyBytes& key, std::span<const std::uint8_t> blob, std::vector<std::uint8_t>& out) {
  unsigned long long openedSize = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(
          out.data(), &openedSize, nullptr, blob.data() + kHeaderBytes, blob.size() - kHeaderBytes,
          kMagic.data(), kMagic.size(), blob.data() + kMagic.size(), key.data()) != 0) {
    return false;
  }
  out.resize(openedSize);
  return true;
}

}  // namespace

HRESULT protect(std::span<const std::uint8_t> clear, std::vector<std::uint8_t>& blob) {
  if (clear.size() > kMaxClearBytes) return E_INVALIDARG;
  if (sodium_init() < 0) return E_FAIL;
  KeyBytes key;
  const HRESULT hr = sealingKey(key);
  if (FAILED(hr)) return hr;
  std::vector<std::uint8_t> out(kHeaderBytes + clear.size() + kTagBytes);
  std::memcpy(out.data(), kMagic.data(), kMagic.size());
  unsigned char* nonce = out.data() + kMagic.size();
  randombytes_buf(nonce, kNonceBytes);
  unsigned long long sealedSize = 0;
  if (crypto_aead_xchacha20poly1305_ietf_encrypt(out.data() + kHeaderBytes, &sealedSize,
                                                 clear.data(), clear.size(), kMagic.data(),
                                                 kMagic.size(), nullptr, nonce, key.data()) != 0) {
    return E_FAIL;
  }
  out.resize(kHeaderBytes + sealedSize);
  blob = std::move(out);
  return S_OK;
}

HRESULT unprotect(std::span<const std::uint8_t> blob, std::vector<std::uint8_t>& clear) {
  wipe(clear);
  clear.clear();
  if (blob.size() < kHeaderBytes + kTagBytes ||
      blob.size() > kHeaderBytes + kMaxClearBytes + kTagBytes ||
      std::memcmp(blob.data(), kMagic.data(), kMagic.size()) != 0) {
    return E_FAIL;
  }
  if (sodium_init() < 0) return E_FAIL;
  // The secret storage's key first; a key file beside it is a key from before the storage took
  // over (or from a start without it), and blobs sealed with it still open.
  const std::string path = keyFilePath();
  std::vector<std::uint8_t> out(blob.size() - kHeaderBytes - kTagBytes);
  KeyBytes key;
  const secrets::Lookup found =
      secrets::readKey(path, std::span<unsigned char>(key.data(), kKeyBytes));
  if (found == secrets::Lookup::Found && openWith(key, blob, out)) {
    clear = std::move(out);
    return S_OK;
  }
  const HRESULT hr = readKey(path, key);
  if (hr == kKeyMissing) return E_FAIL;
  if (FAILED(hr)) return hr;
  if (!openWith(key, blob, out)) return E_FAIL;
  if (found == secrets::Lookup::Missing) moveToSecrets(path, key);
  clear = std::move(out);
  return S_OK;
}

void wipe(std::vector<std::uint8_t>& bytes) {
  if (!bytes.empty()) sodium_memzero(bytes.data(), bytes.size());
}

void useKeyFile(const std::string& path) {
  std::lock_guard lock(overrideMutex);
  overridePath = path;
}

std::string keyFilePath() {
  {
    std::lock_guard lock(overrideMutex);
    if (!overridePath.empty()) return overridePath;
  }
  return folderOf(registry::userStorePath()) + "/protect.key";
}

}  // namespace protect
