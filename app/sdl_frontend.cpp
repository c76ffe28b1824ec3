#include "app/sdl_frontend.h"

#include <SDL.h>
#include <dlfcn.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/game.h"
#include "app/png_writer.h"
#include "app/run_session.h"
#include "app/sdl_input.h"
#include "app/sdl_keys.h"
#include "app/sdl_scene_draw.h"
#include "app/sdl_sound.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/file_io.h"
#include "platform/quote.h"

namespace app {

namespace {

constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
// The longest frame the game is told about: after a stall (a dragged window, a debugger) the game
// continues instead of jumping ahead.
constexpr double kMaxFrameSeconds = 0.1;

// Owns the SDL objects of the window, released in reverse order.
struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool vsync = false;
  // SDL's software renderer draws into the window's own surface, which keeps its pixels between
  // frames: a frame is drawn over the last one and only the places it changed are shown anew.
  bool drawsOver = false;
  ~Window() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
};

View CurrentView(const Window& w, int aspectW, int aspectH) {
  return ViewOfWindow(w.window, w.renderer, aspectW, aspectH);
}

struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// A replay keeps its recorded screen, which need not be the play area's size: the frame (listed
// already) is drawn at the engine's size into a texture and stretched over the play area.
void DrawStretched(SDL_Renderer* renderer, TexturePtr& texture, SceneDrawer& drawer,
                   const platform::Engine& engine, const SDL_Rect& area) {
  int tw = 0, th = 0;
  if (texture) SDL_QueryTexture(texture.get(), nullptr, nullptr, &tw, &th);
  if (!texture || tw != engine.screenWidth() || th != engine.screenHeight()) {
    texture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    engine.screenWidth(), engine.screenHeight()));
    drawer.Forget();
  }
  if (!texture || SDL_SetRenderTarget(renderer, texture.get()) != 0) {
    // No target textures: drawn unscaled rather than not at all.
    SDL_RenderSetViewport(renderer, &area);
    drawer.Forget();
    drawer.Render();
    return;
  }
  // The drawer draws every pixel of the texture (and over its last frame, when it does that).
  SDL_RenderSetViewport(renderer, nullptr);
  drawer.Render();
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_RenderSetViewport(renderer, nullptr);
  SDL_RenderCopy(renderer, texture.get(), nullptr, &area);
}

// The window outside the play area (a replay's bars), in the current draw colour.
void FillBars(SDL_Renderer* renderer, const View& view) {
  const PixelRect& a = view.area;
  const SDL_Rect bars[] = {{0, 0, view.outW, a.y},
                           {0, a.y + a.h, view.outW, view.outH - (a.y + a.h)},
                           {0, a.y, a.x, a.h},
                           {a.x + a.w, a.y, view.outW - (a.x + a.w), a.h}};
  for (const SDL_Rect& r : bars)
    if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer, &r);
}

// Shows the frame drawn. Drawn over the window's surface, only the places that changed are sent
// to the display, unless the whole window must be (it was uncovered, resized, or drawn whole).
void Present(const Window& w, const SceneDrawer& drawer, const SDL_Rect& area, bool whole) {
  if (!w.drawsOver || whole || drawer.changedWhole()) {
    SDL_RenderPresent(w.renderer);
    return;
  }
  SDL_RenderFlush(w.renderer);
  std::vector<SDL_Rect> places = drawer.changed();
  for (SDL_Rect& r : places) {
    r.x += area.x;
    r.y += area.y;
  }
  if (!places.empty())
    SDL_UpdateWindowSurfaceRects(w.window, places.data(), static_cast<int>(places.size()));
}

// ALSA prints its own lines about a missing sound card straight to the terminal, before SDL can
// say "no audio device" once. SDL loads the library at run time; loading it first and giving it
// a handler that drops those lines keeps them out of the player's terminal. Without ALSA, nothing.
extern "C" void DropAlsaLine(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;  // kept loaded: SDL opens the same library later
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(DropAlsaLine);
}

// A GL that rasterises on the CPU (Mesa's llvmpipe and softpipe, on a machine without a GPU or
// its driver) costs more than SDL's own software renderer: every frame is drawn again through the
// GL's pipeline on threads of its own and then copied out. The GL context is current once its
// renderer exists.
bool SoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
      std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get ? get(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string n(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer"})
    if (n.find(soft) != std::string::npos) return true;
  return false;
}

// The renderer that costs least: the accelerated one waiting for the display, unless its GL draws
// on the CPU; then SDL's software renderer writing straight into the window's own pixels (without
// the hint SDL would hand that picture to the same GL every frame). A renderer named in
// SDL_RENDER_DRIVER is taken as it is.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
  const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer && !(named && *named) && SoftwareGl(renderer)) {
    SDL_DestroyRenderer(renderer);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
  return renderer;
}

// The process's CPU time so far, all threads (a software GL rasterises on threads of its own).
double CpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// With BLOCKPUZZLE_FRAME_STATS set, the window says on stderr how many frames it ran and presented
// and the CPU time they took (all threads), counted from the end of its first presented frame
// (start-up left out): every second "window: at 5.00 s, 300 frames, 298 presented, CPU 2.10 s",
// so that a measurement can take any stretch of the run, and at the end the whole as
// "window: software 1080x1920, 600 frames, 598 presented in 10.00 s (59.8 a second), CPU 7.10 s
// (0.71 of a core)".
class FrameStats {
 public:
  FrameStats() {
    const char* v = SDL_getenv("BLOCKPUZZLE_FRAME_STATS");
    on_ = v && *v;
  }
  void Frame(bool presented) {
    if (!on_) return;
    if (!started_) {
      if (!presented) return;
      started_ = true;
      start_ = SDL_GetPerformanceCounter();
      cpu_ = CpuSeconds();
      return;
    }
    ++frames_;
    if (presented) ++presented_;
    if (const double at = Seconds(); at >= said_ + 1) {
      said_ = std::floor(at);
      std::fprintf(stderr, "window: at %.2f s, %ld frames, %ld presented, CPU %.2f s\n", at,
                   frames_, presented_, CpuSeconds() - cpu_);
    }
  }
  void Report(SDL_Renderer* renderer, int w, int h) const {
    if (!on_ || !started_) return;
    const double wall = Seconds();
    const double cpu = CpuSeconds() - cpu_;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::fprintf(stderr,
                 "window: %s %dx%d, %ld frames, %ld presented in %.2f s (%.1f a second), CPU "
                 "%.2f s (%.2f of a core)\n",
                 info.name ? info.name : "?", w, h, frames_, presented_, wall,
                 wall > 0 ? static_cast<double>(presented_) / wall : 0.0, cpu,
                 wall > 0 ? cpu / wall : 0.0);
  }

 private:
  double Seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - start_) /
           static_cast<double>(SDL_GetPerformanceFrequency());
  }
  bool on_ = false;
  bool started_ = false;
  Uint64 start_ = 0;
  double cpu_ = 0;
  double said_ = 0;
  long frames_ = 0, presented_ = 0;
};

}  // namespace

int RunWindowed(const GameConfig& config, WindowStats* stats) {
  // A replay, the autoplay and the recorder drive or watch every frame.
  RunSession session(config);
  if (std::string error; !session.Prepare(&error)) {
    std::fprintf(stderr, "blockpuzzle: %s\n", error.c_str());
    return 2;
  }
  int width = config.width > 0 ? config.width : kDefaultWidth;
  int height = config.height > 0 ? config.height : kDefaultHeight;
  if (session.replaying()) {
    // The recorded screen's shape, no taller than the usual window.
    const double k = std::min(1.0, static_cast<double>(kDefaultHeight) / session.replayHeight());
    width = std::max(1, static_cast<int>(std::lround(session.replayWidth() * k)));
    height = std::max(1, static_cast<int>(std::lround(session.replayHeight() * k)));
  }

  // Mouse input stays mouse input; touches arrive as finger events (and as mouse events marked
  // SDL_TOUCH_MOUSEID, which the input mapping drops).
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Ctrl-C, SIGTERM and SIGHUP are the game's own (stop_signals.h): the run ends at the end of
  // the frame and writes what it owes.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A driver that draws nowhere is used only when asked for by name (SDL_VIDEODRIVER, as the
  // tests do); a window that nobody can see is otherwise refused.
  const char* askedDriver = SDL_getenv("SDL_VIDEODRIVER");
  const bool asked = askedDriver && *askedDriver;
  constexpr const char* kNoDisplay =
      "blockpuzzle: no display; run with --headless for a run without a window\n";
  const auto set = [](const char* name) {
    const char* v = SDL_getenv(name);
    return v && *v;
  };
  if (!asked && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
    std::fputs(kNoDisplay, stderr);
    return 1;
  }
  QuietAlsa();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "blockpuzzle: cannot open a window: %s (try --headless)\n",
                 SDL_GetError());
    return 1;
  }
  if (const char* driver = SDL_GetCurrentVideoDriver();
      driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    if (!asked) {
      std::fputs(kNoDisplay, stderr);
      SDL_Quit();
      return 1;
    }
    std::fprintf(stderr,
                 "blockpuzzle: no display (video driver \"%s\"); the window is not shown "
                 "(--headless runs without one)\n",
                 driver);
  }
  int code = 0;
  {
    Window w;
    w.window = SDL_CreateWindow("Block Puzzle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w.window) w.renderer = CreateRenderer(w.window);
    if (!w.window || !w.renderer) {
      std::fprintf(stderr, "blockpuzzle: cannot open a window: %s (try --headless)\n",
                   SDL_GetError());
      SDL_Quit();
      return 1;
    }
    SDL_SetWindowMinimumSize(w.window, 180, 320);
    // SDL's software renderer says it waits for the display but does not: it is paced here.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w.renderer, &info) == 0 && info.name) {
      w.drawsOver = std::strcmp(info.name, "software") == 0;
      w.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !w.drawsOver;
    }

    InputMapper mapper;
    // Every screen shape lays out, so the play area is the whole window; only a replay keeps the
    // recorded shape, with bars around it.
    const int aspectW = session.replaying() ? width : 0;
    const int aspectH = session.replaying() ? height : 0;
    View view = CurrentView(w, aspectW, aspectH);
    mapper.SetView(view);
    // The engine's screen is the play area in real pixels from the first frame on.
    GameConfig sized = config;
    sized.width = view.area.w;
    sized.height = view.area.h;
    std::string error;
    std::unique_ptr<platform::Engine> engine =
        session.CreateEngine(sized, view.area.w, view.area.h, &error);
    if (!engine) {
      std::fprintf(stderr, "blockpuzzle: %s\n", error.c_str());
      SDL_Quit();
      return 2;
    }
    {
      SoundPlayer sound(engine->audio());
      SceneDrawer drawer(w.renderer);
      drawer.DrawOverOutput(w.drawsOver);
      DrawOptions options;
      // Without vsync the loop would spin: frames start a display refresh apart (a 60th of a
      // second when the display does not say). With vsync a high cap only guards against a
      // compositor that stops blocking.
      SDL_DisplayMode mode{};
      const int refresh = SDL_GetWindowDisplayMode(w.window, &mode) == 0 && mode.refresh_rate > 0
                              ? mode.refresh_rate
                              : 60;
      const double minFrame = w.vsync ? 1.0 / 240 : 1.0 / refresh;
      const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
      Uint64 last = SDL_GetPerformanceCounter();
      Uint64 due = last;  // when the current frame was meant to start
      bool running = true;
      bool fullscreen = false;
      TexturePtr stretched;
      std::uint64_t shown = 0;  // the picture last presented
      bool redraw = true;
      bool drewDirect = true;  // the last frame was drawn into the window, not stretched
      // While the autoplay or a replay drives the pointer, the person's goes here and is dropped.
      platform::Input dropped;
      FrameStats frameStats;
      while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
          platform::Input& pointer = session.drivesInput() ? dropped : engine->input();
          if (mapper.Handle(e, pointer)) continue;
          switch (e.type) {
            case SDL_QUIT:
              running = false;
              break;
            case SDL_KEYDOWN:
              if (e.key.repeat) break;
              if (e.key.keysym.sym == SDLK_ESCAPE) {
                running = false;
              } else if (e.key.keysym.sym == SDLK_F11) {
                fullscreen = !fullscreen;
                SDL_SetWindowFullscreen(w.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
              } else if (e.key.keysym.sym == SDLK_d) {
                options.rays = !options.rays;
              } else if (!session.replaying()) {
                // As PressKeyButton, noting the click for a recording.
                for (const KeyButton& k : kKeyButtons)
                  if (k.key == e.key.keysym.sym && ClickButtonAt(*engine, k.path)) {
                    session.Clicked(k.path);
                    break;
                  }
              }
              break;
            case SDL_WINDOWEVENT:
              if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) mapper.Release(pointer);
              // The window's own picture may be gone: the next frame is presented in any case.
              if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                  e.window.event == SDL_WINDOWEVENT_SHOWN ||
                  e.window.event == SDL_WINDOWEVENT_RESTORED ||
                  e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                redraw = true;
              if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                drawer.Forget();  // the window's surface is a new one
                view = CurrentView(w, aspectW, aspectH);
                mapper.SetView(view);
              }
              break;
            default:
              break;
          }
        }
        if (!running) break;
        // The engine's screen is the play area in real pixels.
        view = CurrentView(w, aspectW, aspectH);
        mapper.SetView(view);
        // A replay keeps the recorded screen size.
        if (!session.replaying() &&
            (view.area.w != engine->screenWidth() || view.area.h != engine->screenHeight()))
          engine->SetScreenSize(view.area.w, view.area.h);

        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt =
            std::clamp(static_cast<double>(now - last) / ticks, 0.0, kMaxFrameSeconds);
        last = now;
        const float stepDt = session.BeforeStep(static_cast<float>(dt));
        engine->Step(stepDt);
        session.AfterStep();
        sound.Update();

        bool presented = false;
        if (SDL_GetWindowFlags(w.window) & SDL_WINDOW_MINIMIZED) {
          SDL_Delay(50);  // nothing to show; the game keeps time but spends no power drawing
        } else if (const std::uint64_t picture = drawer.Prepare(*engine, options);
                   redraw || picture != shown) {
          // Presented only when the picture changed: a still screen costs no drawing.
          shown = picture;
          const bool whole = redraw;
          redraw = false;
          presented = true;
          Color bars{0, 0, 0, 1};
          if (platform::Camera* cam = engine->mainCamera())
            bars = Scaled(cam->backgroundColor, 0.55f);
          SDL_RenderSetViewport(w.renderer, nullptr);
          SDL_SetRenderDrawColor(w.renderer,
                                 static_cast<Uint8>(std::clamp(bars.r, 0.0f, 1.0f) * 255),
                                 static_cast<Uint8>(std::clamp(bars.g, 0.0f, 1.0f) * 255),
                                 static_cast<Uint8>(std::clamp(bars.b, 0.0f, 1.0f) * 255), 255);
          FillBars(w.renderer, view);
          const SDL_Rect area{view.area.x, view.area.y, view.area.w, view.area.h};
          const bool direct = engine->screenWidth() == area.w && engine->screenHeight() == area.h;
          if (direct != drewDirect) drawer.Forget();  // drawn on another target before
          drewDirect = direct;
          if (direct) {
            SDL_RenderSetViewport(w.renderer, &area);
            drawer.Render();
          } else {
            DrawStretched(w.renderer, stretched, drawer, *engine, area);
          }
          Present(w, drawer, area, whole || !direct);
        }
        if (stats) {
          ++stats->frames;
          if (presented) ++stats->presented;
        }
        frameStats.Frame(presented);

        if (config.frames && engine->frame() >= config.frames) running = false;
        if (session.Done()) running = false;
        // A replay's frame lasts at least as long as it did when it was recorded.
        // Without a present to wait for vsync the frame is held to a 60th of a second.
        const double frame = presented ? minFrame : std::max(minFrame, 1.0 / 60);
        const double hold = session.replaying() ? std::max(frame, double{stepDt}) : frame;
        // The next frame is due a frame after this one was, so that uneven sleeps do not add up;
        // a frame that ran late moves the schedule on instead of being caught up on.
        due += static_cast<Uint64>(hold * ticks);
        if (const Uint64 end = SDL_GetPerformanceCounter(); end >= due) {
          due = end;
        } else {
          const double wait = static_cast<double>(due - end) / ticks;
          std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
      }
      frameStats.Report(w.renderer, engine->screenWidth(), engine->screenHeight());
      code = session.Finish();
      if (!config.screenshot.empty()) {
        std::string error;
        if (!SaveScreenshot(*engine, config.screenshot, &error)) {
          std::fprintf(stderr, "blockpuzzle: %s\n", error.c_str());
          code = 1;
        }
      }
    }
    engine.reset();
  }
  SDL_Quit();
  return code;
}

bool SaveScreenshot(platform::Engine& engine, const std::string& path, std::string* error) {
  auto fail = [error](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  if (path.empty()) return fail("screenshot: no file name given");
  const int w = engine.screenWidth(), h = engine.screenHeight();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return fail(std::string("screenshot: cannot make a surface: ") + SDL_GetError());
  // No clear: the surface starts zeroed and the frame's first item, the opaque backdrop, covers it.
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    SDL_FreeSurface(surface);
    return fail(std::string("screenshot: no software renderer: ") + SDL_GetError());
  }
  {
    SceneDrawer drawer(renderer, /*keepPictures=*/false);
    drawer.Draw(engine, DrawOptions{});
    SDL_RenderFlush(renderer);
  }
  SDL_DestroyRenderer(renderer);
  // Encoded in memory, then written by the one crash-safe writer like every other file.
  std::string png, why;
  const bool encoded = EncodePng(*surface, png, &why);
  SDL_FreeSurface(surface);
  if (!encoded) return fail("screenshot: cannot encode a PNG: " + why);
  if (std::string why; !platform::WriteFileAtomically(path, png, &why))
    return fail("screenshot: cannot write " + platform::PrintablePath(path) + ": " + why);
  return true;
}

}  // namespace app
