// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the visible rows of the friends timeline (pictures fetched, as after a load) through the
// timeline list, against a bare QPainter list that draws the same texts and pictures from values
// it keeps ready (QStrings, a rounded QPixmap per row). Each iteration draws one screen of rows
// both ways onto surfaces of the same size, alternating which goes first; the counters give the
// medians and the median of the pairs' ratios.
//
//   bench_rows --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "Exe/net/ServiceClient.h"
#include "Exe/timeline/StatusItem.h"
#include "Exe/timeline/TimelineStore.h"
#include "Exe/views/TimelineList.h"
#include "Exe/views/TimelineListHost.h"
#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "Shared/settings/Settings.h"
#include "Shared/ui/WindowBase.h"
#include "Shared/ui/WindowLayer.h"
#include "bench/support/PairedRuns.h"
#include "tests/Service/ServiceHarness.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kRowsOnScreen = 6;

class Hooks : public ServiceClientHooks {
 public:
  explicit Hooks(std::u16string base) : base_(std::move(base)) {}
  std::u16string apiBase() const override { return base_; }

 private:
  std::u16string base_;
};

class Host : public WindowBase, public TimelineListHost {
 public:
  LResult HandleMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam,
                        bool& handled) override {
    return list ? list->RouteParentMessage(window, message, wParam, lParam, handled) : 0;
  }
  HRESULT ArmWakeUp(std::int32_t) override { return S_OK; }
  void EnableLeftSoftKey() override {}
  HRESULT Compose(const char16_t*, const char16_t*) override { return S_OK; }
  HRESULT Retweet(const char16_t*, const char16_t*, const char16_t*) override { return S_OK; }
  HRESULT ComposeDirect(const char16_t*) override { return S_OK; }
  HRESULT ShowUserAndAct(WindowHandle, const char16_t*) override { return S_OK; }
  StatusAction ShowStatus(WindowHandle, const std::shared_ptr<StatusItem>&, TimelineKind) override {
    return StatusAction::None;
  }
  TimelineList* list = nullptr;
};

QString toQt(const std::u16string& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// What the bare list keeps for a row: its texts and its rounded picture.
struct BareRow {
  QString name, age, text;
  QPixmap picture;
};

struct Fixture {
  Fixture() {
    folder = fs::temp_directory_path() / ("quorbit-bench-rows-" + std::to_string(::getpid()));
    fs::create_directories(folder / "cache");
    fs::create_directories(folder / "config");
    ::setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    ::setenv("QUORBIT_DPI", "96", 1);
    ok = ui::initialize() && res::load(QUORBIT_BIN_DIR "/QuorbitRes.rcc") && InstallWindowLayer();
    service = std::make_unique<quorbit::service::test::ServiceProcess>();
    ok = ok && service->running();
    if (ok) load();
  }
  ~Fixture() {
    host.list = nullptr;
    if (host.window()) ui::destroyWindow(host.window());
    list.reset();
    service.reset();
    fs::remove_all(folder);
  }

  void load() {
    hooks = std::make_unique<Hooks>(text::fromUtf8(service->url("")));
    client.setHooks(hooks.get());
    ok = client.createCacheDirectory() == S_OK &&
         client.setCredentials(u"demo", text::fromUtf8(service->password())) == S_OK &&
         client.buildMention() == S_OK;
    list = std::make_unique<TimelineList>(client, settings, host);
    host.list = list.get();
    ok = ok && list->ApplyDisplaySettings(false) == S_OK && host.CreateTopLevel(u"Rows") &&
         list->CreateList(host.window(), 650) == S_OK &&
         list->startLoad(&tweets, true, false) == S_OK;
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (ok && list->workersRunning() && Clock::now() < end) {
      ui::testing::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ui::testing::processEvents();
    ok = ok && list->ItemCount() >= kRowsOnScreen &&
         ui::listview::itemRect(list->window(), 0, ui::listview::LVIR_BOUNDS, row);
    for (int i = 0; ok && i < kRowsOnScreen; ++i) bare.push_back(bareRow(i));
  }

  BareRow bareRow(int index) {
    const auto entry = list->RowEntry(static_cast<std::size_t>(index));
    BareRow out;
    out.name = toQt(entry->name());
    out.age = QStringLiteral("5 min ago");
    out.text = toQt(entry->text());
    const int side = AvatarList::AvatarSide();
    QPixmap source(toQt(entry->avatarPath()));
    if (source.isNull()) source = QPixmap(side, side), source.fill(Qt::gray);
    out.picture = QPixmap(side, side);
    out.picture.fill(Qt::white);
    QPainter painter(&out.picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(0, 0, side, side, 5, 5);
    painter.setClipPath(rounded);
    painter.drawPixmap(0, 0, source.scaled(side, side));
    return out;
  }

  bool ok = false;
  fs::path folder;
  std::unique_ptr<quorbit::service::test::ServiceProcess> service;
  std::unique_ptr<Hooks> hooks;
  ServiceClient client{{std::chrono::milliseconds(5000), std::chrono::seconds(5)}};
  Settings settings;
  TimelineStore tweets{TimelineKind::Tweets, &client};
  Host host;
  std::unique_ptr<TimelineList> list;
  Rect row;
  std::vector<BareRow> bare;
};

Fixture& fixture() {
  static Fixture instance;
  return instance;
}

void drawOurs(Fixture& f, ui::ImageSurface& surface) {
  for (int i = 0; i < kRowsOnScreen; ++i) {
    DrawItemRecord record;
    record.controlId = 650;
    record.itemId = i;
    record.dc = &surface.dc();
    record.rect = Rect{f.row.left, f.row.top + i * f.row.height(), f.row.right,
                       f.row.bottom + i * f.row.height()};
    record.itemData = f.list->GetItemRecord(i);
    f.list->DrawItem(record);
  }
}

void drawBare(Fixture& f, QImage& image) {
  QPainter painter(&image);
  const QFont bold = [] {
    QFont font;
    font.setBold(true);
    return font;
  }();
  const QFont plain;
  const QFontMetrics boldMetrics(bold);
  const int side = AvatarList::AvatarSide();
  const int height = f.row.height();
  for (int i = 0; i < kRowsOnScreen; ++i) {
    const BareRow& r = f.bare[static_cast<std::size_t>(i)];
    const int top = i * height;
    painter.fillRect(0, top, image.width(), height - 1, Qt::white);
    painter.setFont(bold);
    const QRect header(3 + side + 5, top, image.width() - side - 11, boldMetrics.height());
    painter.setPen(Qt::darkGreen);
    painter.drawText(header, Qt::AlignRight | Qt::TextSingleLine, r.age);
    painter.setPen(Qt::black);
    painter.drawText(header, Qt::TextSingleLine,
                     boldMetrics.elidedText(r.name, Qt::ElideRight, header.width() / 2));
    painter.setFont(plain);
    painter.drawText(
        QRect(header.left(), header.bottom(), header.width(), height - header.height()),
        Qt::TextWordWrap, r.text);
    painter.drawPixmap(3, top + 3, r.picture);
    painter.setPen(Qt::lightGray);
    painter.drawLine(0, top + height - 1, image.width(), top + height - 1);
  }
}

void BM_RowsAgainstBareQPainter(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok) {
    state.SkipWithError("the list could not be loaded from the local service");
    return;
  }
  const int width = f.row.width();
  const int height = f.row.height() * kRowsOnScreen;
  ui::ImageSurface surface(width, height, 0xFFFFFF);
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  std::vector<double> ours, bare, ratio;
  bool oursFirst = true;
  for (auto _ : state) {
    double mine = 0, anchor = 0;
    const auto timeOurs = [&] {
      const auto start = Clock::now();
      drawOurs(f, surface);
      mine = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    const auto timeBare = [&] {
      const auto start = Clock::now();
      drawBare(f, image);
      anchor = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    bench::takeTurns(oursFirst, timeOurs, timeBare);
    ours.push_back(mine);
    bare.push_back(anchor);
    ratio.push_back(mine / anchor);
  }
  state.counters["ours_us"] = bench::median(ours);
  state.counters["bare_us"] = bench::median(bare);
  state.counters["ratio"] = bench::median(ratio);
}
BENCHMARK(BM_RowsAgainstBareQPainter)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
