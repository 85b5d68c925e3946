// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/res/BundleCheck.h"

#include <cstdint>
#include <vector>

namespace res {
namespace {

constexpr std::uint16_t kDirectoryFlag = 0x02;

class BundleReader {
 public:
  explicit BundleReader(std::string_view bytes) : bytes_(bytes) {}

  bool check() {
    if (!readHeader()) return false;
    visited_.assign(nodeCount_, false);
    // An explicit stack replaces recursion, so deep nesting does not use up the call stack.
    std::vector<std::uint64_t> pending{0};
    if (!isDirectory(0)) return false;
    while (!pending.empty()) {
      const std::uint64_t node = pending.back();
      pending.pop_back();
      if (!checkNode(node, pending)) return false;
    }
    return true;
  }

 private:
  bool readHeader() {
    // Twenty bytes cover the header fields read below, the last of which ends at 16 + 4.
    if (bytes_.size() < 20 || bytes_.substr(0, 4) != "qres") return false;
    const std::uint32_t version = be32(4);
    if (version < 1 || version > 3) return false;
    const std::uint64_t headerSize = version >= 3 ? 24 : 20;
    tree_ = be32(8);
    data_ = be32(12);
    names_ = be32(16);
    const std::uint64_t size = bytes_.size();
    // The data and names regions may start right at the end, which leaves them empty; the tree may
    // not, as it needs a root node.
    if (size < headerSize || tree_ < headerSize || data_ < headerSize || names_ < headerSize ||
        tree_ >= size || data_ > size || names_ > size) {
      return false;
    }
    nodeSize_ = version >= 2 ? 22 : 14;
    // A partial node at the end is dropped: a region of 46 bytes with 22-byte nodes holds 2.
    nodeCount_ = (regionEnd(tree_) - tree_) / nodeSize_;
    return nodeCount_ >= 1;
  }

  // The tree runs up to the next region that starts after it, or to the end of the bytes.
  std::uint64_t regionEnd(std::uint64_t start) const {
    std::uint64_t end = bytes_.size();
    for (std::uint64_t other : {data_, names_}) {
      if (other > start && other < end) end = other;
    }
    return end;
  }

  bool checkNode(std::uint64_t node, std::vector<std::uint64_t>& pending) {
    // The range test must come first because it guards the index into visited_. Reaching a node
    // twice, as when two directories share a child, is an error.
    if (node >= nodeCount_ || visited_[node]) return false;
    visited_[node] = true;
    const std::uint64_t at = tree_ + node * nodeSize_;
    if (node != 0 && !checkName(be32(at))) return false;
    const std::uint16_t flags = be16(at + 4);
    if (flags == kDirectoryFlag) {
      // With first 1 and count 3, nodeCount_ must be at least 4.
      const std::uint64_t count = be32(at + 6);
      const std::uint64_t first = be32(at + 10);
      // Children always follow their directory, which rules out cycles.
      if (first <= node || first + count > nodeCount_) return false;
      for (std::uint64_t child = first; child < first + count; ++child) pending.push_back(child);
      return true;
    }
    // Any flags value other than 0 or kDirectoryFlag rejects the bundle.
    return flags == 0 && checkData(be32(at + 10));
  }

  bool isDirectory(std::uint64_t node) const {
    return be16(tree_ + node * nodeSize_ + 4) == kDirectoryFlag;
  }

  // A name must lie inside the bytes and be one plain path part: a name such as "." or one with a
  // slash would make a walk of the tree revisit a folder forever.
  bool checkName(std::uint64_t offset) const {
    const std::uint64_t at = names_ + offset;
    // Six bytes precede the characters, and only the first two, the length in UTF-16 units, are
    // used. A name of 3 units at 40 must end by 52.
    if (at + 6 > bytes_.size()) return false;
    const std::uint64_t length = be16(at);
    if (length == 0 || at + 6 + 2 * length > bytes_.size()) return false;
    bool onlyDots = true;
    for (std::uint64_t i = 0; i < length; ++i) {
      const std::uint16_t c = be16(at + 6 + 2 * i);
      if (c == 0 || c == '/' || c == '\\') return false;
      onlyDots = onlyDots && c == '.';
    }
    // Rejects "." and ".." but lets "..." through.
    return !(onlyDots && length <= 2);
  }

  bool checkData(std::uint64_t offset) const {
    const std::uint64_t at = data_ + offset;
    // The length field must be inside the bytes before it is read; the data may end exactly at the
    // last byte.
    if (at + 4 > bytes_.size()) return false;
    return at + 4 + be32(at) <= bytes_.size();
  }

  // These readers do no bounds test of their own, so callers must check the position first.
  std::uint32_t be32(std::uint64_t at) const {
    return std::uint32_t(byte(at)) << 24 | std::uint32_t(byte(at + 1)) << 16 |
           std::uint32_t(byte(at + 2)) << 8 | byte(at + 3);
  }
  std::uint16_t be16(std::uint64_t at) const { return std::uint16_t(byte(at) << 8 | byte(at + 1)); }
  // The cast keeps bytes from 0x80 up from being sign-extended where char is signed.
  std::uint8_t byte(std::uint64_t at) const { return static_cast<std::uint8_t>(bytes_[at]); }

  std::string_view bytes_;
  std::uint64_t tree_ = 0;
  std::uint64_t data_ = 0;
  std::uint64_t names_ = 0;
  std::uint64_t nodeSize_ = 22;
  std::uint64_t nodeCount_ = 0;
  std::vector<bool> visited_;
};

}  // namespace

bool isWellFormedBundle(std::string_view bytes) { return BundleReader(bytes).check(); }

}  // namespace res
