#include "TavikScene/GL/HeadlessContext.h"

#include <epoxy/egl.h>

namespace tavik {

HeadlessContext::HeadlessContext() {
  if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
    throw Unavailable("EGL has no surfaceless platform");
  EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
    throw Unavailable("EGL does not start");
  if (!eglBindAPI(EGL_OPENGL_API)) throw Unavailable("EGL has no desktop OpenGL");
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                               3,
                               EGL_CONTEXT_MINOR_VERSION,
                               3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK,
                               EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                               EGL_NONE};
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) throw Unavailable("no OpenGL 3.3 core context");
  display_ = display;
  context_ = context;
  makeCurrent();
}

HeadlessContext::~HeadlessContext() {
  // The display is shared by every context of the process, so it stays initialised.
  if (eglGetCurrentContext() == context_) release();
  eglDestroyContext(display_, context_);
}

void HeadlessContext::makeCurrent() {
  if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_))
    throw Unavailable("the OpenGL context cannot be made current");
}

void HeadlessContext::release() {
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

}  // namespace tavik
