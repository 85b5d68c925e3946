// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For the test programs of the views that talk to the local service: the service, the window layer
// and the cache and settings folders of this run, made once per test program, and the client hooks
// that point at that service.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Exe/net/ServiceClient.h"
#include "Platform/base/Text.h"
#include "Platform/registry/UserStore.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/WindowLayer.h"
#include "tests/Service/ServiceHarness.h"

class ServiceViewsEnvironment : public ::testing::Environment {
 public:
  // The run's folder is "<prefix>-<process id>" in the temporary folder.
  explicit ServiceViewsEnvironment(std::string prefix) : prefix_(std::move(prefix)) {}

  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / (prefix_ + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "cache");
    std::filesystem::create_directories(folder / "config");
    ::setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    ::setenv("QUORBIT_DPI", "96", 1);
    ::unsetenv("QUORBIT_PLATFORM");
    registry::useDefaultStore();
    ASSERT_TRUE(ui::initialize());
    ASSERT_TRUE(res::load(QUORBIT_BIN_DIR "/QuorbitRes.rcc"));
    ASSERT_TRUE(InstallWindowLayer());
    service = std::make_unique<quorbit::service::test::ServiceProcess>();
    ASSERT_TRUE(service->running());
  }
  void TearDown() override {
    service.reset();
    std::filesystem::remove_all(folder);
  }

  std::filesystem::path folder;
  std::unique_ptr<quorbit::service::test::ServiceProcess> service;

 private:
  std::string prefix_;
};

// Points a client at the service of the given environment.
class ServiceHooksAt : public ServiceClientHooks {
 public:
  explicit ServiceHooksAt(const ServiceViewsEnvironment& environment)
      : environment_(environment) {}
  std::u16string apiBase() const override {
    return text::fromUtf8(environment_.service->url(""));
  }

 private:
  const ServiceViewsEnvironment& environment_;
};
