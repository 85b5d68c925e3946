// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the user-centred views (the profile, the friends and followers lists, a user's timeline)
// share: the service client with the signed-in user, the settings, and the window that composes
// statuses and messages and shows statuses for them (the main window). All borrowed; they outlive
// every view.
class ServiceClient;
class TimelineListHost;
struct Settings;

struct UserViewContext {
  ServiceClient& client;
  Settings& settings;
  TimelineListHost& host;
};
