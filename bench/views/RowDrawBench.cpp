// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the visible rows of the friends timeline (pictures fetched, as after a load) through the
// timeline list, against a bare QPainter list that draws the same texts and pictures from values
// it keeps ready (QStrings, a rounded QPixmap per row). Each iteration draws one screen of rows
// both ways onto surfaces of the same size, alternating which goes first; the counters give the
// medians and the median of the pairs' ratios.
//
// A second figure scrolls through 20,000 rows one step at a time, each step painted before the
// next: the list control against a bare QAbstractScrollArea that blits and paints the same rows
// from the same values; each draws row i from the loaded entry i modulo their count.
//
//   bench_rows --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPaintEvent>
#include <QScrollBar>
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
  std::int32_t timelineCount() const override { return 200; }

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
    service = std::make_unique<quorbit::service::test::ServiceProcess>(
        std::vector<std::string>{"--statuses", "400"});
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
    for (int i = 0; ok && i < list->ItemCount(); ++i) bare.push_back(bareRow(i));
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

// One row of the bare list, at top.
void drawBareRow(QPainter& painter, const BareRow& r, int top, int width, int height) {
  static const QFont bold = [] {
    QFont font;
    font.setBold(true);
    return font;
  }();
  static const QFont plain;
  const QFontMetrics boldMetrics(bold);
  const int side = AvatarList::AvatarSide();
  painter.fillRect(0, top, width, height - 1, Qt::white);
  painter.setFont(bold);
  const QRect header(3 + side + 5, top, width - side - 11, boldMetrics.height());
  painter.setPen(Qt::darkGreen);
  painter.drawText(header, Qt::AlignRight | Qt::TextSingleLine, r.age);
  painter.setPen(Qt::black);
  painter.drawText(header, Qt::TextSingleLine,
                   boldMetrics.elidedText(r.name, Qt::ElideRight, header.width() / 2));
  painter.setFont(plain);
  painter.drawText(QRect(header.left(), header.bottom(), header.width(), height - header.height()),
                   Qt::TextWordWrap, r.text);
  painter.drawPixmap(3, top + 3, r.picture);
  painter.setPen(Qt::lightGray);
  painter.drawLine(0, top + height - 1, width, top + height - 1);
}

void drawBare(Fixture& f, QImage& image) {
  QPainter painter(&image);
  for (int i = 0; i < kRowsOnScreen; ++i) {
    drawBareRow(painter, f.bare[static_cast<std::size_t>(i)], i * f.row.height(), image.width(),
                f.row.height());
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

constexpr int kScrollRows = 20000;
Fixture* scrollFixture = nullptr;

// The list control's parent: row i is drawn as the loaded entry i modulo their count.
LResult scrollHostProcedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
  Fixture& f = *scrollFixture;
  if (message == WM_MEASUREITEM) {
    reinterpret_cast<MeasureItemRecord*>(lParam)->itemHeight = f.row.height();
    return 1;
  }
  if (message == WM_DRAWITEM) {
    DrawItemRecord record = *reinterpret_cast<DrawItemRecord*>(lParam);
    record.itemId %= f.list->ItemCount();
    record.itemData = f.list->GetItemRecord(record.itemId);
    f.list->DrawItem(record);
    return 1;
  }
  return ui::defaultWindowProc(window, message, wParam, lParam);
}

// The bare list: blits on a scroll and paints the rows in the area asked for.
class BareList : public QAbstractScrollArea {
 public:
  BareList(Fixture& f, int rows) : f_(f), rows_(rows) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
  }
  void layOut() {
    verticalScrollBar()->setRange(0, rows_ * f_.row.height() - viewport()->height());
  }

 protected:
  void scrollContentsBy(int dx, int dy) override { viewport()->scroll(dx, dy); }
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(viewport());
    const int h = f_.row.height();
    const int offset = verticalScrollBar()->value();
    const QRect area = event->rect();
    const int last = std::min(rows_ - 1, (offset + area.bottom()) / h);
    for (int row = (offset + area.top()) / h; row <= last; ++row) {
      drawBareRow(painter, f_.bare[static_cast<std::size_t>(row) % f_.bare.size()],
                  row * h - offset, viewport()->width(), h);
    }
  }

 private:
  Fixture& f_;
  int rows_;
};

void BM_ScrollStepAgainstBareList(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok || f.bare.empty()) {
    state.SkipWithError("the list could not be loaded from the local service");
    return;
  }
  scrollFixture = &f;
  const int width = f.row.width();
  const int height = f.row.height() * kRowsOnScreen;
  WindowHandle top = ui::createWindow(u"Scroll", scrollHostProcedure, nullptr);
  ui::moveWindow(top, Rect{0, 0, width, height});
  WindowHandle list =
      ui::createControl(top, ui::ControlKind::ListView, 651, Rect{0, 0, width, height}, 0);
  for (int i = 0; i < kScrollRows; ++i) ui::listview::insertItem(list, i, u"", 0);
  ui::show(top, true);
  BareList bare(f, kScrollRows);
  bare.resize(width, height);
  bare.show();
  bare.layOut();
  QApplication::processEvents();
  std::vector<double> ours, anchor, ratio;
  bool oursFirst = true;
  int step = 0;
  for (auto _ : state) {
    ++step;
    double mine = 0, theirs = 0;
    const auto timeOurs = [&] {
      const auto start = Clock::now();
      ui::listview::ensureVisible(list, kRowsOnScreen - 1 + step, false);
      QApplication::processEvents();
      mine = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    const auto timeBare = [&] {
      const auto start = Clock::now();
      bare.verticalScrollBar()->setValue(step * f.row.height());
      QApplication::processEvents();
      theirs = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    bench::takeTurns(oursFirst, timeOurs, timeBare);
    ours.push_back(mine);
    anchor.push_back(theirs);
    ratio.push_back(mine / theirs);
  }
  state.counters["ours_us"] = bench::median(ours);
  state.counters["bare_us"] = bench::median(anchor);
  state.counters["ratio"] = bench::median(ratio);
  ui::destroyWindow(top);
}
BENCHMARK(BM_ScrollStepAgainstBareList)->Iterations(150)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
