// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Result codes: 32-bit signed values in the platform's convention. Every operation of the system
// reports its outcome through one of these; nothing is thrown across an interface.
#include <cstdint>

using HRESULT = std::int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);  // HTTP 401
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
// An answer larger than its limit (a file too large).
constexpr HRESULT E_TOO_LARGE = static_cast<HRESULT>(0x800700DFu);
constexpr HRESULT E_UNEXPECTED =
    static_cast<HRESULT>(0x8000FFFFu);  // any other HTTP status than 200

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
