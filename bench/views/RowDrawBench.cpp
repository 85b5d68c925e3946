// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the visible rows of the friends timeline (pictures fetched, as after a load) through the
// timeline list, against a bare QPainter list that draws the same texts and pictures from values
// it keeps ready (QStrings, a rounded QPixmap per row). Each iteration draws one screen of rows
// both ways onto surfaces of the same size, alternating which goes first; the counters give the
// medians and the median of the pairs' ratios.
//
// The same screen drawn with texts neither side has drawn before: each pass gives the six rows a
// fresh set of distinct texts (outside the timing), so no cache of laid-out or cut text helps.
//
// A scroll figure goes through 20,000 rows one step at a time, each step painted before the
// next: the list control against a bare QAbstractScrollArea that blits and paints the same rows
// from the same values; each draws row i from the loaded entry i modulo their count, with the
// entries' own texts ("repeat", seen again every couple of hundred rows) or with a text of its
// own for every one of the 20,000 rows ("unseen").
//
// The fill figures insert 2,000 and 20,000 rows one at a time into an empty list control, as a
// refresh fills the timeline, against a bare scroll area that appends to its vector of rows and
// sets its scroll range. The list's interface for screen readers exists, as it does once a window
// is shown. Per-row times that stay flat from 2,000 to 20,000 rows show the fill is linear.
//
// The avatar-walk figure is a 20,000-row refresh with every profile picture already in the cache:
// fresh records for the rows (as a parse makes them, with no picture path yet), the list filled
// with them one row at a time, and then the avatar worker's walk over the rows, which finds each
// picture in the cache and has its row redrawn on the user-interface thread, as the list's own
// rows do. "walk_share" is the walk's part of the fill and the walk together; the fetch and parse
// of the answer, which a real refresh also spends, are left out, so the real share is smaller.
//
//   bench_rows --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QPaintEvent>
#include <QScrollBar>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Exe/net/AvatarFetch.h"
#include "Exe/net/AvatarWorker.h"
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
#include "Platform/ui/WindowRecord.h"
#include "Shared/settings/Settings.h"
#include "Shared/ui/WindowBase.h"
#include "Shared/ui/WindowLayer.h"
#include "bench/support/PairedRuns.h"
#include "tests/Service/ServiceHarness.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
// Used as the minimum item count in load, the number of bare rows kept, the loop bound of both
// drawing functions and the factor for the surface height, so changing it here changes both sides
// of the comparison together.
constexpr int kRowsOnScreen = 6;

class Hooks : public ServiceClientHooks {
 public:
  explicit Hooks(std::u16string base) : base_(std::move(base)) {}
  std::u16string apiBase() const override { return base_; }
  std::int32_t timelineCount() const override { return 200; }

 private:
  std::u16string base_;
};

// The parent window the list needs. It passes its messages on to the list while the pointer is set
// and answers 0 while it is null, which is the case before load sets it and again during teardown.
// The remaining overrides do nothing and report success, or no action, because drawing needs none
// of them.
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

// Reads the UTF-16 units as QChar, which has the same size, and copies them, so the QString stays
// valid after the source text is gone.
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

  // Prepares a row so that drawBare has no conversion, scaling or clipping left to do. The age is
  // a fixed text, the same for each row.
  BareRow bareRow(int index) {
    const auto entry = list->RowEntry(static_cast<std::size_t>(index));
    BareRow out;
    out.name = toQt(entry->name());
    out.age = QStringLiteral("5 min ago");
    out.text = toQt(entry->text());
    const int side = AvatarList::AvatarSide();
    QPixmap source(toQt(entry->avatarPath()));
    // A picture that cannot be read becomes a grey square, so the bare row still draws a pixmap of
    // the same size.
    if (source.isNull()) source = QPixmap(side, side), source.fill(Qt::gray);
    out.picture = QPixmap(side, side);
    // White matches the row background in drawBare, so the corners outside the rounded clip blend
    // in.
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
  // Takes the client's address, so it has to stay declared after client: members are destroyed in
  // reverse order, and the store goes first.
  TimelineStore tweets{TimelineKind::Tweets, &client};
  Host host;
  std::unique_ptr<TimelineList> list;
  Rect row;
  std::vector<BareRow> bare;
};

// Built on the first call and kept until the program ends, so starting the service and loading the
// list happen once and outside the timed code.
Fixture& fixture() {
  static Fixture instance;
  return instance;
}

// Calls the list's own DrawItem with a hand-built record for each row, so no window has to
// repaint. The rectangles are shifted copies of row 0: with a top of 0 and a height of 60, row 2
// covers 120 to 180.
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
  // Both surfaces are created once before the loop, so their allocation is not timed.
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
    // Above 1 means that the timeline list took longer than the bare one in this pair.
    ratio.push_back(mine / anchor);
  }
  state.counters["ours_us"] = bench::median(ours);
  state.counters["bare_us"] = bench::median(bare);
  state.counters["ratio"] = bench::median(ratio);
}
// An even, fixed number of iterations lets each side go first in 150 of the 300 pairs.
BENCHMARK(BM_RowsAgainstBareQPainter)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_UnseenRowsAgainstBareQPainter(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok) {
    state.SkipWithError("the list could not be loaded from the local service");
    return;
  }
  const int width = f.row.width();
  const int height = f.row.height() * kRowsOnScreen;
  ui::ImageSurface surface(width, height, 0xFFFFFF);
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  std::vector<std::u16string> original;
  for (int i = 0; i < kRowsOnScreen; ++i) original.push_back(f.list->RowEntry(i)->text());
  std::vector<double> ours, bare, ratio;
  bool oursFirst = true;
  long serial = 0;
  for (auto _ : state) {
    for (int i = 0; i < kRowsOnScreen; ++i) {
      const std::u16string fresh =
          u"#" + text::fromUtf8(std::to_string(++serial)) + u" " + original[i];
      f.list->RowEntry(i)->setText(fresh);
      f.bare[static_cast<std::size_t>(i)].text = toQt(fresh);
    }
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
  for (int i = 0; i < kRowsOnScreen; ++i) {
    f.list->RowEntry(i)->setText(original[i]);
    f.bare[static_cast<std::size_t>(i)].text = toQt(original[i]);
  }
  state.counters["ours_us"] = bench::median(ours);
  state.counters["bare_us"] = bench::median(bare);
  state.counters["ratio"] = bench::median(ratio);
}
BENCHMARK(BM_UnseenRowsAgainstBareQPainter)->Iterations(300)->Unit(benchmark::kMicrosecond);

constexpr int kScrollRows = 20000;
Fixture* scrollFixture = nullptr;
// One text per scrolled row when the rows are all unseen; empty when they repeat the entries'.
std::vector<std::u16string> scrollTexts;
std::vector<QString> scrollQtTexts;

// The list control's parent: row i is drawn as the loaded entry i modulo their count.
LResult scrollHostProcedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
  Fixture& f = *scrollFixture;
  if (message == WM_MEASUREITEM) {
    reinterpret_cast<MeasureItemRecord*>(lParam)->itemHeight = f.row.height();
    return 1;
  }
  if (message == WM_DRAWITEM) {
    DrawItemRecord record = *reinterpret_cast<DrawItemRecord*>(lParam);
    const int row = record.itemId;
    record.itemId %= f.list->ItemCount();
    record.itemData = f.list->GetItemRecord(record.itemId);
    if (!scrollTexts.empty()) f.list->RowEntry(record.itemId)->setText(scrollTexts[row]);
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
      BareRow& values = f_.bare[static_cast<std::size_t>(row) % f_.bare.size()];
      if (!scrollQtTexts.empty()) values.text = scrollQtTexts[row];
      drawBareRow(painter, values, row * h - offset, viewport()->width(), h);
    }
  }

 private:
  Fixture& f_;
  int rows_;
};

void BM_ScrollStepAgainstBareList(benchmark::State& state, bool unseen) {
  Fixture& f = fixture();
  if (!f.ok || f.bare.empty()) {
    state.SkipWithError("the list could not be loaded from the local service");
    return;
  }
  scrollFixture = &f;
  std::vector<std::u16string> original;
  for (int i = 0; i < f.list->ItemCount(); ++i) original.push_back(f.list->RowEntry(i)->text());
  if (unseen) {
    for (int row = 0; row < kScrollRows; ++row) {
      scrollTexts.push_back(u"#" + text::fromUtf8(std::to_string(row)) + u" " +
                            original[static_cast<std::size_t>(row) % original.size()]);
      scrollQtTexts.push_back(toQt(scrollTexts.back()));
    }
  }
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
  scrollTexts.clear();
  scrollQtTexts.clear();
  for (std::size_t i = 0; i < original.size(); ++i) {
    f.list->RowEntry(i)->setText(original[i]);
    f.bare[i].text = toQt(original[i]);
  }
}
BENCHMARK_CAPTURE(BM_ScrollStepAgainstBareList, repeat, false)
    ->Iterations(150)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScrollStepAgainstBareList, unseen, true)
    ->Iterations(150)
    ->Unit(benchmark::kMicrosecond);

// A bare list's fill: a vector of rows and the scroll range they need.
class BareFill : public QAbstractScrollArea {
 public:
  void append(const QString& text, LParam data) {
    rows_.push_back({text, data});
    verticalScrollBar()->setRange(0, static_cast<int>(rows_.size()) * 40 - viewport()->height());
    viewport()->update();
  }

 private:
  std::vector<std::pair<QString, LParam>> rows_;
};

LResult fillHostProcedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
  if (message == WM_MEASUREITEM) {
    reinterpret_cast<MeasureItemRecord*>(lParam)->itemHeight = 40;
    return 1;
  }
  if (message == WM_DRAWITEM) return 1;
  return ui::defaultWindowProc(window, message, wParam, lParam);
}

void BM_FillAgainstBareList(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  if (!fixture().ok) {
    state.SkipWithError("the window layer did not start");
    return;
  }
  std::vector<double> ours, anchor, ratio;
  bool oursFirst = true;
  for (auto _ : state) {
    WindowHandle top = ui::createWindow(u"Fill", fillHostProcedure, nullptr);
    ui::moveWindow(top, Rect{0, 0, 400, 240});
    WindowHandle list =
        ui::createControl(top, ui::ControlKind::ListView, 652, Rect{0, 0, 400, 240}, 0);
    ui::show(top, true);
    BareFill bare;
    bare.resize(400, 240);
    bare.show();
    QApplication::processEvents();
    // The list's interface for a reader exists, as it does once the window has been shown.
    QAccessible::queryAccessibleInterface(list->widget.data());
    double mine = 0, theirs = 0;
    const auto timeOurs = [&] {
      const auto start = Clock::now();
      for (int i = 0; i < rows; ++i) ui::listview::insertItem(list, i, u"", i + 1);
      QApplication::processEvents();
      mine = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    const auto timeBare = [&] {
      const QString empty;
      const auto start = Clock::now();
      for (int i = 0; i < rows; ++i) bare.append(empty, i + 1);
      QApplication::processEvents();
      theirs = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    bench::takeTurns(oursFirst, timeOurs, timeBare);
    ours.push_back(mine / rows);
    anchor.push_back(theirs / rows);
    ratio.push_back(mine / theirs);
    ui::destroyWindow(top);
  }
  state.counters["ours_us_per_row"] = bench::median(ours);
  state.counters["bare_us_per_row"] = bench::median(anchor);
  state.counters["ratio"] = bench::median(ratio);
}
BENCHMARK(BM_FillAgainstBareList)
    ->Arg(2000)
    ->Arg(20000)
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

// The worker's view of the bench's list, as the timeline list's: every call on the user-interface
// thread.
class WalkRows : public AvatarRows {
 public:
  WalkRows(WindowHandle list, const std::vector<std::shared_ptr<UserItem>>& users)
      : list_(list), users_(users) {}
  std::vector<std::shared_ptr<UserItem>> users() override {
    std::vector<std::shared_ptr<UserItem>> out;
    ui::runOnUiThread([&] {
      const int count = ui::listview::itemCount(list_);
      out.reserve(static_cast<std::size_t>(count));
      for (int row = 0; row < count; ++row) {
        out.push_back(users_[static_cast<std::size_t>(ui::listview::itemData(list_, row)) - 1]);
      }
    });
    return out;
  }
  void redrawRows(const std::vector<ArrivedRow>& rows) override {
    ui::runOnUiThread([&] {
      for (const ArrivedRow& arrived : rows) {
        arrived.user->useAvatarPath([](const std::u16string&) {});
        const int row = static_cast<int>(arrived.row);
        ui::listview::redrawItems(list_, row, row);
      }
    });
  }
  void paintNow() override {
    ui::runOnUiThread([&] { ui::invalidate(list_); });
  }

 private:
  WindowHandle list_;
  const std::vector<std::shared_ptr<UserItem>>& users_;
};

void BM_CachedAvatarWalkShare(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok || f.list->RowEntry(0)->avatarPath().empty()) {
    state.SkipWithError("the list and its pictures could not be loaded from the local service");
    return;
  }
  scrollFixture = &f;
  std::vector<double> fill, walk, share;
  for (auto _ : state) {
    // The records a parse of a 20,000-status answer makes: no picture path yet.
    std::vector<std::shared_ptr<UserItem>> users;
    for (int row = 0; row < kScrollRows; ++row) {
      const auto entry = f.list->RowEntry(static_cast<std::size_t>(row % f.list->ItemCount()));
      auto user = std::make_shared<UserItem>();
      user->setScreenName(entry->screenName().c_str());
      user->setName(entry->name().c_str());
      user->setProfileImageUrl(entry->profileImageUrl().c_str());
      users.push_back(std::move(user));
    }
    WindowHandle top = ui::createWindow(u"Walk", scrollHostProcedure, nullptr);
    ui::moveWindow(top, Rect{0, 0, f.row.width(), f.row.height() * kRowsOnScreen});
    WindowHandle list = ui::createControl(top, ui::ControlKind::ListView, 653,
                                          Rect{0, 0, f.row.width(), f.row.height() * 6}, 0);
    ui::show(top, true);
    QApplication::processEvents();
    const auto start = Clock::now();
    for (int row = 0; row < kScrollRows; ++row) ui::listview::insertItem(list, row, u"", row + 1);
    QApplication::processEvents();
    const auto filled = Clock::now();
    std::atomic<bool> ended{false};
    AvatarWorker worker([&f](UserItem& user) { return fetchAvatar(user, f.client); },
                        [&ended] {
                          ended.store(true);
                          ui::postToUiThread([] {});
                        });
    auto rows = std::make_shared<WalkRows>(list, users);
    if (FAILED(worker.start(rows, true)) ||
        !ui::pumpMessagesUntil([&] { return ended.load(); })) {
      state.SkipWithError("the walk did not run");
      ui::destroyWindow(top);
      break;
    }
    QApplication::processEvents();
    const auto walked = Clock::now();
    const double fillMs = std::chrono::duration<double, std::milli>(filled - start).count();
    const double walkMs = std::chrono::duration<double, std::milli>(walked - filled).count();
    fill.push_back(fillMs);
    walk.push_back(walkMs);
    share.push_back(walkMs / (fillMs + walkMs));
    ui::destroyWindow(top);
  }
  state.counters["fill_ms"] = bench::median(fill);
  state.counters["walk_ms"] = bench::median(walk);
  state.counters["walk_share"] = bench::median(share);
}
BENCHMARK(BM_CachedAvatarWalkShare)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
