// The Qt image plugin for ZO pictures: the handler that reads and paints a picture, and the
// plugin that offers it for the format "zo" and for devices that begin as a picture does.
#include "zo_image_plugin.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QVariant>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "rorezivi.h"

namespace {

// The function-local static is filled on the first call, and C++ makes that safe across threads.
// Reading, opening, fitting and painting all use this one set.
const rorezivi_limits& limits() {
  static const rorezivi_limits image_limits = rorezivi_image_limits();
  return image_limits;
}

// Gives false so that a caller can log the reason and fail in a single return statement.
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
    // Zero bytes end a random-access device, but a sequential one may only be waiting for data, so
    // it gets up to 5 seconds. If data comes, the empty insert below does nothing and the loop
    // reads again; if the wait fails, what was collected counts as the whole.
    if (n == 0 && (!device->isSequential() || device->atEnd() || !device->waitForReadyRead(5000)))
      return true;
    // Checked before the insert, so the vector never grows past the limit; exactly the limit is
    // still accepted.
    if (uint64_t(bytes->size()) + uint64_t(n) > limits().bytes)
      return refuse("not read: longer than " + std::to_string(limits().bytes) + " bytes");
    bytes->insert(bytes->end(), chunk, chunk + n);
  }
}

}  // namespace

bool ZoImageHandler::starts_picture(QIODevice* device) {
  if (!device) return false;
  // Peeking leaves the bytes in the device for read(). A shorter device gives fewer than 5, hence
  // the real size is passed on.
  const QByteArray start = device->peek(5);
  return rorezivi_is_zo(start.constData(), size_t(start.size())) != 0;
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
    int width = ROREZIVI_IMAGE_WIDTH, height = ROREZIVI_IMAGE_HEIGHT;
    // A size with a zero or negative side, such as 0 x 480, leaves the natural size in place.
    if (scaled_size_.isValid() && !scaled_size_.isEmpty()) {
      width = scaled_size_.width();
      height = scaled_size_.height();
    }
    rorezivi_error why{};
    rorezivi_picture* picture = nullptr;
    if (rorezivi_open_bytes(bytes.data(), bytes.size(), &limits(), &picture, &why) != ROREZIVI_OK)
      return refuse(why.message);
    // Closes the picture however the read ends.
    const std::unique_ptr<rorezivi_picture, void (*)(rorezivi_picture*)> hold(picture,
                                                                              rorezivi_close);
    // The fit rewrites its arguments, so it works on copies: the image takes the fitted size,
    // while the painter and the message get the size asked for.
    int image_width = width, image_height = height;
    if (!rorezivi_image_fit(&image_width, &image_height, &limits()))
      return refuse("no image of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels");
    QImage out(image_width, image_height, QImage::Format_RGB888);
    if (out.isNull())
      return refuse("no memory for a " + std::to_string(image_width) + " x " +
                    std::to_string(image_height) + " image");
    // The stride must come from the image, as QImage pads rows to 4 bytes: 641 pixels take 1923
    // bytes but 1924 per row. The caller's image is assigned only after painting succeeds.
    if (rorezivi_render_image(picture, width, height, &limits(), out.bits(),
                              size_t(out.bytesPerLine()), size_t(out.sizeInBytes()),
                              &why) != ROREZIVI_OK)
      return refuse(why.message);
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
  if (option == Size) return QSize(ROREZIVI_IMAGE_WIDTH, ROREZIVI_IMAGE_HEIGHT);
  if (option == ScaledSize) return scaled_size_;
  return {};
}

void ZoImageHandler::setOption(ImageOption option, const QVariant& value) {
  // A value that holds no size becomes an invalid QSize, which read() treats as no request.
  if (option == ScaledSize) scaled_size_ = value.toSize();
}

QImageIOPlugin::Capabilities ZoImagePlugin::capabilities(QIODevice* device,
                                                         const QByteArray& format) const {
  // A named format decides alone; the content is examined only when no format is given.
  if (format == "zo") return CanRead;
  if (!format.isEmpty() || !device || !device->isOpen()) return {};
  if (device->isReadable() && ZoImageHandler::starts_picture(device)) return CanRead;
  return {};
}

QImageIOHandler* ZoImagePlugin::create(QIODevice* device, const QByteArray& format) const {
  // The caller owns the new handler; the device is only lent to it.
  QImageIOHandler* handler = new ZoImageHandler;
  handler->setDevice(device);
  handler->setFormat(format.isEmpty() ? QByteArray("zo") : format);
  return handler;
}
