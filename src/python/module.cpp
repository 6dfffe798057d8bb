// The Python module rorezivi._rorezivi: librorezivi's C interface for rorezivi/__init__.py,
// each call's outcome handed back as (status, message, value) for the package to raise, and
// the interpreter's lock given up while the library validates or paints.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "rorezivi.h"

namespace py = pybind11;

namespace {

using Outcome = std::tuple<int, std::string, py::object>;

// Only a success carries its value and only a failure its message, so callers may pass a value
// they have built already: on failure it is dropped and Python gets None.
Outcome outcome(rorezivi_status status, const rorezivi_error& error, py::object value) {
  return {int(status), status == ROREZIVI_OK ? std::string() : std::string(error.message),
          status == ROREZIVI_OK ? std::move(value) : py::none()};
}

// The limits as the package passes them: None, or (bytes, commands, side, paint_ms).
using LimitsArg = std::optional<std::tuple<uint64_t, int32_t, int32_t, int32_t>>;

// Keeps the limits alive for the length of a library call. `given` stays null when Python passed
// None, else it points at `held` inside the same object, so a copy would point into the original.
// The methods here build it as a local and pass only `given`.
struct Limits {
  rorezivi_limits held{};
  const rorezivi_limits* given = nullptr;
  explicit Limits(const LimitsArg& arg) {
    if (!arg) return;
    held =
        rorezivi_limits{std::get<0>(*arg), std::get<1>(*arg), std::get<2>(*arg), std::get<3>(*arg)};
    given = &held;
  }
};

// The options as the package passes them: a dict of the fields of rorezivi_options, each an
// int; a field left out is 0.
rorezivi_options options_of(const py::dict& d) {
  rorezivi_options o{};
  // A value that does not convert to long long makes the cast throw, which reaches Python as an
  // exception and not as an outcome.
  auto field = [&](const char* name) { return d.contains(name) ? d[name].cast<long long>() : 0LL; };
  // The shift binds before the comparison, so 1073741824 passes unchanged, while 1073741825 and -5
  // both become -1. Without this the narrowing to int could turn a huge number into a plausible
  // one.
  auto number = [&](const char* name) {
    const long long v = field(name);
    // A number an int cannot hold is refused by the library as out of range.
    return v < -1 || v > 1 << 30 ? -1 : int(v);
  };
  o.width = number("width");
  o.height = number("height");
  o.fit_in_box = number("fit_in_box");
  o.window_width = number("window_width");
  o.window_height = number("window_height");
  o.aspect_x = number("aspect_x");
  o.aspect_y = number("aspect_y");
  o.line_width = number("line_width");
  o.proportional = number("proportional");
  o.inverse = number("inverse");
  o.raster = number("raster");
  o.preset = number("preset");
  o.background = number("background");
  const long long colour = field("colour");
  // A colour outside 32 bits becomes 0xFFFFFFFF instead of wrapping: a bare cast would turn
  // 0x100000000 into 0, which is a colour like any other.
  o.colour = colour < 0 || colour > 0xFFFFFFFFLL ? 0xFFFFFFFFu : uint32_t(colour);
  return o;
}

// A null pointer becomes None, which keeps an absent text distinct from an empty one. Other text
// is decoded as UTF-8 into a Python str.
py::object text_or_none(const char* s) { return s ? py::object(py::str(s)) : py::none(); }

// One opened picture; closed with the Python object.
class Picture {
 public:
  explicit Picture(rorezivi_picture* p) : p_(p, rorezivi_close) {}

  py::tuple check() const {
    rorezivi_verdict v{};
    rorezivi_check(p_.get(), &v);
    return py::make_tuple(bool(v.valid), text_or_none(v.kind), v.offset, v.command,
                          text_or_none(v.message));
  }

  py::object describe() const {
    rorezivi_info i{};
    // A failure here gives a bare None, without the status and message that an Outcome carries.
    if (rorezivi_describe(p_.get(), &i) != ROREZIVI_OK) return py::none();
    py::dict d;
    d["file_length"] = i.file_length;
    d["format"] = i.format;
    d["screen_height"] = i.screen_height;
    d["charset"] = i.charset;
    d["program"] = text_or_none(i.program);
    d["program_shown"] = text_or_none(i.program_shown);
    d["picture_name"] = text_or_none(i.picture_name);
    d["picture_name_shown"] = text_or_none(i.picture_name_shown);
    d["colours"] = i.colours;
    d["commands"] = i.commands;
    d["stream_offset"] = i.stream_offset;
    return d;
  }

  Outcome size(const py::dict& options, const LimitsArg& limits) const {
    const rorezivi_options o = options_of(options);
    const Limits l(limits);
    rorezivi_error e{};
    int w = 0, h = 0;
    const rorezivi_status s = rorezivi_image_size(p_.get(), &o, l.given, &w, &h, &e);
    return outcome(s, e, py::make_tuple(w, h));
  }

  // The pixels, rows top to bottom without padding, as (width, height, bytes).
  Outcome render(const py::dict& options, const LimitsArg& limits, bool alpha) const {
    const rorezivi_options o = options_of(options);
    const Limits l(limits);
    rorezivi_error e{};
    int w = 0, h = 0;
    // The size is asked first, since the buffer must be allocated before painting and its
    // dimensions follow from the options.
    rorezivi_status s = rorezivi_image_size(p_.get(), &o, l.given, &w, &h, &e);
    if (s != ROREZIVI_OK) return outcome(s, e, py::none());
    const rorezivi_pixels kind = alpha ? ROREZIVI_RGBA : ROREZIVI_RGB;
    // The enumerator's own number serves as the bytes per pixel, and rows follow each other
    // without padding. The widening to size_t comes before the multiplications, so they are not
    // done in int.
    const size_t stride = size_t(w) * size_t(kind), size = stride * size_t(h);
    // Allocated without initial contents and painted in place, which spares a copy. This is sound
    // only while no Python code has seen the object; it is handed out after the painting ends.
    py::bytes pixels(nullptr, size);
    char* into = PyBytes_AsString(pixels.ptr());
    {
      // No Python object may be touched in this scope. The options, limits and buffer address were
      // therefore taken out beforehand, and the lock is back before the result tuple is built.
      const py::gil_scoped_release unlocked;
      s = rorezivi_render(p_.get(), &o, l.given, kind, into, stride, size, &e);
    }
    return outcome(s, e, py::make_tuple(w, h, pixels));
  }

  Outcome write(const py::dict& options, const LimitsArg& limits, int format,
                const std::string& path) const {
    const rorezivi_options o = options_of(options);
    const Limits l(limits);
    rorezivi_error e{};
    rorezivi_status s;
    {
      const py::gil_scoped_release unlocked;
      // The path is a C++ string converted from the Python argument before the call, so reading it
      // needs no lock.
      s = rorezivi_write(p_.get(), &o, l.given, format, path.c_str(), &e);
    }
    return outcome(s, e, py::none());
  }

 private:
  // The deleter is the library's own close function. Holding it this way makes Picture movable but
  // not copyable, so one handle has one owner.
  std::unique_ptr<rorezivi_picture, void (*)(rorezivi_picture*)> p_;
};

Outcome opened(rorezivi_status s, rorezivi_picture* p, const rorezivi_error& e) {
  if (s != ROREZIVI_OK) return outcome(s, e, py::none());
  // The cast moves the temporary Picture into the Python object. The temporary is left with a null
  // pointer, for which no deleter runs, so the handle is closed once, when Python drops the
  // object.
  return outcome(s, e, py::cast(Picture(p)));
}

Outcome open_bytes(const py::buffer& bytes, const LimitsArg& limits) {
  // Holds the buffer view until the function returns, so the memory stays in place while the
  // library reads it without the lock.
  const py::buffer_info b = bytes.request();
  const Limits l(limits);
  rorezivi_picture* p = nullptr;
  rorezivi_error e{};
  rorezivi_status s;
  {
    const py::gil_scoped_release unlocked;
    // The buffer counts items, not bytes: 10 items of 4 bytes are passed as 40.
    s = rorezivi_open_bytes(b.ptr, size_t(b.size * b.itemsize), l.given, &p, &e);
  }
  return opened(s, p, e);
}

Outcome open_file(const std::string& path, const LimitsArg& limits) {
  const Limits l(limits);
  rorezivi_picture* p = nullptr;
  rorezivi_error e{};
  rorezivi_status s;
  {
    const py::gil_scoped_release unlocked;
    s = rorezivi_open_file(path.c_str(), l.given, &p, &e);
  }
  return opened(s, p, e);
}

}  // namespace

PYBIND11_MODULE(_rorezivi, m) {
  m.doc() = "librorezivi's C interface; use the rorezivi package";
  m.def("version", [] { return std::string(rorezivi_version()); });
  m.def("image_limits", [] {
    const rorezivi_limits l = rorezivi_image_limits();
    return py::make_tuple(l.bytes, l.commands, l.side, l.paint_ms);
  });
  m.def("is_zo", [](const py::bytes& start) {
    const std::string bytes = start;
    return rorezivi_is_zo(bytes.data(), bytes.size()) != 0;
  });
  m.def("open_bytes", &open_bytes);
  m.def("open_file", &open_file);
  // No constructor is bound, so Python gets a Picture only from open_bytes or open_file.
  py::class_<Picture>(m, "Picture")
      .def("check", &Picture::check)
      .def("describe", &Picture::describe)
      .def("size", &Picture::size)
      .def("render", &Picture::render)
      .def("write", &Picture::write);
}
