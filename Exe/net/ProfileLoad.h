// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loading what the profile dialog shows: one user's details with whether the signed-in user
// follows them. It blocks the calling thread on its requests; the dialog's caller calls it on the
// user-interface thread with the wait cursor up.

#include "Platform/base/Result.h"

class ServiceClient;
class UserProfile;

// Fills profile, whose screen name is set, from the service: the user's details, the follow state
// (FollowState::Undetermined when the friendship cannot be tested, and for the signed-in user
// without asking) and the cached profile picture (its failure does not count). E_FAIL without a
// screen name or when the answer left no file; otherwise the request's or the parse's failure.
// When the server refused the user's details, this thread's server refusal holds what it said;
// after any other failure there is none.
HRESULT loadProfile(ServiceClient& client, UserProfile& profile);
