// The Qt image plugin for ZO pictures: the handler that reads and paints a picture, and the
// plugin that offers it for the format "zo" and for devices that begin as a picture does.
#include "zo_image_plugin.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QVariant>
#include <QtGlobal>

#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "offscreen/image.h"
#include "offscreen/limits.h"

namespace {

const offscreen::Limits& limits() { return offscreen::kImageLimits; }

bool refuse(const std::string& why) {
  qWarning("zo image: %s", why.c_str());
  return false;
}

// Reads the device to its end, but never more than the limit: false when it holds more.
bool read_bounded(QIODevice* device, std::vector<uint8_t>* bytes) {
  char chunk[65536];
  for (;;) {
    const qint64 n = device->read(chunk, sizeof chunk);
    if (n < 0) return refuse("cannot read: " + device->errorString().toStdString());
    if (n == 0 && (!device->isSequential() || device->atEnd() || !device->waitForReadyRead(5000)))
      return true;
    if (uint64_t(bytes->size()) + uint64_t(n) > limits().bytes)
      return refuse("not read: " + offscreen::bound_text(offscreen::Bound::bytes, limits()));
    bytes->insert(bytes->end(), chunk, chunk + n);
  }
}

}  // namespace

bool ZoImageHandler::starts_picture(QIODevice* device) {
  if (!device) return false;
  const QByteArray start = device->peek(5);
  return offscreen::has_zo_magic(std::span<const uint8_t>(
      reinterpret_cast<const uint8_t*>(start.constData()), size_t(start.size())));
}

bool ZoImageHandler::canRead() const {
  if (!starts_picture(device())) return false;
  setFormat("zo");
  return true;
}

bool ZoImageHandler::read(QImage* image) {
  try {
    std::vector<uint8_t> bytes;
    if (!device() || !read_bounded(device(), &bytes)) return false;
    int width = offscreen::kNaturalWidth, height = offscreen::kNaturalHeight;
    if (scaled_size_.isValid() && !scaled_size_.isEmpty()) {
      width = scaled_size_.width();
      height = scaled_size_.height();
    }
    offscreen::Image painted;
    std::string why;
    if (offscreen::picture_image(bytes, width, height, limits(), &painted, &why) !=
        offscreen::ImageResult::painted)
      return refuse(why);
    QImage out(painted.width, painted.height, QImage::Format_RGB888);
    if (out.isNull())
      return refuse("no memory for a " + std::to_string(painted.width) + " x " +
                    std::to_string(painted.height) + " image");
    const size_t row = size_t(painted.width) * 3;
    for (int y = 0; y < painted.height; ++y)
      std::memcpy(out.scanLine(y), painted.rgb.data() + size_t(y) * row, row);
    *image = out;
    return true;
  } catch (const std::bad_alloc&) {
    return refuse("no memory for the picture");
  }
}

bool ZoImageHandler::supportsOption(ImageOption option) const {
  return option == Size || option == ScaledSize;
}

QVariant ZoImageHandler::option(ImageOption option) const {
  if (option == Size) return QSize(offscreen::kNaturalWidth, offscreen::kNaturalHeight);
  if (option == ScaledSize) return scaled_size_;
  return {};
}

void ZoImageHandler::setOption(ImageOption option, const QVariant& value) {
  if (option == ScaledSize) scaled_size_ = value.toSize();
}

QImageIOPlugin::Capabilities ZoImagePlugin::capabilities(QIODevice* device,
                                                         const QByteArray& format) const {
  if (format == "zo") return CanRead;
  if (!format.isEmpty() || !device || !device->isOpen()) return {};
  if (device->isReadable() && ZoImageHandler::starts_picture(device)) return CanRead;
  return {};
}

QImageIOHandler* ZoImagePlugin::create(QIODevice* device, const QByteArray& format) const {
  QImageIOHandler* handler = new ZoImageHandler;
  handler->setDevice(device);
  handler->setFormat(format.isEmpty() ? QByteArray("zo") : format);
  return handler;
}
