// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list of the share dialog: one row per messaging account of the device, by its display name.
// Choosing a row builds the message for the status and opens the compose form of that account:
// for the SMS transport the text with its author, for an e-mail account a subject naming the
// author and the text followed by the status's web address.
#include <functional>
#include <string>
#include <string_view>

#include "Exe/views/OwnerDrawList.h"
#include "Platform/base/Result.h"
#include "Platform/device/Messaging.h"

class StatusItem;

// The service's web base address, without a trailing "/": a status is at
// "<address>/<screen name>/status/<id>". The service web address setting, which follows the
// service the program is pointed at, gives it; this is its default.
inline constexpr std::u16string_view ServiceWebAddress = u"http://127.0.0.1:8180";

class ShareAccountList : public OwnerDrawList {
 public:
  static constexpr int kSmsFormat = 204;      // screen name, text
  static constexpr int kSubjectFormat = 205;  // display name, screen name
  // Account names are read back from their rows up to this length.
  static constexpr std::size_t kMaxAccountChars = 99;

  // Told the result of each attempt to open a compose form.
  using Composed = std::function<void(HRESULT result)>;

  // status (borrowed, may be null) must outlive the list.
  ShareAccountList(const StatusItem* status, Composed composed);

  // Fills the rows from the device's accounts, in store order, and selects row 0. E_FAIL when the
  // accounts cannot be read or a row cannot be inserted.
  HRESULT Fill();
  // Builds and opens the message for the row's account; E_FAIL for no row (-1), E_INVALIDARG
  // without a status, or the compose form's failure.
  HRESULT ShareStatus(int index);
  // The message ShareStatus opens for account.
  device::ComposeFields MessageFor(std::u16string_view account) const;

  void ActivateItem(int index) override;
  HRESULT DrawItem(const DrawItemRecord& record) override;

 private:
  const StatusItem* status_;
  Composed composed_;
  std::u16string webAddress_;
};
