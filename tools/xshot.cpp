// xshot: saves what an X display shows as a PNG, for looking at headless runs.
//
//   xshot OUTPUT.png [WINDOW_TITLE]
//
// With a title, the first viewable window whose name (WM_NAME, or
// _NET_WM_NAME) equals it is captured; without one, the whole screen.  The
// pixels are read from the root window over the window's area, so a window
// partly off the screen is cut to the part that shows.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

// Windows can vanish while the tree is walked; such errors only mean "not this one".
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

std::optional<std::string> netWmName(Display* dpy, Window w) {
  const Atom name = XInternAtom(dpy, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, w, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) != Success)
    return std::nullopt;
  std::optional<std::string> result;
  if (data != nullptr && type == utf8 && format == 8) result = std::string(reinterpret_cast<char*>(data), count);
  if (data != nullptr) XFree(data);
  return result;
}

bool hasTitle(Display* dpy, Window w, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(dpy, w, &name) != 0 && name != nullptr) {
    const bool same = title == name;
    XFree(name);
    if (same) return true;
  }
  return netWmName(dpy, w) == title;
}

bool viewable(Display* dpy, Window w) {
  XWindowAttributes a;
  return XGetWindowAttributes(dpy, w, &a) != 0 && a.map_state == IsViewable && a.width > 0 && a.height > 0;
}

std::optional<Window> findWindow(Display* dpy, Window w, const std::string& title) {
  if (hasTitle(dpy, w, title) && viewable(dpy, w)) return w;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(dpy, w, &root, &parent, &children, &count) == 0) return std::nullopt;
  std::optional<Window> found;
  // Topmost first: the list runs from the bottom of the stack to the top.
  for (unsigned int i = count; i-- > 0 && !found;) found = findWindow(dpy, children[i], title);
  if (children != nullptr) XFree(children);
  return found;
}

// Scales the bits of pixel selected by mask to 0..255.
unsigned char channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  const unsigned long max = mask >> shift;
  return static_cast<unsigned char>(((pixel & mask) >> shift) * 255u / max);
}

int fail(const std::string& message) {
  std::fprintf(stderr, "xshot: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: xshot OUTPUT.png [WINDOW_TITLE]\n");
    return 2;
  }
  const char* output = argv[1];

  Display* dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr) {
    const char* name = std::getenv("DISPLAY");
    return fail(std::string("cannot open display \"") + (name ? name : "") + "\"");
  }
  XSetErrorHandler(ignoreErrors);
  const Window root = DefaultRootWindow(dpy);

  XWindowAttributes rootAttr;
  XGetWindowAttributes(dpy, root, &rootAttr);
  int x = 0, y = 0, width = rootAttr.width, height = rootAttr.height;

  if (argc == 3) {
    const std::optional<Window> w = findWindow(dpy, root, argv[2]);
    if (!w) return fail(std::string("no viewable window named \"") + argv[2] + "\"");
    XWindowAttributes a;
    Window child = 0;
    if (XGetWindowAttributes(dpy, *w, &a) == 0 || !XTranslateCoordinates(dpy, *w, root, 0, 0, &x, &y, &child))
      return fail(std::string("window \"") + argv[2] + "\" went away");
    width = a.width;
    height = a.height;
    // Keep to the part of the window that lies on the screen.
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + width, rootAttr.width), bottom = std::min(y + height, rootAttr.height);
    if (right <= left || bottom <= top) return fail(std::string("window \"") + argv[2] + "\" is off the screen");
    x = left;
    y = top;
    width = right - left;
    height = bottom - top;
  }

  XImage* image =
      XGetImage(dpy, root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr) return fail("cannot read the screen");
  const Visual* visual = rootAttr.visual;
  if (visual->c_class != TrueColor && visual->c_class != DirectColor) {
    XDestroyImage(image);
    return fail("only true-colour displays are supported");
  }

  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  std::size_t k = 0;
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      const unsigned long p = XGetPixel(image, col, row);
      rgb[k++] = channel(p, image->red_mask);
      rgb[k++] = channel(p, image->green_mask);
      rgb[k++] = channel(p, image->blue_mask);
    }
  }
  XDestroyImage(image);
  XCloseDisplay(dpy);

  if (stbi_write_png(output, width, height, 3, rgb.data(), width * 3) == 0)
    return fail(std::string("cannot write ") + output);
  return 0;
}
