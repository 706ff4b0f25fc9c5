// Child processes and the test program's Xvfb for the window tests.
#include "hosts/window/xvfb.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <thread>

#include "support/test_support.h"

namespace window_test {

using namespace std::chrono_literals;

// Starts and stops child processes, and looks at the X display on which a window under test is
// shown. Spawn, WaitExit and Stop are the process layer: XvfbServer and WindowManager keep the pid
// of their child and end it through Stop, so a pid must be reaped just once. The window helpers
// share no connection: each opens the display by name, finds the windows whose name contains
// Zirkopan by walking the window tree, reads or sends what it needs and closes again. An open that
// fails becomes an empty or false result.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& folder, const std::string& stderr_path) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  // The kernel kills the child when the thread that forked it ends, and the setting survives the
  // exec, so no game is left running after a test program that died.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // _exit skips the exit handlers and stdio buffers that the fork copied from the test program.
  // 126 tells a folder that could not be entered from 127, a program that could not be run.
  if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
  // putenv keeps the pointer instead of copying the text, which holds here because env stays alive
  // until execvp replaces the process.
  for (const std::string& setting : env) putenv(const_cast<char*>(setting.c_str()));
  std::FILE* err = std::fopen(stderr_path.empty() ? "/dev/null" : stderr_path.c_str(), "w");
  if (err != nullptr) dup2(fileno(err), 2);
  std::FILE* out = std::fopen("/dev/null", "w");
  if (out != nullptr) dup2(fileno(out), 1);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

std::string FreshConfigFolder() {
  // A deque never moves its elements when it grows at the end, so folders handed out earlier stay
  // as they are. Being static, it destroys them only at program exit.
  static std::deque<test::TempDir> folders;
  return folders.emplace_back().path();
}

std::vector<std::string> SilentGameOn(const std::string& display) {
  return {"DISPLAY=" + display, "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null",
          "XDG_CONFIG_HOME=" + FreshConfigFolder()};
}

// A child ended by a signal gives 128 plus the signal's number, as a shell reports it: SIGKILL, 9,
// becomes 137. Once a value is returned the child is reaped and its pid may be reused, so it must
// not go to Stop afterwards.
std::optional<int> WaitExit(pid_t pid, std::chrono::milliseconds timeout) {
  auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // The deadline is checked after waitpid, so even a timeout of zero looks at the child once.
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(20ms);
  }
}

void Stop(pid_t pid) {
  // kill takes 0 as the caller's own process group and -1 as every process it may signal, so a
  // failed fork's -1 must not get through.
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  // SIGKILL cannot be caught, so this blocking wait ends soon, and it leaves no zombie.
  waitpid(pid, nullptr, 0);
}

// Xvfb picks a free display number itself and writes it to the pipe once it accepts clients.
XvfbServer::XvfbServer(const std::string& screen) {
  int ready[2];
  if (pipe(ready) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // no Xvfb outlives a test program that was killed
    close(ready[0]);
    // Xvfb is told to write to descriptor 3. If the pipe already has that number, closing it after
    // the dup2 would close the very end Xvfb needs.
    if (ready[1] != 3) {
      dup2(ready[1], 3);
      close(ready[1]);
    }
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's copy of the write end closed, a child that dies gives end of file at once;
  // otherwise the loop below would sit out its ten seconds.
  close(ready[1]);
  std::string number;
  // The loop takes one byte at a time and waits up to ten seconds for each. "90" and a newline
  // make the display ":90"; a timeout or end of file ends the loop too.
  pollfd wait_for{ready[0], POLLIN, 0};
  char c;
  while (poll(&wait_for, 1, 10'000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  // Nothing was read, so Xvfb is missing or too slow. The child is reaped and pid_ set to 0, which
  // leaves the destructor nothing to do.
  if (number.empty()) {
    Stop(pid_);
    pid_ = 0;
    return;
  }
  display_ = ":" + number;
}

// Asked to stop, Xvfb removes its lock file and socket.
void XvfbServer::Shut() {
  // Shut may be called by a test and again by the destructor; the 0 stored below makes the second
  // call do nothing.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // WaitExit reaps the child when it ends in time, so Stop runs only for one that is still there
  // after three seconds.
  if (!WaitExit(pid_, 3s)) Stop(pid_);
  pid_ = 0;
}

XvfbServer::~XvfbServer() {
  Shut();
}

namespace {

// Whether a window manager has announced itself: _NET_SUPPORTING_WM_CHECK on the root window.
bool HasWindowManager(const std::string& display_name) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return false;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  // A missing property still returns Success, with a count of 0, so the count decides.
  bool found =
      XGetWindowProperty(display, DefaultRootWindow(display),
                         XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                         XA_WINDOW, &type, &format, &count, &left, &data) == Success &&
      count == 1;
  if (data != nullptr) XFree(data);
  XCloseDisplay(display);
  return found;
}

// Whether the window manager takes a window mapped now, within timeout: it sets WM_STATE on the
// windows it manages.
bool ManagesANewWindow(const std::string& display_name, std::chrono::milliseconds timeout) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return false;
  Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
  XMapWindow(display, probe);
  const Atom wm_state = XInternAtom(display, "WM_STATE", False);
  bool managed = false;
  // Only the sleeps are counted, not the time of the requests: 200ms means up to 20 looks. The
  // first request that waits for a reply also sends the buffered XMapWindow.
  for (auto waited = 0ms; waited < timeout && !managed; waited += 10ms) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    managed = XGetWindowProperty(display, probe, wm_state, 0, 2, False, AnyPropertyType, &type,
                                 &format, &count, &left, &data) == Success &&
              count > 0;
    if (data != nullptr) XFree(data);
    if (!managed) std::this_thread::sleep_for(10ms);
  }
  XDestroyWindow(display, probe);
  XCloseDisplay(display);
  return managed;
}

}  // namespace

WindowManager::WindowManager(const std::string& display) {
  // If openbox cannot be run, the child exits with 127 and the loop below gives up after 500
  // rounds of 20 ms, about ten seconds, with ready_ still false.
  pid_ = Spawn({"openbox"}, {"DISPLAY=" + display}, "", "");
  for (int i = 0; i < 500 && !ready_; ++i) {
    ready_ = HasWindowManager(display);
    if (!ready_) std::this_thread::sleep_for(20ms);
  }
  // Openbox names itself on the root window before it manages windows, and a window mapped in
  // between stays unmapped for good (a program that waits for its window to show waits forever):
  // ready once a window mapped anew is taken.
  bool managing = false;
  // Each round maps a fresh probe, since one mapped too early would never be taken however long it
  // waited. At 200 ms a round the limit is again about ten seconds.
  for (int i = 0; i < 50 && ready_ && !managing; ++i) managing = ManagesANewWindow(display, 200ms);
  ready_ = managing;
}

WindowManager::~WindowManager() {
  Stop(pid_);
}

OtherWindow::OtherWindow(const std::string& display) {
  // The connection stays open as long as the object, because the X server destroys a client's
  // windows when its connection closes.
  display_ = XOpenDisplay(display.c_str());
  if (display_ == nullptr) return;
  window_ =
      XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 100, 0, 0, 0xFFFFFF);
  XStoreName(display_, window_, "Other");
  XMapWindow(display_, window_);
  // Xlib buffers requests; without this round trip the window might not exist yet when the
  // constructor returns.
  XSync(display_, False);
}

OtherWindow::~OtherWindow() {
  if (display_ == nullptr) return;
  XDestroyWindow(display_, window_);
  XCloseDisplay(display_);
}

const std::string& XvfbDisplay() {
  // Started once, on the first call. A failed start is not tried again: later calls return the
  // same empty name.
  static XvfbServer xvfb;
  return xvfb.display();
}

bool InCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

std::vector<std::string> SavedScreenshots(const std::string& stderr_path) {
  std::ifstream in(stderr_path);
  std::vector<std::string> paths;
  const std::string told = "zirkopan: saved ";
  // The last line counts only once it has ended: the message may be half written.
  for (std::string line; std::getline(in, line);) {
    // getline sets eof when it meets the end of the file before a newline. A line skipped for that
    // is found by a later call, which reads the file from the start.
    if (!in.eof() && line.rfind(told, 0) == 0) paths.push_back(line.substr(told.size()));
  }
  return paths;
}

bool Xdotool(const std::string& arguments) {
  return XdotoolOn(XvfbDisplay(), arguments);
}

bool XdotoolOn(const std::string& display, const std::string& arguments) {
  // The whole text goes through the shell, so callers quote arguments that contain spaces. A
  // missing xdotool makes the shell return 127, which reads as false.
  std::string command = "DISPLAY=" + display + " xdotool " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

namespace {

// The windows named Zirkopan on an open display: the root's children, or under a window manager
// the clients inside its frames.
void FindZirkopanWindows(Display* display, Window parent_window, int depth,
                         std::vector<Window>& found) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent_window, &root, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count; ++i) {
    char* name = nullptr;
    // A window that matches is not searched further, so its own children are not added beside it.
    if (XFetchName(display, children[i], &name) && name != nullptr &&
        std::string(name).find("Zirkopan") != std::string::npos) {
      found.push_back(children[i]);
    } else if (depth > 1) {
      FindZirkopanWindows(display, children[i], depth - 1, found);
    }
    if (name != nullptr) XFree(name);
  }
  if (children != nullptr) XFree(children);
}

std::vector<Window> ZirkopanWindows(Display* display) {
  std::vector<Window> found;
  // Depth 3 looks at the root's children, their children and one level more, which reaches clients
  // inside a window manager's frames.
  FindZirkopanWindows(display, DefaultRootWindow(display), 3, found);
  return found;
}

// A property of the first Zirkopan window as its items (bytes for format 8, longs for 32).
template <typename Item>
std::vector<Item> WindowProperty(const std::string& display_name, const char* property,
                                 const char* type) {
  std::vector<Item> items;
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return items;
  std::vector<Window> windows = ZirkopanWindows(display);
  Atom actual_type = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  if (!windows.empty() &&
      XGetWindowProperty(display, windows.front(), XInternAtom(display, property, False), 0,
                         1L << 24, False, XInternAtom(display, type, False), &actual_type, &format,
                         &count, &left, &data) == Success &&
      data != nullptr) {
    // Xlib hands out format 32 items as C longs, 8 bytes each on 64-bit Linux, so Item must be a
    // long there; uint32_t would step through half items.
    const Item* first = reinterpret_cast<const Item*>(data);
    items.assign(first, first + count);
  }
  if (data != nullptr) XFree(data);
  XCloseDisplay(display);
  return items;
}

}  // namespace

// What a window manager sends for the close button: WM_DELETE_WINDOW to every Zirkopan window.
bool PressCloseButton(const std::string& display_name) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return false;
  bool sent = false;
  for (Window window : ZirkopanWindows(display)) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
  }
  // Closing the display also sends what Xlib still holds in its buffer, so the events go out
  // without a separate flush.
  XCloseDisplay(display);
  return sent;
}

std::optional<WindowImage> CaptureWindow(const std::string& display_name) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return std::nullopt;
  std::optional<WindowImage> image;
  std::vector<Window> windows = ZirkopanWindows(display);
  XWindowAttributes attributes;
  if (!windows.empty() && XGetWindowAttributes(display, windows.front(), &attributes)) {
    XImage* got = XGetImage(display, windows.front(), 0, 0, attributes.width, attributes.height,
                            AllPlanes, ZPixmap);
    if (got != nullptr) {
      image.emplace();
      image->width = attributes.width;
      image->height = attributes.height;
      image->pixels.resize(static_cast<std::size_t>(image->width) * image->height);
      for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
          // The mask drops whatever lies above the 24 colour bits. Rows follow each other without
          // padding, as WindowImage::At expects: in a 640 wide image (5, 2) is item 1285.
          image->pixels[static_cast<std::size_t>(y) * image->width + x] =
              static_cast<uint32_t>(XGetPixel(got, x, y) & 0xFFFFFF);
        }
      }
      XDestroyImage(got);
    }
  }
  XCloseDisplay(display);
  return image;
}

std::string WindowTitleOn(const std::string& display_name) {
  // The property's text carries no terminating zero, so the string is built from its byte count.
  std::vector<char> bytes = WindowProperty<char>(display_name, "_NET_WM_NAME", "UTF8_STRING");
  return std::string(bytes.begin(), bytes.end());
}

std::string TitleOnceItIs(const std::string& display_name, const std::string& wanted) {
  std::string title;
  // 250 rounds of 20 ms make at least five seconds. Each round asks over a new connection, so the
  // window may also appear during the wait.
  for (int i = 0; i < 250 && title != wanted; ++i) {
    title = WindowTitleOn(display_name);
    if (title != wanted) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return title;
}

std::optional<bool> CursorShows(const std::string& display_name) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return std::nullopt;
  std::optional<bool> shows;
  // The pixels are ARGB with alpha in bits 24 to 31. An image without a single opaque or half
  // opaque pixel gives false; no image at all leaves the result empty.
  if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
    shows = false;
    for (std::size_t i = 0; i < std::size_t{image->width} * image->height; ++i) {
      if ((image->pixels[i] >> 24) != 0) shows = true;
    }
    XFree(image);
  }
  XCloseDisplay(display);
  return shows;
}

std::vector<unsigned long> WindowIconOn(const std::string& display_name) {
  return WindowProperty<unsigned long>(display_name, "_NET_WM_ICON", "CARDINAL");
}

}  // namespace window_test
