// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML view over QTextBrowser. It never follows a link by itself: a tap on a link becomes the
// hot-spot notification to the parent, which decides what to do with the address. Pictures on the
// web are fetched by worker threads and added to the page as they arrive.
#include "Platform/ui/HtmlView.h"

#include <QFile>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "Platform/http/Internet.h"
#include "Platform/http/UrlDownload.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/LayerState.h"
#include "Platform/ui/WindowRecord.h"

namespace ui::detail {
namespace {

// An image larger than this is left out rather than decoded; its download stops as soon as its
// bytes pass it.
constexpr qint64 kMaxImageBytes = 4 * 1024 * 1024;

std::string downloadImage(std::u16string_view address) {
  static const std::shared_ptr<http::Internet> internet = http::Internet::open(u"Quorbit");
  QTemporaryDir folder;
  if (!internet || !folder.isValid()) return {};
  const QString path = folder.filePath("image");
  if (FAILED(http::downloadUrlToFile(internet, address, fromQt(path), kMaxImageBytes))) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxImageBytes) return {};
  return file.readAll().toStdString();
}

html::ImageLoader& imageLoader() { return layer().imageLoader; }

// Qt's parser keeps character references in attribute values as written; a browser decodes them,
// so a picture address written with "&amp;" between its query's parameters is fetched as meant.
QString withReferencesDecoded(QString address) {
  static const std::pair<const char*, const char*> kReferences[] = {
      {"&lt;", "<"},    {"&gt;", ">"},   {"&#39;", "'"}, {"&apos;", "'"},
      {"&quot;", "\""}, {"&#34;", "\""}, {"&amp;", "&"}};
  for (const auto& [reference, character] : kReferences) {
    address.replace(QLatin1String(reference), QLatin1String(character));
  }
  return address;
}

class HtmlViewWidget : public QTextBrowser {
 public:
  explicit HtmlViewWidget(PlatformWindow* window) : window_(window) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    // Keyboard activation of a link arrives here; taps are taken in mouseReleaseEvent so that the
    // address is the one written in the page.
    connect(this, &QTextBrowser::anchorClicked,
            [this](const QUrl& url) { hotSpot(url.toString()); });
  }

  ~HtmlViewWidget() override {
    for (std::thread& fetch : fetches_) fetch.join();
  }

  QString pending;

  void hotSpot(const QString& target) {
    const std::u16string address = fromQt(target);
    HotSpotNotify notice;
    notice.header = NotifyHeader{window_, window_->id, NM_HOTSPOT};
    notice.target = address;
    deliver(owner(window_), WM_NOTIFY, static_cast<WParam>(window_->id),
            reinterpret_cast<LParam>(&notice));
  }

  bool hasImage(const QUrl& address) const { return arrived_.count(address.toString()) > 0; }

  void showPage() { setHtml(pending); }

  bool fit() const { return fit_; }

  void setFit(bool fit) {
    if (fit == fit_) return;
    fit_ = fit;
    // A fitted page never needs them, and scroll bars that came and went would change the room
    // the pictures are fitted to.
    const Qt::ScrollBarPolicy policy = fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
    if (!arrived_.empty()) layOutAgain();
  }

  // The size the document shows the picture at, as drawn (the image it holds for the page).
  QSize shownSize(const QUrl& address) const {
    const auto name = names_.find(address.toString());
    if (name == names_.end() || !arrived_.count(address.toString())) return {};
    const QImage image =
        document()->resource(QTextDocument::ImageResource, name->second).value<QImage>();
    return image.isNull() ? QSize() : image.deviceIndependentSize().toSize();
  }

  QSize overflow() const {
    const QSize page = document()->size().toSize();
    const QSize room = viewport()->size();
    return {std::max(0, page.width() - room.width()), std::max(0, page.height() - room.height())};
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    const QString target = anchorAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && !target.isEmpty()) {
      hotSpot(target);
      return;
    }
    QTextBrowser::mouseReleaseEvent(event);
  }

  void resizeEvent(QResizeEvent* event) override {
    QTextBrowser::resizeEvent(event);
    if (fit_ && !arrived_.empty() && event->size() != event->oldSize()) layOutAgain();
  }

  QVariant loadResource(int type, const QUrl& name) override {
    if (type != QTextDocument::ImageResource) return QVariant();
    const QString scheme = name.scheme().toLower();
    if (scheme == "http" || scheme == "https") {
      const QString address = QUrl(withReferencesDecoded(name.toString())).toString();
      names_[address] = name;
      auto found = arrived_.find(address);
      if (found != arrived_.end()) return fit_ ? fitted(found->second) : found->second;
      fetch(address);
      return QVariant();
    }
    if (scheme == "file" || scheme.isEmpty()) return QTextBrowser::loadResource(type, name);
    return QVariant();
  }

 private:
  void fetch(const QString& key) {
    if (!requested_.insert(key).second) return;
    html::ImageLoader loader = imageLoader() ? imageLoader() : html::ImageLoader(downloadImage);
    PlatformWindow* window = window_;
    fetches_.emplace_back([this, window, loader, key] {
      auto bytes = std::make_shared<std::string>(loader(fromQt(key)));
      if (bytes->empty() || bytes->size() > static_cast<std::size_t>(kMaxImageBytes)) return;
      // Back on the user-interface thread, if the view is still there.
      postToUiThread([this, window, bytes, key] {
        if (!isLive(window) || window->widget != this) return;
        QImage image;
        if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes->data()),
                                static_cast<int>(bytes->size()))) {
          return;
        }
        arrived_.emplace(key, image);
        layOutAgain();  // with the picture's real size
      });
    });
  }

  // The page built afresh, which asks for its pictures again, at the place it was scrolled to.
  void layOutAgain() {
    const int across = horizontalScrollBar()->value();
    const int down = verticalScrollBar()->value();
    showPage();
    horizontalScrollBar()->setValue(across);
    verticalScrollBar()->setValue(down);
  }

  // The room a picture has in the view: the view less the page's margins and the line's descent
  // below a picture that stands on the text's baseline.
  QSize pictureRoom() const {
    const int margin = static_cast<int>(std::ceil(document()->documentMargin()));
    const QSize view = viewport()->size();
    return {std::max(1, view.width() - 2 * margin),
            std::max(1, view.height() - 2 * margin - fontMetrics().descent() - 1)};
  }

  // image as large as fits the view, never larger than it is; drawn smoothly from the screen's
  // device pixels so that it stays sharp on a scaled screen.
  QImage fitted(const QImage& image) const {
    const QSize room = pictureRoom();
    if (image.width() <= room.width() && image.height() <= room.height()) return image;
    const QSize shown = image.size().scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(shown) * ratio).toSize().boundedTo(image.size());
    QImage scaled = image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(static_cast<qreal>(scaled.width()) / shown.width());
    return scaled;
  }

  PlatformWindow* window_;
  std::set<QString> requested_;
  std::map<QString, QImage> arrived_;
  // The name the page asks for each picture by, as it is written there.
  std::map<QString, QUrl> names_;
  bool fit_ = false;
  std::vector<std::thread> fetches_;
};

HtmlViewWidget* viewOf(WindowHandle window) {
  if (!isLive(window) || window->kind != ControlKind::Html) return nullptr;
  return static_cast<HtmlViewWidget*>(window->widget.data());
}

}  // namespace

QWidget* makeHtmlView(PlatformWindow* window) { return new HtmlViewWidget(window); }

bool tapHtmlLink(PlatformWindow* window, const QString& target) {
  HtmlViewWidget* widget = viewOf(window);
  if (!widget) return false;
  for (QTextBlock block = widget->document()->begin(); block.isValid(); block = block.next()) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      if (fragment.fragment().charFormat().anchorHref() == target) {
        widget->hotSpot(target);
        return true;
      }
    }
  }
  return false;
}

}  // namespace ui::detail

namespace ui::html {
using namespace ui::detail;

void clear(WindowHandle view) {
  onUi([&] {
    if (HtmlViewWidget* widget = viewOf(view)) {
      widget->pending.clear();
      widget->clear();
    }
  });
}

void addText(WindowHandle view, std::u16string_view html) {
  onUi([&] {
    if (HtmlViewWidget* widget = viewOf(view)) widget->pending += toQt(html);
  });
}

void endOfSource(WindowHandle view) {
  onUi([&] {
    if (HtmlViewWidget* widget = viewOf(view)) widget->showPage();
  });
}

std::u16string plainText(WindowHandle view) {
  return onUi([&]() -> std::u16string {
    HtmlViewWidget* widget = viewOf(view);
    return widget ? fromQt(widget->toPlainText()) : std::u16string();
  });
}

bool hasImage(WindowHandle view, std::u16string_view address) {
  return onUi([&] {
    HtmlViewWidget* widget = viewOf(view);
    return widget && widget->hasImage(QUrl(toQt(address)));
  });
}

void setPicturesFit(WindowHandle view, bool fit) {
  onUi([&] {
    if (HtmlViewWidget* widget = viewOf(view)) widget->setFit(fit);
  });
}

bool picturesFit(WindowHandle view) {
  return onUi([&] {
    HtmlViewWidget* widget = viewOf(view);
    return widget && widget->fit();
  });
}

Size shownImageSize(WindowHandle view, std::u16string_view address) {
  return onUi([&] {
    HtmlViewWidget* widget = viewOf(view);
    const QSize size = widget ? widget->shownSize(QUrl(toQt(address))) : QSize();
    return Size{std::max(size.width(), 0), std::max(size.height(), 0)};
  });
}

Size pageOverflow(WindowHandle view) {
  return onUi([&] {
    HtmlViewWidget* widget = viewOf(view);
    const QSize size = widget ? widget->overflow() : QSize();
    return Size{size.width(), size.height()};
  });
}

void setImageLoader(ImageLoader loader) {
  onUi([&] {
    if (initialize()) imageLoader() = std::move(loader);
  });
}

}  // namespace ui::html
