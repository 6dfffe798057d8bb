// A drag source for the window tests that offers a list of files (text/uri-list) over XDND,
// written with plain Xlib so that it speaks the protocol as file managers do: a small window
// at the screen's top-left corner; a press in it grabs the pointer and starts the drag, the
// window under the pointer is told of it, and a release over a window that accepts it drops
// the list there and hands it over when asked.
//   uri-drag-source URI_LIST
// Prints "ready" once its window is shown, one line a step of the drag (enter, status,
// leave, drop), and last one of: "finished" (the target read the list and took the drop),
// "rejected" (it ended the drop without taking it), "refused" (released where no window
// accepted it), "timeout". Exit status 0 only for "finished". It ends by itself after 30
// seconds whatever happens.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 120;           // the source window, at (0, 0)
constexpr long kOurVersion = 5;      // the newest protocol version there is
constexpr long kOldestVersion = 3;   // older targets differ in their messages
constexpr size_t kMostText = 65536;  // handed over in one property, without increments
constexpr auto kLifetime = std::chrono::seconds(30);

struct Atoms {
  Atom aware, proxy, enter, position, status, leave, drop, finished, selection, type_list,
      action_copy, uri_list, targets;
};

Atoms intern(Display* d) {
  auto a = [d](const char* name) { return XInternAtom(d, name, False); };
  return {a("XdndAware"),     a("XdndProxy"),    a("XdndEnter"),      a("XdndPosition"),
          a("XdndStatus"),    a("XdndLeave"),    a("XdndDrop"),       a("XdndFinished"),
          a("XdndSelection"), a("XdndTypeList"), a("XdndActionCopy"), a("text/uri-list"),
          a("TARGETS")};
}

// Windows of other programs can go away at any moment; a request naming one that has is not
// a reason to stop.
int ignore_errors(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

void say(const char* line) {
  std::puts(line);
  std::fflush(stdout);
}

// The first value of a window's property of the type given, if it has one.
bool first_value(Display* d, Window w, Atom property, Atom type, unsigned long& value) {
  Atom actual = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int got = XGetWindowProperty(d, w, property, 0, 1, False, type, &actual, &format, &items,
                                     &after, &data);
  const bool found = got == Success && actual == type && format == 32 && items >= 1 && data;
  if (found) value = reinterpret_cast<unsigned long*>(data)[0];
  if (data) XFree(data);
  return found;
}

// A window that takes drops: the window named in messages, the one they are sent to (its
// proxy, if it names one), and the protocol version both sides speak.
struct Target {
  Window window = None;
  Window deliver = None;
  long version = 0;
};

// Whether the window takes drops, and how to reach it.
bool drop_target(Display* d, const Atoms& at, Window w, Target& t) {
  Window deliver = w;
  unsigned long proxy = 0, self = 0;
  // A proxy counts only when it names itself as its own proxy (else it is a stale property).
  if (first_value(d, w, at.proxy, XA_WINDOW, proxy) &&
      first_value(d, Window(proxy), at.proxy, XA_WINDOW, self) && self == proxy)
    deliver = Window(proxy);
  unsigned long version = 0;
  if (!first_value(d, deliver, at.aware, XA_ATOM, version)) return false;
  if (long(version) < kOldestVersion) return false;
  t = {w, deliver, long(version) < kOurVersion ? long(version) : kOurVersion};
  return true;
}

// The outermost window under the point (root coordinates) that takes drops, going down from
// the root through the windows there (a window manager's frame first, then the client in
// it); none when there is none or it is our own window.
Target target_at(Display* d, const Atoms& at, Window root, Window self, int x, int y) {
  Window from = root, child = None;
  int cx = 0, cy = 0;
  for (int depth = 0; depth < 64; ++depth) {  // window trees are shallow; a bound all the same
    if (!XTranslateCoordinates(d, root, from, x, y, &cx, &cy, &child) || child == None) break;
    if (child == self) break;
    Target t;
    if (drop_target(d, at, child, t)) return t;
    from = child;
  }
  return {};
}

class Drag {
 public:
  Drag(Display* d, Window root, Window self, const Atoms& at, std::string text)
      : d_(d), root_(root), self_(self), at_(at), text_(std::move(text)) {}

  void run() {
    const auto deadline = std::chrono::steady_clock::now() + kLifetime;
    while (outcome_.empty()) {
      while (outcome_.empty() && XPending(d_)) {
        XEvent e;
        XNextEvent(d_, &e);
        handle(e);
      }
      if (!outcome_.empty()) break;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        if (target_.window != None && !dropped_) send(at_.leave, 0, 0, 0, 0);
        outcome_ = "timeout";
        break;
      }
      pollfd p{ConnectionNumber(d_), POLLIN, 0};
      poll(&p, 1, int(left.count() < 200 ? left.count() : 200));
    }
    XUngrabPointer(d_, CurrentTime);
    XFlush(d_);
    say(outcome_.c_str());
  }

  bool finished() const { return outcome_ == "finished"; }

 private:
  void handle(const XEvent& e) {
    switch (e.type) {
      case ButtonPress:
        if (!dragging_ && e.xbutton.window == self_) begin(e.xbutton.time);
        break;
      case MotionNotify:
        if (dragging_ && !released_) moved(e.xmotion.x_root, e.xmotion.y_root, e.xmotion.time);
        break;
      case ButtonRelease:
        if (dragging_ && !released_) {
          released_ = true;
          release_time_ = e.xbutton.time;
          // The pointer is the user's again, as with any source once the button is up;
          // targets may look at where it is when the drop comes.
          XUngrabPointer(d_, release_time_);
          moved(e.xbutton.x_root, e.xbutton.y_root, e.xbutton.time);
          if (!awaiting_status_) decide();
        }
        break;
      case ClientMessage: message(e.xclient); break;
      case SelectionRequest: hand_over(e.xselectionrequest); break;
      default: break;
    }
  }

  void begin(Time time) {
    XGrabPointer(d_, self_, False, ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                 GrabModeAsync, None, None, time);
    XSetSelectionOwner(d_, at_.selection, self_, time);
    if (XGetSelectionOwner(d_, at_.selection) != self_) {
      outcome_ = "refused";  // no selection, nothing a target could read
      return;
    }
    const Atom types[] = {at_.uri_list};
    XChangeProperty(d_, self_, at_.type_list, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(types), 1);
    dragging_ = true;
    say("dragging");
  }

  // The pointer is at (x, y): a new window under it is told the drag entered it (and the old
  // one that it left), and the window under it learns where it is, one position a reply.
  void moved(int x, int y, Time time) {
    const Target t = target_at(d_, at_, root_, self_, x, y);
    if (t.window != target_.window) {
      if (target_.window != None) {
        send(at_.leave, 0, 0, 0, 0);
        say("leave");
      }
      target_ = t;
      accepted_ = false;
      awaiting_status_ = false;
      if (target_.window != None) {
        send(at_.enter, long((unsigned long)target_.version << 24), long(at_.uri_list), 0, 0);
        say(("enter " + std::to_string(target_.version)).c_str());
      }
    }
    if (target_.window == None) return;
    x_ = x;
    y_ = y;
    time_ = time;
    if (awaiting_status_) {
      position_pending_ = true;
    } else {
      send_position();
    }
  }

  void send_position() {
    send(at_.position, 0, long((unsigned long)(x_ & 0xFFFF) << 16 | (unsigned long)(y_ & 0xFFFF)),
         long(time_), long(at_.action_copy));
    awaiting_status_ = true;
    position_pending_ = false;
  }

  void message(const XClientMessageEvent& m) {
    if (m.format != 32 || target_.window == None || Window(m.data.l[0]) != target_.window) return;
    if (m.message_type == at_.status && !dropped_) {
      awaiting_status_ = false;
      accepted_ = (m.data.l[1] & 1) != 0;
      say(accepted_ ? "status accept" : "status refuse");
      if (released_) {
        decide();
      } else if (position_pending_) {
        send_position();
      }
    } else if (m.message_type == at_.finished && dropped_) {
      // A target took the drop when it read the list; from version 5 on it says so too.
      const bool took = read_ && (target_.version < 5 || (m.data.l[1] & 1) != 0);
      outcome_ = took ? "finished" : "rejected";
    }
  }

  // Released: dropped where the last reply accepted it, else the target is left alone.
  void decide() {
    if (target_.window != None && accepted_) {
      send(at_.drop, 0, long(release_time_), 0, 0);
      dropped_ = true;
      say("drop");
      return;
    }
    if (target_.window != None) {
      send(at_.leave, 0, 0, 0, 0);
      say("leave");
    }
    outcome_ = "refused";
  }

  // A reader of the drag's selection gets the list in the form it asks for, or the one form
  // there is when it asks which forms there are.
  void hand_over(const XSelectionRequestEvent& r) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = d_;
    reply.requestor = r.requestor;
    reply.selection = r.selection;
    reply.target = r.target;
    reply.time = r.time;
    // Readers of the oldest kind name no property: the target names it then.
    const Atom property = r.property == None ? r.target : r.property;
    reply.property = None;
    if (r.selection == at_.selection && r.owner == self_ && dragging_) {
      if (r.target == at_.targets) {
        const Atom forms[] = {at_.targets, at_.uri_list};
        XChangeProperty(d_, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(forms), 2);
        reply.property = property;
      } else if (r.target == at_.uri_list) {
        XChangeProperty(d_, r.requestor, property, r.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text_.data()), int(text_.size()));
        reply.property = property;
        read_ = true;
      }
    }
    XSendEvent(d_, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(d_);
  }

  void send(Atom type, long l1, long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = d_;
    e.xclient.window = target_.window;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(self_);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(d_, target_.deliver, False, NoEventMask, &e);
    XFlush(d_);
  }

  Display* d_;
  Window root_, self_;
  const Atoms& at_;
  std::string text_;
  Target target_;
  bool dragging_ = false, released_ = false, dropped_ = false;
  bool read_ = false;  // a target has read the list
  bool accepted_ = false, awaiting_status_ = false, position_pending_ = false;
  int x_ = 0, y_ = 0;
  Time time_ = CurrentTime, release_time_ = CurrentTime;
  std::string outcome_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: uri-drag-source URI_LIST\n");
    return 2;
  }
  const std::string text = argv[1];
  if (text.empty() || text.size() > kMostText) {
    std::fprintf(stderr, "uri-drag-source: the list must hold 1 to %zu bytes\n", kMostText);
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "uri-drag-source: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(ignore_errors);
  const Atoms at = intern(d);
  const int screen = DefaultScreen(d);
  const Window root = RootWindow(d, screen);
  // Above every other window, where the window manager puts it or not, so that the press
  // always lands in it.
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(d, screen);
  attributes.event_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | ExposureMask;
  const Window self =
      XCreateWindow(d, root, 0, 0, kSide, kSide, 0, CopyFromParent, InputOutput, CopyFromParent,
                    CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
  XStoreName(d, self, "uri-drag-source");
  XClassHint hint{const_cast<char*>("UriDragSource"), const_cast<char*>("UriDragSource")};
  XSetClassHint(d, self, &hint);
  XMapRaised(d, self);
  XSync(d, False);
  say("ready");
  Drag drag(d, root, self, at, text);
  drag.run();
  XDestroyWindow(d, self);
  XCloseDisplay(d);
  return drag.finished() ? 0 : 1;
}
