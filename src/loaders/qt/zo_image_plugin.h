// The Qt image plugin for ZO pictures: Qt programs (KDE's viewers, its thumbnailer, any
// program that reads images through QImageReader) open them as the format "zo".
#pragma once
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QSize>

// Reads one picture from its device, bounded by the image limits, and paints it through the
// library at its natural size or the scaled size the reader asks for.
class ZoImageHandler final : public QImageIOHandler {
 public:
  bool canRead() const override;
  bool read(QImage* image) override;
  bool supportsOption(ImageOption option) const override;
  QVariant option(ImageOption option) const override;
  void setOption(ImageOption option, const QVariant& value) override;

  // Whether the device's next bytes begin as a ZO picture does; nothing is consumed.
  static bool starts_picture(QIODevice* device);

 private:
  QSize scaled_size_;
};

class ZoImagePlugin final : public QImageIOPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "zo.json")

 public:
  Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
  QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override;
};
