// SPDX-License-Identifier: GPL-3.0-or-later
// The service client's group requests: the server's groups, whether the signed-in user belongs to
// a group, and joining or leaving it. The group is named by its nickname or id, which only ever goes into the path as
// one percent-encoded component.
#include <string>
#include <utility>

#include "Exe/net/ServiceClient.h"
#include "Platform/base/Text.h"
#include "Platform/xml/ElementText.h"
#include "Shared/service/UrlEncode.h"

namespace {

std::u16string groupAddress(std::u16string_view base, std::u16string_view action,
                            std::u16string_view group) {
  std::u16string address(base);
  address += u"statusnet/groups/";
  address += action;
  address += u"/";
  api::AppendComponent(address, group);
  address += u".xml";
  return address;
}

// The <member> flag of a group answer, which the server fills for the user who asks.
HRESULT memberFlag(const std::u16string& answer, bool& outMember) {
  const std::optional<std::u16string> member =
      sax::ElementTextAt(text::toLatin1(answer), {u"group", u"member"}, 8);
  if (!member) return E_FAIL;
  outMember = *member == u"true";
  return S_OK;
}

}  // namespace

HRESULT ServiceClient::requestGroupMember(std::u16string_view group, bool& outMember) {
  outMember = false;
  if (group.empty()) return E_INVALIDARG;
  std::u16string answer;
  const HRESULT hr = getToString(groupAddress(hooks().apiBase(), u"show", group), answer, true);
  if (FAILED(hr)) return hr;
  return memberFlag(answer, outMember);
}

HRESULT ServiceClient::changeGroupMembership(std::u16string_view group, bool join) {
  if (group.empty()) return E_INVALIDARG;
  const std::u16string address = groupAddress(hooks().apiBase(), join ? u"join" : u"leave", group);
  return request(address, u"POST", true, true, true, nullptr, nullptr);
}

namespace {

// The answer holds one character per byte of the document.
HRESULT parsedGroups(const std::u16string& answer, std::vector<ServerGroup>& outGroups) {
  std::optional<std::vector<ServerGroup>> groups = ParseServerGroups(text::toLatin1(answer));
  if (!groups) return E_FAIL;
  outGroups = std::move(*groups);
  return S_OK;
}

}  // namespace

HRESULT ServiceClient::requestGroups(std::vector<ServerGroup>& outGroups) {
  outGroups.clear();
  std::u16string answer;
  HRESULT hr = getToString(hooks().apiBase() + u"statusnet/groups/list_all.xml", answer, true);
  if (SUCCEEDED(hr)) hr = parsedGroups(answer, outGroups);
  if (FAILED(hr)) return hr;
  const std::optional<std::u16string> user = userName();
  if (!user || user->empty()) return S_OK;
  // The user's own list, for servers that do not fill the member flag of every group.
  std::u16string address = hooks().apiBase() + u"statusnet/groups/list/";
  api::AppendComponent(address, *user);
  address += u".xml";
  std::vector<ServerGroup> mine;
  if (SUCCEEDED(getToString(address, answer, true)) && SUCCEEDED(parsedGroups(answer, mine))) {
    MarkMemberGroups(outGroups, mine);
  }
  return S_OK;
}
