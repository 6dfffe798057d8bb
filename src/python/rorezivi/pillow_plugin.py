"""The ZO reader for Pillow, registered when rorezivi is imported: Image.open() of a ZO
picture (a name or a binary file object) gives it at its natural size, 640 x 480, painted as
`rorezivi-cli render --propor -W 640` paints it. A damaged file raises Pillow's
UnidentifiedImageError with the check's fault. draft() (and so thumbnail()) paints the
picture at the smaller size itself, rather than scaling the natural one down. The bounds are
those of the desktop's image loaders (rorezivi.IMAGE_LIMITS)."""
import math

from PIL import Image, ImageFile, UnidentifiedImageError

import rorezivi


def _accept(prefix):
    return rorezivi.is_zo(prefix)


class ZoImageFile(ImageFile.ImageFile):
    format = "ZO"
    format_description = "ZO vector picture"

    def _open(self):
        try:
            picture = rorezivi.open(self.fp, limits=rorezivi.IMAGE_LIMITS)
        except rorezivi.BeyondLimits as e:
            raise UnidentifiedImageError(str(e)) from e
        verdict = picture.check()
        if not verdict.valid:
            raise UnidentifiedImageError(verdict.message)
        self._picture = picture
        info = picture.info
        if info["picture_name"]:
            self.info["title"] = info["picture_name"]
        if info["program"]:
            self.info["software"] = info["program"]
        self.mode = "RGB"
        self._paint({"width": rorezivi.NATURAL_WIDTH})

    def _paint(self, options):
        self._size = self._picture.size(limits=rorezivi.IMAGE_LIMITS, **options)
        self.tile = [("rorezivi", (0, 0) + self._size, 0, (self._picture, options))]

    def draft(self, mode, size):
        if mode not in (None, self.mode) or size is None or not self.tile or self.im is not None:
            return None
        box = (max(1, math.ceil(size[0])), max(1, math.ceil(size[1])))
        if box[0] >= self.size[0] and box[1] >= self.size[1]:
            return None
        self._paint({"width": box[0], "height": box[1], "fit": True})
        return self.mode, (0, 0) + self.size


class ZoDecoder(ImageFile.PyDecoder):
    """Paints the opened picture: the file was read whole when it was opened."""

    _pulls_fd = True

    def decode(self, buffer):
        picture, options = self.args
        try:
            _, _, pixels = picture.render_bytes(limits=rorezivi.IMAGE_LIMITS, **options)
        except rorezivi.Error as e:
            raise OSError(str(e)) from e
        self.set_as_raw(pixels)
        return -1, 0


Image.register_open(ZoImageFile.format, ZoImageFile, _accept)
Image.register_decoder("rorezivi", ZoDecoder)
Image.register_extension(ZoImageFile.format, ".zo")
Image.register_mime(ZoImageFile.format, "image/x-zo")
