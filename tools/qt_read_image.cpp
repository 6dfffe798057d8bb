// Reads an image through QImageReader, as Qt programs do, and writes what it got as a PNG:
//   qt-read-image FILE OUT.png [WIDTHxHEIGHT]
// prints the format and size read, or the reader's error (exit status 1).
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: qt-read-image FILE OUT.png [WIDTHxHEIGHT]\n");
    return 2;
  }
  QImageReader reader(QString::fromLocal8Bit(argv[1]));
  if (argc == 4) {
    int w = 0, h = 0;
    if (std::sscanf(argv[3], "%dx%d", &w, &h) != 2) return 2;
    reader.setScaledSize(QSize(w, h));
  }
  const QByteArray format = reader.format();
  const QSize size = reader.size();
  QImage image;
  if (!reader.read(&image)) {
    std::fprintf(stderr, "qt-read-image: %s: %s\n", argv[1],
                 reader.errorString().toLocal8Bit().constData());
    return 1;
  }
  std::printf("%s %dx%d %dx%d\n", format.constData(), size.width(), size.height(), image.width(),
              image.height());
  return image.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 2;
}
