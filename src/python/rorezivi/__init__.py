"""ZO pictures for Python, over librorezivi: open one, read its check's verdict and its
description, and paint it as a Pillow image or into a PNG, SVG or PDF file, as rorezivi-cli
does.

    import rorezivi
    picture = rorezivi.open("examples/vga_showcase.zo")
    print(picture.info["picture_name_shown"], picture.check().valid)
    picture.render(width=320).save("small.png")

Importing the package also registers the ZO reader with Pillow (when Pillow is installed):
Image.open("x.zo") then gives the picture at its natural size, 640 x 480.
"""
import collections
import importlib.util
import os

from . import _rorezivi

__all__ = ["open", "Picture", "Verdict", "Limits", "IMAGE_LIMITS", "NATURAL_WIDTH",
           "is_zo", "Error", "InvalidPicture", "BeyondLimits", "FileError", "BadArgument"]
__version__ = _rorezivi.version()


class Error(Exception):
    """What librorezivi refused; `status` is its rorezivi_status."""

    status = None


class InvalidPicture(Error, ValueError):
    """Not a valid ZO picture: the message is the check's fault."""

    status = 1


class BeyondLimits(Error):
    """Past the bytes, commands, side or paint time of the limits."""

    status = 2


class FileError(Error, OSError):
    """A file that cannot be read, or an output that cannot be written."""

    status = 3


class BadArgument(Error, ValueError):
    """An option out of its range."""

    status = 6


_ERRORS = {1: InvalidPicture, 2: BeyondLimits, 3: FileError, 4: FileError, 5: MemoryError,
           6: BadArgument}


def _value(outcome):
    status, message, value = outcome
    if status:
        raise _ERRORS.get(status, Error)(message)
    return value


Verdict = collections.namedtuple("Verdict", "valid kind offset command message")
Verdict.__doc__ = "The check's verdict, as rorezivi-cli check --json gives it."

Limits = collections.namedtuple("Limits", "bytes commands side paint_ms", defaults=(0, 0, 0, 0))
Limits.__doc__ = "Bounds on a picture opened or painted; a field of 0 sets none."

# What the desktop's image loaders and the Pillow reader refuse past.
IMAGE_LIMITS = Limits(*_rorezivi.image_limits())

# The width of a picture's image when no size is asked for: the 4:3 screen the pictures were
# drawn for, 640 x 480 in square pixels.
NATURAL_WIDTH = 640


def is_zo(start):
    """Whether the bytes begin as a ZO picture does (the file type's magic; no verdict)."""
    return bool(_rorezivi.is_zo(bytes(start[:8])))


def _limits(limits):
    return None if limits is None else tuple(Limits(*limits))


_BACKGROUNDS = {None: 0, "none": 1}


def _options(width=None, height=None, fit=False, window=None, aspect=None, line_width=None,
             proportional=False, inverse=False, raster=False, preset=False, background=None):
    """The options of rorezivi-cli render, as the fields of rorezivi_options."""
    o = {"width": width or 0, "height": height or 0, "fit_in_box": int(bool(fit)),
         "proportional": int(bool(proportional)), "inverse": int(bool(inverse)),
         "raster": int(bool(raster)), "preset": int(bool(preset))}
    if window is not None:
        o["window_width"], o["window_height"] = window
    if aspect is not None:
        o["aspect_x"], o["aspect_y"] = aspect
    if line_width is not None:
        o["line_width"] = line_width
    if isinstance(background, str) and background.startswith("#") and len(background) == 7:
        background = int(background[1:], 16)
    elif isinstance(background, tuple):
        red, green, blue = background
        background = red << 16 | green << 8 | blue
    if isinstance(background, int) and not isinstance(background, bool):
        o["background"], o["colour"] = 2, background
    elif background in _BACKGROUNDS:
        o["background"] = _BACKGROUNDS[background]
    else:
        raise BadArgument(f"the background is None, 'none', '#rrggbb', (r, g, b) or 0xRRGGBB, "
                          f"not {background!r}")
    for key, value in o.items():
        if not isinstance(value, int):
            raise BadArgument(f"{key} wants a whole number, not {value!r}")
    return o


class Picture:
    """An opened picture, valid or not. Open one with rorezivi.open()."""

    def __init__(self, handle):
        self._handle = handle
        self._verdict = Verdict(*handle.check())
        self._info = handle.describe()

    def check(self):
        """The check's verdict: valid, and for a damaged file the fault's kind, offset, the
        offset of its command and the message."""
        return self._verdict

    @property
    def valid(self):
        return self._verdict.valid

    @property
    def info(self):
        """The description (the keys of rorezivi-cli info --json), None when not valid."""
        return None if self._info is None else dict(self._info)

    def size(self, limits=None, **options):
        """The (width, height) of the image that render() makes with the options."""
        return _value(self._handle.size(_options(**options), _limits(limits)))

    def render(self, width=None, height=None, *, mode="RGB", limits=None, **options):
        """The picture painted as a Pillow image ("RGB" or "RGBA", whose alpha is 0 where
        background="none" left the background clear). Options as rorezivi-cli render's:
        width, height (-W, -H), fit (fit into width x height, a thumbnail), window=(w, h)
        (--size), aspect=(x, y), line_width, proportional, inverse, raster, preset and
        background (None, "none", "#rrggbb", (r, g, b) or 0xRRGGBB)."""
        from PIL import Image
        if mode not in ("RGB", "RGBA"):
            raise BadArgument(f"mode is 'RGB' or 'RGBA', not {mode!r}")
        w, h, pixels = self.render_bytes(width, height, alpha=mode == "RGBA", limits=limits,
                                         **options)
        return Image.frombytes(mode, (w, h), pixels)

    def render_bytes(self, width=None, height=None, *, alpha=False, limits=None, **options):
        """(width, height, pixels): the pixels as render() paints them, 3 or 4 bytes each,
        rows top to bottom."""
        opts = _options(width=width, height=height, **options)
        return _value(self._handle.render(opts, _limits(limits), bool(alpha)))

    def save(self, path, format=None, *, limits=None, **options):
        """Writes the picture painted with the options to `path` as PNG, SVG or PDF (by
        `format`, else by the name's ending), with its name and program in the metadata."""
        if format is None:
            format = os.path.splitext(os.fsdecode(path))[1][1:]
        formats = {"png": 0, "svg": 1, "pdf": 2}
        if format.lower() not in formats:
            raise BadArgument(f"the format is png, svg or pdf, not {format!r}")
        _value(self._handle.write(_options(**options), _limits(limits), formats[format.lower()],
                                  os.fsencode(path)))


def open(source, limits=None):
    """Opens a picture from a file name, a path, bytes or a binary file object. Any bytes that
    can be read give a Picture, valid or not (see Picture.check()); a file that cannot be read
    raises FileError, one past the limits BeyondLimits."""
    lim = _limits(limits)
    if isinstance(source, (bytes, bytearray, memoryview)):
        return Picture(_value(_rorezivi.open_bytes(source, lim)))
    if isinstance(source, (str, os.PathLike)):
        # As bytes, so that a name that is not UTF-8 reaches the file system as it is.
        return Picture(_value(_rorezivi.open_file(os.fsencode(source), lim)))
    if hasattr(source, "read"):
        # One byte past the bound is enough to know that the file passes it.
        most = Limits(*limits).bytes if limits is not None else 0
        data = source.read(most + 1) if most else source.read()
        return Picture(_value(_rorezivi.open_bytes(data, lim)))
    raise BadArgument(f"open() takes a path, bytes or a file object, not {type(source).__name__}")


if importlib.util.find_spec("PIL") is not None:
    from . import pillow_plugin  # noqa: F401  (registers the ZO reader with Pillow)
