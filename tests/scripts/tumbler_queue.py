"""A client of the desktop's thumbnail service, for the tests that ask tumbler for thumbnails.

Queues every file given on the session bus's thumbnailer, with the file type GLib gives it
(or the one --type names), prints "types T..." first, then each Ready and Error signal of its
request as "ready URI" / "error URI", an Error's message on standard error as "message TEXT",
and ends with status 0 at Finished, 1 after 25 s without it.
"""
import sys

from gi.repository import Gio, GLib

NAME = "org.freedesktop.thumbnails.Thumbnailer1"
PATH = "/org/freedesktop/thumbnails/Thumbnailer1"

args = sys.argv[1:]
forced = None
if args[:1] == ["--type"]:
    forced, args = args[1], args[2:]
files = [Gio.File.new_for_path(p) for p in args]
uris = [f.get_uri() for f in files]
types = [forced or f.query_info("standard::content-type", 0, None).get_content_type() for f in files]
print("types", " ".join(types), flush=True)

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
loop, handle, status = GLib.MainLoop(), [None], [1]


def signal(conn, sender, path, iface, name, params, data):
    fields = params.unpack()
    if handle[0] is not None and fields[0] != handle[0]:
        return
    if name == "Ready":
        for u in fields[1]:
            print("ready", u, flush=True)
    elif name == "Error":
        for u in fields[1]:
            print("error", u, flush=True)
        print("message", fields[3].replace("\n", " "), file=sys.stderr, flush=True)
    elif name == "Finished":
        status[0] = 0
        loop.quit()


bus.signal_subscribe(None, NAME, None, PATH, None, Gio.DBusSignalFlags.NONE, signal, None)
reply = bus.call_sync(NAME, PATH, NAME, "Queue",
                      GLib.Variant("(asasssu)", (uris, types, "normal", "default", 0)),
                      None, Gio.DBusCallFlags.NONE, 20000, None)
handle[0] = reply.unpack()[0]
GLib.timeout_add_seconds(25, loop.quit)
loop.run()
sys.exit(status[0])
