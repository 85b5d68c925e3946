// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's log: one line per event on standard error, "Quorbit: SUBSYSTEM: MESSAGE".
// Warnings and errors are always written; the details of each request, timer and bus event only
// when verbose logging is on (--verbose, or QUORBIT_VERBOSE=1 in the environment, which also
// reaches the library's copy of this code and a later timed start). A start by the user's service
// manager (the timer) has its standard error in the journal, so the same lines land there.
//
// No line may carry a secret: callers pass addresses through redactedAddress(), and nothing here
// ever sees a password or an Authorization header.
#include <string>
#include <string_view>

namespace logging {

void setVerbose(bool on);
bool verbose();

// A warning or an error the user should be able to find (a failed request, a missing file).
void warn(std::string_view subsystem, std::string_view message);
// A detail written only when verbose logging is on.
void detail(std::string_view subsystem, std::string_view message);

// The address with every query value and any user information replaced by "…", so that a token
// or a search term in the query never reaches the log: "http://h/p.xml?since_id=…&count=…".
std::string redactedAddress(std::string_view address);

}  // namespace logging
