// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a timeline store gets its answers: the service client's cache folder, which holds the
// answer files, and its timeline request, which downloads one answer into such a file.
#include <optional>
#include <string>
#include <string_view>

#include "Exe/timeline/MentionSource.h"
#include "Exe/timeline/TimelineKind.h"
#include "Platform/base/Result.h"

class TimelineSource : public MentionSource {
 public:
  using OptionalText = std::optional<std::u16string_view>;

  // The cache folder's full path, ending with "/"; empty when there is none.
  virtual std::u16string cacheDirectory() const = 0;
  // Downloads the answer for kind into filePath; on failure the file does not exist.
  virtual HRESULT requestTimeline(TimelineKind kind, OptionalText screenName, OptionalText filePath,
                                  OptionalText sinceId) = 0;
  // Downloads the one status id (decimal digits) into filePath; on failure the file does not
  // exist. A source without single statuses answers E_NOTIMPL.
  virtual HRESULT requestStatus(std::u16string_view id, std::u16string_view filePath);
  // Downloads the page of kind's entries up to maxId (decimal digits), as many as a refresh asks
  // for, into filePath; on failure the file does not exist. A source without such pages answers
  // E_NOTIMPL.
  virtual HRESULT requestOlder(TimelineKind kind, OptionalText screenName,
                               std::u16string_view filePath, std::u16string_view maxId);
};
